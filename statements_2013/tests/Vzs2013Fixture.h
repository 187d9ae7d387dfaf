#pragma once
// What the tests of the 2013-layout statement share: chart accounts with
// their turnovers and opening balances, row definitions, and the shared
// state of an organisation whose year 2014 has the year 2013 beside it.
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "MasterSchemaU.h"
#include "SQLCommandBase.h"

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vzs2013test {

// A chart account: debit and credit turnovers of the year, half in
// January and half in December, and an opening balance.
inline void ucet(db::Connection& conn, const QString& syn, const QString& ana, double maDat, double dal,
                 double pocMaDat = 0, double pocDal = 0)
{
    const qint64 id = sqlcmd::scalar(conn, {QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM tbRozpocUcty"), {}, {}}).toLongLong();
    conn.execute({QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"),
                  {id, syn, ana},
                  {}});
    conn.execute({QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, MaDat, Dal, %1, %2, %3, %4)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(sqlcmd::maDatColumn(1), sqlcmd::dalColumn(1), sqlcmd::maDatColumn(12),
                           sqlcmd::dalColumn(12)),
                  {id, id, pocMaDat, pocDal, maDat / 2, dal / 2, maDat - maDat / 2, dal - dal / 2},
                  {}});
}

// A row definition of statement "VZS".
inline void pravidlo(db::Connection& conn, const QString& riadok, const QString& kody)
{
    const qint64 id = sqlcmd::scalar(conn, {QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM tbVykaz"), {}, {}}).toLongLong();
    conn.execute({QStringLiteral("INSERT INTO tbVykaz (ID, VykazZnak, RiadokCislo, PridelenieSUAU) VALUES (?, 'VZS', ?, ?)"),
                  {id, riadok, kody},
                  {}});
}

inline QByteArray obsah(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The organisation with the accounting year 2014 (month 5 open) and its
// record in the master database; the year database of 2013 made on demand.
class Rok2014Test : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2014"));
        gv.setUctovanyMesiac(QStringLiteral("5"));
        gv.setUctovanyMesiacID(5);
        gv.setClock([] { return QDate(2015, 3, 7); });
        QDir().mkpath(db.folder().filePath(QStringLiteral("INI")));
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Dic"), QStringLiteral("2020123456")},
                                        {QStringLiteral("Ico"), QStringLiteral("12345678")},
                                        {QStringLiteral("Nazov"), QStringLiteral("Firma s.r.o.")},
                                        {QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                                        {QStringLiteral("SupisneCislo"), QStringLiteral("12")},
                                        {QStringLiteral("OrientacneCislo"), QStringLiteral("3a")},
                                        {QStringLiteral("Psc"), QStringLiteral("81101")},
                                        {QStringLiteral("Obec"), QStringLiteral("Bratislava")}});
    }

    void TearDown() override { DM_AdsMaster().adsDisconnect(); }

    QString cesta2013() const { return CGlobalVar::instance().getYearDBFilePath(QStringLiteral("2013")); }

    // The year database of 2013: a copy of the fresh one with what fill writes.
    void rok2013(const std::function<void(db::Connection&)>& fill)
    {
        QDir().mkpath(QFileInfo(cesta2013()).absolutePath());
        QFile::remove(cesta2013());
        db.exec(QStringLiteral("VACUUM INTO ?"), {cesta2013()});
        // Only the chart and the rules: last year starts empty. It is the
        // organisation's by its IČO and 2013's by its year.
        db::Connection conn(cesta2013());
        conn.exec(QStringLiteral("DELETE FROM tbUctOsnova; DELETE FROM tbRozpocUcty; DELETE FROM tbVykaz;"
                                 " INSERT INTO tbOrg (ID, Ico) VALUES (1, '12345678');"
                                 " UPDATE tbUctObdRok SET UctRok = 2013;"));
        fill(conn);
    }
};

} // namespace vzs2013test
