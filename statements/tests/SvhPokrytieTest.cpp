// The coverage window of the balance sheet: its heading by what happened,
// the list's wording, and the window itself.
#include "SvhPokrytie.h"

#include "MessageService.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

// Checks the wording that svh::nadpisPokrytia and svh::textPokrytia make of a svh::Pokrytie, then
// the dialog svh::ukazatPokrytie builds from the same data. A Case becomes a one-column Pokrytie
// through pokrytie(), while row 100 as typed travels beside it in a svh::Texty map, so a
// difference can come from listed balances, from typing or from both. The dialog test scripts the
// shared ui::MessageService: it queues an answer before each call and reads the log afterwards.
// The QString printer stands in the global namespace, where GoogleTest finds it by
// argument-dependent lookup.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Decodes as UTF-8 because the expected texts hold accented letters and an en dash; fromLatin1
// would split each into several characters and no comparison would match.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Whole sentences of the heading. Two can be joined by a space, the left-out balances first, as
// the case with 170.00 expects.
const char* const kLenVynechane = "Súvaha nezapočítava niektoré zostatky účtov.";
const char* const kViackrat = "Súvaha započítava niektoré zostatky účtov viackrát.";
const char* const kKody = "Riadky súvahy majú priradené účty, ktoré nezapočítajú.";
const char* const kZadana = "Riadok 100 sa líši od výsledku hospodárenia podľa účtov o sumy zadané ručne.";
// Just the opening words, enough for contains(). The advice is expected where a row can take a
// listed balance or a code is ignored, and unwanted for balances counted twice, typed amounts and
// balances no row fits.
const char* const kRada = "Účty riadkom súvahy priraďte";

// One situation and the texts it must give. An empty nadpis also demands an empty list, and
// mimoTextu catches a sentence that turns up in the wrong situation.
struct Case {
    const char* nazov;
    QList<svh::Nezapocitany> ucty;
    QList<svh::KodMimoRiadku> kody;
    const char* riadok100; // the result row as typed; the books' result is 100.00
    QString nadpis;
    QStringList vText;
    QStringList mimoTextu;
};

svh::Pokrytie pokrytie(const Case& c)
{
    svh::Pokrytie p;
    svh::StlpecPokrytia s;
    s.nazov = u8("bežné obdobie");
    // Has to equal the key of the svh::Texty maps in both tests, which carry the typed amount of
    // row 100.
    s.boxVysledku = QStringLiteral("Edit_100Bezne");
    s.ucty = c.ucty;
    // Base of every riadok100 below. Left-out balances move the row by minus their signed sum:
    // -60.00 left out gives 100 + 60 = 160.00, and 25.00 left out gives 75.00. Whatever remains
    // after that counts as typed.
    s.vysledokUctov = 100.0;
    p.stlpce << s;
    p.kody = c.kody;
    return p;
}

TEST(SvhPokrytieTest, TheHeadingSaysWhatHappenedAndTheListWhereABalanceMayGo)
{
    // Balances are signed: a negative one reads "zostatok Dal", a positive one "zostatok MD", both
    // printed without the sign. The empty third member means no row counts the account; the fifth
    // lists rows that may, where the neighbours 043, 044 and 045 shrink to 043–045.
    const svh::Nezapocitany opravky{QStringLiteral("391/000"), -60.0, {}, u8("Opravné položky k pohľadávkam"),
                                    {QStringLiteral("040"), QStringLiteral("043"), QStringLiteral("044"),
                                     QStringLiteral("045"), QStringLiteral("047")}};
    const svh::Nezapocitany odberatelia{QStringLiteral("311/000"), 600.0,
                                        {QStringLiteral("043"), QStringLiteral("057")}, u8("Odberatelia"), {}};
    // The same row given twice is one row counting the account two times, worded "riadok 073
    // dvakrát" instead of a list of rows. With no name, the parentheses after the number go too.
    const svh::Nezapocitany dvakrat{QStringLiteral("221/001"), 80.0,
                                    {QStringLiteral("073"), QStringLiteral("073")}, QString(), {}};
    const svh::Nezapocitany zuctovanie{QStringLiteral("395/001"), 25.0, {}, u8("Vnútorné zúčtovanie"), {}};
    // Row 073 has the code of this very account, but with the 'A' it takes debit balances alone,
    // so the credit of 500.00 is left out. Row 139 may take it, yet its codes 461200 and 311 do
    // not match 221/002.
    const svh::Nezapocitany precerpanie{QStringLiteral("221/002"), -500.0, {}, u8("Bankové účty"),
                                        {QStringLiteral("139")},
                                        {{QStringLiteral("073"), {QStringLiteral("221002")}, QLatin1Char('A')},
                                         {QStringLiteral("139"), {QStringLiteral("461200"), QStringLiteral("311")}, {}}},
                                        false};
    // The synthetic account's code for the rows of both sides: the codes it
    // takes from other rows are named with where their balances go then.
    const auto kod = [](const char* riadok, QStringList kody) {
        return svh::KodyRiadku{QString::fromLatin1(riadok), kody, {}};
    };
    // Code 221 on rows 057 and 120 would catch the balance on either side. Codes already on those
    // two rows are replaced ("namiesto kódu"), while 221003 on row 058 has to be removed
    // ("odoberte").
    const svh::Nezapocitany bankaObeStrany{QStringLiteral("221/004"), 500.0, {}, u8("Bankové účty"),
                                           {QStringLiteral("057"), QStringLiteral("120")},
                                           {kod("057", {QStringLiteral("221001")})}, false, QStringLiteral("221"),
                                           {kod("057", {QStringLiteral("221001")}),
                                            kod("120", {QStringLiteral("221002")}),
                                            kod("058", {QStringLiteral("221003")})}};
    // Neither 048 nor 096 has a code to replace, so the text holds removals alone; the two codes
    // of row 047 bring out the plural "kódy".
    const svh::Nezapocitany preddavkyObeStrany{QStringLiteral("316/004"), 80.0, {}, u8("Nevyfakturované dodávky"),
                                               {QStringLiteral("048"), QStringLiteral("096")}, {}, false,
                                               QStringLiteral("316"),
                                               {kod("039", {QStringLiteral("316001")}),
                                                kod("047", {QStringLiteral("316002"), QStringLiteral("316003")})}};
    // The closing true goes with the wording that no row can take a credit balance; the code 391
    // of row 057 is still named.
    const svh::Nezapocitany preplatok{QStringLiteral("311/002"), -50.0, {}, u8("Odberatelia"), {},
                                      {{QStringLiteral("057"), {QStringLiteral("391")}, {}}}, true};
    // The typed rows follow from the balances: 500 + 50 of credit left out gives 650.00, 600 + 80
    // counted once too often gives 780.00, and 500 + 80 of debit left out gives -480.00. None of
    // these may be reported as typed. With 170.00 the difference is 70.00, the balance explains
    // 60.00 of it and 10.00 remains, so both headings appear.
    const Case cases[] = {
        {"nothing to name", {}, {}, "100.00", QString(), {}, {}},
        {"balances left out by codes", {precerpanie, preplatok}, {}, "650.00", u8(kLenVynechane),
         {u8("  221/002 (Bankové účty): bežné obdobie, zostatok Dal 500.00; kód 221002 riadku 073 započíta len "
             "zostatky MD; riadok 139 má kódy 461200, 311; môže ho započítať riadok 139 (kód 221002)\n"),
          u8("  311/002 (Odberatelia): bežné obdobie, zostatok Dal 50.00; riadok 057 má kód 391; zostatok Dal "
             "nemôže započítať žiadny riadok súvahy"),
          u8(kRada)},
         {u8("ručne")}},
        {"a balance left out", {opravky}, {}, "160.00", u8(kLenVynechane),
         {u8("Zostatky účtov, ktoré nezapočítava žiadny riadok súvahy:\n  391/000 (Opravné položky k pohľadávkam): "
             "bežné obdobie, zostatok Dal 60.00; môžu ho započítať riadky 040, 043–045, 047"),
          u8("Uvedené zostatky menia riadok 100 o 60.00."), u8(kRada)},
         {u8("ručne")}},
        {"a balance counted twice", {odberatelia, dvakrat}, {}, "780.00", u8(kViackrat),
         {u8("Zostatky účtov započítané vo viacerých riadkoch:\n  311/000 (Odberatelia): bežné obdobie, zostatok MD "
             "600.00; započítavajú ho riadky 043, 057"),
          u8("  221/001: bežné obdobie, zostatok MD 80.00; započítava ho riadok 073 dvakrát")},
         {u8(kRada)}},
        {"codes ignored, one of last year's database",
         {},
         {{QStringLiteral("120"), QStringLiteral("461"), false, QStringLiteral("45x")},
          {QStringLiteral("120"), QStringLiteral("471"), false, QStringLiteral("45x")},
          {QStringLiteral("093"), QStringLiteral("461"), true, QString()}},
         "100.00",
         u8(kKody),
         {u8("Účty priradené riadkom, ktoré ich riadok nezapočíta:\n  riadok 120: 461, 471; riadok započítava len 45x\n"
             "  riadok 093 (priradenie v databáze minulého roka): 461; riadok sa z priradených účtov nepočíta"),
          u8(kRada)},
         {u8("riadok 100 je")}},
        {"an amount typed", {}, {}, "1334.50", u8(kZadana), {u8("riadok 100 je 1334.50"), u8("rozdiel 1234.50.")},
         {u8(kRada), u8("Uvedené zostatky")}},
        {"a balance left out and an amount typed", {opravky}, {}, "170.00", u8(kLenVynechane) + u8(" ") + u8(kZadana),
         {u8("rozdiel 70.00. Uvedené zostatky menia riadok 100 o 60.00.")}, {}},
        {"the synthetic code taking other rows' codes", {bankaObeStrany, preddavkyObeStrany}, {}, "-480.00",
         u8(kLenVynechane),
         {u8("  221/004 (Bankové účty): bežné obdobie, zostatok MD 500.00; riadok 057 má kód 221001; v oboch "
             "obdobiach ho na svojej strane započítajú riadky 057 a 120 (obom kód 221; riadku 057 namiesto kódu "
             "221001, riadku 120 namiesto kódu 221002; riadku 058 odoberte kód 221003: zostatky odobratého kódu "
             "potom namiesto riadku 058 započítajú riadky 057 a 120 podľa svojej strany)\n"),
          u8("  316/004 (Nevyfakturované dodávky): bežné obdobie, zostatok MD 80.00; v oboch obdobiach ho na svojej "
             "strane započítajú riadky 048 a 096 (obom kód 316; riadku 039 odoberte kód 316001, riadku 047 odoberte "
             "kódy 316002, 316003: zostatky odobratých kódov potom namiesto riadkov 039 a 047 započítajú riadky 048 "
             "a 096 podľa svojej strany)"),
          u8(kRada)},
         {u8("ručne")}},
        {"a balance no row can take", {zuctovanie}, {}, "75.00", u8(kLenVynechane),
         {u8("  395/001 (Vnútorné zúčtovanie): bežné obdobie, zostatok MD 25.00; nemôže ho započítať žiadny riadok "
             "súvahy")},
         {u8(kRada)}},
    };
    for (const Case& c : cases) {
        const svh::Pokrytie p = pokrytie(c);
        const svh::Texty texty{{QStringLiteral("Edit_100Bezne"), QString::fromLatin1(c.riadok100)}};
        const QString text = svh::textPokrytia(p, texty);
        EXPECT_EQ(svh::nadpisPokrytia(p, texty), c.nadpis) << c.nazov;
        // Heading and list come from separate calls and must agree on whether there is anything to
        // say.
        EXPECT_EQ(text.isEmpty(), c.nadpis.isEmpty()) << c.nazov;
        for (const QString& t : c.vText)
            EXPECT_TRUE(text.contains(t)) << c.nazov << ": " << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : c.mimoTextu)
            EXPECT_FALSE(text.contains(t)) << c.nazov << ": " << t.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(u8("člen"))) << c.nazov;
    }
}

// The window shows the heading above the list, which wraps its sentences;
// before a print "Späť" stops it.
TEST(SvhPokrytieTest, TheWindowShowsTheHeadingAboveTheListAndSpatStopsThePrint)
{
    ui::MessageService& ms = ui::MessageService::instance();
    // In scripted mode the queued handler answers the dialog, so the test does not wait for a
    // user.
    ms.setScripted(true);
    ms.clearShown();
    // The -60.00 explains 160.00 in full, so the heading is a single sentence to which the print
    // question can be added.
    Case c{"", {{QStringLiteral("391/000"), -60.0, {}, QString(), {QStringLiteral("057")}}}, {}, "160.00", {}, {}, {}};
    const svh::Pokrytie p = pokrytie(c);
    const svh::Texty texty{{QStringLiteral("Edit_100Bezne"), QStringLiteral("160.00")}};
    for (const bool predTlacou : {false, true}) {
        for (const int vysledok : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
            QString nadpis;
            QPlainTextEdit::LineWrapMode zalamovanie = QPlainTextEdit::NoWrap;
            QStringList tlacidla;
            // Queued before the call it answers. The handler runs while the dialog is open and
            // copies what it sees into the locals, so the checks can follow after the return; its
            // own return value acts as the dialog's result.
            ms.pushDialogHandler([&](QDialog& d) {
                nadpis = d.findChild<QLabel*>(QStringLiteral("Label_Pokrytie"))->text();
                zalamovanie = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo_Pokrytie"))->lineWrapMode();
                for (const QPushButton* b : d.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
                    tlacidla << b->objectName();
                return vysledok;
            });
            // True means go on. Without a pending print both answers give true; before a print,
            // Rejected gives false.
            EXPECT_EQ(svh::ukazatPokrytie(nullptr, u8("Súvaha"), p, texty, predTlacou),
                      !predTlacou || vysledok == QDialog::Accepted);
            EXPECT_EQ(nadpis, u8(kLenVynechane) + (predTlacou ? u8(" Tlačiť aj tak?") : QString()));
            EXPECT_EQ(zalamovanie, QPlainTextEdit::WidgetWidth);
            // Sorted so that the check covers which buttons exist and not their order in the box.
            tlacidla.sort();
            EXPECT_EQ(tlacidla, predTlacou ? (QStringList{QStringLiteral("Button_Spat"), QStringLiteral("Button_Tlacit")})
                                           : QStringList{QStringLiteral("Button_OK")});
            // The log grows with each round, so the newest entry belongs to this call; last()
            // needs a non-empty list, hence the ASSERT.
            const QList<ui::ShownMessage> shown = ms.shown();
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.last().kind, QStringLiteral("Pokrytie"));
            EXPECT_EQ(shown.last().text, nadpis + QStringLiteral("\n\n") + svh::textPokrytia(p, texty));
        }
    }
    // Nothing to name: no window.
    ms.clearShown();
    // Asked as before a print: with nothing to name the print must go on. No handler is queued,
    // since no dialog may open.
    EXPECT_TRUE(svh::ukazatPokrytie(nullptr, u8("Súvaha"), svh::Pokrytie(), {}, true));
    EXPECT_TRUE(ms.shown().isEmpty());
    // The service is one instance for the whole process, so anything left queued could answer a
    // dialog of a later test.
    ms.clearQueues();
}

} // namespace
