/*
 * Compares amounts typed into the previous-period column with what the boxes show once last year's
 * database is there, and carries the typed ones over to an aside file. nacitat has to run first:
 * it takes the stored keys into sumy_ and keeps both file names, and odlozit, vratit and odstranit
 * work from that snapshot. At a closing odlozit comes first, since its result decides whether the
 * keys may leave the statement's file (odstranit) or have to be written back (vratit). A failed
 * save ends in a Hlasenie built by neulozene.
 */
#include "VykazPredch.h"

#include "SvhKontroly.h"
#include "SvhVypocet.h"

#include "ExceptionU.h"
#include "IniFile.h"
#include "PlatformErrors.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace vykaz {

namespace {

// The fallback for failures that carry no code of their own; neulozene and kodNeulozenych share
// it, so the two cannot drift apart.
const QString kKodNeulozenych = QStringLiteral("079");

// Pads with zeros to cifry digits: row 7 gives "007" for 3 and "07" for 2. A longer number is not
// cut.
QString cisloRiadku(int riadok, int cifry)
{
    return QStringLiteral("%1").arg(riadok, cifry, 10, QLatin1Char('0'));
}

// A row's section, "R073" or "R05"; 0 for any other.
int riadokSekcie(const QString& sekcia)
{
    // Compiled once. Base 10 is used for the digits, so "R073" gives 73; "R000" gives 0 and is
    // thus passed over like a foreign section.
    static const QRegularExpression vzor(QStringLiteral("^[Rr]([0-9]{1,3})$"));
    const QRegularExpressionMatch m = vzor.match(sekcia);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Case is ignored for the comparison, but callers keep the key as the file spells it.
bool jeKlucPredch(const QString& kluc)
{
    return kluc.compare(QLatin1String("Predch"), Qt::CaseInsensitive) == 0
        || kluc.compare(QLatin1String("Netto3"), Qt::CaseInsensitive) == 0;
}

} // namespace

// A refusal counts here only when it brings a code; one without a code is worded and numbered like
// any other failure.
Hlasenie neulozene(const QString& veta, const std::exception& e)
{
    QString text;
    QString kod;
    if (refusalOf(e, text, kod) && !kod.isEmpty())
        return {veta + QStringLiteral(": ") + text, kod};
    return {veta + QStringLiteral(": ") + platform::exceptionMessage(e), kKodNeulozenych};
}

QString kodNeulozenych()
{
    return kKodNeulozenych;
}

UlozeneSumy ulozenePredch(const ini::IniFile& subor)
{
    UlozeneSumy out;
    for (const QString& sekcia : subor.sections()) {
        const int riadok = riadokSekcie(sekcia);
        if (riadok == 0)
            continue;
        for (const QString& kluc : subor.keys(sekcia))
            if (jeKlucPredch(kluc))
                out.append({riadok, sekcia, kluc, subor.readString(sekcia, kluc)});
    }
    // Sections come in file order, so R10 may stand before R02; the stable sort puts rows in order
    // and leaves two amounts of one row as the file had them.
    std::stable_sort(out.begin(), out.end(),
                     [](const UlozenaSuma& a, const UlozenaSuma& b) { return a.riadok < b.riadok; });
    return out;
}

// Two comparisons decide about a stored amount: against the untyped column (was it typed at all)
// and against the column now (is it replaced). With 100 untyped, a stored 100 is ignored; a stored
// 150 is typed, and is listed unless the box now shows 150 too.
QString PredchNahradene::nacitat(const ini::IniFile& subor, const QString& odlozene, const QString& databaza,
                                 const QHash<QString, QString>& teraz, const QHash<QString, QString>& bezZadania,
                                 const std::function<QString(int, const QString&)>& box,
                                 const std::function<bool(int)>& jeSucet, int cifry)
{
    subor_ = subor.fileName();
    odlozene_ = odlozene;
    sumy_ = ulozenePredch(subor);
    nahradene_.clear();
    bool zadane = false;
    QStringList riadky;
    for (const UlozenaSuma& s : std::as_const(sumy_)) {
        // An amount a box would not take was never used: nothing of it is replaced.
        if (jeSucet(s.riadok) || !svh::jeSuma(s.text))
            continue;
        const QString nazov = box(s.riadok, s.kluc);
        const auto it = teraz.constFind(nazov);
        if (it == teraz.cend())
            continue;
        // Compared in whole cents, so two spellings of one amount are equal and no rounding
        // remainder makes a difference.
        const qint64 zadana = svh::centy(svh::hodnota(s.text));
        if (zadana == svh::centy(svh::hodnota(bezZadania.value(nazov))))
            continue;
        // Set before the second comparison: a typed amount that happens to match the books still
        // has to be kept aside.
        zadane = true;
        if (zadana == svh::centy(svh::hodnota(*it)))
            continue;
        nahradene_.append({s.riadok, svh::format00(svh::hodnota(s.text)), svh::format00(svh::hodnota(*it))});
        riadky << QStringLiteral("riadok %1 zadané %2, teraz %3")
                      .arg(cisloRiadku(s.riadok, cifry), nahradene_.last().zadana, nahradene_.last().teraz);
    }
    // Nothing typed: nothing to keep, and nothing to say.
    if (!zadane) {
        // Emptying the snapshot turns the three closing methods into no-ops. Otherwise sumy_ stays
        // whole, with the sum rows and unusable texts that the loop skipped, so these move as
        // well.
        sumy_.clear();
        return QString();
    }
    const QString uvod = QStringLiteral("Databáza minulého roka %1 je k dispozícii: stĺpec predchádzajúceho obdobia "
                                        "sa už nezadáva ručne a ")
                             .arg(databaza);
    const QString kam = QStringLiteral(" Pri zatvorení sa sumy zadané ručne presunú do súboru %1, kde zostanú, kým "
                                       "ho neodstránite.")
                            .arg(odlozene);
    if (riadky.isEmpty())
        return uvod + QStringLiteral("sumy zadané v ňom skôr sa zhodujú s tými, ktoré ukazuje teraz.") + kam;
    return uvod
        + QStringLiteral("sumy zadané v ňom skôr sa nepoužijú (%1).").arg(riadky.join(QStringLiteral("; "))) + kam;
}

bool PredchNahradene::odlozit(Hlasenie* chyba) const
{
    // Succeeds without touching the aside file.
    if (sumy_.isEmpty())
        return true;
    try {
        ini::IniFile subor(odlozene_);
        subor.beginBatch();
        for (const UlozenaSuma& s : sumy_)
            subor.writeString(s.sekcia, s.kluc, s.text);
        // Inside the try, so a failure at the commit is reported like one at a write.
        subor.commit();
        return true;
    } catch (const std::exception& e) {
        if (chyba)
            *chyba = neulozene(QStringLiteral("Sumy predchádzajúceho obdobia zadané ručne sa nepresunuli do súboru "
                                              "%1, a preto zostávajú v súbore %2")
                                   .arg(odlozene_, subor_),
                               e);
        return false;
    }
}

void PredchNahradene::vratit(ini::IniFile& subor) const
{
    for (const UlozenaSuma& s : sumy_)
        subor.writeString(s.sekcia, s.kluc, s.text);
}

// Removes the keys of the snapshot alone; a key that came into the file after nacitat stays.
void PredchNahradene::odstranit(ini::IniFile& subor) const
{
    for (const UlozenaSuma& s : sumy_)
        if (subor.valueExists(s.sekcia, s.kluc))
            subor.deleteKey(s.sekcia, s.kluc);
}

} // namespace vykaz
