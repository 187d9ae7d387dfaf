#include "DPDPHCreateXML.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "WorkTableU.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <span>

namespace {

const char* const kClass = "TFDPDPHCreateXML";
const QString kSection = QStringLiteral("lastdirDPDPH");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kSplneniePodmienok = QStringLiteral("splneniePodmienok");

// ---- What each version writes ---------------------------------------------------

// How an element of the header gets its content.
enum class Zdroj {
    Skupina, // a container: the following deeper elements are its children
    Text,    // the field's text as stored
    Priznak, // the logical field as "1"/"0"
    Pevny,   // the fixed text in `pole`
    Datum,   // DtDen.DtMes.DtRok
};

struct Uzol {
    int hlbka; // 1 for the children of dokument
    const char* element;
    Zdroj zdroj;
    const char* pole = "";
};

// The header in pieces: every version has the same beginning, middle and
// end; version 1 lacks the 69aa agent and has telephone and fax with their
// prefixes where the later ones have telephone and e-mail.
const Uzol kZaciatok[] = {
    {1, "hlavicka", Zdroj::Skupina},
    {2, "identifikacneCislo", Zdroj::Skupina},
    {3, "kodStatu", Zdroj::Pevny, "SK"},
    {3, "cislo", Zdroj::Text, "DPID"},
    {2, "dic", Zdroj::Text, "DIC"},
    {2, "danovyUrad", Zdroj::Text, "DanUradMeno"},
    {2, "nevzniklaPov", Zdroj::Priznak, "CheckBoxBezPovinnNarokOdpDan"},
    {2, "typDP", Zdroj::Skupina},
    {3, "rdp", Zdroj::Priznak, "CheckBoxDrPrRiad"},
    {3, "odp", Zdroj::Priznak, "CheckBoxDrPrOprav"},
    {3, "ddp", Zdroj::Priznak, "CheckBoxDrPrDodatoc"},
    {3, "datumZisteniaDdp", Zdroj::Pevny, ""},
    {2, "osoba", Zdroj::Skupina},
    {3, "platitel", Zdroj::Priznak, "CheckBoxPlatPridHod"},
    {3, "registrovana", Zdroj::Priznak, "CheckBoxInaOsob"},
    {3, "inaPovinna", Zdroj::Priznak, "CheckBoxPovPod"},
    {3, "zdanitelna", Zdroj::Priznak, "CheckBoxzdanosobOdpDane"},
    {3, "zastupca", Zdroj::Priznak, "CheckBoxDanZastDovozTovar"},
};

const Uzol kZastupca69aa[] = {
    {3, "zastupca69aa", Zdroj::Priznak, "CheckBoxDanZastaaDovozTovar"},
};

const Uzol kStred[] = {
    {2, "zdanObd", Zdroj::Skupina},
    {3, "mesiac", Zdroj::Text, "ZdanDtMes"},
    {3, "stvrtrok", Zdroj::Text, "ZdanStvrtRok"},
    {3, "rok", Zdroj::Text, "ZdanDtRok"},
    {2, "meno", Zdroj::Skupina},
    {3, "riadok", Zdroj::Text, "ObchMeno01"},
    {3, "riadok", Zdroj::Text, "ObchMeno02"},
    {3, "riadok", Zdroj::Text, "ObchMeno03"},
    {2, "adresa", Zdroj::Skupina},
    {3, "ulica", Zdroj::Text, "Ulica"},
    {3, "cislo", Zdroj::Text, "Cislo"},
    {3, "psc", Zdroj::Text, "Psc"},
    {3, "obec", Zdroj::Text, "Obec"},
};

// Versions 2 to 4.
const Uzol kKontakty[] = {
    {3, "telefon", Zdroj::Text, "TelCislo"},
    {3, "email", Zdroj::Text, "Email"},
    {2, "opravnenaOsoba", Zdroj::Skupina},
    {3, "menoPriezvisko", Zdroj::Text, "OpravnenaOsoba"},
    {3, "telefon", Zdroj::Text, "OprOsobTelCislo"},
    {3, "email", Zdroj::Text, "OprOsobEmail"},
};

const Uzol kKontaktyVer1[] = {
    {3, "tel", Zdroj::Skupina},
    {4, "predcislie", Zdroj::Text, "TelPredCislo"},
    {4, "cislo", Zdroj::Text, "TelCislo"},
    {3, "fax", Zdroj::Skupina},
    {4, "predcislie", Zdroj::Text, "FaxPredcislo"},
    {4, "cislo", Zdroj::Text, "FaxCislo"},
    {2, "opravnenaOsoba", Zdroj::Skupina},
    {3, "menoPriezvisko", Zdroj::Text, "OpravnenaOsoba"},
    {3, "tel", Zdroj::Skupina},
    {4, "predcislie", Zdroj::Text, "OprOsobTelPredCislo"},
    {4, "cislo", Zdroj::Text, "OprOsobTelCislo"},
};

const Uzol kKoniec[] = {
    {2, "datumVyhlasenia", Zdroj::Datum},
};

QList<Uzol> hlavicka(int verzia)
{
    QList<Uzol> out;
    const auto pridat = [&out](std::span<const Uzol> kus) { out.append(QList<Uzol>(kus.begin(), kus.end())); };
    pridat(kZaciatok);
    if (verzia > 1)
        pridat(kZastupca69aa);
    pridat(kStred);
    pridat(verzia > 1 ? std::span<const Uzol>(kKontakty) : std::span<const Uzol>(kKontaktyVer1));
    pridat(kKoniec);
    return out;
}

// "r<from>" to "r<to>", two digits.
QStringList riadky(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// Versions 1 and 2.
QStringList teloVer2() { return riadky(1, 31) << kSplneniePodmienok << riadky(32, 38); }

QStringList teloVer3() { return riadky(1, 32) << kSplneniePodmienok << riadky(33, 37); }

// A closed pair of base and tax rows is followed by its lettered sub-rows.
QStringList teloVer4()
{
    return QString::fromLatin1("r01 r02 r01a r02a r03 r04 r05 r06 r05a r06a r07 r08 r09 r10 r09a r10a r09b r10b"
                               " r11 r12 r11a r12a r11b r12b r11c r12c r11d r12d r11e r12e r13 r14 r15 r16 r17"
                               " r18 r18a r19 r20 r20a r21 r22 r22a r23 r23a r23b r23c r24 r25 r26 r27 r28 r29"
                               " r30 r31 r32 splneniePodmienok r33 r34 r35 r36 r37")
        .split(QLatin1Char(' '));
}

struct Verzia {
    QList<Uzol> hlavicka;
    QStringList telo;
};

// ---- The writer -------------------------------------------------------------------

// The first record of the return's table; fields by name, without case.
class Zaznam {
public:
    explicit Zaznam(const WorkTable* table)
    {
        if (!table)
            throw platform::PlainException(QStringLiteral("Tabuľka daňového priznania nie je zadaná"));
        query_.prepare(table->connection(),
                       QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(table->sqlName()));
        // An empty return must not reach the filing as a valid file.
        if (!query_.next())
            throw platform::PlainException(QStringLiteral("Tabuľka %1 nemá záznam").arg(table->tableName()));
    }

    QString text(const char* pole) const { return query_.asString(QString::fromLatin1(pole)); }
    QString text(const QString& pole) const { return query_.asString(pole); }
    QString priznak(const char* pole) const
    {
        return query_.asBool(QString::fromLatin1(pole)) ? QStringLiteral("1") : QStringLiteral("0");
    }
    QString suma(const QString& pole) const { return text(pole).replace(QLatin1Char(','), QLatin1Char('.')); }
    // Nothing entered gives an empty date, which the schema accepts; ".." it refuses.
    QString datum() const
    {
        const QString den = text("DtDen");
        const QString mes = text("DtMes");
        const QString rok = text("DtRok");
        if (den.trimmed().isEmpty() && mes.trimmed().isEmpty() && rok.trimmed().isEmpty())
            return QString();
        return den + QLatin1Char('.') + mes + QLatin1Char('.') + rok;
    }

private:
    db::Query query_;
};

QString obsah(const Zaznam& z, const Uzol& u)
{
    switch (u.zdroj) {
    case Zdroj::Text: return z.text(u.pole);
    case Zdroj::Priznak: return z.priznak(u.pole);
    case Zdroj::Pevny: return QString::fromLatin1(u.pole);
    case Zdroj::Datum: return z.datum();
    case Zdroj::Skupina: break;
    }
    return QString();
}

void zapisatHlavicku(QXmlStreamWriter& xml, const Zaznam& z, const QList<Uzol>& hlavicka)
{
    int otvorene = 0; // open containers below dokument
    for (const Uzol& u : hlavicka) {
        for (; otvorene >= u.hlbka; --otvorene)
            xml.writeEndElement();
        const QString element = QString::fromLatin1(u.element);
        if (u.zdroj == Zdroj::Skupina) {
            xml.writeStartElement(element);
            otvorene = u.hlbka;
        } else {
            xml.writeTextElement(element, obsah(z, u));
        }
    }
    for (; otvorene > 0; --otvorene)
        xml.writeEndElement();
}

void zapisatTelo(QXmlStreamWriter& xml, const Zaznam& z, const QStringList& telo)
{
    xml.writeStartElement(QStringLiteral("telo"));
    for (const QString& r : telo)
        xml.writeTextElement(r, r == kSplneniePodmienok ? QStringLiteral("0") : z.suma(r));
    xml.writeEndElement();
}

// The whole document goes to a temporary file that replaces the target only
// when complete: a failure leaves the previous file, or none.
void zapisatXml(const WorkTable* table, const QString& cesta, const Verzia& verzia)
{
    const Zaznam z(table);
    QSaveFile file(cesta);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::InOutError(QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2").arg(cesta, file.errorString()));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("dokument"));
    xml.writeNamespace(kXsi, QStringLiteral("xsi"));
    xml.writeAttribute(kXsi, QStringLiteral("noNamespaceSchemaLocation"), QStringLiteral("universal.xsd"));
    zapisatHlavicku(xml, z, verzia.hlavicka);
    zapisatTelo(xml, z, verzia.telo);
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit())
        throw platform::InOutError(QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2").arg(cesta, file.errorString()));
}

} // namespace

TFDPDPHCreateXML::TFDPDPHCreateXML(QWidget* parent)
    : XmlExportDialog(parent, QString::fromLatin1(kClass), kSection, QStringLiteral("dph.xml"),
                      QStringLiteral("Uložiť xml súbor"))
{
}

TFDPDPHCreateXML::~TFDPDPHCreateXML() = default;

void TFDPDPHCreateXML::setParams(WorkTable* tableStr1_, int parRok, int parMes)
{
    tableStr1 = tableStr1_;
    Rok = parRok;
    Mes = parMes;
}

int TFDPDPHCreateXML::verzia(int rok, int mes)
{
    if (rok >= 2026)
        return 4;
    if (rok == 2025)
        return mes >= 6 ? 4 : 3;
    if (rok >= 2021)
        return 3;
    if (rok >= 2018)
        return 2;
    return 1;
}

void TFDPDPHCreateXML::zapisat()
{
    switch (verzia(Rok, Mes)) {
    case 1: generateXMLVer1(); break;
    case 2: generateXMLVer2(); break;
    case 3: generateXMLVer3(); break;
    default: generateXMLVer4(); break;
    }
}

void TFDPDPHCreateXML::generateXMLVer1()
{
    zapisatXml(tableStr1, cesta(), Verzia{hlavicka(1), teloVer2()});
}

void TFDPDPHCreateXML::generateXMLVer2()
{
    zapisatXml(tableStr1, cesta(), Verzia{hlavicka(2), teloVer2()});
}

void TFDPDPHCreateXML::generateXMLVer3()
{
    zapisatXml(tableStr1, cesta(), Verzia{hlavicka(3), teloVer3()});
}

void TFDPDPHCreateXML::generateXMLVer4()
{
    zapisatXml(tableStr1, cesta(), Verzia{hlavicka(4), teloVer4()});
}
