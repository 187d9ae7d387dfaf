/*
 * Turns a print's key and the state of the dialog's controls into an SQL statement, joins it to a
 * template and shows the result in a preview or the designer. Three members are shared:
 * iniFileIndicator holds the dialog's key, notEditParams the caller's parameters and params the
 * list that setSineaParametre derives from them. udajeKluca picks the statement together with the
 * values to remember. The FastReport prints then go through tlacSablonu, which loads data and
 * template before it sets variables, while tlacSineaPodlaIni and the saldokonto print hand over
 * params and so need setSineaParametre to have run first. Both paths write the chosen values to
 * the ini file after the template has loaded.
 */
#include "TlacoveZostavy.h"
#include "TlacoveZostavyInternal.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ReportCatalog.h"
#include "ReportData.h"
#include "ReportWindows.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Pads to two digits, so month 3 becomes "03" and 12 stays "12"; the "dd.MM.yyyy" texts built from
// it depend on this width.
QString dveCislice(int month)
{
    return CService::fillOustartText(QStringLiteral("0"), QString::number(month), 2);
}

// The item ledger's period: from the first day of month `od` of the year
// "rok" ("dd.MM.yyyy") ...
QString prvyDenMesiaca(int od, const QString& rok)
{
    // Month 3 and year "2024" give "01.03.2024". The year is joined on unchecked, so a bad one
    // comes to light when the text is parsed.
    return QStringLiteral("01.") + dveCislice(od) + QLatin1Char('.') + rok;
}

// ... to the first day after month `po` of the accounting year.
QDate poMesiaci(int po)
{
    // This end is exclusive: month 3 of 2024 gives 1 April 2024. Statements take it as it is,
    // while the variable FaPDateTo steps back one day to print 31 March.
    return CService::getNextMounthWithFirstDayUctYear(dveCislice(po));
}

// Text form of a tick for the template variables "syn", "skup" and "tried". It is spelled without
// the accent that the payment lists' "Áno" has.
QString ano(bool on)
{
    return on ? QStringLiteral("Ano") : QStringLiteral("Nie");
}

// Flag form of a tick for the CheckBox... variables. The VAT sides in udajeDph are written
// differently, as "-1" and "0".
QString jedna(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Marked noreturn because callers go on to use the statement as non-empty. The Exception thrown is
// among the types jeChybaTlace accepts.
[[noreturn]] void ziadneUdaje(const QString& key)
{
    throw Exception(QStringLiteral("Tlačová zostava „%1“ nemá pre zvolené hodnoty žiadne údaje.").arg(key));
}

// An invalid date gives an empty text, as QDate::toString does.
QString datum(const QDate& d)
{
    return d.toString(CService::getDateFormat());
}

// The day is dropped: 15 January 2024 becomes "01.2024". Putting "01." in front turns the text
// back into a full date.
QString mesiacRok(const QDate& d)
{
    return d.toString(QStringLiteral("MM.yyyy"));
}

// The payment and posting lists' months as chosen ("MM.yyyy") and the dates
// they cover: the first day of the first month up to the first day after
// the last one.
struct MesiaceUhrad {
    QString od;
    QString po;
    QString from;
    QString to;
};

// Whatever days are picked, whole months are covered. From 15 January to 10 March 2024 gives od
// "01.2024", po "03.2024", from "01.01.2024" and an exclusive end of 1 April 2024.
MesiaceUhrad mesiaceUhrad(const QDate& od, const QDate& po)
{
    MesiaceUhrad m{mesiacRok(od), mesiacRok(po), {}, {}};
    m.from = QStringLiteral("01.") + m.od;
    m.to = datum(CService::getNextMounthWithFirstDay(m.po));
    return m;
}

// The first row of a statement on the year database by column name; empty
// without a statement or a row.
QVariantMap prvyRiadok(const db::Statement& st)
{
    // A column that is not in the map reads back as an invalid QVariant whose text is empty, so
    // callers take values out without testing whether a row was found.
    QVariantMap row;
    if (st.sql.isEmpty())
        return row;
    db::Query q = sqlcmd::openQuery(DM_AdsConn().getAdsConnection(), st);
    if (!q.next())
        return row;
    // The values are copied out here because the query ends with this function, while the map goes
    // on to the caller.
    for (const QString& column : q.columnNames())
        row.insert(column, q.value(column));
    return row;
}

// The open accounting month by name and the year: "Január 2024".
QString otvoreneObdobie()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    // Month numbers start at 1 and the list at 0, hence the minus one: 1 picks "Január". A number
    // outside the list gives an empty name through value(), leaving a space and the year.
    return tlac::mesiace().value(gv.getUctovanyMesiacID() - 1) + QLatin1Char(' ') + gv.getUctovanyRok();
}

// The input VAT beside the VAT return for the period from..to (to
// excluded), by the law of the period's first month.
db::Statement kontrolaDphNaVstupe(const QString& from, const QString& to)
{
    // A start date that can't be parsed falls back to the accounting year and January. A start of
    // "01.07.2025" takes the 2025 statement, "01.06.2025" still the 2021 one.
    const CSQLCommand& sql = CSQLCommand::instance();
    const QDate od = CService::parseDate(from);
    const QString rok = od.isValid() ? QString::number(od.year()) : CGlobalVar::instance().getUctovanyRok();
    switch (tlac::rozlozenieDph(rok, od.isValid() ? od.month() : 1)) {
    case tlac::RozpisDphRozlozenie::Zakladne:
        return sql.getDanPriznanieVedlaDanNaVstupe(from, to);
    case tlac::RozpisDphRozlozenie::Od2021:
        return sql.getDanPriznanieVedlaDanNaVstupe2021(from, to);
    case tlac::RozpisDphRozlozenie::Od2025:
        return sql.getDanPriznanieVedlaDanNaVstupe2025(from, to);
    }
    // Reached only by a value outside the three layouts. The empty statement then counts as no
    // data further on.
    return {};
}

} // namespace

namespace tlac {

// Picks the VAT layout by year and, within 2025, by month: 2020 gives Zakladne, 2021 to June 2025
// gives Od2021, July 2025 onwards gives Od2025. Callers pass the first month of their period, so a
// period from May to August 2025 is read wholly by Od2021.
RozpisDphRozlozenie rozlozenieDph(const QString& rok, int mesiacObdobia)
{
    bool ok = false;
    int r = rok.trimmed().toInt(&ok);
    // A year that isn't a number counts as 2013 and so ends up in the basic layout.
    if (!ok)
        r = 2013;
    if (r < 2021)
        return RozpisDphRozlozenie::Zakladne;
    if (r < 2025 || (r == 2025 && mesiacObdobia <= 6))
        return RozpisDphRozlozenie::Od2021;
    return RozpisDphRozlozenie::Od2025;
}

double suma(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// Opening balance plus income less expenses: "100.10", "50.25" and "20.05" give "130.3".
QString rozdielPokladne(const QString& pocStav, const QString& prijem, const QString& vydavok)
{
    // Rounding comes before the conversion to text. Binary sums leave tails, as 0.1 + 0.2 does
    // with 0.30000000000000004, and the shortest exact form would print them.
    const double r = CService::naCenty(suma(pocStav) + suma(prijem) - suma(vydavok));
    return QString::number(r, 'f', QLocale::FloatingPointShortest);
}

} // namespace tlac

// ---- Data --------------------------------------------------------------------------------

void TFTlacoveZostavy::nazovAObec(QString& nazov, QString& obec) const
{
    // Both outputs are emptied first, so a closed master connection leaves empty texts and not
    // what the caller's variables held before.
    nazov.clear();
    obec.clear();
    TDM_AdsMaster& master = DM_AdsMaster();
    if (!master.getAdsConnection().isOpen())
        return;
    const QVariantMap record = master.loadZakladParam();
    nazov = record.value(QStringLiteral("Nazov")).toString();
    obec = record.value(QStringLiteral("Obec")).toString();
}

// Writes the chosen values to the ini file, under the key itself unless a section is given. Issued
// and advance invoices both name the section "FaV", so the later print of the two overwrites the
// other's dates.
void tlac::Udaje::zapamatat(const QString& key) const
{
    // Without a statement no print took place, and without values there is nothing to keep; the
    // ini file is then left untouched.
    if (prikaz.sql.isEmpty() || hodnoty.isEmpty())
        return;
    ini::IniFile ini(tlac::tlacDateIniPath());
    const QString section = sekcia.isEmpty() ? key : sekcia;
    for (const auto& [nazov, hodnota] : hodnoty)
        ini.writeString(section, nazov, hodnota.toString());
}

// Maps a key to its statement, the values to remember, their ini section and, for one key, a
// grouped statement. It reads the controls and writes nothing itself; storing is left to
// zapamatat. An unknown key or a required month that isn't chosen gives an empty result, which
// callers recognise by the empty sql.
tlac::Udaje TFTlacoveZostavy::udajeKluca(const QString& key) const
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        if (key == QLatin1String("ObratovaPredvaha") || key == QLatin1String("ObratovaPredvahaFr")) {
            // Combo boxes count from 0, and -1 means nothing is chosen. Adding one makes January 1
            // and turns "nothing" into 0, which the next test catches.
            const int mesiac = ComboBox_Mesiac->currentIndex() + 1;
            if (mesiac < 1)
                return {};
            const QString m = QString::number(mesiac);
            const QString nulove = QString::number(ComboBox_UctNullOrNotNull->currentIndex());
            const QString prefix = Edit_VyberUctovPodla->text().trimmed();
            return {key == QLatin1String("ObratovaPredvaha") ? sql.getHlavnaKnihaAnalyticZaObdobie(m, nulove, prefix)
                                                             : sql.getHlavnaKnihaFrAnalyticZaObdobie(m, nulove, prefix),
                    {{QStringLiteral("Mesiac"), mesiac}}};
        }
        // The statements for 13 and 14 take no choices from the page, and the "Fr" keys share
        // them. The suffix still matters, as tlacSablonu looks up the template by the same key.
        if (key == QLatin1String("ObratovaPredvaha13") || key == QLatin1String("ObratovaPredvaha13Fr"))
            return {sql.getHlavnaKnihaAnalyticZaObdobie13(), {}};
        if (key == QLatin1String("ObratovaPredvaha14") || key == QLatin1String("ObratovaPredvaha14Fr"))
            return {sql.getHlavnaKnihaAnalyticZaObdobie14(), {}};
        if (key == QLatin1String("ObratovaProtiuctovaPredvaha")) {
            const int od = ComboBox_Od->currentIndex() + 1;
            const int po = ComboBox_Mesiac->currentIndex() + 1;
            if (od < 1 || po < 1)
                return {};
            const QString prvy = prvyDenMesiaca(od, CGlobalVar::instance().getUctovanyRok());
            const QString posledny = poMesiaci(po).toString(CService::getDateFormat());
            // Number of months before the period: April to June 2024 passes "01.04.2024", 1 July
            // 2024 as the exclusive end, and "3".
            const QString mesiacov = QString::number(od - 1);
            // The last member holds the grouped form, which udajeTlace prefers. The plain
            // statement must be filled as well, since the print methods test that one to decide
            // whether there are data.
            return {sql.getObratovaProtiuctovaPredvaha(prvy, posledny, mesiacov),
                    {{QStringLiteral("Mesiac"), po}, {QStringLiteral("MesiacOd"), od}},
                    {},
                    sql.getObratovaProtiuctovaPredvahaPoUctoch(prvy, posledny, mesiacov)};
        }
        if (key == QLatin1String("HlavnaKnihaZaObdobie")) {
            const int od = ComboBox_HlavknhMesOd->currentIndex() + 1;
            const int po = ComboBox_HlavknhMesDo->currentIndex() + 1;
            return {sql.getHlavnaKnihaZaObdobie(od, po), {{QStringLiteral("Od"), od}, {QStringLiteral("Do"), po}}};
        }
        // A parameter the caller didn't give reads as empty text, because value() checks the range
        // where at() would not.
        const auto p = [this](int i) { return notEditParams.value(i); };
        // The three invoice lists share one pair of date fields. The dates go to the statement and
        // to the ini file in the same text form.
        if (tlac::jeJeden(key, {"PrijateFaktZaObdobie", "VystaveneFaktZaObdobie", "ZalohoveFaktZaObdobie"})) {
            const QString od = datum(DTP_FaPDateFrom->date());
            const QString po = datum(DTP_FaPDateTo->date());
            const QList<std::pair<QString, QVariant>> obdobie{{QStringLiteral("od"), od}, {QStringLiteral("do"), po}};
            if (key == QLatin1String("PrijateFaktZaObdobie"))
                return {sql.getTlacPrijateFaktZaObdobie(od, po), obdobie, QStringLiteral("FaP")};
            if (key == QLatin1String("VystaveneFaktZaObdobie"))
                return {sql.getTlacvystaveneFaktZaObdobie(od, po), obdobie, QStringLiteral("FaV")};
            return {sql.getTlacZalohoveFaktZaObdobie(od, po), obdobie, QStringLiteral("FaV")};
        }
        if (key == QLatin1String("PokladKnihaZaObdobie")) {
            const QString od = datum(DTP_OdPokladKniha->date());
            const QString po = datum(DTP_DoPokladKniha->date());
            return {sql.getTlacPokladKnihaZaObdobie(p(0), od, po),
                    {{QStringLiteral("od"), od}, {QStringLiteral("do"), po}},
                    QStringLiteral("Pok")};
        }
        if (key == QLatin1String("KontaZaObdobie"))
            return {sql.getTlacKonta(p(0), p(1), p(2)), {}};
        if (key == QLatin1String("KontVyrovRozpoctu"))
            return {sql.getTlacKontVyrovRozpoctu(), {}};
        if (key == QLatin1String("PrehladUctovDennikByDennikFK"))
            return {sql.getTlacPrehladUctovDennikaByDennikFK2(p(0)), {}};
        if (key == QLatin1String("PrehladUctovDennikByDennikFKWithOutRozp"))
            return {sql.getTlacPrehladUctovDennikaByDennikFKWithOutRozp(p(0)), {}};
        if (tlac::jeJeden(key, {"PrehladUctovDennikByDennikUzav13", "PrehladUctovDennikByDennikUzav14"}))
            return {tlac::bezNulovychZapisov(sql.getTlacPrehladUctovDennikaByDennikFKUzav(p(0), p(1))), {}};
        if (tlac::jeJeden(key, {"PrehladDPHDPHnaVstupe", "PrehladDPHDPHnaVystupe"}))
            return udajeDph(key);
        if (key == QLatin1String("uctovaOsova")) {
            db::Statement st = sql.gettbUctOsnova2(QString());
            // The order is added to the finished text, so the statement must keep the alias ru and
            // must not end in an ORDER BY of its own.
            st.sql += QStringLiteral(" ORDER BY ru.SyntUcet, ru.AnalyUcet");
            return {st, {}};
        }
        if (key == QLatin1String("DanPrikazProtokol"))
            return {sql.danpriznanieProtokoll(p(0), p(1)), {}};
        if (key == QLatin1String("DanPriznanieVedlaDanNaVstupe"))
            return {kontrolaDphNaVstupe(p(0), p(1)), {}};
        if (key == QLatin1String("TlacPodlaDokladov"))
            return {sql.getTlacPodlaDokladovZauctoUhradFaktury(p(0)), {}};
        if (tlac::jeJeden(key, {"SaldoKontoDodavatelia", "SaldoKontoOdberatelia"}))
            return udajeSaldokonta(key);
        if (tlac::jeJeden(key, {"PrehladSucetBankaMaDatDalPodlaCisla", "PrehladSucetPokladnaMaDatDalPodlaCisla"}))
            return {sql.getTlacSucetMadatDalBankaPokladnaPodlaCislo(
                        p(0), QString::number(CGlobalVar::instance().getUctovanyMesiacID())),
                    {}};
        if (tlac::jeJeden(key, {"TlacZoznamUhrad311", "TlacZoznamZauct311", "TlacZoznamUhrad321",
                                "TlacZoznamZauct321"}))
            return udajeUhradZauct(key);
        if (key == QLatin1String("BuducorocneFaktury"))
            return {sql.getBuducorocneFaktury(), {}};
        if (key == QLatin1String("Upomienka"))
            return {sql.getTlacUponienka(p(0)), {}};
        if (key == QLatin1String("pocStavy")) {
            db::Statement st = sql.getTbUctOsnovaPocStav2(QString());
            // Same dependence as for the chart of accounts, here on the alias rp.
            st.sql += QStringLiteral(" ORDER BY rp.SyntUcet, rp.AnalyUcet");
            return {st, {}};
        }
        // The two sorted lists go by the dialog's key as well: their order
        // is the position on the dialog's page (-1 when none is chosen).
        const QString& zoznam = tlac::jeJeden(key, {"ZozPredKont", "ZozObchPart"}) ? key : iniFileIndicator;
        // A key that matched no branch above can still end here: if it isn't one of the two list
        // names, the dialog's own key decides.
        if (zoznam == QLatin1String("ZozPredKont"))
            return {sql.getTlacZozPredKont(ComboBox_ZozPredKontTri->currentIndex()), {}};
        if (zoznam == QLatin1String("ZozObchPart"))
            return {sql.getTlacZozObchPart(ComboBox_ZozObchPartTri->currentIndex()), {}};
        return {};
    } catch (const Exception& e) {
        // Adds the place to an Exception and throws it on. Other exception types pass through here
        // unchanged.
        throw Exception(locatedMessage(tlac::location("getSqlCommandByinitIndicataor"), e));
    }
}

// Builds the VAT breakdown for a span of months in the year typed on the page. The key decides
// between input and output tax, the first month decides the layout.
tlac::Udaje TFTlacoveZostavy::udajeDph(const QString& key) const
{
    const int od = ComboBox_DPHnaVstupeVystupeOd->currentIndex() + 1;
    const int po = ComboBox_DPHnaVstupeVystupeDo->currentIndex() + 1;
    if (od < 1 || po < 1)
        return {};
    // From the first day of "od" to the first day after "do", in the year shown.
    const QString rok = Edit_DPHnaVstupeVystupeRok->text().trimmed();
    const QString from = prvyDenMesiaca(od, rok);
    // December needs no special case because the month is added to a real date: "01.12.2024"
    // becomes 1 January 2025. If the typed year can't be parsed, the end stays empty.
    const QDate posledny = CService::parseDate(prvyDenMesiaca(po, rok));
    const QString to = posledny.isValid() ? datum(posledny.addMonths(1)) : QString();

    const CSQLCommand& sql = CSQLCommand::instance();
    const bool vstup = key == QLatin1String("PrehladDPHDPHnaVstupe");
    db::Statement st;
    // The types of the months chosen, as their return takes them.
    switch (tlac::rozlozenieDph(rok, od)) {
    case tlac::RozpisDphRozlozenie::Zakladne:
        st = vstup ? sql.getTlacRozpisDPHNaVstupe(from, to) : sql.getTlacRozpisDPHNaVystupe(from, to);
        break;
    case tlac::RozpisDphRozlozenie::Od2021:
        st = vstup ? sql.getTlacRozpisDPHNaVstupe2021(from, to) : sql.getTlacRozpisDPHNaVystupe2021(from, to);
        break;
    case tlac::RozpisDphRozlozenie::Od2025:
        st = vstup ? sql.getTlacRozpisDPHNaVstupe2025(from, to) : sql.getTlacRozpisDPHNaVystupe2025(from, to);
        break;
    }
    // These flags go to the ini file and don't affect the statement, whose side was settled by the
    // key above.
    const auto strana = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    // Both VAT keys name the same section, so one set of months and sides is remembered for the
    // page whichever of the two was printed.
    return {st,
            {{QStringLiteral("DPHnaVstupe"), strana(RadioButton_DPHnaVstupe->isChecked())},
             {QStringLiteral("DPHnaVystupe"), strana(RadioButton_DPHNaVystupe->isChecked())},
             {QStringLiteral("od"), od},
             {QStringLiteral("do"), po}},
            QStringLiteral("PrehladDPHDPHnaVstupeVystupe")};
}

// Reads the saldokonto page as it stands. The overdue limits and the IČO are passed on unchecked;
// tlacSaldoKontoFastRep checks them before it gets here.
tlac::Udaje TFTlacoveZostavy::udajeSaldokonta(const QString& key) const
{
    const QString od = mesiacRok(DTP_SaldokontoOd->date());
    const QString po = mesiacRok(DTP_SaldokontoDo->date());
    const QString from = QStringLiteral("01.") + od;
    // Exclusive end again: a last month of "03.2024" gives 1 April 2024, so all of March falls
    // within the range.
    const QString to = datum(CService::getNextMounthWithFirstDay(po));
    const QString uhrad = ComboBox_Uhrad->currentText();
    const QString ciastUhrad = ComboBox_CiastUhrad->currentText();
    const QString neuhrad = ComboBox_Neuhrad->currentText();
    const QString dniOd = Edit_PosplatnostiOd->text();
    const QString dniDo = Edit_PosplatnostiDo->text();
    const QString ico = Edit_SaldokontoICO->text();
    // The day comes from CGlobalVar and not from the system clock directly, as does the fallback
    // day for KontaZaObdobie.
    const QDate dnes = CGlobalVar::instance().today();

    const CSQLCommand& sql = CSQLCommand::instance();
    const db::Statement st = key == QLatin1String("SaldoKontoDodavatelia")
        ? sql.getTlacSaldoKontoDodavatelia(from, to, uhrad, ciastUhrad, neuhrad, dniOd, dniDo, ico, dnes)
        : sql.getTlacSaldoKontoOdberatelia(from, to, uhrad, ciastUhrad, neuhrad, dniOd, dniDo, ico, dnes);
    // The payment states by item number: 1 "Áno", 2 "Nie", 0 none.
    return {st,
            {{QStringLiteral("od"), od},
             {QStringLiteral("do"), po},
             {QStringLiteral("Uhrad"), ComboBox_Uhrad->currentIndex() + 1},
             {QStringLiteral("Ciastuhrad"), ComboBox_CiastUhrad->currentIndex() + 1},
             {QStringLiteral("Neuhrad"), ComboBox_Neuhrad->currentIndex() + 1},
             {QStringLiteral("PosplatnostiOd"), dniOd},
             {QStringLiteral("PosplatnostiDo"), dniDo},
             {QStringLiteral("ICO"), ico}}};
}

// Chooses among the four lists of payments and postings. The last branch has no test of its own,
// so a further key let in by udajeKluca would get the 321 postings unless it is given a branch
// here.
tlac::Udaje TFTlacoveZostavy::udajeUhradZauct(const QString& key) const
{
    const MesiaceUhrad m = mesiaceUhrad(DTP_DtUhrOd->date(), DTP_DtUhrDo->date());
    const CSQLCommand& sql = CSQLCommand::instance();
    db::Statement st;
    if (key == QLatin1String("TlacZoznamUhrad311"))
        st = sql.getTlacUhrada311By(m.from, m.to);
    else if (key == QLatin1String("TlacZoznamZauct311"))
        st = sql.getTlacZauctovanie311By(m.from, m.to);
    else if (key == QLatin1String("TlacZoznamUhrad321"))
        st = sql.getTlacUhrada321By(m.from, m.to);
    else
        st = sql.getTlacZauctovanie321By(m.from, m.to);
    // What is remembered is the months as chosen, such as "03.2024", and not the exclusive end the
    // statement got.
    return {st, {{QStringLiteral("od"), m.od}, {QStringLiteral("do"), m.po}}};
}

// Gives out the bare statement and stores the chosen values at once. The print methods call
// udajeKluca themselves instead, so that they can put off storing until the template has loaded.
db::Statement TFTlacoveZostavy::getSqlCommandByinitIndicataor(const QString& key)
{
    const tlac::Udaje udaje = udajeKluca(key);
    udaje.zapamatat(key);
    return udaje.prikaz;
}

// Fills the template's variables by the dialog's active page, or by the key when there is no page
// (-1). Some of the values need queries of their own, run through prvyRiadok.
void TFTlacoveZostavy::setFastRepVariables(report::Report& rep)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    const CSQLCommand& sql = CSQLCommand::instance();
    const auto p = [this](int i) { return notEditParams.value(i); };
    // Must run after "org" gets its general text below, because it replaces that variable with the
    // place from the master record.
    const auto organizacia = [this, &rep] {
        QString nazov, obec;
        nazovAObec(nazov, obec);
        rep.setVariable(QStringLiteral("orgNazov"), nazov);
        rep.setVariable(QStringLiteral("org"), obec);
    };
    rep.setVariable(QStringLiteral("org"), gv.getTxtOrganizacia());
    rep.setVariable(QStringLiteral("pata"), gv.getTextTlacPata());

    switch (activePageIndex()) {
    case -1: {
        const QString& k = iniFileIndicator;
        if (tlac::jeJeden(k, {"PokladnaVydavkovy", "PokladnaPrijmovy"})) {
            // The sum passes through text and tlac::suma, so a missing row or an empty sum is
            // spelled out as zero.
            const QVariant suma = prvyRiadok(sql.getSumSDphPokladna(p(0))).value(QStringLiteral("SumSDph"));
            rep.setVariable(QStringLiteral("sumaSlovom"), CService::fEurSlovom(tlac::suma(suma.toString())));
            rep.setVariable(QStringLiteral("sysForDatTim"), gv.getGloSysForDatTim());
            // The footer's date and time of printing; a payer's voucher is a
            // simplified invoice and names the organisation's IČ DPH.
            rep.setVariable(QStringLiteral("datumTlace"),
                            QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
            rep.setVariable(QStringLiteral("platcaDPH"), gv.getIsPlatcaDPH() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (tlac::jeJeden(k, {"PrehladSucetBankaMaDatDalPodlaCisla", "PrehladSucetPokladnaMaDatDalPodlaCisla"})) {
            // The cash template gets what the bank one gets.
            rep.setVariable(QStringLiteral("obdobie"), otvoreneObdobie());
            organizacia();
        } else if (k == QLatin1String("DanPriznanieVedlaDanNaVstupe")) {
            // p(1) is the first day after the period: it ends the day before.
            const QDate po = CService::parseDate(p(1).trimmed());
            rep.setVariable(QStringLiteral("obdobieOd"), p(0));
            // With p(1) as "01.04.2024" the print shows 31 March 2024. A text that isn't a date is
            // printed as it came.
            rep.setVariable(QStringLiteral("obdobieDo"), po.isValid() ? datum(po.addDays(-1)) : p(1));
        }
        break;
    }
    case tlac::PrijFaktZaObdobie:
        rep.setVariable(QStringLiteral("FaPDateFrom"), datum(DTP_FaPDateFrom->date()));
        rep.setVariable(QStringLiteral("FaPDateTo"), datum(DTP_FaPDateTo->date()));
        break;
    case tlac::PokladnicnaKniha: {
        // Book p(0) with the opening balance p(1); its sums from January to
        // the month of the last day.
        const QString kniha = p(0);
        const QString pocStav = p(1);
        // Just the month number of the last day goes in, so 10 March and 31 March give the same
        // sums.
        const QVariantMap sumy = prvyRiadok(sql.getPokladKnihaAllPrijemVydavok(
            kniha, QStringLiteral("1"), QString::number(DTP_DoPokladKniha->date().month()),
            SQLCommandReports::EqualsSignal::Inclusive));
        const QString prijem = sumy.value(QStringLiteral("Prijem")).toString();
        const QString vydavok = sumy.value(QStringLiteral("Vydavok")).toString();
        QString nazov, obec;
        nazovAObec(nazov, obec);
        rep.setVariable(QStringLiteral("pokladnaMeno"),
                        prvyRiadok(sql.getNazovPokladneByCislo(kniha)).value(QStringLiteral("Nazov")).toString());
        rep.setVariable(QStringLiteral("Prijem"), prijem);
        rep.setVariable(QStringLiteral("Vydavok"), vydavok);
        rep.setVariable(QStringLiteral("obdobieOd"), datum(DTP_OdPokladKniha->date()));
        rep.setVariable(QStringLiteral("obdobieDo"), datum(DTP_DoPokladKniha->date()));
        rep.setVariable(QStringLiteral("orgNazov"), nazov);
        rep.setVariable(QStringLiteral("pocStav"), pocStav);
        // Worked out from the same three texts that are printed beside it, so the difference
        // agrees with the figures shown.
        rep.setVariable(QStringLiteral("Rozdiel"), tlac::rozdielPokladne(pocStav, prijem, vydavok));
        break;
    }
    case tlac::ObratovaPredvaha: {
        rep.setVariable(QStringLiteral("obdobie"), ComboBox_Mesiac->currentText() + QLatin1Char(' ') + Edit_Rok->text());
        organizacia();
        const QString& k = iniFileIndicator;
        // The French prints come this way too: tlacObratovaPredvahaFastRep adds "Fr" to its local
        // data key and leaves iniFileIndicator without it.
        if (k == QLatin1String("ObratovaPredvaha") || k == QLatin1String("ObratovaPredvaha13")
            || k == QLatin1String("ObratovaPredvaha14")) {
            rep.setVariable(QStringLiteral("CheckBoxPocStav"), jedna(CheckBox_PocStav->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxMesacStav"), jedna(CheckBox_MesacStav->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxRocStav"), jedna(CheckBox_RocStav->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxZostatok"), jedna(CheckBox_Zostatok->isChecked()));
            rep.setVariable(QStringLiteral("CheckBoxNewPageByTried"), jedna(CheckBox_NewPageByTried->isChecked()));
        } else if (k == QLatin1String("ObratovaProtiuctovaPredvaha")) {
            // The period is printed with both ends included: March to June 2024 shows 1 March and,
            // after a day is taken off the exclusive end, 30 June.
            rep.setVariable(QStringLiteral("FaPDateFrom"),
                            prvyDenMesiaca(ComboBox_Od->currentIndex() + 1, Edit_Rok->text()));
            rep.setVariable(QStringLiteral("FaPDateTo"),
                            datum(poMesiaci(ComboBox_Mesiac->currentIndex() + 1).addDays(-1)));
        }
        break;
    }
    case tlac::KontaZaObdobie: {
        // p(2) is the first day after the period: the period ends the day before.
        const QDate po = CService::parseDate(p(2).trimmed());
        rep.setVariable(QStringLiteral("dtOd"), p(1));
        // If p(2) can't be parsed, today stands in for it and the period is shown as ending
        // yesterday.
        rep.setVariable(QStringLiteral("dtDo"), datum((po.isValid() ? po : gv.today()).addDays(-1)));
        rep.setVariable(QStringLiteral("SU"), p(3));
        rep.setVariable(QStringLiteral("AU"), p(4));
        rep.setVariable(QStringLiteral("NazovPolozky"), p(5));
        organizacia();
        // The opening balance is looked up with the same first three parameters as the rows in
        // udajeKluca, so both speak of the same account and period.
        rep.setVariable(QStringLiteral("PocStav"), prvyRiadok(sql.getPocStavFromUctOsnova(p(0), p(1), p(2)))
                                                       .value(QStringLiteral("PocStav"))
                                                       .toString()
                                                       .trimmed());
        break;
    }
    case tlac::PrehladUctovDennik:
        organizacia();
        rep.setVariable(QStringLiteral("DennikMeno"), menoDennika());
        rep.setVariable(QStringLiteral("obdobie"), otvoreneObdobie());
        break;
    case tlac::PrehladDPHDPHnaVstupeVystupe: {
        const QString rok = Edit_DPHnaVstupeVystupeRok->text();
        // The same two names carry full dates on the invoice page. Here they hold the combo box
        // text and the year: "03" and "2024" give "03.2024".
        rep.setVariable(QStringLiteral("FaPDateFrom"),
                        ComboBox_DPHnaVstupeVystupeOd->currentText() + QLatin1Char('.') + rok);
        rep.setVariable(QStringLiteral("FaPDateTo"),
                        ComboBox_DPHnaVstupeVystupeDo->currentText() + QLatin1Char('.') + rok);
        break;
    }
    // Pages without variables of their own keep just the "org" and "pata" set at the top.
    default:
        break;
    }
}

QString TFTlacoveZostavy::menoDennika() const
{
    // The journals' numbers are stored in two digits: "05".
    const QString cislo = CService::fillOustartText(QStringLiteral("0"), notEditParams.value(0).trimmed(), 2);
    // An unknown journal gives an empty name and no error.
    return prvyRiadok(CSQLCommand::instance().getNazovDennikaByCislo(cislo)).value(QStringLiteral("Nazov")).toString();
}

// Builds the positional list that templates read as #0, #1 and so on. A template knows a value by
// its place alone, so inserting or reordering items shifts what existing templates print.
void TFTlacoveZostavy::setSineaParametre()
{
    // Starting again from notEditParams lets the method run repeatedly without adding the
    // organisation and footer twice.
    params = notEditParams;
    const CGlobalVar& gv = CGlobalVar::instance();
    const int strana = activePageIndex();
    const bool osnova = strana < 0 && tlac::jeJeden(iniFileIndicator, {"pocStavy", "uctovaOsova"});
    const bool sOrganizaciou = osnova || strana == tlac::KontVyrovRozpoctu || strana == tlac::PrehladUctovDennik
        || strana == tlac::Saldokonto || strana == tlac::HlavnaKnihaZaObdobie;
    // The other pages keep the caller's parameters as they are.
    if (!sOrganizaciou)
        return;
    // Read after the early return, so pages that don't print the organisation cause no query on
    // the master database.
    QString nazov, obec;
    nazovAObec(nazov, obec);
    const QString pata = gv.getTextTlacPata();
    if (osnova) {
        // Replaces the caller's parameters, whereas most of the pages below append to them.
        params = QStringList{nazov + QStringLiteral(" - ") + obec, gv.getUctovanyRok(), pata};
        return;
    }
    switch (strana) {
    case tlac::KontVyrovRozpoctu:
        // Appended after whatever the caller gave: with one caller parameter at #0, the name
        // becomes #1, the place #2, the period #3 and the footer #4.
        params << nazov << obec << otvoreneObdobie() << pata;
        break;
    case tlac::PrehladUctovDennik:
        params << nazov << obec << otvoreneObdobie() << menoDennika() << pata;
        break;
    case tlac::Saldokonto:
        params << nazov << obec << mesiacRok(DTP_SaldokontoOd->date()) << mesiacRok(DTP_SaldokontoDo->date()) << pata;
        break;
    case tlac::HlavnaKnihaZaObdobie: {
        const QString rok = Edit_HlavnaKnihaZaObdobieRok->text();
        // Replaces the list, so the period is at #0. Combo box texts "01" and "03" with the year
        // "2024" give "01.2024 - 03.2024".
        params = QStringList{ComboBox_HlavknhMesOd->currentText() + QLatin1Char('.') + rok + QStringLiteral(" - ")
                                 + ComboBox_HlavknhMesDo->currentText() + QLatin1Char('.') + rok,
                             nazov, obec, pata};
        break;
    }
    default:
        break;
    }
}

// ---- Prints --------------------------------------------------------------------------------

namespace {

// The data of the key's statement as "frxDBDataset1" (or another set); no
// statement, no report.
void nacitatUdaje(report::Report& rep, const db::Statement& st, const QString& key,
                  const QString& dataSet = QStringLiteral("frxDBDataset1"))
{
    if (st.sql.isEmpty())
        ziadneUdaje(key);
    // The set is handed over to the report under the name by which the template refers to it.
    rep.setDataSet(dataSet, std::make_unique<report::QueryDataSet>(DM_AdsConn().getAdsConnection(), st));
}

// The key's rows for a print: in groups where the key reads them so.
std::unique_ptr<report::DataSet> udajeTlace(const tlac::Udaje& udaje)
{
    const db::Connection& conn = DM_AdsConn().getAdsConnection();
    // The grouped form wins wherever it is filled; in udajeKluca that is the case for
    // ObratovaProtiuctovaPredvaha.
    if (!udaje.poSkupinach.rows.sql.isEmpty())
        return std::make_unique<report::GroupedQueryDataSet>(conn, udaje.poSkupinach);
    return std::make_unique<report::QueryDataSet>(conn, udaje.prikaz);
}

} // namespace

namespace tlac {

// Tells whether a print method may wrap the error with its place. On false the callers use a bare
// throw, which passes the original object on with its type intact.
bool jeChybaTlace(const std::exception& e)
{
    // A refusal with its code (a template or picture another user could
    // have changed, a link) is shown as its sentence, never in a trail.
    if (!platform::refusalCodeOf(e).isEmpty())
        return false;
    // The pointer form of dynamic_cast gives null for a type that doesn't match, so the kinds can
    // be tried one after another. Other types, std::bad_alloc for instance, give false.
    return dynamic_cast<const Exception*>(&e) || dynamic_cast<const report::CatalogError*>(&e)
        || dynamic_cast<const report::TemplateError*>(&e) || dynamic_cast<const report::ReportError*>(&e)
        || dynamic_cast<const platform::InOutError*>(&e);
}

QString pracovnaSablona(const QString& file)
{
    const CGlobalVar& gv = CGlobalVar::instance();
    // The shipped folder goes first and the program's report folder second. Both are plain paths,
    // so swapping them would still compile.
    return report::workingTemplate(platform::shippedPath(gv.getDefReportPath()),
                                   platform::programPath(gv.getReportPath()), file);
}

// Finds the key's template through a catalogue. The catalogue itself is read from the shipped
// folder; just the file name it gives goes through pracovnaSablona.
QString sablona(const QString& katalog, const QString& key)
{
    const QString shipped = platform::shippedPath(CGlobalVar::instance().getDefReportPath());
    return pracovnaSablona(report::catalogTemplateFile(shipped + QLatin1Char('/') + katalog, key));
}

void ukaz(TFTlacoveZostavy* dialog, report::Report& rep, const QString& path, int mode)
{
    // The footer every print carries, whichever path made the report.
    rep.setVariable(QStringLiteral("pata"), CGlobalVar::instance().getTextTlacPata());
    // Mode 2 opens the designer, which also needs the template's path; other values give the
    // preview.
    if (mode == 2)
        report::showDesigner(rep, path, dialog);
    else
        report::showPreview(rep, dialog->windowTitle(), dialog);
}

} // namespace tlac

using tlac::jeChybaTlace;
using tlac::sablona;
using tlac::ukaz;

// Common course of the FastReport prints. The data key chooses both the statement and the
// template. dalsieUdaje may be empty and is tested, but premenne is called untested and must be
// given.
void TFTlacoveZostavy::tlacSablonu(int mode, const QString& dataKey,
                                   const std::function<void(report::Report&)>& dalsieUdaje,
                                   const std::function<void(report::Report&)>& premenne)
{
    // The template is looked up before the wait cursor and the query, so an error in the lookup
    // costs no database work.
    const QString path = sablona(QStringLiteral("FastReport.ini"), dataKey);
    ui::WaitCursor cursor;
    report::Report rep;
    const tlac::Udaje udaje = udajeKluca(dataKey);
    // The message names the dialog's key and not the data key, so a "Fr" suffix doesn't appear in
    // it.
    if (udaje.prikaz.sql.isEmpty())
        ziadneUdaje(iniFileIndicator);
    rep.setDataSet(QStringLiteral("frxDBDataset1"), udajeTlace(udaje));
    if (dalsieUdaje)
        dalsieUdaje(rep);
    // Data sets are in place before the template loads, and the variables follow after it. Both
    // callbacks are tied to this order.
    rep.loadFromFile(path);
    premenne(rep);
    // Stored only now, so a template that fails to load or a variable that can't be worked out
    // leaves the previously remembered values alone.
    udaje.zapamatat(dataKey);
    // The pointer is put back before the window opens; the guard's own end would come only after
    // ukaz returns.
    cursor.restore();
    ukaz(this, rep, path, mode);
}

void TFTlacoveZostavy::tlacFastRepPodlaIni(int mode)
{
    const QString key = iniFileIndicator;
    // A key whose data are not built yet says so.
    if (!jeSmerovany(key))
        tlac::nedostupna(key);
    try {
        tlacSablonu(mode, key, {}, [this](report::Report& rep) { setFastRepVariables(rep); });
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        // The text is put together here from the message, the exception's class name and the
        // place, where the neighbouring methods use rethrowWrapped.
        throw Exception(platform::exceptionMessage(e) + QStringLiteral("  -  ") + platform::exceptionClassName(e)
                        + tlac::location("tlacFastRepPodlaIni"));
    }
}

// Prints the trial balance, with the second account names where allowed. The choice is made
// through the data key, which changes statement and template together.
void TFTlacoveZostavy::tlacObratovaPredvahaFastRep(int mode)
{
    const QString key = iniFileIndicator;
    try {
        // The second names only for the two firms that have them, when ticked
        // and when the chart has their column.
        const CGlobalVar& gv = CGlobalVar::instance();
        const auto maNazvyFr = [] {
            const QList<db::ColumnInfo> columns =
                DM_AdsConn().getAdsConnection().columns(QStringLiteral("tbUctOsnova"));
            return std::any_of(columns.cbegin(), columns.cend(), [](const db::ColumnInfo& c) {
                return c.name.compare(QLatin1String("NazovPolozkyFr"), Qt::CaseInsensitive) == 0;
            });
        };
        // The column check comes last on purpose: && stops at the first false, so the chart's
        // columns are read from the database only when the firm and the tick already allow the
        // French names.
        const bool francuzsky = (gv.getIsIcoEqualsWithPirsonelIco() || gv.getIsIcoEqualsWithQuintaraIco())
            && CheckBox_PrintFr->isChecked() && maNazvyFr();
        const QString dataKey = francuzsky ? key + QStringLiteral("Fr") : key;

        tlacSablonu(mode, dataKey, {}, [this](report::Report& rep) {
            setFastRepVariables(rep);
            rep.setVariable(QStringLiteral("syn"), ano(CheckBox_SynUct->isChecked()));
            rep.setVariable(QStringLiteral("skup"), ano(CheckBox_Skup->isChecked()));
            rep.setVariable(QStringLiteral("tried"), ano(CheckBox_Tried->isChecked()));
            // Runs in the variables step, after the template has loaded, so a print that fails
            // earlier doesn't store the ticks.
            saveObratovaPredvahaCheckBoxes();
        });
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        rethrowWrapped(e, tlac::location("tlacObratovaPredvahaFastRep"));
    }
}

void TFTlacoveZostavy::tlacSaldoKontoFastRep(int mode)
{
    // A value typed without leaving its field (or left by this click) is
    // checked here, once.
    checks_->dropPending();
    // The first failed check ends the print quietly, with no exception from here and before any
    // query. Later checks are then not run.
    if (!checkPosplatnostiOd() || !checkPosplatnostiDo() || !checkSaldokontoIco())
        return;
    try {
        // Uses params and not setFastRepVariables, so the list must have been built by
        // setSineaParametre for the present state of the page.
        tlacSablonu(mode, iniFileIndicator, {}, [this](report::Report& rep) {
            // The page's list by position: the variables "0", "1", ... and, since
            // a template names a variable by a letter first, the parameters #0, #1, ...
            for (qsizetype i = 0; i < params.size(); ++i)
                rep.setVariable(QString::number(i), params.at(i));
            rep.setParameters(params);
        });
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        rethrowWrapped(e, tlac::location("tlacSaldoKontoFastRep"));
    }
}

void TFTlacoveZostavy::tlacZoznamUhradZauctFastRep(int mode)
{
    try {
        tlacSablonu(mode, iniFileIndicator, {}, [this](report::Report& rep) {
            setFastRepVariables(rep);
            // The months are worked out again from the two date fields that udajeUhradZauct read,
            // by the same function, so the heading follows the rows.
            const MesiaceUhrad m = mesiaceUhrad(DTP_DtUhrOd->date(), DTP_DtUhrDo->date());
            rep.setVariable(QStringLiteral("obdobie"), m.from + QStringLiteral(" - ") + m.to);
        });
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        rethrowWrapped(e, tlac::location("tlacZoznamUhradZauctFastRep"));
    }
}

void TFTlacoveZostavy::tlacPrehladSucetFastRep(int mode)
{
    try {
        // The second data set goes in through dalsieUdaje because it has to be there before the
        // template loads. If its statement is empty, nacitatUdaje throws and the whole print
        // stops.
        tlacSablonu(
            mode, iniFileIndicator,
            [this](report::Report& rep) {
                // The balance of the synthetic account, one row.
                nacitatUdaje(rep, CSQLCommand::instance().getZostatokSyntUctu(notEditParams.value(0)),
                             iniFileIndicator, QStringLiteral("frxDBDataset2"));
            },
            [this](report::Report& rep) { setFastRepVariables(rep); });
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        throw Exception(platform::exceptionMessage(e) + QStringLiteral("  -  ") + platform::exceptionClassName(e)
                        + tlac::location("tlacPrehladSucetFastRep"));
    }
}

// Screen area to the right of the menu panel for the Sinea windows. On the fallback screen with
// the panel's edge at x = 200, a preview gets (200, 0) to (1279, 749): QRect::bottom() of a height
// of 800 is 799, less 50.
QRect TFTlacoveZostavy::sineaArea(int mode) const
{
    const QScreen* s = screen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1280, 800);
    // The panel's edge is mapped to global coordinates because the screen's geometry is given in
    // them too.
    const int left = Panel_Menu->mapToGlobal(QPoint(Panel_Menu->width(), 0)).x();
    const int bottom = g.bottom() - (mode == 2 ? 40 : 50);
    return QRect(QPoint(left, g.top()), QPoint(g.right(), bottom));
}

// The Sinea counterpart of tlacSablonu, with another catalogue and positional parameters in place
// of named variables. It expects params to be ready.
void TFTlacoveZostavy::tlacSineaPodlaIni(int mode)
{
    const QString key = iniFileIndicator;
    ui::WaitCursor cursor(mode == 1);
    // Stands outside the try block, so an error from building the statement keeps the place
    // udajeKluca gave it and gets no second one.
    const tlac::Udaje udaje = udajeKluca(key);
    // A key without data makes no report, and says nothing.
    if (udaje.prikaz.sql.isEmpty())
        return;
    try {
        auto data = udajeTlace(udaje);
        const QString path = sablona(QStringLiteral("SineaReport.ini"), key);
        report::Report rep;
        rep.setDataSet(QStringLiteral("frxDBDataset1"), std::move(data));
        rep.loadFromFile(path);
        rep.setParameters(params);
        // As in tlacSablonu, the values are stored once the template has loaded and before the
        // window opens.
        udaje.zapamatat(key);
        cursor.restore();
        if (mode == 2)
            report::showDesigner(rep, path, this, sineaArea(2));
        else
            report::showPreview(rep, windowTitle(), this, sineaArea(1), 0.75);
    } catch (const std::exception& e) {
        if (!jeChybaTlace(e))
            throw;
        // The place named in the error follows the mode, which tells a failed designer from a
        // failed preview.
        rethrowWrapped(e, tlac::location(mode == 2 ? "editSestava" : "showSestava"));
    }
}
