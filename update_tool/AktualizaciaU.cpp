/*
 * Brings one open year database up to a given version inside a single transaction. A fixed list
 * pairs date columns with their text copies; each table's pairs become one UPDATE, cut down to the
 * columns that table has. Triggers and views are dropped before these updates and created again
 * after them, then the paid amounts are recalculated. The version stamp goes in last, just before
 * the commit, so an exception at any earlier step leaves nothing committed.
 */
#include "AktualizaciaU.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "DbTransaction.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "YearSchemaU.h"

#include <QStringList>

namespace aktualizacia {

namespace {

using Stlpce = QList<QPair<QString, QString>>;

// Both progress labels come from the one abbreviation: "Pok" gives "Pok-Begin" and "Pok-End".
Migracia migracia(const char* skratka, const char* tabulka, Stlpce stlpce)
{
    const QString s = QString::fromLatin1(skratka);
    return {s + QStringLiteral("-Begin"), s + QStringLiteral("-End"), QString::fromLatin1(tabulka),
            std::move(stlpce)};
}

QList<Migracia> makeMigracie()
{
    const auto p = [](const char* datum, const char* text) {
        return QPair<QString, QString>(QString::fromLatin1(datum), QString::fromLatin1(text));
    };
    return {
        migracia("KniFak", "tbKnihFaktur",
                 {p("DatumZaknihovania", "DatZaKniStr"), p("DatumPrian", "DatPriStr"), p("DatumVystav", "DatVysStr"),
                  p("DatumDodania", "DatDodStr"), p("DatVyhot", "DatVyhStr"), p("DatumSplat", "DatSplStr"),
                  p("DatumZauct", "DatZauStr")}),
        migracia("Pok", "tbPokladna", {p("DatumVystav", "DatVysStr"), p("DatumZauct", "DatZaUctStr")}),
        migracia("DodLis", "tbDodacList", {p("Datum", "DatStr")}),
        migracia("UctDen", "tbUctovDennik", {p("Datum", "DatStr")}),
        migracia("UpoFak", "tbUpomFakt", {p("FaktDatumSplat", "FaktDatSplStr")}),
        migracia("VzaZap", "tbVzajomZapoc", {p("Datum", "DatStr")}),
        migracia("VzaZapRozPis", "tbVzajomZapocRozpis", {p("DatumVystav", "DatVysStr")}),
    };
}

// Every trigger and view of the main schema; they are ours, made again below.
void zrusitTriggeryAPohlady(db::Connection& conn)
{
    // The names are gathered first and the query ends with its block, so that the schema is not
    // changed while it is still being read.
    QList<QPair<QString, QString>> objekty;
    {
        db::Query q(conn, QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('trigger', 'view')"));
        while (q.next())
            objekty.append({q.asString(0), q.asString(1)});
    }
    // SQLite drops a view's own triggers along with it, so a trigger later in the list may already
    // be gone; IF EXISTS lets that pass.
    for (const auto& [typ, meno] : objekty)
        conn.exec((typ == QLatin1String("view") ? QStringLiteral("DROP VIEW IF EXISTS ")
                                                : QStringLiteral("DROP TRIGGER IF EXISTS "))
                  + db::quoteIdentifier(meno));
}

} // namespace

const QList<Migracia>& migracie()
{
    // Built once, on the first call; the reference handed out stays valid until the program ends.
    static const QList<Migracia> list = makeMigracie();
    return list;
}

QString migraciaSql(const db::Connection& conn, const Migracia& migracia)
{
    QStringList stlpce;
    // SQLite column names ignore case, so both sides are compared in lower case.
    for (const db::ColumnInfo& c : conn.columns(migracia.tabulka))
        stlpce << c.name.toLower();
    QStringList priradenia;
    // With DatumZauct present but DatZaUctStr absent, tbPokladna is left with DatVysStr alone to
    // fill.
    for (const auto& [datum, text] : migracia.stlpce)
        if (stlpce.contains(datum.toLower()) && stlpce.contains(text.toLower()))
            priradenia << db::quoteIdentifier(text) + QStringLiteral(" = GetDateInCHAR(")
                              + db::quoteIdentifier(datum) + QLatin1Char(')');
    if (priradenia.isEmpty())
        return QString();
    return QStringLiteral("UPDATE ") + db::quoteIdentifier(migracia.tabulka) + QStringLiteral(" SET ")
        + priradenia.join(QStringLiteral(", "));
}

void upgradeYearDatabase(db::Connection& conn, const QString& script, const QString& verzia, const Priebeh& priebeh)
{
    db::Transaction transakcia(conn);
    if (!script.trimmed().isEmpty()) {
        conn.exec(script);
        // A script that ends the transaction would leave the rest without it.
        if (!conn.inTransaction())
            throw platform::PlainException(QStringLiteral("Skript ukončil transakciu aktualizácie databázy %1")
                                               .arg(conn.path()));
    }
    // Only after the script, so that triggers and views the script itself made are dropped too.
    zrusitTriggeryAPohlady(conn);
    for (const Migracia& m : migracie()) {
        if (priebeh)
            priebeh(m, -1);
        const QString sql = migraciaSql(conn, m);
        const qint64 riadky = sql.isEmpty() ? 0 : conn.execute({sql});
        if (priebeh)
            priebeh(m, riadky);
    }
    // Views before triggers: SQLite can create a trigger on a view only once that view exists.
    for (const QString& sql : yearschema::viewSql())
        conn.exec(sql);
    for (const QString& sql : yearschema::triggerSql())
        conn.exec(sql);
    // The paid amounts as the triggers made anew keep them.
    yearschema::prepocitatUhrady(conn);
    // Without a WHERE, each row of tbVerzia gets the version; an empty table stays empty.
    conn.execute({QStringLiteral("UPDATE tbVerzia SET version = ?"), {verzia}});
    transakcia.commit();
}

void upgradeYearDatabase(db::Connection& conn, const QString& script)
{
    upgradeYearDatabase(conn, script, platform::programVersion());
}

} // namespace aktualizacia
