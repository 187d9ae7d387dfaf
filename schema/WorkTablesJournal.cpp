/*
 * Lays out and fills the work tables of the journal grid and its multi-edit form, and appends the
 * year's closing rows to a journal table. A fill turns a source row into cells through a list of
 * FillRule, where a rule names its target column and the way its value is made. Book numbers
 * become marks through a lookup that is read once per fill or update and shared by the rules.
 * Closing rows take another path: the balance decides the two account sides, and rows are appended
 * under a running number owned by the caller. The table pointer is checked before anything is read
 * through it.
 */
#include "WorkTablesJournal.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"

#include <QHash>

#include <cstring>
#include <limits>
#include <memory>

using worktable::Failure;
using worktable::requireTable;

namespace {

// Shared by the bulk reader and the single lookup, so a failure in either raises its trail with
// the same location.
const QString kZnakLocation = QStringLiteral(" >>CControlTempTable.getDennikZnakByCislo");

// The book marks of both lists, read once for a fill: the same answers as
// one lookup per row, without two queries per row.
class BookMarks {
public:
    // Both lists are read completely here, before a rule asks for a mark. mark() therefore runs no
    // query and can be called while the dataset is being stepped.
    explicit BookMarks(db::Connection& connection)
    {
        try {
            read(connection, QStringLiteral("SELECT Cislo, Znak FROM tbZoznamKnihaFaktur ORDER BY rowid"), invoice_);
            read(connection, QStringLiteral("SELECT Cislo, Znak FROM tbZoznamPokladna ORDER BY rowid"), cash_);
        } catch (const platform::PlainException& e) {
            worktable::raiseTrail(kZnakLocation, e);
        }
    }

    // An invoice book hides a cash book of the same number: with 5 in both lists the invoice mark
    // is returned. A number in neither list gives an empty text.
    QString mark(int cislo) const
    {
        // The iterator tells a book whose mark is empty from a number that is not there; an empty
        // invoice mark is returned as it is and does not fall through to the cash books.
        const auto it = invoice_.constFind(cislo);
        if (it != invoice_.constEnd())
            return *it;
        return cash_.value(cislo);
    }

    // The dataset's book number as text -> integer, 0 when empty or not a number.
    static int bookNumber(const SourceRow& row, const QString& column)
    {
        const std::optional<qint64> n = row.integer(column);
        // The range is checked before the cast, so 3000000000 gives 0 and not some other book's
        // number. The 0 is then looked up like any other number.
        return n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max() ? int(*n) : 0;
    }

private:
    // The statement must select the number first and the mark second. Its order by rowid, with the
    // first row kept, gives duplicates the same answer as the LIMIT 1 lookup in
    // getDennikZnakByCislo.
    static void read(db::Connection& c, const QString& sql, QHash<int, QString>& into)
    {
        db::Query q(c, sql);
        while (q.next()) {
            if (q.isNull(0))
                continue;
            bool ok = false;
            // The whole trimmed text must be a number: " 12 " is stored under 12, while "12a" is
            // skipped and does not stop the read.
            const int n = q.asString(0).trimmed().toInt(&ok);
            if (ok && !into.contains(n)) // the first row of a number wins
                into.insert(n, q.asString(1));
        }
    }

    QHash<int, QString> invoice_;
    QHash<int, QString> cash_;
};

// "343/001"; "" when both parts are empty; "343/" when one is.
QString accountPair(const SourceRow& row, const QString& synt, const QString& analy)
{
    // Account numbers are stored as short texts: the pair is made from their
    // bytes in one piece.
    const std::optional<QByteArrayView> syntBytes = row.storedText(synt);
    const std::optional<QByteArrayView> analyBytes = row.storedText(analy);
    // Filled without a terminating zero, so the length is counted by hand from here on.
    char buf[64];
    // The strict comparison keeps one byte for the slash: parts of 63 bytes together fill the 64
    // exactly, and 64 bytes go to the slower way below. "343" and "001" need 3 + 1 + 3 = 7 bytes.
    if (syntBytes && analyBytes && syntBytes->size() + analyBytes->size() < qsizetype(sizeof buf)) {
        if (syntBytes->isEmpty() && analyBytes->isEmpty())
            return {};
        std::memcpy(buf, syntBytes->data(), size_t(syntBytes->size()));
        buf[syntBytes->size()] = '/';
        std::memcpy(buf + syntBytes->size() + 1, analyBytes->data(), size_t(analyBytes->size()));
        return QString::fromUtf8(buf, syntBytes->size() + 1 + analyBytes->size());
    }
    // Reached when either part has no stored text to view or the pair is too long for the buffer.
    // The result follows the same rules as above, built from converted texts.
    const QString s = row.text(synt);
    const QString a = row.text(analy);
    if (s.isEmpty() && a.isEmpty())
        return {};
    QString pair;
    pair.reserve(s.size() + 1 + a.size());
    pair += s;
    pair += QLatin1Char('/');
    pair += a;
    return pair;
}

using Sumy = WorkTablesJournal::Sumy;

// The journal columns the filler and the updater share (all but the tick and ID).
QList<FillRule> journalRules(const std::shared_ptr<BookMarks>& marks, Sumy sumy = Sumy::AkoVZdroji)
{
    // Wraps the copy rule of an amount in an SQL expression when the shown form is wanted; the
    // question mark takes the value. coalesce turns a missing amount into 0 before it is
    // formatted, so the cell gets a number text and not NULL.
    const auto suma = [sumy](const QString& column) {
        const FillRule r = copy(column);
        return sumy == Sumy::AkoVZdroji
                   ? r
                   : writtenAs(r, QStringLiteral("FloatToChar(coalesce(CAST(? AS REAL), 0), 8, 2)"));
    };
    // Makes the rule function for one book column. The inner function holds its own share of the
    // marks and its own column name, so both stay alive as long as a rule list uses them.
    auto mark = [marks](const QString& column) {
        return [marks, column](const SourceRow& r) -> std::optional<QString> {
            return marks->mark(BookMarks::bookNumber(r, column));
        };
    };
    // Some source columns feed two targets. Cislo goes to the text column and to the integer
    // CisloSort, since as text "10" sorts before "9". FaktKnih and Pr_FaktKnih are shown as marks
    // while their numbers are kept in FaktKnihCislo and PrFaktKnihCislo. CiastkaFloat takes the
    // source amount even when Ciastka is written as formatted text.
    return {
        copy(QStringLiteral("Dennik_FK")),
        copy(QStringLiteral("zdNazov")),
        copy(QStringLiteral("Uct_UctOsn_FK")),
        copy(QStringLiteral("Pr_UctOsn_FK")),
        copy(QStringLiteral("CisloSort"), QStringLiteral("Cislo")),
        copy(QStringLiteral("Cislo")),
        copyDate(QStringLiteral("Datum")),
        copy(QStringLiteral("Popis")),
        copy(QStringLiteral("PredkTyp_FK")),
        computed(QStringLiteral("MaDatSUAU"),
                 [](const SourceRow& r) -> std::optional<QString> {
                     // The plain text becomes a filled optional, so an entry without accounts
                     // yields an empty text and not a missing value.
                     return accountPair(r, QStringLiteral("Uct_SyntUcet"), QStringLiteral("Uct_AnalyUcet"));
                 }),
        computed(QStringLiteral("FaktKnih"), mark(QStringLiteral("FaktKnih"))),
        copy(QStringLiteral("FaktKnihCislo"), QStringLiteral("FaktKnih")),
        copy(QStringLiteral("VarSymb")),
        copy(QStringLiteral("Fakt_FK")),
        computed(QStringLiteral("DalSUAU"),
                 [](const SourceRow& r) -> std::optional<QString> {
                     return accountPair(r, QStringLiteral("Pr_SyntUcet"), QStringLiteral("Pr_AnalyUcet"));
                 }),
        computed(QStringLiteral("Pr_FaktKnih"), mark(QStringLiteral("Pr_FaktKnih"))),
        copy(QStringLiteral("PrFaktKnihCislo"), QStringLiteral("Pr_FaktKnih")),
        copy(QStringLiteral("Pr_VarSymb")),
        copy(QStringLiteral("Pr_Fakt_FK")),
        suma(QStringLiteral("Ciastka")),
        copy(QStringLiteral("CezKniha")),
        copy(QStringLiteral("HS")),
        copy(QStringLiteral("Prg")),
        copy(QStringLiteral("PodPrg")),
        copy(QStringLiteral("Prj")),
        copy(QStringLiteral("DruhClen")),
        copy(QStringLiteral("Zdr")),
        copy(QStringLiteral("Kap")),
        copy(QStringLiteral("Odd")),
        copy(QStringLiteral("Skup")),
        copy(QStringLiteral("Tried")),
        copy(QStringLiteral("PodTr")),
        copy(QStringLiteral("Pol")),
        copy(QStringLiteral("PodP")),
        copy(QStringLiteral("DoplRozl")),
        suma(QStringLiteral("Plnenie")),
        copy(QStringLiteral("UctNaMesiac_FK")),
        copy(QStringLiteral("CiastkaFloat"), QStringLiteral("Ciastka")),
    };
}

// Outcome of judging one balance. While assigned is false the three texts are empty and must not
// be written.
struct ClosingCase {
    QString uct;    // Uct_UctOsn_FK
    QString pr;     // Pr_UctOsn_FK
    QString amount; // Ciastka and CiastkaFloat
    bool assigned = false;
};

// A debit balance keeps the sides, a credit balance swaps them, no balance
// counts as debit; a balance on both sides assigns nothing.
ClosingCase closingCase(double maDat, double dal, const QString& ownUct, const QString& ownPr,
                        const QString& maDatText, const QString& dalText)
{
    // With own account 12, counter account 90, MaDat 120 and Dal 0, the row gets Uct 12, Pr 90 and
    // the amount 120.
    if (maDat > 0 && dal == 0)
        return {ownUct, ownPr, maDatText, true};
    // With MaDat 0 and Dal 80 the same accounts are swapped: Uct 90, Pr 12, amount 80.
    if (maDat == 0 && dal > 0)
        return {ownPr, ownUct, dalText, true};
    // The amount is still the source's MaDat text, so an empty text that counted as zero stays
    // empty in the row.
    if (maDat == 0 && dal == 0)
        return {ownUct, ownPr, maDatText, true};
    // Besides two positive sides, a negative value ends here too, since it is neither above zero
    // nor equal to it.
    return {};
}

// The columns the appender is opened with. writeClosingRow sets these same names, so a column
// added in one place must be added in the other.
const QStringList kClosingColumns{QStringLiteral("Dennik_FK"), QStringLiteral("Cislo"), QStringLiteral("Datum"),
                                  QStringLiteral("Uct_UctOsn_FK"), QStringLiteral("Pr_UctOsn_FK"),
                                  QStringLiteral("Ciastka"), QStringLiteral("CiastkaFloat")};

// Writes one row from insert to post. A balance that assigned nothing still gets its row, with
// journal, number and date but without accounts and amounts.
void writeClosingRow(WorkTableAppender& out, const QString& dennik, int& i, const ClosingCase& c)
{
    out.insert();
    out.setText(QStringLiteral("Dennik_FK"), dennik);
    out.setText(QStringLiteral("Cislo"), QString::number(i));
    // Closing rows are dated on the last day of the accounting year: for the year 2024 the text is
    // "31.12.2024".
    out.setText(QStringLiteral("Datum"), QStringLiteral("31.12.") + CGlobalVar::instance().getUctovanyRok());
    if (c.assigned) {
        out.setText(QStringLiteral("Uct_UctOsn_FK"), c.uct);
        out.setText(QStringLiteral("Pr_UctOsn_FK"), c.pr);
        out.setText(QStringLiteral("Ciastka"), c.amount);
        out.setText(QStringLiteral("CiastkaFloat"), c.amount);
    }
    // The number was written before this step: a caller passing 7 gets a row numbered 7 and finds
    // 8 in i afterwards. It moves on before the post, so a post that throws has used its number
    // up.
    ++i;
    out.post();
}

// Empty or unreadable text counts as no balance. The decimal sign must be a point: "12.50" gives
// 12.5, while "12,50" is not accepted and gives 0.
double numberOrZero(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

// The connection is fetched before the other overload is entered, so a failure to get it lies
// outside that overload's catch and does not carry the lookup's location.
QString WorkTablesJournal::getDennikZnakByCislo(int dennikCislo) const
{
    return getDennikZnakByCislo(DM_AdsConn().getAdsConnection(), dennikCislo);
}

QString WorkTablesJournal::getDennikZnakByCislo(db::Connection& connection, int dennikCislo) const
{
    // Stays empty unless the cash books have the number; a hit in the invoice books returns
    // directly.
    QString result;
    try {
        db::Query q(connection, QStringLiteral("SELECT Znak FROM tbZoznamKnihaFaktur WHERE Cislo = ? ORDER BY rowid LIMIT 1"));
        q.bind(0, dennikCislo);
        if (q.next())
            return q.asString(0);
        // The query object is used again for the second list. The new statement has a parameter of
        // its own, so the number is bound once more.
        q.prepare(connection, QStringLiteral("SELECT Znak FROM tbZoznamPokladna WHERE Cislo = ? ORDER BY rowid LIMIT 1"));
        q.bind(0, dennikCislo);
        if (q.next())
            result = q.asString(0);
    } catch (const platform::PlainException& e) {
        worktable::raiseTrail(kZnakLocation, e);
    }
    return result;
}

// Layout of the journal grid. journalRules has a rule for each column here except SelectZoznam and
// ID, so a new column needs a rule there as well. The width 7 of MaDatSUAU and DalSUAU fits a pair
// of two three-character parts with the slash.
QList<WorkColumn> WorkTablesJournal::uctDennikColumns()
{
    return {
        wcBoolean(QStringLiteral("SelectZoznam")),
        wcInteger(QStringLiteral("ID")),
        wcInteger(QStringLiteral("Dennik_FK")),
        wcString(QStringLiteral("zdNazov"), 200),
        wcInteger(QStringLiteral("Uct_UctOsn_FK")),
        wcInteger(QStringLiteral("Pr_UctOsn_FK")),
        wcInteger(QStringLiteral("CisloSort")),
        wcString(QStringLiteral("Cislo"), 10),
        wcString(QStringLiteral("Datum"), 10),
        wcString(QStringLiteral("Popis"), 200),
        wcString(QStringLiteral("PredkTyp_FK"), 10),
        wcString(QStringLiteral("MaDatSUAU"), 7),
        wcString(QStringLiteral("FaktKnih"), 3),
        wcInteger(QStringLiteral("FaktKnihCislo")),
        wcString(QStringLiteral("VarSymb"), 10),
        wcInteger(QStringLiteral("Fakt_FK")),
        wcString(QStringLiteral("DalSUAU"), 7),
        wcString(QStringLiteral("Pr_FaktKnih"), 3),
        wcInteger(QStringLiteral("PrFaktKnihCislo")),
        wcString(QStringLiteral("Pr_VarSymb"), 10),
        wcInteger(QStringLiteral("Pr_Fakt_FK")),
        wcString(QStringLiteral("Ciastka"), 15),
        wcInteger(QStringLiteral("CezKniha")),
        wcString(QStringLiteral("HS"), 3),
        wcString(QStringLiteral("Prg"), 3),
        wcString(QStringLiteral("PodPrg"), 3),
        wcString(QStringLiteral("Prj"), 3),
        wcString(QStringLiteral("DruhClen"), 4),
        wcString(QStringLiteral("Zdr"), 4),
        wcString(QStringLiteral("Kap"), 3),
        wcString(QStringLiteral("Odd"), 3),
        wcString(QStringLiteral("Skup"), 4),
        wcString(QStringLiteral("Tried"), 4),
        wcString(QStringLiteral("PodTr"), 4),
        wcString(QStringLiteral("Pol"), 4),
        wcString(QStringLiteral("PodP"), 4),
        wcInteger(QStringLiteral("DoplRozl")),
        wcString(QStringLiteral("Plnenie"), 15),
        wcInteger(QStringLiteral("UctNaMesiac_FK")),
        wcFloat(QStringLiteral("CiastkaFloat"), QStringLiteral("#0.00")),
    };
}

// Unlike the grid, this layout keeps the synthetic and analytic account parts in separate columns,
// the date as a date and the amounts as numbers. It also has RozpPlan_FK, and it leaves out the
// tick, CisloSort and CiastkaFloat.
QList<WorkColumn> WorkTablesJournal::uctDennikMultiEditColumns()
{
    return {
        wcInteger(QStringLiteral("ID")),
        wcInteger(QStringLiteral("Dennik_FK")),
        wcInteger(QStringLiteral("Uct_UctOsn_FK")),
        wcInteger(QStringLiteral("Pr_UctOsn_FK")),
        wcString(QStringLiteral("Cislo"), 10),
        wcDate(QStringLiteral("Datum")),
        wcString(QStringLiteral("Popis"), 200),
        wcString(QStringLiteral("PredkTyp_FK"), 10),
        wcString(QStringLiteral("Uct_SyntUcet"), 3),
        wcString(QStringLiteral("Uct_AnalyUcet"), 3),
        wcString(QStringLiteral("FaktKnih"), 3),
        wcInteger(QStringLiteral("FaktKnihCislo")),
        wcString(QStringLiteral("VarSymb"), 10),
        wcString(QStringLiteral("Pr_SyntUcet"), 3),
        wcString(QStringLiteral("Pr_AnalyUcet"), 3),
        wcString(QStringLiteral("Pr_FaktKnih"), 3),
        wcInteger(QStringLiteral("PrFaktKnihCislo")),
        wcString(QStringLiteral("Pr_VarSymb"), 10),
        wcFloat(QStringLiteral("Ciastka"), QStringLiteral("#0.00")),
        wcInteger(QStringLiteral("CezKniha")),
        wcString(QStringLiteral("HS"), 3),
        wcInteger(QStringLiteral("RozpPlan_FK")),
        wcString(QStringLiteral("Prg"), 3),
        wcString(QStringLiteral("PodPrg"), 3),
        wcString(QStringLiteral("Prj"), 3),
        wcString(QStringLiteral("DruhClen"), 4),
        wcString(QStringLiteral("Zdr"), 4),
        wcString(QStringLiteral("Kap"), 3),
        wcString(QStringLiteral("Odd"), 3),
        wcString(QStringLiteral("Skup"), 4),
        wcString(QStringLiteral("Tried"), 4),
        wcString(QStringLiteral("PodTr"), 4),
        wcString(QStringLiteral("Pol"), 4),
        wcString(QStringLiteral("PodP"), 4),
        wcInteger(QStringLiteral("DoplRozl")),
        wcFloat(QStringLiteral("Plnenie"), QStringLiteral("#0.00")),
        wcInteger(QStringLiteral("UctNaMesiac_FK")),
    };
}

WorkTable* WorkTablesJournal::CreateAdsTableUctDennik(db::Connection& ConnectionToAds, QObject* com,
                                                      const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, uctDennikColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableUctDennik>> "));
}

void WorkTablesJournal::setAdsTableUctDennik(db::Query& ds, WorkTable* tb1, Sumy sumy)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableUctDennik>> "), [&] {
        // Must come first, because the next line already reads the connection through tb1.
        requireTable(tb1);
        // Read inside the guard, so a failure in the book lists is handled like a failure of the
        // fill itself.
        const auto marks = std::make_shared<BookMarks>(tb1->connection());
        // The tick and the ID are set on a fill alone. They are kept out of journalRules so that
        // the updates, which use that list by itself, leave the user's tick and the row's identity
        // as they are.
        QList<FillRule> rules{fixedText(QStringLiteral("SelectZoznam"), QStringLiteral("False")),
                              copy(QStringLiteral("ID"))};
        rules += journalRules(marks, sumy);
        tb1->fill(ds, rules);
    });
}

void WorkTablesJournal::updateAdsTableUctDennik(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableUctDennik>> "), [&] {
        requireTable(tb1);
        const auto marks = std::make_shared<BookMarks>(tb1->connection());
        // The amounts use the default form here, as the source gives them, unlike the update of
        // many entries below.
        tb1->update(ds, journalRules(marks));
    });
}

void WorkTablesJournal::updateAdsTableUctDennikVsetky(db::Query& ds, WorkTable* tb1,
                                                      const std::function<void(int zmenene)>& poRiadku)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.updateAdsTableUctDennik>> "), [&] {
        requireTable(tb1);
        // The book lists are read once for all the entries.
        const auto marks = std::make_shared<BookMarks>(tb1->connection());
        // An empty function selects the call without a callback. Both calls use the same rules,
        // with the amounts in their shown form; the callback form also has to name the ID column.
        if (poRiadku)
            tb1->updateAll(ds, journalRules(marks, Sumy::Zobrazene), QStringLiteral("ID"), poRiadku);
        else
            tb1->updateAll(ds, journalRules(marks, Sumy::Zobrazene));
    });
}

void WorkTablesJournal::setAdsTableUctDennikUzav(db::Query& ds, WorkTable* tb1, const QString& uct, int& i)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableUctDennikUzav>> "), [&] {
        requireTable(tb1);
        // One appender serves the whole loop, and its finish comes after the last row.
        WorkTableAppender out(*tb1, kClosingColumns);
        // Starts the query over, so balances the caller has already stepped past are included.
        ds.reset();
        // Made once before the first step; it reads whichever row the query is on at the time.
        const SourceRow row(ds);
        while (ds.next()) {
            // The numbers decide the side, while the texts are what gets written, so an amount
            // reaches the table without being formatted again from a double. The account of the
            // balance row is the own side and uct the counter side.
            const ClosingCase c = closingCase(row.number(QStringLiteral("MaDat")), row.number(QStringLiteral("Dal")),
                                              row.text(QStringLiteral("ID")), uct,
                                              row.text(QStringLiteral("MaDat")), row.text(QStringLiteral("Dal")));
            writeClosingRow(out, QStringLiteral("97"), i, c);
        }
        out.finish();
    });
}

void WorkTablesJournal::setAdsTableUctDennikUzav2(const QString& Dennik_FK, const QString& MaDat, const QString& Dal,
                                                  const QString& Uct_UctOsn_FK, const QString& Pr_UctOsn_FK,
                                                  WorkTable* tb1, int& i)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableUctDennikUzav2>> "), [&] {
        requireTable(tb1);
        WorkTableAppender out(*tb1, kClosingColumns);
        // Missing amounts may come as empty texts: MaDat "" with Dal "250.00" counts as a credit
        // balance, so the accounts are swapped and the amount is "250.00".
        const ClosingCase c =
            closingCase(numberOrZero(MaDat), numberOrZero(Dal), Uct_UctOsn_FK, Pr_UctOsn_FK, MaDat, Dal);
        writeClosingRow(out, Dennik_FK, i, c);
        // The appender lives for this one row, so it is finished at once; numbering carries on
        // between calls through i.
        out.finish();
    });
}

WorkTable* WorkTablesJournal::CreateAdsTableUctDennikMultiEdit(db::Connection& ConnectionToAds, QObject* com,
                                                               const QString& tbName)
{
    return worktable::createGuarded(ConnectionToAds, com, tbName, uctDennikMultiEditColumns(),
                                    QStringLiteral("CControlTempTable.CreateAdsTableUctDennikMultiEdit>> "));
}

void WorkTablesJournal::setAdsTableUctDennikMultiEdit(db::Query& ds, WorkTable* tb1)
{
    worktable::guarded(Failure::ErrorBox, QStringLiteral("CControlTempTable.setAdsTableUctDennikMultiEdit>> "), [&] {
        requireTable(tb1);
        const auto marks = std::make_shared<BookMarks>(tb1->connection());
        // Same scheme as in journalRules: the two book rules share one lookup and keep it alive.
        auto mark = [marks](const QString& column) {
            return [marks, column](const SourceRow& r) -> std::optional<QString> {
                return marks->mark(BookMarks::bookNumber(r, column));
            };
        };
        // The list is written out because journalRules names columns this layout does not have,
        // such as CisloSort and the account pairs. The amounts are copied unformatted, since their
        // columns are numeric here.
        QList<FillRule> rules{
            copy(QStringLiteral("ID")),
            copy(QStringLiteral("Dennik_FK")),
            copy(QStringLiteral("Uct_UctOsn_FK")),
            copy(QStringLiteral("Pr_UctOsn_FK")),
            copy(QStringLiteral("Cislo")),
            copyDate(QStringLiteral("Datum")),
            copy(QStringLiteral("Popis")),
            copy(QStringLiteral("PredkTyp_FK")),
            copy(QStringLiteral("Uct_SyntUcet")),
            copy(QStringLiteral("Uct_AnalyUcet")),
            computed(QStringLiteral("FaktKnih"), mark(QStringLiteral("FaktKnih"))),
            copy(QStringLiteral("FaktKnihCislo"), QStringLiteral("FaktKnih")),
            copy(QStringLiteral("VarSymb")),
            copy(QStringLiteral("Pr_SyntUcet")),
            copy(QStringLiteral("Pr_AnalyUcet")),
            computed(QStringLiteral("Pr_FaktKnih"), mark(QStringLiteral("Pr_FaktKnih"))),
            copy(QStringLiteral("PrFaktKnihCislo"), QStringLiteral("Pr_FaktKnih")),
            copy(QStringLiteral("Pr_VarSymb")),
            copy(QStringLiteral("Ciastka")),
            copy(QStringLiteral("CezKniha")),
            copy(QStringLiteral("HS")),
            copy(QStringLiteral("RozpPlan_FK")),
        };
        // These columns have the same name in the source and in the table, so the name alone makes
        // the rule. A name added here must also be in uctDennikMultiEditColumns.
        for (const char* c : {"Prg", "PodPrg", "Prj", "DruhClen", "Zdr", "Kap", "Odd", "Skup", "Tried", "PodTr", "Pol",
                              "PodP", "DoplRozl", "Plnenie", "UctNaMesiac_FK"})
            rules << copy(QString::fromLatin1(c));
        tb1->fill(ds, rules);
    });
}
