/*
 * Tests the dialog that saves a VAT return as XML, from a table with one row to the bytes on disk.
 * Helpers create the table of a layout, fill it with a made-up return, put the target path into
 * the INI file and read the saved document back. The dialog takes its path from that INI file when
 * it is first activated, so a test stores the path before showing the dialog. The save then runs
 * by a direct call or a click, and the messages it raised are taken from the message service and
 * compared.
 */
#include "DPDPHCreateXML.h"

#include "ControlTempTableU.h"
#include "FormTestFixture.h"
#include "XmlCheck.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

CControlTempTable& ctt() { return CControlTempTable::instance(); }

// The INI section that holds the last target path. The tests write it to steer the dialog and read
// it to see what the dialog stored.
const QString kSection = QStringLiteral("lastdirDPDPH");

QString iniPath() { return platform::programPath(QStringLiteral("INI/DialogInitialDir.ini")); }
void storePath(const QString& path) { ini::IniFile(iniPath()).writeString(kSection, QStringLiteral("value"), path); }
QString storedPath() { return ini::IniFile(iniPath()).readString(kSection, QStringLiteral("value")); }

// A file that can't be opened gives empty bytes, so a comparison with expected content fails
// instead of crashing.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- the document read back ---------------------------------------------------------

using Elem = testsupport::XmlElement;
using testsupport::readXml;

// ---- the return's table -------------------------------------------------------------

enum class Layout { Pred2018, L2018, L2021, L2025 };

// Both ends are included and numbers are padded to two digits: riadky(1, 3) gives r01, r02, r03.
// When from is greater than to, the list is empty.
QStringList riadky(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// The line names the forms of each layout pass.
QStringList nazvy(Layout l)
{
    // The default case serves both layouts before 2021, with 38 rows against 37 in the 2021 one.
    // The 2025 names come from WorkTablesVatReturn itself, so the tests follow the names the table
    // code uses.
    const QStringList hlava{QStringLiteral("DPID2"), QStringLiteral("Dic2")};
    switch (l) {
    case Layout::L2021: return hlava + riadky(1, 37);
    case Layout::L2025: return WorkTablesVatReturn::nazvyStrana2_2025() + WorkTablesVatReturn::nazvyStrana3_2025();
    default: return hlava + riadky(1, 38);
    }
}

// The 2025 creator wants the names of pages 2 and 3 as two lists, while the other creators take
// the single list of nazvy.
WorkTable* createTable(Layout l, db::Connection& conn, QObject* owner)
{
    const QString name = worktable::stampedName(QStringLiteral("#danPriznanie"));
    switch (l) {
    case Layout::Pred2018: return ctt().CreateAdsTableTlacDanovepriznanie(conn, owner, name, nazvy(l));
    case Layout::L2018: return ctt().CreateAdsTableTlacDanovepriznanie2018(conn, owner, name, nazvy(l));
    case Layout::L2021: return ctt().CreateAdsTableTlacDanovepriznanie2021(conn, owner, name, nazvy(l));
    case Layout::L2025:
        return ctt().CreateAdsTableTlacDanovepriznanie2025(conn, owner, name, WorkTablesVatReturn::nazvyStrana2_2025(),
                                                           WorkTablesVatReturn::nazvyStrana3_2025());
    }
    return nullptr;
}

using Row = QList<QPair<QString, QString>>;

// A monthly regular return of a VAT payer, as a form fills it: every line an
// amount with "," (r01 1234,50, r02 empty, a negative one, a large one).
Row riadnePriznanie(Layout l)
{
    // The accented letters, the "&" and the angle brackets are here to exercise encoding and
    // escaping. Several check boxes are left out on purpose of the values test, which expects "0"
    // for an absent one. The period in the row is March 2024 whatever the test: the version
    // follows the year and month given to setParams, not these cells.
    Row row{{"DPID", "1234567890"},
            {"DIC", "2020123456"},
            {"DanUradMeno", "Daňový úrad Bratislava"},
            {"CheckBoxDrPrRiad", "True"},
            {"CheckBoxDrPrOprav", "False"},
            {"CheckBoxDrPrDodatoc", "False"},
            {"ZdanDtMes", "03"},
            {"ZdanStvrtRok", ""},
            {"ZdanDtRok", "2024"},
            {"ZdanObd", "03/2024"},
            {"CheckBoxPlatPridHod", "True"},
            {"ObchMeno01", "Účtovníctvo & Dane s.r.o."},
            {"ObchMeno02", "<pobočka>"},
            {"Ulica", "Štúrova"},
            {"Cislo", "12/A"},
            {"Psc", "81101"},
            {"Obec", "Bratislava"},
            {"TelPredCislo", "02"},
            {"TelCislo", "+421212345678"},
            {"Email", "info@firma.sk"},
            {"FaxPredcislo", "02"},
            {"FaxCislo", "5556677"},
            {"OpravnenaOsoba", "Ján Kováč"},
            {"OprOsobTelPredCislo", "0905"},
            {"OprOsobTelCislo", "+421905111222"},
            {"OprOsobEmail", "jan.kovac@firma.sk"},
            {"DtDen", "14"},
            {"DtMes", "04"},
            {"DtRok", "2024"}};
    // Counts only the rows that reach the last branch, which gives each of them a different
    // amount. In the layouts before 2025 the first is r05 with "37,01", then r06 with "74,02".
    // Different amounts make a mix-up of rows visible in the document.
    int i = 0;
    for (const QString& n : nazvy(l)) {
        // Names that don't start with "r" are page headers and get a number. r02 gets no cell at
        // all, so that a test can see an unset column come out as an empty element.
        if (!n.startsWith(QLatin1Char('r')))
            row << qMakePair(n, QStringLiteral("1234567890"));
        else if (n == QLatin1String("r01"))
            row << qMakePair(n, QStringLiteral("1234,50"));
        else if (n == QLatin1String("r02"))
            continue;
        else if (n == QLatin1String("r03"))
            row << qMakePair(n, QStringLiteral("-12,00"));
        else if (n == QLatin1String("r04"))
            row << qMakePair(n, QStringLiteral("9999999999,99"));
        else
            row << qMakePair(n, QStringLiteral("%1,%2").arg(++i * 37).arg(i % 100, 2, 10, QLatin1Char('0')));
    }
    return row;
}

// Only the columns the table has.
Row forTable(const Row& row, const WorkTable* t)
{
    // Lets one made-up return serve all layouts, since each table has its own set of columns. It
    // also means that a misspelt column name passed to with() disappears here without a message,
    // and the test then runs on an unchanged return.
    Row out;
    for (const auto& [column, text] : row)
        if (t->columnIndex(column) >= 0)
            out << qMakePair(column, text);
    return out;
}

// Works on a copy, so calls can be nested to change several cells. The first cell of that name is
// replaced, as with "ZdanStvrtRok", which the regular return holds empty; a name not there yet is
// added at the end, as with "CheckBoxzdanosobOdpDane".
Row with(Row row, const QString& column, const QString& text)
{
    for (auto& cell : row)
        if (cell.first == column) {
            cell.second = text;
            return row;
        }
    row << qMakePair(column, text);
    return row;
}


// The header of versions 2 to 4, every element as its path.
const char* const kHlavickaVer2 =
    "identifikacneCislo identifikacneCislo/kodStatu identifikacneCislo/cislo dic danovyUrad nevzniklaPov typDP"
    " typDP/rdp typDP/odp typDP/ddp typDP/datumZisteniaDdp osoba osoba/platitel osoba/registrovana"
    " osoba/inaPovinna osoba/zdanitelna osoba/zastupca osoba/zastupca69aa zdanObd zdanObd/mesiac"
    " zdanObd/stvrtrok zdanObd/rok meno meno/riadok meno/riadok meno/riadok adresa adresa/ulica adresa/cislo"
    " adresa/psc adresa/obec adresa/telefon adresa/email opravnenaOsoba opravnenaOsoba/menoPriezvisko"
    " opravnenaOsoba/telefon opravnenaOsoba/email datumVyhlasenia";

// The 62 elements of the body in document order, the number EachVersionMatchesItsSchema expects
// for 2025 and 2026. Lettered rows follow their pair, so r01a and r02a come after r02, and
// splneniePodmienok stands between r32 and r33.
const char* const kTeloVer4 =
    "r01 r02 r01a r02a r03 r04 r05 r06 r05a r06a r07 r08 r09 r10 r09a r10a r09b r10b r11 r12 r11a r12a r11b"
    " r12b r11c r12c r11d r12d r11e r12e r13 r14 r15 r16 r17 r18 r18a r19 r20 r20a r21 r22 r22a r23 r23a r23b"
    " r23c r24 r25 r26 r27 r28 r29 r30 r31 r32 splneniePodmienok r33 r34 r35 r36 r37";

// Splits at single spaces, so each continued literal of the lists above begins with one space.
// Without it two names would run together, and a doubled space would give an empty name.
QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); }

// What the schema of versions 3 and 4 demands, where the schema itself is not
// at hand: the header as version 2's, the rows in order, each amount empty or
// a number of at most 12 digits with at most 2 decimals.
void checkStructure(const Elem& doc, const QStringList& telo)
{
    // ASSERT leaves the function when a part is absent, because the lines below dereference both
    // children.
    ASSERT_EQ(doc.childNames(), (QStringList{"hlavicka", "telo"}));
    QStringList hlavicka;
    doc.child(QStringLiteral("hlavicka"))->paths(QString(), hlavicka);
    EXPECT_EQ(hlavicka, words(kHlavickaVer2));
    const Elem* t = doc.child(QStringLiteral("telo"));
    EXPECT_EQ(t->childNames(), telo);
    // The two groups capture the digits before and after the point, so the sign and the point
    // don't count toward the limit. "9999999999.99" has 10 + 2 = 12 digits and just passes;
    // "1234567890123.00" has 15 and fails.
    static const QRegularExpression amount(QStringLiteral("^-?(\\d+)(?:\\.(\\d{1,2}))?$"));
    for (const Elem& r : t->children) {
        // This element is a flag among the amounts, and none of the returns checked here sets it.
        if (r.name == QLatin1String("splneniePodmienok")) {
            EXPECT_EQ(r.text, "0");
            continue;
        }
        // An empty amount is allowed; r02 of the regular return comes out this way.
        if (r.text.isEmpty())
            continue;
        const QRegularExpressionMatch m = amount.match(r.text);
        EXPECT_TRUE(m.hasMatch()) << r.name.toStdString() << " " << r.text.toStdString();
        EXPECT_LE(m.captured(1).size() + m.captured(2).size(), 12) << r.name.toStdString();
    }
}

// The program's validator with a shipped schema: empty when valid.
QString validate(const QString& xml, const QString& xsd)
{
    return testsupport::schemaErrors(xml, testsupport::shippedSchema(xsd));
}

// Fixture for the tests that need a table, a dialog and a folder. The usual path is storePath,
// then table, then dialog or save; save does the whole run and checks that it succeeded, while the
// failure tests go step by step to look at the message and the file themselves.
class DPDPHCreateXMLTest : public testsupport::FormTest {
protected:
    // Runs before each test, so a test may remove a schema from its folder without affecting the
    // next one.
    void SetUp() override { testsupport::installSchemas(db.folder().path()); }

    // The return's table with one row.
    WorkTable* table(Layout l, const Row& row)
    {
        // The table belongs to the fixture's owner object and outlives the dialog that reads it.
        WorkTable* t = createTable(l, db.conn(), &owner);
        t->appendRow(forTable(row, t));
        return t;
    }
    WorkTable* table(Layout l) { return table(l, riadnePriznanie(l)); }

    // The parameters are set before the dialog is shown. Showing activates it, and the first
    // activation reads the path from the INI file, so storePath has to come before this call.
    std::unique_ptr<TFDPDPHCreateXML> dialog(WorkTable* t, int rok, int mes)
    {
        auto d = std::make_unique<TFDPDPHCreateXML>();
        d->setParams(t, rok, mes);
        testsupport::showActive(d.get());
        return d;
    }

    // Saves the table to path as the year and month choose; the document.
    Elem save(WorkTable* t, int rok, int mes, const QString& path)
    {
        storePath(path);
        auto d = dialog(t, rok, mes);
        // Called directly, so the save doesn't wait for the timer that enables the button.
        d->Button2Click();
        // Taking the messages also clears them, so a later save in the same test starts from an
        // empty list. A successful save shows exactly this one.
        EXPECT_EQ(db.takeShown(), QStringList{"information: Uložený"});
        EXPECT_EQ(d->result(), QDialog::Accepted);
        return readXml(path);
    }

    QString file(const QString& name) const { return db.folder().filePath(name); }

    // Declared in the derived class, so it is destroyed before the inherited database that its
    // tables were created on.
    QObject owner;
};

} // namespace

// ---- versions ------------------------------------------------------------------------

// The month is the first of the period filed: June 2025 is of the layout up
// to June, July on of the later one.
TEST(DPDPHCreateXMLVerzia, YearAndMonthChooseTheVersion)
{
    // The cases sit on both sides of each change: December 2017 gives 1 and January 2018 gives 2,
    // December 2020 gives 2 and January 2021 gives 3, June 2025 gives 3 and July 2025 gives 4. The
    // other entries lie inside the ranges.
    const struct {
        int rok, mes, verzia;
    } cases[] = {{2027, 1, 4}, {2026, 1, 4}, {2025, 12, 4}, {2025, 7, 4}, {2025, 6, 3}, {2025, 5, 3}, {2025, 1, 3},
                 {2024, 12, 3}, {2021, 1, 3}, {2020, 12, 2}, {2018, 1, 2}, {2017, 12, 1}, {2015, 3, 1},
                 {2013, 1, 1}};
    for (const auto& k : cases)
        EXPECT_EQ(TFDPDPHCreateXML::verzia(k.rok, k.mes), k.verzia) << k.rok << "/" << k.mes;
}

// Each version of each layout: against the official schema where the
// program ships it, else against the structure the schema demands. A schema
// shipped later is used at once.
TEST_F(DPDPHCreateXMLTest, EachVersionMatchesItsSchema)
{
    // telo is the number of elements in the body: 38 rows and splneniePodmienok make 39, 37 rows
    // and the same flag make 38. The case of May 2025 shows that the 2021 layout still applies in
    // the year of the change, before July.
    const struct {
        const char* what;
        Layout layout;
        int rok, mes;
        const char* schema;
        int telo;
    } cases[] = {
        {"before 2018", Layout::Pred2018, 2015, 4, "dph2012.xsd", 39},
        {"2018", Layout::L2018, 2018, 4, "dph2018.xsd", 39},
        {"2020", Layout::L2018, 2020, 4, "dph2020.xsd", 39},
        {"2021", Layout::L2021, 2021, 4, "dph2021.xsd", 38},
        {"2021 layout in 2025", Layout::L2021, 2025, 5, "dph2021.xsd", 38},
        {"2025", Layout::L2025, 2025, 7, "dph2025.xsd", 62},
        {"2026", Layout::L2025, 2026, 1, "dph2025.xsd", 62},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Year and month go into the name, so each case writes a file of its own and can't read
        // the result of another.
        const QString path = file(QStringLiteral("dph_%1_%2.xml").arg(k.rok).arg(k.mes));
        const Elem doc = save(table(k.layout), k.rok, k.mes, path);
        ASSERT_EQ(doc.name, "dokument");
        const Elem* telo = doc.child(QStringLiteral("telo"));
        ASSERT_NE(telo, nullptr);
        EXPECT_EQ(telo->children.size(), k.telo);

        const QString xsd = QString::fromLatin1(k.schema);
        // When the schema is there, its verdict counts; an empty string means no errors. Otherwise
        // a count of 62 selects the element list of version 4, and the last branch expects the
        // 2021 body, with splneniePodmienok between r32 and r33.
        if (QFileInfo::exists(testsupport::shippedSchema(xsd)))
            EXPECT_EQ(validate(path, xsd), QString());
        else if (k.telo == 62)
            checkStructure(doc, words(kTeloVer4));
        else
            checkStructure(doc, riadky(1, 32) << QStringLiteral("splneniePodmienok") << riadky(33, 37));
    }
    // The loop above accepts a schema that isn't shipped, so the three that have to be there are
    // required by name here.
    for (const char* xsd : {"dph2012.xsd", "dph2018.xsd", "dph2020.xsd"})
        EXPECT_TRUE(QFileInfo::exists(testsupport::shippedSchema(QString::fromLatin1(xsd)))) << xsd;
}

// Version 1 and 2 bodies keep splneniePodmienok after r31; version 1's header
// has tel and fax with prefixes and no 69aa agent.
TEST_F(DPDPHCreateXMLTest, Version1HeaderAndBody)
{
    // January 2015 chooses version 1, which goes with the table of the layout before 2018.
    const Elem doc = save(table(Layout::Pred2018), 2015, 1, file(QStringLiteral("v1.xml")));
    const Elem& h = *doc.child(QStringLiteral("hlavicka"));
    EXPECT_EQ(h.child(QStringLiteral("osoba"))->childNames(),
              (QStringList{"platitel", "registrovana", "inaPovinna", "zdanitelna", "zastupca"}));
    EXPECT_EQ(h.child(QStringLiteral("adresa"))->childNames(),
              (QStringList{"ulica", "cislo", "psc", "obec", "tel", "fax"}));
    // Prefix and number are separate elements and each is copied as it stands: the number keeps
    // its "+421" although the prefix is "02".
    EXPECT_EQ(h.at(QStringLiteral("adresa/tel/predcislie")), "02");
    EXPECT_EQ(h.at(QStringLiteral("adresa/tel/cislo")), "+421212345678");
    EXPECT_EQ(h.at(QStringLiteral("adresa/fax/cislo")), "5556677");
    EXPECT_EQ(h.child(QStringLiteral("opravnenaOsoba"))->childNames(), (QStringList{"menoPriezvisko", "tel"}));
    EXPECT_EQ(h.at(QStringLiteral("opravnenaOsoba/tel/predcislie")), "0905");
    EXPECT_EQ(h.at(QStringLiteral("opravnenaOsoba/tel/cislo")), "+421905111222");
    const QStringList telo = doc.child(QStringLiteral("telo"))->childNames();
    EXPECT_EQ(telo, riadky(1, 31) << QStringLiteral("splneniePodmienok") << riadky(32, 38));
}

// ---- values ------------------------------------------------------------------------------

TEST_F(DPDPHCreateXMLTest, ValuesOfARegularReturn)
{
    // July 2025 chooses version 4, the one with the longest body. The expected values below are
    // those of riadnePriznanie after conversion.
    const QString path = file(QStringLiteral("dph.xml"));
    const Elem doc = save(table(Layout::L2025), 2025, 7, path);
    const Elem& h = *doc.child(QStringLiteral("hlavicka"));
    const Elem& t = *doc.child(QStringLiteral("telo"));
    // The table's decimal comma becomes a point: "1234,50" is written as "1234.50". The sign and
    // the largest amount must survive unchanged, and r02, which has no cell, still gets its
    // element, left empty.
    EXPECT_EQ(t.at(QStringLiteral("r01")), "1234.50");
    EXPECT_EQ(t.at(QStringLiteral("r02")), "");
    EXPECT_EQ(t.at(QStringLiteral("r03")), "-12.00");
    EXPECT_EQ(t.at(QStringLiteral("r04")), "9999999999.99");
    EXPECT_EQ(t.at(QStringLiteral("splneniePodmienok")), "0");
    EXPECT_EQ(h.at(QStringLiteral("identifikacneCislo/kodStatu")), "SK");
    EXPECT_EQ(h.at(QStringLiteral("identifikacneCislo/cislo")), "1234567890");
    EXPECT_EQ(h.at(QStringLiteral("danovyUrad")), "Daňový úrad Bratislava");
    // "True" in the table becomes "1" and "False" becomes "0".
    EXPECT_EQ(h.at(QStringLiteral("typDP/rdp")), "1");
    EXPECT_EQ(h.at(QStringLiteral("typDP/odp")), "0");
    EXPECT_EQ(h.at(QStringLiteral("typDP/datumZisteniaDdp")), "");
    EXPECT_EQ(h.at(QStringLiteral("osoba/platitel")), "1");
    // Not set at all in the row: "0" as well.
    EXPECT_EQ(h.at(QStringLiteral("osoba/zastupca69aa")), "0");
    EXPECT_EQ(h.at(QStringLiteral("zdanObd/mesiac")), "03");
    // The lines of the name share one element name, so they are read by position. value() gives an
    // empty element when the position doesn't exist, and the comparison fails instead of reading
    // past the end.
    EXPECT_EQ(h.child(QStringLiteral("meno"))->children.value(0).text, "Účtovníctvo & Dane s.r.o.");
    EXPECT_EQ(h.child(QStringLiteral("meno"))->children.value(1).text, "<pobočka>");
    EXPECT_EQ(h.at(QStringLiteral("adresa/cislo")), "12/A");
    EXPECT_EQ(h.at(QStringLiteral("opravnenaOsoba/email")), "jan.kovac@firma.sk");
    // Joined from three cells: DtDen "14", DtMes "04" and DtRok "2024".
    EXPECT_EQ(h.at(QStringLiteral("datumVyhlasenia")), "14.04.2024");

    // The raw bytes are needed here because reading the document back hides the declaration, the
    // indentation and the escaping.
    const QByteArray raw = bytesOf(path);
    EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")) << raw.left(80).data();
    EXPECT_TRUE(raw.contains("<dokument xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                             " xsi:noNamespaceSchemaLocation=\"universal.xsd\">"));
    // One element a line, indented by its depth.
    EXPECT_TRUE(raw.contains("\n    <hlavicka>\n        <identifikacneCislo>\n            <kodStatu>SK</kodStatu>"));
    // The name was compared above as decoded text; in the file itself the special characters must
    // stand as entities.
    EXPECT_TRUE(raw.contains("&amp; Dane") && raw.contains("&lt;pobočka&gt;"));
}

TEST_F(DPDPHCreateXMLTest, FlagsAllFalseWriteZero)
{
    // The regular return has some of these boxes set to "True"; with() overwrites those and adds
    // the missing ones. An explicit "False" must give the same "0" as a box with no cell.
    Row row = riadnePriznanie(Layout::L2021);
    for (const char* f : {"CheckBoxBezPovinnNarokOdpDan", "CheckBoxDrPrRiad", "CheckBoxDrPrOprav", "CheckBoxDrPrDodatoc",
                          "CheckBoxPlatPridHod", "CheckBoxInaOsob", "CheckBoxPovPod", "CheckBoxzdanosobOdpDane",
                          "CheckBoxDanZastDovozTovar", "CheckBoxDanZastaaDovozTovar"})
        row = with(row, QString::fromLatin1(f), QStringLiteral("False"));
    const Elem doc = save(table(Layout::L2021, row), 2021, 1, file(QStringLiteral("dph.xml")));
    const Elem& h = *doc.child(QStringLiteral("hlavicka"));
    EXPECT_EQ(h.at(QStringLiteral("nevzniklaPov")), "0");
    QStringList flags;
    for (const Elem& e : h.child(QStringLiteral("typDP"))->children)
        flags << e.text;
    for (const Elem& e : h.child(QStringLiteral("osoba"))->children)
        flags << e.text;
    // The first four texts are typDP: three flags and the date of the supplementary return, which
    // is empty because it isn't a flag. The remaining six are the flags of osoba.
    EXPECT_EQ(flags, (QStringList{"0", "0", "0", "", "0", "0", "0", "0", "0", "0"}));
}

// The schema refuses "..": a return without a date writes an empty one,
// which the official schema accepts.
TEST_F(DPDPHCreateXMLTest, EmptyDateWritesAnEmptyElement)
{
    // Day, month and year are emptied together. Joining them with points regardless would produce
    // the ".." mentioned above.
    Row row = with(with(with(riadnePriznanie(Layout::L2018), "DtDen", ""), "DtMes", ""), "DtRok", "");
    const QString path = file(QStringLiteral("dph.xml"));
    const Elem doc = save(table(Layout::L2018, row), 2018, 1, path);
    EXPECT_EQ(doc.child(QStringLiteral("hlavicka"))->at(QStringLiteral("datumVyhlasenia")), "");
    EXPECT_EQ(validate(path, QStringLiteral("dph2018.xsd")), QString());
}

TEST_F(DPDPHCreateXMLTest, QuarterlyReturn)
{
    // Month and quarter exclude each other, so the month is emptied when the quarter is set. The
    // dialog gets month 4, the first of quarter 2, and with the year 2021 that chooses version 3.
    Row row = with(with(with(riadnePriznanie(Layout::L2021), "ZdanDtMes", ""), "ZdanStvrtRok", "2"), "ZdanDtRok",
                   "2024");
    const Elem doc = save(table(Layout::L2021, row), 2021, 4, file(QStringLiteral("dph.xml")));
    const Elem& h = *doc.child(QStringLiteral("hlavicka"));
    EXPECT_EQ(h.at(QStringLiteral("zdanObd/mesiac")), "");
    EXPECT_EQ(h.at(QStringLiteral("zdanObd/stvrtrok")), "2");
    EXPECT_EQ(h.at(QStringLiteral("zdanObd/rok")), "2024");
}

// ---- paths ------------------------------------------------------------------------------

TEST_F(DPDPHCreateXMLTest, PathRules)
{
    // The folder has to exist, both as the parent of the first two targets and as the stored path
    // of the third case.
    QDir(db.folder().path()).mkpath(QStringLiteral("Dane"));
    const QString dane = file(QStringLiteral("Dane"));
    // stored is what the INI file holds and written is where the file must land. The suffix is
    // added only when it is missing, in whatever case it was typed. A stored folder is treated
    // like any other name, so "Dane" gives "Dane.xml" beside the folder and nothing inside it.
    const struct {
        const char* what;
        QString stored;
        QString written;
    } cases[] = {
        {"no .xml", dane + QStringLiteral("/dph"), dane + QStringLiteral("/dph.xml")},
        {"upper case kept", dane + QStringLiteral("/DPH.XML"), dane + QStringLiteral("/DPH.XML")},
        {"a folder", dane, dane + QStringLiteral(".xml")},
    };
    WorkTable* t = table(Layout::L2021);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        storePath(k.stored);
        auto d = dialog(t, 2021, 1);
        // The suffix is already part of cesta() before the save.
        EXPECT_EQ(d->cesta(), k.written);
        d->Button2Click();
        EXPECT_EQ(db.takeShown(), QStringList{"information: Uložený"});
        EXPECT_TRUE(QFileInfo(k.written).isFile());
        // Saving leaves the stored path as it was: the INI file doesn't get the added ".xml".
        EXPECT_EQ(storedPath(), k.stored);
    }
}

// Nothing stored: dph.xml beside the program, wherever the process runs.
TEST_F(DPDPHCreateXMLTest, NoStoredPathWritesIntoTheProgramFolder)
{
    // An empty current folder away from the program. If the default path were taken relative to
    // it, the file would turn up there and the check that it is still empty would fail.
    QTemporaryDir elsewhere;
    testsupport::CurrentFolder cwd(elsewhere.path());
    // storePath isn't called in this test, so the INI file has no value for the dialog to read.
    auto d = dialog(table(Layout::L2021), 2021, 1);
    const QString expected = QDir(platform::programFolder()).filePath(QStringLiteral("dph.xml"));
    EXPECT_EQ(d->cesta(), expected);
    d->Button2Click();
    EXPECT_TRUE(QFileInfo(expected).isFile());
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    // The default path is used for the save but isn't written to the INI file.
    EXPECT_EQ(storedPath(), QString());
}

TEST_F(DPDPHCreateXMLTest, ExistingFileIsReplacedWhole)
{
    const QString path = file(QStringLiteral("dph.xml"));
    // Far longer than a saved return, so writing over the start of the old file without cutting it
    // would leave a tail of x behind.
    db.folder().writeFile(QStringLiteral("dph.xml"), QByteArray(100000, 'x'));
    const Elem doc = save(table(Layout::L2021), 2021, 1, path);
    EXPECT_EQ(doc.name, "dokument");
    EXPECT_FALSE(bytesOf(path).contains("xxx"));
}

// ---- failures ----------------------------------------------------------------------------

// A folder that does not take the file is the user's to change: a Slovak
// sentence naming the file, why and what to do, without the system's English
// text, a location or "???", and nothing in the error log.
TEST_F(DPDPHCreateXMLTest, UnwritablePathAsksForAnotherFolderAndStaysOpen)
{
    // Prepares two of the three obstacles: a plain file that stands where a folder is needed, and
    // a folder that bears the name of the target. The third, the missing folder "chyba", needs no
    // preparation.
    db.folder().writeFile(QStringLiteral("subor.txt"), "obsah");
    QDir(file(QStringLiteral("."))).mkpath(QStringLiteral("priecinok.xml"));
    // ciel is the target inside the test folder, and preco is the reason the message has to give
    // for it. The reason names the parent in the first two cases and the target itself in the
    // third.
    const struct {
        const char* ciel;
        QString preco;
    } cases[] = {
        {"chyba/dph.xml", QStringLiteral("priečinok \"") + file(QStringLiteral("chyba")) + QStringLiteral("\" neexistuje")},
        {"subor.txt/dph.xml", QStringLiteral("\"") + file(QStringLiteral("subor.txt")) + QStringLiteral("\" nie je priečinok")},
        {"priecinok.xml", QStringLiteral("na jeho mieste je priečinok")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ciel);
        const QString path = file(QString::fromLatin1(c.ciel));
        storePath(path);
        auto d = dialog(table(Layout::L2021), 2021, 1);
        d->Button2Click();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        // The whole text is compared, so nothing can be added before or after the sentence
        // unnoticed.
        EXPECT_EQ(shown[0], QStringLiteral("ErrorBox: Súbor \"") + path + QStringLiteral("\" sa nedá zapísať: ") + c.preco
                                + QStringLiteral(". Zvoľte iný priečinok (tlačidlo vedľa cesty) a súbor uložte znova."));
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), QDialog::Accepted);
        // isFile rather than exists, because in the third case a folder of that name is there from
        // the start.
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
    // QDir::Files leaves out the folder priecinok.xml, so the list is empty exactly when no XML
    // file was written into the test folder.
    EXPECT_TRUE(QDir(file(QStringLiteral("."))).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(db.folder().filePath(QStringLiteral("ErrorLogFile.log"))));
}

// A field the version needs and the table lacks: nothing written, the file
// of an earlier save stays as it was.
TEST_F(DPDPHCreateXMLTest, MissingFieldLeavesThePreviousFile)
{
    const QString path = file(QStringLiteral("dph.xml"));
    // Known content, so that any write to the target shows up in the byte comparison below.
    db.folder().writeFile(QStringLiteral("dph.xml"), "<predtym/>");
    storePath(path);
    auto d = dialog(table(Layout::L2021), 2025, 7); // version 4 wants r01a
    d->Button2Click();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    // The message has to name the column that is missing, but must not begin with the location in
    // the code.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("r01a"))) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].startsWith(QStringLiteral("ErrorBox: TFDPDPHCreateXML."))) << shown[0].toStdString();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(bytesOf(path), "<predtym/>");
    // The trailing star and QDir::Hidden also find a temporary file beside the target, should one
    // have been left.
    EXPECT_EQ(QDir(db.folder().path()).entryList({QStringLiteral("dph.xml*")}, QDir::Files | QDir::Hidden),
              QStringList{"dph.xml"});
}

// A table without its row would give a return of empty values: refused.
TEST_F(DPDPHCreateXMLTest, TableWithoutRowWritesNothing)
{
    const QString path = file(QStringLiteral("dph.xml"));
    storePath(path);
    // Uses createTable directly, because the fixture's table() would append the row this test does
    // without.
    auto d = dialog(createTable(Layout::L2021, db.conn(), &owner), 2021, 1);
    d->Button2Click();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    // Only the fixed start of the table's name is compared, since worktable::stampedName adds to
    // it.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Tabuľka #danPriznanie"))) << shown[0].toStdString();
    // This message ends with the code location and a solution code, unlike the refused returns of
    // the next test, which must not carry one.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" >>TFDPDPHCreateXML.Button2Click Kód riešenia:???")))
        << shown[0].toStdString();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// What the office would refuse is not written: against the shipped schema
// (2012, 2018, 2020) or, for the layouts whose schema is not at hand, by the
// same rules and what page 1 demands. The message names the part, the
// field and the fault; an earlier file keeps its bytes, no temporary file
// stays behind.
TEST_F(DPDPHCreateXMLTest, ARefusedReturnLeavesTheTargetUntouched)
{
    // Each case changes one cell of the regular return: pole is the column and hodnota its new
    // text. sprava is only the start of what follows the first line of the message. Where it ends
    // with an open bracket, the detail that comes after is left uncompared.
    const struct {
        const char* what;
        Layout layout;
        int rok, mes;
        const char* pole;
        const char* hodnota;
        const char* sprava; // after the file's line
    } cases[] = {
        {"three decimals, schema of 2018", Layout::L2018, 2018, 1, "r05", "12,345",
         "Telo, pole \"Riadok 05\" (r05): hodnota \"12.345\" nie je prípustná ("},
        {"three decimals, schema of 2012", Layout::Pred2018, 2015, 1, "r05", "12,345",
         "Telo, pole \"Riadok 05\" (r05): hodnota \"12.345\" nie je prípustná ("},
        {"three decimals, 2025", Layout::L2025, 2025, 7, "r05", "12,345",
         "Telo, pole \"Riadok 05\" (r05): hodnota \"12.345\" nie je suma s najviac 12 číslicami a 2 desatinnými "
         "miestami"},
        {"thirteen digits, 2021", Layout::L2021, 2021, 1, "r07", "1234567890123,00",
         "Telo, pole \"Riadok 07\" (r07): hodnota \"1234567890123.00\" nie je suma"},
        {"no date, schema of 2020", Layout::L2018, 2020, 1, "DtDen", "31",
         "Hlavička, pole \"Dátum vyhlásenia\" (datumVyhlasenia): hodnota \"31.04.2024\" nie je prípustná ("},
        {"no date, 2025", Layout::L2025, 2025, 7, "DtDen", "31",
         "Hlavička, pole \"Dátum vyhlásenia\" (datumVyhlasenia): hodnota \"31.04.2024\" nie je dátum"},
        {"no tax number, 2021", Layout::L2021, 2021, 1, "DPID", "",
         "Hlavička, pole \"Identifikačné číslo pre daň (IČ DPH)\" (identifikacneCislo/cislo): chýba"},
        {"no tax office, 2025", Layout::L2025, 2025, 7, "DanUradMeno", " ",
         "Hlavička, pole \"Daňový úrad\" (danovyUrad): chýba"},
        {"month and quarter, 2025", Layout::L2025, 2025, 7, "ZdanStvrtRok", "3",
         "Hlavička, pole \"Zdaňovacie obdobie – štvrťrok\" (zdanObd/stvrtrok): zdaňovacie obdobie je mesiac alebo "
         "štvrťrok, práve jedno z nich"},
        {"no town, 2025", Layout::L2025, 2025, 7, "Obec", "",
         "Hlavička, pole \"Obec\" (adresa/obec): chýba"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString path = file(QStringLiteral("dph.xml"));
        // Written again for each case, so a file damaged by one case can't influence the next.
        db.folder().writeFile(QStringLiteral("dph.xml"), "<predtym/>");
        storePath(path);
        // The amounts appear in the messages already converted: "12,345" is refused as "12.345".
        // Day 31 meets month 04 of the regular return and gives 31 April, which doesn't exist.
        // Quarter "3" meets month "03", so two periods are set at once. A tax office of one space
        // counts as missing, just like an empty text.
        const Row row = with(riadnePriznanie(k.layout), QString::fromLatin1(k.pole), QString::fromUtf8(k.hodnota));
        auto d = dialog(table(k.layout, row), k.rok, k.mes);
        d->Button2Click();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorBox: Daňové priznanie sa neuložilo do súboru \"")
                                        + path + QStringLiteral("\": úrad by ho odmietol.\n")
                                        + QString::fromUtf8(k.sprava)))
            << shown[0].toStdString();
        // A refusal to mend: no error trail and no code.
        EXPECT_FALSE(shown[0].contains(QStringLiteral("Kód riešenia:"))) << shown[0].toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(bytesOf(path), "<predtym/>");
        // Lists every file whose name begins with "dph", hidden ones too, so a temporary file of
        // the refused save would be seen.
        EXPECT_EQ(QDir(db.folder().path()).entryList({QStringLiteral("dph*")}, QDir::Files | QDir::Hidden),
                  QStringList{"dph.xml"});
    }
}

// The DIČ is asked of a taxable person only; the others may leave it out.
TEST_F(DPDPHCreateXMLTest, TheDicOfATaxablePerson)
{
    // Only the DIČ is removed and the box of the taxable person ticked; with() adds that cell, as
    // the regular return doesn't have it.
    Row row = with(with(riadnePriznanie(Layout::L2025), "DIC", ""), "CheckBoxzdanosobOdpDane", "True");
    storePath(file(QStringLiteral("dph.xml")));
    auto d = dialog(table(Layout::L2025, row), 2025, 7);
    d->Button2Click();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(
        "Hlavička, pole \"Daňové identifikačné číslo (DIČ) / rodné číslo\" (dic): chýba (zdaniteľná osoba ho uvádza)")))
        << shown[0].toStdString();

    // The same row with the box unticked: the missing DIČ no longer stops the save, and the
    // element is written empty. The second file has a name of its own, apart from the refused one.
    const Elem doc = save(table(Layout::L2025, with(row, "CheckBoxzdanosobOdpDane", "False")), 2025, 7,
                          file(QStringLiteral("dph2.xml")));
    EXPECT_EQ(doc.child(QStringLiteral("hlavicka"))->at(QStringLiteral("dic")), "");
}

// A control character typed or pasted into a header text: named with its
// field and code before anything is written, in every version.
TEST_F(DPDPHCreateXMLTest, ControlCharactersInTheHeaderAreNamed)
{
    const struct {
        const char* what;
        Layout layout;
        int rok, mes;
        const char* pole;
        QString hodnota;
        const char* sprava;
    } cases[] = {
        {"tab in the street, 2018", Layout::L2018, 2018, 1, "Ulica", QStringLiteral("Štúrova\t12"),
         "Hlavička, pole \"Ulica\" (adresa/ulica): obsahuje riadiaci znak U+0009 (tabulátor) na 8. mieste."},
        {"U+0001 in the name, 2025", Layout::L2025, 2025, 7, "ObchMeno01", QStringLiteral("Firma\u0001 s.r.o."),
         "Hlavička, pole \"Obchodné meno alebo názov, 1. riadok\" (meno/riadok): obsahuje riadiaci znak U+0001 na 6. "
         "mieste.\nZnak odstráňte a súbor uložte znova."},
        {"line break in the e-mail, 2021", Layout::L2021, 2021, 1, "Email", QStringLiteral("a@b.sk\n"),
         "Hlavička, pole \"E-mail\" (adresa/email): obsahuje riadiaci znak U+000A (koniec riadku) na 7. mieste."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString path = file(QStringLiteral("dph.xml"));
        // Removed first, so the check at the end of the loop speaks of this case alone.
        QFile::remove(path);
        storePath(path);
        auto d = dialog(table(k.layout, with(riadnePriznanie(k.layout), QString::fromLatin1(k.pole), k.hodnota)),
                        k.rok, k.mes);
        d->Button2Click();
        const QStringList shown = db.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(k.sprava))) << shown[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Without its shipped schema a version that has one writes nothing.
TEST_F(DPDPHCreateXMLTest, AMissingSchemaWritesNothing)
{
    // ASSERT makes sure the schema was there and is now gone; if the removal failed, the test
    // would run with the schema still in place.
    ASSERT_TRUE(QFile::remove(db.folder().filePath(QStringLiteral("XSD/dph2018.xsd"))));
    const QString path = file(QStringLiteral("dph.xml"));
    storePath(path);
    // January 2018 chooses version 2, whose schema for that year is the file just removed.
    auto d = dialog(table(Layout::L2018), 2018, 1);
    d->Button2Click();
    const QStringList shown = db.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("XSD/dph2018.xsd"))) << shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// ---- the dialog ----------------------------------------------------------------------------

TEST_F(DPDPHCreateXMLTest, DialogAtCreationAndAfterActivation)
{
    // A path too long for the narrow edit, so that it has to be shortened. Its folders don't
    // exist, which doesn't matter because this test saves nothing.
    const QString deep = file(QStringLiteral("a/velmi/dlha/cesta/k/priecinku/s/danovymi/priznaniami/dph"));
    storePath(deep);
    // Built directly instead of through dialog(), because the first half of the test looks at it
    // before it is shown.
    TFDPDPHCreateXML d;
    EXPECT_EQ(d.size(), QSize(353, 80));
    EXPECT_TRUE(d.windowTitle().isEmpty());
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Cesta:");
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* ulozit = d.findChild<QPushButton*>(QStringLiteral("Button2"));
    auto* predkont = d.findChild<QPushButton*>(QStringLiteral("BitBtn_Predkont"));
    auto* timer = d.findChild<QTimer*>(QStringLiteral("Timer1"));
    // Checked before the pointers are used: findChild returns null for a name it doesn't find.
    ASSERT_TRUE(edit && ulozit && predkont && timer);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(ulozit->text(), "Uložiť");
    EXPECT_FALSE(ulozit->isEnabled());
    EXPECT_EQ(predkont->size(), QSize(26, 21));
    EXPECT_FALSE(predkont->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_TRUE(timer->isActive());

    // The timer finds no path yet and keeps waiting.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_FALSE(ulozit->isEnabled());
    EXPECT_TRUE(timer->isActive());

    testsupport::showActive(&d);
    // cesta() holds the full path with the suffix, while the edit shows a version cut at the left,
    // so the file name stays readable.
    EXPECT_EQ(d.cesta(), deep + QStringLiteral(".xml"));
    EXPECT_TRUE(edit->text().startsWith(QStringLiteral("…"))) << edit->text().toStdString();
    EXPECT_TRUE(edit->text().endsWith(QStringLiteral("/dph.xml")));
    // Measured with the edit's own font, so the test doesn't depend on which font the machine has.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());

    // Now that there is a path, one timeout enables the button and stops the timer. Raising the
    // signal by name saves waiting for the interval.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(ulozit->isEnabled());
    EXPECT_FALSE(timer->isActive());

    // The path is read on the first activation only.
    storePath(file(QStringLiteral("ine")));
    // Hiding and showing again causes a second activation; the changed INI value must not replace
    // the path already read.
    d.hide();
    testsupport::showActive(&d);
    EXPECT_EQ(d.cesta(), deep + QStringLiteral(".xml"));
    EXPECT_TRUE(db.takeShown().isEmpty());
}

TEST_F(DPDPHCreateXMLTest, ExecModalGoesThroughTheMessageService)
{
    TFDPDPHCreateXML d;
    // The answer is queued before the call, so execModal returns it at once instead of waiting for
    // a user.
    db.messages().service().pushDialogResult(QDialog::Rejected);
    EXPECT_EQ(d.execModal(), QDialog::Rejected);
    EXPECT_EQ(db.takeShown(), QStringList{"TFDPDPHCreateXML: "});
}

// The save dialog starts in the stored path's folder; the name chosen is
// stored as chosen and written with ".xml" at once, also while "Uložiť" still
// waits for its timer.
TEST_F(DPDPHCreateXMLTest, BrowseSavesAtOnce)
{
    // Two folders, so the test can tell where the file dialog starts (Stare) from where the user
    // goes (Dane).
    QDir(db.folder().path()).mkpath(QStringLiteral("Stare"));
    QDir(db.folder().path()).mkpath(QStringLiteral("Dane"));
    storePath(file(QStringLiteral("Stare/dph.xml")));
    WorkTable* t = table(Layout::L2021);
    TFDPDPHCreateXML d;
    d.setParams(t, 2021, 1);
    // "Uložiť" keeps waiting however long showing the dialog takes: its
    // timer restarted, before any event, with an interval no run reaches.
    d.Timer1->start(std::chrono::hours(1));
    testsupport::showActive(&d);
    // Confirms the state this test depends on: the save button is still disabled when the browse
    // button is clicked, so the save can't come from there.
    ASSERT_TRUE(d.Timer1->isActive());
    ASSERT_FALSE(d.Button2->isEnabled());

    const QString chosen = file(QStringLiteral("Dane/dph"));
    // The file dialog exists only while the click is being handled. Its properties are copied
    // inside the callback and compared afterwards.
    QString title, folder, filter, suffix;
    bool nonNative = false, noPrompt = false, save = false;
    // Registered before the click, because click() doesn't return until the file dialog has been
    // answered.
    testsupport::answerDialog([&](QDialog& dlg) {
        // A cast to a reference throws when the dialog is of another kind, so a wrong dialog can't
        // pass for the file dialog.
        auto& f = dynamic_cast<QFileDialog&>(dlg);
        title = f.windowTitle();
        folder = f.directory().absolutePath();
        filter = f.nameFilters().join(QLatin1Char(';'));
        suffix = f.defaultSuffix();
        nonNative = f.testOption(QFileDialog::DontUseNativeDialog);
        noPrompt = f.testOption(QFileDialog::DontConfirmOverwrite);
        save = f.acceptMode() == QFileDialog::AcceptSave;
        f.selectFile(chosen);
        dlg.accept(); // through QDialog: the file dialog checks the name as on OK
    });
    d.BitBtn_Predkont->click();

    EXPECT_EQ(title, "Uložiť xml súbor");
    EXPECT_EQ(folder, QFileInfo(file(QStringLiteral("Stare"))).absoluteFilePath());
    EXPECT_EQ(filter, "xml súbor (*.xml)");
    // With no default suffix the file dialog returns the name as it was typed. That is why the INI
    // file holds "Dane/dph" while the document is written to "Dane/dph.xml".
    EXPECT_TRUE(suffix.isEmpty());
    EXPECT_TRUE(nonNative && noPrompt && save);
    // The confirmation has a Slovak title of its own.
    const QList<ui::ShownMessage> shown = db.messages().shown();
    // shown() is read before takeShown() removes the messages, because the titles are found only
    // there. Entry 0 is the file dialog and entry 1 the confirmation.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].title, "Export do XML (eDane)");
    EXPECT_EQ(db.takeShown(), (QStringList{"SaveDialog: Uložiť xml súbor", "information: Uložený"}));
    EXPECT_EQ(storedPath(), chosen);
    EXPECT_EQ(d.cesta(), chosen + QStringLiteral(".xml"));
    // The click on the browse button alone has written the file and closed the dialog as accepted.
    EXPECT_EQ(readXml(chosen + QStringLiteral(".xml")).name, "dokument");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(DPDPHCreateXMLTest, BrowseCancelledChangesNothing)
{
    // Stored without a suffix, so the test can also see that cancelling doesn't put the completed
    // path into the INI file.
    const QString stored = file(QStringLiteral("dph"));
    storePath(stored);
    auto d = dialog(table(Layout::L2021), 2021, 1);
    // Queued before the click, so the file dialog counts as cancelled without being operated.
    db.messages().service().pushDialogResult(QDialog::Rejected);
    d->BitBtn_Predkont->click();
    EXPECT_EQ(db.takeShown(), QStringList{"SaveDialog: Uložiť xml súbor"});
    EXPECT_EQ(storedPath(), stored);
    EXPECT_EQ(d->cesta(), stored + QStringLiteral(".xml"));
    // The target was valid and could have been written, so a missing file shows that cancelling
    // skipped the save.
    EXPECT_FALSE(QFileInfo::exists(d->cesta()));
    EXPECT_TRUE(d->isVisible());
}
