// The control statement's XML file: the four schema versions, the header,
// the value forms, the order of the rows and a failed write.
#include "KvDphXml.h"

#include "DbConnection.h"
#include "KvDphPravidla.h"
#include "DbStatement.h"
#include "FileModes.h"
#include "PlatformErrors.h"
#include "Refusal.h"
#include "WorkTablesKontrolnyVykaz.h"
#include "XmlCheck.h"
#include "XmlSchema.h"
#include "YearDbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <ostream>

// QString lives in the global namespace, so googletest finds this overload by argument-dependent
// lookup only if it stands here, outside the unnamed namespace. With it a failed comparison shows
// the text in quotes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Elem = testsupport::XmlElement;
using testsupport::readXml;
using Riadok = QList<QPair<QString, QVariant>>;

// The order is that of the file, and also the index into the table lists handed to the writer.
// Tests use bare positions of it, such as 0 for A1, 3 for B2, 4 for B31 and 5 for B32, so a code
// moved or inserted here shifts them.
const QStringList kKody{"A1", "A2", "B1", "B2", "B31", "B32", "C1", "C2", "D1", "D2"};


QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file. A test that
    // compares two results of this function has to check separately that something was read.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "A1 Odb=SK... F=..." of every element below Transakcie, in document order.
QStringList transakcie(const Elem& doc)
{
    QStringList out;
    const Elem* t = doc.child(QStringLiteral("Transakcie"));
    // A missing element gives a list of one marker text, so that it cannot be mistaken for a
    // Transakcie without rows, which gives an empty list.
    if (!t)
        return {QStringLiteral("<no Transakcie>")};
    // Only the direct children are read, each with its attributes in the order the reader met
    // them. Comparing the lines therefore checks the order of rows and of attributes along with
    // the values.
    for (const Elem& e : t->children) {
        QString line = e.name;
        for (const QXmlStreamAttribute& a : e.attributes)
            line += QLatin1Char(' ') + a.name().toString() + QLatin1Char('=') + a.value().toString();
        out << line;
    }
    return out;
}

// Every element of the file in one namespace declared once, without a
// prefix, on a root with no attribute.
void checkNamespace(const QString& path, const QString& ns)
{
    // Reads the raw stream, because the namespace declarations and prefixes tested here belong to
    // single start tags.
    QXmlStreamReader r(bytesOf(path));
    bool root = true;
    QSet<QString> namespaces;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        // The URIs go into a set, so the comparison after the loop proves two things at once: at
        // least one element was read, and no element lies in a second namespace.
        namespaces.insert(r.namespaceUri().toString());
        EXPECT_TRUE(r.prefix().isEmpty()) << r.name().toString().toStdString();
        if (root) {
            // An ASSERT, since the next line takes element 0 of the list. It leaves only this
            // helper, and the calling test goes on.
            ASSERT_EQ(r.namespaceDeclarations().size(), 1);
            EXPECT_TRUE(r.namespaceDeclarations()[0].prefix().isEmpty());
            EXPECT_TRUE(r.attributes().isEmpty());
            root = false;
        } else {
            // A repeated declaration on an inner element would be valid XML with the same meaning,
            // so the check of the URIs alone would not notice it.
            EXPECT_TRUE(r.namespaceDeclarations().isEmpty()) << r.name().toString().toStdString();
        }
    }
    // The reader also reports its end after a syntax error, so the loop stops quietly on a damaged
    // file and the error has to be asked for.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(namespaces, QSet<QString>{ns});
}

// The header of a monthly regular statement, in the dialog's order.
QStringList hlavickaTexty()
{
    // Tests replace single texts by position: 0 VAT number, 1 kind, 2 month, 3 quarter, 5 name, 6
    // street, 9 town, 11 telephone. The VAT number stands without "SK" and the name holds an "&",
    // so that the default header already exercises the prefix and the escaping.
    return {"2020123456", "R",         "03",        "",          "2025", "Účtovníctvo & Dane s.r.o.", "Štúrova",
            "12/A",       "81101",     "Bratislava", "Slovensko", "+421212345678", "info@firma.sk"};
}

// Each test gets its own database, folder and counter. The usual path is tabulka() to make a
// section's table, vlozit() to fill it and zapisat() to write the list and read the file back;
// atribut() does all three for one field.
class KvDphXmlTest : public ::testing::Test {
protected:
    // The schemas have to be in the folder before the first write: the version of 2016 checks its
    // document against the one it finds there and fails without it.
    KvDphXmlTest() { testsupport::installSchemas(year.folder().path()); }

    // A section table of the layout from 2021; up to 2020 C1 and C2 lack OpZaDa.
    WorkTable* tabulka(const QString& kod, bool do2020 = false)
    {
        // The columns come from the program's own definition, so a column renamed there makes the
        // inserts of these tests fail instead of leaving them on an outdated copy.
        QList<WorkColumn> stlpce = WorkTablesKontrolnyVykaz::sekciaColumns(kod);
        if (do2020)
            stlpce.removeIf([](const WorkColumn& c) { return c.name == QLatin1String("OpZaDa"); });
        // The counter makes the name unique, so one test can have several tables of the same
        // section, for example "#TempTbTableA1_1" and "#TempTbTableA1_2". No test deletes a table;
        // each is given the fixture's owner object.
        auto* t = new WorkTable(year.conn(), QStringLiteral("#TempTbTable%1_%2").arg(kod).arg(++pocet), stlpce, &owner);
        t->create();
        return t;
    }

    // A row as the grid stores it: typed values, texts where the bookkeeper typed them.
    void vlozit(WorkTable* t, const Riadok& riadok)
    {
        // The three lists grow in step: the n-th column name, the n-th question mark and the n-th
        // value belong together.
        QStringList stlpce, otazniky;
        QVariantList hodnoty;
        for (const auto& [stlpec, hodnota] : riadok) {
            stlpce << db::quoteIdentifier(stlpec);
            otazniky << QStringLiteral("?");
            // The value is bound as it is, so a number, a text and a null reach the database as
            // different things. The tests of numbers and dates depend on this.
            hodnoty << hodnota;
        }
        // This form of arg() fills the three places in one pass, so a percent sign inside a column
        // name would not be taken for a place. Columns that the row does not name are left out of
        // the statement.
        year.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t->sqlName(), stlpce.join(QStringLiteral(", ")), otazniky.join(QStringLiteral(", "))),
                  hodnoty);
    }

    // Every section: A.1 twice (the second without the partner's VAT number,
    // entered first), a three-decimal amount, a lower-case "sk", a 10-digit
    // B.3.2 number, rates 10 and 20, empty B.3.1 and D.1 rows.
    QList<WorkTable*> vsetkySekcie(bool do2020 = false)
    {
        // Kept by code while the rows are filled; the list in file order is built from kKody at
        // the end, since a hash has no order of its own.
        QHash<QString, WorkTable*> t;
        for (const QString& kod : kKody)
            t.insert(kod, tabulka(kod, do2020));
        // FV2025002 is entered before FV2025001, so the expected order of the two A1 lines can
        // only come from sorting by the invoice number. The base 10.125 has to come out as 10.13.
        vlozit(t["A1"], {{"ICDPH", "SK2020123456"}, {"CisloFakt", "FV2025002"}, {"DtVyst", "07.03.2025"},
                         {"ZakladDane", 10.125}, {"SumaDane", 2.03}, {"SadzbaDane", 20}, {"KodOpr", ""}});
        // The empty VAT number leaves the attribute "Odb" out, and the date without leading zeros
        // is still written as 2025-03-01.
        vlozit(t["A1"], {{"ICDPH", ""}, {"CisloFakt", "FV2025001"}, {"DtVyst", "1.3.2025"}, {"ZakladDane", 100.0},
                         {"SumaDane", 10.0}, {"SadzbaDane", 10}, {"KodOpr", ""}});
        // The only row with goods code, kind, quantity and unit. Its lower-case "sk" is written as
        // "SK".
        vlozit(t["A2"], {{"ICDPH", "sk2020123456"}, {"CisloFakt", "FV2025003"}, {"DtVyst", "15.03.2025"},
                         {"ZakladDane", 500.0}, {"TovarCode", "7204"}, {"DruhTovaru", "MT"}, {"Mnozstvo", 12.5},
                         {"MernaJedn", "kg"}, {"KodOpr", ""}});
        vlozit(t["B1"], {{"ICDPH", "SK2021111111"}, {"CisloFakt", "DF1"}, {"DtVyst", "02.03.2025"},
                         {"ZakladDane", 200.0}, {"SumaDane", 40.0}, {"SadzbaDane", 20}, {"OdpDan", 40.0}});
        // The deducted tax is half of the tax, 2.5 of 5, so a writer that mixed up the two columns
        // would be noticed. The correction code "1" appears as KOpr=1, while the empty code of the
        // A1 rows gives no attribute.
        vlozit(t["B2"], {{"ICDPH", "SK2021222222"}, {"CisloFakt", "DF-2025/7"}, {"DtVyst", "03.03.2025"},
                         {"ZakladDane", 50.0}, {"SumaDane", 5.0}, {"SadzbaDane", 10}, {"OdpDan", 2.5}, {"KodOpr", "1"}});
        // A null and an empty text are both nothing to write, so this row gives no element
        // although the table is not empty. The D1 row further down works the same way.
        vlozit(t["B31"], {{"ZakladDane", QVariant()}, {"KodOpr", ""}});
        // This section spells its column "IcDph", where the others used here have "ICDPH". Its ten
        // digits get the "SK" in the file.
        vlozit(t["B32"], {{"IcDph", "2022333333"}, {"ZakladDane", 15000.0}, {"SumaDane", 3000.0}, {"OdpDan", 3000.0}});
        // The rows of C1 and C2 are built first and inserted later, because the field OpZaDa may
        // be added only when the table has that column; an INSERT that named a missing column
        // would fail.
        Riadok c1{{"ICDPH", "SK2020123456"}, {"CisloFaktOpr", "DB1"},  {"CisloFaktPov", "FV2025002"},
                  {"RozdielZakladDane", -10.0}, {"RozdielSumaDane", -2.0}, {"SadzbaDane", 20}};
        Riadok c2{{"ICDPH", "SK2021111111"},   {"CisloFaktOpr", "DD1"}, {"CisloFaktPov", "DF1"},
                  {"RozdielZakladDane", -100.0}, {"RozdielSumaDane", -20.0}, {"SadzbaDane", 20},
                  {"RozdielSumaOdpDane", -20.0}};
        if (!do2020) {
            c1 << qMakePair(QStringLiteral("OpZaDa"), QVariant("1"));
            c2 << qMakePair(QStringLiteral("OpZaDa"), QVariant("2"));
        }
        vlozit(t["C1"], c1);
        vlozit(t["C2"], c2);
        vlozit(t["D1"], {{"Obrat", QVariant()}, {"KodOpr", ""}});
        // Zero amounts are values, unlike nulls: they are written as ZZn=0 and DZn=0.
        vlozit(t["D2"], {{"ZakladDaneZaklad", 100.0}, {"SumaDaneZaklad", 20.0}, {"ZakladDaneZnizena", 0.0},
                         {"SumaDaneZnizena", 0.0}});
        // The writer takes the tables by position, so the list has to follow kKody.
        QList<WorkTable*> out;
        for (const QString& kod : kKody)
            out << t.value(kod);
        return out;
    }

    // Only builds the path; nothing is created, so a test can ask afterwards whether the writer
    // made the file.
    QString subor(const QString& name) const { return year.folder().filePath(name); }

    // Writes the tables as the year's version; the document read back.
    Elem zapisat(int rok, const QList<WorkTable*>& tabulky, const QString& cesta,
                 const QStringList& hlavicka = hlavickaTexty())
    {
        // An exception of the writer passes straight to the test, and the file is then not read.
        // What is returned always comes from the disk, never from the writer's memory.
        kvdph::zapisatXml(kvdph::verziaPreRok(rok), kvdph::HlavickaXml::zTextov(hlavicka), tabulky, cesta);
        return readXml(cesta);
    }

    // One row of a section (a valid row with one field set to value), its
    // first element's attribute; "<none>" when the attribute is left out,
    // "<no element>" when the row writes none, the class of a failure.
    QString atribut(const QString& kod, const QString& pole, const QVariant& value, const QString& meno)
    {
        // Valid starting rows exist for these three sections only. Any other code would start from
        // an empty row and hold nothing but the field under test.
        static const QHash<QString, Riadok> zaklad{
            {"A1",
             {{"ICDPH", "SK2020123456"}, {"CisloFakt", "F1"}, {"DtVyst", "01.03.2025"}, {"ZakladDane", 1.0},
              {"SumaDane", 0.2}, {"SadzbaDane", 20}}},
            {"B32", {{"IcDph", "SK2020123456"}, {"ZakladDane", 1.0}, {"SumaDane", 0.2}, {"OdpDan", 0.2}}},
            {"D2", {{"ZakladDaneZaklad", 1.0}, {"SumaDaneZaklad", 0.2}, {"ZakladDaneZnizena", 0.0}, {"SumaDaneZnizena", 0.0}}},
        };
        // A copy, since the starting rows are shared by every call.
        Riadok r = zaklad.value(kod);
        // A field already in the row is replaced in place and any other is appended, because
        // naming a column twice would break the INSERT. For A1, "SadzbaDane" takes the place of
        // the 20, while "KodOpr" is added at the end.
        bool nahradene = false;
        for (auto& [stlpec, hodnota] : r)
            if (stlpec == pole) {
                hodnota = value;
                nahradene = true;
            }
        if (!nahradene)
            r << qMakePair(pole, value);
        WorkTable* t = tabulka(kod);
        vlozit(t, r);
        // Sections without a table are null pointers, which the writer takes as having no rows.
        // The one row under test is then the first child of Transakcie.
        QList<WorkTable*> tabulky(10, nullptr);
        tabulky[kKody.indexOf(kod)] = t;
        // tabulka() has just raised the counter, so the path is new for each call. Otherwise a
        // file left by an earlier call would spoil the check that a refused row leaves none.
        const QString cesta = subor(QStringLiteral("kv%1.xml").arg(pocet));
        try {
            const Elem doc = zapisat(2025, tabulky, cesta);
            const Elem* tr = doc.child(QStringLiteral("Transakcie"));
            // Told apart from a missing attribute: here the whole row was taken as empty and
            // skipped.
            if (!tr || tr->children.isEmpty())
                return QStringLiteral("<no element>");
            const QXmlStreamAttributes& a = tr->children[0].attributes;
            return a.hasAttribute(meno) ? a.value(meno).toString() : QStringLiteral("<none>");
        } catch (const platform::PlainException& e) {
            // Whatever the reason of the refusal, no file may appear. The class name is then
            // returned in place of the value, so a table of cases can hold expected values and
            // expected failures in one column.
            EXPECT_FALSE(QFileInfo::exists(cesta));
            return e.className();
        }
    }

    // Members are destroyed in reverse order, so owner, with whatever it holds, goes before the
    // database connection of year. Keep year declared first.
    testsupport::YearDb year;
    QObject owner;
    // Raised by tabulka() for each table; also used for file names that must not repeat within a
    // test.
    int pocet = 0;
};

// The rows of the fixture as every version writes them (2021 on with ONP).
QStringList ocakavane(bool onp)
{
    // B31 and D1 have no line, because their only rows are empty. The parameter changes just the
    // ends of the C1 and C2 lines; the remaining sections are the same in every version.
    return {"A1 F=FV2025001 Den=2025-03-01 Z=100 D=10 S=10",
            "A1 Odb=SK2020123456 F=FV2025002 Den=2025-03-07 Z=10.13 D=2.03 S=20",
            "A2 Odb=SK2020123456 F=FV2025003 Den=2025-03-15 Z=500 TK=7204 TD=MT Mn=12.5 MJ=kg",
            "B1 Dod=SK2021111111 F=DF1 Den=2025-03-02 Z=200 D=40 S=20 O=40",
            "B2 Dod=SK2021222222 F=DF-2025/7 Den=2025-03-03 Z=50 D=5 S=10 O=2.5 KOpr=1",
            "B32 Dod=SK2022333333 Z=15000 D=3000 O=3000",
            QStringLiteral("C1 Odb=SK2020123456 FO=DB1 FP=FV2025002 ZR=-10 DR=-2 S=20") + (onp ? " ONP=1" : ""),
            QStringLiteral("C2 Dod=SK2021111111 FO=DD1 FP=DF1 ZR=-100 DR=-20 S=20 OR=-20") + (onp ? " ONP=2" : ""),
            "D2 Z=100 D=20 ZZn=0 DZn=0"};
}

} // namespace

// The ten codes in file order, each with a key field of its table.
TEST(KvDphKody, CodesKeysAndNumbers)
{
    // The tests' own list of codes is compared with the program's, so the positions used
    // throughout this file rest on a checked order.
    EXPECT_EQ(kvdph::kodySekcii(), kKody);
    // Parallel to kKody: the n-th name is the key of the n-th code.
    const char* const kluce[] = {"CisloFakt", "CisloFakt",    "CisloFakt",    "CisloFakt", "ZakladDane",
                                 "ZakladDane", "CisloFaktOpr", "CisloFaktOpr", "Obrat",     "ZakladDaneZaklad"};
    for (int i = 0; i < kKody.size(); ++i) {
        EXPECT_EQ(kvdph::klucSekcie(kKody[i]), kluce[i]) << kKody[i].toStdString();
        QStringList stlpce;
        for (const WorkColumn& c : WorkTablesKontrolnyVykaz::sekciaColumns(kKody[i]))
            stlpce << c.name;
        // The writer orders a section's rows by this field, so it has to be a column that the
        // section's table really has.
        EXPECT_TRUE(stlpce.contains(kvdph::klucSekcie(kKody[i]))) << kKody[i].toStdString();
    }
    // "B3" is only the beginning of two codes, not a code itself. An unknown code gives an empty
    // name and no failure.
    EXPECT_TRUE(kvdph::klucSekcie(QStringLiteral("B3")).isEmpty());

    // The second argument, 99, is the answer for a text that is not a whole number, the empty one
    // included. Blanks around the number are ignored, and a negative number is read as it is, not
    // replaced by 99.
    const struct {
        const char* text;
        int n;
    } cisla[] = {{"03", 3}, {" 7 ", 7}, {"12", 12}, {"-1", -1}, {"", 99}, {"3a", 99}, {"2.5", 99}, {"II", 99}};
    for (const auto& k : cisla)
        EXPECT_EQ(kvdph::cislo(QString::fromLatin1(k.text), 99), k.n) << k.text;
}

// No official schema of 2021 exists: the one of 2016 serves up to June 2023.
TEST(KvDphXmlVerzie, YearChoosesTheVersion)
{
    // The years stand on both sides of each change of version: 2022 and 2023, 2024 and 2025. The
    // years 2013 and 2026 show that the first and the last version also serve years beyond their
    // own.
    const struct {
        int rok;
        const char* root;
        const char* schema;
        bool onp;
    } cases[] = {{2013, "KVDPH_2016", "kv_dph_2016.xsd", false}, {2020, "KVDPH_2016", "kv_dph_2016.xsd", false},
                 {2021, "KVDPH_2016", "kv_dph_2016.xsd", false}, {2022, "KVDPH_2016", "kv_dph_2016.xsd", false},
                 {2023, "KVDPH_2023", "kv_dph_2023.xsd", true},  {2024, "KVDPH_2023", "kv_dph_2023.xsd", true},
                 {2025, "KVDPH_2025", "kv_dph_2025.xsd", true},  {2026, "KVDPH_2025", "kv_dph_2025.xsd", true}};
    for (const auto& k : cases) {
        // Held by reference on purpose: the comparison of addresses below shows that the search by
        // root name finds the very same entry as the search by year, not an equal copy.
        const kvdph::VerziaXml& v = kvdph::verziaPreRok(k.rok);
        EXPECT_EQ(v.root, k.root) << k.rok;
        EXPECT_EQ(v.schema, k.schema) << k.rok;
        EXPECT_EQ(v.onp, k.onp) << k.rok;
        EXPECT_EQ(v.menovyPriestor(), QStringLiteral("https://ekr.financnasprava.sk/Formulare/XSD/") + k.schema);
        EXPECT_EQ(&kvdph::verziaXml(v.root), &v) << k.rok;
    }
    EXPECT_EQ(kvdph::verzieXml().size(), 3);
    // A root name that is not in the list falls back to the version of 2016.
    EXPECT_EQ(kvdph::verziaXml(QStringLiteral("KVDPH_2021")).root, QStringLiteral("KVDPH_2016"));
}

// Every version writes the fixture in its root and namespace, the rows in
// section order, key order and attribute order; against the official schema
// where the program ships it, else against the structure the rules give.
TEST_F(KvDphXmlTest, EachVersionWritesEverySection)
{
    // The layout of the tables and the version of the file are varied separately. The second case,
    // 2020 with tables that have OpZaDa filled, shows that the version decides about ONP: the
    // value is in the table and still is not written.
    const struct {
        const char* what;
        int rok;
        bool do2020;
    } cases[] = {
        {"2016, tables up to 2020", 2017, true},
        {"2016, tables from 2021", 2020, false},
        {"2016 of 2022", 2022, false},
        {"2023", 2024, false},
        {"2025", 2025, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const kvdph::VerziaXml& v = kvdph::verziaPreRok(k.rok);
        const QString cesta = subor(QStringLiteral("kv_%1_%2.xml").arg(k.rok).arg(k.do2020));
        const Elem doc = zapisat(k.rok, vsetkySekcie(k.do2020), cesta);

        EXPECT_EQ(doc.name, v.root);
        EXPECT_EQ(doc.childNames(), (QStringList{"Identifikacia", "Transakcie"}));
        // The order in the file differs from that of the dialog: here the state and town come
        // before the street, and the house number follows the street. Filling the elements in the
        // order of the header texts would break this.
        EXPECT_EQ(doc.child(QStringLiteral("Identifikacia"))->childNames(),
                  (QStringList{"IcDphPlatitela", "Druh", "Obdobie", "Nazov", "Stat", "Obec", "PSC", "Ulica", "Cislo",
                               "Tel", "Email"}));
        EXPECT_EQ(transakcie(doc), ocakavane(v.onp));
        checkNamespace(cesta, v.menovyPriestor());
        // The declaration, the indentation and the escapes are lost once the file is parsed, so
        // they are checked on the raw bytes.
        const QByteArray raw = bytesOf(cesta);
        EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"))
            << raw.left(60).data();
        EXPECT_TRUE(raw.contains("\n    <Identifikacia>\n        <IcDphPlatitela>SK2020123456</IcDphPlatitela>"));
        // The ampersand has to be escaped, while the accented letters stay as plain UTF-8.
        EXPECT_TRUE(raw.contains("Účtovníctvo &amp; Dane s.r.o."));

        const QString xsd = testsupport::shippedSchema(v.schema);
        // The flag of the version has to agree with what is really shipped; the schema check below
        // runs only where the file exists.
        EXPECT_EQ(QFileInfo::exists(xsd), v.dodanaSchema);
        if (QFileInfo::exists(xsd))
            EXPECT_EQ(testsupport::schemaErrors(cesta, xsd), QString());
    }
    // Guards the condition in the loop: were the schema of 2016 not found, no case would be
    // checked against a schema and the loop alone could still pass.
    EXPECT_TRUE(QFileInfo::exists(testsupport::shippedSchema(QStringLiteral("kv_dph_2016.xsd"))));
}

// Compares bytes after exchanging the two names, so a difference in spacing, order or number form
// would show as well. The same tables are written twice, which also requires that writing leaves
// their rows as they were.
TEST_F(KvDphXmlTest, Versions2023And2025DifferOnlyInRootAndNamespace)
{
    const QList<WorkTable*> tabulky = vsetkySekcie();
    const QString v2023 = subor(QStringLiteral("kv2023.xml"));
    const QString v2025 = subor(QStringLiteral("kv2025.xml"));
    zapisat(2023, tabulky, v2023);
    zapisat(2025, tabulky, v2025);
    QByteArray a = bytesOf(v2023);
    // The root name stands in the opening and the closing tag, and replace() changes each
    // occurrence.
    a.replace("KVDPH_2023", "KVDPH_2025").replace("kv_dph_2023.xsd", "kv_dph_2025.xsd");
    // Two files that could not be read would both be empty and so equal.
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a, bytesOf(v2025));
}

TEST_F(KvDphXmlTest, HeaderVatNumberAndPeriod)
{
    // In a case that should succeed the last column lists the children of Obdobie, otherwise it
    // names the class of the failure. With month "03" and quarter "1" both given, the month wins
    // and no quarter is written. Leading zeros go: "03" becomes 3.
    const struct {
        const char* what;
        const char* icDph;
        const char* mesiac;
        const char* stvrtrok;
        const char* platitel;
        const char* obdobie; // the children of Obdobie, or the failure's class
    } cases[] = {
        {"ten digits", "2020123456", "03", "", "SK2020123456", "Rok=2025 Mesiac=3"},
        {"small sk", "sk2020123456", "", "2", "SK2020123456", "Rok=2025 Stvrtrok=2"},
        {"mixed Sk", "Sk2020123456", "12", "", "SK2020123456", "Rok=2025 Mesiac=12"},
        {"capital SK", "SK2020123456", "03", "1", "SK2020123456", "Rok=2025 Mesiac=3"},
        // Refused as the office refuses them: a period of a year alone, a
        // payer without his VAT number.
        {"both empty", "2020123456", "", "", "", "EInvalidDocument"},
        {"no VAT number", "", " ", "04", "", "EInvalidDocument"},
        {"month no number", "2020123456", "3a", "", "", "EConvertError"},
        {"quarter no number", "2020123456", "", "II", "", "EConvertError"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh header for each case, so that a replaced text does not carry over into the next
        // one.
        QStringList h = hlavickaTexty();
        h[0] = k.icDph;
        h[2] = k.mesiac;
        h[3] = k.stvrtrok;
        h[11] = QString(); // no telephone: an empty element
        const QString cesta = subor(QStringLiteral("hlavicka.xml"));
        // The cases share one path. Without removing the file of the case before, the check that a
        // refusal leaves no file would fail for a wrong reason.
        QFile::remove(cesta);
        try {
            // No tables at all is allowed here: the writer still gives an empty Transakcie, which
            // the last check of this block asks for.
            const Elem doc = zapisat(2025, {}, cesta, h);
            const Elem& id = *doc.child(QStringLiteral("Identifikacia"));
            EXPECT_EQ(id.at(QStringLiteral("IcDphPlatitela")), k.platitel);
            QStringList obdobie;
            for (const Elem& e : id.child(QStringLiteral("Obdobie"))->children)
                obdobie << e.name + QLatin1Char('=') + e.text;
            // Also catches a case that should have been refused but was written, since the list of
            // children never equals the name of an exception class. No separate failure after the
            // write is needed.
            EXPECT_EQ(obdobie.join(QLatin1Char(' ')), k.obdobie);
            EXPECT_EQ(id.at(QStringLiteral("Druh")), "R");
            EXPECT_EQ(id.at(QStringLiteral("Nazov")), "Účtovníctvo & Dane s.r.o.");
            EXPECT_EQ(id.at(QStringLiteral("Tel")), "");
            EXPECT_EQ(id.at(QStringLiteral("Email")), "info@firma.sk");
            EXPECT_TRUE(doc.child(QStringLiteral("Transakcie"))->children.isEmpty());
        } catch (const platform::PlainException& e) {
            EXPECT_EQ(e.className(), k.obdobie) << e.message().toStdString();
            EXPECT_FALSE(QFileInfo::exists(cesta));
        }
    }
}

// Amounts to the cent in their shortest form, whole rates, texts the grid
// left in number fields.
TEST_F(KvDphXmlTest, NumbersAndRates)
{
    const struct {
        const char* kod;
        const char* pole;
        // A QVariant, so that an integer, a double, a text and a null each reach the table in
        // their own type. The text "12.125" is read as a number and rounded to 12.13, while a text
        // that is no number is a conversion error.
        QVariant value;
        const char* meno;
        const char* written;
    } cases[] = {
        {"D2", "ZakladDaneZaklad", 1234.5, "Z", "1234.5"},
        {"D2", "ZakladDaneZaklad", 1234.50, "Z", "1234.5"},
        {"D2", "ZakladDaneZaklad", 100.0, "Z", "100"},
        {"D2", "ZakladDaneZaklad", -100.0, "Z", "-100"},
        {"D2", "ZakladDaneZaklad", 0.0, "Z", "0"},
        {"D2", "ZakladDaneZaklad", 10.125, "Z", "10.13"},
        {"D2", "ZakladDaneZaklad", -10.125, "Z", "-10.13"},
        {"D2", "ZakladDaneZaklad", -0.004, "Z", "0"},
        {"D2", "ZakladDaneZaklad", 9999999999.99, "Z", "9999999999.99"},
        {"D2", "ZakladDaneZaklad", QVariant(), "Z", "EInvalidDocument"}, // the office requires it
        {"D2", "ZakladDaneZaklad", "12.125", "Z", "12.13"},
        {"D2", "ZakladDaneZaklad", "veľa", "Z", "EConvertError"},
        {"A1", "SadzbaDane", 20, "S", "20"},
        {"A1", "SadzbaDane", 20.0, "S", "20"},
        {"A1", "SadzbaDane", 20.5, "S", "EConvertError"},
        {"A1", "KodOpr", "", "KOpr", "<none>"},
        {"A1", "KodOpr", "2", "KOpr", "2"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2 = %3").arg(k.kod, k.pole, k.value.toString()).toStdString());
        EXPECT_EQ(atribut(k.kod, k.pole, k.value, k.meno), k.written);
    }
}

// Half cents round away from zero on their decimal value, as the VAT return
// writes the same books (the binary value of 6.005 lies below it).
TEST_F(KvDphXmlTest, HalfCentsRoundAsInTheVatReturn)
{
    // Rounding the stored binary value would go wrong here: 1.005 is held as slightly less than
    // 1.005 and would give 1.00, and -2.675 would give -2.67. Expected are 1.01 and -2.68. The
    // large amounts show that the decimal rounding still holds with eleven digits before the
    // point.
    const struct {
        const char* kod;
        const char* pole;
        double value;
        const char* meno;
        const char* written;
    } cases[] = {
        {"A1", "SumaDane", 6.005, "D", "6.01"},
        {"A1", "ZakladDane", 100.005, "Z", "100.01"},
        {"D2", "ZakladDaneZaklad", 1.005, "Z", "1.01"},
        {"D2", "ZakladDaneZaklad", -2.675, "Z", "-2.68"},
        {"D2", "SumaDaneZaklad", 0.004, "D", "0"},
        {"D2", "SumaDaneZaklad", -0.005, "D", "-0.01"},
        {"B32", "ZakladDane", 987654321.005, "Z", "987654321.01"},
        {"B32", "OdpDan", 12345678901.125, "O", "12345678901.13"},
    };
    for (const auto& k : cases) {
        // Seventeen significant digits identify a double exactly, so a failure shows the value
        // that was really tested.
        SCOPED_TRACE(QStringLiteral("%1.%2 = %3").arg(k.kod, k.pole).arg(k.value, 0, 'g', 17).toStdString());
        EXPECT_EQ(atribut(k.kod, k.pole, k.value, k.meno), k.written);
    }
}

// Day and month may have one digit or two, but the date has to exist: 31.02.2025 is refused, not
// moved to March. The form used in the file, 2025-02-01, is not accepted as input. An empty date
// is a failure too, where an empty VAT number in A1 just drops its attribute.
TEST_F(KvDphXmlTest, IssueDates)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"31.12.2024", "2024-12-31"}, {"1.2.2025", "2025-02-01"}, {"01.2.2025", "2025-02-01"},
        {"99.99.2025", "EConvertError"}, {"31.02.2025", "EConvertError"}, {"2025-02-01", "EConvertError"},
        {"", "EConvertError"}, {"  ", "EConvertError"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(atribut(QStringLiteral("A1"), QStringLiteral("DtVyst"), QString::fromLatin1(k.text),
                          QStringLiteral("Den")),
                  k.written);
    }
}

// The two sections treat the number differently. A1 only turns the letters "sk" into capitals and
// leaves ten bare digits alone, since the partner may be foreign; B32 puts "SK" before ten digits
// and refuses what does not become a Slovak number.
TEST_F(KvDphXmlTest, VatNumbersOfPartners)
{
    const struct {
        const char* kod;
        const char* pole;
        const char* value;
        const char* meno;
        const char* written;
    } cases[] = {
        {"A1", "ICDPH", "sk2020123456", "Odb", "SK2020123456"},
        {"A1", "ICDPH", "sK2020123456", "Odb", "SK2020123456"},
        {"A1", "ICDPH", "CZ12345678", "Odb", "CZ12345678"},
        {"A1", "ICDPH", "2020123456", "Odb", "2020123456"},
        {"A1", "ICDPH", "", "Odb", "<none>"},
        {"B32", "IcDph", "2020123456", "Dod", "SK2020123456"},
        {"B32", "IcDph", "sk2020123456", "Dod", "SK2020123456"},
        // B.3.2 needs a Slovak VAT number.
        {"B32", "IcDph", "12345", "Dod", "EInvalidDocument"},
        {"B32", "IcDph", "", "Dod", "EInvalidDocument"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.kod, k.value).toStdString());
        EXPECT_EQ(atribut(k.kod, k.pole, QString::fromLatin1(k.value), k.meno), k.written);
    }
}

// A row with every field empty writes nothing, whatever the section; a row
// with one field writes that one.
TEST_F(KvDphXmlTest, EmptyRowsWriteNoElement)
{
    // A correction code that is empty or just blanks does not count as content. Each section gets
    // one row of each kind, so a single section with a different idea of "empty" would add a line
    // to the result.
    QList<WorkTable*> tabulky;
    for (const QString& kod : kKody) {
        WorkTable* t = tabulka(kod);
        vlozit(t, {{"KodOpr", ""}});
        vlozit(t, {{"KodOpr", "  "}});
        tabulky << t;
    }
    // Position 4 is B31. This third row of its table stands behind the two empty ones and has to
    // be written in spite of them; it is the only element expected in the file.
    vlozit(tabulky[4], {{"ZakladDane", 25.0}, {"SumaDane", 5.0}, {"OdpDan", 5.0}});
    const Elem doc = zapisat(2025, tabulky, subor(QStringLiteral("prazdne.xml")));
    EXPECT_EQ(transakcie(doc), QStringList{"B31 Z=25 D=5 O=5"});
}

// Rows in the order of the section's key field, equal keys in entry order.
TEST_F(KvDphXmlTest, RowsInKeyThenEntryOrder)
{
    // The key of B32 is the base, compared as a number: 20, 20, 100, 300, where a comparison of
    // texts would put 100 before 20. The two rows with 20 keep the order in which they were
    // entered.
    WorkTable* b32 = tabulka(QStringLiteral("B32"));
    for (const auto& [ic, z] : {std::pair{"2020000003", 300.0}, {"2020000001", 20.0}, {"2020000002", 100.0},
                                {"2020000004", 20.0}})
        vlozit(b32, {{"IcDph", QString::fromLatin1(ic)}, {"ZakladDane", z}, {"SumaDane", 0.0}, {"OdpDan", 0.0}});
    // The key of A1 is the invoice number, compared as a text, so F10 comes before F2.
    WorkTable* a1 = tabulka(QStringLiteral("A1"));
    for (const char* f : {"F10", "F2", "F1"})
        vlozit(a1, {{"CisloFakt", QString::fromLatin1(f)}, {"DtVyst", "01.03.2025"}, {"ZakladDane", 1.0},
                    {"SumaDane", 0.0}, {"SadzbaDane", 23}});
    // The tables are placed at the positions of their codes, and the sections between them stay
    // null. The file follows the positions, so the A1 rows come first although B32 was filled
    // first.
    QList<WorkTable*> tabulky(10, nullptr);
    tabulky[0] = a1;
    tabulky[5] = b32;
    const Elem doc = zapisat(2025, tabulky, subor(QStringLiteral("poradie.xml")));
    EXPECT_EQ(transakcie(doc),
              (QStringList{"A1 F=F1 Den=2025-03-01 Z=1 D=0 S=23", "A1 F=F10 Den=2025-03-01 Z=1 D=0 S=23",
                           "A1 F=F2 Den=2025-03-01 Z=1 D=0 S=23", "B32 Dod=SK2020000001 Z=20 D=0 O=0",
                           "B32 Dod=SK2020000004 Z=20 D=0 O=0", "B32 Dod=SK2020000002 Z=100 D=0 O=0",
                           "B32 Dod=SK2020000003 Z=300 D=0 O=0"}));
}

// The old file stays whole when the new one cannot be made: a bad row fails
// before the disk is touched; a missing folder, or a regular file standing
// where the folder should be (so also when run as root), fails the write.
TEST_F(KvDphXmlTest, FailedWriteKeepsTheOldFile)
{
    const QString cesta = subor(QStringLiteral("kv.xml"));
    year.folder().writeFile(QStringLiteral("kv.xml"), "<predtym/>");
    WorkTable* a1 = tabulka(QStringLiteral("A1"));
    // The thirty-second of January cannot be converted, so the failure comes from the row and not
    // from the disk.
    vlozit(a1, {{"CisloFakt", "F1"}, {"DtVyst", "32.01.2025"}});
    QList<WorkTable*> tabulky(10, nullptr);
    tabulky[0] = a1;
    EXPECT_THROW(zapisat(2025, tabulky, cesta), platform::ConvertError);
    EXPECT_EQ(bytesOf(cesta), "<predtym/>");

    // A path that leads through a regular file cannot be opened by anyone. A folder without write
    // permission would not do for this test, since root may write there.
    year.folder().writeFile(QStringLiteral("subor.txt"), "obsah");
    const QString cez = subor(QStringLiteral("subor.txt/kv.xml"));
    const QString chyba = subor(QStringLiteral("chyba/kv.xml"));
    for (const QString& ciel : {cez, chyba}) {
        SCOPED_TRACE(ciel.toStdString());
        try {
            // The tables are valid here, so the refusal can only come from the destination.
            zapisat(2025, vsetkySekcie(), ciel);
            ADD_FAILURE() << "written";
        } catch (const platform::Refusal& e) {
            // The user's to mend: another folder.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Súbor \"") + ciel + QStringLiteral("\" sa nedá zapísať")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("Zvoľte iný priečinok (tlačidlo vedľa cesty) a súbor uložte "
                                                            "znova.")))
                << e.message().toStdString();
        }
    }
    // The file that stood in the way keeps its content, and the writer does not create the missing
    // folder by itself.
    EXPECT_EQ(year.folder().readFile(QStringLiteral("subor.txt")), "obsah");
    EXPECT_FALSE(QFileInfo::exists(subor(QStringLiteral("chyba"))));
    // Hidden files are listed too, so a temporary file left beside the target under a name
    // starting with "kv" would be found.
    EXPECT_EQ(QDir(year.folder().path()).entryList({QStringLiteral("kv*")}, QDir::Files | QDir::Hidden),
              QStringList{"kv.xml"});
}

TEST_F(KvDphXmlTest, ExistingFileIsReplacedWhole)
{
    const QString cesta = subor(QStringLiteral("kv.xml"));
    // The old content is far longer than the new statement. If the file were overwritten from its
    // start without being cut, a tail of "x" would remain, and the last check would find it.
    year.folder().writeFile(QStringLiteral("kv.xml"), QByteArray(100000, 'x'));
    const Elem doc = zapisat(2025, vsetkySekcie(), cesta);
    EXPECT_EQ(doc.name, "KVDPH_2025");
    EXPECT_FALSE(bytesOf(cesta).contains("xxx"));
}

// ---- what the office would refuse -------------------------------------------------------

namespace {

// The payer's monthly statement with one row in one section; the message
// of the refusal after its first line, or "written".
struct Odmietnutie {
    QString sprava;
    QByteArray subor;
};

} // namespace

// A received invoice of a supplier without a VAT number (a customs import)
// gives a B.2 row without "Dod": refused in every version, with the same
// message whether the shipped schema (2016) or the writer's own rules
// (2025, no schema at hand) find it. The earlier file keeps its bytes and no
// temporary file stays behind.
TEST_F(KvDphXmlTest, B2WithoutTheSuppliersVatNumberIsRefused)
{
    const QString cesta = subor(QStringLiteral("kv.xml"));
    QStringList spravy;
    // One year for each way of checking. The message has to be the same in both, so the user sees
    // no difference between a rule found by the schema and one found by the program.
    for (const int rok : {2017, 2025}) {
        SCOPED_TRACE(rok);
        year.folder().writeFile(QStringLiteral("kv.xml"), "<predtym/>");
        WorkTable* b2 = tabulka(QStringLiteral("B2"), rok < 2021);
        // A valid row whose number sorts before the faulty one, DF1 before JCD-2025/14. The
        // message must therefore say row 2, which shows that the rows are counted in sorted order
        // and that the first is not blamed.
        vlozit(b2, {{"ICDPH", "SK2021222222"}, {"CisloFakt", "DF1"}, {"DtVyst", "03.03.2025"}, {"ZakladDane", 50.0},
                    {"SumaDane", 10.0}, {"SadzbaDane", 20}, {"OdpDan", 10.0}});
        vlozit(b2, {{"ICDPH", ""}, {"CisloFakt", "JCD-2025/14"}, {"DtVyst", "04.03.2025"}, {"ZakladDane", 1000.0},
                    {"SumaDane", 200.0}, {"SadzbaDane", 20}, {"OdpDan", 200.0}});
        QList<WorkTable*> tabulky(10, nullptr);
        tabulky[3] = b2;
        try {
            zapisat(rok, tabulky, cesta);
            ADD_FAILURE() << "written";
        } catch (const xml::InvalidDocument& e) {
            spravy << e.message();
        }
        // Checked after each year, with the old file written anew at the start of each pass.
        EXPECT_EQ(bytesOf(cesta), "<predtym/>");
        EXPECT_EQ(QDir(year.folder().path()).entryList({QStringLiteral("kv*")}, QDir::Files | QDir::Hidden),
                  QStringList{"kv.xml"});
    }
    // Stops the test here if one of the years was written after all, because the lines below take
    // both messages by index.
    ASSERT_EQ(spravy.size(), 2);
    EXPECT_EQ(spravy[0], spravy[1]);
    EXPECT_EQ(spravy[0],
              QStringLiteral("Kontrolný výkaz sa neuložil do súboru \"") + cesta
                  + QStringLiteral("\": úrad by ho odmietol.\n"
                                   "Tabuľka B.2, riadok 2, doklad JCD-2025/14, pole \"IČ DPH dodávateľa\" (Dod): chýba\n"
                                   "Doplňte IČ DPH dodávateľa v tomto riadku tabuľky B.2 alebo v karte obchodného "
                                   "partnera. Doklad, ktorý do kontrolného výkazu nepatrí (napríklad dovoz tovaru, pri "
                                   "ktorom daň vyrubil colný úrad), z tabuľky B.2 vymažte."));
}

// The office's rules in both forms: the shipped schema of 2016 and the
// writer's own for the versions without one. Each names the table, the row
// as the grid orders it, the document and the field.
TEST_F(KvDphXmlTest, RefusalsNameTheTableRowDocumentAndField)
{
    // The place is the same in both forms, but the reason may be worded differently. Where the
    // reason of 2016 ends with an open bracket, what follows in the message is left out of the
    // comparison. D.2 and B.3.2 name no document. Of the three sums missing in B.3.2, the line
    // names the first, Z.
    const struct {
        const char* what;
        const char* kod;
        Riadok riadok;
        const char* miesto; // the refusal's second line up to its reason
        const char* dovod2016;
        const char* dovod2025;
    } cases[] = {
        {"a blank in the invoice number", "A1",
         {{"ICDPH", "SK2020123456"}, {"CisloFakt", "F 1"}, {"DtVyst", "01.03.2025"}, {"ZakladDane", 1.0},
          {"SumaDane", 0.2}, {"SadzbaDane", 20}},
         "Tabuľka A.1, riadok 1, doklad F 1, pole \"Poradové číslo faktúry\" (F): ", "hodnota \"F 1\" nie je prípustná (",
         "hodnota \"F 1\" má mať 1 až 32 znakov bez medzier"},
        {"A.2 without a Slovak VAT number", "A2",
         {{"ICDPH", "CZ12345678"}, {"CisloFakt", "F2"}, {"DtVyst", "01.03.2025"}, {"ZakladDane", 1.0}},
         "Tabuľka A.2, riadok 1, doklad F2, pole \"IČ DPH odberateľa\" (Odb): ", "hodnota \"CZ12345678\" nie je prípustná (",
         "hodnota \"CZ12345678\" má byť SK a desať číslic"},
        {"C.2 without the difference of deducted tax", "C2",
         {{"ICDPH", "SK2021111111"}, {"CisloFaktOpr", "DD1"}, {"CisloFaktPov", "DF1"}, {"RozdielZakladDane", -100.0},
          {"RozdielSumaDane", -20.0}, {"SadzbaDane", 20}},
         "Tabuľka C.2, riadok 1, doklad DD1, pole \"Rozdiel odpočítanej dane\" (OR): ", "chýba", "chýba"},
        {"a correction code 3", "D2",
         {{"ZakladDaneZaklad", 1.0}, {"SumaDaneZaklad", 0.2}, {"ZakladDaneZnizena", 0.0}, {"SumaDaneZnizena", 0.0},
          {"KodOpr", "3"}},
         "Tabuľka D.2, riadok 1, pole \"Kód opravy\" (KOpr): ", "hodnota \"3\" nie je prípustná (",
         "hodnota \"3\" má byť 1 alebo 2"},
        {"B.3.2 without its sums", "B32", {{"IcDph", "2020123456"}},
         "Tabuľka B.3.2, riadok 1, pole \"Celková suma základov dane v eurách\" (Z): ", "chýba", "chýba"},
    };
    for (const auto& k : cases) {
        for (const int rok : {2017, 2025}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(k.what)).arg(rok).toStdString());
            WorkTable* t = tabulka(QString::fromLatin1(k.kod), rok < 2021);
            vlozit(t, k.riadok);
            QList<WorkTable*> tabulky(10, nullptr);
            tabulky[kKody.indexOf(QString::fromLatin1(k.kod))] = t;
            // A path of its own for each case and year, from the counter just raised by tabulka(),
            // so that the check for a missing file below is not disturbed.
            const QString cesta = subor(QStringLiteral("kv%1.xml").arg(pocet));
            try {
                zapisat(rok, tabulky, cesta);
                ADD_FAILURE() << "written";
            } catch (const xml::InvalidDocument& e) {
                // Parts are counted from 0, so this is the second line; the first names the file
                // that was not saved.
                const QString druhy = e.message().section(QLatin1Char('\n'), 1, 1);
                const QString cakane = QString::fromUtf8(k.miesto)
                    + QString::fromUtf8(rok < 2021 ? k.dovod2016 : k.dovod2025);
                // Compares only the beginning, because the reason may go on after the expected
                // text.
                EXPECT_TRUE(druhy.startsWith(cakane)) << druhy.toStdString() << "\n" << cakane.toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(cesta));
        }
    }
}

// The header as the office takes it: the same place in both forms.
TEST_F(KvDphXmlTest, HeaderRefusals)
{
    // "pole" is the position in hlavickaTexty(). Emptying the month alone is enough for "no
    // period", since the quarter is empty there already. The nine digits appear in the message
    // with "SK" before them: the prefix is added first and the result is then judged.
    const struct {
        const char* what;
        int pole;
        const char* hodnota;
        const char* miesto;
    } cases[] = {
        {"no period", 2, "", "Identifikácia, pole \"Obdobie\" (Obdobie): chýba"},
        {"month 13", 2, "13", "Identifikácia, pole \"Mesiac\" (Mesiac): "},
        {"no kind", 1, "", "Identifikácia, pole \"Druh kontrolného výkazu\" (Druh): "},
        {"VAT number of nine digits", 0, "202012345", "Identifikácia, pole \"IČ DPH\" (IcDphPlatitela): hodnota \"SK202012345\""},
    };
    for (const auto& k : cases) {
        for (const int rok : {2017, 2025}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(k.what)).arg(rok).toStdString());
            QStringList h = hlavickaTexty();
            h[k.pole] = QString::fromLatin1(k.hodnota);
            const QString cesta = subor(QStringLiteral("hlavicka.xml"));
            try {
                // Without tables the header is the only thing that can be refused.
                zapisat(rok, {}, cesta, h);
                ADD_FAILURE() << "written";
            } catch (const xml::InvalidDocument& e) {
                const QString druhy = e.message().section(QLatin1Char('\n'), 1, 1);
                EXPECT_TRUE(druhy.startsWith(QString::fromUtf8(k.miesto))) << druhy.toStdString();
            }
            EXPECT_FALSE(QFileInfo::exists(cesta));
        }
    }
}

// A control character in a header text or a row: its field and code,
// before anything is written.
TEST_F(KvDphXmlTest, ControlCharactersAreNamedBeforeAnythingIsWritten)
{
    // Positions count characters from 1, not bytes: "Štúrova" has seven letters, so the tab after
    // it is the 8th, although two of the letters take two bytes each in UTF-8. In the same way
    // U+FFFE after the ten letters of "Bratislava" is the 11th.
    const struct {
        const char* what;
        int pole;         // a header text, or -1 for the row
        QString hodnota;
        const char* sprava;
    } cases[] = {
        {"tab in the street", 6, QStringLiteral("Štúrova\t12"),
         "Identifikácia, pole \"Ulica\" (Ulica): obsahuje riadiaci znak U+0009 (tabulátor) na 8. mieste.\n"
         "Znak odstráňte a súbor uložte znova."},
        {"U+0001 in the name", 5, QStringLiteral("Firma\u0001"),
         "Identifikácia, pole \"Názov\" (Nazov): obsahuje riadiaci znak U+0001 na 6. mieste."},
        {"U+001F in an invoice number", -1, QStringLiteral("F\u001F1"),
         "Tabuľka A.1, riadok 1, doklad F\u001F1, pole \"Poradové číslo faktúry\" (F): obsahuje riadiaci znak U+001F na "
         "2. mieste."},
        // What XML cannot carry at all: named as a control character is.
        {"U+FFFE in the town", 9, QStringLiteral("Bratislava\uFFFE"),
         "Identifikácia, pole \"Obec\" (Obec): obsahuje neplatný znak U+FFFE na 11. mieste.\n"
         "Znak odstráňte a súbor uložte znova."},
        {"U+FFFF in the name", 5, QStringLiteral("\uFFFFFirma"),
         "Identifikácia, pole \"Názov\" (Nazov): obsahuje neplatný znak U+FFFF na 1. mieste."},
        {"U+FFFF in an invoice number", -1, QStringLiteral("F1\uFFFF"),
         "pole \"Poradové číslo faktúry\" (F): obsahuje neplatný znak U+FFFF na 3. mieste."},
    };
    const QString cesta = subor(QStringLiteral("kv.xml"));
    for (const auto& k : cases) {
        for (const int rok : {2017, 2025}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(k.what)).arg(rok).toStdString());
            // Written anew for each case, so that a case which wrongly replaced the file cannot
            // hide behind or spoil the next one.
            year.folder().writeFile(QStringLiteral("kv.xml"), "<predtym/>");
            QStringList h = hlavickaTexty();
            QList<WorkTable*> tabulky(10, nullptr);
            // Exactly one place holds the bad character: either a header text, with no tables at
            // all, or the invoice number, under a header that is valid.
            if (k.pole >= 0) {
                h[k.pole] = k.hodnota;
            } else {
                tabulky[0] = tabulka(QStringLiteral("A1"), rok < 2021);
                vlozit(tabulky[0], {{"CisloFakt", k.hodnota}, {"DtVyst", "01.03.2025"}, {"ZakladDane", 1.0},
                                    {"SumaDane", 0.2}, {"SadzbaDane", 20}});
            }
            try {
                zapisat(rok, tabulky, cesta, h);
                ADD_FAILURE() << "written";
            } catch (const xml::InvalidDocument& e) {
                // Looks for the text anywhere in the message, since a line about the file comes
                // before it and advice may follow.
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.sprava))) << e.message().toStdString();
            }
            EXPECT_EQ(bytesOf(cesta), "<predtym/>");
        }
    }
}

// The statement written over an older file readable by everyone is the
// owner's and the group's (0660 less the umask), as a new one is.
TEST_F(KvDphXmlTest, TheFileIsTheOwnersAndTheGroupsNewOrReplacing)
{
    // Fixes the umask, so the result does not depend on the account that runs the tests. From 0660
    // the mask 022 takes the group's write bit, which leaves 0640.
    const testsupport::Umask umask(022);
    // Zero stands for no earlier file. The other two show that the old mode is not kept in either
    // direction: 0644 is narrowed and 0600 is widened to the same 0640.
    for (const mode_t pred : {mode_t(0), mode_t(0644), mode_t(0600)}) {
        SCOPED_TRACE(pred);
        const QString cesta = subor(QStringLiteral("kv-%1.xml").arg(pred, 0, 8));
        if (pred) {
            year.folder().writeFile(QFileInfo(cesta).fileName(), "<predtym/>");
            // Without the intended mode on the old file the case would prove nothing, so the test
            // stops.
            ASSERT_TRUE(testsupport::setMode(cesta, pred));
        }
        EXPECT_EQ(zapisat(2025, vsetkySekcie(), cesta).name, "KVDPH_2025");
        EXPECT_EQ(testsupport::modeOf(cesta), mode_t(0640));
    }
}

// Without its shipped schema the version of 2016 writes nothing.
TEST_F(KvDphXmlTest, AMissingSchemaWritesNothing)
{
    // Takes away the schema that the fixture's constructor put into the test's folder. An ASSERT,
    // because with the schema still there the write below would rightly succeed.
    ASSERT_TRUE(QFile::remove(year.folder().filePath(QStringLiteral("XSD/kv_dph_2016.xsd"))));
    const QString cesta = subor(QStringLiteral("kv.xml"));
    try {
        zapisat(2017, vsetkySekcie(true), cesta);
        ADD_FAILURE() << "written";
    } catch (const platform::InOutError& e) {
        // A missing schema is a failure of input and output, not an invalid document: the
        // statement itself may be in order. The message has to name the file, so that the user
        // knows what to restore.
        EXPECT_TRUE(e.message().contains(QStringLiteral("XSD/kv_dph_2016.xsd"))) << e.message().toStdString();
    }
    // The check against the schema comes before the target is made, so not even an unchecked
    // statement is left behind.
    EXPECT_FALSE(QFileInfo::exists(cesta));
    // The versions without a schema do not look for one.
    EXPECT_EQ(zapisat(2025, vsetkySekcie(), cesta).name, "KVDPH_2025");
}
