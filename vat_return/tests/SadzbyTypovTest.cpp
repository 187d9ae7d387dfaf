// One meaning per VAT type: the return of the layout from July 2025, its page
// labels, D.1 of the control statement, the VAT-type list and the type check
// agree on the rate each type stands for.
#include "KontrolyDanTyp.h"
#include "StranyDph2025.h"
#include "VypocetDph2025.h"

#include "DataModuleSupport.h"
#include "FormTestFixture.h"
#include "SQLCommandU.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace dpdph;

namespace {

// The kind of rate the labels and D.1 speak of.
QString druhSadzby(double sadzba, const QDate& den)
{
    return sadzba == datamodule::sadzbyDph(den).zakladna ? QStringLiteral("základná") : QStringLiteral("znížená");
}

QString percent(double sadzba)
{
    return QStringLiteral("%1 %").arg(sadzba);
}

class SadzbyTypovTest : public testsupport::FormTest {
protected:
    // A cash receipt posted on zauct, issued on vystav, with one VAT line.
    void predaj(const QString& cislo, const QString& vystav, const QString& zauct, const QString& typ, double sadzba,
                double zaklad)
    {
        db.conn().runScript(CSQLCommand::instance().getInsertIntoPokladna(
            QString(), QStringLiteral("31"), QStringLiteral("True"), cislo, QString(), QString(),
            QStringLiteral("Zákazník"), QString(), QStringLiteral("Predaj"), vystav, zauct, QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QString()));
        const qint64 id = db.value(QStringLiteral("SELECT MAX(ID) FROM tbPokladna")).toLongLong();
        riadok(31, id, typ, sadzba, zaklad);
    }
    void riadok(int kniha, qint64 doklad, const QString& typ, double sadzba, double zaklad)
    {
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, SadzdbaDane, ZakladDane,"
                               " SumaDPH, OdpDan) VALUES ((SELECT coalesce(MAX(ID), 0) + 1 FROM tbRozpisDPH),"
                               " ?, ?, ?, ?, ?, ?, 0)"),
                {kniha, doklad, typ, sadzba, zaklad, zaklad * sadzba / 100});
    }
    QVariantMap d1(const QString& od, const QString& po)
    {
        const db::Statement st = CSQLCommand::instance().getSelectbTableD12025(od, po);
        const QList<QVariantMap> r = db.rows(st.sql, st.positional);
        return r.size() == 1 ? r.first() : QVariantMap();
    }
    // "Cislo/DanTyp" of the lines the domestic type check names.
    QStringList nespravne(const Obdobie& o)
    {
        QStringList out;
        const db::Statement st = dotazKontroly(Kontrola::Tuzemske, VariantaKontrol::Od07_2025, o.od, o.po);
        for (const QVariantMap& r : db.rows(st.sql, st.positional))
            out << r.value(QStringLiteral("Cislo")).toString() + QLatin1Char('/')
                       + r.value(QStringLiteral("DanTyp")).toString();
        return out;
    }
};

} // namespace

// A 23 %, a 19 % and a 5 % cash sale of July 2025, each typed by the label
// of its row: the return puts each in its row, D.1 counts the 23 % one at
// the basic rate and the other two at the reduced one, and the check is
// silent. Typed 01, the 23 % sale is named by the check.
TEST_F(SadzbyTypovTest, CashSalesAtEachRateAgreeInTheReturnAndD1)
{
    const QDate jul(2025, 7, 1);
    struct Predaj {
        const char* typ;
        double sadzba;
        double zaklad;
        const char* riadokZakladu;
        const char* riadokDane;
        const char* dan; // the row texts
    } predaje[] = {
        {"03", 23, 100, "Edit_r03", "Edit_r04", "23.00"},
        {"01a", 19, 200, "Edit_r01a", "Edit_r02a", "38.00"},
        {"01", 5, 300, "Edit_r01", "Edit_r02", "15.00"},
    };
    for (const Predaj& p : predaje)
        predaj(QStringLiteral("P") + QString::fromLatin1(p.typ), QStringLiteral("30.06.2025"),
               QStringLiteral("02.07.2025"), QString::fromLatin1(p.typ), p.sadzba, p.zaklad);
    const Obdobie o = obdobie(2025, QStringLiteral("07"), QString());

    MapaRiadkov m;
    VypocetDph2025(m).fillTabSheet2(db.conn(), o, QStringLiteral("2020123456"), QStringLiteral("1020304050"));
    for (const Predaj& p : predaje) {
        SCOPED_TRACE(p.typ);
        EXPECT_EQ(m.text(p.riadokZakladu), riadokText(p.zaklad));
        EXPECT_EQ(m.text(p.riadokDane), QString::fromLatin1(p.dan));
        // The page says the rate the row holds, in D.1's words.
        for (const char* r : {p.riadokZakladu, p.riadokDane}) {
            const QString popis = popisRiadku2025(QString::fromLatin1(r));
            EXPECT_TRUE(popis.contains(percent(p.sadzba))) << popis.toStdString();
            EXPECT_TRUE(popis.contains(druhSadzby(p.sadzba, jul) + QStringLiteral(" sadzba"))) << popis.toStdString();
        }
    }

    const QVariantMap d = d1(o.od, o.po);
    ASSERT_FALSE(d.isEmpty());
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("ZakladDaneZaklad")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("SumaDaneZaklad")).toDouble(), 23);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("ZakladDaneZnizena")).toDouble(), 500);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("SumaDaneZnizena")).toDouble(), 53);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("Obrat")).toDouble(), 676);
    EXPECT_EQ(nespravne(o), QStringList());

    // The 23 % sale typed as 01 would go to the 5 % row and D.1's reduced
    // columns: the check names it.
    db.exec(QStringLiteral("UPDATE tbRozpisDPH SET DanTyp = '01' WHERE DanTyp = '03'"));
    EXPECT_EQ(nespravne(o), QStringList{QStringLiteral("P03/01")});
}

// Every rate-bound type of the layout from July 2025: its rows' labels and
// its text in the VAT-type list name its rate, and D.1 takes it on the side
// of that rate (01 and 01a reduced, 03 basic); the acquisition and
// reverse-charge rows follow the same rates.
TEST(SadzbyTypov, LabelsTypeListAndD1AgreeOnEachTypesRate)
{
    const QDate jul(2025, 7, 1);
    const QStringList d1Znizena = {QStringLiteral("01"), QStringLiteral("01a")};
    const QStringList d1Zakladna = {QStringLiteral("03")};
    QHash<QString, QString> zoznam;
    for (const datamodule::DanovaPolozka& p : datamodule::danovePolozky())
        zoznam.insert(QString::fromUtf8(p.Typ), QString::fromUtf8(p.Popis));

    const QList<datamodule::SadzbyTypu> typy = datamodule::sadzbyTypov(datamodule::RozlozenieSadzieb::Od07_2025, jul);
    ASSERT_EQ(typy.size(), 9);
    for (const datamodule::SadzbyTypu& t : typy) {
        SCOPED_TRACE(t.typ.toStdString());
        ASSERT_EQ(t.sadzby.size(), 1);
        const double sadzba = t.sadzby.first();
        const QString druh = druhSadzby(sadzba, jul);
        // Base row "Edit_r01", tax row "Edit_r02"; "01a" -> "02a".
        const QString zaklad = QStringLiteral("Edit_r") + t.typ;
        const QString dan = QStringLiteral("Edit_r%1%2")
                                .arg(t.typ.left(2).toInt() + 1, 2, 10, QLatin1Char('0'))
                                .arg(t.typ.mid(2));
        for (const QString& r : {zaklad, dan}) {
            const QString popis = popisRiadku2025(r);
            EXPECT_TRUE(popis.contains(percent(sadzba))) << r.toStdString() << ": " << popis.toStdString();
            EXPECT_TRUE(popis.contains(druh)) << r.toStdString() << ": " << popis.toStdString();
        }
        EXPECT_TRUE(zoznam.value(t.typ).contains(druh + QStringLiteral(" sadzba"))) << zoznam.value(t.typ).toStdString();
        EXPECT_TRUE(zoznam.value(t.typ).contains(percent(sadzba))) << zoznam.value(t.typ).toStdString();
        if (d1Znizena.contains(t.typ))
            EXPECT_EQ(druh, QStringLiteral("znížená"));
        if (d1Zakladna.contains(t.typ))
            EXPECT_EQ(druh, QStringLiteral("základná"));
    }
}

// The layouts before July 2025 have one row of the reduced rates and one of
// the basic rate, with the rates of the period; the list says both.
TEST(SadzbyTypov, EarlierLayoutsTellReducedFromBasic)
{
    const struct {
        QDate den;
        QList<double> znizene;
        double zakladna;
    } obdobia[] = {
        {QDate(2025, 3, 1), {19, 5}, 23},
        {QDate(2024, 3, 1), {10, 5}, 20},
        {QDate(2015, 3, 1), {10}, 20},
        {QDate(2006, 3, 1), {}, 19},
    };
    for (const auto& o : obdobia) {
        SCOPED_TRACE(o.den.toString(Qt::ISODate).toStdString());
        QHash<QString, QList<double>> typy;
        for (const datamodule::SadzbyTypu& t : datamodule::sadzbyTypov(datamodule::RozlozenieSadzieb::Do06_2025, o.den))
            typy.insert(t.typ, t.sadzby);
        EXPECT_EQ(typy.keys().size(), 4);
        EXPECT_EQ(typy.value(QStringLiteral("01")), o.znizene);
        EXPECT_EQ(typy.value(QStringLiteral("05")), o.znizene);
        EXPECT_EQ(typy.value(QStringLiteral("03")), QList<double>{o.zakladna});
        EXPECT_EQ(typy.value(QStringLiteral("07")), QList<double>{o.zakladna});
    }
    for (const datamodule::DanovaPolozka& p : datamodule::danovePolozky()) {
        const QString typ = QString::fromUtf8(p.Typ);
        const QString popis = QString::fromUtf8(p.Popis);
        if (typ == QLatin1String("01") || typ == QLatin1String("05"))
            EXPECT_TRUE(popis.contains(QStringLiteral("do 6/2025 každá znížená"))) << popis.toStdString();
        if (typ == QLatin1String("03") || typ == QLatin1String("07"))
            EXPECT_TRUE(popis.contains(QStringLiteral("základná sadzba: 23 % od roku 2025, 20 % v rokoch 2011 – 2024")))
                << popis.toStdString();
    }
}
