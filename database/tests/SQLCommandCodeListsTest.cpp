/*
 * Runs the statements of the code list commands on a year database and checks what they write,
 * return and refuse. saveCases() describes a number of lists by their columns, the kinds of these
 * and the call that builds the save, and the general tests walk through it, so rules about typing
 * and empty values are tested alike on each of them. The other tests fill their tables themselves
 * and look at single queries. Values go in as texts, are converted while the statement is built
 * and are read back through the fixture's year object, which the helpers take as a parameter.
 */
#include "SQLCommandCodeLists.h"
#include "SQLCommandU.h"

#include "DbError.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "PlatformErrors.h"
#include "SQLCommandTestSupport.h"
#include "YearDbFixture.h"

#include <QSet>
#include <functional>

#include <gtest/gtest.h>

using sqlcmd::Kind;
using testsupport::YearDbTest;

namespace {

// The shared CSQLCommand seen as its code list part; going through this type keeps the tests to
// the methods it declares.
const SQLCodeListCommands& cmd()
{
    return CSQLCommand::instance();
}

// Bound as a value this comes back unchanged; placed in the SQL text it would break the literal
// and start another statement.
const QString kTricky = QStringLiteral("O'Neil; DROP TABLE x");

// Every row's value of one column, as texts.
QStringList texts(const QVariantList& values)
{
    // A null gets a mark of its own, because toString() would make it look like an empty text.
    QStringList out;
    for (const QVariant& v : values)
        out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return out;
}

// Writes a row under an ID the test chooses. A save with an ID is an edit and fails when the row
// is missing, so ensureEditedRow() has to come first. Plain inserts such as
// getInsertIntoRozpUcty() go through here too, and for them the row must not exist beforehand,
// since the same ID twice is an error.
qint64 put(testsupport::YearDb& year, const db::Statement& st)
{
    ensureEditedRow(year.conn(), st);
    return year.exec(st);
}

// The save of a new row; returns the ID it got.
qint64 add(testsupport::YearDb& year, const db::Statement& st)
{
    // The last rowid belongs to the connection, so no other insert may come between these two
    // calls, or its row would be reported.
    year.exec(st);
    return year.conn().lastInsertRowId();
}

// The IDs in the order the statement returns them, so comparing with a list also checks the
// sorting. Where the order is open, the tests compare the size or a set.
QList<qint64> ids(testsupport::YearDb& year, const db::Statement& st)
{
    QList<qint64> out;
    for (const QVariant& v : year.column(st, QStringLiteral("ID")))
        out << v.toLongLong();
    return out;
}

// One save method: its table, its columns after ID in argument order and
// how each is stored, and the call itself.
struct SaveColumn {
    QString name;
    Kind kind;
    bool keptWhenEmpty = false; // an empty value leaves the stored one alone
};

// columns and the list v run in parallel: v[i] is the value for columns[i]. A column added to one
// needs its value at the same place in the call. An empty id asks save for a new row.
struct SaveCase {
    QString table;
    QList<SaveColumn> columns;
    std::function<db::Statement(const QString& id, const QStringList& v)> save;
};

// The text handed to a save for a column of this kind. Dates and stamps would fall into the
// default branch and get a text that is no date, so a case with such a column needs a branch here
// and in storedFor().
QString sampleFor(Kind kind)
{
    switch (kind) {
    case Kind::Number:  return QStringLiteral("12");
    case Kind::Logical: return QStringLiteral("True");
    default:            return kTricky;
    }
}

// The counterpart of sampleFor(): what the table holds once that sample was saved. The text 12
// becomes a number, True becomes 1 and other text stays as it is, so a change in one function
// needs the same change in the other.
QVariant storedFor(Kind kind)
{
    switch (kind) {
    case Kind::Number:  return 12;
    case Kind::Logical: return 1;
    default:            return kTricky;
    }
}

const QList<SaveCase>& saveCases()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A list appended here is picked up by the general tests without further changes.
    static const QList<SaveCase> cases = [] {
        const auto T = Kind::Text;
        const auto N = Kind::Number;
        const auto L = Kind::Logical;
        QList<SaveCase> list;
        list.append({QStringLiteral("tbObchPart"),
                      {{QStringLiteral("Nazov"), T}, {QStringLiteral("Ico"), T}, {QStringLiteral("Dic"), T},
                       {QStringLiteral("Account"), T}, {QStringLiteral("Code"), T}, {QStringLiteral("Bic"), T},
                       {QStringLiteral("Iban"), T}, {QStringLiteral("DicDph"), T}, {QStringLiteral("Zastupca"), T},
                       {QStringLiteral("Ulica"), T}, {QStringLiteral("OrientacneCislo"), T},
                       {QStringLiteral("SupisneCislo"), N}, {QStringLiteral("Psc"), T}, {QStringLiteral("Obec"), T},
                       {QStringLiteral("TelCislo"), T}, {QStringLiteral("MobCislo"), T}, {QStringLiteral("EMail"), T},
                       {QStringLiteral("IsPlatDph"), L}},
                      [](const QString& id, const QStringList& v) {
                          // Eighteen columns, v[0] to v[17]. The values are all QStrings, so the
                          // compiler does not notice two that are swapped; the order has to be
                          // compared with the list above.
                          return cmd().getInsertIntoObchPart(id, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                                         v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17]);
                      }});
        // This partner list has no flag column, so a new row saved without values holds nothing
        // but its ID.
        list.append({QStringLiteral("tbObchPartWoIco"),
                      {{QStringLiteral("Nazov"), T}, {QStringLiteral("Iban"), T}, {QStringLiteral("Zastupca"), T},
                       {QStringLiteral("Ulica"), T}, {QStringLiteral("OrientacneCislo"), T},
                       {QStringLiteral("SupisneCislo"), N}, {QStringLiteral("Psc"), T}, {QStringLiteral("Obec"), T},
                       {QStringLiteral("TelCislo"), T}, {QStringLiteral("MobCislo"), T}, {QStringLiteral("EMail"), T}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntoObchPartWoIco(id, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                                              v[9], v[10]);
                      }});
        // NazovPolozkyFr is marked keptWhenEmpty: an edit with an empty text leaves the stored one
        // in place, while the other columns here are set to null.
        list.append({QStringLiteral("tbUctOsnova"),
                      {{QStringLiteral("RozpUct_FK"), N}, {QStringLiteral("NazovPolozky"), T}, {QStringLiteral("Druh"), T},
                       {QStringLiteral("MaDat"), N}, {QStringLiteral("Dal"), N},
                       {QStringLiteral("NazovPolozkyFr"), T, true}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntotbUctOsnova(id, v[0], v[1], v[2], v[3], v[4], v[5]);
                      }});
        // The save that follows the common rules for an empty ID and empty values.
        // getInsertIntoRozpUcty() writes the same table but is a plain insert and is tested apart.
        list.append({QStringLiteral("tbRozpocUcty"),
                      {{QStringLiteral("SyntUcet"), T}, {QStringLiteral("AnalyUcet"), T}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntoRozpUctyFromUctovOsnov(id, v[0], v[1]);
                      }});
        // The flag is the first column here, so the test that empties the first value expects a 0
        // in it and not a null.
        list.append({QStringLiteral("tbZoznamKnihaFaktur"),
                      {{QStringLiteral("SoZaUctovanim"), L}, {QStringLiteral("Cislovanie"), T}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntoZoznamKnihaFaktur(id, v[0], v[1]);
                      }});
        // The kind belongs to the table and not to the column name: Typ is a number here and a
        // text in tbPredkontacie.
        list.append({QStringLiteral("tbSadzDph"),
                      {{QStringLiteral("Typ"), N}, {QStringLiteral("Popis"), T}, {QStringLiteral("Sadzba"), N},
                       {QStringLiteral("AktivInactiv"), L}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntoTbSadzbaDPH(id, v[0], v[1], v[2], v[3]);
                      }});
        list.append({QStringLiteral("tbPredkontacie"),
                      {{QStringLiteral("Typ"), T}, {QStringLiteral("Popis"), T}, {QStringLiteral("Uct_UctOsn_FK"), N},
                       {QStringLiteral("Pr_UctOsn_FK"), N}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntotbPredkontacie(id, v[0], v[1], v[2], v[3]);
                      }});
        list.append({QStringLiteral("tbHospStred"),
                      {{QStringLiteral("Kod"), T}, {QStringLiteral("Nazov"), T}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntotbHospStredisko(id, v[0], v[1]);
                      }});
        list.append({QStringLiteral("tbKonSymb"),
                      {{QStringLiteral("KonSymb"), T}, {QStringLiteral("Popis"), T}},
                      [](const QString& id, const QStringList& v) {
                          return cmd().getInsertIntotbKonSymb(id, v[0], v[1]);
                      }});
        list.append({QStringLiteral("tbVykaz"),
                      {{QStringLiteral("VykazZnak"), T}, {QStringLiteral("Text"), T}, {QStringLiteral("RiadokCislo"), T},
                       {QStringLiteral("PridelenieSUAU"), T}},
                      [](const QString& id, const QStringList& v) {
                          // The last argument names the table to write to. It is not a value of
                          // the row, so it is fixed here and missing from the column list.
                          return cmd().getInsertIntotbVykaz(id, v[0], v[1], v[2], v[3], QStringLiteral("tbVykaz"));
                      }});
        list.append({QStringLiteral("tbDanUrad"),
                      {{QStringLiteral("Nazov"), T}, {QStringLiteral("Ulica"), T}, {QStringLiteral("PSC"), T},
                       {QStringLiteral("Miesto"), T}},
                      [](const QString& id, const QStringList& v) {
                          // The last argument has no entry in the column list, because the save
                          // leaves Fax null; TaxOfficeSaveWritesNoFax looks at that.
                          return cmd().getInsertIntoTbDanUrad(id, v[0], v[1], v[2], v[3], QStringLiteral("0905 123"));
                      }});
        return list;
    }();
    return cases;
}

QStringList samples(const SaveCase& sc)
{
    // One text per column in column order, so the list can be handed straight to save.
    QStringList v;
    for (const SaveColumn& col : sc.columns)
        v << sampleFor(col.kind);
    return v;
}

// What an empty value leaves: null, but 0 for a flag, which is never null.
QVariant storedWhenEmpty(Kind kind)
{
    return kind == Kind::Logical ? QVariant(0) : QVariant();
}

// Compares one stored value by the rule that fits it. A null expectation is looked at first and
// demands a real null, whatever the kind. Text is compared as text, and numbers and flags as
// doubles, so it does not matter whether the database returns 12 as an integer or a real.
void expectStored(testsupport::YearDb& year, const QString& table, qint64 id, const SaveColumn& col,
                  const QVariant& expected)
{
    const QVariant got = year.cell(table, id, col.name);
    if (expected.isNull()) {
        EXPECT_TRUE(got.isNull()) << table.toStdString() << '.' << col.name.toStdString() << " = "
                                  << got.toString().toStdString();
    } else if (col.kind == Kind::Text) {
        EXPECT_EQ(got.toString(), expected.toString()) << table.toStdString() << '.' << col.name.toStdString();
    } else {
        EXPECT_DOUBLE_EQ(got.toDouble(), expected.toDouble()) << table.toStdString() << '.' << col.name.toStdString();
    }
}

} // namespace

// --- conventions shared by every table --------------------------------------------

TEST_F(YearDbTest, NextIdIsOneOnAnEmptyTableAndAboveTheHighestOtherwise)
{
    const SQLCodeListCommands& c = cmd();
    const QList<std::pair<QString, db::Statement>> cases{
        {QStringLiteral("tbRozpocUcty"), c.getTbRozpocUctyMaxID()},
        {QStringLiteral("tbUctOsnova"), c.getTbUctOsnovaMaxID()},
        {QStringLiteral("tbObchPart"), c.getTbObchPartMaxID()},
        {QStringLiteral("tbObchPartWoIco"), c.getTbObchPartWoIcoMaxID()},
        {QStringLiteral("tbZoznDennik"), c.getZoznamDennikovMaxID()},
        {QStringLiteral("tbZakladParam"), c.getTbZakladParamMaxID()},
        {QStringLiteral("tbSadzDph"), c.getTbSadzbaDPHMaxId()},
        {QStringLiteral("tbPredkontacie"), c.getTbPredkontacieMaxId()},
        {QStringLiteral("tbHospStred"), c.getTbHospStrediskoMaxId()},
        {QStringLiteral("tbKonSymb"), c.getTbKonSymbMaxId()},
        {QStringLiteral("tbVykaz"), c.getTbVykazMaxID()},
        {QStringLiteral("tbDanUrad"), c.getTbZoznamDanUradMaxID()},
    };
    for (const auto& [table, st] : cases) {
        SCOPED_TRACE(table.toStdString());
        // The year database may bring rows along; without them the first answer is that of an
        // empty table.
        year.exec(QStringLiteral("DELETE FROM ") + table);
        EXPECT_EQ(year.value(st.sql).toLongLong(), 1);
        // With 1, 2 and 7 in the table the answer has to be 8. Filling the gap would give 3 and
        // counting the rows would give 4.
        year.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (1), (2), (7)").arg(table));
        const QList<QVariantMap> rows = year.rows(st);
        ASSERT_EQ(rows.size(), 1);
        // The value is read by its name, num, which is the same for all the queries in the list.
        EXPECT_EQ(rows[0].value(QStringLiteral("num")).toLongLong(), 8);
    }
}

TEST_F(YearDbTest, EverySaveStoresEachValueAsTyped)
{
    // Compared again after the saves: no text value may have led to a table being added or
    // dropped.
    const int tables = year.conn().tables().size();
    for (const SaveCase& sc : saveCases()) {
        SCOPED_TRACE(sc.table.toStdString());
        // Read before the save, because afterwards the highest ID is already that of the new row.
        const qint64 expected = year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM ") + sc.table).toLongLong();
        const qint64 id = add(year, sc.save(QString(), samples(sc)));
        EXPECT_EQ(id, expected);
        for (const SaveColumn& col : sc.columns)
            expectStored(year, sc.table, id, col, storedFor(col.kind));
        EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(sc.table), {id}).toInt(), 1);
    }
    EXPECT_EQ(year.conn().tables().size(), tables);
}

TEST_F(YearDbTest, EmptyValuesAreLeftOutOfAnInsertAndNulledByAnUpdate)
{
    for (const SaveCase& sc : saveCases()) {
        SCOPED_TRACE(sc.table.toStdString());
        // As many null strings as there are columns, because save reads the values by index and a
        // shorter list would be read past its end.
        const QStringList empty(sc.columns.size(), QString());

        // No values: a new row that holds just its ID (and its flags' 0).
        const qint64 first = add(year, sc.save(QString(), empty));
        EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ?").arg(sc.table), {first}).toInt(), 1);
        for (const SaveColumn& col : sc.columns)
            expectStored(year, sc.table, first, col, storedWhenEmpty(col.kind));

        // Filled, then saved again with every value empty: all null but the
        // columns an empty value leaves alone.
        const QString firstId = QString::number(first);
        // The row is filled first. On a row that is still null, a column that was cleared and one
        // that was left alone would look the same.
        year.exec(sc.save(firstId, samples(sc)));
        year.exec(sc.save(firstId, empty));
        for (const SaveColumn& col : sc.columns)
            expectStored(year, sc.table, first, col,
                         col.keptWhenEmpty ? storedFor(col.kind) : storedWhenEmpty(col.kind));

        // The first column empty, the rest given.
        QStringList firstEmpty = samples(sc);
        // Without the first value, the list of columns in the statement has to start with the
        // second one, which tests how the separators are placed.
        firstEmpty[0].clear();
        const qint64 second = add(year, sc.save(QString(), firstEmpty));
        // first was the highest ID when it was added, and the saves since then were edits that
        // added no row.
        EXPECT_EQ(second, first + 1);
        year.exec(sc.save(firstId, firstEmpty));
        // Insert and update have to end in the same state: the first column empty and the rest
        // stored.
        for (qint64 id : {first, second}) {
            expectStored(year, sc.table, id, sc.columns[0], storedWhenEmpty(sc.columns[0].kind));
            for (int i = 1; i < sc.columns.size(); ++i)
                expectStored(year, sc.table, id, sc.columns[i], storedFor(sc.columns[i].kind));
        }

        // The edit of a row another user deleted fails and adds nothing.
        const qint64 count = year.value(QStringLiteral("SELECT count(*) FROM ") + sc.table).toLongLong();
        // second is the highest ID of the table, so second + 100 names no row.
        EXPECT_THROW(year.exec(sc.save(QString::number(second + 100), samples(sc))), db::Error);
        EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM ") + sc.table).toLongLong(), count);
    }
}

TEST_F(YearDbTest, BadValuesAreRefusedBeforeAnythingIsWritten)
{
    const SQLCodeListCommands& c = cmd();
    // The calls build statements and run none, so the exception has to come from the conversion.
    // In each call a single value is the cause, since the remaining ones are valid or empty where
    // that is allowed; in the last call it is the empty ID itself that is refused.
    const QList<std::function<void()>> calls{
        [&] { c.getInsertIntoObchPart(QStringLiteral("1"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                      QStringLiteral("12; DROP TABLE tbObchPart"), {}, {}, {}, {}, {}, {}); },
        [&] { c.getInsertIntoObchPart(QStringLiteral("1"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                      {}, {}, QStringLiteral("ano")); },
        [&] { c.getInsertIntotbUctOsnova(QStringLiteral("1 OR 1=1"), {}, {}, {}, {}, {}, {}); },
        [&] { c.getInsertIntotbUctOsnova(QStringLiteral("1"), {}, {}, {}, QStringLiteral("12,50"), {}, {}); },
        [&] { c.gettbObchPartByID(QStringLiteral("1 OR 1=1")); },
        [&] { c.getTbObchParty2(QStringLiteral("0 OR 1=1")); },
        [&] { c.getTbRozpocUcty(QStringLiteral("včera")); },
        [&] { c.gettbVykazRiadokExsist(QString(), QStringLiteral("010"), QStringLiteral("SVH")); },
    };
    // A lambda has no name, so the index is what tells a failing call from the others.
    for (int i = 0; i < calls.size(); ++i)
        EXPECT_THROW(calls[i](), platform::ConvertError) << "call " << i;
}

// --- account numbers and the chart of accounts ----------------------------------

TEST_F(YearDbTest, ChartOfAccountsQueries)
{
    const SQLCodeListCommands& c = cmd();
    // Both tables are emptied because the checks below count all their rows.
    year.exec(QStringLiteral("DELETE FROM tbUctOsnova"));
    year.exec(QStringLiteral("DELETE FROM tbRozpocUcty"));
    // Account numbers and chart rows use the same IDs, 1 to 3: each chart row points through
    // RozpUct_FK to the number with its own ID.
    put(year, c.getInsertIntoRozpUcty(QStringLiteral("1"), QStringLiteral("343"), QStringLiteral("001")));
    put(year, c.getInsertIntoRozpUcty(QStringLiteral("2"), QStringLiteral("701"), QStringLiteral("000")));
    put(year, c.getInsertIntoRozpUcty(QStringLiteral("3"), QStringLiteral("221"), QStringLiteral("000")));
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("DPH"),
                                         QStringLiteral("P"), QStringLiteral("1234.5"), QStringLiteral("0.005"), {}));
    // Row 2 belongs to account 701, which the grid leaves out, while the lookup by ID further down
    // still finds it.
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Začiatočný"),
                                         QStringLiteral("U"), {}, {}, {}));
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("Banka"),
                                         QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("2"), {}));

    const QList<QVariantMap> grid = year.rows(c.gettbUctOsnova2(QString()));
    ASSERT_EQ(grid.size(), 2); // 701 is left out
    // Collected in a set, so the check holds in whatever order the grid returns its rows.
    QSet<qint64> seen;
    for (const QVariantMap& r : grid) {
        seen.insert(r.value(QStringLiteral("ID")).toLongLong());
        EXPECT_EQ(r.value(QStringLiteral("groupSpol")).toString(), QStringLiteral("1"));
        if (r.value(QStringLiteral("ID")).toInt() == 1) {
            EXPECT_EQ(r.value(QStringLiteral("SyntUcet")).toString(), QStringLiteral("343"));
            EXPECT_EQ(r.value(QStringLiteral("AnalyUcet")).toString(), QStringLiteral("001"));
            // Amounts arrive as texts with two decimals: 1234.5 becomes 1234.50, and 0.005 is
            // rounded up to 0.01.
            EXPECT_EQ(r.value(QStringLiteral("MaDat")).toString(), QStringLiteral("1234.50"));
            EXPECT_EQ(r.value(QStringLiteral("Dal")).toString(), QStringLiteral("0.01"));
            EXPECT_EQ(r.value(QStringLiteral("NazovPolozky")).toString(), QStringLiteral("DPH"));
            EXPECT_EQ(r.value(QStringLiteral("Druh")).toString(), QStringLiteral("P"));
        }
    }
    EXPECT_EQ(seen, (QSet<qint64>{1, 3}));
    // Rows 2 and 3 lie above ID 1; 2 is the 701 account, which leaves 3.
    EXPECT_EQ(ids(year, c.gettbUctOsnova2(QStringLiteral("1"))), QList<qint64>{3});

    const QList<QVariantMap> one = year.rows(c.gettbUctOsnovaPriEdit(QStringLiteral("3")));
    ASSERT_EQ(one.size(), 1);
    EXPECT_FALSE(one[0].contains(QStringLiteral("groupSpol")));
    EXPECT_EQ(one[0].value(QStringLiteral("MaDat")).toString(), QStringLiteral("10.00"));
    // An empty ID asks for all rows, and two of the three come back, as many as in the grid.
    EXPECT_EQ(year.rows(c.gettbUctOsnovaPriEdit(QString())).size(), 2);

    EXPECT_EQ(ids(year, c.getSelectFromtbUctOsnovaByID(QStringLiteral("2"))), QList<qint64>{2});
    EXPECT_EQ(ids(year, c.getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(QStringLiteral("221"), QStringLiteral("000"))),
              QList<qint64>{3});
    EXPECT_EQ(ids(year, c.getTbRozpocUctyBy(QStringLiteral("343"), QStringLiteral("001"))), QList<qint64>{1});
    // The analytic part is compared as text, so 1 does not find 001.
    EXPECT_TRUE(year.rows(c.getTbRozpocUctyBy(QStringLiteral("343"), QStringLiteral("1"))).isEmpty());
    // value(0) gives an empty map when no row came back, so a missing row fails the comparison and
    // is not an access past the end of the list.
    EXPECT_EQ(year.rows(c.gettbRozpocUctyByID(QStringLiteral("2"))).value(0).value(QStringLiteral("SyntUcet")).toString(),
              QStringLiteral("701"));

    // The change filter of the account numbers: every row is newer than a
    // stamp of the past, none newer than one of the future.
    EXPECT_EQ(year.rows(c.getTbRozpocUcty(QString())).size(), 3);
    EXPECT_EQ(year.rows(c.getTbRozpocUcty(QStringLiteral("01.01.2000 00:00:00"))).size(), 3);
    // The stamp is day.month.year with a time. With a date far ahead no row is newer, which shows
    // that the filter is applied at all.
    EXPECT_EQ(year.rows(c.getTbRozpocUcty(QStringLiteral("01.01.2999 00:00:00"))).size(), 0);
}

TEST_F(YearDbTest, AnEditedAccountKeepsItsSecondNameUnlessOneIsGiven)
{
    const SQLCodeListCommands& c = cmd();
    // Three saves of row 900 follow: the first sets both names, the second leaves both empty and
    // the third gives another second name.
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("900"), QStringLiteral("1"), QStringLiteral("Banka"),
                                         QStringLiteral("A"), {}, {}, QStringLiteral("Banque")));
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("900"), QStringLiteral("1"), QString(), QStringLiteral("A"), {},
                                         {}, QString()));
    EXPECT_EQ(year.cell(QStringLiteral("tbUctOsnova"), 900, QStringLiteral("NazovPolozkyFr")).toString(),
              QStringLiteral("Banque"));
    // Both names were empty in the same save, yet this one was cleared and the second name kept.
    EXPECT_TRUE(year.cell(QStringLiteral("tbUctOsnova"), 900, QStringLiteral("NazovPolozky")).isNull());
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("900"), QStringLiteral("1"), QStringLiteral("Banka"),
                                         QStringLiteral("A"), {}, {}, QStringLiteral("Compte")));
    EXPECT_EQ(year.cell(QStringLiteral("tbUctOsnova"), 900, QStringLiteral("NazovPolozkyFr")).toString(),
              QStringLiteral("Compte"));
}

// --- partners, tax offices: grid loaders --------------------------------------------

TEST_F(YearDbTest, GridLoadersFilterByIdOnlyWhenOneIsGiven)
{
    const SQLCodeListCommands& c = cmd();
    // above loads the rows with an ID greater than the given one, one the row with exactly that
    // ID, and byId is a further lookup that a list may lack.
    struct Case {
        QString table;
        std::function<db::Statement(const QString&)> above, one, byId;
    };
    const QList<Case> cases{
        {QStringLiteral("tbObchPart"), [&](const QString& id) { return c.getTbObchParty2(id); },
         [&](const QString& id) { return c.getTbObchPartyPriEdit(id); },
         [&](const QString& id) { return c.gettbObchPartByID(id); }},
        {QStringLiteral("tbObchPartWoIco"), [&](const QString& id) { return c.getTbObchPartWoIco(id); },
         [&](const QString& id) { return c.getTbObchPartWoIcoPriEdit(id); },
         [&](const QString& id) { return c.gettbObchPartWoIcoByID(id); }},
        {QStringLiteral("tbDanUrad"), [&](const QString& id) { return c.getZoznamDanUrad2(id); },
         [&](const QString& id) { return c.getZoznamDanUradPriEdit(id); }, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table.toStdString());
        year.exec(QStringLiteral("DELETE FROM ") + k.table);
        year.exec(QStringLiteral("INSERT INTO %1 (ID, Nazov) VALUES (3, 'a'), (5, 'b'), (9, 'c')").arg(k.table));
        EXPECT_EQ(ids(year, k.above(QString())).size(), 3);
        // With the IDs 3, 5 and 9, an empty ID and 0 load all three rows. 5 loads just 9, as the
        // row with the given ID is not part of the result.
        EXPECT_EQ(ids(year, k.above(QStringLiteral("0"))).size(), 3);
        EXPECT_EQ(ids(year, k.above(QStringLiteral("5"))), QList<qint64>{9});
        EXPECT_EQ(ids(year, k.one(QStringLiteral("5"))), QList<qint64>{5});
        // An empty ID is no error here but returns the whole list, so a caller who wants one row
        // must have an ID.
        EXPECT_EQ(ids(year, k.one(QString())).size(), 3);
        // A std::function made from nullptr is empty and converts to false; calling it would
        // throw.
        if (k.byId)
            EXPECT_EQ(ids(year, k.byId(QStringLiteral("9"))), QList<qint64>{9});
    }
}

TEST_F(YearDbTest, PartnerByIcoComparesTheNumberAsText)
{
    const SQLCodeListCommands& c = cmd();
    // The leading zeros are part of the number. A comparison as numbers would make 00123456 and
    // 123456 equal; as text they are two partners.
    put(year, c.getInsertIntoObchPart(QStringLiteral("900"), QStringLiteral("Firma"), QStringLiteral("00123456"), {}, {},
                                      {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("False")));
    EXPECT_EQ(ids(year, c.gettbObchPartByIco(QStringLiteral("00123456"))), QList<qint64>{900});
    EXPECT_TRUE(year.rows(c.gettbObchPartByIco(QStringLiteral("123456"))).isEmpty());
    // The whole text is compared as one value and matches nothing. As part of the SQL its
    // condition would hold for every row.
    EXPECT_TRUE(year.rows(c.gettbObchPartByIco(QStringLiteral("00123456' OR '1'='1"))).isEmpty());
}

// --- lists of journals and invoice books ---------------------------------------------

TEST_F(YearDbTest, JournalListMarksEachJournalAndSortsByNumber)
{
    const SQLCodeListCommands& c = cmd();
    const QString order = QStringLiteral("Order by Cislo");
    // On the emptied table the journals get the IDs 1, 2 and 3 in the order they are added, while
    // their numbers are 97, 50 and 60. So sorting by number gives 2, 3, 1 and cannot be mistaken
    // for sorting by ID.
    year.exec(QStringLiteral("DELETE FROM tbZoznDennik"));
    add(year, c.getInsertIntoZoznamDennikov(QString(), QStringLiteral("97"), QStringLiteral("Banka"),
                                            QStringLiteral("False")));
    add(year, c.getInsertIntoZoznamDennikov(QString(), QStringLiteral("50"), QStringLiteral("Prijaté faktúry-FaP"),
                                            QStringLiteral("False")));
    add(year, c.getInsertIntoZoznamDennikov(QString(), QStringLiteral("60"), QStringLiteral("Iné"),
                                            QStringLiteral("True")));

    const db::Statement all = c.getZoznamDennikov2(QString(), order);
    // Znak is the letter D followed by the journal number.
    EXPECT_EQ(texts(year.column(all, QStringLiteral("Znak"))),
              (QStringList{QStringLiteral("D50"), QStringLiteral("D60"), QStringLiteral("D97")}));
    // The filter goes by ID and the order by number: above ID 1 there are row 2 with number 50 and
    // row 3 with 60.
    EXPECT_EQ(ids(year, c.getZoznamDennikov2(QStringLiteral("1"), order)), (QList<qint64>{2, 3}));
    // Without a sort clause the order is open, so the rows are just counted.
    EXPECT_EQ(ids(year, c.getZoznamDennikov2(QString(), QString())).size(), 3);

    const QList<QVariantMap> one = year.rows(c.getZoznamDennikovPriEdit(QStringLiteral("3"), order));
    ASSERT_EQ(one.size(), 1);
    // The query for editing leaves out the computed Znak.
    EXPECT_FALSE(one[0].contains(QStringLiteral("Znak")));
    EXPECT_EQ(one[0].value(QStringLiteral("Rozpoctom")).toInt(), 1);
    EXPECT_EQ(ids(year, c.getZoznamDennikovPriEdit(QString(), order)), (QList<qint64>{2, 3, 1}));
    EXPECT_EQ(ids(year, c.getZoznamDennikovIDByCislo(QStringLiteral("60"))), QList<qint64>{3});
}

TEST_F(YearDbTest, JournalSavedAgainKeepsItsNumberAndWritesValuesAsGiven)
{
    const SQLCodeListCommands& c = cmd();
    const qint64 id = add(year, c.getInsertIntoZoznamDennikov(QString(), QStringLiteral("97"), kTricky, QStringLiteral("False")));
    EXPECT_EQ(year.cell(QStringLiteral("tbZoznDennik"), id, QStringLiteral("Nazov")).toString(), kTricky);
    // The second save offers number 98 and an empty name. An edit does not write the number, so 97
    // stays, while the name and the flag are taken over.
    year.exec(c.getInsertIntoZoznamDennikov(QString::number(id), QStringLiteral("98"), QString(), QStringLiteral("True")));
    EXPECT_EQ(year.cell(QStringLiteral("tbZoznDennik"), id, QStringLiteral("Cislo")).toString(), QStringLiteral("97"));
    const QVariant name = year.cell(QStringLiteral("tbZoznDennik"), id, QStringLiteral("Nazov"));
    EXPECT_FALSE(name.isNull()); // no null rule here: an empty name is an empty text
    EXPECT_EQ(name.toString(), QString());
    EXPECT_EQ(year.cell(QStringLiteral("tbZoznDennik"), id, QStringLiteral("Rozpoctom")).toInt(), 1);
    // id is the highest ID, so id + 1 names no row; the edit fails and does not create a journal
    // 98.
    EXPECT_THROW(year.exec(c.getInsertIntoZoznamDennikov(QString::number(id + 1), QStringLiteral("98"), QString(),
                                                         QStringLiteral("True"))),
                 db::Error);
}

TEST_F(YearDbTest, SortClauseAcceptsColumnNamesOnly)
{
    const SQLCodeListCommands& c = cmd();
    // Accepted are no clause at all, or ORDER BY in any letter case and spacing followed by column
    // names with an optional ASC or DESC. A sort order cannot be bound as a value, so the clause
    // becomes part of the SQL text and has to have exactly this form.
    const QStringList good{QString(), QStringLiteral("Order by Cislo"), QStringLiteral("ORDER BY Nazov DESC, Cislo asc"),
                           QStringLiteral("  order   by\tCislo ")};
    for (const QString& o : good) {
        SCOPED_TRACE(o.toStdString());
        // The accepted clauses are also run, which shows that what passes the check is valid SQL.
        // The refused ones below fail on building.
        EXPECT_NO_THROW(year.rows(c.getZoznamDennikov2(QString(), o)));
        EXPECT_NO_THROW(year.rows(c.getZoznamDennikovPriEdit(QString(), o)));
    }
    // Each clause breaks the form in its own way: a second statement, a bracketed query, no ORDER
    // BY, a comment, a comma with nothing after it and a condition in front.
    const QStringList bad{QStringLiteral("Order by Cislo; DROP TABLE tbZoznDennik"),
                          QStringLiteral("Order by (SELECT 1)"), QStringLiteral("Cislo"),
                          QStringLiteral("Order by Cislo --"), QStringLiteral("Order by Cislo, "),
                          QStringLiteral("Where 1=1 Order by Cislo")};
    for (const QString& o : bad) {
        SCOPED_TRACE(o.toStdString());
        EXPECT_THROW(c.getZoznamDennikov2(QString(), o), platform::ConvertError);
        EXPECT_THROW(c.getZoznamDennikovPriEdit(QStringLiteral("1"), o), platform::ConvertError);
    }
    EXPECT_TRUE(year.conn().tables().contains(QStringLiteral("tbZoznDennik")));
}

TEST_F(YearDbTest, PlainInsertsWriteEveryValueAsGiven)
{
    const SQLCodeListCommands& c = cmd();
    struct Case {
        QString table;
        QStringList textColumns;
        std::function<db::Statement(const QString& text)> insert;
    };
    // These inserts differ from the saves in saveCases() in two ways: an empty text is stored as
    // an empty text and not as null, and an ID that already exists is an error and not an edit.
    const QList<Case> cases{
        {QStringLiteral("tbRozpocUcty"), {QStringLiteral("SyntUcet"), QStringLiteral("AnalyUcet")},
         [&](const QString& t) { return c.getInsertIntoRozpUcty(QStringLiteral("900"), t, t); }},
        {QStringLiteral("tbNazvOddiel"), {QStringLiteral("Odd"), QStringLiteral("Nazov")},
         [&](const QString& t) { return c.getInsertIntoNazvRozOddiel(QStringLiteral("900"), t, t); }},
        {QStringLiteral("tbBankUstav"), {QStringLiteral("Kod"), QStringLiteral("Nazov")},
         [&](const QString& t) { return c.getInsertIntoBankUstav(QStringLiteral("900"), t, t); }},
        {QStringLiteral("tbSadzDph"), {QStringLiteral("Popis")},
         [&](const QString& t) {
             return c.getInsertIntoSadzDph(QStringLiteral("900"), QStringLiteral("3"), t, QStringLiteral("19.5"));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table.toStdString());
        year.exec(k.insert(kTricky));
        for (const QString& col : k.textColumns)
            EXPECT_EQ(year.cell(k.table, 900, col).toString(), kTricky) << col.toStdString();
        // The row has to go before the next insert can use ID 900 again.
        year.exec(QStringLiteral("DELETE FROM %1 WHERE ID = 900").arg(k.table));
        // A null QString goes in, and the columns still end up with an empty text.
        year.exec(k.insert(QString()));
        for (const QString& col : k.textColumns) {
            const QVariant v = year.cell(k.table, 900, col);
            EXPECT_FALSE(v.isNull()) << col.toStdString();
            EXPECT_EQ(v.toString(), QString()) << col.toStdString();
        }
        // A plain insert is an insert: the same ID again fails.
        EXPECT_THROW(year.exec(k.insert(QStringLiteral("x"))), db::Error);
    }
    // This is the row from the insert with the empty text; the refused third insert left it as it
    // was.
    EXPECT_DOUBLE_EQ(year.cell(QStringLiteral("tbSadzDph"), 900, QStringLiteral("Sadzba")).toDouble(), 19.5);
    EXPECT_EQ(year.cell(QStringLiteral("tbSadzDph"), 900, QStringLiteral("Typ")).toInt(), 3);
}

// --- VAT rates, pre-set postings, cost centres ---------------------------------------

TEST_F(YearDbTest, OnlyActiveVatRatesAreOfferedByType)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbSadzDph"));
    // Rates 1 and 2 are active and have the types 2 and 1, so ordering by type gives 2 before 1.
    // Rate 3 is switched off. Rate 4 was saved with an empty flag, which is stored as 0, so it is
    // not offered either.
    put(year, c.getInsertIntoTbSadzbaDPH(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("základná"),
                                         QStringLiteral("23"), QStringLiteral("True")));
    put(year, c.getInsertIntoTbSadzbaDPH(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("znížená"),
                                         QStringLiteral("19"), QStringLiteral("True")));
    put(year, c.getInsertIntoTbSadzbaDPH(QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("stará"),
                                         QStringLiteral("20"), QStringLiteral("False")));
    put(year, c.getInsertIntoTbSadzbaDPH(QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("bez príznaku"),
                                         QStringLiteral("5"), QString()));
    EXPECT_EQ(ids(year, c.getTbSadDph()), (QList<qint64>{2, 1}));
}

TEST_F(YearDbTest, PresetPostingsShowBothAccountsAndKeepRowsWithAMissingOne)
{
    const SQLCodeListCommands& c = cmd();
    // The postings are emptied because their rows are counted below. The account tables keep their
    // contents, so the rows added to them use IDs from 901 on.
    year.exec(QStringLiteral("DELETE FROM tbPredkontacie"));
    put(year, c.getInsertIntoRozpUcty(QStringLiteral("901"), QStringLiteral("343"), QStringLiteral("001")));
    put(year, c.getInsertIntoRozpUcty(QStringLiteral("902"), QStringLiteral("221"), QStringLiteral("000")));
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("901"), QStringLiteral("901"), QStringLiteral("DPH"),
                                         QStringLiteral("P"), {}, {}, {}));
    put(year, c.getInsertIntotbUctOsnova(QStringLiteral("902"), QStringLiteral("902"), QStringLiteral("Banka"),
                                         QStringLiteral("A"), {}, {}, {}));
    put(year, c.getInsertIntotbPredkontacie(QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("úhrada"),
                                            QStringLiteral("901"), QStringLiteral("902")));
    // No chart row 999 is created here. The posting must be listed all the same, which an inner
    // join with the accounts would not do.
    put(year, c.getInsertIntotbPredkontacie(QStringLiteral("2"), QStringLiteral("P2"), QStringLiteral("zrušený účet"),
                                            QStringLiteral("902"), QStringLiteral("999")));

    const QList<QVariantMap> all = year.rows(c.getPredkontacia2(QString()));
    ASSERT_EQ(all.size(), 2);
    for (const QVariantMap& r : all) {
        if (r.value(QStringLiteral("ID")).toInt() == 1) {
            EXPECT_EQ(r.value(QStringLiteral("MaDatSUAU")).toString(), QStringLiteral("343/001"));
            EXPECT_EQ(r.value(QStringLiteral("DalSUAU")).toString(), QStringLiteral("221/000"));
            EXPECT_EQ(r.value(QStringLiteral("MaDatSyntUcet")).toString(), QStringLiteral("343"));
            EXPECT_EQ(r.value(QStringLiteral("MaDatAnalyUcet")).toString(), QStringLiteral("001"));
            EXPECT_EQ(r.value(QStringLiteral("DalSyntUcet")).toString(), QStringLiteral("221"));
            EXPECT_EQ(r.value(QStringLiteral("DalAnalyUcet")).toString(), QStringLiteral("000"));
            EXPECT_EQ(r.value(QStringLiteral("Typ")).toString(), QStringLiteral("P1"));
        } else {
            // The debit account exists and is shown as usual; a missing account on one side does
            // not affect the other.
            EXPECT_EQ(r.value(QStringLiteral("MaDatSUAU")).toString(), QStringLiteral("221/000"));
            // The joined text is null as well, and not a lone slash between two missing parts.
            for (const char* col : {"DalSUAU", "DalSyntUcet", "DalAnalyUcet"})
                EXPECT_TRUE(r.value(QString::fromLatin1(col)).isNull()) << col;
            // The stored reference stays visible even though it leads to no account.
            EXPECT_EQ(r.value(QStringLiteral("Pr_UctOsn_FK")).toInt(), 999);
        }
    }
    // An ID loads the postings above it, and in the query for editing exactly that one; an empty
    // ID loads both postings either way.
    EXPECT_EQ(ids(year, c.getPredkontacia2(QStringLiteral("1"))), QList<qint64>{2});
    EXPECT_EQ(ids(year, c.getPredkontaciaPriEdit(QStringLiteral("1"))), QList<qint64>{1});
    EXPECT_EQ(ids(year, c.getPredkontaciaPriEdit(QString())).size(), 2);
}

TEST_F(YearDbTest, ListsThatIgnoreTheirStampLoadEveryRow)
{
    const SQLCodeListCommands& c = cmd();
    struct Case {
        QString table;
        std::function<db::Statement(const QString&)> load;
    };
    const QList<Case> cases{
        {QStringLiteral("tbHospStred"), [&](const QString& s) { return c.getHospStredisko(s); }},
        {QStringLiteral("tbKonSymb"), [&](const QString& s) { return c.getTbKonSymb(s); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table.toStdString());
        // Two rows are added so that an empty table cannot pass for a complete result.
        year.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (901), (902)").arg(k.table));
        const int total = year.value(QStringLiteral("SELECT count(*) FROM ") + k.table).toInt();
        const db::Statement none = k.load(QString());
        // A filter on this stamp would leave no row, as it does for the account numbers. Equal SQL
        // and no bound values show that the argument is ignored.
        const db::Statement stamped = k.load(QStringLiteral("01.01.2999 00:00:00"));
        EXPECT_EQ(none.sql, stamped.sql);
        EXPECT_FALSE(stamped.hasValues());
        EXPECT_EQ(year.rows(stamped).size(), total);
    }
}

// --- statement rows, SK NACE ---------------------------------------------------------

TEST_F(YearDbTest, RowNumberCheckCountsOtherRowsOfTheSameStatement)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbVykaz"));
    // Row numbers 010 and 011 belong to statement SVH and 012 to VZS, so a number can be taken in
    // one statement and free in the other.
    put(year, c.getInsertIntotbVykaz(QStringLiteral("1"), QStringLiteral("SVH"), QStringLiteral("Aktíva"),
                                     QStringLiteral("010"), QStringLiteral("0"), QStringLiteral("tbVykaz")));
    put(year, c.getInsertIntotbVykaz(QStringLiteral("2"), QStringLiteral("SVH"), QStringLiteral("Pasíva"),
                                     QStringLiteral("011"), QStringLiteral("0"), QStringLiteral("tbVykaz")));
    put(year, c.getInsertIntotbVykaz(QStringLiteral("3"), QStringLiteral("VZS"), QStringLiteral("Výnosy"),
                                     QStringLiteral("012"), QStringLiteral("6xx"), QStringLiteral("tbVykaz")));
    struct Case {
        const char* id;
        const char* row;
        const char* znak;
        int count;
    };
    // The row with the given ID is not counted. Row 1 asking for its own number 010 gets 0 and may
    // keep it, while row 9 gets 1. 012 counts for VZS but not for SVH, and 10 is not 010, as
    // numbers are compared as text.
    const Case cases[] = {
        {"9", "010", "SVH", 1}, {"1", "010", "SVH", 0}, {"9", "012", "SVH", 0},
        {"9", "012", "VZS", 1}, {"9", "10", "SVH", 0},  {"9", "010", "DP", 0},
    };
    for (const Case& k : cases) {
        const db::Statement st = c.gettbVykazRiadokExsist(QString::fromLatin1(k.id), QString::fromLatin1(k.row),
                                                          QString::fromLatin1(k.znak));
        EXPECT_EQ(year.rows(st).value(0).value(QStringLiteral("num")).toInt(), k.count)
            << k.id << ' ' << k.row << ' ' << k.znak;
    }
    year.exec(c.deleteFromtbVykazByID(QStringLiteral("2")));
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM tbVykaz")).toInt(), 2);

    // The table name only ever names a table.
    EXPECT_THROW(put(year, c.getInsertIntotbVykaz(QStringLiteral("5"), QStringLiteral("SVH"), {}, {}, {},
                                                  QStringLiteral("tbVykaz (ID) VALUES (6); DROP TABLE tbDanUrad; --"))),
                 db::Error);
    // The refused table name contained a DROP of this table, so it has to be still there.
    EXPECT_TRUE(year.conn().tables().contains(QStringLiteral("tbDanUrad")));
}

TEST_F(YearDbTest, TaxOfficeSaveWritesNoFax)
{
    const SQLCodeListCommands& c = cmd();
    put(year, c.getInsertIntoTbDanUrad(QStringLiteral("900"), QStringLiteral("DÚ Žilina"), QStringLiteral("Hlinkova 1"),
                                       QStringLiteral("01001"), QStringLiteral("Žilina"), QStringLiteral("041/1234")));
    // The last argument of the save is accepted but not stored.
    EXPECT_TRUE(year.cell(QStringLiteral("tbDanUrad"), 900, QStringLiteral("Fax")).isNull());
    // The postcode is kept as text; as a number 01001 would lose its leading zero.
    EXPECT_EQ(year.cell(QStringLiteral("tbDanUrad"), 900, QStringLiteral("PSC")).toString(), QStringLiteral("01001"));
}

TEST_F(YearDbTest, SkNaceListIsOrderedByCodeAndFiltersByStamp)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbSKNace"));
    // Inserted in another order than that of the codes, so a sorted result cannot come from the
    // order of insertion.
    year.exec(QStringLiteral("INSERT INTO tbSKNace (Code, OfficialTitle) VALUES ('62.01', 'b'), ('01.11', 'a'), ('99.00', 'c')"));
    EXPECT_EQ(texts(year.column(c.getZoznamSKNace(QString()), QStringLiteral("Code"))),
              (QStringList{QStringLiteral("01.11"), QStringLiteral("62.01"), QStringLiteral("99.00")}));
    // The insert gave no time stamp, yet all three rows count as newer than 2000 and none as newer
    // than 2999.
    EXPECT_EQ(year.rows(c.getZoznamSKNace(QStringLiteral("01.01.2000 00:00:00"))).size(), 3);
    EXPECT_TRUE(year.rows(c.getZoznamSKNace(QStringLiteral("01.01.2999 00:00:00"))).isEmpty());
}

// --- SynchTables -------------------------------------------------------------------------

TEST_F(YearDbTest, SynchronisationScriptSetsTheLastIdOfEveryTrackedTable)
{
    const SQLCodeListCommands& c = cmd();
    year.exec(QStringLiteral("DELETE FROM tbKonSymb"));
    year.exec(QStringLiteral("DELETE FROM tbHospStred"));
    year.exec(QStringLiteral("INSERT INTO tbHospStred (ID) VALUES (4), (17)"));
    // Differs from the values expected below, 17 and 0, so an entry the script did not recompute
    // stands out.
    year.exec(QStringLiteral("UPDATE SynchTables SET lstId = 12345"));
    // The script removes the entry of this table, so there has to be one to remove.
    year.exec(QStringLiteral("INSERT INTO SynchTables (tbName) VALUES ('tbUctOsnovaPocStav')"));

    year.run(c.getlstIdInSynchTables());

    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM SynchTables WHERE tbName = 'tbUctOsnovaPocStav'")).toInt(), 0);
    EXPECT_EQ(year.value(QStringLiteral("SELECT lstId FROM SynchTables WHERE tbName = 'tbHospStred'")).toInt(), 17);
    // An emptied table has no highest ID; the entry is 0 then and not null.
    EXPECT_EQ(year.value(QStringLiteral("SELECT lstId FROM SynchTables WHERE tbName = 'tbKonSymb'")).toInt(), 0);
    const QList<QVariantMap> rows = year.rows(QStringLiteral("SELECT tbName, lstId FROM SynchTables"));
    // Without any entry the loop below would check nothing and still pass.
    ASSERT_FALSE(rows.isEmpty());
    for (const QVariantMap& r : rows) {
        const QString t = r.value(QStringLiteral("tbName")).toString();
        // The right value is worked out anew for each entry from the table it names. A table name
        // cannot be bound, so it goes into the text in quotes.
        EXPECT_EQ(r.value(QStringLiteral("lstId")).toLongLong(),
                  year.value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM \"%1\"").arg(t)).toLongLong())
            << t.toStdString();
    }
}

TEST_F(YearDbTest, SynchronisationScriptAddsAMissingColumnAndFailsWhole)
{
    const SQLCodeListCommands& c = cmd();
    // Without the column the script has to add it first, before it can write any ID.
    year.exec(QStringLiteral("ALTER TABLE SynchTables DROP COLUMN lstId"));
    year.run(c.getlstIdInSynchTables());
    bool found = false;
    for (const db::ColumnInfo& col : year.conn().columns(QStringLiteral("SynchTables")))
        found = found || col.name == QStringLiteral("lstId");
    EXPECT_TRUE(found);
    // A newly added column starts as null in the existing rows, so this shows that each entry got
    // its value as well.
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM SynchTables WHERE lstId IS NULL")).toInt(), 0);

    // A row naming no table of the database: nothing of the script stays.
    year.exec(QStringLiteral("UPDATE SynchTables SET lstId = 777"));
    // The name contains a double quote, which would end a quoted identifier early and let the rest
    // run as SQL. Taken whole, it names a table that does not exist, and that makes the script
    // fail.
    year.exec(QStringLiteral("INSERT INTO SynchTables (tbName, lstId) VALUES ('tbNeexistuje\"; DROP TABLE tbVykaz; --', 1)"));
    year.exec(QStringLiteral("INSERT INTO SynchTables (tbName) VALUES ('tbUctOsnovaPocStav')"));
    EXPECT_THROW(year.run(c.getlstIdInSynchTables()), db::Error);
    // Removing this entry is part of the script, so its presence after the failure shows that the
    // work already done was taken back.
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM SynchTables WHERE tbName = 'tbUctOsnovaPocStav'")).toInt(), 1);
    // The other entries must still hold 777. The two added after that value was set are left out
    // of the count.
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM SynchTables WHERE lstId <> 777"
                                 " AND tbName NOT IN ('tbUctOsnovaPocStav') AND tbName NOT LIKE 'tbNeex%'")).toInt(), 0);
    // The name of the missing table contained a DROP of this one, which must not have run.
    EXPECT_TRUE(year.conn().tables().contains(QStringLiteral("tbVykaz")));
}

// --- every query prepares on a year database -----------------------------------------

TEST_F(YearDbTest, EveryQueryRunsOnTheYearDatabase)
{
    const SQLCodeListCommands& c = cmd();
    const QString stamp = QStringLiteral("05.03.2024 10:00:00");
    // One call for each query, with arguments of the right form. The results are not looked at:
    // the point is that the tables and columns named in the SQL exist in a year database,
    // including those of queries with no test of their own, such as getZoznamKnihaFaktur().
    const QList<db::Statement> queries{
        c.getTbRozpocUcty(stamp), c.getTbRozpocUctyBy(QStringLiteral("343"), QStringLiteral("001")),
        c.gettbRozpocUctyByID(QStringLiteral("1")), c.gettbUctOsnova2(QStringLiteral("1")),
        c.gettbUctOsnovaPriEdit(QStringLiteral("1")), c.getSelectFromtbUctOsnovaByID(QStringLiteral("1")),
        c.getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(QStringLiteral("343"), QStringLiteral("001")),
        c.getTbObchParty2(QStringLiteral("1")), c.getTbObchPartyPriEdit(QStringLiteral("1")),
        c.gettbObchPartByID(QStringLiteral("1")), c.gettbObchPartByIco(QStringLiteral("1")),
        c.getTbObchPartWoIco(QStringLiteral("1")), c.getTbObchPartWoIcoPriEdit(QStringLiteral("1")),
        c.gettbObchPartWoIcoByID(QStringLiteral("1")), c.getZoznamDennikov2(QStringLiteral("1"), QStringLiteral("Order by Cislo")),
        c.getZoznamDennikovPriEdit(QStringLiteral("1"), QStringLiteral("Order by Cislo")),
        c.getZoznamDennikovIDByCislo(QStringLiteral("97")), c.getZoznamKnihaFaktur(), c.getTbSadDph(),
        c.getPredkontacia2(QStringLiteral("1")), c.getPredkontaciaPriEdit(QStringLiteral("1")),
        c.getHospStredisko(stamp), c.getTbKonSymb(stamp),
        c.gettbVykazRiadokExsist(QStringLiteral("1"), QStringLiteral("010"), QStringLiteral("SVH")),
        c.getZoznamDanUrad2(QStringLiteral("1")), c.getZoznamDanUradPriEdit(QStringLiteral("1")),
        c.getZoznamSKNace(stamp),
    };
    // The list entries have no names, so a failure prints the SQL text to show which query it was.
    for (const db::Statement& st : queries)
        EXPECT_NO_THROW(year.rows(st)) << st.sql.toStdString();
}
