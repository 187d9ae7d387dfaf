/*
 * Checks the path from a filled VAT return form to a stored record and on to the exported XML, for
 * four layouts. A fake form map and a fixed set of checked boxes become the single record of a
 * work table, which one test reads back from the database and the other exports through the dialog
 * and parses. The fixture supplies the database and its folder, and the dialog learns its target
 * path from an ini value that has to be written first. Expected values in the tests are tied to
 * the texts of the fake form, so the two must change together.
 */
#include "ZaznamPriznania.h"

#include "DPDPHCreateXML.h"
#include "FormTestFixture.h"
#include "IniFile.h"
#include "ProgramInfo.h"
#include "WorkTableU.h"
#include "XmlCheck.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace dpdph;
using testsupport::XmlElement;

namespace {

// Both ends are included and the number is padded to two digits, so riadky(33, 37) gives r33 to
// r37 and riadky(1, 32) starts with r01. A start above the end gives an empty list.
QStringList riadky(int od, int po)
{
    QStringList out;
    for (int i = od; i <= po; ++i)
        out << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// Page 1 and 2 of a monthly regular return as a form of the layout shows it.
MapaRiadkov formular(const Rozlozenie& r, const QString& rok)
{
    MapaRiadkov m;
    const std::pair<const char*, const char*> texty[] = {
        {"Edit_DPID", "1234567890"},      {"Edit_DIC", "2020123456"},
        {"Edit_DanUradMeno", "Daňový úrad Bratislava"},
        {"Edit_ZdanDtMes", "03"},         {"Edit_ZdanStvrtRok", ""},
        {"Edit_ObchMeno01", "Účtovníctvo s.r.o."},
        {"Edit_Ulica", "Štúrova"},        {"Edit_Cislo", "12"},
        {"Edit_Psc", "81101"},            {"Edit_Obec", "Bratislava"},
        {"Edit_TelPredCislo", "0905"},    {"Edit_TelCislo", "1234567"},
        {"Edit_FaxPredcislo", "02"},      {"Edit_FaxCislo", "5556677"},
        {"Edit_Email", "info@firma.sk"},  {"Edit_OpravnenaOsoba", "Ján Kováč"},
        {"Edit_OprOsobTelPredCislo", "0911"}, {"Edit_OprOsobTelCislo", "111222"},
        {"Edit_OprOsobEmail", "jan@f.sk"}, {"Edit_DtDen", "14"},
        {"Edit_DtMes", "04"},             {"Edit_DPIDStr2", "1234567890"},
        {"Edit_DICStr2", "2020123456"},
    };
    for (const auto& [n, t] : texty)
        m.setText(QString::fromLatin1(n), QString::fromUtf8(t));
    m.setText(QStringLiteral("Edit_ZdanDtRok"), rok);
    m.setText(QStringLiteral("Edit_DtRok"), rok);
    // Gives each row its own amount, so a value landing in the wrong row shows up: the first row
    // gets 37.01, the second 74.02. The increment in the first arg takes effect before the second
    // arg reads i.
    int i = 0;
    for (const QString& n : r.nazvyRiadkov())
        m.setText(n, QStringLiteral("%1.%2").arg(++i * 37).arg(i % 100, 2, 10, QLatin1Char('0')));
    // Set after the loop so these fixed amounts replace the generated ones; both tests look for
    // r01 as 1234.50 in its various spellings.
    m.setText(QStringLiteral("Edit_r01"), QStringLiteral("1234.50"));
    m.setText(QStringLiteral("Edit_r03"), QStringLiteral("0.00"));
    return m;
}

// CheckBox_R28 is left out on purpose of the record test, which expects it to be stored as false
// while CheckBox_R26 is true.
const QSet<QString> kZaskrtnute = {QStringLiteral("CheckBox_DrPrRiad"), QStringLiteral("CheckBox_PlatPridHod"),
                                   QStringLiteral("CheckBox_R26")};

class ZaznamPriznaniaTest : public testsupport::FormTest {
protected:
    void SetUp() override { testsupport::installSchemas(db.folder().path()); }

    WorkTable* tabulka(const Rozlozenie& r, const MapaRiadkov& m)
    {
        WorkTable* t = vytvoritTabulkuPriznania(r, db.conn(), &owner);
        zapisatZaznam(t, zaznamPriznania(r, m, [](const QString& n) { return kZaskrtnute.contains(n); }));
        return t;
    }

    // The file the export writes with the layout's year and the open month.
    XmlElement ulozit(const Rozlozenie& r, const MapaRiadkov& m, int mes, const QString& path)
    {
        // Must come before the dialog is used: the file is read back from this very path after the
        // export.
        ini::IniFile(platform::programPath(QStringLiteral("INI/DialogInitialDir.ini")))
            .writeString(QStringLiteral("lastdirDPDPH"), QStringLiteral("value"), path);
        TFDPDPHCreateXML d;
        // The dialog gets the layout's xmlRok, while the form map carries the year typed by the
        // filer; the two may differ, and the export test checks which one reaches the file.
        d.setParams(tabulka(r, m), r.xmlRok, mes);
        testsupport::showActive(&d);
        d.Button2Click();
        // Exactly one message is accepted, so an additional warning fails the test too. EXPECT is
        // used because gtest's ASSERT macros cannot return from a function that yields a value.
        EXPECT_EQ(db.takeShown(), QStringList{"information: Uložený"});
        return testsupport::readXml(path);
    }

    // A field of the table's one record as text (a logical one "True"/"False").
    QString pole(const WorkTable* t, const QString& nazov)
    {
        // Reads from the database, not from the table object, so it proves what was stored. There
        // is no WHERE clause, hence callers need a table with one row.
        const QVariant v = db.value(QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(nazov, t->tableName()));
        // The column is dereferenced unchecked, so the field has to exist; test for a missing one
        // with columnIndex instead.
        if (t->column(nazov)->type == ftBoolean)
            return v.toInt() ? QStringLiteral("True") : QStringLiteral("False");
        return v.toString();
    }

    // Handed to each table as its owner. As a member of the derived fixture it is destroyed before
    // the members of the base fixture.
    QObject owner;
};

} // namespace

// The record: rows with a decimal comma, the marks of the layout, the
// prefixes of the layout before 2018 cut to characters 2 to 4.
TEST_F(ZaznamPriznaniaTest, RecordOfEachLayout)
{
    for (const Rozlozenie* r : {&rozlozenie2021(), &rozlozenie2020(), &rozlozenie2018(), &rozlozenieDo2018()}) {
        SCOPED_TRACE(r->trieda.toStdString());
        const MapaRiadkov m = formular(*r, QStringLiteral("2019"));
        WorkTable* t = tabulka(*r, m);
        // Stops here on a wrong count, because pole reads without choosing a row.
        ASSERT_EQ(t->rowCount(), 1);
        EXPECT_EQ(pole(t, QStringLiteral("r01")), "1234,50");
        EXPECT_EQ(pole(t, QStringLiteral("ZdanObd")), "03 / 2019");
        EXPECT_EQ(pole(t, QStringLiteral("UlicaCislo")), "Štúrova 12");
        EXPECT_EQ(pole(t, QStringLiteral("DPID2")), "1234567890");
        EXPECT_EQ(pole(t, QStringLiteral("CheckBoxR26")), "True");
        EXPECT_EQ(pole(t, QStringLiteral("CheckBoxR28")), "False");
        EXPECT_EQ(pole(t, QStringLiteral("CheckBoxDrPrRiad")), "True");
        if (r == &rozlozenieDo2018()) {
            // The leading character is dropped: "0905" becomes "905", and "02" has just one
            // character left, "2".
            EXPECT_EQ(pole(t, QStringLiteral("TelPredCislo")), "905");
            EXPECT_EQ(pole(t, QStringLiteral("FaxPredcislo")), "2");
            EXPECT_EQ(pole(t, QStringLiteral("OprOsobTelPredCislo")), "911");
            EXPECT_EQ(pole(t, QStringLiteral("FaxCislo")), "5556677");
            EXPECT_LT(t->columnIndex(QStringLiteral("Email")), 0);
        } else {
            EXPECT_EQ(pole(t, QStringLiteral("TelPredCislo")), "");
            EXPECT_EQ(pole(t, QStringLiteral("Email")), "info@firma.sk");
            // Narrower than its box: cut to the field.
            EXPECT_EQ(pole(t, QStringLiteral("OprOsobEmail")), "jan@f.sk");
        }
        const QStringList nazvy = r->poliaTlace();
        // The expected text is taken from the form itself, with the dot turned into a comma, so
        // the check follows whichever field a layout prints last.
        EXPECT_EQ(pole(t, nazvy.last()), m.text(QStringLiteral("Edit_") + nazvy.last()).replace('.', ','));
    }
}

// Each layout's file against the official schema where it is at hand,
// else against the structure version 3 demands.
TEST_F(ZaznamPriznaniaTest, ExportOfEachLayoutMatchesItsSchema)
{
    // rok is the year on the form and part of the file name, so it must differ between cases. mes
    // goes to the dialog and to verzia only; the form's own month stays "03", even in the case
    // with month 11.
    const struct {
        const Rozlozenie* r;
        const char* rok;
        int mes;
        const char* schema;
        int verzia;
    } cases[] = {
        {&rozlozenie2020(), "2020", 3, "dph2020.xsd", 2},
        {&rozlozenie2018(), "2019", 3, "dph2018.xsd", 2},
        {&rozlozenieDo2018(), "2017", 11, "dph2012.xsd", 1},
        {&rozlozenie2021(), "2025", 6, "dph2021.xsd", 3},
        {&rozlozenie2021(), "2022", 3, "dph2021.xsd", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r->trieda.toStdString() + " " + c.rok);
        EXPECT_EQ(TFDPDPHCreateXML::verzia(c.r->xmlRok, c.mes), c.verzia);
        const QString path = db.folder().filePath(QStringLiteral("dph_%1.xml").arg(QString::fromLatin1(c.rok)));
        const XmlElement doc = ulozit(*c.r, formular(*c.r, QString::fromLatin1(c.rok)), c.mes, path);
        ASSERT_EQ(doc.name, "dokument");
        // The year in the file is the year of the form, not the layout's.
        EXPECT_EQ(doc.at(QStringLiteral("hlavicka/zdanObd/rok")), QString::fromLatin1(c.rok));
        // The record holds "1234,50", yet the file needs the decimal point back.
        EXPECT_EQ(doc.at(QStringLiteral("telo/r01")), "1234.50");

        const QString xsd = testsupport::shippedSchema(QString::fromLatin1(c.schema));
        if (QFileInfo::exists(xsd)) {
            EXPECT_EQ(testsupport::schemaErrors(path, xsd), QString());
        } else {
            // Only version 3 has a structural check to fall back on. For the older versions a
            // missing schema fails the test and ends it, leaving later cases unrun.
            ASSERT_EQ(c.verzia, 3);
            // Has to be an ASSERT, since the child pointers below are used without a null check.
            ASSERT_EQ(doc.childNames(), (QStringList{"hlavicka", "telo"}));
            const XmlElement* h = doc.child(QStringLiteral("hlavicka"));
            EXPECT_EQ(h->child(QStringLiteral("adresa"))->childNames(),
                      (QStringList{"ulica", "cislo", "psc", "obec", "telefon", "email"}));
            EXPECT_NE(h->find(QStringLiteral("osoba/zastupca69aa")), nullptr);
            const XmlElement* telo = doc.child(QStringLiteral("telo"));
            // The order counts: splneniePodmienok stands between r32 and r33, which makes 38
            // children in all.
            EXPECT_EQ(telo->childNames(), riadky(1, 32) << QStringLiteral("splneniePodmienok") << riadky(33, 37));
            // Accepts "1234.50" and "-5", but not "1234,50" or three decimals. Empty rows are
            // skipped below.
            static const QRegularExpression suma(QStringLiteral("^-?\\d{1,12}(\\.\\d{1,2})?$"));
            for (const XmlElement& e : telo->children)
                if (e.name != QLatin1String("splneniePodmienok") && !e.text.isEmpty())
                    EXPECT_TRUE(suma.match(e.text).hasMatch()) << e.name.toStdString() << " " << e.text.toStdString();
        }
        // Runs with or without a schema file. This layout splits phone numbers into prefix and
        // number, with the prefix already shortened as in the record.
        if (c.r == &rozlozenieDo2018()) {
            EXPECT_EQ(doc.at(QStringLiteral("hlavicka/adresa/tel/predcislie")), "905");
            EXPECT_EQ(doc.at(QStringLiteral("hlavicka/adresa/tel/cislo")), "1234567");
            EXPECT_EQ(doc.at(QStringLiteral("hlavicka/adresa/fax/cislo")), "5556677");
            EXPECT_EQ(doc.at(QStringLiteral("hlavicka/opravnenaOsoba/tel/predcislie")), "911");
        }
    }
}
