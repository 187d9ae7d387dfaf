/*
 * Checks a journal entry before it is saved and works out what it pays or posts of the invoices
 * and cash documents it names. The single checks on numbers, accounts, books and dates give
 * nothing when the value passes, else an error text with its code; odmietnutieZapisu joins the
 * account and document checks into one verdict for an entry. Payments and postings are summed by
 * SQL conditions taken from SQLUzavierkaCommands, run on the stored journal or on a one-row table
 * that stands for an unsaved entry. Overposting and missing VAT are found by comparing a list read
 * before the save with one read after it, so the first list has to be taken before anything is
 * written. The open month and year come from CGlobalVar.
 */
#include "UctKnihaPravidla.h"

#include "DbCondition.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "SQLCommandUzavierka.h"
#include "UctKnihaDanoveRiadky.h"
#include "ServiceU.h"
#include "ZapoctyDennikaU.h"

#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace uctkniha {

namespace {

// The mark is kept as a plain pointer to a string literal, so the table below can be constexpr and
// needs no set-up at start.
struct KnihaFaktur {
    int cislo;
    const char* znak;
};
// The four lookups below scan this table in order. jeKnihaFaktur, kontrola311321 and zakazPreKnihu
// name the same book numbers on their own, so a change of the books has to be made there as well.
constexpr std::array<KnihaFaktur, 4> kKnihyFaktur{{{50, "FaP"}, {51, "FaV"}, {52, "DoP"}, {53, "DoV"}}};

QString err(int n)
{
    return ui::formTexts().errorText(n);
}

// Pads to three digits with zeros: 4 gives "004", 58 gives "058".
QString kod(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The suffix goes to the text alone; the code stays that of the catalogue number.
Chyba chyba(int n, const QString& suffix = {})
{
    return {err(n) + suffix, kod(n)};
}

// Both ends belong to the range. Callers take a false answer for "a cash desk or no book", so it
// says nothing about whether the number is valid at all.
bool jeKnihaFaktur(int kniha)
{
    return kniha >= 50 && kniha <= 53;
}

// The first row's first value; a null QVariant without a row.
QVariant prvaHodnota(db::Connection& conn, const QString& sql, const QVariantList& values)
{
    return sqlcmd::scalar(conn, db::Statement{sql, values, {}});
}

// Two decimals with a decimal point whatever the locale, since QString::number formats in the C
// locale: 74.5 gives "74.50".
QString dvaDesatinne(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

// ---- books ----------------------------------------------------------------

int cisloKnihy(const QString& znak)
{
    // Letter case does not matter here: "fap" gives 50. An unknown mark gives 0, which is the
    // number of no book in the table.
    for (const KnihaFaktur& k : kKnihyFaktur)
        if (znak.compare(QLatin1String(k.znak), Qt::CaseInsensitive) == 0)
            return k.cislo;
    return 0;
}

// A number outside the table gives an empty mark, so a text built with it simply starts without
// one.
QString znakKnihy(int cislo)
{
    for (const KnihaFaktur& k : kKnihyFaktur)
        if (k.cislo == cislo)
            return QString::fromLatin1(k.znak);
    return {};
}

// Compares with letter case, unlike cisloKnihy: "fap" is refused here although cisloKnihy finds
// book 50 for it.
bool jeZnakKnihyFaktur(const QString& znak)
{
    for (const KnihaFaktur& k : kKnihyFaktur)
        if (znak == QLatin1String(k.znak))
            return true;
    return false;
}

// Tests a mark while it is being typed: "d" passes as the start of "DoP", "FaPx" fails. An empty
// text begins every mark and so passes.
bool mozeBytZnakomKnihy(const QString& text)
{
    for (const KnihaFaktur& k : kKnihyFaktur)
        if (QString::fromLatin1(k.znak).startsWith(text, Qt::CaseInsensitive))
            return true;
    return false;
}

// The conditional binds weaker than ||, so the whole test decides between the number and 0:
// journals 50 to 53 and 31 to 41 give their own number (41 gives 41), any other gives 0 (42 gives
// 0).
int cezKnihu(int dennik)
{
    return jeKnihaFaktur(dennik) || (dennik >= 31 && dennik <= 41) ? dennik : 0;
}

// With several rows of one number the lowest ID decides. Without a row the null value turns into
// an empty text, so a missing desk and a desk without a mark look the same to the caller.
QString znakPokladne(db::Connection& conn, int cislo)
{
    return prvaHodnota(conn, QStringLiteral("SELECT Znak FROM tbZoznamPokladna WHERE Cislo = ? ORDER BY ID LIMIT 1"),
                       {cislo})
        .toString();
}

// ---- numbers and symbols ----------------------------------------------------

std::optional<qint64> kladneCislo(const QString& text)
{
    // The digit test has to come first: toLongLong alone would also take a sign and surrounding
    // blanks, such as "+5" or " 5 ".
    if (!CService::allDigits(text))
        return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok); // refuses what 64 bits cannot hold
    // Zero is refused as well, so "0" and "000" are no numbers here, while "0000000012" gives 12.
    if (!ok || v <= 0)
        return std::nullopt;
    return v;
}

// Joins two catalogue texts into one sentence; the code reported is that of the first.
Chyba chybaFormatu()
{
    return {err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"), kod(1)};
}

// As with the other checks, an empty result means that the value passes. Callers must not read it
// as a yes or no the other way round.
std::optional<Chyba> kontrolaCisla(const QString& cislo)
{
    if (kladneCislo(cislo))
        return std::nullopt;
    return chybaFormatu();
}

// Pads a numeric symbol to ten digits: "123" becomes "0000000123". rightJustified does not cut, so
// a longer number stays whole, and a text that is no positive number, "0" included, comes back as
// it was.
QString doplnenyVarSymbol(const QString& varSymb, const QString& znakKnihy)
{
    // Received documents keep the supplier's symbol as typed.
    if (znakKnihy.compare(QLatin1String("FaP"), Qt::CaseInsensitive) == 0
        || znakKnihy.compare(QLatin1String("DoP"), Qt::CaseInsensitive) == 0)
        return varSymb;
    if (!kladneCislo(varSymb))
        return varSymb;
    return varSymb.rightJustified(10, QLatin1Char('0'));
}

// ---- accounts -----------------------------------------------------------------

bool jeUcetFaktur(db::Connection& conn, const QString& su, const QString& au)
{
    // An empty key would begin every row.
    if (su.isEmpty())
        return false;
    // The first stored row that fits su decides alone; later rows are not tried even when their Au
    // would match.
    db::Query q(conn, QStringLiteral("SELECT Au FROM tbUctySuvisiacKnihFakt WHERE Su LIKE ? ESCAPE '\\'"
                                     " ORDER BY rowid LIMIT 1"));
    q.bind(0, db::Condition::likePattern(su));
    if (!q.next())
        return false;
    const QString rowAu = q.asString(0);
    // A row without an analytic number stands for every analytic account of its synthetic one; a
    // row with one has to match au exactly.
    return rowAu.isEmpty() || rowAu == au;
}

// Compares the text itself, so "0211" is no cash account here, while nesieDoklad, which compares
// numbers, accepts it.
bool jeUcetPokladne(const QString& su)
{
    return su == QLatin1String("211");
}

// 311 goes with the issued books 51 and 53, 321 with the received books 50 and 52; any other
// account passes with any book. Book 0 therefore refuses both accounts, which odmietnutieStrany
// uses to ask for a book.
std::optional<Chyba> kontrola311321(const QString& su, int kniha)
{
    if (su == QLatin1String("311") && kniha != 51 && kniha != 53)
        return chyba(39);
    if (su == QLatin1String("321") && kniha != 50 && kniha != 52)
        return chyba(39);
    return std::nullopt;
}

// Bars the side opposite to the one on which the book posts its documents. Book 50 posts a
// received invoice on the credit side, so 321 on the debit side is refused; book 51 posts on the
// debit side, so 311 on the credit side is refused. Entries made through a cash desk or through no
// book pass.
std::optional<Zakaz> zakazPreKnihu(int cezKniha, const QString& suMaDat, const QString& suDal)
{
    const QString bang = QStringLiteral("!!");
    switch (cezKniha) {
    case 50:
        if (suMaDat == QLatin1String("321"))
            return Zakaz{chyba(58, bang), Strana::MaDat};
        break;
    case 51:
        if (suDal == QLatin1String("311"))
            return Zakaz{chyba(59, bang), Strana::Dal};
        break;
    case 52:
        if (suMaDat == QLatin1String("321"))
            return Zakaz{chyba(60, bang), Strana::MaDat};
        break;
    case 53:
        if (suDal == QLatin1String("311"))
            return Zakaz{chyba(61, bang), Strana::Dal};
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Two unset sides also hold equal IDs, so at least one must be positive before they count as the
// same account. The marks must match too: account 7 on both sides is refused within book 50, but
// passes between books 50 and 51.
std::optional<Chyba> rovnakyUcet(int idMaDat, int idDal, const QString& znakMaDat, const QString& znakDal)
{
    if ((idMaDat > 0 || idDal > 0) && idMaDat == idDal && znakMaDat == znakDal)
        return chyba(32);
    return std::nullopt;
}

// The chart row is looked up by its number pair. An ID of 0 counts as not found, so a caller that
// gets a value can use it as a key.
std::optional<int> idUctu(db::Connection& conn, const QString& su, const QString& au)
{
    db::Query q = sqlcmd::openQuery(conn, CSQLCommand::instance().getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(su, au));
    if (!q.next())
        return std::nullopt;
    const int id = q.asInt(QStringLiteral("ID"));
    if (id == 0)
        return std::nullopt;
    return id;
}

// ---- pre-set postings and cost centres ------------------------------------------

bool UctyPredkontacie::uplne() const
{
    // A preset whose account reference is null or leads to no chart row keeps empty texts on that
    // side, and this test is what tells it from a usable one.
    return !maDatSU.isEmpty() && !maDatAU.isEmpty() && !dalSU.isEmpty() && !dalAU.isEmpty();
}

// Nothing means that the type itself is unknown. A known type with one account missing is still
// returned, with that side left at its defaults, so the caller has to ask uplne() before using
// both sides.
std::optional<UctyPredkontacie> uctyPredkontacie(db::Connection& conn, const QString& typ)
{
    db::Query p(conn, QStringLiteral("SELECT Popis, Uct_UctOsn_FK, Pr_UctOsn_FK FROM tbPredkontacie"
                                     " WHERE Typ = ? ORDER BY ID LIMIT 1"));
    p.bind(0, typ);
    if (!p.next())
        return std::nullopt;
    UctyPredkontacie u;
    u.popis = p.asString(0);
    const QVariant maDatFk = p.value(1);
    const QVariant dalFk = p.value(2);

    db::Query ucet(conn, QStringLiteral("SELECT uo.ID, ru.SyntUcet, ru.AnalyUcet FROM tbUctOsnova uo, tbRozpocUcty ru"
                                        " WHERE uo.ID = ? AND uo.RozpUct_FK = ru.ID ORDER BY ru.ID LIMIT 1"));
    // Reads one side into the fields it is given. They are touched only when a row is found, so a
    // reference that leads nowhere leaves the defaults in place.
    auto citaj = [&](const QVariant& fk, int& id, QString& su, QString& au) {
        if (fk.isNull())
            return;
        ucet.bind(0, fk);
        if (ucet.next()) {
            id = ucet.asInt(0);
            su = ucet.asString(1);
            au = ucet.asString(2);
        }
        // One prepared statement serves both sides. It must be reset before the next call binds
        // its key, because SQLite refuses new values for a statement that is still in the middle
        // of a run.
        ucet.reset();
    };
    citaj(maDatFk, u.maDatId, u.maDatSU, u.maDatAU);
    citaj(dalFk, u.dalId, u.dalSU, u.dalAU);
    return u;
}

std::optional<QString> popisPredkontacie(db::Connection& conn, const QString& typ)
{
    // The coalesce keeps two cases apart: a type without a text gives an empty string, and a null
    // value is left to mean that there is no such type.
    const QVariant popis =
        prvaHodnota(conn, QStringLiteral("SELECT coalesce(Popis, '') FROM tbPredkontacie WHERE Typ = ? ORDER BY ID LIMIT 1"),
                    {typ});
    if (popis.isNull())
        return std::nullopt;
    return popis.toString();
}

// Returns the code in its stored spelling, so the caller can put it in place of the typed one.
std::optional<QString> kodHospStrediska(db::Connection& conn, const QString& kod)
{
    const QVariant stored =
        prvaHodnota(conn, QStringLiteral("SELECT Kod FROM tbHospStred WHERE Kod = ? ORDER BY ID LIMIT 1"), {kod});
    if (stored.isNull())
        return std::nullopt;
    return stored.toString();
}

// Only builds the statement; the caller runs it. The typed prefix is bound as an escaped pattern,
// hence the ESCAPE clause: a typed % or _ must not work as a wildcard.
db::Statement typyPredkontacieOd(const QString& prefix)
{
    return {QStringLiteral("SELECT Typ FROM tbPredkontacie WHERE Typ LIKE ? ESCAPE '\\'"
                           " ORDER BY Typ COLLATE SLOVAK"),
            {db::Condition::likePattern(prefix)},
            {}};
}

// Kod is renamed to Typ so that this list and that of typyPredkontacieOd can be read through the
// same column name.
db::Statement kodyHospStrediskaOd(const QString& prefix)
{
    return {QStringLiteral("SELECT Kod AS Typ FROM tbHospStred WHERE Kod LIKE ? ESCAPE '\\'"
                           " ORDER BY Kod COLLATE SLOVAK"),
            {db::Condition::likePattern(prefix)},
            {}};
}

// ---- the entry date ---------------------------------------------------------------

namespace {

// The issue date of the received invoice of book 50 numbered like the entry;
// invoice numbers are texts, entry numbers whole numbers, so "0000000012"
// belongs to entry 12.
QDate datumVystaveniaPrijatej(db::Connection& conn, const QString& cislo)
{
    const std::optional<qint64> n = kladneCislo(cislo);
    if (!n)
        return {};
    // The two text conditions keep the CAST honest: SQLite casts "12/A" to 12, so without the
    // digit test such an invoice would be taken for entry 12.
    db::Query q(conn, QStringLiteral("SELECT DatumVystav FROM tbKnihFaktur"
                                     " WHERE DennikCislo = 50 AND Cislo <> '' AND Cislo NOT GLOB '*[^0-9]*'"
                                     " AND CAST(Cislo AS INTEGER) = ? ORDER BY ID LIMIT 1"));
    q.bind(0, *n);
    return q.next() ? q.asDate(0) : QDate();
}

} // namespace

// Rewrites the caller's text in place: commas become dots and a shortened date is completed from
// the open period. The text may be changed even when an error is returned. Later steps parse this
// completed text, so this check has to run before them.
std::optional<Chyba> kontrolaTvaruDatumu(QString& text)
{
    // The catalogue's text ends with "napríklad": the example date follows after a blank.
    const Chyba zlyTvar{err(4) + QStringLiteral(" ")
                            + CGlobalVar::instance().today().toString(QStringLiteral("dd.MM.yyyy"))
                            + QStringLiteral(" "),
                        kod(4)};

    // Comes before the completion, which then has one separator to deal with.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    try {
        text = CService::getUctovObdobDateInStr(text);
    } catch (const platform::ConvertError&) {
        return zlyTvar; // a day the open month lacks
    }
    // A text that has the right shape may still not be a date, so shape and parsed value are
    // tested one after the other.
    if (text.isEmpty() || !CService::IsDateFormatEqualsWithSysDateFormat(text)
        || !CService::parseDate(text).isValid())
        return zlyTvar;
    return std::nullopt;
}

namespace {

// Reads the open month and year at the moment of the error, so the message names the period the
// date was just tested against.
Chyba mimoMesiaca()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    return Chyba{err(29) + QLatin1Char(' ') + gv.getUctovanyMesiac() + QLatin1Char('.') + gv.getUctovanyRok()
                     + QStringLiteral("!!"),
                 kod(28)};
}

} // namespace

// Checks a document's own date: the shape first, then the open period by the rule for documents.
// There is no wider window here, unlike in kontrolaDatumu. On success text holds the completed
// date.
std::optional<Chyba> kontrolaDatumuDokladu(QString& text)
{
    if (std::optional<Chyba> tvar = kontrolaTvaruDatumu(text))
        return tvar;
    if (CService::IsDatumInObdobie(CService::parseDate(text), CService::DatumPre::Doklad))
        return std::nullopt;
    return mimoMesiaca();
}

// Three steps: the shape, then the open period by the rule for entries, and for a date outside it
// one exception, the window around a received invoice of book 50 of the accounting year. The
// invoice is found by the entry's own number, so cislo has to be the number the entry will be
// saved with.
std::optional<Chyba> kontrolaDatumu(db::Connection& conn, QString& text, int cezKniha, const QString& cislo)
{
    if (std::optional<Chyba> tvar = kontrolaTvaruDatumu(text))
        return tvar;
    const QDate datum = CService::parseDate(text);
    if (CService::IsDatumInObdobie(datum, CService::DatumPre::Zapis))
        return std::nullopt;

    // A received invoice's window never reaches into another year's books.
    const bool vRoku = QString::number(datum.year()) == CGlobalVar::instance().getUctovanyRok().trimmed();
    if (cezKniha == 50 && vRoku) {
        const QDate vystavena = datumVystaveniaPrijatej(conn, cislo);
        if (vystavena.isValid()) {
            // The 31 days that end on the issue date.
            const QDate od = vystavena.addDays(-15);
            // Counts 15 days to both sides of od, which itself lies 15 days before the issue date.
            // An invoice issued on 31 May gives od 16 May, so 1 May to 31 May pass and 1 June is
            // refused.
            if (std::abs(od.daysTo(datum)) > 15)
                return Chyba{QStringLiteral("Datum Zauctovania: Maximalne '15' dni od datumu:'")
                                 + od.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("'!! "),
                             kod(4)};
            // The window does not open December: a December date is accepted only by the period
            // test at the top.
            if (datum.month() == 12)
                return Chyba{QStringLiteral("Nemozete zauctovat v decembri!! "), kod(4)};
            return std::nullopt;
        }
    }
    // Reached by entries of other books, by dates of another year, and when no invoice with a
    // valid issue date carries the number.
    return mimoMesiaca();
}

namespace {

// A document's posting date (DatumZauct); invalid while none is set.
QDate datumZauctovaniaDokladu(db::Connection& conn, int kniha, qint64 doklad)
{
    const QVariant datum = sqlcmd::scalar(conn, CSQLCommand::instance().getDatumZauctDokladu(kniha, doklad));
    return datum.isNull() ? QDate() : QDate::fromString(datum.toString(), Qt::ISODate);
}

// The first day of the open month; invalid when the year is no number.
QDate zaciatokOtvorenehoMesiaca()
{
    const CGlobalVar& gv = CGlobalVar::instance();
    // A year text that is no number turns into 0, and since QDate knows no year 0 the result is an
    // invalid date, which the callers test for.
    return QDate(gv.getUctovanyRok().trimmed().toInt(), gv.getUctovanyMesiacID(), 1);
}

// A month as the messages name it ("2.2024").
QString menoMesiaca(const QDate& d)
{
    return QStringLiteral("%1.%2").arg(d.month()).arg(d.year());
}

} // namespace

// The remembered date is kept as long as it still lies in the open period; after the month has
// been switched it gives way to today's date placed in the open month.
QDate navrhDatumu(const QDate& zapamatany)
{
    if (zapamatany.isValid() && CService::IsDatumInObdobie(zapamatany, CService::DatumPre::Zapis))
        return zapamatany;
    return CService::dnesVOtvorenomMesiaci();
}

QString navrhDatumuZauctovania(db::Connection& conn, int kniha, qint64 doklad, const QString& datumDokladu,
                               const QString& cislo)
{
    // Works on a copy because kontrolaDatumu rewrites its text; the completed form is returned
    // only when it passes.
    QString text = datumDokladu;
    if (!kontrolaDatumu(conn, text, kniha, cislo))
        return text;
    const QDate zaciatok = zaciatokOtvorenehoMesiaca();
    // A document not posted yet keeps its own date, even though that date has just been refused.
    // Only one that already has a posting date gets a date of the open month, for the rest of its
    // posting.
    if (!zaciatok.isValid() || !datumZauctovaniaDokladu(conn, kniha, doklad).isValid())
        return datumDokladu;
    return CService::dnesVOtvorenomMesiaci().toString(QStringLiteral("dd.MM.yyyy"));
}

// Gives advice only for a document dated before the open month; the empty text means that there is
// nothing to say.
QString radaDatumuDokladu(db::Connection& conn, int kniha, qint64 doklad, const QString& datum)
{
    const QDate d = CService::parseDate(datum);
    const QDate zaciatok = zaciatokOtvorenehoMesiaca();
    // With March 2024 open, a document of 29.02.2024 gets advice and one of 01.03.2024 does not.
    if (!d.isValid() || !zaciatok.isValid() || d >= zaciatok)
        return {};
    const QString otvoreny = menoMesiaca(zaciatok);
    const QDate zauctovany = datumZauctovaniaDokladu(conn, kniha, doklad);
    QString rada = zauctovany.isValid()
        ? QStringLiteral("Doklad je zaúčtovaný od %1: zvyšok zaúčtujte s dátumom otvoreného mesiaca %2"
                         " (dátum zaúčtovania dokladu sa nezmení)")
              .arg(zauctovany.toString(QStringLiteral("dd.MM.yyyy")), otvoreny)
        : QStringLiteral("Zaúčtujte doklad s dátumom otvoreného mesiaca %1 (stane sa jeho dátumom zaúčtovania)")
              .arg(otvoreny);
    // A month of another year is not opened in this year's books.
    if (d.year() == zaciatok.year())
        rada += QStringLiteral(", alebo otvorte mesiac %1 („Parametre“ / „Základné nastavenia“, „Účtovné obdobie“)"
                               " a zaúčtujte ho v ňom")
                    .arg(menoMesiaca(d));
    return rada + QLatin1Char('.');
}

// ---- documents behind a variable symbol --------------------------------------------

QList<Faktura> fakturySVarSymbolom(db::Connection& conn, int kniha, const QString& varSymb)
{
    // Returns every match in ID order, because a symbol need not be unique and the caller has to
    // see when there are several. Rows with Zalohova set are left out; a null flag counts as not
    // set.
    db::Query q(conn, QStringLiteral("SELECT ID, SumSDph, SumBezDph FROM tbKnihFaktur"
                                     " WHERE DennikCislo = ? AND VarSymb = ? AND COALESCE(Zalohova, 0) = 0"
                                     " ORDER BY ID"));
    q.bind(0, kniha);
    q.bind(1, varSymb);
    QList<Faktura> out;
    while (q.next())
        out << Faktura{q.asInt(0), q.asDouble(1), q.asDouble(2)};
    return out;
}

// With sums of 120 with VAT and 100 without, 311 gives 100 on the debit side and 120 on the credit
// side; 321 gives them the other way round. Any other account gives nothing, so the caller has no
// amount to propose.
std::optional<double> ciastkaFaktury(Strana strana, const QString& su, double sumSDph, double sumBezDph)
{
    const bool u311 = su == QLatin1String("311");
    const bool u321 = su == QLatin1String("321");
    if (!u311 && !u321)
        return std::nullopt;
    // A receivable is posted without VAT on the debit side, a payable on the credit side.
    const bool bezDph = strana == Strana::MaDat ? u311 : u321;
    return bezDph ? sumBezDph : sumSDph;
}

// Returns 0 when there is no such document: the null value converts to 0, and a negative ID is
// folded into the same answer.
int idDokladuPokladne(db::Connection& conn, int kniha, const QString& cislo)
{
    const int id = prvaHodnota(conn, QStringLiteral("SELECT ID FROM tbPokladna WHERE DennikCislo = ? AND Cislo = ?"
                                                    " ORDER BY ID LIMIT 1"),
                               {kniha, cislo})
                       .toInt();
    return id > 0 ? id : 0;
}

std::optional<Chyba> chybaZauctovanejFaktury(db::Connection& conn, int cezKniha, int fakturaMaDat, int fakturaDal,
                                             const QString& cislo)
{
    // The test comes first, and the query below repeats its conditions, so the list of numbers
    // holds at least one entry by the time the text is built.
    if (!jeUzZauctovanaFaktura(conn, cezKniha, fakturaMaDat, fakturaDal, cislo))
        return std::nullopt;
    const bool prijata = cezKniha == 50 || cezKniha == 52;
    // A received invoice stands on the credit side of its posting, an issued one on the debit
    // side; the other argument plays no part.
    const int doklad = prijata ? fakturaDal : fakturaMaDat;
    db::Query q(conn, QStringLiteral("SELECT DISTINCT Cislo FROM tbUctovDennik WHERE CezKniha = :kniha"
                                     " AND Dennik_FK = :kniha AND %1 ORDER BY Cislo")
                          .arg(prijata ? QStringLiteral("Pr_FaktKnih = :kniha AND Pr_Fakt_FK = :doklad")
                                       : QStringLiteral("FaktKnih = :kniha AND Fakt_FK = :doklad")));
    q.bindAll(QVariantMap{{QStringLiteral(":kniha"), cezKniha}, {QStringLiteral(":doklad"), doklad}});
    QStringList cisla;
    while (q.next())
        cisla << q.asString(0);
    // What the book's journal wants is said: the number its entries carry.
    const QString text = cisla.size() == 1
        ? QStringLiteral("Faktúra je v tomto denníku už zaúčtovaná pod číslom %1. Každý ďalší zápis k nej, aj jej"
                         " storno, uložte s „Číslo“ %1.")
              .arg(cisla.first())
        : QStringLiteral("Faktúra je v tomto denníku už zaúčtovaná pod číslami %1. Každý ďalší zápis k nej, aj"
                         " jej storno, uložte s jedným z nich ako „Číslo“.")
              .arg(cisla.join(QStringLiteral(", ")));
    return Chyba{menoDokladu(conn, doklad) + text, kod(44)};
}

// True when the invoice has entries in its book's journal but none under the number cislo. With
// entries under 12, a further entry numbered 12 gives false and one numbered 13 gives true.
// Entries not made through an invoice book give false at once.
bool jeUzZauctovanaFaktura(db::Connection& conn, int cezKniha, int fakturaMaDat, int fakturaDal,
                           const QString& cislo)
{
    const bool prijata = cezKniha == 50 || cezKniha == 52;
    const bool vydana = cezKniha == 51 || cezKniha == 53;
    if (!prijata && !vydana)
        return false;
    const int doklad = prijata ? fakturaDal : fakturaMaDat;

    // A missing invoice, or one with Zalohova set, counts as not posted, whatever the journal
    // holds.
    const QVariant faktura = prvaHodnota(
        conn, QStringLiteral("SELECT ID FROM tbKnihFaktur WHERE ID = ? AND COALESCE(Zalohova, 0) = 0"), {doklad});
    if (faktura.isNull())
        return false;

    const QString strana = prijata ? QStringLiteral("Pr_FaktKnih = :kniha AND Pr_Fakt_FK = :doklad")
                                   : QStringLiteral("FaktKnih = :kniha AND Fakt_FK = :doklad");
    // Cislo is a whole number: 12 and 123 are different entries.
    db::Query q(conn, QStringLiteral("SELECT COUNT(*), COALESCE(MAX(Cislo = :cislo), 0) FROM tbUctovDennik"
                                     " WHERE CezKniha = :kniha AND Dennik_FK = :kniha AND ")
                          + strana);
    q.bind(QStringLiteral(":kniha"), cezKniha);
    q.bind(QStringLiteral(":doklad"), doklad);
    const std::optional<qint64> n = kladneCislo(cislo);
    // A number that cannot be read is bound as null. The comparison then yields null for each row,
    // the coalesce turns the maximum into 0, and the invoice counts as posted under some other
    // number.
    q.bind(QStringLiteral(":cislo"), n ? QVariant(*n) : QVariant());
    // An aggregate without GROUP BY returns one row even when nothing matches, so the result needs
    // no test.
    q.next();
    const qint64 pocet = q.asInt64(0);
    const bool vlastne = q.asInt(1) != 0;
    return pocet > 0 && !vlastne;
}

// ---- an entry written whole ---------------------------------------------------------

bool nesieDoklad(db::Connection& conn, const QString& su, const QString& au)
{
    // The account is compared as a number, so leading zeros do not matter here; a text that is no
    // number becomes 0 and is left to the table of invoice accounts.
    const qint64 cislo = kladneCislo(su).value_or(0);
    return cislo == 311 || cislo == 321 || cislo == 211 || jeUcetFaktur(conn, su, au);
}

namespace {

// Checks one side by the kind of its account. An account from the table of invoice accounts needs
// an invoice book, a document and a symbol; the cash account needs the same of a cash desk, and it
// is tried only when the table does not claim it. The Pole in the result tells the caller which
// field to go to.
std::optional<OdmietnutieZapisu> odmietnutieStrany(db::Connection& conn, const StranaZapisu& s, Strana strana)
{
    const QString bang = QStringLiteral("!!");
    const bool faktury = jeUcetFaktur(conn, s.su, s.au);
    const bool pokladna = !faktury && jeUcetPokladne(s.su);
    if (faktury) {
        if (!jeKnihaFaktur(s.kniha)) {
            // Asking with book 0 gives 311 and 321 their own message about the book they belong
            // to; other invoice accounts get the general one.
            if (auto c = kontrola311321(s.su, 0))
                return OdmietnutieZapisu{*c, strana, Pole::Kniha};
            return OdmietnutieZapisu{chyba(1, bang), strana, Pole::Kniha};
        }
        if (s.doklad <= 0 || s.varSymb.trimmed().isEmpty())
            return OdmietnutieZapisu{chyba(62, bang), strana, Pole::VarSymb};
        // The document a symbol kept from before names stays only in its own book.
        if (prvaHodnota(conn, QStringLiteral("SELECT ID FROM tbKnihFaktur WHERE ID = ? AND DennikCislo = ?"),
                        {s.doklad, s.kniha})
                .isNull())
            return OdmietnutieZapisu{chyba(44, bang), strana, Pole::VarSymb};
    } else if (pokladna) {
        if (s.kniha <= 0 || s.doklad <= 0 || s.varSymb.trimmed().isEmpty())
            return OdmietnutieZapisu{chyba(63, bang), strana, Pole::VarSymb};
        if (prvaHodnota(conn, QStringLiteral("SELECT ID FROM tbPokladna WHERE ID = ? AND DennikCislo = ?"),
                        {s.doklad, s.kniha})
                .isNull())
            return OdmietnutieZapisu{chyba(44, bang), strana, Pole::VarSymb};
    }
    // Also reached by accounts the table of invoice accounts does not list, so 311 and 321 are
    // held to their books even then.
    if (auto c = kontrola311321(s.su, s.kniha))
        return OdmietnutieZapisu{*c, strana, Pole::Kniha};
    return std::nullopt;
}

} // namespace

// The first refusal wins: the debit side, the credit side, then the rules that need both. The two
// flags tell which sides are to be checked as document sides.
std::optional<OdmietnutieZapisu> odmietnutieZapisu(db::Connection& conn, int cezKniha, int uctId, int prUctId,
                                                   const StranaZapisu& maDat, const StranaZapisu& dal,
                                                   bool maDatZapis, bool dalZapis)
{
    if (maDatZapis)
        if (auto o = odmietnutieStrany(conn, maDat, Strana::MaDat))
            return o;
    if (dalZapis)
        if (auto o = odmietnutieStrany(conn, dal, Strana::Dal))
            return o;
    // With neither side to be checked the rules across both sides are skipped too; with one of
    // them set they still look at both accounts.
    if (!maDatZapis && !dalZapis)
        return std::nullopt;
    // rovnakyUcet compares the marks only for equality, so the book numbers written as texts do
    // the same work without a lookup.
    if (auto c = rovnakyUcet(uctId, prUctId, QString::number(maDat.kniha), QString::number(dal.kniha)))
        return OdmietnutieZapisu{*c, Strana::Dal, Pole::Ucet};
    if (auto z = zakazPreKnihu(cezKniha, maDat.su, dal.su))
        return OdmietnutieZapisu{z->chyba, z->strana, Pole::Ucet};
    return std::nullopt;
}

// ---- overpayment ---------------------------------------------------------------------

namespace {

// Filled by position, so the order here has to follow the order of the fields in Zaznam.
zapoctydennika::Zaznam zaznamZapoctu(const Uhrada& u)
{
    return {u.idZaznamu, u.faktKnih, u.faktId, u.prFaktKnih, u.prFaktId, u.cezKniha, u.ciastka};
}

// What document dokladId is paid, by the rule the year keeps its paid
// amount (tbKnihFaktur.Uhrada) with: every stored entry but the edited one,
// carried ones too, plus the edited entry as it is to be saved (none, or
// one read as stored: the year as it stands), plus what saved offsets set
// off of it and no entry has posted yet. Nothing when the year has no such
// document.
std::optional<Preplatok> zaplatene(db::Connection& conn, int dokladId, const Uhrada* zaznam)
{
    // An entry read from the journal is already among the stored rows. Treating it as none keeps
    // its amount from being counted twice.
    const Uhrada* u = zaznam && !zaznam->ulozena ? zaznam : nullptr;
    // IS NOT also works with a null :id and then keeps every row; with <> a null would drop them
    // all and the document would look unpaid.
    const QString ulozene = QStringLiteral("(SELECT * FROM tbUctovDennik WHERE ID IS NOT :id)");
    // The edited entry as a table of one row with the journal's column names, so the same payment
    // rule can sum it. Without such an entry each column is null.
    const QString tento = QStringLiteral("(SELECT :fk AS FaktKnih, :f AS Fakt_FK, :pk AS Pr_FaktKnih,"
                                         " :pf AS Pr_Fakt_FK, :u AS Uct_UctOsn_FK, :pu AS Pr_UctOsn_FK,"
                                         " :c AS CezKniha, :ciastka AS Ciastka)");
    db::Query q(conn, QStringLiteral("SELECT kf.DennikCislo, coalesce(kf.SumSDph, 0), RoundD(%1 + %2, 2)"
                                     " FROM tbKnihFaktur kf WHERE kf.ID = :d")
                          .arg(SQLUzavierkaCommands::zaplateneZoZaznamov(QStringLiteral("kf"), ulozene),
                               SQLUzavierkaCommands::zaplateneZoZaznamov(QStringLiteral("kf"), tento)));
    // Binds null for each column when there is no entry to add. The calls below still test u
    // themselves, because their arguments are read before the lambda runs.
    const auto hodnota = [u](int v) { return u ? QVariant(v) : QVariant(); };
    q.bindAll(QVariantMap{{QStringLiteral(":d"), dokladId},
                          {QStringLiteral(":id"), u && u->idZaznamu > 0 ? QVariant(u->idZaznamu) : QVariant()},
                          {QStringLiteral(":fk"), hodnota(u ? u->faktKnih : 0)},
                          {QStringLiteral(":f"), hodnota(u ? u->faktId : 0)},
                          {QStringLiteral(":pk"), hodnota(u ? u->prFaktKnih : 0)},
                          {QStringLiteral(":pf"), hodnota(u ? u->prFaktId : 0)},
                          {QStringLiteral(":u"), hodnota(u ? u->uctId : 0)},
                          {QStringLiteral(":pu"), hodnota(u ? u->prUctId : 0)},
                          {QStringLiteral(":c"), hodnota(u ? u->cezKniha : 0)},
                          {QStringLiteral(":ciastka"), u ? QVariant(u->ciastka) : QVariant()}});
    if (!q.next())
        return std::nullopt;
    const int kniha = q.asInt(0);
    Preplatok p;
    p.dokladId = dokladId;
    p.suma = CService::Rounder(q.asDouble(1), 2);
    const double platby = q.asDouble(2);
    // The entry posts the offset it will be marked with; the year as stored
    // is judged with no entry about to be saved.
    const qint64 zapocty =
        zapoctydennika::nezauctovane(conn, kniha, dokladId, zaznam ? zaznamZapoctu(*zaznam) : zapoctydennika::Zaznam{});
    // Offsets come in cents and payments in whole units: payments of 50.00 and offsets of 2550
    // give 75.50.
    p.uhradene = CService::Rounder(platby + double(zapocty) / 100.0, 2);
    return p;
}

// Whether the entry u pays the documents it names on its two sides, by the
// one rule (SQLUzavierkaCommands::platiZaznam).
std::pair<bool, bool> platiStrany(db::Connection& conn, const Uhrada& u)
{
    // The rule is put to a one-row table made of the entry's values, so it can be asked before the
    // entry is stored. The rule may yield null, which counts as not paying.
    db::Query q(conn, QStringLiteral("SELECT coalesce(%1, 0), coalesce(%2, 0) FROM (SELECT :fk AS FaktKnih,"
                                     " :pk AS Pr_FaktKnih, :u AS Uct_UctOsn_FK, :pu AS Pr_UctOsn_FK, :c AS CezKniha) z")
                          .arg(SQLUzavierkaCommands::platiZaznam(QStringLiteral("z"), false),
                               SQLUzavierkaCommands::platiZaznam(QStringLiteral("z"), true)));
    q.bindAll(QVariantMap{{QStringLiteral(":fk"), u.faktKnih},
                          {QStringLiteral(":pk"), u.prFaktKnih},
                          {QStringLiteral(":u"), u.uctId},
                          {QStringLiteral(":pu"), u.prUctId},
                          {QStringLiteral(":c"), u.cezKniha}});
    q.next();
    return {q.asInt(0) != 0, q.asInt(1) != 0};
}

} // namespace

// Finds the document whose payment the caller should be told about. An entry made through an
// invoice book posts documents and pays none, so it gives nothing. A positive dokladId narrows the
// search to that document.
std::optional<Preplatok> uhradaDokladu(db::Connection& conn, const Uhrada& u, int dokladId)
{
    if (jeKnihaFaktur(u.cezKniha))
        return std::nullopt;
    const auto [maDat, dal] = platiStrany(conn, u);
    struct Kandidat {
        int doklad;
        double ciastka; // what the entry pays of it, with its sign
    };
    // The documents on their paying sides first (received ones on the
    // debit side), then those it pays on their posting sides (negated).
    const bool maDatPlatobna = u.faktKnih == 50 || u.faktKnih == 52;
    const bool dalPlatobna = u.prFaktKnih == 51 || u.prFaktKnih == 53;
    QList<Kandidat> kandidati;
    // Two passes over the same two sides put documents on their paying side first. For an entry of
    // 100, an invoice of book 50 on the debit side is paid +100, while one of book 51 on the debit
    // side is on its posting side and gets -100.
    for (const bool platobna : {true, false}) {
        if (maDat && u.faktId > 0 && maDatPlatobna == platobna)
            kandidati << Kandidat{u.faktId, platobna ? u.ciastka : -u.ciastka};
        if (dal && u.prFaktId > 0 && dalPlatobna == platobna)
            kandidati << Kandidat{u.prFaktId, platobna ? u.ciastka : -u.ciastka};
    }
    std::optional<Preplatok> prvy;
    for (const Kandidat& k : std::as_const(kandidati)) {
        if (dokladId > 0 && k.doklad != dokladId)
            continue;
        // p already includes this entry. Taking k.ciastka off again gives the state before it:
        // with a total of 100, 80 paid before and an entry of 50, the comparison below is between
        // 130 and 80.
        auto p = zaplatene(conn, k.doklad, &u);
        if (!p) {
            // A document the year no longer has: its payments, this one alone.
            p = Preplatok{};
            p->dokladId = k.doklad;
            p->uhradene = CService::Rounder(k.ciastka, 2);
        }
        // An offset pays two documents: the one it takes further past its
        // total is the one asked about.
        if (p->nadmerna() && p->dalej(p->uhradene, CService::Rounder(p->uhradene - k.ciastka, 2)))
            return p;
        // When no document is taken further past its total, the first candidate is returned, so
        // the caller still learns what is paid of it.
        if (!prvy)
            prvy = p;
    }
    return prvy;
}

// Passes no entry, so the result is the state of the year as stored, offsets not yet posted
// included.
std::optional<double> uhradeneDokladu(db::Connection& conn, int dokladId)
{
    const auto p = zaplatene(conn, dokladId, nullptr);
    if (!p)
        return std::nullopt;
    return p->uhradene;
}

// An empty text means no overpayment, so the caller can show the result without a test of its own.
QString textPreplatku(const Preplatok& p)
{
    if (!p.nadmerna())
        return {};
    return QStringLiteral("Nadmerná úhrada Suma dokladu: ") + dvaDesatinne(p.suma) + QStringLiteral(" Uhradené: ")
           + dvaDesatinne(p.uhradene) + QStringLiteral("!!");
}

// What remains to be paid, with the sign of the document. A total of 120 with 50 paid gives 70,
// with 150 paid 0; a credit note of -120 with -50 paid gives -70.
double otvorenaSuma(const Preplatok& p)
{
    const double otvorena = CService::Rounder(p.suma - p.uhradene, 2);
    // A credit note is open below zero; nothing open never turns into a
    // payment the other way.
    if (p.suma >= 0)
        return otvorena > 0 ? otvorena : 0;
    return otvorena < 0 ? otvorena : 0;
}

// An agreement covers the same document only as far as it was paid when the user agreed. If
// another entry has taken it further past its total since, the question has to be asked again.
bool odsuhlasenyPreplatok(const Preplatok& p, const QList<Preplatok>& odsuhlasene)
{
    for (const Preplatok& o : odsuhlasene)
        if (o.dokladId == p.dokladId && !p.dalej(p.uhradene, o.uhradene))
            return true;
    return false;
}

// Ends with a colon and a blank so that a message can follow directly. Without a row the name is
// empty and the message stands alone.
QString menoDokladu(db::Connection& conn, int dokladId)
{
    QString doklad;
    db::Query q(conn, QStringLiteral("SELECT DennikCislo, Cislo, VarSymb FROM tbKnihFaktur WHERE ID = ?"));
    q.bind(0, dokladId);
    if (q.next()) {
        doklad = znakKnihy(q.asInt(0)) + QStringLiteral(" č. ") + q.asString(1);
        if (const QString vs = q.asString(2); !vs.isEmpty())
            doklad += QStringLiteral(", Var. symbol ") + vs;
        doklad += QStringLiteral(": ");
    }
    return doklad;
}

QString otazkaPreplatku(db::Connection& conn, const Preplatok& p)
{
    return menoDokladu(conn, p.dokladId) + textPreplatku(p) + QStringLiteral("\nUložiť záznam aj s nadmernou úhradou?");
}

// Reads the listed entries that name a document on either side; the others have nothing to check.
QList<Uhrada> ulozeneUhrady(db::Connection& conn, const QString& idList)
{
    db::Statement st{QStringLiteral("SELECT ID, CezKniha, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Ciastka,"
                                    " Uct_UctOsn_FK, Pr_UctOsn_FK"
                                    " FROM tbUctovDennik WHERE ID IN (%1) AND (Fakt_FK > 0 OR Pr_Fakt_FK > 0)"
                                    " ORDER BY ID"),
                     {},
                     {}};
    // The placeholders and the bound values are made in one step from the list, so their numbers
    // agree.
    st.sql = st.sql.arg(sqlcmd::idListPlaceholders(idList, st.positional));
    db::Query q = sqlcmd::openQuery(conn, st);
    QList<Uhrada> out;
    while (q.next()) {
        Uhrada u;
        u.idZaznamu = q.asInt(0);
        u.cezKniha = q.asInt(1);
        u.faktKnih = q.asInt(2);
        u.faktId = q.asInt(3);
        u.prFaktKnih = q.asInt(4);
        u.prFaktId = q.asInt(5);
        u.ciastka = q.asDouble(6);
        u.uctId = q.asInt(7);
        u.prUctId = q.asInt(8);
        // Tells zaplatene that the amount is already in the journal and must not be added a second
        // time.
        u.ulozena = true;
        out << u;
    }
    return out;
}

// ---- posting beyond the total ----------------------------------------------------------

bool Zauctovanie::prekrocene() const
{
    // Compared in cents, so binary fractions cannot tip the result. The posting must be past the
    // total and also further than before: with a total of 100, going from 120 to 130 is reported,
    // from 120 to 110 is not, so a correction in the right direction raises no message. For a
    // negative total both comparisons turn round.
    const qint64 s = CService::centy(suma);
    const qint64 z = CService::centy(zauctovane);
    const qint64 p = CService::centy(povodne);
    return s < 0 ? z < s && z < p : z > s && z > p;
}

// Reads the total and the posted sum of the document on each side, as the journal stands now. A
// side is left out when it names no document, when its invoice is not posted on that side, or when
// the document does not exist.
QList<Zauctovanie> zauctovanieDokladov(db::Connection& conn, int faktKnih, int faktId, int prFaktKnih, int prFaktId)
{
    QList<Zauctovanie> out;
    const struct {
        int kniha;
        int id;
        bool dal;
    } strany[] = {{faktKnih, faktId, false}, {prFaktKnih, prFaktId, true}};
    for (const auto& s : strany) {
        if (s.id <= 0 || s.kniha <= 0)
            continue;
        const bool faktura = jeKnihaFaktur(s.kniha);
        // An invoice's book posts it on one side; a cash document's kind does.
        if (faktura && s.dal != (s.kniha == 50 || s.kniha == 52))
            continue;
        const QString zauctuje = SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("u"), QStringLiteral(":kniha"),
                                                                      QStringLiteral(":id"), s.dal, faktura);
        const QString doklad = faktura
            ? QStringLiteral("SELECT SumSDph FROM tbKnihFaktur WHERE ID = :id AND DennikCislo = :kniha")
            : QStringLiteral("SELECT SumSDph FROM tbPokladna WHERE ID = :id AND DennikCislo = :kniha"
                             " AND coalesce(Prijem, 0) = :prijem");
        // total() gives 0 where SUM would give null for a document without postings. Each entry is
        // rounded to the cent before it is added, so the sum agrees with the amounts as shown.
        db::Query q(conn, QStringLiteral("SELECT coalesce(d.SumSDph, 0), (SELECT total(RoundD(u.Ciastka, 2))"
                                         " FROM tbUctovDennik u WHERE %1) FROM (%2) d")
                              .arg(zauctuje, doklad));
        QVariantMap hodnoty{{QStringLiteral(":kniha"), s.kniha}, {QStringLiteral(":id"), s.id}};
        // A receipt is posted on the debit side and a payment on the credit side. A cash document
        // of the other kind finds no row and is left out.
        if (!faktura)
            hodnoty.insert(QStringLiteral(":prijem"), s.dal ? 0 : 1);
        q.bindAll(hodnoty);
        if (!q.next())
            continue;
        Zauctovanie z;
        z.kniha = s.kniha;
        z.dokladId = s.id;
        z.dal = s.dal;
        z.suma = CService::Rounder(q.asDouble(0), 2);
        z.zauctovane = CService::Rounder(q.asDouble(1), 2);
        // Starts equal to the posted sum, so prekrocene() is false until prekroceneDoklady puts in
        // the earlier value.
        z.povodne = z.zauctovane;
        out << z;
    }
    return out;
}

// Tells which of the documents named in an entry it really posts, judged on the values given and
// not on a stored row. It lets the caller tell a posting from an entry that merely names the
// document.
QList<Zauctovanie> zauctovaneZaznamom(db::Connection& conn, const QVariantMap& zaznam)
{
    const auto cislo = [&zaznam](const char* stlpec) { return zaznam.value(QLatin1String(stlpec)).toInt(); };
    const QList<Zauctovanie> doklady =
        zauctovanieDokladov(conn, cislo("FaktKnih"), cislo("Fakt_FK"), cislo("Pr_FaktKnih"), cislo("Pr_Fakt_FK"));
    if (doklady.isEmpty())
        return {};
    // The entry as one row with every column of the journal, so that the
    // rule may read whichever it needs.
    QStringList stlpce;
    QVariantMap hodnoty;
    // Columns get the parameters :s0, :s1 and so on. One that is absent from zaznam gets an
    // invalid value, which is bound as null.
    for (const db::ColumnInfo& c : conn.columns(QStringLiteral("tbUctovDennik"))) {
        const QString meno = QStringLiteral(":s%1").arg(stlpce.size());
        stlpce << meno + QStringLiteral(" AS ") + db::quoteIdentifier(c.name);
        hodnoty.insert(meno, zaznam.value(c.name));
    }
    // The second argument puts a fresh %1 in place of %2, so the finished column list can be
    // reused and the rule of each document filled in within the loop.
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT %1) z WHERE %2")
                            .arg(stlpce.join(QStringLiteral(", ")), QStringLiteral("%1"));
    QList<Zauctovanie> out;
    for (const Zauctovanie& z : doklady) {
        db::Statement st{sql.arg(SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("z"), QStringLiteral(":kniha"),
                                                                      QStringLiteral(":id"), z.dal,
                                                                      jeKnihaFaktur(z.kniha))),
                         {},
                         hodnoty};
        st.named.insert(QStringLiteral(":kniha"), z.kniha);
        st.named.insert(QStringLiteral(":id"), z.dokladId);
        // The query selects the constant 1, so a null value can only mean that the rule did not
        // hold and no row came back.
        if (!sqlcmd::scalar(conn, st).isNull())
            out << z;
    }
    return out;
}

// The side belongs to the identity and the amounts do not, so readings taken before and after a
// save can be matched.
bool Zauctovanie::tenIsty(const Zauctovanie& ine) const
{
    return kniha == ine.kniha && dokladId == ine.dokladId && dal == ine.dal;
}

// Gathers the documents of the stored entries and those named by the arguments, each once. Both
// are needed: an edit may move an entry from one document to another, and the sums of both then
// change.
QList<Zauctovanie> zauctovanieZaznamov(db::Connection& conn, const QString& idList, int faktKnih, int faktId,
                                       int prFaktKnih, int prFaktId)
{
    QList<Zauctovanie> out;
    const auto pridat = [&](const QList<Zauctovanie>& doklady) {
        for (const Zauctovanie& z : doklady) {
            const bool uz =
                std::any_of(out.cbegin(), out.cend(), [&z](const Zauctovanie& o) { return o.tenIsty(z); });
            if (!uz)
                out << z;
        }
    };
    for (const Uhrada& u : ulozeneUhrady(conn, idList))
        pridat(zauctovanieDokladov(conn, u.faktKnih, u.faktId, u.prFaktKnih, u.prFaktId));
    pridat(zauctovanieDokladov(conn, faktKnih, faktId, prFaktKnih, prFaktId));
    return out;
}

// Puts the earlier posted sum into each later reading and keeps those now past their total. A
// document missing from pred keeps povodne equal to zauctovane and is not reported, so pred has to
// cover the same documents as po.
QList<Zauctovanie> prekroceneDoklady(const QList<Zauctovanie>& pred, const QList<Zauctovanie>& po)
{
    QList<Zauctovanie> out;
    for (Zauctovanie z : po) {
        for (const Zauctovanie& p : pred)
            if (p.tenIsty(z))
                z.povodne = p.zauctovane;
        if (z.prekrocene())
            out << z;
    }
    return out;
}

namespace {

// A document of a posting as a message begins: an invoice by its book,
// number and symbol, a cash document by its desk and number.
QString menoZauctovania(db::Connection& conn, const Zauctovanie& z)
{
    if (jeKnihaFaktur(z.kniha))
        return menoDokladu(conn, z.dokladId);
    // The left join keeps a cash document whose desk is not in the list; its name then lacks just
    // the mark.
    db::Query q(conn, QStringLiteral("SELECT zp.Znak, p.Cislo FROM tbPokladna p"
                                     " LEFT JOIN tbZoznamPokladna zp ON zp.Cislo = p.DennikCislo WHERE p.ID = ?"));
    q.bind(0, z.dokladId);
    return q.next() ? q.asString(0).trimmed() + QStringLiteral(" č. ") + q.asString(1) + QStringLiteral(": ")
                    : QString();
}

} // namespace

namespace {

// A VAT line by its kind and amount ("DPH 46.00").
QString druhRiadku(const DanovyRiadok& r)
{
    // The names hold accented letters, so they are read below as UTF-8 and not as Latin-1 like the
    // book marks.
    const char* druh = r.rezim == Odpocet        ? "odpočet"
                       : r.rezim == Zahranicna   ? "samozdanenie"
                       : r.rezim == PrenesenaDan ? "prenesená daňová povinnosť"
                                                 : "DPH";
    return QString::fromUtf8(druh) + QLatin1Char(' ') + dvaDesatinne(r.ciastka);
}

// The account of one side of a line as the journal shows it ("343/001").
QString cisloUctuRiadku(db::Connection& conn, const UcetRiadku& u)
{
    // VAT and deduction accounts carry their number in the line itself; only the entry's own
    // account has to be looked up by its chart row.
    if (u.druh != UcetRiadku::Druh::Zaznamu)
        return u.cislo.su + QLatin1Char('/') + u.cislo.au;
    db::Query q(conn, QStringLiteral("SELECT r.SyntUcet, r.AnalyUcet FROM tbUctOsnova o"
                                     " JOIN tbRozpocUcty r ON r.ID = o.RozpUct_FK WHERE o.ID = ?"));
    q.bind(0, u.id);
    return q.next() ? q.asString(0) + QLatin1Char('/') + q.asString(1) : QString();
}

} // namespace

// Tells the user which VAT lines were written along with the entry, each with its amount, its
// accounts and the place where it stands. zaznam supplies journal and number for the lines that
// carry the document.
QString textDoplnenejDph(db::Connection& conn, const Zauctovanie& z, const QList<DanovyRiadok>& zapisane,
                         const ZaznamRiadku& zaznam)
{
    QStringList riadky;
    for (const DanovyRiadok& r : zapisane) {
        QString riadok = druhRiadku(r) + QStringLiteral(", MáDať ") + cisloUctuRiadku(conn, r.maDat)
                         + QStringLiteral(", Dal ") + cisloUctuRiadku(conn, r.dal);
        // Lines without a document stand in the book's journal under its number.
        if (r.rezim == Zahranicna || r.rezim == PrenesenaDan)
            riadok += QStringLiteral(", v denníku %1 pod č. %2")
                          .arg(QString::number(z.kniha), cisloDokladuVDenniku(conn, z.kniha, z.dokladId));
        else
            riadok += QStringLiteral(", v denníku %1 pod č. %2").arg(zaznam.dennik, zaznam.cislo);
        riadky << riadok;
    }
    const QString uvod = riadky.size() == 1
        ? QStringLiteral("Záznam doplnil základ dokladu, a tak bol zapísaný aj riadok, ktorý dokladu chýbal: ")
        : QStringLiteral("Záznam doplnil základ dokladu, a tak boli zapísané aj riadky, ktoré dokladu chýbali: ");
    return menoZauctovania(conn, z) + uvod + riadky.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString textChybajucejDph(db::Connection& conn, const Zauctovanie& z, const QList<DanovyRiadok>& chybajuce)
{
    QStringList riadky;
    for (const DanovyRiadok& r : chybajuce)
        riadky << druhRiadku(r);
    return menoZauctovania(conn, z)
           + QStringLiteral("Záznam je uložený a doplnil základ dokladu, opravený záznam však riadky DPH nezapisuje."
                            " Dokladu chýba: %1. Dokončite ho príkazom „Zaúčtovať“ (Z) v jeho zozname.")
                 .arg(riadky.join(QStringLiteral(", ")));
}

// Adds absolute amounts, so lines of opposite sign cannot cancel out: 46.00 and -20.00 give 6600.
qint64 NedostatokDph::centy() const
{
    qint64 spolu = 0;
    for (const DanovyRiadok& r : chybajuce)
        spolu += std::llabs(CService::centy(r.ciastka));
    return spolu;
}

// For each document listed, compares the VAT lines it calls for with those posted, and returns the
// ones that fall short. Run before and after a save, it gives the two lists that skratenaDph
// compares.
QList<NedostatokDph> nedostatokDph(db::Connection& conn, const QList<Zauctovanie>& zoznam)
{
    const DanoveUcty ucty = danoveUcty();
    QList<NedostatokDph> out;
    for (const Zauctovanie& z : zoznam) {
        // Read anew on its own side: the save may have changed its postings.
        const QList<Zauctovanie> teraz = z.dal ? zauctovanieDokladov(conn, 0, 0, z.kniha, z.dokladId)
                                               : zauctovanieDokladov(conn, z.kniha, z.dokladId, 0, 0);
        // Empty when the document no longer exists or is not posted on this side.
        if (teraz.isEmpty())
            continue;
        const auto hodnoty = danovyDokladZRoka(conn, z.kniha, z.dokladId);
        if (!hodnoty)
            continue;
        // Separates the base from the VAT lines, so posted VAT cannot make an unfinished base look
        // whole. A base that adds up to 0, as after a full reversal, is passed over below: nothing
        // is missing from a document that is not posted.
        const ZauctovanieDokladu zd = zauctovanieDokladu(conn, z.kniha, z.dokladId, z.dal, ucty);
        // Only a document whose base is posted, and posted whole.
        if (zd.zaklad == 0 || !zakladZauctovany(double(zd.zaklad) / 100.0, hodnoty->zaklad))
            continue;
        const QList<DanovyRiadok> chybajuce =
            chybajuceDanoveRiadky(danoveRiadkyDokladu(z.kniha, *hodnoty, ucty), zd);
        if (!chybajuce.isEmpty())
            out << NedostatokDph{teraz.first(), chybajuce};
    }
    return out;
}

// Keeps the documents that lack more VAT after the save than before. One that lacked 46.00 and
// still does is left out; one absent from pred counts as having lacked nothing, so any shortage is
// reported.
QList<NedostatokDph> skratenaDph(const QList<NedostatokDph>& pred, const QList<NedostatokDph>& po)
{
    QList<NedostatokDph> out;
    for (const NedostatokDph& n : po) {
        qint64 predtym = 0;
        for (const NedostatokDph& p : pred)
            if (p.doklad.tenIsty(n.doklad))
                predtym = p.centy();
        if (n.centy() > predtym)
            out << n;
    }
    return out;
}

// The figures shown come from n.doklad, which nedostatokDph read anew, so a list made after the
// save gives the sums as saved.
QString textNedostatkuDph(db::Connection& conn, const NedostatokDph& n)
{
    QStringList riadky;
    for (const DanovyRiadok& r : n.chybajuce)
        riadky << druhRiadku(r);
    const Zauctovanie& z = n.doklad;
    // "Zaúčtovať" offers only a document posted short of its total.
    const QString rada = naZauctovanie(conn, jeKnihaFaktur(z.kniha), z.dokladId)
        ? QStringLiteral("Príkaz „Zaúčtovať“ (Z) v jeho zozname to doplní; ak doklad stornujete, stornujte aj"
                         " jeho základ.")
        : QStringLiteral("Opravte jeho zápisy v účtovnom denníku.");
    return menoZauctovania(conn, z)
           + QStringLiteral("Záznam je uložený, doklad má však zaúčtovaný celý základ a chýba mu: %1 (Suma dokladu:"
                            " %2 Zaúčtované: %3). ")
                 .arg(riadky.join(QStringLiteral(", ")), dvaDesatinne(z.suma), dvaDesatinne(z.zauctovane))
           + rada;
}

// The entry is already stored when this is shown, so the text asks for a correction and offers no
// choice.
QString textPrekrocenia(db::Connection& conn, const Zauctovanie& z)
{
    return menoZauctovania(conn, z) + err(65) + QStringLiteral("Suma dokladu: ") + dvaDesatinne(z.suma) + QStringLiteral(" Zaúčtované: ")
           + dvaDesatinne(z.zauctovane)
           + QStringLiteral("!! Záznam je uložený, doklad je však zaúčtovaný nad svoju sumu:"
                            " opravte jeho zápisy v účtovnom denníku.");
}

bool platiNaVlastnejStrane(db::Connection& conn, int cezKniha, Strana strana, int inaKniha, int inyUcetId)
{
    // The columns built below belong to the opposite side: for the credit side the plain debit
    // names, for the debit side those with Pr_. Mixing them up would put the question about the
    // wrong side.
    const bool dal = strana == Strana::Dal;
    // The other side's book and account.
    db::Query q(conn, QStringLiteral("SELECT coalesce(%1, 0) FROM (SELECT :c AS CezKniha, :k AS %2FaktKnih,"
                                     " :u AS %3) z")
                          .arg(SQLUzavierkaCommands::platiNaVlastnejStrane(QStringLiteral("z"), dal),
                               dal ? QString() : QStringLiteral("Pr_"),
                               dal ? QStringLiteral("Uct_UctOsn_FK") : QStringLiteral("Pr_UctOsn_FK")));
    q.bindAll(QVariantMap{{QStringLiteral(":c"), cezKniha},
                          {QStringLiteral(":k"), inaKniha},
                          {QStringLiteral(":u"), inyUcetId}});
    // A rule that yields null counts as no.
    return q.next() && q.asInt(0) != 0;
}

// Lists the documents an entry has on their posting side, for invoices and cash desks alike, and
// leaves out an invoice that the entry pays back there.
QList<DokladZaznamu> dokladyZaznamu(db::Connection& conn, const ZaznamDokladov& z)
{
    const auto pokladne = CGlobalVar::instance().getPokladnaCislo();
    // Each side is paired with the book and account of the other one, since these decide whether
    // the entry pays the document on its own side.
    const struct {
        int kniha;
        qint64 doklad;
        bool dal;
        int inaKniha;
        int inyUcet;
    } strany[] = {{z.faktKnih, z.faktId, false, z.prFaktKnih, z.prUctId},
                  {z.prFaktKnih, z.prFaktId, true, z.faktKnih, z.uctId}};
    QList<DokladZaznamu> out;
    for (const auto& s : strany) {
        if (s.doklad <= 0)
            continue;
        if (jeKnihaFaktur(s.kniha)) {
            // Named on the side it is paid on, or paid back on its own side.
            if (s.dal != (s.kniha == 50 || s.kniha == 52))
                continue;
            // Asked only when the entry's book is known and is not an invoice book; without it the
            // document stays in the list.
            if (z.cezKniha && !jeKnihaFaktur(*z.cezKniha)
                && platiNaVlastnejStrane(conn, *z.cezKniha, s.dal ? Strana::Dal : Strana::MaDat, s.inaKniha,
                                         s.inyUcet))
                continue;
        } else if (s.kniha < pokladne[0] || s.kniha > pokladne[1]) {
            // The two desk numbers are the ends of the range, both included; any other book that
            // is no invoice book is skipped.
            continue;
        }
        out << DokladZaznamu{s.kniha, s.doklad, s.dal};
    }
    return out;
}

// Proposes the part of an invoice's base that is still to be posted. A base of 100 with 40 posted
// gives 60, a credit note of -100 with -40 posted gives -60. bezZaznamu leaves out the entry being
// edited, so its own amount is offered again.
std::optional<double> zakladNaZauctovanie(db::Connection& conn, int cezKniha, Strana strana, int kniha,
                                          int dokladId, int inaKniha, int inyUcetId, double zaklad, int bezZaznamu)
{
    const bool dal = strana == Strana::Dal;
    // Only the side the invoice's book posts it on, and no entry that pays it there.
    if (!jeKnihaFaktur(kniha) || dokladId <= 0 || dal != (kniha == 50 || kniha == 52))
        return std::nullopt;
    if (platiNaVlastnejStrane(conn, cezKniha, strana, inaKniha, inyUcetId))
        return std::nullopt;
    const qint64 zakladCenty = CService::centy(zaklad);
    qint64 zauctovane = zauctovanieDokladu(conn, kniha, dokladId, dal, danoveUcty(), bezZaznamu).zaklad;
    // Postings in the opposite direction count as none: a base of 100 with -20 posted proposes
    // 100, not 120.
    if (zakladCenty >= 0 ? zauctovane < 0 : zauctovane > 0)
        zauctovane = 0;
    qint64 zostava = zakladCenty - zauctovane;
    // A base posted beyond its amount proposes 0 and not an entry the other way: 100 with 120
    // posted gives 0.
    if (zakladCenty >= 0 ? zostava < 0 : zostava > 0)
        zostava = 0;
    return double(zostava) / 100.0;
}

// The excess keeps the sign of the document: a total of 100 with 130 paid gives 30, a credit note
// of -100 with -130 paid gives -30.
double preplatenaSuma(const Preplatok& p)
{
    return p.nadmerna() ? CService::Rounder(p.uhradene - p.suma, 2) : 0;
}

} // namespace uctkniha
