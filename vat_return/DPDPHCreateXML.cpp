/*
 * Writes the VAT return as an XML document for the tax office, from the first record of the
 * return's work table. The year and month pick a version of the form; each version is a list of
 * header elements, a list of body rows and perhaps a schema, and the same routine writes them all.
 * It reads the record, builds the document in memory, checks it against the schema or, where none
 * is named, against rules coded here, and only then touches the target file. A value that would be
 * refused ends in an exception naming the field. The table, year and month must be set through
 * setParams() before saving.
 */
#include "DPDPHCreateXML.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SaveFile.h"
#include "ServiceU.h"
#include "WorkTableU.h"
#include "XmlSchema.h"
#include "XmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <optional>
#include <span>

namespace {

const char* const kClass = "TFDPDPHCreateXML";
const QString kSection = QStringLiteral("lastdirDPDPH");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
// This name stands among the body rows but is no column of the table: the writer puts a fixed "0"
// there, and the check of the amounts passes over it.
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

// A node of the header tree, which is stored flat: the depth alone says where a node belongs. In
// the sequence typDP (2), rdp (3), osoba (2), rdp is a child of typDP, and osoba closes typDP and
// stands beside it.
struct Uzol {
    int hlbka; // 1 for the children of dokument
    const char* element;
    Zdroj zdroj;
    // The column name for Text and Priznak and the content itself for Pevny; containers and the
    // date leave it empty.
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

// Goes straight after the first piece, so it becomes the last child of osoba; the piece that
// follows begins at depth 2 and closes that container.
const Uzol kZastupca69aa[] = {
    {3, "zastupca69aa", Zdroj::Priznak, "CheckBoxDanZastaaDovozTovar"},
};

// Ends inside adresa, which the contact piece continues with its elements at depth 3. The three
// elements riadok share one name, so a path like "meno/riadok" does not tell them apart.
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

// The numbers are one level deeper here, in containers of their own, so their paths read
// "adresa/tel/cislo" and "opravnenaOsoba/tel/cislo".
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

// Joins the pieces in the order of the document. They are not complete by themselves, since a
// piece may go on inside the container the one before left open, so their order must not change.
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
    // Both ends are included and the number is padded to two places: 1 to 3 gives r01, r02, r03.
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

// Versions 1 and 2.
QStringList teloVer2() { return riadky(1, 31) << kSplneniePodmienok << riadky(32, 38); }

// Compared with the versions before, splneniePodmienok comes after row 32 and not after row 31,
// and the last row is 37.
QStringList teloVer3() { return riadky(1, 32) << kSplneniePodmienok << riadky(33, 37); }

// A closed pair of base and tax rows is followed by its lettered sub-rows.
QStringList teloVer4()
{
    // Each name serves twice, as the element in the file and as the column read from the table, so
    // a name here needs a column of the same name. The order is the order in the file.
    return QString::fromLatin1("r01 r02 r01a r02a r03 r04 r05 r06 r05a r06a r07 r08 r09 r10 r09a r10a r09b r10b"
                               " r11 r12 r11a r12a r11b r12b r11c r12c r11d r12d r11e r12e r13 r14 r15 r16 r17"
                               " r18 r18a r19 r20 r20a r21 r22 r22a r23 r23a r23b r23c r24 r25 r26 r27 r28 r29"
                               " r30 r31 r32 splneniePodmienok r33 r34 r35 r36 r37")
        .split(QLatin1Char(' '));
}

struct Verzia {
    QList<Uzol> hlavicka;
    QStringList telo;
    QString schema; // the office's schema shipped in XSD/; empty: the writer's own rules
};

// What page 1 calls the field behind a header element.
QString popisPola(const QString& pole)
{
    static const QHash<QString, QString> popisy{
        {QStringLiteral("DPID"), QStringLiteral("Identifikačné číslo pre daň (IČ DPH)")},
        {QStringLiteral("DIC"), QStringLiteral("Daňové identifikačné číslo (DIČ) / rodné číslo")},
        {QStringLiteral("DanUradMeno"), QStringLiteral("Daňový úrad")},
        {QStringLiteral("ZdanDtMes"), QStringLiteral("Zdaňovacie obdobie – mesiac")},
        {QStringLiteral("ZdanStvrtRok"), QStringLiteral("Zdaňovacie obdobie – štvrťrok")},
        {QStringLiteral("ZdanDtRok"), QStringLiteral("Zdaňovacie obdobie – rok")},
        {QStringLiteral("ObchMeno01"), QStringLiteral("Obchodné meno alebo názov, 1. riadok")},
        {QStringLiteral("ObchMeno02"), QStringLiteral("Obchodné meno alebo názov, 2. riadok")},
        {QStringLiteral("ObchMeno03"), QStringLiteral("Obchodné meno alebo názov, 3. riadok")},
        {QStringLiteral("Ulica"), QStringLiteral("Ulica")},
        {QStringLiteral("Cislo"), QStringLiteral("Číslo domu")},
        {QStringLiteral("Psc"), QStringLiteral("PSČ")},
        {QStringLiteral("Obec"), QStringLiteral("Obec")},
        {QStringLiteral("TelPredCislo"), QStringLiteral("Predčíslie telefónu")},
        {QStringLiteral("TelCislo"), QStringLiteral("Telefónne číslo")},
        {QStringLiteral("FaxPredcislo"), QStringLiteral("Predčíslie faxu")},
        {QStringLiteral("FaxCislo"), QStringLiteral("Fax")},
        {QStringLiteral("Email"), QStringLiteral("E-mail")},
        {QStringLiteral("OpravnenaOsoba"), QStringLiteral("Oprávnená osoba")},
        {QStringLiteral("OprOsobTelPredCislo"), QStringLiteral("Predčíslie telefónu oprávnenej osoby")},
        {QStringLiteral("OprOsobTelCislo"), QStringLiteral("Telefónne číslo oprávnenej osoby")},
        {QStringLiteral("OprOsobEmail"), QStringLiteral("E-mail oprávnenej osoby")},
    };
    // A column without an entry is shown under its own name, so a message still points to
    // something.
    return popisy.value(pole, pole);
}

// ---- The writer -------------------------------------------------------------------

// The first record of the return's table; fields by name, without case.
class Zaznam {
public:
    // Puts the query on the record with the lowest rowid and leaves it there; all the reading
    // methods below take their values from that one row. A null table is refused before it is used
    // for the query.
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
    // Changes only the decimal comma, so "1234,50" becomes "1234.50"; any other character stays
    // and is left for the check to refuse.
    QString suma(const QString& pole) const { return text(pole).replace(QLatin1Char(','), QLatin1Char('.')); }
    // Nothing entered gives an empty date, which the schema accepts; ".." it refuses.
    QString datum() const
    {
        // The date is empty only when all three parts are. With one part missing the points stay,
        // as in ".3.2025", so an incomplete date reaches the check instead of vanishing.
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

// The single source of header values: the list used for checking and the document written both
// call it, so what is checked is what is written. Containers have no content and yield an empty
// string.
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

// A header element as written: its path below hlavicka ("adresa/cislo"),
// the title of its field on page 1 and its text.
struct Udaj {
    QString cesta;
    QString popis;
    QString text;
};

// Goes through the flat list like zapisatHlavicku() but collects paths instead of writing, so that
// a fault found by path can be given the title of its field.
QList<Udaj> udajeHlavicky(const Zaznam& z, const QList<Uzol>& hlavicka)
{
    QList<Udaj> out;
    QStringList skupiny; // the open containers
    for (const Uzol& u : hlavicka) {
        // An element at depth n has n - 2 named containers above it, because hlavicka itself is
        // not counted. At depth 3 one name is kept, for example "adresa"; at depth 2 none. The
        // test for an empty list ends the loop at depth 1, where the difference is negative.
        while (!skupiny.isEmpty() && skupiny.size() > u.hlbka - 2)
            skupiny.removeLast();
        const QString element = QString::fromLatin1(u.element);
        if (u.zdroj == Zdroj::Skupina) {
            // hlavicka is left out of the paths; chybaZoSchemy() cuts it off the validator's path
            // too, so the two can be compared.
            if (u.hlbka > 1)
                skupiny << element;
            continue;
        }
        // Flags and fixed texts get no title; a message about them has only the path to go by.
        const QString popis = u.zdroj == Zdroj::Datum ? QStringLiteral("Dátum vyhlásenia")
            : u.zdroj == Zdroj::Text                   ? popisPola(QString::fromLatin1(u.pole))
                                                       : QString();
        out.append({QStringList(skupiny + QStringList{element}).join(QLatin1Char('/')), popis, obsah(z, u)});
    }
    return out;
}

void zapisatHlavicku(QXmlStreamWriter& xml, const Zaznam& z, const QList<Uzol>& hlavicka)
{
    int otvorene = 0; // open containers below dokument
    for (const Uzol& u : hlavicka) {
        // Closes every container as deep as the coming element or deeper. After adresa/tel/cislo
        // three are open; fax at depth 3 closes tel only, while opravnenaOsoba at depth 2 closes
        // fax and adresa.
        for (; otvorene >= u.hlbka; --otvorene)
            xml.writeEndElement();
        const QString element = QString::fromLatin1(u.element);
        if (u.zdroj == Zdroj::Skupina) {
            xml.writeStartElement(element);
            // The count equals the depth of the innermost open container. This holds only while
            // the lists never skip a level on the way down.
            otvorene = u.hlbka;
        } else {
            xml.writeTextElement(element, obsah(z, u));
        }
    }
    // Closes what is left, up to and including hlavicka, so that telo becomes its neighbour under
    // dokument.
    for (; otvorene > 0; --otvorene)
        xml.writeEndElement();
}

void zapisatTelo(QXmlStreamWriter& xml, const Zaznam& z, const QStringList& telo)
{
    xml.writeStartElement(QStringLiteral("telo"));
    // Every row is written, also one without a value, which gives an empty element.
    for (const QString& r : telo)
        xml.writeTextElement(r, r == kSplneniePodmienok ? QStringLiteral("0") : z.suma(r));
    xml.writeEndElement();
}

// ---- what the office would refuse -------------------------------------------------------

// {"Hlavička" or "Telo", the field as page 1 names it ("Riadok 05"), the
// element ("dic", "adresa/cislo", "r05"), the reason}
using Chyba = xml::Refusal;

// Never returns: it always throws, so the callers need no return after it. The refusal is taken by
// value because the advice may be replaced; an empty rada keeps the one it came with.
[[noreturn]] void odmietnute(const QString& cesta, Chyba ch, const QString& rada = QString())
{
    if (!rada.isEmpty())
        ch.advice = rada;
    throw xml::InvalidDocument(xml::refusalText(
        QStringLiteral("Daňové priznanie sa neuložilo do súboru \"%1\": úrad by ho odmietol.").arg(cesta), ch));
}

const QString kHlavicka = QStringLiteral("Hlavička");
const QString kTelo = QStringLiteral("Telo");

// Drops the leading letter, so "r05a" is shown as "Riadok 05a".
QString popisRiadku(const QString& r) { return QStringLiteral("Riadok ") + r.mid(1); }

// Empty, or a number of at most 12 digits with at most 2 decimals.
bool sumaPripustna(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^-?(\\d*)(?:\\.(\\d{1,2}))?$"));
    if (text.isEmpty())
        return true;
    const QRegularExpressionMatch m = re.match(text);
    // Both parts of the pattern are optional, so a lone "-" would match; it is refused here for
    // having no digit. ".5" passes, while "5." does not match at all.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return false;
    QString cifry = m.captured(1) + m.captured(2);
    // Leading zeros do not count towards the limit, and neither does the sign, while decimals do:
    // 1234567890.12 has 12 digits and passes, 12345678901.12 has 13 and is refused.
    while (cifry.startsWith(QLatin1Char('0')))
        cifry.remove(0, 1);
    return cifry.size() <= 12;
}

// The versions whose schema is not at hand: what the schema of 2020 demands
// of a value (amounts of at most 12 digits and 2 decimals, a real date) and
// what page 1 demands before its export (the tax number, the office, the
// name, the town, the period, the DIČ of a taxable person).
std::optional<Chyba> chybaVlastna(const QList<Udaj>& hlavicka, const QStringList& telo, const Zaznam& z)
{
    // Returns the first element with the path; an unknown path gives an empty string, which the
    // checks below treat as a missing value. The paths must therefore match those from
    // udajeHlavicky() letter for letter.
    const auto text = [&hlavicka](const char* cesta) {
        for (const Udaj& u : hlavicka)
            if (u.cesta == QLatin1String(cesta))
                return u.text;
        return QString();
    };
    // Builds the refusal with the title of the field taken from the same list. Only the first
    // fault is reported, so the order of the checks decides which one the user sees.
    const auto chyba = [&hlavicka](const char* cesta, const QString& dovod) {
        for (const Udaj& u : hlavicka)
            if (u.cesta == QLatin1String(cesta))
                return Chyba{kHlavicka, u.popis, u.cesta, dovod};
        return Chyba{kHlavicka, QString(), QString::fromLatin1(cesta), dovod};
    };
    const QString dpid = text("identifikacneCislo/cislo");
    if (dpid.trimmed().isEmpty())
        return chyba("identifikacneCislo/cislo", QStringLiteral("chýba"));
    if (!CService::allDigits(dpid) || dpid.size() > 10)
        return chyba("identifikacneCislo/cislo", QStringLiteral("hodnota \"%1\" má mať najviac 10 číslic").arg(dpid));
    // The value was turned into "1" or "0" when the header was read, so the flag is compared as
    // text.
    if (text("osoba/zdanitelna") == QLatin1String("1") && text("dic").trimmed().isEmpty())
        return chyba("dic", QStringLiteral("chýba (zdaniteľná osoba ho uvádza)"));
    if (text("danovyUrad").trimmed().isEmpty())
        return chyba("danovyUrad", QStringLiteral("chýba"));
    const QString rok = text("zdanObd/rok");
    if (!CService::allDigits(rok, 4))
        return chyba("zdanObd/rok", QStringLiteral("hodnota \"%1\" má byť rok").arg(rok));
    const QString mesiac = text("zdanObd/mesiac").trimmed();
    const QString stvrtrok = text("zdanObd/stvrtrok").trimmed();
    // True when both are empty or both are filled. With neither, the month is named as the fault;
    // with both, the quarter.
    if (mesiac.isEmpty() == stvrtrok.isEmpty())
        return chyba(mesiac.isEmpty() ? "zdanObd/mesiac" : "zdanObd/stvrtrok",
                     QStringLiteral("zdaňovacie obdobie je mesiac alebo štvrťrok, práve jedno z nich"));
    // The digits are tested before the conversion, as toInt() gives 0 for a text that is no number
    // and would also take a sign.
    if (!mesiac.isEmpty() && (!CService::allDigits(mesiac) || mesiac.toInt() < 1 || mesiac.toInt() > 12))
        return chyba("zdanObd/mesiac", QStringLiteral("hodnota \"%1\" má byť 1 až 12").arg(mesiac));
    if (!stvrtrok.isEmpty() && (!CService::allDigits(stvrtrok) || stvrtrok.toInt() < 1 || stvrtrok.toInt() > 4))
        return chyba("zdanObd/stvrtrok", QStringLiteral("hodnota \"%1\" má byť 1 až 4").arg(stvrtrok));
    // One filled line out of the three is enough, whichever it is.
    bool meno = false;
    for (const Udaj& u : hlavicka)
        meno = meno || (u.cesta == QLatin1String("meno/riadok") && !u.text.trimmed().isEmpty());
    if (!meno)
        return chyba("meno/riadok", QStringLiteral("chýba"));
    if (text("adresa/obec").trimmed().isEmpty())
        return chyba("adresa/obec", QStringLiteral("chýba"));
    const QString datum = text("datumVyhlasenia");
    if (!datum.isEmpty() && !CService::parseDate(datum).isValid())
        return chyba("datumVyhlasenia", QStringLiteral("hodnota \"%1\" nie je dátum").arg(datum));
    for (const QString& r : telo) {
        if (r == kSplneniePodmienok)
            continue;
        // Read through the same conversion the writer uses, so the text checked is the one in the
        // document, with a point for the comma. An empty amount is accepted.
        const QString suma = z.suma(r);
        if (!sumaPripustna(suma))
            return Chyba{kTelo, popisRiadku(r), r,
                         QStringLiteral("hodnota \"%1\" nie je suma s najviac 12 číslicami a 2 desatinnými miestami")
                             .arg(suma)};
    }
    return std::nullopt;
}

// The validator's first fault in the terms of the form.
Chyba chybaZoSchemy(const xml::SchemaError& e, const QList<Udaj>& hlavicka)
{
    // If the fault lies in an attribute, its value is shown, otherwise the text of the element. An
    // empty value is reported as missing, since quoting it would tell the user nothing.
    const QString hodnota = e.attribute.isEmpty() ? e.text : e.attributeValue(e.attribute);
    const QString dovod = e.missing() || hodnota.isEmpty() ? QStringLiteral("chýba")
                                      : QStringLiteral("hodnota \"%1\" nie je prípustná (%2)").arg(hodnota, e.message);
    // The path starts with dokument, so a body row has exactly three parts, such as
    // dokument/telo/r05. value(1) gives an empty string for a shorter path, so no check of the
    // length is needed first.
    if (e.path.value(1) == QLatin1String("telo") && e.path.size() == 3)
        return {kTelo, popisRiadku(e.element()), e.element(), dovod};
    if (e.path.value(1) == QLatin1String("hlavicka") && e.path.size() > 2) {
        // Drops dokument and hlavicka: what remains, for example "adresa/cislo", has the form of
        // the paths in the list.
        const QString cesta = QStringList(e.path.mid(2)).join(QLatin1Char('/'));
        for (const Udaj& u : hlavicka)
            if (u.cesta == cesta)
                return {kHlavicka, u.popis, cesta, dovod};
        return {kHlavicka, QString(), cesta, dovod};
    }
    // A fault outside the header's and the body's elements has no field on the form, so the line
    // in the document and the validator's own words are given.
    return {QStringLiteral("Súbor nezodpovedá schéme úradu"), QString(), QString(),
            QStringLiteral("riadok %1: %2").arg(e.line).arg(e.message)};
}

// The whole document is made in memory and checked as the office would
// check it; a temporary file then replaces the target only when complete:
// a failure leaves the previous file, or none.
void zapisatXml(const WorkTable* table, const QString& cesta, const Verzia& verzia)
{
    // Throws for a null or empty table before anything else happens, so the target file is not
    // touched.
    const Zaznam z(table);
    const QList<Udaj> udaje = udajeHlavicky(z, verzia.hlavicka);
    // Done before the document is built, because here the field is still known; an error of the
    // writer further down could name only the file.
    for (const Udaj& u : udaje) {
        const qsizetype at = xml::controlCharacter(u.text);
        if (at >= 0)
            odmietnute(cesta,
                       {kHlavicka, u.popis, u.cesta,
                        QStringLiteral("obsahuje ") + xml::controlCharacterText(u.text, at) + QLatin1Char('.')},
                       QStringLiteral("Znak odstráňte a súbor uložte znova."));
    }

    QByteArray dokument;
    // The variable has the same name as the namespace. Before "::" only namespaces and types are
    // looked up, so xml::Schema below still means the namespace.
    QXmlStreamWriter xml(&dokument);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("dokument"));
    // Declares the prefix on dokument before the attribute that uses it; otherwise the writer
    // would make up a prefix of its own.
    xml.writeNamespace(kXsi, QStringLiteral("xsi"));
    xml.writeAttribute(kXsi, QStringLiteral("noNamespaceSchemaLocation"), QStringLiteral("universal.xsd"));
    zapisatHlavicku(xml, z, verzia.hlavicka);
    zapisatTelo(xml, z, verzia.telo);
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        throw platform::InOutError(QStringLiteral("Súbor \"%1\" sa nedá zapísať: XML").arg(cesta));

    // The check runs on the very bytes that are written afterwards. A version with an empty schema
    // name goes to the rules coded above instead.
    if (!verzia.schema.isEmpty()) {
        const xml::Schema schema(platform::shippedPath(QStringLiteral("XSD/") + verzia.schema));
        if (const std::optional<xml::SchemaError> e = schema.validate(dokument))
            odmietnute(cesta, chybaZoSchemy(*e, udaje));
    } else if (const std::optional<Chyba> ch = chybaVlastna(udaje, verzia.telo, z)) {
        odmietnute(cesta, *ch);
    }

    // A folder that does not take the file is the user's to change.
    platform::SaveFile file(cesta);
    // The steps stop at the first failure, so commit() is reached only when every byte was taken.
    // A short write counts as a failure like any other.
    if (!file.open(QIODevice::WriteOnly) || file.write(dokument) != dokument.size() || !file.commit())
        nedaSaZapisat(cesta);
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
    // Only the pointer is kept, so the table has to live until the save is over. Nothing is
    // checked here; a null table is reported when saving.
    tableStr1 = tableStr1_;
    Rok = parRok;
    Mes = parMes;
}

// Picks the version from the period of the return. The month matters only in 2025: June gives 3
// and July gives 4. Otherwise the year decides: 2017 gives 1, 2020 gives 2 and 2021 gives 3.
int TFDPDPHCreateXML::verzia(int rok, int mes)
{
    if (rok >= 2026)
        return 4;
    if (rok == 2025)
        return mes >= 7 ? 4 : 3;
    if (rok >= 2021)
        return 3;
    if (rok >= 2018)
        return 2;
    return 1;
}

void TFDPDPHCreateXML::zapisat()
{
    // Uses the year and month from setParams(). The last branch takes version 4, the only other
    // value verzia() returns.
    switch (verzia(Rok, Mes)) {
    case 1: generateXMLVer1(); break;
    case 2: generateXMLVer2(); break;
    case 3: generateXMLVer3(); break;
    default: generateXMLVer4(); break;
    }
}

void TFDPDPHCreateXML::generateXMLVer1()
{
    // Version 1 differs from version 2 in the header and the schema only; the body rows are the
    // same.
    zapisatXml(tableStr1, cesta(), Verzia{hlavicka(1), teloVer2(), QStringLiteral("dph2012.xsd")});
}

// The 2018 and 2020 forms both write this version, each for its schema.
void TFDPDPHCreateXML::generateXMLVer2()
{
    // This version is chosen for 2018 to 2020 only, so the condition picks out the year 2020.
    zapisatXml(tableStr1, cesta(),
               Verzia{hlavicka(2), teloVer2(), Rok >= 2020 ? QStringLiteral("dph2020.xsd") : QStringLiteral("dph2018.xsd")});
}

void TFDPDPHCreateXML::generateXMLVer3()
{
    // The empty schema name makes zapisatXml() use chybaVlastna(), which goes through the rows of
    // this version's own list.
    zapisatXml(tableStr1, cesta(), Verzia{hlavicka(3), teloVer3(), QString()});
}

void TFDPDPHCreateXML::generateXMLVer4()
{
    zapisatXml(tableStr1, cesta(), Verzia{hlavicka(4), teloVer4(), QString()});
}
