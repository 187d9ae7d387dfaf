// The print dialog's VAT overviews beside the return of the same period:
// lines stored with types of July 2025 before it (from older files and the
// invoice import) are listed where the return takes them, so that the
// output overview's VAT is the return's output tax in every period.
#include "RozlozenieDph.h"
#include "VypocetDph2025.h"
#include "VypocetDphRozlozenia.h"

#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "ServiceU.h"
#include "TlacoveZostavy.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using dpdph::MapaRiadkov;

class PrehladDphPriznanieTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv)"
                               " VALUES (1, 1, 'základná', 20, 1)"));
    }

    void doklad(int id, int kniha, const QString& zauct, const char* typ, double zaklad, double dan,
                bool prenes = false)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct,"
                               " Zahranicne, Zalohova, Storno, OldYear) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                {id, kniha, QStringLiteral("D%1").arg(id), zauct, zauct, kniha == 50 && !prenes ? 1 : 0});
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SadzdbaDane,"
                               " SumaDPH, SadzbaDPHID, OdpDan, PrenesDanPov) VALUES ((SELECT coalesce(MAX(ID), 0) + 1"
                               " FROM tbRozpisDPH), ?, ?, ?, ?, 20, ?, 1, 0, ?)"),
                {kniha, id, QLatin1String(typ), zaklad, dan, prenes ? 1 : 0});
    }

    // The overview of the month as the print dialog asks for it, with the
    // open month another than the period's.
    QList<QVariantMap> prehlad(bool vstup, int rok, int mesiac)
    {
        auto d = std::make_unique<TFTlacoveZostavy>();
        d->setParametre(QStringLiteral("PrehladDPHDPHnaVstupeVystupe"), QStringLiteral("Zostava"), QString(),
                        {QString()});
        (vstup ? d->RadioButton_DPHnaVstupe : d->RadioButton_DPHNaVystupe)->setChecked(true);
        d->Edit_DPHnaVstupeVystupeRok->setText(QString::number(rok));
        d->ComboBox_DPHnaVstupeVystupeOd->setCurrentIndex(mesiac - 1);
        d->ComboBox_DPHnaVstupeVystupeDo->setCurrentIndex(mesiac - 1);
        const db::Statement st = d->getSqlCommandByinitIndicataor(d->iniFileIndicator);
        EXPECT_FALSE(st.sql.isEmpty());
        return db.rows(st.sql, st.positional);
    }

    static double sucet(const QList<QVariantMap>& riadky, const char* stlpec)
    {
        double s = 0;
        for (const QVariantMap& r : riadky)
            s += r.value(QLatin1String(stlpec)).toString().toDouble();
        return CService::naCenty(s);
    }
};

// The return's output tax of the month in the layout of its period.
double danNaVystupe(db::Connection& conn, int rok, int mesiac)
{
    MapaRiadkov m;
    const QString mes = QStringLiteral("%1").arg(mesiac, 2, 10, QLatin1Char('0'));
    const dpdph::Obdobie obdobie = dpdph::obdobiePary(rok, mes, QString());
    if (rok > 2025 || (rok == 2025 && mesiac >= 7)) {
        dpdph::VypocetDph2025 v(m);
        v.fillTabSheet2(conn, obdobie, QStringLiteral("1"), QStringLiteral("2"));
        v.fillTabSheet3(conn, obdobie, QStringLiteral("1"), QStringLiteral("2"));
        return dpdph::cislo(m.text(QStringLiteral("Edit_r17")));
    }
    const dpdph::Rozlozenie& r = rok >= 2021 ? dpdph::rozlozenie2021() : dpdph::rozlozenie2020();
    dpdph::VypocetDphRozlozenia(r, m).fillTabSheet2(conn, obdobie, QStringLiteral("1"), QStringLiteral("2"));
    return dpdph::cislo(m.text(rok >= 2021 ? QStringLiteral("Edit_r17") : QStringLiteral("Edit_r19")));
}

TEST_F(PrehladDphPriznanieTest, StoredTypesOfJuly2025AreListedWhereTheReturnTakesThem)
{
    const struct {
        int rok;
        int mesiac;
        double dan; // the output tax: 01, 05 and 05a, 09, 09a and 09b
    } obdobia[] = {{2020, 5, 145}, {2022, 5, 145}, {2024, 5, 145}, {2025, 3, 145}, {2025, 7, 145}};
    for (const auto& o : obdobia) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(o.mesiac).arg(o.rok).toStdString());
        db.exec(QStringLiteral("DELETE FROM tbKnihFaktur"));
        db.exec(QStringLiteral("DELETE FROM tbRozpisDPH"));
        const QString den = QDate(o.rok, o.mesiac, 10).toString(Qt::ISODate);
        doklad(1, 51, den, "01", 100, 10);
        doklad(2, 50, den, "05", 50, 10);
        doklad(3, 50, den, "05a", 200, 40);
        doklad(4, 50, den, "09", 100, 20, true);
        doklad(5, 50, den, "09a", 300, 60, true);
        doklad(6, 50, den, "09b", 100, 5, true);
        // Open at the year's last month: the period, not the open month, decides.
        CGlobalVar::instance().setUctovanyRok(QString::number(o.rok));
        CGlobalVar::instance().setUctovanyMesiacID(12);

        EXPECT_DOUBLE_EQ(danNaVystupe(db.conn(), o.rok, o.mesiac), o.dan);
        const QList<QVariantMap> vystup = prehlad(false, o.rok, o.mesiac);
        EXPECT_DOUBLE_EQ(sucet(vystup, "SumaDPH"), o.dan);

        // Each line's mark: an acquisition shows its base alone, a reverse
        // charge is in its own block, on both sides.
        for (bool vstup : {false, true}) {
            QStringList znacky;
            for (const QVariantMap& r : vstup ? prehlad(true, o.rok, o.mesiac) : vystup)
                znacky << r.value(QStringLiteral("Cislo")).toString() + QLatin1Char('|')
                              + r.value(QStringLiteral("DanT")).toString();
            znacky.sort();
            QStringList ocakavane{"D2|Z", "D3|Z", "D4|P", "D5|P", "D6|P"};
            if (!vstup)
                ocakavane.prepend(QStringLiteral("D1|T"));
            else // the received reverse charges once more as the input side lists them
                ocakavane << QStringList{"D4|T", "D5|T", "D6|T"};
            ocakavane.sort();
            EXPECT_EQ(znacky, ocakavane) << (vstup ? "input" : "output");
        }
    }
}

} // namespace
