/*
 * Feeds XML to citatXml() as bytes, or to citatSubor() as a path, and checks the Subor that comes
 * back: its invoices for sound input, its messages for refused input. The reader judges structure
 * and size here, not meaning, so an Ico of "1" or an empty one passes. Messages are compared as
 * Slovak text, in places down to the row and column, so rewording one in the reader means changing
 * it here too. No database or worker is involved; of the shared helpers only xml() and its types
 * are used.
 */
#include "AutoFaktTestSupport.h"
#include "AutoFaktXml.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace autofakttest;

namespace {

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// One sound invoice with its content in place of the given part.
QString jednaFaktura(const QString& obsah)
{
    // The content is inserted as markup, unescaped, so a case can break the structure at will. The
    // declaration names no encoding, which in XML means UTF-8 and matches utf8().
    return QStringLiteral("<?xml version=\"1.0\"?><Faktury><F>%1</F></Faktury>").arg(obsah);
}

// A sound fifth child with one item, for cases whose fault lies elsewhere in the invoice.
const QString kPolozky = QStringLiteral("<Pol><P><T>Tovar</T><C>10.00</C></P></Pol>");

} // namespace

// Children are taken by position; white space between elements, comments
// and processing instructions do not count.
TEST(AutoFaktXmlTest, ReadsInvoicesByPosition)
{
    // The element names differ from those xml() writes, and the two invoices even differ from each
    // other, so only position can lead to the right values. The first invoice also covers an
    // entity, a CDATA section and an empty last child; the second has an empty item list.
    const QString dobry = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Faktury>\n"
        "  <!-- first -->\n"
        "  <x><a>00123456</a><b>S</b><?pi data?><c>N</c><d>Hore &amp; viac</d>\n"
        "     <e>\n"
        "       <i><n>Práca</n><p>100</p></i>\n"
        "       <i><n><![CDATA[<Materiál>]]></n><p>1.005</p></i>\n"
        "     </e>\n"
        "     <f></f></x>\n"
        "  <y><a>87654321</a><b/><c/><d/><e/><f>Dole</f></y>\n"
        "</Faktury>\n");
    const autofakt::Subor sub = autofakt::citatXml(utf8(dobry));
    // Stops the test here on failure, because the lines below index into the list.
    ASSERT_FALSE(sub.jeChybny()) << sub.chyby.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(sub.faktury.size(), 2);
    const autofakt::Faktura& a = sub.faktury[0];
    EXPECT_EQ(a.ico, "00123456");
    EXPECT_EQ(a.tx1, "Hore & viac");
    EXPECT_EQ(a.tx2, "");
    ASSERT_EQ(a.polozky.size(), 2);
    EXPECT_EQ(a.polozky[0].Txt, "Práca");
    EXPECT_EQ(a.polozky[0].Cena, "100");
    EXPECT_EQ(a.polozky[1].Txt, "<Materiál>");
    // Prices come back as written: the third decimal is neither rounded nor cut off.
    EXPECT_EQ(a.polozky[1].Cena, "1.005");
    EXPECT_TRUE(sub.faktury[1].polozky.isEmpty());
    EXPECT_EQ(sub.faktury[1].tx2, "Dole");
}

// A file that breaks the format is refused whole, no invoice taken, and
// each problem is named by invoice, item and place.
TEST(AutoFaktXmlTest, RefusesAFaultyFileNamingItsProblems)
{
    struct Case {
        const char* nazov;
        QString obsah;
        // A part of the expected message; the check looks for it anywhere in the joined lines.
        QString chyba;
    };
    // Each case holds one fault in otherwise usable input, so the message can be tied to it. The
    // nested entities would expand to 10 × 10 × 8 = 800 characters, well under the 4000 limit, so
    // it is the DTD itself that must be refused and not the length of the value. The long value
    // has 4001 characters, one more than allowed.
    const Case cases[] = {
        {"no Faktury", QStringLiteral("<?xml version=\"1.0\"?><Invoices><F/></Invoices>"), "nemá koreňový prvok „Faktury“"},
        {"five children",
         jednaFaktura(QStringLiteral("<a>00123456</a><b/><c/><d/>") + kPolozky),
         "Faktúra 1: má 5 prvkov namiesto 6."},
        {"seven children",
         jednaFaktura(QStringLiteral("<a>00123456</a><b/><c/><d/>") + kPolozky + QStringLiteral("<f/><g/>")),
         "Faktúra 1: má 7 prvkov namiesto 6."},
        {"item with one child",
         jednaFaktura(QStringLiteral("<a>00123456</a><b/><c/><d/><Pol><P><T>x</T></P></Pol><f/>")),
         "Faktúra 1, položka 1: má 1 prvkov namiesto 2."},
        {"element where text is due",
         jednaFaktura(QStringLiteral("<a><x>00123456</x></a><b/><c/><d/>") + kPolozky + QStringLiteral("<f/>")),
         "Faktúra 1, 1. prvok: namiesto textu obsahuje prvky."},
        {"element in a price",
         jednaFaktura(QStringLiteral("<a>1</a><b/><c/><d/><Pol><P><T>x</T><C><v>1</v></C></P></Pol><f/>")),
         "Faktúra 1, položka 1, 2. prvok: namiesto textu obsahuje prvky."},
        {"text among invoices",
         QStringLiteral("<Faktury>text<F><a>1</a><b/><c/><d/><e/><f/></F></Faktury>"),
         "Prvok „Faktury“ obsahuje text mimo faktúr."},
        {"not XML", QStringLiteral("<Faktury><F></Faktury>"), "Súbor nie je platný XML"},
        {"DTD with a local file as an entity",
         QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE Faktury [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                        "<Faktury><F><a>&x;</a><b/><c/><d/><e/><f/></F></Faktury>"),
         "DTD"},
        {"nested entities",
         QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE Faktury [<!ENTITY a \"aaaaaaaaaa\">"
                        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                        "<Faktury><F><a>&c;</a><b/><c/><d/><e/><f/></F></Faktury>"),
         "DTD"},
        {"undeclared entity", jednaFaktura(QStringLiteral("<a>&x;</a><b/><c/><d/><e/><f/>")),
         "Súbor nie je platný XML"},
        {"long value",
         jednaFaktura(QStringLiteral("<a>1</a><b/><c/><d>%1</d><e/><f/>").arg(QString(4001, QLatin1Char('x')))),
         "Faktúra 1, 4. prvok: hodnota je dlhšia ako 4000 znakov."},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, since the cases share the same checks.
        SCOPED_TRACE(c.nazov);
        const autofakt::Subor s = autofakt::citatXml(utf8(c.obsah));
        EXPECT_TRUE(s.faktury.isEmpty());
        ASSERT_FALSE(s.chyby.isEmpty());
        EXPECT_TRUE(s.chyby.join(QLatin1Char('\n')).contains(c.chyba)) << s.chyby.join(QLatin1Char('\n')).toStdString();
    }
}

// Every faulty invoice is named, up to 20 lines.
TEST(AutoFaktXmlTest, NamesEveryFaultyInvoiceUpToTwentyLines)
{
    QString s = QStringLiteral("<Faktury>");
    // The third invoice (k == 2) is sound, which leaves 29 faulty ones.
    for (int k = 0; k < 30; ++k)
        s += k == 2 ? QStringLiteral("<F><a/><b/><c/><d/><e/><f/></F>") : QStringLiteral("<F><a/></F>");
    s += QStringLiteral("</Faktury>");
    const autofakt::Subor sub = autofakt::citatXml(utf8(s));
    // The limit includes the closing summary: 19 invoices are named and the twentieth line gives
    // the total of 29.
    ASSERT_EQ(sub.chyby.size(), autofakt::kMaxChyb);
    EXPECT_EQ(sub.chyby.first(), "Faktúra 1: má 1 prvkov namiesto 6.");
    EXPECT_EQ(sub.chyby[1], "Faktúra 2: má 1 prvkov namiesto 6.");
    // Invoices are numbered by their place in the file, so the sound third one is skipped but
    // still counted.
    EXPECT_EQ(sub.chyby[2], "Faktúra 4: má 1 prvkov namiesto 6.");
    EXPECT_EQ(sub.chyby.last(), "… a ďalšie chyby (spolu 29).");
}

// Counts and size are bounded before anything else is read.
TEST(AutoFaktXmlTest, RefusesWhatIsTooBig)
{
    testsupport::TempProgramFolder folder;
    {
        // 21 MB of white space after a sound file.
        QFile f(folder.filePath(QStringLiteral("velky.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf8(QStringLiteral("<Faktury></Faktury>")));
        // White space after the root is valid XML, so size is the only ground for refusal. The
        // enclosing block closes the file before it is read back.
        f.write(QByteArray(21 * 1024 * 1024, ' '));
    }
    const autofakt::Subor velky = autofakt::citatSubor(folder.filePath(QStringLiteral("velky.xml")));
    EXPECT_EQ(velky.chyby, QStringList{"Súbor je väčší ako 20 MB."});

    QString mnoho = QStringLiteral("<Faktury>");
    // The <= makes one invoice more than the limit, 10001 in all; the item loop below likewise
    // makes 1001.
    for (int k = 0; k <= autofakt::kMaxFaktur; ++k)
        mnoho += QStringLiteral("<F><a>1</a><b/><c/><d/><e/><f/></F>");
    mnoho += QStringLiteral("</Faktury>");
    const autofakt::Subor s = autofakt::citatXml(utf8(mnoho));
    // Going over the limit drops all invoices rather than returning the first 10000.
    EXPECT_TRUE(s.faktury.isEmpty());
    EXPECT_TRUE(s.chyby.contains("Súbor má viac ako 10000 faktúr.")) << s.chyby.join(QLatin1Char('\n')).toStdString();

    QString polozky = QStringLiteral("<Faktury><F><a>1</a><b/><c/><d/><e>");
    for (int j = 0; j <= autofakt::kMaxPoloziek; ++j)
        polozky += QStringLiteral("<i><n>x</n><p>1</p></i>");
    polozky += QStringLiteral("</e><f/></F></Faktury>");
    const autofakt::Subor p = autofakt::citatXml(utf8(polozky));
    EXPECT_EQ(p.chyby, QStringList{"Faktúra 1: má viac ako 1000 položiek."});

    // This file was never created; the failure to open it arrives as an ordinary message in chyby.
    const autofakt::Subor chyba = autofakt::citatSubor(folder.filePath(QStringLiteral("nie je.xml")));
    ASSERT_EQ(chyba.chyby.size(), 1);
    EXPECT_TRUE(chyba.chyby.first().contains("nemožno otvoriť"));
}

// The declared encoding is honoured.
TEST(AutoFaktXmlTest, ReadsAWindows1250File)
{
    const QString s = xml({{QStringLiteral("00123456"), {{QStringLiteral("Účet č. 5"), QStringLiteral("5")}}}},
                          QStringLiteral("windows-1250"));
    QStringEncoder enc("windows-1250");
    // The converter is looked up by name and may be missing from a Qt build; the test then fails
    // here instead of comparing garbage.
    ASSERT_TRUE(enc.isValid());
    const QByteArray bajty = enc.encode(s);
    // Proves that the input is not UTF-8 after all: windows-1250 stores Ú as one byte, UTF-8 as
    // two. Otherwise a reader that ignored the declaration could pass.
    ASSERT_FALSE(bajty.contains(utf8(QStringLiteral("Ú"))));
    const autofakt::Subor sub = autofakt::citatXml(bajty);
    ASSERT_FALSE(sub.jeChybny()) << sub.chyby.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sub.faktury.first().polozky.first().Txt, "Účet č. 5");
}

// A file nested deeper than its format needs (five levels) is refused at a
// small depth: the reading stops where the depth is passed, at the start of
// a 20 MB file of nested elements, not at its end.
TEST(AutoFaktXmlTest, RefusesAFileNestedTooDeepWhereTheDepthIsPassed)
{
    QByteArray hlboky = "<Faktury>";
    // Fills the file up to the size limit but never past it, so the size check cannot be what
    // refuses it. No element is closed, so reading on to the end would give a different error.
    while (hlboky.size() + 3 <= autofakt::kMaxVelkostSuboru)
        hlboky += "<a>";
    const autofakt::Subor s = autofakt::citatXml(hlboky);
    EXPECT_TRUE(s.faktury.isEmpty());
    // The root takes 9 columns and each <a> takes 3. Seven of them reach level 8 at column 30; the
    // eighth opens level 9 and ends at column 33, where reading stops. The first message comes
    // from the third <a>, which stands inside the first value of invoice 1.
    EXPECT_EQ(s.chyby, (QStringList{QStringLiteral("Faktúra 1, 1. prvok: namiesto textu obsahuje prvky."),
                                    QStringLiteral("Súbor má prvky vnorené hlbšie ako 8 úrovní (riadok 1, stĺpec 33);"
                                                   " taký súbor sa neimportuje.")}));

    // Within the depth, an element where a value belongs is named as such.
    const autofakt::Subor p = autofakt::citatXml(
        "<Faktury><F><I><b><c/></b></I><S/><N/><H/><P/><D/></F></Faktury>");
    EXPECT_EQ(p.chyby, QStringList{QStringLiteral("Faktúra 1, 1. prvok: namiesto textu obsahuje prvky.")});
}
