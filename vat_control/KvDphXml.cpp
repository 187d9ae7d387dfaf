#include "KvDphXml.h"

#include "DbQuery.h"
#include "DbStatement.h"
#include "KvDphPravidla.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SaveFile.h"
#include "ServiceU.h"
#include "WorkTableOrder.h"
#include "WorkTableU.h"
#include "XmlExportDialog.h"
#include "XmlSchema.h"
#include "XmlText.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace kvdph {

QString VerziaXml::menovyPriestor() const
{
    return QStringLiteral("https://ekr.financnasprava.sk/Formulare/XSD/") + schema;
}

const QList<VerziaXml>& verzieXml()
{
    // The schema of 2016 names its root "KVDPH_2016" and refuses "KVDPH".
    static const QList<VerziaXml> verzie{
        {QStringLiteral("KVDPH_2016"), QStringLiteral("kv_dph_2016.xsd"), false, true},
        {QStringLiteral("KVDPH_2023"), QStringLiteral("kv_dph_2023.xsd"), true, false},
        {QStringLiteral("KVDPH_2025"), QStringLiteral("kv_dph_2025.xsd"), true, false},
    };
    return verzie;
}

const VerziaXml& verziaPreRok(int rok)
{
    const QList<VerziaXml>& v = verzieXml();
    if (rok >= 2025)
        return v[2];
    if (rok >= 2023)
        return v[1];
    return v[0];
}

const VerziaXml& verziaXml(const QString& root)
{
    for (const VerziaXml& v : verzieXml())
        if (v.root == root)
            return v;
    return verzieXml().first();
}

HlavickaXml HlavickaXml::zTextov(const QStringList& texty)
{
    HlavickaXml h;
    QString* polia[] = {&h.iCDPH, &h.druh,  &h.mesiac, &h.stvrtrok, &h.rok,        &h.meno, &h.ulica,
                        &h.cislo, &h.pSC,   &h.obec,   &h.stat,     &h.cisloTelef, &h.eMail};
    for (int i = 0; i < int(std::size(polia)); ++i)
        *polia[i] = texty.value(i);
    return h;
}

namespace {

// How a field becomes an attribute value.
enum class Tvar {
    Text,     // as held
    IcDph,    // a VAT number: a leading "sk" in any case written "SK"
    IcDphB32, // as IcDph; ten digits get "SK" in front
    Suma,     // an amount rounded to the cent, shortest form
    Cele,     // a whole number
    Datum,    // "dd.MM.yyyy" (also d.M.yyyy) -> yyyy-MM-dd
    Onp,      // text, only in the versions that carry it
};

// What the office's schema asks of an attribute besides its type.
enum class Pravidlo {
    Volitelny,     // may be left out
    Povinny,       // must be there
    PovinneIcDph,  // must be there, "SK" and ten digits
    CisloDokladu,  // must be there, 1 to 32 characters without blanks
    KodOpravy,     // may be left out; else 1 or 2
};

struct Atribut {
    const char* meno;
    const char* pole;
    Tvar tvar;
    const char* popis; // the column's title in the form
    Pravidlo pravidlo = Pravidlo::Volitelny;
};

struct Sekcia {
    const char* kod;
    const char* nazov; // "A.1", ...
    QList<Atribut> atributy;
};

const QList<Sekcia>& sekcie()
{
    using P = Pravidlo;
    static const QList<Sekcia> s{
        {"A1",
         "A.1",
         {{"Odb", "ICDPH", Tvar::IcDph, "IČ DPH odberateľa"},
          {"F", "CisloFakt", Tvar::Text, "Poradové číslo faktúry", P::CisloDokladu},
          {"Den", "DtVyst", Tvar::Datum, "Dátum dodania", P::Povinny},
          {"Z", "ZakladDane", Tvar::Suma, "Základ dane v eurách", P::Povinny},
          {"D", "SumaDane", Tvar::Suma, "Suma dane v eurách", P::Povinny},
          {"S", "SadzbaDane", Tvar::Cele, "Sadzba dane", P::Povinny},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"A2",
         "A.2",
         {{"Odb", "ICDPH", Tvar::IcDph, "IČ DPH odberateľa", P::PovinneIcDph},
          {"F", "CisloFakt", Tvar::Text, "Poradové číslo faktúry", P::CisloDokladu},
          {"Den", "DtVyst", Tvar::Datum, "Dátum dodania", P::Povinny},
          {"Z", "ZakladDane", Tvar::Suma, "Základ dane v eurách", P::Povinny},
          {"TK", "TovarCode", Tvar::Text, "Kód tovaru"},
          {"TD", "DruhTovaru", Tvar::Text, "Druh tovaru"},
          {"Mn", "Mnozstvo", Tvar::Suma, "Množstvo tovaru"},
          {"MJ", "MernaJedn", Tvar::Text, "Merná jednotka"},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"B1",
         "B.1",
         {{"Dod", "ICDPH", Tvar::IcDph, "IČ DPH dodávateľa"},
          {"F", "CisloFakt", Tvar::Text, "Poradové číslo faktúry", P::CisloDokladu},
          {"Den", "DtVyst", Tvar::Datum, "Dátum dodania", P::Povinny},
          {"Z", "ZakladDane", Tvar::Suma, "Základ dane v eurách", P::Povinny},
          {"D", "SumaDane", Tvar::Suma, "Suma dane v eurách", P::Povinny},
          {"S", "SadzbaDane", Tvar::Cele, "Sadzba dane", P::Povinny},
          {"O", "OdpDan", Tvar::Suma, "Výška odpočítanej dane", P::Povinny},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"B2",
         "B.2",
         {{"Dod", "ICDPH", Tvar::IcDph, "IČ DPH dodávateľa", P::PovinneIcDph},
          {"F", "CisloFakt", Tvar::Text, "Poradové číslo faktúry", P::CisloDokladu},
          {"Den", "DtVyst", Tvar::Datum, "Dátum dodania", P::Povinny},
          {"Z", "ZakladDane", Tvar::Suma, "Základ dane v eurách", P::Povinny},
          {"D", "SumaDane", Tvar::Suma, "Suma dane v eurách", P::Povinny},
          {"S", "SadzbaDane", Tvar::Cele, "Sadzba dane", P::Povinny},
          {"O", "OdpDan", Tvar::Suma, "Výška odpočítanej dane", P::Povinny},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"B31",
         "B.3.1",
         {{"Z", "ZakladDane", Tvar::Suma, "Celková suma základov dane v eurách", P::Povinny},
          {"D", "SumaDane", Tvar::Suma, "Celková suma dane v eurách", P::Povinny},
          {"O", "OdpDan", Tvar::Suma, "Celková suma odpočítanej dane v eurách", P::Povinny},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"B32",
         "B.3.2",
         {{"Dod", "IcDph", Tvar::IcDphB32, "IČ DPH dodávateľa", P::PovinneIcDph},
          {"Z", "ZakladDane", Tvar::Suma, "Celková suma základov dane v eurách", P::Povinny},
          {"D", "SumaDane", Tvar::Suma, "Celková suma dane v eurách", P::Povinny},
          {"O", "OdpDan", Tvar::Suma, "Celková suma odpočítanej dane v eurách", P::Povinny},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"C1",
         "C.1",
         {{"Odb", "ICDPH", Tvar::IcDph, "IČ DPH odberateľa"},
          {"FO", "CisloFaktOpr", Tvar::Text, "Číslo opravnej faktúry", P::CisloDokladu},
          {"FP", "CisloFaktPov", Tvar::Text, "Číslo pôvodnej faktúry", P::CisloDokladu},
          {"ZR", "RozdielZakladDane", Tvar::Suma, "Rozdiel základu dane", P::Povinny},
          {"DR", "RozdielSumaDane", Tvar::Suma, "Rozdiel sumy dane"},
          {"S", "SadzbaDane", Tvar::Cele, "Sadzba dane"},
          {"TK", "TovarCode", Tvar::Text, "Kód tovaru"},
          {"TD", "DruhTovaru", Tvar::Text, "Druh tovaru"},
          {"Mn", "RozdielMnozstvo", Tvar::Suma, "Rozdiel množstva"},
          {"MJ", "MernaJedn", Tvar::Text, "Merná jednotka"},
          {"ONP", "OpZaDa", Tvar::Onp, "Oprava základu dane"},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"C2",
         "C.2",
         {{"Dod", "ICDPH", Tvar::IcDph, "IČ DPH dodávateľa"},
          {"FO", "CisloFaktOpr", Tvar::Text, "Číslo opravnej faktúry", P::CisloDokladu},
          {"FP", "CisloFaktPov", Tvar::Text, "Číslo pôvodnej faktúry", P::CisloDokladu},
          {"ZR", "RozdielZakladDane", Tvar::Suma, "Rozdiel základu dane", P::Povinny},
          {"DR", "RozdielSumaDane", Tvar::Suma, "Rozdiel sumy dane", P::Povinny},
          {"S", "SadzbaDane", Tvar::Cele, "Sadzba dane", P::Povinny},
          {"OR", "RozdielSumaOdpDane", Tvar::Suma, "Rozdiel odpočítanej dane", P::Povinny},
          {"ONP", "OpZaDa", Tvar::Onp, "Oprava základu dane"},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"D1",
         "D.1",
         {{"SumaObratov", "Obrat", Tvar::Suma, "Celková suma obratov", P::Povinny},
          {"Z", "ZakladDaneZaklad", Tvar::Suma, "Základ dane (základná sadzba)", P::Povinny},
          {"D", "SumaDaneZaklad", Tvar::Suma, "Suma dane (základná sadzba)", P::Povinny},
          {"ZZn", "ZakladDaneZnizena", Tvar::Suma, "Základ dane (znížená sadzba)", P::Povinny},
          {"DZn", "SumaDaneZnizena", Tvar::Suma, "Suma dane (znížená sadzba)", P::Povinny},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
        {"D2",
         "D.2",
         {{"Z", "ZakladDaneZaklad", Tvar::Suma, "Základ dane (základná sadzba)", P::Povinny},
          {"D", "SumaDaneZaklad", Tvar::Suma, "Suma dane (základná sadzba)", P::Povinny},
          {"ZZn", "ZakladDaneZnizena", Tvar::Suma, "Základ dane (znížená sadzba)", P::Povinny},
          {"DZn", "SumaDaneZnizena", Tvar::Suma, "Suma dane (znížená sadzba)", P::Povinny},
          {"KOpr", "KodOpr", Tvar::Text, "Kód opravy", P::KodOpravy}}},
    };
    return s;
}

QString s(const char* text) { return QString::fromLatin1(text); }

[[noreturn]] void nespravne(const QString& kod, const char* pole, const QString& hodnota, const char* co)
{
    throw platform::ConvertError(
        QStringLiteral("Tabuľka %1, pole %2: '%3' nie je %4").arg(kod, s(pole), hodnota, QString::fromUtf8(co)));
}

bool prazdna(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// The number a field holds; texts as the grid may leave them.
double cislo(const QString& kod, const char* pole, const QVariant& v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        nespravne(kod, pole, v.toString(), "číslo");
    return d;
}

QString cele(const QString& kod, const char* pole, const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong)
        return QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        nespravne(kod, pole, worktable::numberText(d), "celé číslo");
    }
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        nespravne(kod, pole, v.toString(), "celé číslo");
    return QString::number(n);
}

QString datum(const QString& kod, const char* pole, const QString& text)
{
    const QDate d = CService::parseDate(text.trimmed());
    if (!d.isValid())
        nespravne(kod, pole, text, "dátum");
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// "sk" at the start in any case becomes "SK".
QString velkeSK(const QString& icDph)
{
    if (icDph.startsWith(QStringLiteral("sk"), Qt::CaseInsensitive))
        return QStringLiteral("SK") + icDph.mid(2);
    return icDph;
}

QString hodnota(const QString& kod, const Atribut& a, const QVariant& v)
{
    switch (a.tvar) {
    case Tvar::Text:
    case Tvar::Onp:
        return v.toString();
    case Tvar::IcDph:
        return velkeSK(v.toString());
    case Tvar::IcDphB32: {
        const QString t = v.toString();
        return CService::allDigits(t, 10) ? QStringLiteral("SK") + t : velkeSK(t);
    }
    case Tvar::Suma:
        return worktable::numberText(CService::naCentyDesatinne(cislo(kod, a.pole, v)));
    case Tvar::Cele:
        return cele(kod, a.pole, v);
    case Tvar::Datum:
        return datum(kod, a.pole, v.toString());
    }
    return QString();
}

// One element of a section: its attributes, names and values in order.
using Prvok = QList<QPair<QString, QString>>;

// What the office would refuse, and where: the table (or the header), the
// row and document, the field.
// {"Tabuľka B.2, riadok 1, doklad DF1" or "Identifikácia", "IČ DPH dodávateľa",
// "Dod", "chýba", what to do}
using Chyba = xml::Refusal;

const Sekcia* sekciaKodu(const QString& kod)
{
    for (const Sekcia& sekcia : sekcie())
        if (kod == QLatin1String(sekcia.kod))
            return &sekcia;
    return nullptr;
}

const Atribut* atributSekcie(const Sekcia& sekcia, const QString& meno)
{
    for (const Atribut& a : sekcia.atributy)
        if (meno == QLatin1String(a.meno))
            return &a;
    return nullptr;
}

// "Tabuľka B.2, riadok 3, doklad DF1": the row as the grid orders it, the
// document by its (corrective) invoice number where the section has one, the
// cash documents of a B.3.2 row ("doklady V1, V2").
QString miestoRiadku(const Sekcia& sekcia, int riadok, const QStringList& doklady)
{
    QString m = QStringLiteral("Tabuľka %1, riadok %2").arg(QString::fromLatin1(sekcia.nazov)).arg(riadok);
    if (doklady.size() == 1)
        m += QStringLiteral(", doklad ") + doklady.first();
    else if (doklady.size() > 1)
        m += QStringLiteral(", doklady ") + doklady.join(QStringLiteral(", "));
    return m;
}

QStringList dokladPrvku(const QList<QPair<QString, QString>>& atributy)
{
    for (const char* meno : {"F", "FO"})
        for (const auto& [n, v] : atributy)
            if (n == QLatin1String(meno))
                return {v};
    return {};
}

bool jeIcDphB32(const Sekcia& sekcia, const Atribut& a)
{
    return qstrcmp(sekcia.kod, "B32") == 0 && qstrcmp(a.meno, "Dod") == 0;
}

// The supplier's number of a B.3.2 row, missing or not of the office's form:
// where it comes from and how the row goes.
const QString kRadaB32 = QStringLiteral(
    "Doplňte IČ DPH dodávateľa na pokladničnom doklade (alebo priamo v tomto riadku tabuľky B.3.2) a výkaz "
    "načítajte znova; platbu, ktorá do kontrolného výkazu nepatrí, z tabuľky B.3.2 vymažte.");

// A field whose value the office would not take: what to do about it.
QString radaPreNespravne(const Sekcia& sekcia, const Atribut& a)
{
    return jeIcDphB32(sekcia, a) ? kRadaB32 : QString();
}

// A field that must be there and is not: what to do about it.
QString radaPreChybajuce(const Sekcia& sekcia, const Atribut& a)
{
    if (qstrcmp(sekcia.kod, "B2") == 0 && qstrcmp(a.meno, "Dod") == 0)
        return QStringLiteral("Doplňte IČ DPH dodávateľa v tomto riadku tabuľky B.2 alebo v karte obchodného "
                              "partnera. Doklad, ktorý do kontrolného výkazu nepatrí (napríklad dovoz tovaru, "
                              "pri ktorom daň vyrubil colný úrad), z tabuľky B.2 vymažte.");
    if (jeIcDphB32(sekcia, a))
        return kRadaB32;
    return QStringLiteral("Doplňte pole v tabuľke %1.").arg(QString::fromLatin1(sekcia.nazov));
}

[[noreturn]] void odmietnuty(const QString& cesta, const Chyba& ch)
{
    throw xml::InvalidDocument(xml::refusalText(
        QStringLiteral("Kontrolný výkaz sa neuložil do súboru \"%1\": úrad by ho odmietol.").arg(cesta), ch));
}

// A text that carries a control character is refused before anything is written.
void kontrolaZnakov(const QString& cesta, const QString& miesto, const QString& pole, const QString& meno,
                    const QString& text)
{
    const qsizetype at = xml::controlCharacter(text);
    if (at >= 0)
        odmietnuty(cesta, {miesto, pole, meno, QStringLiteral("obsahuje ") + xml::controlCharacterText(text, at) + QLatin1Char('.'),
                           QStringLiteral("Znak odstráňte a súbor uložte znova.")});
}

// The documents behind the B.3.2 rows, by the rows' rowid.
using DokladyB32 = QHash<qint64, QStringList>;

// The rows of a section table in its grid's order (key field, then entry
// order), each as the element it writes, and the documents each row names;
// rows with every field empty are left out. A date that must be there and is
// not fails, as in the grid.
QList<Prvok> prvkySekcie(const Sekcia& sekcia, const WorkTable& tabulka, bool onp, const QString& cesta,
                         const DokladyB32& dokladyB32, QList<QStringList>& doklady)
{
    const QString kod = s(sekcia.kod);
    QList<const Atribut*> atributy;
    QStringList stlpce;
    for (const Atribut& a : sekcia.atributy) {
        if (a.tvar == Tvar::Onp && !onp)
            continue;
        // Tables of the layout up to 2020 have no OpZaDa: nothing to carry.
        if (a.tvar == Tvar::Onp && tabulka.columnIndex(s(a.pole)) < 0)
            continue;
        atributy << &a;
        stlpce << db::quoteIdentifier(s(a.pole));
    }
    const QString kluc = klucSekcie(kod);
    const QString poradie = tabulka.columnIndex(kluc) >= 0 ? ui::orderByList({ui::OrderTerm{kluc}}, {kluc})
                                                             : QStringLiteral("rowid");
    // The rowid last, by which a B.3.2 row finds its documents.
    db::Query q(tabulka.connection(), QStringLiteral("SELECT %1, rowid FROM %2 ORDER BY %3")
                                          .arg(stlpce.join(QStringLiteral(", ")), tabulka.sqlName(), poradie));
    QList<Prvok> out;
    while (q.next()) {
        QList<QVariant> riadok;
        bool vsetkoPrazdne = true;
        for (int i = 0; i < atributy.size(); ++i) {
            riadok << q.value(i);
            vsetkoPrazdne = vsetkoPrazdne && prazdna(riadok.last());
        }
        if (vsetkoPrazdne)
            continue;
        Prvok prvok;
        for (int i = 0; i < atributy.size(); ++i) {
            const Atribut& a = *atributy[i];
            if (prazdna(riadok[i])) {
                if (a.tvar == Tvar::Datum)
                    nespravne(kod, a.pole, QString(), "dátum");
                continue;
            }
            prvok << qMakePair(s(a.meno), hodnota(kod, a, riadok[i]));
        }
        const QStringList dokladyRiadku = kod == QLatin1String("B32")
            ? dokladyB32.value(q.value(int(atributy.size())).toLongLong())
            : dokladPrvku(prvok);
        const QString miesto = miestoRiadku(sekcia, int(out.size()) + 1, dokladyRiadku);
        for (const auto& [meno, text] : prvok)
            kontrolaZnakov(cesta, miesto, QString::fromUtf8(atributSekcie(sekcia, meno)->popis), meno, text);
        out << prvok;
        doklady << dokladyRiadku;
    }
    return out;
}

// A month or quarter text as a whole number; empty stays empty.
QString celeObdobie(const char* co, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    if (!ok)
        throw platform::ConvertError(QStringLiteral("%1 '%2' nie je celé číslo").arg(QString::fromUtf8(co), text));
    return QString::number(n);
}

// The payer's VAT number always with one "SK" in front.
QString icDphPlatitela(const QString& icDph)
{
    QString t = icDph.trimmed();
    if (t.startsWith(QStringLiteral("sk"), Qt::CaseInsensitive))
        t = t.mid(2);
    return QStringLiteral("SK") + t;
}

// An element of "Identifikacia" as written, with the title of its edit.
struct Udaj {
    const char* element;
    const char* popis;
    QString text;
};

// "Identifikacia" as the file carries it; "Mesiac" or "Stvrtrok" (or
// neither) stand for the period after "Rok".
QList<Udaj> identifikacia(const HlavickaXml& h)
{
    const QString mesiac = celeObdobie("Mesiac", h.mesiac);
    const QString stvrtrok = mesiac.isEmpty() ? celeObdobie("Štvrťrok", h.stvrtrok) : QString();
    QList<Udaj> out{{"IcDphPlatitela", "IČ DPH", icDphPlatitela(h.iCDPH)},
                    {"Druh", "Druh kontrolného výkazu", h.druh},
                    {"Rok", "Rok", h.rok}};
    if (!mesiac.isEmpty())
        out.append({"Mesiac", "Mesiac", mesiac});
    else if (!stvrtrok.isEmpty())
        out.append({"Stvrtrok", "Štvrťrok", stvrtrok});
    out.append({{"Nazov", "Názov", h.meno},
                {"Stat", "Štát", h.stat},
                {"Obec", "Obec", h.obec},
                {"PSC", "PSČ", h.pSC},
                {"Ulica", "Ulica", h.ulica},
                {"Cislo", "Číslo", h.cislo},
                {"Tel", "Telefón", h.cisloTelef},
                {"Email", "E-mail", h.eMail}});
    return out;
}

bool obdobieUdaj(const Udaj& u)
{
    return qstrcmp(u.element, "Rok") == 0 || qstrcmp(u.element, "Mesiac") == 0 || qstrcmp(u.element, "Stvrtrok") == 0;
}

void zapisatIdentifikaciu(QXmlStreamWriter& xml, const QList<Udaj>& udaje)
{
    xml.writeStartElement(QStringLiteral("Identifikacia"));
    bool obdobie = false;
    for (const Udaj& u : udaje) {
        if (obdobieUdaj(u) != obdobie) {
            if (obdobie)
                xml.writeEndElement();
            else
                xml.writeStartElement(QStringLiteral("Obdobie"));
            obdobie = !obdobie;
        }
        xml.writeTextElement(s(u.element), u.text);
    }
    xml.writeEndElement();
}

const QString kIdentifikacia = QStringLiteral("Identifikácia");

// ---- the office's rules where its schema is not at hand ---------------------------------

bool icDphSK(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^SK\\d{10}$"));
    return re.match(t).hasMatch();
}

bool cisloDokladu(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^\\S{1,32}$"));
    return re.match(t).hasMatch();
}

const QString kTvarIcDph = QStringLiteral("má byť SK a desať číslic");

// The header as the schema of 2016 sets it, and the later layouts keep:
// the payer's VAT number, the kind, the year with a month or a quarter, the
// name, the state and the town.
std::optional<Chyba> chybaIdentifikacie(const QList<Udaj>& udaje)
{
    const auto hodnota = [&udaje](const char* element) -> std::optional<QString> {
        for (const Udaj& u : udaje)
            if (qstrcmp(u.element, element) == 0)
                return u.text;
        return std::nullopt;
    };
    const auto chyba = [](const char* element, const char* popis, const QString& dovod) {
        return Chyba{kIdentifikacia, QString::fromUtf8(popis), s(element), dovod, QString()};
    };
    const QString platitel = hodnota("IcDphPlatitela").value_or(QString());
    if (!icDphSK(platitel))
        return chyba("IcDphPlatitela", "IČ DPH", QStringLiteral("hodnota \"%1\" %2").arg(platitel, kTvarIcDph));
    const QString druh = hodnota("Druh").value_or(QString());
    if (druh.isEmpty())
        return chyba("Druh", "Druh kontrolného výkazu", QStringLiteral("chýba"));
    if (druh != QLatin1String("R") && druh != QLatin1String("O") && druh != QLatin1String("D"))
        return chyba("Druh", "Druh kontrolného výkazu",
                     QStringLiteral("hodnota \"%1\" má byť R, O alebo D").arg(druh));
    const QString rok = hodnota("Rok").value_or(QString());
    bool ok = false;
    if (rok.trimmed().toInt(&ok) < 2016 || !ok)
        return chyba("Rok", "Rok", QStringLiteral("hodnota \"%1\" má byť rok od 2016").arg(rok));
    if (const std::optional<QString> m = hodnota("Mesiac")) {
        if (m->toInt() < 1 || m->toInt() > 12)
            return chyba("Mesiac", "Mesiac", QStringLiteral("hodnota \"%1\" má byť 1 až 12").arg(*m));
    } else if (const std::optional<QString> q = hodnota("Stvrtrok")) {
        if (q->toInt() < 1 || q->toInt() > 4)
            return chyba("Stvrtrok", "Štvrťrok", QStringLiteral("hodnota \"%1\" má byť 1 až 4").arg(*q));
    } else {
        return chyba("Obdobie", "Obdobie", QStringLiteral("chýba mesiac alebo štvrťrok"));
    }
    for (const auto& [element, popis] : {std::pair{"Nazov", "Názov"}, std::pair{"Stat", "Štát"},
                                         std::pair{"Obec", "Obec"}})
        if (hodnota(element).value_or(QString()).trimmed().isEmpty())
            return chyba(element, popis, QStringLiteral("chýba"));
    return std::nullopt;
}

// A row as the schema of 2016 sets it: the attributes it requires, the VAT
// numbers that must be Slovak, the invoice numbers without blanks, the
// correction code 1 or 2.
std::optional<Chyba> chybaRiadku(const Sekcia& sekcia, int riadok, const Prvok& prvok, const QStringList& doklady,
                                 bool onp)
{
    for (const Atribut& a : sekcia.atributy) {
        if (a.tvar == Tvar::Onp && !onp)
            continue;
        std::optional<QString> text;
        for (const auto& [meno, hodnota] : prvok)
            if (meno == QLatin1String(a.meno))
                text = hodnota;
        Chyba ch{miestoRiadku(sekcia, riadok, doklady), QString::fromUtf8(a.popis), s(a.meno), QString(), QString()};
        if (!text) {
            if (a.pravidlo == Pravidlo::Volitelny || a.pravidlo == Pravidlo::KodOpravy)
                continue;
            ch.reason = QStringLiteral("chýba");
            ch.advice = radaPreChybajuce(sekcia, a);
            return ch;
        }
        if (a.pravidlo == Pravidlo::PovinneIcDph && !icDphSK(*text)) {
            ch.reason = QStringLiteral("hodnota \"%1\" %2").arg(*text, kTvarIcDph);
            ch.advice = radaPreNespravne(sekcia, a);
        }
        else if (a.pravidlo == Pravidlo::CisloDokladu && !cisloDokladu(*text))
            ch.reason = QStringLiteral("hodnota \"%1\" má mať 1 až 32 znakov bez medzier").arg(*text);
        else if (a.pravidlo == Pravidlo::KodOpravy && *text != QLatin1String("1") && *text != QLatin1String("2"))
            ch.reason = QStringLiteral("hodnota \"%1\" má byť 1 alebo 2").arg(*text);
        if (!ch.reason.isEmpty())
            return ch;
    }
    return std::nullopt;
}

// The 2016 schema serves statements from April 2016; an earlier one belongs
// to the schema of 2014, which the program does not write.
std::optional<Chyba> chybaObdobia2016(const QList<Udaj>& udaje)
{
    int rok = 0;
    int mesiac = 0;
    QString text;
    for (const Udaj& u : udaje) {
        if (qstrcmp(u.element, "Rok") == 0)
            rok = u.text.trimmed().toInt();
        else if (qstrcmp(u.element, "Mesiac") == 0) {
            mesiac = u.text.toInt();
            text = u.text + QLatin1Char('/');
        } else if (qstrcmp(u.element, "Stvrtrok") == 0) {
            mesiac = u.text.toInt() * 3;
            text = u.text + QStringLiteral(". štvrťrok ");
        }
    }
    if (rok == 0 || rok > 2016 || (rok == 2016 && mesiac >= 4))
        return std::nullopt;
    return Chyba{kIdentifikacia, QStringLiteral("Obdobie"), QStringLiteral("Obdobie"),
                 QStringLiteral("obdobie %1 je pred aprílom 2016, schéma kv_dph_2016.xsd ho neprijíma")
                     .arg(text + QString::number(rok)),
                 QStringLiteral("Kontrolný výkaz za obdobie pred aprílom 2016 sa podáva vo formáte, ktorý program "
                                "nezapisuje.")};
}

// ---- the office's schema ------------------------------------------------------------------

// The validator's first fault in the terms of the form; doklady: the
// documents of each row written, by section.
Chyba chybaZoSchemy(const xml::SchemaError& e, const QList<QList<QStringList>>& doklady)
{
    const QString element = e.element();
    const Sekcia* sekcia = e.path.contains(QStringLiteral("Transakcie")) ? sekciaKodu(element) : nullptr;
    const QString hodnota = e.attribute.isEmpty() ? e.text : e.attributeValue(e.attribute);
    const QString dovod = e.missing() || hodnota.isEmpty() ? QStringLiteral("chýba")
                                      : QStringLiteral("hodnota \"%1\" nie je prípustná (%2)").arg(hodnota, e.message);
    if (sekcia) {
        const Atribut* a = atributSekcie(*sekcia, e.attribute);
        const int riadok = e.positions.value(e.positions.size() - 1, 1);
        const QStringList dokladyRiadku =
            doklady.value(int(sekcia - sekcie().constData())).value(riadok - 1, dokladPrvku(e.attributes));
        Chyba ch{miestoRiadku(*sekcia, riadok, dokladyRiadku), a ? QString::fromUtf8(a->popis) : QString(),
                 e.attribute, dovod, QString()};
        if (a)
            ch.advice = e.missing() ? radaPreChybajuce(*sekcia, *a) : radaPreNespravne(*sekcia, *a);
        return ch;
    }
    if (e.path.contains(QStringLiteral("Identifikacia"))) {
        static const QHash<QString, QString> popisy{
            {QStringLiteral("IcDphPlatitela"), QStringLiteral("IČ DPH")},
            {QStringLiteral("Druh"), QStringLiteral("Druh kontrolného výkazu")},
            {QStringLiteral("Obdobie"), QStringLiteral("Obdobie")},
            {QStringLiteral("Rok"), QStringLiteral("Rok")},
            {QStringLiteral("Mesiac"), QStringLiteral("Mesiac")},
            {QStringLiteral("Stvrtrok"), QStringLiteral("Štvrťrok")},
            {QStringLiteral("Nazov"), QStringLiteral("Názov")},
            {QStringLiteral("Stat"), QStringLiteral("Štát")},
            {QStringLiteral("Obec"), QStringLiteral("Obec")},
        };
        return {kIdentifikacia, popisy.value(element, element), element, dovod, QString()};
    }
    return {QStringLiteral("Súbor nezodpovedá schéme úradu"), QString(), QString(),
            QStringLiteral("riadok %1: %2").arg(e.line).arg(e.message), QString()};
}

} // namespace

void zapisatXml(const VerziaXml& verzia, const HlavickaXml& hlavicka, const QList<WorkTable*>& tabulky,
                const QString& cesta, const QHash<qint64, QStringList>& dokladyB32)
{
    const QList<Udaj> udaje = identifikacia(hlavicka);
    for (const Udaj& u : udaje)
        kontrolaZnakov(cesta, kIdentifikacia, QString::fromUtf8(u.popis), s(u.element), u.text);

    // The whole document is made in memory first: a failure of any row
    // leaves the disk untouched.
    const QList<Sekcia>& vsetky = sekcie();
    QList<QList<Prvok>> riadky;
    QList<QList<QStringList>> doklady(vsetky.size());
    for (int i = 0; i < vsetky.size(); ++i) {
        const WorkTable* tabulka = tabulky.value(i);
        riadky << (tabulka ? prvkySekcie(vsetky[i], *tabulka, verzia.onp, cesta, dokladyB32, doklady[i])
                           : QList<Prvok>());
    }

    QByteArray dokument;
    QXmlStreamWriter xml(&dokument);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(verzia.root);
    xml.writeDefaultNamespace(verzia.menovyPriestor());
    zapisatIdentifikaciu(xml, udaje);
    xml.writeStartElement(QStringLiteral("Transakcie"));
    for (int i = 0; i < vsetky.size(); ++i)
        for (const Prvok& prvok : riadky[i]) {
            xml.writeEmptyElement(s(vsetky[i].kod));
            for (const auto& [meno, text] : prvok)
                xml.writeAttribute(meno, text);
        }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        throw platform::InOutError(QStringLiteral("Súbor \"%1\" sa nedá zapísať: XML").arg(cesta));

    // What the office would refuse is not written.
    if (verzia.root == QLatin1String("KVDPH_2016"))
        if (const std::optional<Chyba> ch = chybaObdobia2016(udaje))
            odmietnuty(cesta, *ch);
    if (verzia.dodanaSchema) {
        const xml::Schema schema(platform::shippedPath(QStringLiteral("XSD/") + verzia.schema));
        if (const std::optional<xml::SchemaError> e = schema.validate(dokument))
            odmietnuty(cesta, chybaZoSchemy(*e, doklady));
    } else {
        if (const std::optional<Chyba> ch = chybaIdentifikacie(udaje))
            odmietnuty(cesta, *ch);
        for (int i = 0; i < vsetky.size(); ++i)
            for (int r = 0; r < riadky[i].size(); ++r)
                if (const std::optional<Chyba> ch =
                        chybaRiadku(vsetky[i], r + 1, riadky[i][r], doklady[i].value(r), verzia.onp))
                    odmietnuty(cesta, *ch);
    }

    // Written under a temporary name that takes the target's place when
    // whole; a folder that does not take it is the user's to change.
    platform::SaveFile subor(cesta);
    if (!subor.open(QIODevice::WriteOnly) || subor.write(dokument) != dokument.size() || !subor.commit())
        nedaSaZapisat(cesta);
}

} // namespace kvdph
