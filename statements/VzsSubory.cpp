/*
 * Moves the amounts of the statement between the table of box texts and the rows file, going
 * through rows 1 to 61 and building box names with vzsstrany::nazovRiadku. The writers differ in
 * what they do to keys already stored, the readers in what they do to a box without a key. Both
 * readers return the rows whose stored text was refused, which neplatneSumy turns into a sentence.
 * The two path functions name the separate files for typed amounts of the previous period.
 */
#include "VzsSubory.h"

#include "SvhKontroly.h"
#include "VzsRozlozenie.h"

#include "GlobalVarU.h"
#include "IniFile.h"
#include "ProgramInfo.h"

#include <QStringList>

namespace vzs {

namespace {

const QString kBezne = QStringLiteral("Bezne");
const QString kPredch = QStringLiteral("Predch");

// One form for section names and messages: 7 gives "07", so a row named to the user matches
// section R07.
QString dvojcifernyRiadok(int riadok)
{
    return QStringLiteral("%1").arg(riadok, 2, 10, QLatin1Char('0'));
}

QString sekciaRiadku(int riadok)
{
    return QLatin1Char('R') + dvojcifernyRiadok(riadok);
}

// A stored amount, empty when it is none a box would take (its row noted):
// a damaged file never gives a number of its own.
QString ulozenaSuma(const ini::IniFile& subor, const QString& sekcia, const QString& kluc, int riadok,
                    QList<int>& neplatne)
{
    const QString text = subor.readString(sekcia, kluc);
    if (svh::jeSuma(text))
        return text;
    neplatne << riadok;
    return QString();
}

} // namespace

void ulozitRiadky(ini::IniFile& subor, const Texty& texty, bool predchOtvoreny)
{
    for (int r = vzsstrany::kPrvyRiadok; r <= vzsstrany::kPoslednyRiadok; ++r) {
        const QString sekcia = sekciaRiadku(r);
        // Written for every row without a test: a box missing from texty is stored as an empty
        // text.
        subor.writeString(sekcia, kBezne, texty.value(vzsstrany::nazovRiadku(r, 1)));
        if (!predchOtvoreny && subor.valueExists(sekcia, kPredch))
            subor.deleteKey(sekcia, kPredch);
    }
    // After the loop, since ulozitPredch goes through the rows itself and settles both writing and
    // removing.
    if (predchOtvoreny)
        ulozitPredch(subor, texty);
}

void ulozitPredch(ini::IniFile& subor, const Texty& texty)
{
    for (int r = vzsstrany::kPrvyRiadok; r <= vzsstrany::kPoslednyRiadok; ++r) {
        // An empty box holds nothing typed: a key for it would be read back
        // as an amount that is none.
        const QString text = texty.value(vzsstrany::nazovRiadku(r, 2));
        // A text that is no amount is treated like an empty box: the amount stored earlier for
        // that row goes too.
        if (svh::jeSuma(text))
            subor.writeString(sekciaRiadku(r), kPredch, text);
        else if (subor.valueExists(sekciaRiadku(r), kPredch))
            subor.deleteKey(sekciaRiadku(r), kPredch);
    }
}

// Never deletes: a box that is missing from zadane or holds no amount leaves the stored key alone,
// unlike in ulozitPredch.
void ulozitPredchZadane(ini::IniFile& subor, const Texty& zadane)
{
    for (int r = vzsstrany::kPrvyRiadok; r <= vzsstrany::kPoslednyRiadok; ++r)
        if (const auto it = zadane.constFind(vzsstrany::nazovRiadku(r, 2)); it != zadane.cend() && svh::jeSuma(*it))
            subor.writeString(sekciaRiadku(r), kPredch, *it);
}

QList<int> nacitatPredchRok(const ini::IniFile& minulyRok, Texty& texty)
{
    QList<int> neplatne;
    for (int r = vzsstrany::kPrvyRiadok; r <= vzsstrany::kPoslednyRiadok; ++r) {
        const QString sekcia = sekciaRiadku(r);
        // A missing key and an unusable one end differently: without Bezne in R05, Edit_052 gets
        // "0"; with a Bezne that svh::jeSuma refuses, it gets an empty text and 5 joins the
        // returned list.
        QString text = QStringLiteral("0");
        if (minulyRok.valueExists(sekcia, kBezne))
            text = ulozenaSuma(minulyRok, sekcia, kBezne, r, neplatne);
        texty[vzsstrany::nazovRiadku(r, 2)] = text;
    }
    return neplatne;
}

// Boxes without a stored amount keep what texty already holds, so this can be laid over a filled
// column; a refused amount, however, empties its box.
QList<int> nacitatPredchOtvoreny(const ini::IniFile& tentoRok, Texty& texty)
{
    QList<int> neplatne;
    for (int r = vzsstrany::kPrvyRiadok; r <= vzsstrany::kPoslednyRiadok; ++r) {
        const QString sekcia = sekciaRiadku(r);
        // An empty key is a box nobody typed into, as an earlier version
        // kept every box: nothing stored.
        if (tentoRok.valueExists(sekcia, kPredch) && !tentoRok.readString(sekcia, kPredch).isEmpty())
            texty[vzsstrany::nazovRiadku(r, 2)] = ulozenaSuma(tentoRok, sekcia, kPredch, r, neplatne);
    }
    return neplatne;
}

// The prefix is asked for at each call, so the path follows the organisation set at that moment.
QString iniPredchZadane(int rok)
{
    return platform::programPath(QStringLiteral("INI/") + CGlobalVar::instance().getVykZisStrIniPrepozicionName()
                                 + QStringLiteral("Predch") + QString::number(rok) + QStringLiteral(".ini"));
}

// The longer word keeps this name apart from iniPredchZadane for the same year and prefix.
QString iniPredchNahradene(int rok)
{
    return platform::programPath(QStringLiteral("INI/") + CGlobalVar::instance().getVykZisStrIniPrepozicionName()
                                 + QStringLiteral("PredchNahradene") + QString::number(rok) + QStringLiteral(".ini"));
}

// Expects at least one row, as the plural sentence would otherwise name none. Rows 3 and 12 are
// listed as "03, 12".
QString neplatneSumy(const QString& subor, const QList<int>& riadky)
{
    QStringList cisla;
    for (int r : riadky)
        cisla << dvojcifernyRiadok(r);
    if (riadky.size() == 1)
        return QStringLiteral("Súbor %1 obsahuje neplatnú sumu v riadku %2; nepoužila sa.").arg(subor, cisla.first());
    // Both texts go in with one arg call, so a percent sign followed by a digit in the path is not
    // taken for a placeholder.
    return QStringLiteral("Súbor %1 obsahuje neplatné sumy v riadkoch %2; nepoužili sa.")
        .arg(subor, cisla.join(QStringLiteral(", ")));
}

} // namespace vzs
