#include "KvDphXml.h"

#include "DbQuery.h"
#include "DbStatement.h"
#include "KvDphPravidla.h"
#include "PlatformErrors.h"
#include "ServiceU.h"
#include "WorkTableOrder.h"
#include "WorkTableU.h"

#include <QByteArray>
#include <QDate>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>
#include <iterator>
#include <limits>

namespace kvdph {

QString VerziaXml::menovyPriestor() const
{
    return QStringLiteral("https://ekr.financnasprava.sk/Formulare/XSD/") + schema;
}

const QList<VerziaXml>& verzieXml()
{
    // The schema of 2016 names its root "KVDPH_2016" and refuses "KVDPH".
    static const QList<VerziaXml> verzie{
        {QStringLiteral("KVDPH_2016"), QStringLiteral("kv_dph_2016.xsd"), false},
        {QStringLiteral("KVDPH_2021"), QStringLiteral("kv_dph_2021.xsd"), true},
        {QStringLiteral("KVDPH_2023"), QStringLiteral("kv_dph_2023.xsd"), true},
        {QStringLiteral("KVDPH_2025"), QStringLiteral("kv_dph_2025.xsd"), true},
    };
    return verzie;
}

const VerziaXml& verziaPreRok(int rok)
{
    const QList<VerziaXml>& v = verzieXml();
    if (rok >= 2025)
        return v[3];
    if (rok >= 2023)
        return v[2];
    if (rok >= 2021)
        return v[1];
    return v[0];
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

struct Atribut {
    const char* meno;
    const char* pole;
    Tvar tvar;
};

struct Sekcia {
    const char* kod;
    QList<Atribut> atributy;
};

const QList<Sekcia>& sekcie()
{
    static const QList<Sekcia> s{
        {"A1",
         {{"Odb", "ICDPH", Tvar::IcDph},
          {"F", "CisloFakt", Tvar::Text},
          {"Den", "DtVyst", Tvar::Datum},
          {"Z", "ZakladDane", Tvar::Suma},
          {"D", "SumaDane", Tvar::Suma},
          {"S", "SadzbaDane", Tvar::Cele},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"A2",
         {{"Odb", "ICDPH", Tvar::IcDph},
          {"F", "CisloFakt", Tvar::Text},
          {"Den", "DtVyst", Tvar::Datum},
          {"Z", "ZakladDane", Tvar::Suma},
          {"TK", "TovarCode", Tvar::Text},
          {"TD", "DruhTovaru", Tvar::Text},
          {"Mn", "Mnozstvo", Tvar::Suma},
          {"MJ", "MernaJedn", Tvar::Text},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"B1",
         {{"Dod", "ICDPH", Tvar::IcDph},
          {"F", "CisloFakt", Tvar::Text},
          {"Den", "DtVyst", Tvar::Datum},
          {"Z", "ZakladDane", Tvar::Suma},
          {"D", "SumaDane", Tvar::Suma},
          {"S", "SadzbaDane", Tvar::Cele},
          {"O", "OdpDan", Tvar::Suma},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"B2",
         {{"Dod", "ICDPH", Tvar::IcDph},
          {"F", "CisloFakt", Tvar::Text},
          {"Den", "DtVyst", Tvar::Datum},
          {"Z", "ZakladDane", Tvar::Suma},
          {"D", "SumaDane", Tvar::Suma},
          {"S", "SadzbaDane", Tvar::Cele},
          {"O", "OdpDan", Tvar::Suma},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"B31",
         {{"Z", "ZakladDane", Tvar::Suma},
          {"D", "SumaDane", Tvar::Suma},
          {"O", "OdpDan", Tvar::Suma},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"B32",
         {{"Dod", "IcDph", Tvar::IcDphB32},
          {"Z", "ZakladDane", Tvar::Suma},
          {"D", "SumaDane", Tvar::Suma},
          {"O", "OdpDan", Tvar::Suma},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"C1",
         {{"Odb", "ICDPH", Tvar::IcDph},
          {"FO", "CisloFaktOpr", Tvar::Text},
          {"FP", "CisloFaktPov", Tvar::Text},
          {"ZR", "RozdielZakladDane", Tvar::Suma},
          {"DR", "RozdielSumaDane", Tvar::Suma},
          {"S", "SadzbaDane", Tvar::Cele},
          {"TK", "TovarCode", Tvar::Text},
          {"TD", "DruhTovaru", Tvar::Text},
          {"Mn", "RozdielMnozstvo", Tvar::Suma},
          {"MJ", "MernaJedn", Tvar::Text},
          {"ONP", "OpZaDa", Tvar::Onp},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"C2",
         {{"Dod", "ICDPH", Tvar::IcDph},
          {"FO", "CisloFaktOpr", Tvar::Text},
          {"FP", "CisloFaktPov", Tvar::Text},
          {"ZR", "RozdielZakladDane", Tvar::Suma},
          {"DR", "RozdielSumaDane", Tvar::Suma},
          {"S", "SadzbaDane", Tvar::Cele},
          {"OR", "RozdielSumaOdpDane", Tvar::Suma},
          {"ONP", "OpZaDa", Tvar::Onp},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"D1",
         {{"SumaObratov", "Obrat", Tvar::Suma},
          {"Z", "ZakladDaneZaklad", Tvar::Suma},
          {"D", "SumaDaneZaklad", Tvar::Suma},
          {"ZZn", "ZakladDaneZnizena", Tvar::Suma},
          {"DZn", "SumaDaneZnizena", Tvar::Suma},
          {"KOpr", "KodOpr", Tvar::Text}}},
        {"D2",
         {{"Z", "ZakladDaneZaklad", Tvar::Suma},
          {"D", "SumaDaneZaklad", Tvar::Suma},
          {"ZZn", "ZakladDaneZnizena", Tvar::Suma},
          {"DZn", "SumaDaneZnizena", Tvar::Suma},
          {"KOpr", "KodOpr", Tvar::Text}}},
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
        return worktable::numberText(CService::naCenty(cislo(kod, a.pole, v)));
    case Tvar::Cele:
        return cele(kod, a.pole, v);
    case Tvar::Datum:
        return datum(kod, a.pole, v.toString());
    }
    return QString();
}

// One element of a section: its attributes, names and values in order.
using Prvok = QList<QPair<QString, QString>>;

// The rows of a section table in its grid's order (key field, then entry
// order), each as the element it writes; rows with every field empty are
// left out. A date that must be there and is not fails, as in the grid.
QList<Prvok> prvkySekcie(const Sekcia& sekcia, const WorkTable& tabulka, bool onp)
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
    db::Query q(tabulka.connection(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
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
        out << prvok;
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

void zapisatIdentifikaciu(QXmlStreamWriter& xml, const HlavickaXml& h)
{
    const QString mesiac = celeObdobie("Mesiac", h.mesiac);
    const QString stvrtrok = mesiac.isEmpty() ? celeObdobie("Štvrťrok", h.stvrtrok) : QString();
    xml.writeStartElement(QStringLiteral("Identifikacia"));
    xml.writeTextElement(QStringLiteral("IcDphPlatitela"), icDphPlatitela(h.iCDPH));
    xml.writeTextElement(QStringLiteral("Druh"), h.druh);
    xml.writeStartElement(QStringLiteral("Obdobie"));
    xml.writeTextElement(QStringLiteral("Rok"), h.rok);
    if (!mesiac.isEmpty())
        xml.writeTextElement(QStringLiteral("Mesiac"), mesiac);
    else if (!stvrtrok.isEmpty())
        xml.writeTextElement(QStringLiteral("Stvrtrok"), stvrtrok);
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("Nazov"), h.meno);
    xml.writeTextElement(QStringLiteral("Stat"), h.stat);
    xml.writeTextElement(QStringLiteral("Obec"), h.obec);
    xml.writeTextElement(QStringLiteral("PSC"), h.pSC);
    xml.writeTextElement(QStringLiteral("Ulica"), h.ulica);
    xml.writeTextElement(QStringLiteral("Cislo"), h.cislo);
    xml.writeTextElement(QStringLiteral("Tel"), h.cisloTelef);
    xml.writeTextElement(QStringLiteral("Email"), h.eMail);
    xml.writeEndElement();
}

[[noreturn]] void nedaSaZapisat(const QString& cesta, const QString& preco)
{
    throw platform::InOutError(QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2").arg(cesta, preco));
}

} // namespace

void zapisatXml(const VerziaXml& verzia, const HlavickaXml& hlavicka, const QList<WorkTable*>& tabulky,
                const QString& cesta)
{
    // The whole document is made in memory first: a failure of any row
    // leaves the disk untouched.
    QByteArray dokument;
    QXmlStreamWriter xml(&dokument);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(verzia.root);
    xml.writeDefaultNamespace(verzia.menovyPriestor());
    zapisatIdentifikaciu(xml, hlavicka);
    xml.writeStartElement(QStringLiteral("Transakcie"));
    const QList<Sekcia>& vsetky = sekcie();
    for (int i = 0; i < vsetky.size(); ++i) {
        const WorkTable* tabulka = tabulky.value(i);
        if (!tabulka)
            continue;
        for (const Prvok& prvok : prvkySekcie(vsetky[i], *tabulka, verzia.onp)) {
            xml.writeEmptyElement(s(vsetky[i].kod));
            for (const auto& [meno, text] : prvok)
                xml.writeAttribute(meno, text);
        }
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        nedaSaZapisat(cesta, QStringLiteral("XML"));

    // Written under a temporary name that takes the target's place when whole.
    QSaveFile subor(cesta);
    if (!subor.open(QIODevice::WriteOnly))
        nedaSaZapisat(cesta, subor.errorString());
    if (subor.write(dokument) != dokument.size() || !subor.commit())
        nedaSaZapisat(cesta, subor.errorString());
}

} // namespace kvdph
