#include "SvhPokrytie.h"

#include "MessageService.h"
#include "ServiceU.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringBuilder>
#include <QVBoxLayout>

namespace svh {

namespace {

QString suma(double v)
{
    return format00(v);
}

// A line of the list: "  221/002 (Bankové účty): bežné obdobie, zostatok
// Dal 150.00; " (the side as the books write it) and what follows.
void pridatRiadok(QString& out, const Nezapocitany& n, const StlpecPokrytia& s, const QString& dalej)
{
    // Appended piece by piece: the list is long and each line a few pieces.
    out += QLatin1String("\n  ");
    out += n.ucet;
    if (!n.nazov.isEmpty()) {
        out += QLatin1String(" (");
        out += n.nazov;
        out += QLatin1Char(')');
    }
    out += QLatin1String(": ");
    out += s.nazov;
    out += n.zostatok >= 0 ? QLatin1String(", zostatok MD ") : QLatin1String(", zostatok Dal ");
    out += suma(std::abs(n.zostatok));
    out += QLatin1String("; ");
    out += dalej;
}

// "057 a 120"
QString zoznamRiadkov(const QStringList& riadky)
{
    if (riadky.size() < 2)
        return riadky.join(QString());
    return riadky.mid(0, riadky.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" a ") + riadky.last();
}

// Rows in order, three and more in a row as a range: "040, 043–045, 047".
QString rozsahy(const QStringList& riadky)
{
    QStringList out;
    for (int i = 0; i < riadky.size();) {
        int j = i;
        while (j + 1 < riadky.size() && riadky.at(j + 1).toInt() == riadky.at(j).toInt() + 1)
            ++j;
        if (j - i >= 2) {
            out << riadky.at(i) + QChar(0x2013) + riadky.at(j);
        } else {
            for (int k = i; k <= j; ++k)
                out << riadky.at(k);
        }
        i = j + 1;
    }
    return out.join(QStringLiteral(", "));
}

QString strany(QChar strana)
{
    return strana == QLatin1Char('P') ? QStringLiteral("Dal") : QStringLiteral("MD");
}

// The stored codes that left a balance out: "riadok 073 má kód 221001",
// "kód 221 riadku 057 započíta len zostatky MD".
QString kodyZostatku(const QList<KodyRiadku>& kody, bool minulyRok)
{
    QStringList out;
    for (const KodyRiadku& k : kody) {
        const QString zoznam = k.kody.join(QStringLiteral(", "));
        if (k.strana.isNull())
            out << QStringLiteral("riadok %1 má%2 %3 %4")
                       .arg(k.riadok, minulyRok ? QStringLiteral(" v databáze minulého roka") : QString(),
                            k.kody.size() == 1 ? QStringLiteral("kód") : QStringLiteral("kódy"), zoznam);
        else
            out << QStringLiteral("kód %1 riadku %2%3 započíta len zostatky %4")
                       .arg(zoznam, k.riadok, minulyRok ? QStringLiteral(" v databáze minulého roka") : QString(),
                            strany(k.strana));
    }
    return out.join(QStringLiteral("; "));
}

bool rovnakeKody(const QList<KodyRiadku>& a, const QList<KodyRiadku>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).riadok != b.at(i).riadok || a.at(i).strana != b.at(i).strana || a.at(i).kody != b.at(i).kody)
            return false;
    return true;
}

// Whether two balances get the same advice.
bool rovnakeRady(const Nezapocitany& a, const Nezapocitany& b)
{
    if (a.mozneRiadky != b.mozneRiadky || a.inaStrana != b.inaStrana || a.kody.size() != b.kody.size()
        || a.kodRady != b.kodRady || a.danovy != b.danovy)
        return false;
    if (a.inaStrana && (a.zostatok < 0) != (b.zostatok < 0))
        return false;
    return rovnakeKody(a.kody, b.kody);
}

// The code that names the balance's account alone: "221002" for 221/002;
// the synthetic account where the chart row has no analytic part of three
// digits.
QString kodUctu(const QString& ucet)
{
    const auto cislice = [](QStringView t) {
        for (const QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    const QStringView u(ucet);
    if (u.size() == 7 && u.at(3) == QLatin1Char('/') && cislice(u.left(3)) && cislice(u.mid(4)))
        return u.left(3).toString() + u.mid(4).toString();
    return u.left(3).toString();
}

// The code to give a row offered for the balance, in the database whose
// codes the column reads: " (kód 221002)"; the synthetic account's code for
// both rows, with the codes it replaces: " (obom kód 221; riadku 057
// namiesto kódu 221001)", and those it takes from other rows, saying where
// their balances go then, since that changes what those rows show.
QString kodRady(const Nezapocitany& n, const StlpecPokrytia& s)
{
    if (n.mozneRiadky.isEmpty())
        return {};
    const QString databaza = s.kodyMinulehoRoka ? QStringLiteral(" v databáze minulého roka") : QString();
    // A tax account netted with the others: its account's code takes it
    // netted on the row's side, one code for every column and analytic
    // account.
    if (n.danovy)
        return QStringLiteral(" (kód %1%2)").arg(n.ucet.left(3), databaza);
    if (n.kodRady.isEmpty())
        return QStringLiteral(" (kód %1%2)").arg(kodUctu(n.ucet), databaza);
    QStringList namiesto;
    QStringList odobrat;
    QStringList odobrateRiadky;
    qsizetype odobrateKody = 0;
    for (const KodyRiadku& k : n.nahradit) {
        if (n.mozneRiadky.contains(k.riadok)) {
            namiesto << QStringLiteral("riadku %1 namiesto %2 %3")
                            .arg(k.riadok, k.kody.size() == 1 ? QStringLiteral("kódu") : QStringLiteral("kódov"),
                                 k.kody.join(QStringLiteral(", ")));
        } else {
            odobrat << QStringLiteral("riadku %1 odoberte %2 %3")
                           .arg(k.riadok, k.kody.size() == 1 ? QStringLiteral("kód") : QStringLiteral("kódy"),
                                k.kody.join(QStringLiteral(", ")));
            odobrateRiadky << k.riadok;
            odobrateKody += k.kody.size();
        }
    }
    QString zmeny;
    for (const QStringList& casti : {namiesto, odobrat})
        if (!casti.isEmpty())
            zmeny += QStringLiteral("; ") + casti.join(QStringLiteral(", "));
    zmeny += databaza;
    if (!odobrat.isEmpty())
        zmeny += QStringLiteral(": zostatky %1 potom namiesto %2 %3 započítajú riadky %4 podľa svojej strany")
                     .arg(odobrateKody == 1 ? QStringLiteral("odobratého kódu") : QStringLiteral("odobratých kódov"),
                          odobrateRiadky.size() == 1 ? QStringLiteral("riadku") : QStringLiteral("riadkov"),
                          zoznamRiadkov(odobrateRiadky), zoznamRiadkov(n.mozneRiadky));
    return QStringLiteral(" (obom kód %1%2)").arg(n.kodRady, zmeny);
}

// What the bookkeeper does with a customer's credit on 311 and a supplier's
// debit on 321, which no row takes as they are: the entry that re-books the
// overpayment names the invoice, so that it settles the invoice. A balance
// of last year's books (the previous period) no entry of this year moves.
QString preuctovanie(const Nezapocitany& n, const StlpecPokrytia& s)
{
    if (!n.inaStrana || !n.mozneRiadky.isEmpty() || !n.kodRady.isEmpty())
        return {};
    const QStringView syn = QStringView(n.ucet).left(3);
    const bool odberatel = syn == QLatin1String("311") && n.zostatok < 0;
    const bool dodavatel = syn == QLatin1String("321") && n.zostatok > 0;
    if (odberatel && s.knihyMinulehoRoka)
        return QStringLiteral("; zostatok pochádza z kníh minulého roka a zápis v tomto roku ho nezmení: prijatý "
                              "preddavok odberateľa patrí na účet 324 (prijaté preddavky), preplatok odberateľa na "
                              "účet 379 (iné záväzky)");
    if (odberatel)
        return QStringLiteral("; pred zostavením súvahy preúčtujte prijatý preddavok odberateľa na účet 324 "
                              "(prijaté preddavky), preplatok odberateľa na účet 379 (iné záväzky) zápisom MáDať 311 "
                              "s faktúrou, Dal 379");
    if (dodavatel && s.knihyMinulehoRoka)
        return QStringLiteral("; zostatok pochádza z kníh minulého roka a zápis v tomto roku ho nezmení: preddavok "
                              "poskytnutý dodávateľovi patrí na účet 314 (poskytnuté preddavky), preplatok "
                              "dodávateľovi na pohľadávku na účte 378 (iné pohľadávky)");
    if (dodavatel)
        return QStringLiteral("; pred zostavením súvahy preúčtujte preddavok poskytnutý dodávateľovi na účet 314 "
                              "(poskytnuté preddavky), preplatok dodávateľovi na pohľadávku na účte 378 (iné "
                              "pohľadávky) zápisom MáDať 378, Dal 321 s faktúrou");
    return {};
}

QString mozneRiadky(const Nezapocitany& n)
{
    const QStringList& riadky = n.mozneRiadky;
    // One code on a row of each side serves both columns.
    if (!n.kodRady.isEmpty())
        return QStringLiteral("v oboch obdobiach ho na svojej strane započítajú riadky ") + zoznamRiadkov(riadky);
    if (riadky.isEmpty() && n.inaStrana)
        return QStringLiteral("zostatok %1 nemôže započítať žiadny riadok súvahy")
            .arg(strany(n.zostatok < 0 ? QLatin1Char('P') : QLatin1Char('A')));
    if (riadky.isEmpty())
        return QStringLiteral("nemôže ho započítať žiadny riadok súvahy");
    if (riadky.size() == 1)
        return QStringLiteral("môže ho započítať riadok ") + riadky.first();
    return QStringLiteral("môžu ho započítať riadky ") + rozsahy(riadky);
}

// The rows that count a balance, each once, with how often one counts it.
QString riadkyViackrat(const QStringList& riadky)
{
    // The rows come sorted: a row twice stands next to itself.
    bool opakuje = false;
    for (qsizetype i = 1; i < riadky.size() && !opakuje; ++i)
        opakuje = riadky.at(i) == riadky.at(i - 1);
    if (!opakuje)
        return QStringLiteral("započítavajú ho riadky ") + riadky.join(QStringLiteral(", "));
    QStringList rozne = riadky;
    rozne.removeDuplicates();
    QStringList casti;
    for (const QString& r : std::as_const(rozne)) {
        const qsizetype krat = riadky.count(r);
        casti << (krat == 1 ? r
                            : r + (krat == 2 ? QStringLiteral(" dvakrát") : QStringLiteral(" %1-krát").arg(krat)));
    }
    return (rozne.size() == 1 ? QStringLiteral("započítava ho riadok ") : QStringLiteral("započítavajú ho riadky "))
        + casti.join(QStringLiteral(", "));
}

// What a column's named balances do to the result row, in cents: one left
// out takes its balance away, one counted k times adds it k - 1 times.
qint64 vplyvZostatkov(const StlpecPokrytia& s)
{
    qint64 vplyv = 0;
    for (const Nezapocitany& n : s.ucty) {
        const qint64 centy = svh::centy(n.zostatok);
        vplyv += n.riadky.isEmpty() ? -centy : centy * (n.riadky.size() - 1);
    }
    return vplyv;
}

// The result row as the boxes show it and the books' result, in cents.
std::pair<qint64, qint64> vysledky(const StlpecPokrytia& s, const Texty& texty)
{
    return {centy(hodnota(texty.value(s.boxVysledku))), centy(s.vysledokUctov)};
}

bool nezapocitava(const Pokrytie& p)
{
    for (const StlpecPokrytia& s : p.stlpce)
        for (const Nezapocitany& n : s.ucty)
            if (n.riadky.isEmpty())
                return true;
    return false;
}

bool viackrat(const Pokrytie& p)
{
    for (const StlpecPokrytia& s : p.stlpce)
        for (const Nezapocitany& n : s.ucty)
            if (n.riadky.size() > 1)
                return true;
    return false;
}

bool danoveSpolu(const Pokrytie& p)
{
    for (const StlpecPokrytia& s : p.stlpce)
        if (!s.danoveSpolu.isEmpty())
            return true;
    return false;
}

bool naOpacnejStrane(const Pokrytie& p)
{
    for (const StlpecPokrytia& s : p.stlpce)
        for (const Nezapocitany& n : s.ucty)
            if (n.naOpacnejStrane())
                return true;
    return false;
}

// Whether the list has a section on the column's result row.
bool ukazujeVysledok(const StlpecPokrytia& s, const Texty& texty)
{
    const auto [vRiadku, vUctoch] = vysledky(s, texty);
    return vplyvZostatkov(s) != 0 || vRiadku != vUctoch;
}

// A result row that differs from the books by more than the named balances
// and the books' own imbalance explain: an amount typed into a row.
bool zadanaSuma(const Pokrytie& p, const Texty& texty)
{
    for (const StlpecPokrytia& s : p.stlpce) {
        const auto [vRiadku, vUctoch] = vysledky(s, texty);
        if (vRiadku - vUctoch != vplyvZostatkov(s) + centy(s.nevyrovnanie))
            return true;
    }
    return false;
}

// The causes of books that do not balance, for the heading: opening
// balances, turnovers of the balance and result accounts.
QStringList nevyrovnaneKnihy(const Pokrytie& p, const Texty& texty)
{
    bool pociatok = false;
    bool obraty = false;
    for (const StlpecPokrytia& s : p.stlpce) {
        if (!ukazujeVysledok(s, texty))
            continue;
        pociatok = pociatok || centy(s.nevyrovnaniePociatku) != 0;
        obraty = obraty || centy(s.nevyrovnanie) != centy(s.nevyrovnaniePociatku);
    }
    QStringList out;
    if (pociatok)
        out << QStringLiteral("počiatočné stavy účtov nie sú vyrovnané");
    if (obraty)
        out << QStringLiteral("obraty účtov tried 0 až 6 a účtu 710 sa nevyrovnávajú");
    return out;
}

} // namespace

namespace {

// "221004" for a code of the analytic accounts of syn, a range too, or syn
// itself: what the synthetic account's code replaces in a row.
bool kodUctuSynt(const QString& kod, const QString& syn)
{
    if (!kod.startsWith(syn))
        return false;
    if (kod.size() == 3 || kod.size() == 6)
        return true;
    return kod.size() == 10 && kod.at(6) == QLatin1Char('-');
}

// A balance whose analytic account lies on the other side in another
// column: the rows that take its code there whole would net it there.
void zosuladitRady(Pokrytie& pokrytie)
{
    const Rozlozenie& rozlozenie = pokrytie.rozlozenie;
    for (qsizetype i = 0; i < pokrytie.stlpce.size(); ++i) {
        StlpecPokrytia& s = pokrytie.stlpce[i];
        for (Nezapocitany& n : s.ucty) {
            // A tax account's own code serves every column already.
            if (n.mozneRiadky.isEmpty() || !n.kodRady.isEmpty() || n.danovy)
                continue;
            const QString syn = n.ucet.left(3);
            if (!rozlozenie.obojstranneUcty.contains(syn))
                continue;
            const QString kod = kodUctu(n.ucet);
            if (kod.size() != 6)
                continue;
            // Only a column that reads the same database's codes stands in
            // the way: one that reads last year's takes its own code there,
            // whatever this year's code takes.
            bool inaStrana = false;
            for (qsizetype j = 0; j < pokrytie.stlpce.size(); ++j) {
                const StlpecPokrytia& iny = pokrytie.stlpce.at(j);
                if (j == i || iny.kodyMinulehoRoka != s.kodyMinulehoRoka)
                    continue;
                const qint64 ine = centy(iny.zostatkyObojstrannych.value(n.ucet));
                inaStrana = inaStrana || (ine != 0 && (ine < 0) != (n.zostatok < 0));
            }
            if (!inaStrana)
                continue;
            QStringList podlaStrany;
            for (const QString& r : std::as_const(n.mozneRiadky))
                if (kodPodlaStrany(rozlozenie, r, kod))
                    podlaStrany << r;
            if (!podlaStrany.isEmpty()) {
                n.mozneRiadky = podlaStrany;
                continue;
            }
            // Else, where the layout has a two-sided row of each side, the
            // synthetic account's code on both; without them the analytic
            // code stays.
            const QStringList riadky = obojstranneRiadky(rozlozenie, syn);
            if (riadky.isEmpty())
                continue;
            n.mozneRiadky = riadky;
            n.kodRady = syn;
            n.nahradit.clear();
            for (const QString& r : riadky) {
                QStringList kody;
                for (const QString& k : s.kodyRiadkov.value(r))
                    if (kodUctuSynt(k, syn) && k != syn)
                        kody << k;
                if (!kody.isEmpty())
                    n.nahradit.append({r, kody, QChar()});
            }
            // The other rows' codes of the account: the synthetic code takes
            // their balances too, so they go.
            QStringList ine = s.kodyRiadkov.keys();
            ine.sort();
            for (const QString& r : std::as_const(ine)) {
                if (riadky.contains(r))
                    continue;
                QStringList kody;
                for (const QString& k : s.kodyRiadkov.value(r))
                    if (kodUctuSynt(k, syn) && kodyMimoClenov(rozlozenie, r, {k}).isEmpty()
                        && !kodPevnehoUctu(rozlozenie, r, k))
                        kody << k;
                if (!kody.isEmpty())
                    n.nahradit.append({r, kody, QChar()});
            }
        }
    }
}

} // namespace

void pridatStlpec(Pokrytie& pokrytie, Sumy& sumy, bool konecnyStav, const QString& nazov,
                  const QString& boxVysledku, bool kodyMinulehoRoka)
{
    StlpecPokrytia s;
    s.zostatkyObojstrannych = sumy.zostatkyObojstrannych(konecnyStav);
    s.kodyRiadkov = sumy.ulozeneKody();
    pokrytie.rozlozenie = sumy.rozlozenie();
    s.nazov = nazov;
    s.boxVysledku = boxVysledku;
    s.kodyMinulehoRoka = kodyMinulehoRoka;
    s.knihyMinulehoRoka = !konecnyStav || kodyMinulehoRoka;
    s.ucty = sumy.nezapocitane(konecnyStav);
    s.vysledokUctov = sumy.vysledokUctov(konecnyStav);
    s.nevyrovnanie = sumy.nevyrovnanie(konecnyStav);
    s.nevyrovnaniePociatku = sumy.nevyrovnaniePociatku();
    s.danoveSpolu = sumy.danoveSpolu(konecnyStav);
    // Moved, so that weighing the advice below copies no list.
    pokrytie.stlpce << std::move(s);
    for (KodMimoRiadku k : sumy.kodyMimoClenov()) {
        k.minulyRok = kodyMinulehoRoka;
        bool uz = false;
        for (const KodMimoRiadku& b : std::as_const(pokrytie.kody))
            uz = uz || (b.riadok == k.riadok && b.kod == k.kod && b.minulyRok == k.minulyRok);
        if (!uz)
            pokrytie.kody << k;
    }
    zosuladitRady(pokrytie);
}

QString textPokrytia(const Pokrytie& pokrytie, const Texty& texty)
{
    // One text, its sections apart by an empty line; long lists are written
    // into it as they come.
    QString out;
    qsizetype riadkov = 0;
    for (const StlpecPokrytia& s : pokrytie.stlpce)
        riadkov += s.ucty.size();
    out.reserve(riadkov * 200 + pokrytie.kody.size() * 80 + 600);
    const auto cast = [&](const QString& nadpis) {
        if (!out.isEmpty())
            out += QLatin1String("\n\n");
        out += nadpis;
    };

    bool dajuSaPriradit = false;
    // Balances of one account follow one another: their advice is made once.
    const Nezapocitany* posledny = nullptr;
    bool posledneMinulyRok = false;
    QString posledneText;
    bool prvy = true;
    for (const StlpecPokrytia& s : pokrytie.stlpce)
        for (const Nezapocitany& n : s.ucty) {
            if (!n.riadky.isEmpty())
                continue;
            if (prvy)
                cast(QStringLiteral("Zostatky účtov, ktoré nezapočítava žiadny riadok súvahy:"));
            prvy = false;
            if (posledneText.isEmpty() || !rovnakeRady(*posledny, n) || s.kodyMinulehoRoka != posledneMinulyRok) {
                posledny = &n;
                posledneMinulyRok = s.kodyMinulehoRoka;
                posledneText = mozneRiadky(n);
                if (!n.kody.isEmpty())
                    posledneText = kodyZostatku(n.kody, s.kodyMinulehoRoka) + QLatin1String("; ") + posledneText;
            }
            // What depends on the account itself is added to each line.
            pridatRiadok(out, n, s, posledneText + preuctovanie(n, s) + kodRady(n, s));
            dajuSaPriradit = dajuSaPriradit || !n.mozneRiadky.isEmpty() || !n.kody.isEmpty();
        }
    prvy = true;
    bool opacna = false;
    bool opacnaKodom = false;
    bool opacnaBezKodu = false;
    // Balances of one row's account follow one another: their words are made once.
    const Nezapocitany* predoslaOpacna = nullptr;
    bool predoslaMinulyRok = false;
    QString predoslaOpacnaText;
    for (const StlpecPokrytia& s : pokrytie.stlpce)
        for (const Nezapocitany& n : s.ucty) {
            if (!n.naOpacnejStrane())
                continue;
            if (!opacna)
                cast(QStringLiteral("Zostatky účtov, ktoré riadok súvahy započítava na opačnej strane:"));
            opacna = true;
            const KodyRiadku& k = n.opacnaStrana;
            // A balance no row can take on its side is only named.
            if (!n.mozneRiadky.isEmpty())
                (k.kody.isEmpty() ? opacnaBezKodu : opacnaKodom) = true;
            const bool rovnake = predoslaOpacna && predoslaMinulyRok == s.kodyMinulehoRoka
                && predoslaOpacna->opacnaStrana.riadok == k.riadok && predoslaOpacna->opacnaStrana.strana == k.strana
                && predoslaOpacna->opacnaStrana.kody == k.kody && predoslaOpacna->mozneRiadky == n.mozneRiadky
                && predoslaOpacna->inaStrana == n.inaStrana && predoslaOpacna->kodRady == n.kodRady
                && (predoslaOpacna->zostatok < 0) == (n.zostatok < 0);
            if (!rovnake) {
                // Without a code the row takes it by default or always.
                const QString kto = k.kody.isEmpty()
                    ? QStringLiteral("riadok %1").arg(k.riadok)
                    : QStringLiteral("kód %1 riadku %2%3")
                          .arg(k.kody.join(QStringLiteral(", ")), k.riadok,
                               s.kodyMinulehoRoka ? QStringLiteral(" v databáze minulého roka") : QString());
                predoslaOpacnaText =
                    QStringLiteral("%1 ho odpočíta od zostatkov %2; %3").arg(kto, strany(k.strana), mozneRiadky(n));
                predoslaOpacna = &n;
                predoslaMinulyRok = s.kodyMinulehoRoka;
            }
            // The re-booking and the code to give name the account itself.
            if (n.mozneRiadky.isEmpty())
                pridatRiadok(out, n, s, predoslaOpacnaText + preuctovanie(n, s));
            else
                pridatRiadok(out, n, s, predoslaOpacnaText + kodRady(n, s));
        }
    prvy = true;
    // Accounts of one synthetic account mostly go to the same rows by the
    // same codes, which are named so that the user sees which to remove.
    const Nezapocitany* predosly = nullptr;
    bool predoslyMinulyRok = false;
    QString predoslyText;
    for (const StlpecPokrytia& s : pokrytie.stlpce)
        for (const Nezapocitany& n : s.ucty) {
            if (n.riadky.size() < 2)
                continue;
            if (prvy)
                cast(QStringLiteral("Zostatky účtov započítané vo viacerých riadkoch:"));
            prvy = false;
            if (!predosly || predosly->riadky != n.riadky || predoslyMinulyRok != s.kodyMinulehoRoka
                || !rovnakeKody(predosly->kody, n.kody)) {
                predosly = &n;
                predoslyMinulyRok = s.kodyMinulehoRoka;
                predoslyText = riadkyViackrat(n.riadky);
                if (!n.kody.isEmpty())
                    predoslyText += QLatin1String("; ") + kodyZostatku(n.kody, s.kodyMinulehoRoka);
            }
            pridatRiadok(out, n, s, predoslyText);
        }

    // The analytic accounts of both sides of one tax account that a row
    // nets together: named, since they may be owed to different
    // authorities (road tax against a local tax).
    bool danove = false;
    QString prikladSyntetickeho;
    QString prikladAnalytickeho;
    for (const StlpecPokrytia& s : pokrytie.stlpce)
        for (const DanoveSpolu& ds : s.danoveSpolu) {
            if (!danove)
                cast(QStringLiteral("Analytické účty daňového účtu, ktorých zostatky MD a Dal riadok súvahy "
                                    "započíta spolu:"));
            danove = true;
            if (prikladSyntetickeho.isEmpty()) {
                prikladSyntetickeho = ds.ucet;
                prikladAnalytickeho = kodUctu(ds.analytiky.first().ucet);
            }
            QStringList analytiky;
            for (const ZostatokAnalytiky& a : ds.analytiky)
                analytiky << a.ucet + (a.nazov.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(a.nazov))
                        + (a.zostatok >= 0 ? QStringLiteral(" so zostatkom MD ") : QStringLiteral(" so zostatkom Dal "))
                        + suma(std::abs(a.zostatok));
            const qint64 spolu = centy(ds.zostatok);
            out += QStringLiteral("\n  %1%2: %3, riadok %4 započíta spolu %5; spolu zostatok %6")
                       .arg(ds.ucet, ds.nazov.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(ds.nazov), s.nazov,
                            ds.riadok, zoznamRiadkov(analytiky),
                            spolu == 0 ? suma(0.0)
                                       : (spolu > 0 ? QStringLiteral("MD ") : QStringLiteral("Dal "))
                                   + suma(std::abs(ds.zostatok)));
        }

    // The ignored codes of a row in one line, last year's apart.
    for (int i = 0; i < pokrytie.kody.size();) {
        const KodMimoRiadku& k = pokrytie.kody.at(i);
        if (i == 0)
            cast(QStringLiteral("Účty priradené riadkom, ktoré ich riadok nezapočíta:"));
        QStringList zoznam;
        int j = i;
        for (; j < pokrytie.kody.size() && pokrytie.kody.at(j).riadok == k.riadok
             && pokrytie.kody.at(j).minulyRok == k.minulyRok;
             ++j)
            zoznam << pokrytie.kody.at(j).kod;
        out += QStringLiteral("\n  riadok %1%2: %3; %4")
                   .arg(k.riadok,
                        k.minulyRok ? QStringLiteral(" (priradenie v databáze minulého roka)") : QString(),
                        zoznam.join(QStringLiteral(", ")),
                        k.berie.isEmpty() ? QStringLiteral("riadok sa z priradených účtov nepočíta")
                                          : QStringLiteral("riadok započítava len ") + k.berie);
        i = j;
    }

    for (const StlpecPokrytia& s : pokrytie.stlpce) {
        const qint64 vplyv = vplyvZostatkov(s);
        const auto [vRiadku, vUctoch] = vysledky(s, texty);
        if (vplyv == 0 && vRiadku == vUctoch)
            continue;
        QString t = QStringLiteral("%1: riadok %2 je %3, výsledok hospodárenia podľa účtov tried 5 a 6 a účtov 431 a 710 je %4")
                        .arg(s.nazov.left(1).toUpper() + s.nazov.mid(1), pokrytie.riadokVysledku,
                             suma(double(vRiadku) / 100.0), suma(double(vUctoch) / 100.0));
        if (vRiadku != vUctoch)
            t += QStringLiteral(", rozdiel %1").arg(suma(double(vRiadku - vUctoch) / 100.0));
        t += QLatin1Char('.');
        if (vplyv != 0)
            t += QStringLiteral(" Uvedené zostatky menia riadok %1 o %2.")
                     .arg(pokrytie.riadokVysledku, suma(double(vplyv) / 100.0));
        const qint64 pociatok = centy(s.nevyrovnaniePociatku);
        const qint64 obraty = centy(s.nevyrovnanie) - pociatok;
        if (pociatok != 0)
            t += QStringLiteral(" Počiatočné stavy účtov nie sú vyrovnané (strana MD mínus strana Dal %1): "
                                "menia riadok %2 o %1.")
                     .arg(suma(double(pociatok) / 100.0), pokrytie.riadokVysledku);
        if (obraty != 0)
            t += QStringLiteral(" Obraty účtov tried 0 až 6 a účtu 710 sa nevyrovnávajú (účtovanie s účtami 701, 702 "
                                "alebo tried 8 a 9): menia riadok %2 o %1.")
                     .arg(suma(double(obraty) / 100.0), pokrytie.riadokVysledku);
        cast(t);
    }
    if (out.isEmpty())
        return {};
    // A tax account's code is offered where one is named netted with the
    // other tax accounts.
    bool danovyKod = false;
    for (const StlpecPokrytia& s : pokrytie.stlpce)
        for (const Nezapocitany& n : s.ucty)
            if (n.danovy && !n.mozneRiadky.isEmpty()) {
                danovyKod = true;
                if (prikladSyntetickeho.isEmpty())
                    prikladSyntetickeho = n.ucet.left(3);
            }
    // Only where a row can take what is named.
    if (dajuSaPriradit || opacnaKodom || opacnaBezKodu || !pokrytie.kody.isEmpty() || danove || danovyKod) {
        QString rada = QStringLiteral("Účty riadkom súvahy priraďte v Základných nastaveniach (Súvaha, účty riadku); "
                                      "účty priradené riadku nahrádzajú jeho predvolené účty.");
        // Not so in the rows of the tax accounts netted together.
        if (danove || danovyKod)
            rada += QStringLiteral(" Kód daňového účtu (341 až 347 okrem 344) v riadku 063 alebo 133 však nenahrádza "
                                   "predvolené účty riadku: kód syntetického účtu (napríklad %1) započíta tento účet so "
                                   "zostatkami všetkých jeho analytických účtov spolu, keď je ich spoločný zostatok na "
                                   "strane riadku (MD v riadku 063, Dal v riadku 133), inak ho nechá započítaný spolu s "
                                   "ostatnými daňovými účtami; kód analytického účtu (šesťmiestny%2) započíta len "
                                   "zostatok tohto analytického účtu na strane riadku, oddelene od ostatných.")
                        .arg(prikladSyntetickeho,
                             prikladAnalytickeho.size() == 6 ? QStringLiteral(", napríklad ") + prikladAnalytickeho
                                                              : QString());
        if (opacnaKodom)
            rada += QStringLiteral(" Kód, ktorým riadok odpočíta zostatok opačnej strany, nahraďte v tom riadku "
                                   "analytickými účtami so zostatkom strany riadku; zostatok opačnej strany potom "
                                   "započíta riadok uvedený pri ňom.");
        if (opacnaBezKodu)
            rada += QStringLiteral(" Zostatok opačnej strany, ktorý riadok odpočíta bez kódu, započíta riadok "
                                   "uvedený pri ňom, keď mu dáte uvedený kód.");
        cast(rada);
    }
    return out;
}

QString nadpisPokrytia(const Pokrytie& pokrytie, const Texty& texty)
{
    QStringList vety;
    if (nezapocitava(pokrytie))
        vety << QStringLiteral("Súvaha nezapočítava niektoré zostatky účtov.");
    if (naOpacnejStrane(pokrytie))
        vety << QStringLiteral("Súvaha započítava niektoré zostatky účtov na opačnej strane.");
    if (viackrat(pokrytie))
        vety << QStringLiteral("Súvaha započítava niektoré zostatky účtov viackrát.");
    if (danoveSpolu(pokrytie))
        vety << QStringLiteral("Súvaha započítava spolu zostatky MD a Dal analytických účtov daňového účtu.");
    if (!pokrytie.kody.isEmpty())
        vety << QStringLiteral("Riadky súvahy majú priradené účty, ktoré nezapočítajú.");
    const QStringList nevyrovnane = nevyrovnaneKnihy(pokrytie, texty);
    if (!nevyrovnane.isEmpty())
        vety << QStringLiteral("Riadok %1 sa líši od výsledku hospodárenia podľa účtov, lebo %2.")
                    .arg(pokrytie.riadokVysledku, nevyrovnane.join(QStringLiteral(" a ")));
    if (zadanaSuma(pokrytie, texty))
        vety << QStringLiteral("Riadok %1 sa líši od výsledku hospodárenia podľa účtov o sumy zadané ručne.")
                    .arg(pokrytie.riadokVysledku);
    return vety.join(QLatin1Char(' '));
}

bool ukazatPokrytie(QWidget* parent, const QString& titulok, const Pokrytie& pokrytie, const Texty& texty,
                    bool predTlacou)
{
    const QString text = textPokrytia(pokrytie, texty);
    if (text.isEmpty())
        return true;
    const QString nadpis = nadpisPokrytia(pokrytie, texty) + (predTlacou ? QStringLiteral(" Tlačiť aj tak?") : QString());
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TFPokrytie"));
    dialog.setWindowTitle(titulok);
    auto* layout = new QVBoxLayout(&dialog);
    auto* popis = new QLabel(nadpis, &dialog);
    popis->setObjectName(QStringLiteral("Label_Pokrytie"));
    popis->setWordWrap(true);
    layout->addWidget(popis);
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setObjectName(QStringLiteral("Memo_Pokrytie"));
    memo->setReadOnly(true);
    // The lists keep their lines where the screen allows; sentences wrap.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setPlainText(text);
    const QFontMetrics fm(memo->font());
    int sirka = 0;
    int riadky = 0;
    for (const QString& l : text.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("  ")))
            sirka = std::max(sirka, fm.horizontalAdvance(l));
        riadky += 1 + fm.horizontalAdvance(l) / 1000;
    }
    sirka = std::max(sirka, fm.averageCharWidth() * 80);
    memo->setMinimumSize(std::min(sirka + 40, 1100), std::min(fm.lineSpacing() * (riadky + 3), 600));
    layout->addWidget(memo);
    auto* tlacidla = new QDialogButtonBox(&dialog);
    if (predTlacou) {
        tlacidla->addButton(QStringLiteral("Tlačiť"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Button_Tlacit"));
        tlacidla->addButton(QStringLiteral("Späť"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Button_Spat"));
    } else {
        tlacidla->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Button_OK"));
    }
    QObject::connect(tlacidla, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(tlacidla, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(tlacidla);
    const int vysledok =
        ui::MessageService::instance().execDialog(dialog, QStringLiteral("Pokrytie"), nadpis + QStringLiteral("\n\n") + text);
    return !predTlacou || vysledok == QDialog::Accepted;
}

} // namespace svh
