// The sections and the XML file of the members before 2025, built from one
// period of books: invoices of books 50 to 53, cash documents with and
// without IČ DPH, VAT rates 10 and 20.
#include "SekcieKvDph.h"

#include "FormTestFixture.h"
#include "KvDphPravidla.h"
#include "KvDphXml.h"
#include "PlatformErrors.h"
#include "WorkTableU.h"
#include "XmlCheck.h"
#include "XmlSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kOd = QStringLiteral("01.03.2022");
const QString kDo = QStringLiteral("01.04.2022");
constexpr int kPokladna = 31; // the seeded cash book

QString dataFile(const QString& name)
{
    return QDir(QStringLiteral(VAT_CONTROL_TEST_DATA)).filePath(name);
}

class KvDphClenoviaSekcieTest : public testsupport::FormTest {
protected:
    kvdph::Sekcie sekcie{db.conn()};

    void SetUp() override
    {
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'Základná sadzba', 20, 1), (2, 2, 'Znížená sadzba', 10, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', 'SK2020654321')"));
        // Issued (51): two lines of 0.004 at one rate; one of type "01a" only.
        faktura(1, 51, "F1", "F1");
        riadok(51, 1, "03", 1, 0.004, 0.0008);
        riadok(51, 1, "03", 1, 0.004, 0.0008);
        faktura(2, 51, "F2", "F2");
        riadok(51, 2, "01a", 2, 50, 5);
        // Received (50): reverse charge of two lines of 10.004; a deduction
        // with OdpDan set; types "20" and "25" alone.
        faktura(3, 50, "P1", "DF1");
        riadok(50, 3, "05", 1, 10.004, 2.0008);
        riadok(50, 3, "05", 1, 10.004, 2.0008);
        faktura(4, 50, "P2", "DF2");
        riadok(50, 4, "22", 1, 100, 20, 1);
        faktura(5, 50, "P3", "DF3");
        riadok(50, 5, "20", 1, 50, 10);
        faktura(6, 50, "P4", "DF4");
        riadok(50, 6, "25", 2, 30, 3);
        // Credit notes issued (53) and received (52).
        faktura(7, 53, "DO1", "F1");
        riadok(53, 7, "03", 1, -10, -2);
        faktura(8, 52, "DD1", "DF1");
        riadok(52, 8, "22", 1, -20, -4);
        // Cash: payments around the limit of 3000 with IČ DPH, a sale without.
        pokladna(1, 0, "V1", "SK2020111111");
        riadok(kPokladna, 1, "23", 1, 14999.95, 2999.99);
        pokladna(2, 0, "V2", "2020222222");
        riadok(kPokladna, 2, "23", 1, 15000, 3000);
        pokladna(3, 1, "P1", QVariant());
        riadok(kPokladna, 3, "03", 1, 100, 20);
        riadok(kPokladna, 3, "01a", 2, 50, 5);
        riadok(kPokladna, 3, "01", 2, 40, 4);
    }

    void faktura(int id, int kniha, const char* cislo, const char* doklad)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu, DatumVystav,"
                               " DatumZauct, ObchPartn_FK, OldYear, Zalohova, Storno)"
                               " VALUES (?, ?, ?, ?, ?, '2022-03-10', '2022-03-10', 1, 0, 0, 0)"),
                {id, kniha, QString::fromLatin1(cislo), QString::fromLatin1(cislo), QString::fromLatin1(doklad)});
    }

    void pokladna(int id, int prijem, const char* cislo, const QVariant& icDph)
    {
        db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, IcDph, DatumVystav, DatumZauct)"
                               " VALUES (?, ?, ?, ?, ?, '2022-03-12', '2022-03-12')"),
                {id, kPokladna, prijem, QString::fromLatin1(cislo), icDph});
    }

    // sadzba: the tbSadzDph row, 1 for 20 %, 2 for 10 %.
    void riadok(int kniha, int doklad, const char* typ, int sadzba, double zaklad, double dan, int odpDan = 0)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                               " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES"
                               " ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {kniha, doklad, QString::fromLatin1(typ), sadzba, sadzba == 1 ? 20 : 10, zaklad, dan, 0, odpDan});
    }

    QList<QVariantMap> riadky(const QString& kod)
    {
        return db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sekcie.tabulka(kod)->sqlName()));
    }

    QList<WorkTable*> tabulky()
    {
        QList<WorkTable*> out;
        for (const QString& kod : kvdph::kodySekcii())
            out << sekcie.tabulka(kod);
        return out;
    }
};

struct Clen {
    const char* nazov;
    const kvdph::Profil& (*profil)();
};

const Clen kClenovia[] = {
    {"2023", &kvdph::profil2023},
    {"2021", &kvdph::profil2021},
    {"do 2020", &kvdph::profilDo2020},
};

// The rows each member takes and the amounts it sums.
TEST_F(KvDphClenoviaSekcieTest, SectionsOfEachMember)
{
    const struct {
        const char* clen;
        double a1Zaklad; // two lines of 0.004
        double b1Zaklad; // two lines of 10.004
        QStringList b2;  // the received invoices in B.2
        bool opZaDa;     // C.1 and C.2 carry OpZaDa
    } cases[] = {
        {"2023", 0.01, 20.01, {"DF2", "DF3"}, true},
        {"2021", 0.01, 20.01, {"DF2", "DF3"}, true},
        {"do 2020", 0.01, 20.01, {"DF2", "DF4"}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.clen);
        const Clen* clen = nullptr;
        for (const Clen& c : kClenovia)
            if (qstrcmp(c.nazov, k.clen) == 0)
                clen = &c;
        ASSERT_NE(clen, nullptr);
        sekcie.nacitat(kOd, kDo, clen->profil());

        // A.1: the 0.004 lines summed as stored, the sum rounded once to the
        // cent (never each line first: that would round twice); a line of
        // "01a" with the reduced rate of "01", whose row of the return takes it.
        const QList<QVariantMap> a1 = riadky(QStringLiteral("A1"));
        ASSERT_EQ(a1.size(), 2);
        EXPECT_EQ(a1[0].value(QStringLiteral("CisloFakt")).toString(), QStringLiteral("F1"));
        EXPECT_EQ(a1[1].value(QStringLiteral("CisloFakt")).toString(), QStringLiteral("F2"));
        EXPECT_NEAR(a1[1].value(QStringLiteral("ZakladDane")).toDouble(), 50.0, 1e-9);
        EXPECT_EQ(a1[1].value(QStringLiteral("SadzbaDane")).toInt(), 10);
        EXPECT_NEAR(a1[0].value(QStringLiteral("ZakladDane")).toDouble(), k.a1Zaklad, 1e-9);
        // Shown as the grid shows it.
        EXPECT_EQ(worktable::formatFloat(a1[0].value(QStringLiteral("ZakladDane")).toDouble(), QStringLiteral("#0.00")),
                  QStringLiteral("0.01"));

        const QList<QVariantMap> b1 = riadky(QStringLiteral("B1"));
        ASSERT_EQ(b1.size(), 1);
        EXPECT_NEAR(b1[0].value(QStringLiteral("ZakladDane")).toDouble(), k.b1Zaklad, 1e-9);

        // B.2: the full tax as deducted, also where OdpDan is set.
        QStringList b2;
        for (const QVariantMap& r : riadky(QStringLiteral("B2"))) {
            b2 << r.value(QStringLiteral("CisloFakt")).toString();
            EXPECT_DOUBLE_EQ(r.value(QStringLiteral("OdpDan")).toDouble(), r.value(QStringLiteral("SumaDane")).toDouble());
        }
        EXPECT_EQ(b2, k.b2);

        // Cash: VAT 2999.99 in B.3.1, 3000.00 in B.3.2 with the supplier's number.
        const QList<QVariantMap> b31 = riadky(QStringLiteral("B31"));
        ASSERT_EQ(b31.size(), 1);
        EXPECT_NEAR(b31[0].value(QStringLiteral("SumaDane")).toDouble(), 2999.99, 1e-9);
        EXPECT_NEAR(b31[0].value(QStringLiteral("OdpDan")).toDouble(), 2999.99, 1e-9);
        const QList<QVariantMap> b32 = riadky(QStringLiteral("B32"));
        ASSERT_EQ(b32.size(), 1);
        EXPECT_EQ(b32[0].value(QStringLiteral("IcDph")).toString(), QStringLiteral("2020222222"));
        EXPECT_NEAR(b32[0].value(QStringLiteral("SumaDane")).toDouble(), 3000.0, 1e-9);

        // D.1: the reduced rate of "01" and of "01a", as row 01 of the return.
        const QList<QVariantMap> d1 = riadky(QStringLiteral("D1"));
        ASSERT_EQ(d1.size(), 1);
        EXPECT_NEAR(d1[0].value(QStringLiteral("ZakladDaneZnizena")).toDouble(), 90.0, 1e-9);
        EXPECT_NEAR(d1[0].value(QStringLiteral("SumaDaneZnizena")).toDouble(), 9.0, 1e-9);
        EXPECT_NEAR(d1[0].value(QStringLiteral("Obrat")).toDouble(), 219.0, 1e-9);

        for (const char* kod : {"C1", "C2"}) {
            const WorkTable* t = sekcie.tabulka(QString::fromLatin1(kod));
            EXPECT_EQ(t->columnIndex(QStringLiteral("OpZaDa")) >= 0, k.opZaDa) << kod;
            EXPECT_EQ(riadky(QString::fromLatin1(kod)).size(), 1) << kod;
        }
        EXPECT_TRUE(riadky(QStringLiteral("D2")).isEmpty());
    }
}

// A failed build names the member's class in its trail.
TEST_F(KvDphClenoviaSekcieTest, AFailureNamesTheMember)
{
    db.exec(QStringLiteral("DROP TABLE tbRozpisDPH"));
    for (const Clen& c : kClenovia) {
        SCOPED_TRACE(c.nazov);
        try {
            sekcie.nacitat(kOd, kDo, c.profil());
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            EXPECT_TRUE(platform::exceptionMessage(e).contains(c.profil().trieda + QStringLiteral(".createTableA1")))
                << platform::exceptionMessage(e).toStdString();
        }
    }
}

// ---- the XML file ---------------------------------------------------------------------------

QStringList hlavickaObdobia(const char* rok, const char* mesiac, const char* stvrtrok = "")
{
    QStringList h{"2020123456", "R", "", "", "", "Firma s.r.o.", "Hlavná", "12", "81101", "Bratislava", "Slovensko",
                  "", ""};
    h[2] = QString::fromLatin1(mesiac);
    h[3] = QString::fromLatin1(stvrtrok);
    h[4] = QString::fromLatin1(rok);
    return h;
}

// Each member's file: the 2016 schema for the member up to 2020 and the
// member of 2021 (no official schema of 2021 exists), valid by the office's
// schema; the member of 2023 in its own version, "ONP" after "MJ" in C1 and
// after "OR" in C2, checked by kv_dph_2023.xsd as soon as it is at hand.
TEST_F(KvDphClenoviaSekcieTest, EachMemberWritesItsVersion)
{
    testsupport::installSchemas(db.folder().path());
    const struct {
        const char* clen;
        const char* rok;
        const char* mesiac;
        const char* root;
        const char* xsd;
    } cases[] = {
        {"do 2020", "2019", "3", "KVDPH_2016", "kv_dph_2016.xsd"},
        {"2021", "2022", "3", "KVDPH_2016", "kv_dph_2016.xsd"},
        {"2021", "2023", "1", "KVDPH_2016", "kv_dph_2016.xsd"},
        {"2023", "2024", "3", "KVDPH_2023", "kv_dph_2023.xsd"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(QString::fromLatin1(k.clen), QString::fromLatin1(k.mesiac),
                                                    QString::fromLatin1(k.rok))
                         .toStdString());
        const Clen* clen = nullptr;
        for (const Clen& c : kClenovia)
            if (qstrcmp(c.nazov, k.clen) == 0)
                clen = &c;
        ASSERT_NE(clen, nullptr);
        sekcie.nacitat(kOd, kDo, clen->profil());
        // The rows as the bookkeeper completes them: the goods' unit and the
        // base correction the grid leaves empty.
        for (const char* kod : {"C1", "C2"})
            db.exec(QStringLiteral("UPDATE %1 SET KodOpr = NULL").arg(sekcie.tabulka(QString::fromLatin1(kod))->sqlName()));
        if (clen->profil().sOpZaDa())
            for (const char* kod : {"C1", "C2"})
                db.exec(QStringLiteral("UPDATE %1 SET OpZaDa = '1'").arg(sekcie.tabulka(QString::fromLatin1(kod))->sqlName()));
        db.exec(QStringLiteral("UPDATE %1 SET MernaJedn = 'ks'").arg(sekcie.tabulka(QStringLiteral("C1"))->sqlName()));

        const kvdph::VerziaXml& verzia = kvdph::verziaXml(clen->profil().xmlRoot);
        const QString cesta = db.folder().filePath(QStringLiteral("kv_%1_%2.xml").arg(QString::fromLatin1(k.rok),
                                                                                    QString::fromLatin1(k.mesiac)));
        kvdph::zapisatXml(verzia, kvdph::HlavickaXml::zTextov(hlavickaObdobia(k.rok, k.mesiac)), tabulky(), cesta);
        const testsupport::XmlElement doc = testsupport::readXml(cesta);
        EXPECT_EQ(doc.name, QString::fromLatin1(k.root));
        const testsupport::XmlElement* transakcie = doc.child(QStringLiteral("Transakcie"));
        ASSERT_NE(transakcie, nullptr);
        const QList<testsupport::XmlElement> c1 = transakcie->all(QStringLiteral("C1"));
        const QList<testsupport::XmlElement> c2 = transakcie->all(QStringLiteral("C2"));
        ASSERT_EQ(c1.size(), 1);
        ASSERT_EQ(c2.size(), 1);
        QStringList c1Attr;
        for (const QXmlStreamAttribute& a : c1[0].attributes)
            c1Attr << a.name().toString();
        QStringList c2Attr;
        for (const QXmlStreamAttribute& a : c2[0].attributes)
            c2Attr << a.name().toString();
        // B.3.2's ten digits with "SK" in front.
        ASSERT_EQ(transakcie->all(QStringLiteral("B32")).size(), 1);
        EXPECT_EQ(transakcie->all(QStringLiteral("B32"))[0].attributes.value(QStringLiteral("Dod")).toString(),
                  QStringLiteral("SK2020222222"));

        const QString xsdTestu = dataFile(QString::fromLatin1(k.xsd));
        if (verzia.onp) {
            EXPECT_EQ(c1Attr.indexOf(QStringLiteral("ONP")), c1Attr.indexOf(QStringLiteral("MJ")) + 1) << c1Attr.join(' ').toStdString();
            EXPECT_EQ(c2Attr.indexOf(QStringLiteral("ONP")), c2Attr.indexOf(QStringLiteral("OR")) + 1) << c2Attr.join(' ').toStdString();
            EXPECT_TRUE(c1Attr.contains(QStringLiteral("ONP")));
        } else {
            EXPECT_FALSE(c1Attr.contains(QStringLiteral("ONP")));
            EXPECT_FALSE(c2Attr.contains(QStringLiteral("ONP")));
            ASSERT_TRUE(QFileInfo::exists(xsdTestu));
        }
        if (QFileInfo::exists(xsdTestu)) {
            EXPECT_EQ(testsupport::schemaErrors(cesta, xsdTestu), QString());
            if (testsupport::haveXmllint())
                EXPECT_EQ(testsupport::xmllintSchema(cesta, xsdTestu), QString());
        }
    }
}

// What the 2016 schema cannot carry is refused with its reason and no file:
// a period before April 2016 (that of the older schema) and a rate other than
// 10 and 20; an 11-character B.3.2 number is refused by every version.
TEST_F(KvDphClenoviaSekcieTest, RefusalsOfThe2016Schema)
{
    testsupport::installSchemas(db.folder().path());
    const struct {
        const char* co;
        const kvdph::Profil& (*profil)();
        const char* rok;
        const char* mesiac;
        const char* stvrtrok;
        const char* sql; // a change of the built rows; %1 the table
        const char* kod;
        QString ocakavane;
    } cases[] = {
        {"2015", &kvdph::profilDo2020, "2015", "12", "", nullptr, nullptr,
         QStringLiteral("Identifikácia, pole \"Obdobie\" (Obdobie): obdobie 12/2015 je pred aprílom 2016")},
        {"1st quarter 2016", &kvdph::profilDo2020, "2016", "", "1", nullptr, nullptr,
         QStringLiteral("Identifikácia, pole \"Obdobie\" (Obdobie): obdobie 1. štvrťrok 2016 je pred aprílom 2016")},
        {"March 2016", &kvdph::profilDo2020, "2016", "3", "", nullptr, nullptr,
         QStringLiteral("obdobie 3/2016 je pred aprílom 2016")},
        {"rate 5 in 2019", &kvdph::profilDo2020, "2019", "3", "", "UPDATE %1 SET SadzbaDane = 5", "A1",
         QStringLiteral("Tabuľka A.1, riadok 1, doklad F1, pole \"Sadzba dane\" (S): hodnota \"5\" nie je prípustná")},
        {"rate 5 in 2022", &kvdph::profil2021, "2022", "3", "", "UPDATE %1 SET SadzbaDane = 5", "B2",
         QStringLiteral("Tabuľka B.2, riadok 1, doklad DF2, pole \"Sadzba dane\" (S): hodnota \"5\" nie je prípustná")},
        {"B.3.2 of 11 characters in 2019", &kvdph::profilDo2020, "2019", "3", "", "UPDATE %1 SET IcDph = '20202222221'",
         "B32", QStringLiteral("Tabuľka B.3.2, riadok 1, pole \"IČ DPH dodávateľa\" (Dod): hodnota \"20202222221\"")},
        {"B.3.2 of 11 characters in 2024", &kvdph::profil2023, "2024", "3", "", "UPDATE %1 SET IcDph = '20202222221'",
         "B32", QStringLiteral("Tabuľka B.3.2, riadok 1, pole \"IČ DPH dodávateľa\" (Dod): hodnota \"20202222221\"")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.co);
        sekcie.nacitat(kOd, kDo, k.profil());
        if (k.sql)
            db.exec(QString::fromLatin1(k.sql).arg(sekcie.tabulka(QString::fromLatin1(k.kod))->sqlName()));
        const QString cesta = db.folder().filePath(QStringLiteral("kv.xml"));
        try {
            kvdph::zapisatXml(kvdph::verziaXml(k.profil().xmlRoot),
                              kvdph::HlavickaXml::zTextov(hlavickaObdobia(k.rok, k.mesiac, k.stvrtrok)), tabulky(),
                              cesta);
            ADD_FAILURE() << "written";
        } catch (const xml::InvalidDocument& e) {
            EXPECT_TRUE(e.message().contains(k.ocakavane)) << e.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(cesta));
    }
}

} // namespace
