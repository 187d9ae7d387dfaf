// Half cents in the control statements of 2021 to 2024: every amount that
// reaches the file is rounded once, on its decimal value, half away from
// zero, and a month's sections then add up to the VAT return's rows of the
// same documents. Each member is built from the books and written in its
// own version, the 2016 one against the shipped schema.
#include "SekcieKvDph.h"

#include "FormTestFixture.h"
#include "KvDphPravidla.h"
#include "KvDphXml.h"
#include "RozlozenieDph.h"
#include "ServiceU.h"
#include "VypocetDphRozlozenia.h"
#include "WorkTableU.h"
#include "XmlCheck.h"

#include <gtest/gtest.h>

#include <ostream>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

constexpr int kPokladna = 31; // the seeded cash book

struct Clen {
    const char* nazov;
    const kvdph::Profil& (*profil)();
    int rok;
};

// The member of 2021 (written in the 2016 schema, which the tests check) and
// that of the second half of 2023 and of 2024.
const Clen kClenovia[] = {
    {"2021", &kvdph::profil2021, 2021},
    {"2023", &kvdph::profil2023, 2024},
};

class KvDphZaokruhlenieTest : public testsupport::FormTest {
protected:
    kvdph::Sekcie sekcie{db.conn()};

    void SetUp() override
    {
        testsupport::installSchemas(db.folder().path());
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'Základná sadzba', 20, 1), (2, 2, 'Znížená sadzba', 10, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', 'SK2020654321')"));
    }

    QString den(int rok, int mesiac) const { return QStringLiteral("%1-%2-10").arg(rok).arg(mesiac, 2, 10, QLatin1Char('0')); }

    void faktura(int id, int kniha, const char* cislo, const QString& datum)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                               " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0, 0, 0)"),
                {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(cislo), QString::fromLatin1(cislo), datum,
                 datum});
    }

    void pokladna(int id, int prijem, const char* cislo, const QVariant& icDph, const QString& datum)
    {
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, kPokladna, prijem, QString::fromLatin1(cislo), icDph, datum, datum});
    }

    // sadzba: the tbSadzDph row, 1 for 20 %, 2 for 10 %.
    void riadok(int kniha, int doklad, const char* typ, int sadzba, double zaklad, double dan)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                               " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES"
                               " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                {kniha, doklad, QString::fromLatin1(typ), sadzba, sadzba == 1 ? 20 : 10, zaklad, dan});
    }

    // The sections of the month built by the member and written in its
    // version; the file's "Transakcie".
    testsupport::XmlElement zapisat(const Clen& clen, int mesiac)
    {
        const QString od = QStringLiteral("01.%1.%2").arg(mesiac, 2, 10, QLatin1Char('0')).arg(clen.rok);
        const QString po = QStringLiteral("01.%1.%2").arg(mesiac + 1, 2, 10, QLatin1Char('0')).arg(clen.rok);
        sekcie.nacitat(od, po, clen.profil());
        QList<WorkTable*> tabulky;
        for (const QString& kod : kvdph::kodySekcii())
            tabulky << sekcie.tabulka(kod);
        const QString cesta = db.folder().filePath(QStringLiteral("kv%1.xml").arg(clen.nazov));
        const QStringList hlavicka{"2020123456", "R",          QString::number(mesiac), "", QString::number(clen.rok),
                                   "Firma s.r.o.", "Hlavná", "12", "81101", "Bratislava", "Slovensko", "", ""};
        const kvdph::VerziaXml& verzia = kvdph::verziaXml(clen.profil().xmlRoot);
        kvdph::zapisatXml(verzia, kvdph::HlavickaXml::zTextov(hlavicka), tabulky, cesta);
        if (verzia.dodanaSchema)
            EXPECT_EQ(testsupport::schemaErrors(cesta, testsupport::shippedSchema(verzia.schema)), QString());
        const testsupport::XmlElement doc = testsupport::readXml(cesta);
        EXPECT_EQ(doc.name, verzia.root);
        const testsupport::XmlElement* transakcie = doc.child(QStringLiteral("Transakcie"));
        return transakcie ? *transakcie : testsupport::XmlElement{};
    }

    // The return's rows of the month (the layout of 2021, which serves both
    // members' years).
    dpdph::MapaRiadkov priznanie(int rok, int mesiac)
    {
        dpdph::MapaRiadkov riadky;
        dpdph::VypocetDphRozlozenia vypocet(dpdph::rozlozenie2021(), riadky);
        vypocet.fillTabSheet2(db.conn(), dpdph::obdobie(rok, QStringLiteral("%1").arg(mesiac, 2, 10, QLatin1Char('0')),
                                                        QString()),
                              QString(), QString());
        return riadky;
    }
};

// The section's attribute over its elements, in cents as written.
qint64 sucet(const testsupport::XmlElement& transakcie, const char* sekcia, const char* atribut)
{
    qint64 centy = 0;
    for (const testsupport::XmlElement& e : transakcie.all(QString::fromLatin1(sekcia))) {
        const std::optional<qint64> c =
            CService::desatinnyText(e.attributes.value(QString::fromLatin1(atribut)).toString(), 2);
        EXPECT_TRUE(c.has_value()) << sekcia << " " << atribut;
        centy += c.value_or(0);
    }
    return centy;
}

qint64 riadokPriznania(const dpdph::MapaRiadkov& riadky, const char* nazov)
{
    return CService::desatinnyText(riadky.text(QString::fromLatin1(nazov)), 2).value_or(-1);
}

QStringList atributy(const testsupport::XmlElement& transakcie, const char* sekcia, const QStringList& mena)
{
    QStringList out;
    for (const testsupport::XmlElement& e : transakcie.all(QString::fromLatin1(sekcia))) {
        QStringList hodnoty;
        for (const QString& m : mena)
            hodnoty << m + QLatin1Char('=') + e.attributes.value(m).toString();
        out << hodnoty.join(QLatin1Char(' '));
    }
    return out;
}

// An invoice of base 100.005, one of VAT 50.105 and a cash receipt of base
// 40.025: the binary rounding of each line wrote 100, 50.1, 40.02 and a
// turnover of 81.03.
TEST_F(KvDphZaokruhlenieTest, HalfCentsOfTheReproductionAreRoundedUpOnce)
{
    for (const Clen& clen : kClenovia) {
        SCOPED_TRACE(clen.nazov);
        const QString marec = den(clen.rok, 3);
        faktura(1, 51, "F1", marec);
        riadok(51, 1, "03", 1, 100.005, 20.00);
        faktura(2, 51, "F2", marec);
        riadok(51, 2, "03", 1, 250.00, 50.105);
        pokladna(1, 1, "P1", QVariant(), marec);
        riadok(kPokladna, 1, "03", 1, 40.025, 8.01);
        riadok(kPokladna, 1, "01", 2, 30.00, 3.00);

        const testsupport::XmlElement t = zapisat(clen, 3);
        EXPECT_EQ(atributy(t, "A1", {"F", "Z", "D"}), (QStringList{"F=F1 Z=100.01 D=20", "F=F2 Z=250 D=50.11"}));
        EXPECT_EQ(atributy(t, "D1", {"SumaObratov", "Z", "D", "ZZn", "DZn"}),
                  QStringList{"SumaObratov=81.04 Z=40.03 D=8.01 ZZn=30 DZn=3"});
        // As the grid and the print show them.
        const QList<QVariantMap> a1 =
            db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY CisloFakt").arg(sekcie.tabulka(QStringLiteral("A1"))->sqlName()));
        ASSERT_EQ(a1.size(), 2);
        EXPECT_EQ(worktable::formatFloat(a1[0].value(QStringLiteral("ZakladDane")).toDouble(), QStringLiteral("#0.00")),
                  QStringLiteral("100.01"));
        EXPECT_EQ(worktable::formatFloat(a1[1].value(QStringLiteral("SumaDane")).toDouble(), QStringLiteral("#0.00")),
                  QStringLiteral("50.11"));

        for (const char* t : {"tbKnihFaktur", "tbPokladna", "tbRozpisDPH"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
}

// A month of every section, one half cent in each row of the return it
// feeds: the sections' amounts, as written, add up to the return's rows.
// (Rounding each document's sum can part from the return only where the
// remainders of several documents of one row make a further cent.)
TEST_F(KvDphZaokruhlenieTest, AMonthsSectionsAddUpToTheVatReturnsRows)
{
    for (const Clen& clen : kClenovia) {
        SCOPED_TRACE(clen.nazov);
        const QString april = den(clen.rok, 4);
        // A.1 and C.1 (row 03 and 04), D.1 (rows 01 to 04).
        faktura(1, 51, "F3", april);
        riadok(51, 1, "03", 1, 100.005, 20.00);
        faktura(2, 51, "F4", april);
        riadok(51, 2, "03", 1, 50.00, 10.005);
        faktura(3, 53, "DO1", april);
        riadok(53, 3, "03", 1, -10.00, -2.00);
        pokladna(1, 1, "P2", QVariant(), april);
        riadok(kPokladna, 1, "03", 1, 30.00, 6.00);
        riadok(kPokladna, 1, "01", 2, 20.005, 2.00);
        // B.1 (rows 05 and 06), B.2 and C.2 (row 22), B.3.1 and B.3.2 (row 23).
        faktura(4, 50, "DF5", april);
        riadok(50, 4, "05", 1, 300.005, 60.00);
        faktura(5, 50, "DF6", april);
        riadok(50, 5, "22", 1, 1000.00, 200.005);
        faktura(6, 52, "DD1", april);
        riadok(52, 6, "22", 1, -100.00, -20.00);
        pokladna(2, 0, "V3", QVariant(), april);
        riadok(kPokladna, 2, "23", 1, 50.00, 10.005);
        pokladna(3, 0, "V4", QStringLiteral("SK2020111111"), april);
        riadok(kPokladna, 3, "23", 1, 15000.00, 3000.00);

        const testsupport::XmlElement t = zapisat(clen, 4);
        const dpdph::MapaRiadkov r = priznanie(clen.rok, 4);
        const struct {
            const char* riadok;
            qint64 sekcie;
            qint64 ocakavane; // the row in cents
        } cases[] = {
            {"Edit_r01", sucet(t, "D1", "ZZn"), 2001},
            {"Edit_r02", sucet(t, "D1", "DZn"), 200},
            {"Edit_r03", sucet(t, "A1", "Z") + sucet(t, "C1", "ZR") + sucet(t, "D1", "Z"), 17001},
            {"Edit_r04", sucet(t, "A1", "D") + sucet(t, "C1", "DR") + sucet(t, "D1", "D"), 3401},
            {"Edit_r05", sucet(t, "B1", "Z"), 30001},
            {"Edit_r06", sucet(t, "B1", "D"), 6000},
            {"Edit_r22", sucet(t, "B2", "D") + sucet(t, "C2", "DR"), 18001},
            {"Edit_r23", sucet(t, "B31", "D") + sucet(t, "B32", "D"), 301001},
        };
        for (const auto& k : cases) {
            EXPECT_EQ(riadokPriznania(r, k.riadok), k.ocakavane) << k.riadok;
            EXPECT_EQ(k.sekcie, k.ocakavane) << k.riadok;
        }

        for (const char* tab : {"tbKnihFaktur", "tbPokladna", "tbRozpisDPH"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tab)));
    }
}

} // namespace
