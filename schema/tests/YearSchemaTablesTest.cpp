/*
 * Checks the structure of a freshly made year database and the upgrades of an older one. The
 * expected layout is kept as compact strings, which are turned into declared types and compared
 * with what the connection reports. Further tests cover keys, defaults, indexes, views and the
 * rows synchronisation starts from. The upgrade tests first take the fresh file back to an older
 * shape with DROP and CREATE statements and then call the yearschema functions, whose return
 * values tell how many indexes were made or whether anything changed.
 */
#include "YearSchemaTestSupport.h"

#include "CreateTables.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Kinds as written below: I integer, T<n> text of n characters, M text
// without a width, D date, F double, L logical, S time stamp.
QString declaredType(const QString& kind)
{
    // The first character picks the type, and for T the rest is the width, so T200 gives
    // CHAR(200). The kind must not be empty, as at(0) needs a character.
    switch (kind.at(0).toLatin1()) {
    case 'I': return QStringLiteral("INTEGER");
    case 'T': return QStringLiteral("CHAR(%1)").arg(kind.mid(1));
    case 'M': return QStringLiteral("TEXT");
    case 'D': return QStringLiteral("DATE");
    case 'F': return QStringLiteral("DOUBLE");
    case 'L': return QStringLiteral("LOGICAL");
    case 'S': return QStringLiteral("TIMESTAMP");
    }
    // An unknown letter gives "?", which matches none of the types above, so a typing mistake in a
    // layout shows up as a failed comparison.
    return QStringLiteral("?");
}

QString months()
{
    // Starts with a blank so that it can follow a column directly: the result reads " MaDatJan:F
    // DalJan:F" and goes on to December, 24 columns in calendar order.
    QString s;
    for (const char* m : {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"})
        s += QStringLiteral(" MaDat%1:F Dal%1:F").arg(QLatin1String(m));
    return s;
}

struct TableCase {
    const char* table;
    QString columns; // "name:kind ..." in order
};

// The tables of a year database with the columns the program reads or
// writes, and those of the base layout, in order.
const std::vector<TableCase>& tableCases()
{
    // Built on the first call and then shared by the tests through the reference. The order of the
    // columns counts, since a table is compared as one string; the order of the tables does not. A
    // column added to the schema has to be entered here at its place in the table.
    static const std::vector<TableCase> cases = {
        {"tbRozpocUcty", "ID:I SyntUcet:T4 AnalyUcet:T4 ModifyDate:S"},
        {"tbUctOsnova", "ID:I RozpUct_FK:I NazovPolozky:T200 NazovPolozkyFr:M Druh:T3 MaDat:F Dal:F" + months()
                            + " MaDat12:F Dal12:F MaDat13:F Dal13:F MaDat14:F Dal14:F UctNaMesiac_FK:I ModifyDate:S"
                              " Rozpocte:L Prg_FK:I PodPrg_FK:I Prj_FK:I DrhClen_FK:I ZdrClen_FK:I OrgClen_FK:I"
                              " FunkClen_FK:I EkonCle_FK:I DoplRozl_FK:I Typ:T3"},
        {"tbUctObdMes", "ID:I UctMesiacNazov:T12 Uctuje:L Uzatv:L ModifyDate:S StavMesiaca:T3"},
        {"tbUctObdRok", "ID:I UctRok:I ModifyDate:S"},
        {"tbZoznDennik", "ID:I Cislo:T3 Nazov:T200 Rozpoctom:L UctObdMesi_FK:I Uzatv:L ModifyDate:S"},
        {"tbUctovDennik",
         "ID:I Dennik_FK:I Cislo:I Datum:D DatStr:M Popis:T200 PredkTyp_FK:M Uct_UctOsn_FK:I Pr_UctOsn_FK:I HS:T3"
         " Ciastka:F FaktKnih:I VarSymb:T11 Fakt_FK:I Pr_FaktKnih:I Pr_VarSymb:M Pr_Fakt_FK:I RozpPlan_FK:I"
         " RozpPlanPopis:M Plnenie:F CezKniha:I OldYear:L UctNaMesiac_FK:I ModifyDate:S Dr:I UctOsn_FK:I MaDat:F"
         " Dal:F UctKnih:T4 VzajomZapoc_FK:I"},
        {"tbPredkontacie", "ID:I Typ:M Popis:M Uct_UctOsn_FK:I Pr_UctOsn_FK:I"},
        {"tbHospStred", "ID:I Kod:T3 Nazov:T200 ModifyDate:S"},
        {"tbCiselnUOPod", "SU:T3 Nazov:T100 Druh:T1"},
        {"tbUctySuvisiacKnihFakt", "Su:M Au:M"},
        {"tbPocStav", "ID:I UctOsn_FK:I MaDat:F Dal:F ModifyDate:S"},
        {"tbZoznamKnihaFaktur", "ID:I Cislo:I Znak:T3 Nazov:T102 SoZaUctovanim:L Cislovanie:T11"},
        {"tbKnihFaktur",
         "ID:I DennikCislo:I Cislo:T11 DatumZaknihovania:D DatumPrian:D DatumVystav:D DatumDodania:D DatVyhot:D"
         " DatumSplat:D DatumZauct:D DatZaKniStr:M DatPriStr:M DatVysStr:M DatDodStr:M DatVyhStr:M DatSplStr:M"
         " DatZauStr:M SumBezDph:F SumSDph:F SumaDph:F VarSymb:T11 SpecSymb:T11 CisloDokladu:M KonsSymb:T5 Popis:M"
         " CisloObjednavky:M ObchPartn_FK:I HoreText:M DoleText:M VystavilPriezviskoMeno:M VystavilTelefon:M"
         " FormaUhrady:M DodaciListCislo:M OldYear:L Storno:L Zalohova:L Zahranicne:L Nezdanitelna:L Uhrada:F"
         " UctNaMesiac_FK:I ModifyDate:S PrijVystav:T3 FakturDobrop:T3"},
        {"tbJednotkyPreRozpis",
         "ID:I FakturaID_FK:I NazovPolozky:M Mnozstvo:F JednotkovaCena:F SadzbaDPH:F SumaDPH:F CenaBezDPH:F"
         " DanTyp:M Druh:M PovrchUpr:M PrenesDanPov:L VysleFakturyRozpis_FK:I"},
        {"tbRozpisDPH",
         "ID:I TableID:I TableInID:I Popis:M ZakladDane:F SadzdbaDane:F SumaDPH:F SadzbaDPHID:I DanTyp:M"
         " PrenesDanPov:L OdpDan:L ModifyDate:S"},
        {"tbSadzDph", "ID:I Typ:I Popis:T200 Sadzba:F AktivInactiv:L ModifyDate:S"},
        {"tbDanPolozky", "Typ:M Popis:M DanSmer:M"},
        {"tbDruh", "ID:I Druh:M ModifyDate:S"},
        {"tbKonSymb", "ID:I KonSymb:M Popis:M"},
        {"tbZoznamPokladna", "ID:I Znak:T3 Cislo:I Nazov:T100 SoZaUctovanim:L Cislovanie:T10 PocStav:F"
                             " UctObdMesi_FK:I"},
        {"tbPokladna",
         "ID:I DennikCislo:I Prijem:L Cislo:M Ico:M IcDph:M Firma:M Osoba:M Ucel:M DatumVystav:D DatumZauct:D"
         " DatVysStr:M DatZaUctStr:M SumaBezDph:F SumSDph:F SumaDph:F ObchPartn_FK:I UctNaMesiac_FK:I"
         " ModifyDate:S"},
        {"tbVysleFakturyRozpis", "ID:I FakturaID_FK:I HoreText:M DoleText:M VystavilPriezviskoMeno:M"
                                 " VystavilTelefon:M FormaUhrady:M DodaciListCislo:M"},
        {"tbObchPart",
         "ID:I Nazov:T200 Ico:T12 Dic:T12 Account:T11 Code:T5 Bic:M Iban:M DicDph:T13 Zastupca:T200 Ulica:T200"
         " OrientacneCislo:T12 SupisneCislo:I Psc:T6 Obec:T200 TelCislo:M MobCislo:M EMail:M IsPlatDph:L"
         " ModifyDate:S"},
        {"tbObchPartWoIco", "ID:I Nazov:M Iban:M Zastupca:M Ulica:M OrientacneCislo:M SupisneCislo:I Psc:M Obec:M"
                            " TelCislo:M MobCislo:M EMail:M"},
        {"tbBankUstav", "ID:I Kod:T5 Nazov:T200 Bic:M ModifyDate:S"},
        {"tbUpomienka", "ID:I Nazov:M Cislo:I NazovVyst:M UlicaVyst:M PscVyst:M HoreText:M DoleText:M Vybavuje:M"
                        " Tel:M ObecVyst:M IcoVyst:M DicVyst:M NazovOdber:M PscOdber:M ObecOdber:M IcoOdber:M"},
        {"tbUpomFakt", "UpomID_FK:I FaktCislo:M FaktSumSDph:F FaktUhrada:F FaktVarSymb:M FaktDatumSplat:D"
                       " FaktDatSplStr:M FaktCisloDokladu:M AddedFromUpomID:I Fakt_FK:I"},
        {"tbVzajomZapoc", "ID:I Cislo:M ObchPartn_FK:I Datum:D DatStr:M SumPoh:F SumZav:F"},
        {"tbVzajomZapocRozpis", "ID:I VzajomZapoc_FK_PK:I Fakt_FK:I DennikCislo:I Cislo:M DatumVystav:D VarSymb:M"
                                " Zapocitane:F SumSDph:F"},
        {"tbDodacList", "ID:I Cislo:M ObchPartn_FK:I Datum:D DatStr:M ZakazCislo:M"},
        {"tbDodacListRozpis", "ID:I DodacList_FK_PK:I KodTovaru:M Nazov:M Pocet:F MernJedn:M JednotkovaCena:F"
                              " SadzbaDPH:F SumaDPH:F"},
        {"SynchTables", "tbName:M lstId:I lstModNum:S"},
        {"DeleteSynchTables", "tbName:M lstModNum:S"},
        {"tbVykaz", "ID:I VykazZnak:M Text:M RiadokCislo:M PridelenieSUAU:M"},
        {"tbDanUrad", "ID:I Nazov:M Ulica:M PSC:M Miesto:M Fax:M"},
        {"tbSKNace", "ID:I Code:M OfficialTitle:M ModifyDate:S"},
        {"tbOrg", "ID:I Ico:M"},
        {"tbVerzia", "ID:I version:M flagsCheckedVersion:M"},
        {"tbEditedFormular", "ID:I"},
        {"tbFaMatch", "ID:I oldID:I newID:I"},
        {"tbJRMatch", "ID:I oldID:I newID:I"},
        {"tbRDPHMatch", "ID:I oldID:I newID:I"},
        {"tbUCTMatch", "ID:I oldID:I newID:I"},
        {"tbZoznamRozpocPlan", "ID:I Rok:I"},
        {"tbRozpPlan", "ID:I ZoznRozp_FK:I ProgClen_FK:I Prg:M PodPrg:M Prj:M DruhClen:M Zdr:M Kap:M Odd:M Skup:M"
                       " Tried:M PodTr:M Pol:M PodP:M DoplRozl:M Nazov:M PrijemPovod:F PrijemUpraveny:F VydavPovod:F"
                       " VydavUpraveny:F"},
        {"tbProgClen", "ID:I ProgNaz:M PPrgNaz:M ProjNaz:M"},
        {"tbDruhClene", "ID:I Druh:I Nazov:T200 ModifyDate:S"},
        {"tbZdrojFinanc", "ID:I Zdr:T4 Nazov:T200 ModifyDate:S"},
        {"tbOrgaClene", "ID:I Kap:T3 Nazov:T200 ModifyDate:S"},
        {"tbFunkcClene", "ID:I Odd:T3 Skup:I Tried:I PodTr:I Nazov:T200 ModifyDate:S"},
        {"tbEkonClene", "ID:I Pol:T4 PodP:T4 Nazov:T200 ModifyDate:S"},
        {"tbNazvOddiel", "ID:I Odd:T3 Nazov:T200 ModifyDate:S"},
        {"tbDoplnkRozlis", "ID:I Pr:I Nazov:T200 ModifyDate:S"},
        {"tbProgStrPrg", "ID:I Prg:T3 Nazov:T200 ModifyDate:S"},
        {"tbProgStrPodPrg", "ID:I PodPrg:T4 Nazov:T200 ModifyDate:S"},
        {"tbProgStrProj", "ID:I Prj:T3 Nazov:T200 ModifyDate:S"},
        {"tbSpracOrgan", "ID:I Typ:T3 Ico:T12 Dic:T12 PlatcaDph:L Organizácia:T200 Account:T11 Code:T5 Ulica:T200"
                         " OrientacneCislo:T12 SupisneCislo:I Psc:T6 Obec:T200 Pobocka:T200 ObchRegist:T200"
                         " ModifyDate:S"},
        {"tbZakladParam", "ID:I UctObdRok_FK:I UctObdMesi_FK:I Ico:T9 Dic:T11 PlatcaDph:L IcDph:T13 ObchRegist:T200"
                          " Ulica:T200 OrientacneCislo:T12 SupisneCislo:I Psc:T6 Obec:T200 Pobocka:T200 Account:T11"
                          " Code:T5 BankUst_FK:I TypOrganKod:T3 TypOrganNazov:T200 ModifyDate:S"},
    };
    return cases;
}

QStringList actualColumns(db::Connection& conn, const QString& table)
{
    QStringList out;
    for (const db::ColumnInfo& c : conn.columns(table))
        out << c.name + QLatin1Char(':') + c.type;
    return out;
}

QStringList expectedColumns(const QString& layout)
{
    QStringList out;
    // SkipEmptyParts drops the empty pieces that a doubled or leading blank between joined
    // fragments would leave. The last colon then splits name from kind, so "Cislo:T3" becomes
    // "Cislo:CHAR(3)".
    for (const QString& item : layout.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.lastIndexOf(QLatin1Char(':'));
        out << item.left(colon) + QLatin1Char(':') + declaredType(item.mid(colon + 1));
    }
    return out;
}

class YearSchemaTablesTest : public YearDbTest {};

TEST_F(YearSchemaTablesTest, EveryTableHasItsColumnsInOrder)
{
    for (const TableCase& c : tableCases()) {
        const QString table = QString::fromUtf8(c.table);
        SCOPED_TRACE(c.table);
        EXPECT_EQ(actualColumns(conn, table).join(QLatin1Char(' ')).toStdString(),
                  expectedColumns(c.columns).join(QLatin1Char(' ')).toStdString());
    }
    // No table beyond those listed.
    QStringList listed;
    for (const TableCase& c : tableCases())
        listed << QString::fromUtf8(c.table);
    // Each table of the file must be in the list and the counts must agree, so neither side has a
    // table the other lacks.
    for (const QString& t : conn.tables())
        EXPECT_TRUE(listed.contains(t)) << t.toStdString();
    EXPECT_EQ(conn.tables().size(), listed.size());
}

TEST_F(YearSchemaTablesTest, KeysAreTheIdColumnAndTheRowKeysOfTablesWithoutOne)
{
    for (const TableCase& c : tableCases()) {
        const QString table = QString::fromUtf8(c.table);
        const QList<db::ColumnInfo> cols = conn.columns(table);
        // Tables such as SynchTables or tbCiselnUOPod do not start with an ID column and are
        // passed over here. Where there is one, it must be the first column of the primary key.
        const bool hasId = !cols.isEmpty() && cols.first().name == QLatin1String("ID");
        SCOPED_TRACE(c.table);
        if (hasId)
            EXPECT_EQ(cols.first().primaryKey, 1);
    }
    // A reminder keeps one row per invoice (an invoice and a credit note of
    // one number are two), and one per number of the rows that name none.
    exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph, Fakt_FK) VALUES"
                        " (1, '2024001', 10, 11), (1, '2024001', -4, 12), (1, '2024002', 7, NULL)"));
    // Reminder 1 already has invoice 11, so a new number does not help. The next insert fails
    // because 2024002 is there without an invoice. Nulls count as distinct in a unique index, so
    // rows without an invoice escape the key by invoice and need a second key by number.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, Fakt_FK) VALUES (1, '2024009', 11)")),
                 db::Error);
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo) VALUES (1, '2024002')")),
                 db::Error);
    // ON CONFLICT without a target catches a clash with either key. Here invoice 11 clashes and
    // its sum goes from 10 to 12, while the credit note of the same number keeps -4.
    exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph, Fakt_FK) VALUES (1, '2024001', 12, 11) "
                        "ON CONFLICT DO UPDATE SET FaktSumSDph = excluded.FaktSumSDph"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Fakt_FK, FaktSumSDph FROM tbUpomFakt ORDER BY FaktCislo, Fakt_FK")),
              (QList<QVariantList>{{11, 12.0}, {12, -4.0}, {QVariant(), 7.0}}));
}

TEST_F(YearSchemaTablesTest, BaseLayoutIsContainedWithItsKinds)
{
    for (const TableDef& base : baseTableDefs()) {
        SCOPED_TRACE(base.name.toStdString());
        // Looked up by name, so the file may have more columns than the base layout, and in
        // another order. A column it lacks yields an empty type and fails the comparison.
        QHash<QString, QString> actual;
        for (const db::ColumnInfo& c : conn.columns(base.name))
            actual.insert(c.name, c.type);
        for (const ColumnDef& c : base.columns)
            EXPECT_EQ(actual.value(c.name).toStdString(), c.declaredType().toStdString()) << c.name.toStdString();
    }
}

TEST_F(YearSchemaTablesTest, LogicalColumnsAreFalseWhenARowIsSavedWithoutThem)
{
    // Guards the loop: if no column were reported as LOGICAL, the check inside would not run at
    // all and the test would pass without having tested anything.
    int flags = 0;
    for (const TableDef& t : yearschema::tableDefs())
        for (const db::ColumnInfo& c : conn.columns(t.name))
            if (c.type == QLatin1String("LOGICAL")) {
                EXPECT_EQ(c.defaultValue.toString(), QStringLiteral("0")) << t.name.toStdString() << '.'
                                                                          << c.name.toStdString();
                ++flags;
            }
    EXPECT_GE(flags, 20);
    // Only the ID is given, so the five flags come from their defaults. They must be 0 and not
    // null, because a condition such as OldYear = 0 does not hold for a null.
    exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID) VALUES (1)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT OldYear, Storno, Zalohova, Zahranicne, Nezdanitelna FROM tbKnihFaktur")),
              (QList<QVariantList>{{0, 0, 0, 0, 0}}));
}

TEST_F(YearSchemaTablesTest, IndexesOfTheAccessPaths)
{
    struct Ix {
        const char* table;
        const char* columns;
    };
    // The columns stand in index order, which matters: an index on Dennik_FK,Cislo also serves a
    // search by Dennik_FK alone, but it does not replace one that starts with Cislo.
    const std::vector<Ix> wanted = {
        {"tbUctovDennik", "Dennik_FK,UctNaMesiac_FK"}, {"tbUctovDennik", "Dennik_FK,Cislo"},
        {"tbUctovDennik", "FaktKnih,Fakt_FK"},
        {"tbUctovDennik", "Pr_FaktKnih,Pr_Fakt_FK"},   {"tbUctovDennik", "CezKniha"},
        {"tbUctovDennik", "Datum"},                    {"tbUctovDennik", "Uct_UctOsn_FK"},
        {"tbUctovDennik", "Pr_UctOsn_FK"},             {"tbKnihFaktur", "DennikCislo"},
        {"tbKnihFaktur", "DatumZauct"},                {"tbKnihFaktur", "DatumZaknihovania"},
        {"tbKnihFaktur", "ObchPartn_FK"},              {"tbKnihFaktur", "Cislo"},
        {"tbRozpisDPH", "TableID,TableInID"},          {"tbPokladna", "DennikCislo"},
        {"tbPokladna", "DatumZauct"},                  {"tbObchPart", "Ico"},
        {"tbRozpocUcty", "SyntUcet,AnalyUcet"},       {"tbUpomFakt", "UpomID_FK"},
        {"tbUpomFakt", "Fakt_FK"},                    {"tbUpomFakt", "FaktCislo"},
        {"tbUpomFakt", "AddedFromUpomID"},            {"tbUpomienka", "IcoOdber,Cislo"},
        {"tbVzajomZapocRozpis", "VzajomZapoc_FK_PK"}, {"tbVzajomZapocRozpis", "Fakt_FK"},
        {"tbUctovDennik", "VzajomZapoc_FK"},
    };
    for (const Ix& ix : wanted) {
        SCOPED_TRACE(std::string(ix.table) + " " + ix.columns);
        // For each index of the table the inner select reads its columns by seqno and joins them
        // with commas, the same form as in wanted. The index's name is not compared, and an index
        // with one more column does not count as a match.
        const QList<QVariantList> found =
            rows(QStringLiteral("SELECT il.name, (SELECT group_concat(name, ',') FROM "
                                "(SELECT name FROM pragma_index_info(il.name) ORDER BY seqno)) "
                                "FROM pragma_index_list(?) il"),
                 {QString::fromLatin1(ix.table)});
        bool present = false;
        for (const QVariantList& r : found)
            present = present || r.at(1).toString() == QLatin1String(ix.columns);
        EXPECT_TRUE(present);
    }
}

// A file made before an index was added gets it on its next connect; the
// tables it lacks get none, and a current file is only read.
TEST_F(YearSchemaTablesTest, AnOlderFileGetsTheIndexesItLacks)
{
    // Counts every index in the file, those SQLite makes itself included, so only the difference
    // between two counts means something.
    const auto indexy = [this] {
        return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")).toInt();
    };
    EXPECT_EQ(yearschema::doplnitIndexy(conn), 0);
    exec(QStringLiteral("DROP TABLE tbUpomFakt")); // a table an older file lacks, with its index
    // Taken after the table is gone, since its indexes went with it. After the upgrade the count
    // must come back to this number: two made and none for the missing table.
    const int bezTabulky = indexy();
    exec(QStringLiteral("DROP INDEX ix_tbUctovDennik_Dennik_FK_Cislo"));
    exec(QStringLiteral("DROP INDEX ix_tbObchPart_Ico"));
    ASSERT_EQ(indexy(), bezTabulky - 2);

    EXPECT_EQ(yearschema::doplnitIndexy(conn), 2);
    EXPECT_EQ(indexy(), bezTabulky);
    // Two witnesses of a write: total_changes() grows with the rows inserted, updated or deleted
    // on this connection, schema_version with changes of the schema. If both stay the same, the
    // call between them only read.
    const qint64 zmeny = scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    const QVariant verzia = scalar(QStringLiteral("PRAGMA schema_version"));
    EXPECT_EQ(yearschema::doplnitIndexy(conn), 0);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA schema_version")), verzia);
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), zmeny);

    // The sums of one number of a bank journal are read through it.
    QStringList plan;
    // EXPLAIN QUERY PLAN describes the search without running it, and its detail column names the
    // index chosen. The index was dropped and made again above, so this shows the new one in use;
    // the index on Dennik_FK,UctNaMesiac_FK would narrow the search by the journal only.
    db::Query q(conn, QStringLiteral("EXPLAIN QUERY PLAN SELECT Ciastka FROM tbUctovDennik"
                                     " WHERE Dennik_FK = ? AND Cislo = ? AND OldYear = 0"));
    q.bindAll({5, QStringLiteral("7")});
    while (q.next())
        plan << q.asString(QStringLiteral("detail"));
    EXPECT_TRUE(plan.join(' ').contains(QLatin1String("ix_tbUctovDennik_Dennik_FK_Cislo"))) << plan.join(' ').toStdString();
}

// An older file's reminder rows name no invoice: the column comes, and each
// row gets its invoice where the customer's issued documents of that number
// (or, among them, the one with the stored total) leave no doubt.
TEST_F(YearSchemaTablesTest, AnOlderFilesReminderRowsGetTheirInvoice)
{
    // On a current file there is nothing to do: false from the first call means that no change was
    // made, false from the second that the key by number is not in force.
    EXPECT_FALSE(yearschema::doplnitFaktUpomienok(conn));
    EXPECT_FALSE(yearschema::klucUpomienokPodlaCisla(conn));
    // Such a file keys the rows by number and has no invoice column.
    exec(QStringLiteral("DROP INDEX ux_tbUpomFakt_Fakt_FK"));
    exec(QStringLiteral("DROP INDEX ux_tbUpomFakt_FaktCislo"));
    exec(QStringLiteral("CREATE UNIQUE INDEX ix_tbUpomFakt_UpomID_FK_FaktCislo ON tbUpomFakt (UpomID_FK, FaktCislo)"));
    exec(QStringLiteral("DROP INDEX ix_tbUpomFakt_Fakt_FK"));
    // SQLite refuses to drop a column that an index still uses, so the indexes involving Fakt_FK
    // have to go before this statement.
    exec(QStringLiteral("ALTER TABLE tbUpomFakt DROP COLUMN Fakt_FK"));
    // Indexes of a column the file lacks wait for its upgrade.
    EXPECT_EQ(yearschema::doplnitIndexy(conn), 0);
    // The reminder names its customer only through IcoOdber, which leads to customer 1. Customer 2
    // is there to own an invoice that must not be taken.
    exec(QStringLiteral("INSERT INTO tbObchPart (ID, Ico) VALUES (1, '00001234'), (2, '11111111')"));
    exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo, IcoOdber) VALUES (1, 'A', 1, '00001234')"));
    // 2401 once; 2402 as an invoice and a credit note told apart by the total;
    // 2403 twice with one total; 2404 only another customer's.
    exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, SumSDph) VALUES"
                        " (11, 51, '2401', 1, 100), (12, 51, '2402', 1, 200), (13, 53, '2402', 1, 50),"
                        " (14, 51, '2403', 1, 70), (15, 53, '2403', 1, 70), (16, 51, '2404', 2, 10),"
                        " (17, 50, '2401', 1, 100)"));
    // For 2401 the stored 90 differs from the invoice's 100, yet ID 11 is the customer's only
    // issued document of that number, since ID 17 is in book 50. For 2402 the stored 50 picks ID
    // 13 and not ID 12 with its 200.
    exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph) VALUES"
                        " (1, '2401', 90), (1, '2402', 50), (1, '2403', 70), (1, '2404', 10)"));

    EXPECT_TRUE(yearschema::doplnitFaktUpomienok(conn));
    QStringList riadky;
    db::Query q(conn, QStringLiteral("SELECT FaktCislo, Fakt_FK FROM tbUpomFakt ORDER BY FaktCislo"));
    while (q.next())
        riadky << q.asString(0) + QLatin1Char('=') + (q.isNull(1) ? QStringLiteral("null") : q.asString(1));
    EXPECT_EQ(riadky, (QStringList{"2401=11", "2402=13", "2403=null", "2404=null"}));
    // And the key by the invoice: the invoice 2402 joins its credit note.
    EXPECT_FALSE(yearschema::klucUpomienokPodlaCisla(conn));
    // The old key by number would refuse a second 2402 on reminder 1. It passes because the rows
    // are now told apart by their invoices, 12 and 13.
    exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, FaktSumSDph, Fakt_FK) VALUES (1, '2402', 200, 12)"));

    const QVariant verzia = scalar(QStringLiteral("PRAGMA schema_version"));
    EXPECT_FALSE(yearschema::doplnitFaktUpomienok(conn));
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA schema_version")), verzia);
    // The index on Fakt_FK dropped above is back as well: the upgrade made it together with the
    // column, so nothing is left to do here.
    EXPECT_EQ(yearschema::doplnitIndexy(conn), 0);
}

// A file with the invoice column but the key by number gets the key by the
// invoice at its next connect; where the rows do not allow it (an invoice
// linked twice on a reminder), the key by number stays and the file opens.
TEST_F(YearSchemaTablesTest, AnOlderFilesReminderKeyBecomesTheInvoice)
{
    // Puts the key by number back in place of the two newer ones. IF EXISTS and IF NOT EXISTS let
    // it run on any state of the file: at its second call the old key is still there and only one
    // of the newer ones has been made.
    const auto staryKluc = [this] {
        exec(QStringLiteral("DROP INDEX IF EXISTS ux_tbUpomFakt_Fakt_FK"));
        exec(QStringLiteral("DROP INDEX IF EXISTS ux_tbUpomFakt_FaktCislo"));
        exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ix_tbUpomFakt_UpomID_FK_FaktCislo"
                            " ON tbUpomFakt (UpomID_FK, FaktCislo)"));
    };
    staryKluc();
    // Both rows name invoice 11 under different numbers, which the key by number allows and the
    // key by invoice does not. Of the two newer keys only the one for rows without an invoice can
    // therefore be made, hence the 1 below.
    exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, Fakt_FK) VALUES (1, '2401', 11), (1, '2402', 11)"));
    // The connect's order: the indexes first, then the reminders' upgrade.
    EXPECT_EQ(yearschema::doplnitIndexy(conn), 1);
    // False, with the key still by number, means that the upgrade gave way without an exception.
    EXPECT_FALSE(yearschema::doplnitFaktUpomienok(conn));
    EXPECT_TRUE(yearschema::klucUpomienokPodlaCisla(conn));

    // With invoice 12 on the second row the key by invoice can be made. This time the upgrade is
    // called without doplnitIndexy before it, and the 0 afterwards shows that it makes both newer
    // keys itself.
    exec(QStringLiteral("UPDATE tbUpomFakt SET Fakt_FK = 12 WHERE FaktCislo = '2402'"));
    staryKluc();
    EXPECT_TRUE(yearschema::doplnitFaktUpomienok(conn));
    EXPECT_FALSE(yearschema::klucUpomienokPodlaCisla(conn));
    EXPECT_EQ(yearschema::doplnitIndexy(conn), 0);
    // Number 2401 now stands twice on the reminder, for invoices 11 and 13. The next row has a new
    // number and is refused for its invoice alone.
    exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, Fakt_FK) VALUES (1, '2401', 13)"));
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO tbUpomFakt (UpomID_FK, FaktCislo, Fakt_FK) VALUES (1, '2409', 13)")),
                 db::Error);
}

// One number per document of a series: a second row with a number its
// series holds is refused by the file itself; what legitimately shares a
// number (the other series of a book, last year's invoices, a row without a
// date of issue, another desk) is not.
TEST_F(YearSchemaTablesTest, AFreshFileRefusesADocumentNumberTwice)
{
    // The rows the cases below collide with, one for each series: book 51, desk 31, delivery
    // notes, offsets and reminders.
    exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, Zalohova, OldYear)"
                        " VALUES (1, 51, '0000000041', '2024-03-01', 0, 0)"));
    exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Cislo, DatumVystav) VALUES (1, 31, '0000000007',"
                        " '2024-03-01')"));
    exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo) VALUES (1, 'DL-1')"));
    exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo) VALUES (1, '0000000005')"));
    exec(QStringLiteral("INSERT INTO tbUpomienka (ID, Nazov, Cislo) VALUES (1, 'Marec', 1)"));
    struct Case {
        const char* name;
        const char* sql;
        bool refused;
    };
    // The cases run in order on one file and build on each other: "renumbered" changes row 3,
    // which the advance invoice case stored. Clearing its flag moves it into the ordinary series,
    // where row 1 already holds the number. A refused statement leaves no row behind, so it does
    // not disturb the later ones. The first case has a null Zalohova, which must count as an
    // ordinary invoice just like the 0 of row 1.
    const Case cases[] = {
        {"invoice of the same book", "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, Zalohova)"
                                     " VALUES (2, 51, '0000000041', '2024-03-02', NULL)", true},
        {"advance invoice", "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, Zalohova)"
                            " VALUES (3, 51, '0000000041', '2024-03-02', 1)", false},
        {"credit note", "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav) VALUES"
                        " (4, 53, '0000000041', '2024-03-02')", false},
        {"invoice of last year", "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, OldYear)"
                                 " VALUES (5, 51, '0000000041', '2023-12-02', 1)", false},
        {"invoice without a date of issue", "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo) VALUES"
                                            " (6, 51, '0000000041')", false},
        {"renumbered onto a taken number", "UPDATE tbKnihFaktur SET Zalohova = 0 WHERE ID = 3", true},
        {"cash document of the same desk", "INSERT INTO tbPokladna (ID, DennikCislo, Cislo, DatumVystav)"
                                           " VALUES (2, 31, '0000000007', '2024-03-02')", true},
        {"cash document of another desk", "INSERT INTO tbPokladna (ID, DennikCislo, Cislo, DatumVystav)"
                                          " VALUES (3, 32, '0000000007', '2024-03-02')", false},
        {"delivery note", "INSERT INTO tbDodacList (ID, Cislo) VALUES (2, 'DL-1')", true},
        {"offset", "INSERT INTO tbVzajomZapoc (ID, Cislo) VALUES (2, '0000000005')", true},
        {"reminder's name", "INSERT INTO tbUpomienka (ID, Nazov, Cislo) VALUES (2, 'Marec', 2)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused)
            EXPECT_THROW(exec(QString::fromLatin1(c.sql)), db::Error);
        else
            EXPECT_NO_THROW(exec(QString::fromLatin1(c.sql)));
    }
}

// A file whose rows already hold a number twice keeps working without the
// unique index of that series, whose doubled numbers are listed; nothing is
// renumbered, and every other index is made. Once the numbers are put right,
// the next connect makes the index; until then a connect only reads.
TEST_F(YearSchemaTablesTest, AFileHoldingANumberTwiceKeepsItsRowsAndNamesThem)
{
    // The unique indexes have to be gone before rows with doubled numbers can be stored at all.
    for (const char* ix : {"ux_tbKnihFaktur_Cislo", "ux_tbPokladna_Cislo", "ux_tbDodacList_Cislo",
                           "ux_tbVzajomZapoc_Cislo", "ux_tbUpomienka_Nazov"})
        exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(ix)));
    // The ordinary invoices of book 51 hold 41 twice and the advance invoices 42 three times.
    // Credit note 6 in book 53 has 41 once in its own series, so it must not be listed.
    exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, Zalohova) VALUES"
                        " (1, 51, '0000000041', '2024-03-01', 0), (2, 51, '0000000041', '2024-03-02', 0),"
                        " (3, 51, '0000000042', '2024-03-02', 1), (4, 51, '0000000042', '2024-03-02', 1),"
                        " (5, 51, '0000000042', '2024-03-02', 1), (6, 53, '0000000041', '2024-03-02', 0)"));
    exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Cislo, DatumVystav) VALUES"
                        " (1, 31, '0000000007', '2024-03-01'), (2, 31, '0000000007', '2024-03-01')"));
    exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo) VALUES (1, 'DL-1'), (2, 'DL-2')"));

    // Turns each entry into one text of book, number and count, so that the whole list can be
    // compared at once, its order included.
    const auto zoznam = [](const QList<yearschema::ZdvojeneCislo>& z) {
        QStringList out;
        for (const yearschema::ZdvojeneCislo& c : z)
            out << QStringLiteral("%1: %2 (%3)").arg(c.kniha, c.cislo).arg(c.pocet);
        return out;
    };
    const QStringList ocakavane{QStringLiteral("Vystavené faktúry (FaV): 0000000041 (2)"),
                                QStringLiteral("Zálohové faktúry (FaZ): 0000000042 (3)"),
                                QStringLiteral("Pokladňa 31: 0000000007 (2)")};
    QList<yearschema::ZdvojeneCislo> zdvojene;
    // Five indexes were dropped. Those of the invoices and the cash documents cannot be made over
    // doubled numbers, so 5 - 2 = 3 are made: delivery notes, offsets and reminders.
    EXPECT_EQ(yearschema::doplnitIndexy(conn, &zdvojene), 3);
    EXPECT_EQ(zoznam(zdvojene), ocakavane);
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM tbKnihFaktur ORDER BY ID)")),
              QStringLiteral("1,2,3,4,5,6"));
    // Doubled numbers in one series must not keep another from getting its index, so DL-2 is
    // refused again.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo) VALUES (3, 'DL-2')")), db::Error);

    // Another connect tells the same and writes nothing.
    const qint64 zmeny = scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    const QVariant verzia = scalar(QStringLiteral("PRAGMA schema_version"));
    zdvojene.clear();
    EXPECT_EQ(yearschema::doplnitIndexy(conn, &zdvojene), 0);
    EXPECT_EQ(zoznam(zdvojene), ocakavane);
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA schema_version")), verzia);
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), zmeny);

    // The user puts the invoices right: their book gets its index.
    exec(QStringLiteral("UPDATE tbKnihFaktur SET Cislo = '0000000043' WHERE ID = 2"));
    // One index covers the ordinary and the advance invoices, so both the doubled 41 and the
    // tripled 42 must be resolved before it can be made. Row 1 keeps 41, row 3 keeps 42, and rows
    // 2, 4 and 5 get numbers of their own.
    exec(QStringLiteral("UPDATE tbKnihFaktur SET Cislo = '0000000044' WHERE ID = 4"));
    exec(QStringLiteral("UPDATE tbKnihFaktur SET Cislo = '0000000045' WHERE ID = 5"));
    zdvojene.clear();
    // Only the invoice index is made now; desk 31 still holds its number twice and stays in the
    // list.
    EXPECT_EQ(yearschema::doplnitIndexy(conn, &zdvojene), 1);
    EXPECT_EQ(zoznam(zdvojene), QStringList{QStringLiteral("Pokladňa 31: 0000000007 (2)")});
    EXPECT_THROW(exec(QStringLiteral("UPDATE tbKnihFaktur SET Cislo = '0000000041' WHERE ID = 2")), db::Error);
}

TEST_F(YearSchemaTablesTest, ViewsGiveTheColumnsTheirReadersName)
{
    // The four Saldo views must have the same columns in the same order, so a change to one of
    // them needs the same change in the other three and here.
    const QString saldo = QStringLiteral("faktID CUK CUD Cislo VarSymb DatumSplat DniPoSpl DokladCislo Datum MaDat "
                                         "Dal Popis ICO DatumZaknihovania Nazov");
    const std::vector<std::pair<const char*, QString>> views = {
        {"SaldoDodavateliaZauct", saldo},
        {"SaldoDodavateliaUhrada", saldo},
        {"SaldoOdberateliaZauct", saldo},
        {"SaldoOdberateliaUhrada", saldo},
        {"tbUctOsnovaPocStav", QStringLiteral("ID UctOsn_FK MaDat Dal")},
        {"tbUctOsnovaStavyNaUctoch", QStringLiteral("UctOsn_FK UctObdMesi_FK MaDat Dal")},
    };
    for (const auto& [view, columns] : views) {
        SCOPED_TRACE(view);
        EXPECT_EQ(scalar(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?"), {QString::fromLatin1(view)})
                      .toString(),
                  QStringLiteral("view"));
        // The names come from the statement itself, so the views need no rows for this check.
        db::Query query(conn, QStringLiteral("SELECT * FROM ") + QLatin1String(view));
        EXPECT_EQ(query.columnNames().join(QLatin1Char(' ')).toStdString(), columns.toStdString());
    }
}

TEST_F(YearSchemaTablesTest, SynchronisationRowsArePresentFromCreation)
{
    const QStringList tracked{
        "tbUctOsnova", "tbZoznDennik", "tbUctovDennik", "tbRozpocUcty", "tbKnihFaktur", "tbObchPart",
        "tbObchPartWoIco", "tbZoznamPokladna", "tbPokladna", "tbProgClen", "tbRozpPlan", "tbZoznamRozpocPlan",
        "tbPredkontacie", "tbHospStred", "tbKonSymb", "tbDruh", "tbDanUrad", "tbVzajomZapoc", "tbDodacList",
        "tbJednotkyPreRozpis"};
    // The count equals the number of names listed and each name is found exactly once below, so no
    // other table can be tracked.
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM SynchTables")), tracked.size());
    for (const QString& t : tracked) {
        SCOPED_TRACE(t.toStdString());
        const QList<QVariantList> r =
            rows(QStringLiteral("SELECT lstId, lstModNum FROM SynchTables WHERE tbName = ?"), {t});
        ASSERT_EQ(r.size(), 1);
        // The last ID of each table as it was made (the seed rows included).
        EXPECT_EQ(r[0][0].toLongLong(),
                  scalar(QStringLiteral("SELECT coalesce(MAX(ID), 0) FROM ") + t).toLongLong());
        EXPECT_FALSE(r[0][1].isNull());
    }
    // Deletions are tracked for fewer tables. Each of these must have its lstModNum set, and the
    // count at the end rules out further rows.
    const QStringList deletes{"tbUctOsnova", "tbZoznDennik", "tbUctovDennik", "tbRozpocUcty", "tbKnihFaktur",
                              "tbObchPart"};
    for (const QString& t : deletes)
        EXPECT_FALSE(scalar(QStringLiteral("SELECT lstModNum FROM DeleteSynchTables WHERE tbName = ?"), {t}).isNull())
            << t.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM DeleteSynchTables")), deletes.size());
}

TEST_F(YearSchemaTablesTest, MadeAsOneFileAndNeverOverAnExistingOne)
{
    // The connection has to be closed first: in WAL mode SQLite keeps a -wal file beside an open
    // database and removes it when the last connection closes normally. What remains must be the
    // one file.
    conn.close();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    // Over an existing file the function reports false and does not throw. The size taken before
    // the call shows that the file was neither replaced by an empty one nor added to.
    const qint64 size = QFileInfo(path).size();
    EXPECT_FALSE(yearschema::createYearDatabase(path));
    EXPECT_EQ(QFileInfo(path).size(), size);

    // A folder in the way: the failure is raised and no file is left behind.
    const QString blocked = dir.filePath(QStringLiteral("file/WivoDB2025.add"));
    {
        // A plain file takes the name that the path needs as a folder, so nothing can be created
        // below it. The end of the block destroys f and so closes it before the call.
        QFile f(dir.filePath(QStringLiteral("file")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_ANY_THROW(yearschema::createYearDatabase(blocked));
    EXPECT_FALSE(QFileInfo::exists(blocked));
}

} // namespace
