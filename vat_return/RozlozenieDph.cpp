/*
 * Builds four constant Rozlozenie tables, picks one by accounting year and month, and answers
 * questions about rows, images and the period entered on page 1. rozlozeniePreRok is the entry;
 * the table it returns is built on the first request and then shared read-only. Three of the
 * tables start from zaklad2020 and override single fields, while the 2021 one is written out in
 * full. Rows, formulas and recompute orders are linked only by the names riadokNazov makes, so a
 * row number has to agree in all the lists of a layout. Year and period helpers keep no state and
 * can be called in any order.
 */
#include "RozlozenieDph.h"

#include "ProgramInfo.h"
#include "SQLCommandU.h"

#include <QFileInfo>
#include <QSet>

namespace dpdph {

namespace {

// Pads to two digits, so 1 gives "Edit_r01" and 38 gives "Edit_r38". poliaTlace cuts off the first
// five characters, so a prefix of another length would break the print field names.
QString riadokNazov(int n)
{
    return QStringLiteral("Edit_r%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Rows from a compact list: number, length, code ("" derived), column, without sign.
struct R {
    int n;
    int dlzka;
    const char* danTyp;
    // A 0 ends up as SumaDPH in riadky(), so the column of a derived row means nothing; the empty
    // code is what marks it as derived.
    char stlpec; // 'Z' ZakladDane, 'D' SumaDPH, 0 derived
    bool abs = false;
};

// Keeps the order of the list, which nazvyRiadkov and poliaTlace pass on. Rows that leave out the
// fifth value keep their sign.
QList<RiadokRozlozenia> riadky(std::initializer_list<R> zoznam)
{
    QList<RiadokRozlozenia> out;
    for (const R& r : zoznam)
        out.append({riadokNazov(r.n), r.dlzka, QString::fromLatin1(r.danTyp),
                    r.stlpec == 'Z' ? Stlpec::ZakladDane : Stlpec::SumaDPH, r.abs});
    return out;
}

// Members from row numbers, a negative number subtracted.
QList<Clen> cleny(std::initializer_list<int> cisla)
{
    // The sign moves from the number into znamienko: -20 becomes "Edit_r20" with -1, 19 becomes
    // "Edit_r19" with +1.
    QList<Clen> out;
    for (int c : cisla)
        out.append({riadokNazov(c < 0 ? -c : c), c < 0 ? -1 : 1});
    return out;
}

// The capital R matters: the names are "CheckBox_R24", while the edits use a small r.
QStringList znacky(std::initializer_list<int> cisla)
{
    QStringList out;
    for (int c : cisla)
        out << QStringLiteral("CheckBox_R%1").arg(c, 2, 10, QLatin1Char('0'));
    return out;
}

// Only the statement of the second check differs between layouts. Its name, menu item, error
// number and report key stay the same, even where the 2021 layout passes getControllDanTyp2023.
// The statements are member pointers, so running one takes an SQLCodeListCommands object.
QList<KontrolaDanTypu> kontroly(KontrolaSql tuzemska)
{
    return {
        {QStringLiteral("controllDanTyp0705"), &SQLCodeListCommands::getControllDanTyp0705,
         QStringLiteral("laZozahraniia1"), 55, QStringLiteral("tlacControllDanTyp0705")},
        {QStringLiteral("controllDanTyp2225"), tuzemska, QStringLiteral("laTuzemsk1"), 56,
         QStringLiteral("tlacControllDanTyp2225")},
        {QStringLiteral("controllDanTyp00"), &SQLCodeListCommands::getControllDanTyp00, QStringLiteral("laBezDPH1"),
         57, QStringLiteral("tlacControllDanTyp00")},
    };
}

// A function, not a global: the layouts may be asked for during static initialisation.
QStringList druhPlatitela()
{
    // The position in this list is the value stored for the kind of filer, so a new box belongs at
    // the end. The layout before 2018 takes the first five by position.
    return {
        QStringLiteral("CheckBox_PlatPridHod"),       QStringLiteral("CheckBox_InaOsob"),
        QStringLiteral("CheckBox_PovPod"),            QStringLiteral("CheckBox_zdanosobOdpDane"),
        QStringLiteral("CheckBox_DanZastDovozTovar"), QStringLiteral("CheckBox_DanZastaaDovozTovar"),
    };
}

// The telephone is one box of up to 13 characters here, so no entry needs the prefix cut when
// printed.
QList<KontaktnePole> kontaktyEmail()
{
    return {
        {QStringLiteral("Edit_TelCislo"), 13, QStringLiteral("Telefon"), QStringLiteral("TelCislo"),
         QStringLiteral("TelCislo"), false},
        {QStringLiteral("Edit_Email"), 40, QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("Email"),
         false},
        {QStringLiteral("Edit_OprOsobTelCislo"), 13, QStringLiteral("OprOsobTelCislo"),
         QStringLiteral("OprOsobTelCislo"), QStringLiteral("OprOsobTelCislo"), false},
        {QStringLiteral("Edit_OprOsobEmail"), 40, QStringLiteral("OprOsobEmail"), QStringLiteral("OprOsobEmail"),
         QStringLiteral("OprOsobEmail"), false},
    };
}

// Each number is split into a prefix box of 4 and a number box of 8 characters. Edit_TelCislo
// keeps its name and INI key from the e-mail variant but holds only the part after the prefix.
QList<KontaktnePole> kontaktyFax()
{
    return {
        {QStringLiteral("Edit_TelPredCislo"), 4, QStringLiteral("Telefon"), QStringLiteral("TelPredCislo"),
         QStringLiteral("TelPredCislo"), true},
        {QStringLiteral("Edit_TelCislo"), 8, QStringLiteral("Telefon"), QStringLiteral("TelCislo"),
         QStringLiteral("TelCislo"), false},
        {QStringLiteral("Edit_FaxPredcislo"), 4, QStringLiteral("Fax"), QStringLiteral("FaxPredcislo"),
         QStringLiteral("FaxPredcislo"), true},
        {QStringLiteral("Edit_FaxCislo"), 8, QStringLiteral("Fax"), QStringLiteral("FaxCislo"),
         QStringLiteral("FaxCislo"), false},
        {QStringLiteral("Edit_OprOsobTelPredCislo"), 4, QStringLiteral("OprOsobTelPredCislo"),
         QStringLiteral("OprOsobTelPredCislo"), QStringLiteral("OprOsobTelPredCislo"), true},
        {QStringLiteral("Edit_OprOsobTelCislo"), 8, QStringLiteral("OprOsobTelCislo"),
         QStringLiteral("OprOsobTelCislo"), QStringLiteral("OprOsobTelCislo"), false},
    };
}

// The rows, derived rows and balance shared by 2020, 2018 and before 2018.
Rozlozenie zaklad2020(int rok, const char* trieda)
{
    // Leaves xmlRok, zaciatokObrazkov and rokSablony at their defaults; the callers set what their
    // layout needs.
    Rozlozenie r;
    r.rok = rok;
    r.trieda = QString::fromLatin1(trieda);
    r.riadky = riadky({
        {1, 13, "01", 'Z'},  {2, 13, "01", 'D'},  {3, 13, "03", 'Z'},  {4, 13, "03", 'D'},
        {5, 13, "05", 'Z'},  {6, 12, "05", 'D'},  {7, 13, "07", 'Z'},  {8, 12, "07", 'D'},
        {9, 13, "09", 'Z'},  {10, 12, "09", 'D'}, {11, 13, "11", 'Z'}, {12, 12, "11", 'D'},
        {13, 13, "13", 'Z'}, {14, 12, "13", 'D'}, {15, 13, "", 0},     {16, 13, "16", 'Z'},
        {17, 13, "17", 'Z'}, {18, 12, "18", 'D'}, {19, 12, "", 0},     {20, 12, "", 0},
        {21, 12, "", 0},     {22, 12, "22", 'D'}, {23, 12, "23", 'D'}, {24, 12, "24", 'D'},
        {25, 12, "25", 'D'}, {26, 13, "26", 'D'}, {27, 12, "27", 'D'}, {28, 12, "28", 'D'},
        {29, 12, "29", 'D'}, {30, 12, "30", 'D'}, {31, 12, "", 0},     {32, 12, "", 0},
        {33, 12, "33", 'D', true}, {34, 12, "", 0}, {35, 12, "35", 'D'}, {36, 12, "36", 'D'},
        {37, 12, "37", 'D'}, {38, 12, "38", 'D'},
    });
    r.znacky = znacky({26, 27, 28, 32, 37, 38});
    // One balance feeds two rows: r31 shows it when positive, r32 when negative. With r19 = 100,
    // r20 = 30, r21 = 20 and the rest zero it is 50 and belongs in r31; with r20 = 130 it is -50
    // and r32 shows 50.
    const QList<Clen> b = cleny({19, -20, -21, 27, 28, -29, -30});
    // Order matters: r19, r20 and r21 are members of the balance, so they stand before r31 and
    // r32, and r34 comes last because it subtracts r33 from r31.
    r.odvodene = {
        {riadokNazov(15), Odvodeny::Sucet, cleny({16, 17})},
        {riadokNazov(20), Odvodeny::Sucet, cleny({6, 22, 24})},
        {riadokNazov(21), Odvodeny::Sucet, cleny({8, 10, 23, 25})},
        {riadokNazov(19), Odvodeny::Sucet, cleny({2, 4, 6, 8, 10, 12, 14})},
        {riadokNazov(31), Odvodeny::Kladna, b},
        {riadokNazov(32), Odvodeny::Zaporna, b},
        {riadokNazov(34), Odvodeny::Rozdiel, cleny({31, -33})},
    };
    // Recomputing follows the fill order here, so a derived row added above joins both lists at
    // once.
    for (const Odvodeny& o : r.odvodene)
        r.poradiePrepoctu << o.riadok;
    r.kontroly = kontroly(&SQLCodeListCommands::getControllDanTyp2225);
    r.kontrolaR31R33 = true;
    r.tlacovaTabulka = TlacovaTabulka::Od2018;
    r.riadne = PravidloRiadneho::ZrusiOstatne;
    r.druhPlatitela = druhPlatitela();
    r.kontakty = kontaktyEmail();
    return r;
}

// Used where a name comes from the caller; names inside the tables are compared exactly.
bool stejne(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList Rozlozenie::nazvyRiadkov() const
{
    QStringList out;
    for (const RiadokRozlozenia& r : riadky)
        out << r.nazov;
    return out;
}

QStringList Rozlozenie::poliaTlace() const
{
    // The two identification fields come first, then the rows in table order.
    QStringList out = {QStringLiteral("DPID2"), QStringLiteral("Dic2")};
    for (const RiadokRozlozenia& r : riadky)
        out << r.nazov.mid(5); // "Edit_r01" -> "r01"
    return out;
}

// The pointer leads into this layout's own list, so it is good only as long as the layout lives
// and riadky is not changed.
const RiadokRozlozenia* Rozlozenie::riadok(const QString& nazov) const
{
    for (const RiadokRozlozenia& r : riadky)
        if (stejne(r.nazov, nazov))
            return &r;
    return nullptr;
}

// Null also for a row that exists but is typed in or summed from a code, which is how a caller
// tells it from a derived one.
const Odvodeny* Rozlozenie::odvodeny(const QString& nazov) const
{
    for (const Odvodeny& o : odvodene)
        if (stejne(o.riadok, nazov))
            return &o;
    return nullptr;
}

// Walks the formulas breadth first from the row left. In the 2020 layout r06 reaches r20 and r19,
// these reach r31 and r32, and r31 reaches r34; the result is r20, r19, r31, r32, r34. An unknown
// name gives an empty list.
QStringList Rozlozenie::prepocet(const QString& nazov) const
{
    const RiadokRozlozenia* vlastny = riadok(nazov);
    if (!vlastny)
        return {};
    // Every derived row reached from the row left through the members.
    QSet<QString> zasiahnute;
    // Starts with the spelling from the table, not the caller's, because the member comparison
    // below minds case.
    QStringList fronta = {vlastny->nazov};
    while (!fronta.isEmpty()) {
        const QString zmeneny = fronta.takeFirst();
        for (const Odvodeny& o : odvodene) {
            // Skipping rows already reached lets each derived row enter the queue at most once, so
            // the loop ends even if formulas referred to each other.
            if (o.riadok == vlastny->nazov || zasiahnute.contains(o.riadok))
                continue;
            for (const Clen& c : o.cleny)
                if (c.riadok == zmeneny) {
                    zasiahnute.insert(o.riadok);
                    fronta << o.riadok;
                    // One matching member is enough; going on could queue the same row twice.
                    break;
                }
        }
    }
    // The set has no order, so the result is picked in the order of poradiePrepoctu. A derived row
    // missing from that list would be reached but not returned.
    QStringList out;
    for (const QString& r : poradiePrepoctu)
        if (zasiahnute.contains(r))
            out << r;
    return out;
}

const Rozlozenie& rozlozenie2021()
{
    // Built once, on the first call, and kept to the end of the program, so pointers and
    // references to the layout and its rows stay good.
    static const Rozlozenie r = [] {
        Rozlozenie r;
        r.rok = 2021;
        r.trieda = QStringLiteral("TFDanPrizn2021");
        // The code need not match the row number: r24 and r25 are the base and the tax of code
        // "24", r26 and r27 those of "26". r34 is the row shown without sign here, not r33 as in
        // the older layouts.
        r.riadky = riadky({
            {1, 13, "01", 'Z'},  {2, 13, "01", 'D'},  {3, 13, "03", 'Z'},  {4, 13, "03", 'D'},
            {5, 13, "05", 'Z'},  {6, 12, "05", 'D'},  {7, 13, "07", 'Z'},  {8, 12, "07", 'D'},
            {9, 13, "09", 'Z'},  {10, 12, "09", 'D'}, {11, 13, "11", 'Z'}, {12, 12, "11", 'D'},
            {13, 13, "", 0},     {14, 12, "14", 'Z'}, {15, 13, "15", 'Z'}, {16, 13, "16", 'D'},
            {17, 12, "", 0},     {18, 12, "", 0},     {19, 12, "", 0},     {20, 12, "20", 'D'},
            {21, 12, "21", 'D'}, {22, 12, "22", 'D'}, {23, 12, "23", 'D'}, {24, 12, "24", 'Z'},
            {25, 12, "24", 'D'}, {26, 13, "26", 'Z'}, {27, 12, "26", 'D'}, {28, 12, "28", 'D'},
            {29, 12, "29", 'D'}, {30, 12, "30", 'D'}, {31, 12, "31", 'D'}, {32, 12, "", 0},
            {33, 12, "", 0},     {34, 12, "34", 'D', true}, {35, 12, "", 0}, {36, 12, "36", 'D'},
            {37, 12, "37", 'D'},
        });
        r.znacky = znacky({24, 25, 26, 27, 28, 29, 33, 36, 37});
        // Numbers are shifted against the older layouts: r17 is the tax total, r18 and r19 are
        // subtracted, and r32 and r33 show the two signs of the balance.
        const QList<Clen> b = cleny({17, -18, -19, 25, 27, 28, 29, -30, -31});
        // r18 has the single member r06 but is still a derived row, so leaving r06 recomputes it
        // like any other.
        r.odvodene = {
            {riadokNazov(13), Odvodeny::Sucet, cleny({14, 15})},
            {riadokNazov(18), Odvodeny::Sucet, cleny({6})},
            {riadokNazov(19), Odvodeny::Sucet, cleny({8, 10, 12, 20, 21, 22, 23})},
            {riadokNazov(17), Odvodeny::Sucet, cleny({2, 4, 6, 8, 10, 16})},
            {riadokNazov(32), Odvodeny::Kladna, b},
            {riadokNazov(33), Odvodeny::Zaporna, b},
            {riadokNazov(35), Odvodeny::Rozdiel, cleny({32, -34})},
        };
        // Written by hand, unlike in zaklad2020: r17 comes before r18 and r19, while the fill
        // takes it after them. Both orders work because these three do not use one another, but
        // all must precede r32 and r33, and r35 must follow those. A new derived row has to be
        // entered here too.
        r.poradiePrepoctu = {riadokNazov(13), riadokNazov(17), riadokNazov(18), riadokNazov(19),
                             riadokNazov(32), riadokNazov(33), riadokNazov(35)};
        r.kontroly = kontroly(&SQLCodeListCommands::getControllDanTyp2023);
        r.kontrolaR31R33 = false;
        r.tlacovaTabulka = TlacovaTabulka::Od2021;
        r.xmlRok = 2021;
        r.zaciatokObrazkov = QStringLiteral("2021");
        // A fixed year keeps the template independent of which page images are installed.
        r.rokSablony = QStringLiteral("2021");
        // Our choice: the regular return clears the other two kinds, as in 2025.
        r.riadne = PravidloRiadneho::ZrusiOstatne;
        r.druhPlatitela = druhPlatitela();
        r.kontakty = kontaktyEmail();
        return r;
    }();
    return r;
}

const Rozlozenie& rozlozenie2020()
{
    static const Rozlozenie r = [] {
        // Takes a copy of the shared base, so the changes below do not touch the other layouts.
        Rozlozenie r = zaklad2020(2020, "TFDanPrizn2020");
        r.xmlRok = 2020;
        r.zaciatokObrazkov = QStringLiteral("2020");
        r.rokSablony = QStringLiteral("2020");
        return r;
    }();
    return r;
}

const Rozlozenie& rozlozenie2018()
{
    static const Rozlozenie r = [] {
        Rozlozenie r = zaklad2020(2018, "TFDanPrizn2018");
        r.xmlRok = 2018;
        r.zaciatokObrazkov = QStringLiteral("2013");
        // rokSablony stays empty in this layout, so its template year follows the image year.
        r.riadne = PravidloRiadneho::ZrusiOstatneTrvale;
        return r;
    }();
    return r;
}

const Rozlozenie& rozlozenieDo2018()
{
    static const Rozlozenie r = [] {
        Rozlozenie r = zaklad2020(2013, "TFDanPrizn");
        // Replaces base values that do not hold before 2018: the print table, the rule of the
        // regular box, the last filer kind and the e-mail contacts. Rows and formulas stay those
        // of 2020.
        r.tlacovaTabulka = TlacovaTabulka::DoRoku2018;
        r.xmlRok = 2015;
        r.zaciatokObrazkov = QStringLiteral("2013");
        r.riadne = PravidloRiadneho::ZrusiOstatneTrvale;
        r.druhPlatitela = druhPlatitela().mid(0, 5);
        r.kontakty = kontaktyFax();
        return r;
    }();
    return r;
}

// The tests run upwards and each relies on the ones before it. The month counts only in 2025:
// month 6 still gives the 2021 layout, month 7 gives null, so callers have to check for null
// before using the result.
const Rozlozenie* rozlozeniePreRok(int uctovanyRok, int mesiacID)
{
    if (uctovanyRok < 2018)
        return &rozlozenieDo2018();
    if (uctovanyRok <= 2019)
        return &rozlozenie2018();
    if (uctovanyRok == 2020)
        return &rozlozenie2020();
    if (uctovanyRok <= 2024 || (uctovanyRok == 2025 && mesiacID <= 6))
        return &rozlozenie2021();
    return nullptr;
}

QString rokObrazkov(const Rozlozenie& r, int uctovanyRok, const std::function<bool(const QString& rok)>& jeObrazok)
{
    // The images of 2025 on are of the layout from July 2025.
    const int posledny = r.rok == 2021 ? qMin(uctovanyRok, 2024) : uctovanyRok;
    // Stays the answer when no year in the range has an image, also for an accounting year before
    // 2013, where the loop does not run.
    QString rok = r.zaciatokObrazkov;
    // Runs to the end without stopping, so a later year replaces an earlier one and gaps do no
    // harm: with images for 2013 and 2018 only, the year 2019 gives "2018".
    for (int a = 2013; a <= posledny; ++a) {
        const QString y = QString::number(a);
        if (jeObrazok(y))
            rok = y;
    }
    return rok;
}

QString rokObrazkov(const Rozlozenie& r, int uctovanyRok)
{
    // Page 1 stands for the whole set; page 2 is not looked for. The one argument fills both %1
    // places, the folder and the file name.
    return rokObrazkov(r, uctovanyRok, [](const QString& y) {
        return QFileInfo::exists(platform::shippedPath(QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str1.jpg").arg(y)));
    });
}

QString rokSablony(const Rozlozenie& r, int uctovanyRok, const std::function<bool(const QString& rok)>& jeObrazok)
{
    // With a fixed year jeObrazok is not called at all.
    return r.rokSablony.isEmpty() ? rokObrazkov(r, uctovanyRok, jeObrazok) : r.rokSablony;
}

QString doplnenyMesiac(const QString& mesiac)
{
    // An empty month stays empty, so an unfilled box does not turn into "0".
    return mesiac.size() == 1 ? QLatin1Char('0') + mesiac : mesiac;
}

// Months 1-12 only: "0" and "00" would give bounds that are no dates.
bool platnyMesiac(const QString& mesiac)
{
    if (mesiac.isEmpty() || mesiac.size() > 2)
        return false;
    // Digits are checked first because toInt would also take a sign and read "+5" as 5.
    for (const QChar c : mesiac)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int m = mesiac.toInt();
    return m >= 1 && m <= 12;
}

bool platnyStvrtrok(const QString& stvrtrok)
{
    // The length is tested first because strings compare character by character: "10" would also
    // fall between "1" and "4".
    return stvrtrok.size() == 1 && stvrtrok >= QLatin1String("1") && stvrtrok <= QLatin1String("4");
}

bool platneObdobie(const QString& mesiac, const QString& stvrtrok)
{
    // Two filled boxes are refused even if each is valid alone. Two empty ones fail below, since
    // neither test accepts an empty string.
    if (!mesiac.isEmpty() && !stvrtrok.isEmpty())
        return false;
    return platnyMesiac(mesiac) || platnyStvrtrok(stvrtrok);
}

// Moving from the month to the quarter or back puts the check off, so the user can clear one box
// and fill the other without an error in between. Leaving a box outside the pair returns false.
bool kontrolovatPriOdchode(const QString& opusteny, const QString& dalsi)
{
    const QString mes = QStringLiteral("Edit_ZdanDtMes");
    const QString stv = QStringLiteral("Edit_ZdanStvrtRok");
    if (stejne(opusteny, mes))
        return !stejne(dalsi, stv);
    if (stejne(opusteny, stv))
        return !stejne(dalsi, mes);
    return false;
}

Obdobie obdobiePary(int rok, const QString& mesiac, const QString& stvrtrok)
{
    // Only one of the two values is passed on. An invalid quarter such as "5" falls through to the
    // month, which is not checked here, so platneObdobie should have accepted the pair before.
    if (platnyStvrtrok(stvrtrok))
        return obdobie(rok, QString(), stvrtrok);
    return obdobie(rok, mesiac, QString());
}

} // namespace dpdph
