// Every line a document may carry lands in a row of its period's VAT return
// and in the control statement's section of its kind, and the two filings
// agree to the cent: in May 2024 and March 2025 (the layout of 2021, whose
// rows 01, 05 and 09 take the types 01a, 05a, 09a and 09b of July 2025 as
// well) and in July 2025 (a row of each type). The type check names exactly
// the lines whose type is not the one that fits their rate in the period.
#include "SekcieKvDph.h"

#include "DataModuleSupport.h"
#include "FormTestFixture.h"
#include "KontrolyDanTyp.h"
#include "KvDphPravidla.h"
#include "RozlozenieDph.h"
#include "ServiceU.h"
#include "VypocetDph2025.h"
#include "VypocetDphRozlozenia.h"
#include "WorkTableU.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kPokladna = 31; // the seeded cash book

// The document a line of each kind is on, and the section that takes it.
enum class Doklad { Vystavena, Predaj, ZoZahranicia, PrenesenaDan };

struct Typ {
    const char* typ;
    Doklad doklad;
    const char* riadok; // the return's row type that takes the line
    const char* sekcia; // the control statement's section
};

struct Obdobie {
    const char* nazov;
    int rok;
    int mesiac;
    bool od07_2025;
    QList<Typ> typy;
};

// Each type the list offers, on the document of its kind.
QList<Typ> typyObdobia(bool od07_2025)
{
    const auto riadok = [od07_2025](const char* vlastny, const char* predtym) { return od07_2025 ? vlastny : predtym; };
    return {
        {"01", Doklad::Vystavena, "01", "A1"},
        {"01a", Doklad::Vystavena, riadok("01a", "01"), "A1"},
        {"03", Doklad::Vystavena, "03", "A1"},
        {"01", Doklad::Predaj, "01", "D1"},
        {"01a", Doklad::Predaj, riadok("01a", "01"), "D1"},
        {"03", Doklad::Predaj, "03", "D1"},
        {"05", Doklad::ZoZahranicia, "05", "B1"},
        {"05a", Doklad::ZoZahranicia, riadok("05a", "05"), "B1"},
        {"07", Doklad::ZoZahranicia, "07", "B1"},
        {"09", Doklad::PrenesenaDan, "09", "B1"},
        {"09a", Doklad::PrenesenaDan, riadok("09a", "09"), "B1"},
        {"09b", Doklad::PrenesenaDan, riadok("09b", "09"), "B1"},
    };
}

const Obdobie kObdobia[] = {
    {"máj 2024", 2024, 5, false, typyObdobia(false)},
    {"marec 2025", 2025, 3, false, typyObdobia(false)},
    {"júl 2025", 2025, 7, true, typyObdobia(true)},
};

// The base row "Edit_r01" and the tax row "Edit_r02" of a row type; "01a" -> "02a".
QString riadokZakladu(const QString& typ)
{
    return QStringLiteral("Edit_r") + typ;
}

QString riadokDane(const QString& typ)
{
    return QStringLiteral("Edit_r%1%2").arg(typ.left(2).toInt() + 1, 2, 10, QLatin1Char('0')).arg(typ.mid(2));
}

// The page-2 rows of supplies, acquisitions and reverse charge of both layouts.
const QStringList kTypyRiadkov = {"01", "01a", "03", "05", "05a", "07", "09", "09a", "09b"};

qint64 centy(const QString& text)
{
    return CService::desatinnyText(text, 2).value_or(-1);
}

class KvDphTypyObdobiaTest : public testsupport::FormTest {
protected:
    kvdph::Sekcie sekcie{db.conn()};

    void SetUp() override
    {
        db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                               " (1, 1, 'základná', 23, 1), (2, 1, 'základná', 20, 1), (3, 2, 'znížená', 19, 1),"
                               " (4, 2, 'znížená', 10, 1), (5, 2, 'znížená', 5, 1)"));
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, DicDph) VALUES (1, 'Alfa', 'SK2020654321')"));
    }

    // One posted document of the kind with one line of the type at the rate.
    void doklad(Doklad druh, const QString& datum, const QString& typ, double sadzba, double zaklad, double dan)
    {
        int kniha = kPokladna;
        if (druh == Doklad::Predaj) {
            db.exec(QStringLiteral("INSERT INTO tbPokladna (ID, DennikCislo, Prijem, Cislo, DatumVystav, DatumZauct)"
                                   " VALUES (1, ?, 1, 'P1', ?, ?)"),
                    {kPokladna, datum, datum});
        } else {
            kniha = druh == Doklad::Vystavena ? 51 : 50;
            db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, CisloDokladu,"
                                   " DatumVystav, DatumZauct, ObchPartn_FK, Zahranicne, OldYear, Zalohova, Storno)"
                                   " VALUES (1, ?, 'F1', 'F1', 'F1', ?, ?, 1, ?, 0, 0, 0)"),
                    {kniha, datum, datum, druh == Doklad::ZoZahranicia ? 1 : 0});
        }
        const int sadzbaID = db.value(QStringLiteral("SELECT ID FROM tbSadzDph WHERE Sadzba = ?"), {sadzba}).toInt();
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzbaDPHID, SadzdbaDane,"
                               " ZakladDane, SumaDPH, PrenesDanPov, OdpDan) VALUES (1, ?, 1, ?, ?, ?, ?, ?, ?, 0)"),
                {kniha, typ, sadzbaID, sadzba, zaklad, dan, druh == Doklad::PrenesenaDan ? 1 : 0});
    }

    void vymazat()
    {
        for (const char* tab : {"tbKnihFaktur", "tbPokladna", "tbRozpisDPH"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tab)));
    }

    // Page 2 of the return the program offers for the period.
    dpdph::MapaRiadkov priznanie(const Obdobie& o)
    {
        dpdph::MapaRiadkov riadky;
        const dpdph::Obdobie obd = dpdph::obdobie(o.rok, QStringLiteral("%1").arg(o.mesiac, 2, 10, QLatin1Char('0')),
                                                  QString());
        if (o.od07_2025)
            dpdph::VypocetDph2025(riadky).fillTabSheet2(db.conn(), obd, QString(), QString());
        else
            dpdph::VypocetDphRozlozenia(dpdph::rozlozenie2021(), riadky).fillTabSheet2(db.conn(), obd, QString(),
                                                                                       QString());
        return riadky;
    }

    // The control statement's member for the period, as the program chooses it.
    void kontrolnyVykaz(const Obdobie& o)
    {
        const QDate od(o.rok, o.mesiac, 1);
        const kvdph::Profil profil =
            o.rok >= 2025 ? kvdph::profil2025(kvdph::variant2025(o.rok, o.mesiac)) : kvdph::profil2023();
        const QString format = QStringLiteral("dd.MM.yyyy");
        sekcie.nacitat(od.toString(format), od.addMonths(1).toString(format), profil);
    }

    // A section's base and tax in cents, as its table holds them (D.1 at
    // both rates).
    QPair<qint64, qint64> sekcia(const QString& kod)
    {
        const QString sucty = kod == QLatin1String("D1")
            ? QStringLiteral("total(ZakladDaneZaklad) + total(ZakladDaneZnizena) AS z,"
                             " total(SumaDaneZaklad) + total(SumaDaneZnizena) AS d")
            : QStringLiteral("total(ZakladDane) AS z, total(SumaDane) AS d");
        const QVariantMap r =
            db.rows(QStringLiteral("SELECT %1 FROM %2").arg(sucty, sekcie.tabulka(kod)->sqlName())).value(0);
        return {centy(CService::sumaText(r.value(QStringLiteral("z")).toDouble())),
                centy(CService::sumaText(r.value(QStringLiteral("d")).toDouble()))};
    }

    // Whether the period's type check (foreign for the foreign document,
    // else domestic) names the line.
    bool menovany(const Obdobie& o, Doklad druh)
    {
        const dpdph::Obdobie obd = dpdph::obdobie(o.rok, QStringLiteral("%1").arg(o.mesiac, 2, 10, QLatin1Char('0')),
                                                  QString());
        const dpdph::VariantaKontrol varianta = dpdph::variantaKontrol(obd, dpdph::VariantaKontrol::Do06_2025);
        const db::Statement st = dpdph::dotazKontroly(
            druh == Doklad::ZoZahranicia ? dpdph::Kontrola::ZoZahranicia : dpdph::Kontrola::Tuzemske, varianta,
            obd.od, obd.po);
        return !db.rows(st.sql, st.positional).isEmpty();
    }
};

} // namespace

TEST_F(KvDphTypyObdobiaTest, EachTypeAtEachRateLandsInItsRowAndSectionAndTheFilingsAgree)
{
    for (const Obdobie& o : kObdobia) {
        const QDate den(o.rok, o.mesiac, 10);
        const datamodule::SadzbyDph platne = datamodule::sadzbyDph(den);
        const QList<double> sadzby = QList<double>{platne.zakladna} + platne.znizene;
        const datamodule::RozlozenieSadzieb rozlozenie = datamodule::rozlozenieSadzieb(den);
        for (const Typ& t : o.typy) {
            for (double sadzba : sadzby) {
                const QString typ = QString::fromLatin1(t.typ);
                SCOPED_TRACE(QStringLiteral("%1: %2 %3 % on %4").arg(QString::fromUtf8(o.nazov), typ).arg(sadzba).arg(
                                 QString::fromLatin1(t.sekcia))
                                 .toStdString());
                // A base with a part of a cent, and its tax on cents.
                const double zaklad = 100.005;
                const double dan = CService::naCentyDesatinne(zaklad * sadzba / 100);
                doklad(t.doklad, den.toString(Qt::ISODate), typ, sadzba, zaklad, dan);

                const dpdph::MapaRiadkov r = priznanie(o);
                kontrolnyVykaz(o);
                const QString riadok = QString::fromLatin1(t.riadok);
                const qint64 zakladCenty = 10001, danCenty = qint64(std::llround(dan * 100));
                // The line's row, and no other, holds it.
                for (const QString& iny : kTypyRiadkov) {
                    if (!o.od07_2025 && !datamodule::typPlatny(rozlozenie, iny))
                        continue;
                    EXPECT_EQ(centy(r.text(riadokZakladu(iny))), iny == riadok ? zakladCenty : 0) << iny.toStdString();
                    EXPECT_EQ(centy(r.text(riadokDane(iny))), iny == riadok ? danCenty : 0) << iny.toStdString();
                }
                // The control statement's section: the same figures to the cent.
                EXPECT_EQ(sekcia(QString::fromLatin1(t.sekcia)), qMakePair(zakladCenty, danCenty));
                // Named exactly when another type fits the rate in the period.
                EXPECT_EQ(menovany(o, t.doklad), datamodule::typPreSadzbu(rozlozenie, den, typ, sadzba) != typ);
                vymazat();
            }
        }
    }
}
