/*
 * Fills pages 2 and 3 of the VAT return with the period's sums by VAT type and derives the total
 * rows from them. One grouped read gives the base and tax of each type; fillTabSheet2 makes it and
 * fillTabSheet3 normally reuses it, then runs the totals. The count methods keep no numbers of
 * their own: they read the row texts and write their result back as text, so each must run after
 * those whose rows it reads. When the user leaves a row, two tables keyed by its lower-case name
 * say which totals to run again.
 */
#include "VypocetDph2025.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QDate>

#include <cmath>

namespace dpdph {

namespace {

const QString kSumaLocation = QStringLiteral("TFDanPriTla2025.getSumFromRospisDPHByDanTyp");

QString datum(int den, int mesiac, int rok)
{
    return QDate(rok, mesiac, den).toString(QStringLiteral("dd.MM.yyyy"));
}

// The separator keeps the key from being empty even for an empty period, which gives "|". An empty
// nacitaneObdobie_ can therefore mean that no read is waiting to be used.
QString kluc(const Obdobie& o)
{
    return o.od + QLatin1Char('|') + o.po;
}

// Page 2: the codes whose base and tax rows are filled, in this order.
struct DvaRiadky {
    const char* danTyp;
    const char* zaklad;
    const char* dan;
};
// Type 01 puts its base into Edit_r01 and its tax into Edit_r02. Types 14, 15 and 16 fill a single
// row each and are written separately in fillTabSheet2.
const DvaRiadky kStrana2[] = {
    {"01", "Edit_r01", "Edit_r02"},     {"01a", "Edit_r01a", "Edit_r02a"}, {"03", "Edit_r03", "Edit_r04"},
    {"05", "Edit_r05", "Edit_r06"},     {"05a", "Edit_r05a", "Edit_r06a"}, {"07", "Edit_r07", "Edit_r08"},
    {"09", "Edit_r09", "Edit_r10"},     {"09a", "Edit_r09a", "Edit_r10a"}, {"09b", "Edit_r09b", "Edit_r10b"},
    {"11", "Edit_r11", "Edit_r12"},     {"11a", "Edit_r11a", "Edit_r12a"}, {"11b", "Edit_r11b", "Edit_r12b"},
    {"11c", "Edit_r11c", "Edit_r12c"},  {"11d", "Edit_r11d", "Edit_r12d"}, {"11e", "Edit_r11e", "Edit_r12e"},
};

// Page 3: tax rows of one code each (nullptr: the code's base row comes first).
const DvaRiadky kStrana3[] = {
    {"20", nullptr, "Edit_r20"},       {"20a", nullptr, "Edit_r20a"}, {"21", nullptr, "Edit_r21"},
    {"22", nullptr, "Edit_r22"},       {"22a", nullptr, "Edit_r22a"}, {"23", nullptr, "Edit_r23"},
    {"23a", nullptr, "Edit_r23a"},     {"23b", nullptr, "Edit_r23b"}, {"23c", nullptr, "Edit_r23c"},
    {"24", "Edit_r24", "Edit_r25"},    {"26", "Edit_r26", "Edit_r27"}, {"28", nullptr, "Edit_r28"},
    {"29", nullptr, "Edit_r29"},       {"30", nullptr, "Edit_r30"},   {"31", nullptr, "Edit_r31"},
};

using Vypocet = void (VypocetDph2025::*)();

// What leaving a row recomputes. A summand without a trigger of its own
// follows its main row, so that typing into it is never silently ignored.
const QHash<QString, QList<Vypocet>>& prepocetStrana2()
{
    static const QHash<QString, QList<Vypocet>> t = [] {
        QHash<QString, QList<Vypocet>> h;
        // The order counts: rows 32 and 33 read row 17, and row 35 reads row 32.
        const QList<Vypocet> r17 = {&VypocetDph2025::countR17, &VypocetDph2025::countR32,
                                    &VypocetDph2025::countR33, &VypocetDph2025::countR35};
        for (const char* n : {"edit_r02", "edit_r02a", "edit_r04", "edit_r16"})
            h.insert(QString::fromLatin1(n), r17);
        h.insert(QStringLiteral("edit_r06"),
                 {&VypocetDph2025::countR17, &VypocetDph2025::countR18, &VypocetDph2025::countR32,
                  &VypocetDph2025::countR33, &VypocetDph2025::countR35});
        h.insert(QStringLiteral("edit_r06a"), {&VypocetDph2025::countR18a});
        for (const char* n : {"edit_r08", "edit_r10", "edit_r10a", "edit_r10b"})
            h.insert(QString::fromLatin1(n),
                     {&VypocetDph2025::countR17, &VypocetDph2025::countR19, &VypocetDph2025::countR32,
                      &VypocetDph2025::countR33, &VypocetDph2025::countR35});
        // The rows 12 to 12e are summands of row 19 but not of row 17, so row 17 is left alone.
        for (const char* n : {"edit_r12", "edit_r12a", "edit_r12b", "edit_r12c", "edit_r12d", "edit_r12e"})
            h.insert(QString::fromLatin1(n), {&VypocetDph2025::countR19, &VypocetDph2025::countR32,
                                              &VypocetDph2025::countR33, &VypocetDph2025::countR35});
        // Row 13 does not enter the balance, so nothing after it has to be recomputed.
        for (const char* n : {"edit_r14", "edit_r15"})
            h.insert(QString::fromLatin1(n), {&VypocetDph2025::countR13});
        // Row 17 itself is not recounted, so a total typed over it stands until one of its
        // summands is left.
        h.insert(QStringLiteral("edit_r17"),
                 {&VypocetDph2025::countR32, &VypocetDph2025::countR33, &VypocetDph2025::countR35});
        return h;
    }();
    return t;
}

const QHash<QString, QList<Vypocet>>& prepocetStrana3()
{
    static const QHash<QString, QList<Vypocet>> t = [] {
        QHash<QString, QList<Vypocet>> h;
        // The totals 18, 18a and 19 are taken as typed here; only the results that depend on them
        // are renewed.
        for (const char* n : {"edit_r18", "edit_r18a", "edit_r19", "edit_r25", "edit_r27", "edit_r28",
                              "edit_r29", "edit_r30", "edit_r31"})
            h.insert(QString::fromLatin1(n),
                     {&VypocetDph2025::countR32, &VypocetDph2025::countR33, &VypocetDph2025::countR35});
        for (const char* n : {"edit_r20", "edit_r20a", "edit_r21", "edit_r22", "edit_r22a", "edit_r23",
                              "edit_r23a", "edit_r23b", "edit_r23c"})
            h.insert(QString::fromLatin1(n), {&VypocetDph2025::countR19, &VypocetDph2025::countR32,
                                              &VypocetDph2025::countR33, &VypocetDph2025::countR35});
        // Row 32 is not recounted when it is left, so a typed value stays and goes into row 35.
        for (const char* n : {"edit_r32", "edit_r34"})
            h.insert(QString::fromLatin1(n), {&VypocetDph2025::countR35});
        return h;
    }();
    return t;
}

double zaokruhli(double v)
{
    return double(CService::RoundD(v, 2));
}

} // namespace

// A valid month wins over the quarter; the quarter is tried only when the month is empty, not a
// number, outside 1 to 12 or longer than two characters. The second date is the first day after
// the period: month 12 of 2025 gives 01.12.2025 and 01.01.2026.
Obdobie obdobie(int rok, const QString& mesiac, const QString& stvrtrok)
{
    bool ok = false;
    const QString m = mesiac.trimmed();
    const int mes = m.size() <= 2 ? m.toInt(&ok) : 0;
    if (ok && mes >= 1 && mes <= 12) {
        const QDate prvy(rok, mes, 1);
        return {datum(1, mes, rok), prvy.addMonths(1).toString(QStringLiteral("dd.MM.yyyy"))};
    }
    const QString q = stvrtrok.trimmed();
    if (q == QLatin1String("1") || q == QLatin1String("2") || q == QLatin1String("3") || q == QLatin1String("4")) {
        // Quarter 3 gives 1 + 3 * 2 = 7, so the period runs from 01.07. to 01.10.
        const int prvyMesiac = 1 + 3 * (q.toInt() - 1);
        const QDate prvy(rok, prvyMesiac, 1);
        return {datum(1, prvyMesiac, rok), prvy.addMonths(3).toString(QStringLiteral("dd.MM.yyyy"))};
    }
    // With neither a month nor a quarter the period is empty, and the sums over it are zero
    // without asking the database.
    return {};
}

// Returns the month the period starts in, so quarter 3 gives 7, and 0 when the start is not a
// valid date.
int mesiacObdobia(const Obdobie& obdobie)
{
    const QDate od = QDate::fromString(obdobie.od, QStringLiteral("dd.MM.yyyy"));
    return od.isValid() ? od.month() : 0;
}

// Expects a decimal point: "12.50" gives 12.5, while "12,50", an empty text or an infinite value
// gives 0, so an unreadable row counts as nothing in the totals.
double cislo(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// A half cent (half the tax of an OdpDan row) rounds the same whichever
// side of it the binary sum fell.
QString riadokText(double value)
{
    return CService::sumaText(value);
}

VypocetDph2025::VypocetDph2025(Riadky& riadky)
    : riadky_(riadky)
{
}

// An empty period, an empty statement and a NULL sum all give 0. The handler needs no return value
// because rethrowWrappedPlain throws.
double VypocetDph2025::getSumFromRospisDPHByDanTyp(db::Connection& conn, const QString& column,
                                                   const QString& DanTyp, const Obdobie& obdobie)
{
    if (obdobie.jePrazdne())
        return 0.0;
    try {
        const db::Statement st =
            CSQLCommand::instance().getSumFromRospisDPHByDanTyp(column, DanTyp, obdobie.od, obdobie.po);
        if (st.sql.isEmpty())
            return 0.0;
        const QVariant ii = sqlcmd::scalar(conn, st);
        return ii.isNull() ? 0.0 : cislo(ii.toString());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, kSumaLocation);
    }
}

// Every type's two sums of the period in one read; the same query as the
// single-type sum, grouped. A failure carries the single sum's location.
void VypocetDph2025::nacitajSumy(db::Connection& conn, const Obdobie& obdobie)
{
    // Cleared before the read, so a failure cannot leave the sums of an earlier period behind.
    nacitaneObdobie_.clear();
    sumy_.clear();
    if (obdobie.jePrazdne()) {
        // Recorded as read, so page 3 takes the empty sums as they are and shows zeros.
        nacitaneObdobie_ = kluc(obdobie);
        return;
    }
    // Collected in a local table and moved to the member only after the last record, so a read
    // broken off midway leaves no partial sums.
    QHash<QString, QPair<double, double>> sumy;
    try {
        const db::Statement st = CSQLCommand::instance().getSumyRozpisDPHPodlaDanTyp(obdobie.od, obdobie.po);
        if (!st.sql.isEmpty()) {
            db::Query q = sqlcmd::openQuery(conn, st);
            while (q.next())
                sumy.insert(q.asString(0), {q.asDouble(1), q.asDouble(2)});
        }
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, kSumaLocation);
    }
    sumy_ = std::move(sumy);
    nacitaneObdobie_ = kluc(obdobie);
}

// A type without documents in the period is missing from the table and gives 0. The code must
// match exactly, including the letter in "01a".
double VypocetDph2025::zaklad(const QString& danTyp) const
{
    return sumy_.value(danTyp).first;
}

double VypocetDph2025::dan(const QString& danTyp) const
{
    return sumy_.value(danTyp).second;
}

// The step callback may be empty; when given, it is called after each row so that the caller can
// show progress.
void VypocetDph2025::napis(const QString& nazov, double value, const std::function<void()>& krok)
{
    riadky_.setText(nazov, riadokText(value));
    if (krok)
        krok();
}

// Writes every row of its types, zeros included, so amounts from an earlier fill are replaced. The
// totals wait for fillTabSheet3, because row 19 also needs rows of page 3.
void VypocetDph2025::fillTabSheet2(db::Connection& conn, const Obdobie& obdobie, const QString& dpid,
                                   const QString& dic, const std::function<void()>& krok)
{
    try {
        riadky_.setText(QStringLiteral("Edit_DPIDStr2"), dpid);
        if (krok)
            krok();
        riadky_.setText(QStringLiteral("Edit_DICStr2"), dic);
        if (krok)
            krok();
        // Always a fresh read: the documents may have changed since the last fill.
        nacitajSumy(conn, obdobie);
        for (const DvaRiadky& r : kStrana2) {
            const QString typ = QString::fromLatin1(r.danTyp);
            napis(QString::fromLatin1(r.zaklad), zaklad(typ), krok);
            napis(QString::fromLatin1(r.dan), dan(typ), krok);
        }
        napis(QStringLiteral("Edit_r14"), zaklad(QStringLiteral("14")), krok);
        napis(QStringLiteral("Edit_r15"), zaklad(QStringLiteral("15")), krok);
        napis(QStringLiteral("Edit_r16"), dan(QStringLiteral("16")), krok);
    } catch (const std::exception& e) {
        // Without the key the page 3 fill cannot reuse these sums and has to read its own.
        nacitaneObdobie_.clear();
        rethrowWrappedPlain(e, QStringLiteral("TMyThread.fillTabSheet2"));
    }
}

void VypocetDph2025::fillTabSheet3(db::Connection& conn, const Obdobie& obdobie, const QString& dpid,
                                   const QString& dic, const std::function<void()>& krok)
{
    try {
        riadky_.setText(QStringLiteral("Edit_DPIDStr3"), dpid);
        if (krok)
            krok();
        riadky_.setText(QStringLiteral("Edit_DicStr3"), dic);
        if (krok)
            krok();
        // The read of the page-2 fill just before serves this page once;
        // otherwise (another period, or this page alone) the sums are read.
        if (nacitaneObdobie_.isEmpty() || nacitaneObdobie_ != kluc(obdobie))
            nacitajSumy(conn, obdobie);
        // Emptied at once, so the sums serve a single fill and a later one reads the documents
        // again.
        nacitaneObdobie_.clear();
        for (const DvaRiadky& r : kStrana3) {
            const QString typ = QString::fromLatin1(r.danTyp);
            // Type 24 fills its base in row 24 and its tax in row 25, whereas type 20 has only the
            // tax in row 20.
            if (r.zaklad)
                napis(QString::fromLatin1(r.zaklad), zaklad(typ), krok);
            napis(QString::fromLatin1(r.dan), dan(typ), krok);
        }
        // Kept without its sign because countR35 subtracts the row: a sum of -50 is written as 50
        // and lowers row 35 by 50.
        napis(QStringLiteral("Edit_r34"), std::fabs(dan(QStringLiteral("34"))), krok);
        napis(QStringLiteral("Edit_r36"), dan(QStringLiteral("36")), krok);
        napis(QStringLiteral("Edit_r37"), dan(QStringLiteral("37")), krok);
        sumy_.clear();

        if (krok)
            krok();
        // Rows 17, 18, 18a and 19 must be ready before 32 and 33, which take the balance from
        // them, and row 35 comes last because it reads row 32.
        for (Vypocet v : {&VypocetDph2025::countR13, &VypocetDph2025::countR18, &VypocetDph2025::countR18a,
                          &VypocetDph2025::countR19, &VypocetDph2025::countR17, &VypocetDph2025::countR32,
                          &VypocetDph2025::countR33, &VypocetDph2025::countR35}) {
            (this->*v)();
            if (krok)
                krok();
        }
    } catch (const std::exception& e) {
        nacitaneObdobie_.clear();
        sumy_.clear();
        rethrowWrappedPlain(e, QStringLiteral("TMyThread.fillTabSheet3"));
    }
}

// Takes the value from the row's text, so an amount typed by the user is used just like a filled
// one.
double VypocetDph2025::r(const char* nazov) const
{
    return cislo(riadky_.text(QString::fromLatin1(nazov)));
}

// Adds without rounding; the cents are settled when the result is turned into text.
double VypocetDph2025::sucet(std::initializer_list<const char*> nazvy) const
{
    double s = 0.0;
    for (const char* n : nazvy)
        s += r(n);
    return s;
}

void VypocetDph2025::countR13()
{
    riadky_.setText(QStringLiteral("Edit_r13"), riadokText(sucet({"Edit_r14", "Edit_r15"})));
}

void VypocetDph2025::countR17()
{
    riadky_.setText(QStringLiteral("Edit_r17"),
                    riadokText(sucet({"Edit_r02", "Edit_r02a", "Edit_r04", "Edit_r06", "Edit_r06a", "Edit_r08",
                                      "Edit_r10", "Edit_r10a", "Edit_r10b", "Edit_r16"})));
}

void VypocetDph2025::countR18()
{
    riadky_.setText(QStringLiteral("Edit_r18"), riadokText(r("Edit_r06")));
}

void VypocetDph2025::countR18a()
{
    riadky_.setText(QStringLiteral("Edit_r18a"), riadokText(r("Edit_r06a")));
}

// Rows 8, 10, 10a and 10b are also summands of row 17. A tax of 200 in row 10 raises both totals
// and cancels out in the balance, while 200 in row 12 raises only row 19 and lowers the balance by
// 200.
void VypocetDph2025::countR19()
{
    riadky_.setText(QStringLiteral("Edit_r19"),
                    riadokText(sucet({"Edit_r08", "Edit_r10", "Edit_r10a", "Edit_r10b", "Edit_r12", "Edit_r12a",
                                      "Edit_r12b", "Edit_r12c", "Edit_r12d", "Edit_r12e", "Edit_r20", "Edit_r20a",
                                      "Edit_r21", "Edit_r22", "Edit_r22a", "Edit_r23", "Edit_r23a", "Edit_r23b",
                                      "Edit_r23c"})));
}

// With row 17 at 1000, row 18 at 100, row 19 at 300, row 25 at 50 and the others empty, the
// balance is 1000 - 100 - 300 + 50 = 650. It is not rounded here.
double VypocetDph2025::bilancia() const
{
    return r("Edit_r17") - r("Edit_r18") - r("Edit_r18a") - r("Edit_r19") + r("Edit_r25") + r("Edit_r27")
        + r("Edit_r28") + r("Edit_r29") - r("Edit_r30") - r("Edit_r31");
}

void VypocetDph2025::countR32()
{
    // Rounded before the sign is tested, so a binary remainder far below a cent counts as zero and
    // both row 32 and row 33 show 0.00. A balance of 650 goes into row 32 and leaves row 33 at
    // 0.00.
    const double b = zaokruhli(bilancia());
    riadky_.setText(QStringLiteral("Edit_r32"), b > 0 ? riadokText(b) : QStringLiteral("0.00"));
}

void VypocetDph2025::countR33()
{
    // The mirror of countR32: a balance of -120.50 is written here as 120.50, without the sign,
    // while row 32 shows 0.00.
    const double b = zaokruhli(bilancia());
    riadky_.setText(QStringLiteral("Edit_r33"), b < 0 ? riadokText(std::fabs(b)) : QStringLiteral("0.00"));
}

// Reads row 32 from its text, so countR32 has to run first: 650 in row 32 and 200 in row 34 give
// 450.
void VypocetDph2025::countR35()
{
    riadky_.setText(QStringLiteral("Edit_r35"), riadokText(zaokruhli(r("Edit_r32") - r("Edit_r34"))));
}

// The name may come in any letter case. A row without an entry runs nothing, and the result is
// true in either case.
bool VypocetDph2025::recalcTabSheet2Edit(const QString& name)
{
    for (Vypocet v : prepocetStrana2().value(name.toLower()))
        (this->*v)();
    return true;
}

// Uses the table of page 3, so a row of page 2 passed here finds no entry unless page 3 lists it
// too. Leaving row 20 renews row 19 first, then 32, 33 and 35.
bool VypocetDph2025::recalcTabSheet3Edit(const QString& name)
{
    for (Vypocet v : prepocetStrana3().value(name.toLower()))
        (this->*v)();
    return true;
}

} // namespace dpdph
