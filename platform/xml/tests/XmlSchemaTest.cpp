// Validation against a schema read from a local file: the first fault with
// its place, a document that is no XML, schemas that cannot be used, and
// nothing ever fetched from the network.
#include "XmlSchema.h"
#include "XmlText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Rows with a required number, an optional code of two values, in a namespace.
const char* const kSchema = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:test:zoznam" xmlns:t="urn:test:zoznam"
        elementFormDefault="qualified">
  <simpleType name="Kod"><restriction base="string"><enumeration value="1"/><enumeration value="2"/></restriction></simpleType>
  <element name="Zoznam">
    <complexType><sequence>
      <element name="Nazov" type="string"/>
      <element name="R" minOccurs="0" maxOccurs="unbounded">
        <complexType>
          <attribute name="F" type="string" use="required"/>
          <attribute name="Z" type="decimal" use="required"/>
          <attribute name="K" type="t:Kod" use="optional"/>
        </complexType>
      </element>
    </sequence></complexType>
  </element>
</schema>
)";

QByteArray zoznam(const QByteArray& riadky)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zoznam xmlns=\"urn:test:zoznam\">\n"
           "  <Nazov>Firma &amp; syn</Nazov>\n"
        + riadky + "</Zoznam>\n";
}

class XmlSchemaTest : public ::testing::Test {
protected:
    QString subor(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(XmlSchemaTest, AValidDocumentHasNoFault)
{
    const xml::Schema schema(subor(QStringLiteral("zoznam.xsd"), kSchema));
    EXPECT_FALSE(schema.validate(zoznam("  <R F=\"A1\" Z=\"10.5\"/>\n  <R F=\"A2\" Z=\"-1\" K=\"2\"/>\n")));
    EXPECT_FALSE(schema.validate(zoznam("")));
}

// The first fault in document order, with the element's place, its
// attributes and the attribute concerned, whether named by the node or by
// the message.
TEST_F(XmlSchemaTest, TheFirstFaultAndItsPlace)
{
    const xml::Schema schema(subor(QStringLiteral("zoznam.xsd"), kSchema));
    const struct {
        const char* what;
        QByteArray riadky;
        const char* attribute;
        int position;
        const char* f; // the F of the element at fault
        bool missing;
    } cases[] = {
        {"required attribute missing", "  <R F=\"A1\" Z=\"1\"/>\n  <R F=\"A2\"/>\n  <R Z=\"3\"/>\n", "Z", 2, "A2", true},
        {"value outside the set", "  <R F=\"A1\" Z=\"1\" K=\"3\"/>\n", "K", 1, "A1", false},
        {"no number", "  <R F=\"A1\" Z=\"1\"/>\n  <R F=\"A2\" Z=\"1\"/>\n  <R F=\"A3\" Z=\"sto\"/>\n", "Z", 3, "A3",
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::optional<xml::SchemaError> e = schema.validate(zoznam(k.riadky));
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->wellFormed);
        EXPECT_EQ(e->path, (QStringList{"Zoznam", "R"}));
        EXPECT_EQ(e->positions, (QList<int>{1, k.position}));
        EXPECT_EQ(e->element(), "R");
        EXPECT_EQ(e->attribute, QString::fromLatin1(k.attribute)) << e->message.toStdString();
        EXPECT_EQ(e->attributeValue(QStringLiteral("F")), QString::fromLatin1(k.f));
        EXPECT_EQ(e->missing(), k.missing) << e->message.toStdString();
        EXPECT_EQ(e->line, 3 + k.position);
        EXPECT_FALSE(e->message.isEmpty());
        EXPECT_FALSE(e->message.contains(QLatin1Char('\n')));
        EXPECT_TRUE(e->message.startsWith(QStringLiteral("Element 'R'"))) << e->message.toStdString();
    }

    // An element missing: the one standing in its place is at fault, and
    // the message names the one expected.
    const std::optional<xml::SchemaError> bezNazvu =
        schema.validate("<Zoznam xmlns=\"urn:test:zoznam\"><R F=\"1\" Z=\"1\"/></Zoznam>");
    ASSERT_TRUE(bezNazvu);
    EXPECT_EQ(bezNazvu->path, (QStringList{"Zoznam", "R"}));
    EXPECT_TRUE(bezNazvu->attribute.isEmpty());
    EXPECT_TRUE(bezNazvu->message.contains(QLatin1String("Nazov"))) << bezNazvu->message.toStdString();

    // A text refused: the element's text is kept.
    const std::optional<xml::SchemaError> text = xml::Schema(subor(QStringLiteral("text.xsd"), R"(
<schema xmlns="http://www.w3.org/2001/XMLSchema"><element name="Suma" type="decimal"/></schema>)"))
                                                     .validate("<Suma>12,50</Suma>");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->path, QStringList{"Suma"});
    EXPECT_EQ(text->text, "12,50");
    EXPECT_FALSE(text->missing());
}

TEST_F(XmlSchemaTest, ADocumentThatIsNoXml)
{
    const xml::Schema schema(subor(QStringLiteral("zoznam.xsd"), kSchema));
    for (const QByteArray& doc : {QByteArray("<Zoznam xmlns=\"urn:test:zoznam\">\n<Nazov>x</Zoznam>"), QByteArray(),
                                  QByteArray("<Zoznam>\x01</Zoznam>")}) {
        SCOPED_TRACE(doc.toStdString());
        const std::optional<xml::SchemaError> e = schema.validate(doc);
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->wellFormed);
        EXPECT_FALSE(e->message.isEmpty());
    }
}

TEST_F(XmlSchemaTest, SchemasThatCannotBeUsed)
{
    EXPECT_THROW(xml::Schema(dir.filePath(QStringLiteral("nie.xsd"))), platform::InOutError);
    try {
        xml::Schema s(subor(QStringLiteral("zle.xsd"), "<schema"));
        ADD_FAILURE() << "a broken file was taken";
    } catch (const platform::InOutError&) {
        ADD_FAILURE() << "read failure";
    } catch (const platform::PlainException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("zle.xsd"))) << e.message().toStdString();
    }
    EXPECT_THROW(xml::Schema(subor(QStringLiteral("iny.xsd"), "<a><b/></a>")), platform::PlainException);
}

// An import is found beside the schema that names it.
TEST_F(XmlSchemaTest, ImportsAreReadFromBesideTheSchema)
{
    subor(QStringLiteral("kod.xsd"), R"(<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:test:kod">
  <simpleType name="Kod"><restriction base="string"><pattern value="\d{4}"/></restriction></simpleType>
</schema>)");
    const QString hlavna = subor(QStringLiteral("hlavna.xsd"),
                                 R"(<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:k="urn:test:kod">
  <import namespace="urn:test:kod" schemaLocation="kod.xsd"/>
  <element name="Tovar"><complexType><attribute name="TK" type="k:Kod" use="required"/></complexType></element>
</schema>)");
    // Wherever the process runs.
    const QString predtym = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    const xml::Schema schema(hlavna);
    QDir::setCurrent(predtym);
    EXPECT_FALSE(schema.validate("<Tovar TK=\"7204\"/>"));
    const std::optional<xml::SchemaError> e = schema.validate("<Tovar TK=\"72\"/>");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->attribute, "TK");
}

// A schema that imports, and a document that names a DTD, from an address
// on the network: nothing connects there.
// A socket on the loopback that counts who came, and sends each away at
// once so that no fetch waits for its answer.
class Listener {
public:
    Listener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 8) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c >= 0) {
                    ++came_;
                    ::close(c);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
        });
    }
    ~Listener()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    int port() const { return port_; }
    // Who came, the connections still waiting to be accepted included: a
    // connect has been made once it returns, so nothing later is waited for.
    int came()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (int c; fd_ >= 0 && (c = ::accept(fd_, nullptr, nullptr)) >= 0;) {
            ++came_;
            ::close(c);
        }
        return came_;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> came_{0};
    std::thread thread_;
};

// A schema that imports and includes, and a document that names a DTD or an
// entity, from an address on the network: nothing connects there.
TEST_F(XmlSchemaTest, NothingIsFetchedFromTheNetwork)
{
    Listener server;
    ASSERT_GT(server.port(), 0);
    const QByteArray adresa = "http://127.0.0.1:" + QByteArray::number(server.port());
    const QString path = subor(QStringLiteral("sietova.xsd"),
                               R"(<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:k="urn:test:kod">
  <import namespace="urn:test:kod" schemaLocation=")"
                                   + adresa + R"(/kod.xsd"/>
  <include schemaLocation=")" + adresa + R"(/dalsia.xsd"/>
  <element name="Tovar"><complexType><attribute name="TK" type="string"/></complexType></element>
</schema>)");
    try {
        const xml::Schema schema(path);
        schema.validate("<!DOCTYPE Tovar SYSTEM \"" + adresa + "/tovar.dtd\"><Tovar TK=\"1\"/>");
        schema.validate("<!DOCTYPE Tovar [<!ENTITY x SYSTEM \"" + adresa + "/x\">]><Tovar TK=\"&x;\"/>");
    } catch (const platform::PlainException&) {
        // Refusing the schema is as good as reading it without its import.
    }
    EXPECT_EQ(server.came(), 0);
}

TEST(XmlText, ControlCharactersAndHowMessagesNameThem)
{
    const struct {
        const char16_t* text;
        bool lineBreaks;
        qsizetype at;
        const char* named;
    } cases[] = {
        {u"Štúrova 12", false, -1, ""},
        {u"Štúrova\t12", false, 7, "riadiaci znak U+0009 (tabulátor) na 8. mieste"},
        {u"Firma\u0001", false, 5, "riadiaci znak U+0001 na 6. mieste"},
        {u"a\nb", false, 1, "riadiaci znak U+000A (koniec riadku) na 2. mieste"},
        {u"a\r\nb", true, -1, ""},
        {u"a\nb\tc", true, 3, "riadiaci znak U+0009 (tabulátor) na 4. mieste"},
        {u"x\u007F", false, 1, "riadiaci znak U+007F na 2. mieste"},
        {u"\u009Fx", false, 0, "riadiaci znak U+009F na 1. mieste"},
        {u"\u00A0€ž", false, -1, ""},
        {u"Firma\uFFFE s.r.o.", false, 5, "neplatný znak U+FFFE na 6. mieste"},
        {u"\uFFFF", true, 0, "neplatný znak U+FFFF na 1. mieste"},
        {u"a\U0001F600b\uFFFE", false, 4, "neplatný znak U+FFFE na 4. mieste"},
        {u"a\U0001F600b", false, -1, ""},
        {u"x\xD800y", false, 1, "neplatný znak U+D800 na 2. mieste"},
        {u"x\xDC00", false, 1, "neplatný znak U+DC00 na 2. mieste"},
        {u"\U0001F600\x0001", false, 2, "riadiaci znak U+0001 na 2. mieste"},
        {u"", false, -1, ""},
    };
    for (const auto& k : cases) {
        const QString text = QString::fromUtf16(k.text);
        SCOPED_TRACE(text.toStdString());
        const qsizetype at = xml::controlCharacter(text, k.lineBreaks);
        EXPECT_EQ(at, k.at);
        if (at >= 0)
            EXPECT_EQ(xml::controlCharacterText(text, at), QString::fromUtf8(k.named));
    }
}
