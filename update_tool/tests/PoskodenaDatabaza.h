#pragma once
#include "DbConnection.h"
#include "DbQuery.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

// Garbage over the root page of a table of a closed database: the file still
// opens and lists its tables, only a check of every page (or a read of that
// table) finds the damage.
inline void poskodit(const QString& file, const QString& tabulka)
{
    int strana = 0;
    int velkost = 0;
    {
        db::Connection c(file);
        db::Query q(c, QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE type = 'table' AND name = ?"));
        q.bindAll({tabulka});
        if (!q.next())
            throw std::runtime_error("the table to damage is missing");
        strana = q.asInt(0);
        db::Query p(c, QStringLiteral("PRAGMA page_size"));
        p.next();
        velkost = p.asInt(0);
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(strana - 1) * velkost)
        || f.write(QByteArray(velkost, '\xA5')) != velkost)
        throw std::runtime_error("cannot damage the database");
}
