/*
 * Gives each test its own new year database in a temporary directory and short helpers to fill and
 * query it. SetUp creates the file and then opens conn on it; the helpers work through that one
 * connection. Writers such as account, invoice and entry go through exec, and single values are
 * read back through scalar. Values are bound as parameters, while the column name in turnover
 * becomes part of the SQL text.
 */
#pragma once
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "YearSchemaU.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

// A freshly made year database for each test.
class YearDbTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("WivoDB2024/WivoDB2024.add"));
        ASSERT_TRUE(yearschema::createYearDatabase(path));
        conn.open(path, db::OpenMode::ReadWrite);
    }

    // First column of the first row, or an invalid QVariant when the query gives no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        db::Query query(conn, sql);
        query.bindAll(values);
        return query.next() ? query.value(0) : QVariant();
    }

    // NULL and a missing row both read as 0, so a result of 0 does not prove that the row exists.
    double number(const QString& sql, const QVariantList& values = {})
    {
        return scalar(sql, values).toDouble();
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        conn.execute({sql, values});
    }

    // All rows of a query, each as its values in column order.
    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {})
    {
        db::Query query(conn, sql);
        query.bindAll(values);
        QList<QVariantList> out;
        while (query.next()) {
            QVariantList r;
            for (int c = 0; c < query.columnCount(); ++c)
                r << query.value(c);
            out << r;
        }
        return out;
    }

    // One statement sets the flag on the given month and clears it on the rest; a number that
    // matches no ID leaves no month open.
    void openMonth(int month)
    {
        exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = CASE WHEN ID = ? THEN 1 ELSE 0 END"), {month});
    }

    // A chart row with its account number; the chart row's ID is returned.
    int account(int id, const QString& su, const QString& au = QStringLiteral("000"))
    {
        exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, ?)"), {id, su, au});
        exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
             {id, id, su + QLatin1Char('/') + au});
        return id;
    }

    void invoice(int id, int book, double sumSDph, const QVariant& partner = QVariant(),
                 const QDate& splatnost = QDate(2024, 3, 31))
    {
        // Uhrada is not among the columns, so what uhrada reads later was put there by the
        // database. ID 12 gives the number 2024000012 and the symbol VS12.
        exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumSplat, "
                            "SumSDph, VarSymb, ObchPartn_FK, Popis, Storno, Zalohova, OldYear) "
                            "VALUES (?, ?, ?, '2024-03-01', ?, ?, ?, ?, 'Faktúra', 0, 0, 0)"),
             {id, book, QStringLiteral("2024%1").arg(id, 6, 10, QLatin1Char('0')),
              splatnost.toString(Qt::ISODate), sumSDph, QStringLiteral("VS%1").arg(id), partner});
    }

    struct Entry {
        int id = 0;
        int dennik = 1;
        int debit = 0;
        int credit = 0;
        double ciastka = 0;
        // The document fields start at 0, not NULL; the payment rule tells the two apart.
        QVariant faktKnih = 0, faktFk = 0, prFaktKnih = 0, prFaktFk = 0;
        QVariant cezKniha = 1;
        QVariant mesiac; // NULL: the open month
        bool oldYear = false;
        QString datum = QStringLiteral("2024-03-15");
    };

    void entry(const Entry& e)
    {
        exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, DatStr, Popis, Uct_UctOsn_FK, "
                            "Pr_UctOsn_FK, Ciastka, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, "
                            "UctNaMesiac_FK) VALUES (?, ?, ?, ?, '', 'Zápis', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {e.id, e.dennik, e.id, e.datum, e.debit, e.credit, e.ciastka, e.faktKnih, e.faktFk, e.prFaktKnih,
              e.prFaktFk, e.cezKniha, e.oldYear ? 1 : 0, e.mesiac});
    }

    double turnover(int accountId, const QString& column)
    {
        return number(QStringLiteral("SELECT %1 FROM tbUctOsnova WHERE ID = ?").arg(column), {accountId});
    }

    double uhrada(int invoiceId)
    {
        return number(QStringLiteral("SELECT Uhrada FROM tbKnihFaktur WHERE ID = ?"), {invoiceId});
    }

    // Declared before conn and therefore destroyed after it, so the connection object is gone when
    // the directory is removed.
    QTemporaryDir dir;
    QString path;
    db::Connection conn;
};
