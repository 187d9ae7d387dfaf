/*
 * Turns the bytes of an XML file into a Subor that holds either invoices or lines about what is
 * wrong, not both. citatSubor checks the size and hands the bytes to citatXml, which runs a
 * single-use Citac over them. Citac descends from the root to invoices, item lists and items, each
 * level consuming its own end element before it returns true. Only the root is recognised by name;
 * everything below it is told apart by position. A false return means reading cannot go on, and
 * each caller passes it straight up.
 */
#include "AutoFaktXml.h"

#include <QFile>
#include <QXmlStreamReader>

namespace autofakt {

void ZoznamChyb::pridat(const QString& chyba)
{
    // Counts errors beyond the limit too, because riadky() reports the total; only the first
    // kMaxChyb texts are stored, so a badly broken file cannot fill memory with messages.
    ++pocet_;
    if (prve_.size() < kMaxChyb)
        prve_ << chyba;
}

QStringList ZoznamChyb::riadky() const
{
    if (pocet_ <= kMaxChyb)
        return prve_;
    // The last stored text gives way to the summary, so the result never exceeds kMaxChyb lines.
    // If the limit were 10 and 25 errors came, this would give 9 texts and one line with the total
    // 25.
    QStringList r = prve_.mid(0, kMaxChyb - 1);
    r << QStringLiteral("… a ďalšie chyby (spolu %1).").arg(pocet_);
    return r;
}

namespace {

// Builds the prefix that locates an error. Numbers count from 1 and a zero leaves its part out:
// (3, 2, 1) gives "Faktúra 3, položka 2, 1. prvok", while (3, 0, 0) gives just "Faktúra 3".
QString miesto(int faktura, int polozka, int prvok)
{
    QString m = QStringLiteral("Faktúra %1").arg(faktura);
    if (polozka > 0)
        m += QStringLiteral(", položka %1").arg(polozka);
    if (prvok > 0)
        m += QStringLiteral(", %1. prvok").arg(prvok);
    return m;
}

// One pass over the file. Structural problems of an invoice are noted and
// the reading goes on with the next one, so that one box names them all; a
// file that is no XML (or has a DTD) ends the reading at once.
class Citac {
public:
    explicit Citac(const QByteArray& data) : r_(data) {}

    Subor citat()
    {
        Subor s;
        citatKoren(s);
        if (!koniec_)
            docitat();
        // One error anywhere discards every invoice, including those read correctly, so a caller
        // cannot import part of a faulty file.
        if (!chyby_.jePrazdny()) {
            s.faktury.clear();
            s.chyby = chyby_.riadky();
        }
        return s;
    }

private:
    // The reader's next token, the depth of elements followed. A file nested
    // deeper than its format allows ends the reading at once, before the
    // reader's stack of open elements can grow with it.
    QXmlStreamReader::TokenType citatToken()
    {
        const auto t = r_.readNext();
        // The depth grows only on a start element, since && skips the increment for other tokens.
        // All reading goes through here, so skipped elements count towards the limit as well.
        if (t == QXmlStreamReader::StartElement && ++hlbka_ > kMaxHlbka) {
            chyby_.pridat(QStringLiteral("Súbor má prvky vnorené hlbšie ako %1 úrovní (riadok %2, stĺpec %3);"
                                         " taký súbor sa neimportuje.")
                              .arg(kMaxHlbka)
                              .arg(r_.lineNumber())
                              .arg(r_.columnNumber()));
            koniec_ = true;
            // The reader itself has no error at this point; Invalid together with koniec_ makes
            // zlyToken() stop the callers without adding a second message.
            return QXmlStreamReader::Invalid;
        }
        if (t == QXmlStreamReader::EndElement)
            --hlbka_;
        return t;
    }

    // The next token that counts: comments, processing instructions and
    // white space between elements are passed over. Invalid when the
    // reading must end (the problem is noted).
    QXmlStreamReader::TokenType dalsi()
    {
        for (;;) {
            const auto t = citatToken();
            switch (t) {
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::StartDocument:
                continue;
            case QXmlStreamReader::Characters:
                // White space is dropped only between elements. citatText() calls citatToken()
                // directly, so blanks inside a value are kept.
                if (r_.isWhitespace())
                    continue;
                return t;
            default:
                if (zlyToken(t))
                    return QXmlStreamReader::Invalid;
                return t;
            }
        }
    }

    // A DTD, an entity the reader left unexpanded or a reader error: the
    // file is refused whole and the reading ends.
    bool zlyToken(QXmlStreamReader::TokenType t)
    {
        // Must come before the token tests: after the depth limit the token is Invalid although
        // the reader reports no error, and the last branch would add a misleading message about
        // invalid XML.
        if (koniec_)
            return true;
        if (t == QXmlStreamReader::DTD) {
            chyby_.pridat(QStringLiteral("Súbor obsahuje definíciu typu dokumentu (DTD); taký súbor sa neimportuje."));
        } else if (t == QXmlStreamReader::EntityReference) {
            chyby_.pridat(QStringLiteral("Súbor obsahuje odkaz na entitu „%1“; taký súbor sa neimportuje.")
                              .arg(r_.name().toString()));
        } else if (t == QXmlStreamReader::Invalid) {
            chyby_.pridat(QStringLiteral("Súbor nie je platný XML (riadok %1, stĺpec %2): %3")
                              .arg(r_.lineNumber())
                              .arg(r_.columnNumber())
                              .arg(r_.errorString()));
        } else {
            return false;
        }
        koniec_ = true;
        return true;
    }

    // Past the rest of the current element (its start already read).
    bool preskocit()
    {
        // Counts open elements relative to the one being skipped, unlike the member hlbka_, which
        // counts from the root. For <a><b/></a> with <a> already read it goes 1, 2, 1, 0 and stops
        // after </a>.
        int hlbka = 1;
        while (hlbka > 0) {
            const auto t = citatToken();
            if (zlyToken(t))
                return false;
            if (t == QXmlStreamReader::StartElement)
                ++hlbka;
            else if (t == QXmlStreamReader::EndElement)
                --hlbka;
            else if (t == QXmlStreamReader::EndDocument)
                return false;
        }
        return true;
    }

    // The text of a text-only element whose start was just read.
    bool citatText(QString& out, int faktura, int polozka, int prvok)
    {
        out.clear();
        bool dobre = true;
        for (;;) {
            const auto t = citatToken();
            if (zlyToken(t))
                return false;
            if (t == QXmlStreamReader::Characters) {
                // One value may arrive in several pieces, for example around a comment or CDATA,
                // hence the appending. It stops once the limit is exceeded, which bounds memory
                // yet leaves the text long enough for the check after the loop to notice.
                if (out.size() <= kMaxDlzkaHodnoty)
                    out += r_.text();
            } else if (t == QXmlStreamReader::StartElement) {
                if (dobre)
                    chyby_.pridat(miesto(faktura, polozka, prvok) + QStringLiteral(": namiesto textu obsahuje prvky."));
                dobre = false;
                // Consumes the nested element with its end, so the EndElement seen by this loop is
                // always that of the value itself.
                if (!preskocit())
                    return false;
            } else if (t == QXmlStreamReader::EndElement) {
                break;
            } else if (t == QXmlStreamReader::EndDocument) {
                return false;
            }
        }
        if (dobre && out.size() > kMaxDlzkaHodnoty) {
            chyby_.pridat(miesto(faktura, polozka, prvok)
                          + QStringLiteral(": hodnota je dlhšia ako %1 znakov.").arg(kMaxDlzkaHodnoty));
            out.clear();
        }
        return true;
    }

    // The flag belongs to the caller's current element, so stray text split into many pieces
    // yields one message per element.
    void textMimoPrvkov(bool& ohlasene, int faktura, int polozka)
    {
        if (!ohlasene)
            chyby_.pridat(miesto(faktura, polozka, 0) + QStringLiteral(": obsahuje text mimo prvkov."));
        ohlasene = true;
    }

    // Reads one item up to its end element: the first child is the text, the second the price.
    // Further children are skipped but counted, so both a missing and a surplus child show up in
    // the count check.
    bool citatPolozku(RRozpis& p, int faktura, int polozka)
    {
        int prvky = 0;
        bool text = false;
        for (;;) {
            const auto t = dalsi();
            if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                return false;
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t == QXmlStreamReader::Characters) {
                textMimoPrvkov(text, faktura, polozka);
                continue;
            }
            ++prvky;
            bool ok = true;
            if (prvky == 1)
                ok = citatText(p.Txt, faktura, polozka, prvky);
            else if (prvky == 2)
                ok = citatText(p.Cena, faktura, polozka, prvky);
            else
                ok = preskocit();
            if (!ok)
                return false;
        }
        if (prvky != 2)
            chyby_.pridat(miesto(faktura, polozka, 0) + QStringLiteral(": má %1 prvkov namiesto 2.").arg(prvky));
        return true;
    }

    bool citatPolozky(Faktura& f, int faktura)
    {
        int pocet = 0;
        bool text = false;
        for (;;) {
            const auto t = dalsi();
            if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                return false;
            if (t == QXmlStreamReader::EndElement)
                return true;
            if (t == QXmlStreamReader::Characters) {
                textMimoPrvkov(text, faktura, 0);
                continue;
            }
            if (++pocet > kMaxPoloziek) {
                // Reported only at the first item over the limit; later ones are skipped silently,
                // so the list stays bounded and the following invoices are still checked.
                if (pocet == kMaxPoloziek + 1)
                    chyby_.pridat(miesto(faktura, 0, 0)
                                  + QStringLiteral(": má viac ako %1 položiek.").arg(kMaxPoloziek));
                if (!preskocit())
                    return false;
                continue;
            }
            RRozpis p;
            if (!citatPolozku(p, faktura, pocet))
                return false;
            f.polozky << p;
        }
    }

    // Assigns children by order, not by name: 1 to 4 and 6 are plain texts, 5 is the list of
    // items. A seventh child is skipped and the invoice is then reported as having 7 elements
    // instead of 6.
    bool citatFakturu(Faktura& f, int faktura)
    {
        int prvky = 0;
        bool text = false;
        for (;;) {
            const auto t = dalsi();
            if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                return false;
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t == QXmlStreamReader::Characters) {
                textMimoPrvkov(text, faktura, 0);
                continue;
            }
            ++prvky;
            bool ok = true;
            switch (prvky) {
            case 1: ok = citatText(f.ico, faktura, 0, prvky); break;
            case 2: ok = citatText(f.skr, faktura, 0, prvky); break;
            case 3: ok = citatText(f.naz, faktura, 0, prvky); break;
            case 4: ok = citatText(f.tx1, faktura, 0, prvky); break;
            case 5: ok = citatPolozky(f, faktura); break;
            case 6: ok = citatText(f.tx2, faktura, 0, prvky); break;
            default: ok = preskocit(); break;
            }
            if (!ok)
                return false;
        }
        if (prvky != 6)
            chyby_.pridat(miesto(faktura, 0, 0) + QStringLiteral(": má %1 prvkov namiesto 6.").arg(prvky));
        return true;
    }

    void citatKoren(Subor& s)
    {
        const auto t = dalsi();
        if (t == QXmlStreamReader::Invalid)
            return;
        if (t != QXmlStreamReader::StartElement || r_.name() != QLatin1String("Faktury")) {
            chyby_.pridat(QStringLiteral("Súbor nemá koreňový prvok „Faktury“."));
            koniec_ = true;
            return;
        }
        int faktura = 0;
        bool text = false;
        for (;;) {
            const auto u = dalsi();
            if (u == QXmlStreamReader::Invalid || u == QXmlStreamReader::EndDocument)
                return;
            if (u == QXmlStreamReader::EndElement)
                return;
            if (u == QXmlStreamReader::Characters) {
                if (!text)
                    chyby_.pridat(QStringLiteral("Prvok „Faktury“ obsahuje text mimo faktúr."));
                text = true;
                continue;
            }
            // Unlike too many items, too many invoices end the whole reading, as nothing after
            // this point could make the file acceptable.
            if (++faktura > kMaxFaktur) {
                chyby_.pridat(QStringLiteral("Súbor má viac ako %1 faktúr.").arg(kMaxFaktur));
                koniec_ = true;
                return;
            }
            Faktura f;
            if (!citatFakturu(f, faktura))
                return;
            s.faktury << f;
        }
    }

    // The rest after the root: only what a well-formed file may hold.
    void docitat()
    {
        // Content after the root can still make the file malformed, such as a second root element.
        // dalsi() notes that as an error, and citat() then drops the invoices already read.
        while (!r_.atEnd()) {
            const auto t = dalsi();
            if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
                return;
        }
    }

    QXmlStreamReader r_;
    ZoznamChyb chyby_;
    // Once set, zlyToken() refuses every further token and citat() skips docitat(); it is never
    // reset, so a Citac serves one reading.
    bool koniec_ = false;
    // Number of elements open now, the root included; citatToken() alone changes it.
    int hlbka_ = 0;
};

} // namespace

Subor citatXml(const QByteArray& data)
{
    // Repeated here for callers that bring their own bytes, and for a file that turned out longer
    // than its reported size. Exactly the limit is still accepted.
    if (data.size() > kMaxVelkostSuboru) {
        Subor s;
        s.chyby << QStringLiteral("Súbor je väčší ako %1 MB.").arg(kMaxVelkostSuboru / (1024 * 1024));
        return s;
    }
    return Citac(data).citat();
}

Subor citatSubor(const QString& path)
{
    Subor s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        s.chyby << QStringLiteral("Súbor %1 nemožno otvoriť: %2").arg(path, f.errorString());
        return s;
    }
    // The size is judged before anything is read.
    if (f.size() > kMaxVelkostSuboru) {
        s.chyby << QStringLiteral("Súbor je väčší ako %1 MB.").arg(kMaxVelkostSuboru / (1024 * 1024));
        return s;
    }
    // Asking for one byte more than allowed bounds the read even if the file has grown since the
    // size check. That extra byte makes citatXml() refuse the data instead of parsing a silently
    // shortened file.
    return citatXml(f.read(kMaxVelkostSuboru + 1));
}

} // namespace autofakt
