/*
 * Runs the three VAT-type checks of a return over its period, reports the lines found in an error
 * box and prints them on request. The variant picks the SQL statement; skontrolovat runs it,
 * counts the rows, then rewinds the query and keeps it with the count per check. tlacit reads that
 * kept query again into a new work table, so it prints nothing until a check has run. The order of
 * Kontrola ties the error codes, the menu items and the kept states together.
 */
#include "KontrolyDanTyp.h"

#include "VypocetDph2025.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "TlacPriznaniaDph.h"
#include "WorkTableU.h"

#include <QAction>
#include <QHash>
#include <QPair>

namespace dpdph {

// The extern declaration in the header gives this const external linkage; without it the name
// would stay local to this file.
const QString kChybaObdobia =
    QStringLiteral("Nie je zvolené obdobie priznania: vyberte mesiac alebo štvrťrok. Typy DPH dokladov sa kontrolujú "
                   "za zvolené obdobie!!!");

VariantaKontrol variantaKontrol(int uctovanyRok, int mesiacID)
{
    // June 2025 still gives the older variant, July 2025 the newer, and January 2026 the newer by
    // its year alone, whatever the month.
    if (uctovanyRok > 2025 || (uctovanyRok == 2025 && mesiacID > 6))
        return VariantaKontrol::Od07_2025;
    // Do2020 is never chosen here: a year such as 2019 also ends up as Do06_2025, so a caller that
    // wants the oldest variant has to pass it itself.
    return VariantaKontrol::Do06_2025;
}

namespace {

// The period's first day; invalid without bounds.
QDate prvyDen(const Obdobie& obdobie)
{
    // The bound may be written either way: "01.07.2025" and "2025-07-01" give the same day. A text
    // that fits neither gives an invalid date.
    const QDate od = QDate::fromString(obdobie.od, QStringLiteral("dd.MM.yyyy"));
    return od.isValid() ? od : QDate::fromString(obdobie.od, Qt::ISODate);
}

} // namespace

VariantaKontrol variantaKontrol(const Obdobie& obdobie, VariantaKontrol bezObdobia)
{
    // A quarter is judged by its first month: the third quarter of 2025 starts in month 7 and gets
    // the newer variant, the second starts in month 4 and gets the older.
    const QDate od = prvyDen(obdobie);
    return od.isValid() ? variantaKontrol(od.year(), od.month()) : bezObdobia;
}

db::Statement dotazKontroly(Kontrola kontrola, VariantaKontrol varianta, const QString& od, const QString& po)
{
    const SQLCodeListCommands& sql = CSQLCommand::instance();
    switch (kontrola) {
    // The foreign check knows only two statements; Do2020 and Do06_2025 share one.
    case Kontrola::ZoZahranicia:
        return varianta == VariantaKontrol::Od07_2025 ? sql.getControllDanTyp070505a(od, po)
                                                      : sql.getControllDanTyp0705(od, po);
    case Kontrola::Tuzemske:
        switch (varianta) {
        case VariantaKontrol::Do2020:
            return sql.getControllDanTyp2225(od, po);
        case VariantaKontrol::Do06_2025:
            return sql.getControllDanTyp2023(od, po);
        case VariantaKontrol::Od07_2025:
            return sql.getControllDanTyp2020a2323a23b23c(od, po);
        }
        break;
    case Kontrola::BezDph:
        break;
    }
    // The check of lines without VAT has one statement for every variant.
    return sql.getControllDanTyp00(od, po);
}

QString klucTlaceKontroly(Kontrola kontrola)
{
    // The key depends on the check alone, so all variants of a check print under the same key
    // although their statements differ.
    switch (kontrola) {
    case Kontrola::ZoZahranicia:
        return QStringLiteral("tlacControllDanTyp0705");
    case Kontrola::Tuzemske:
        return QStringLiteral("tlacControllDanTyp2225");
    case Kontrola::BezDph:
        break;
    }
    return QStringLiteral("tlacControllDanTyp00");
}

int kodKontroly(Kontrola kontrola)
{
    // Relies on the enumerators counting from 0: 55 + 0, 55 + 1, 55 + 2. Reordering Kontrola would
    // shift the codes, and with them the indexes into polozky_ and stavy_.
    return 55 + static_cast<int>(kontrola);
}

QString operaciaKontroly(Kontrola kontrola)
{
    switch (kontrola) {
    case Kontrola::ZoZahranicia:
        return QStringLiteral("controllDanTyp0705");
    case Kontrola::Tuzemske:
        return QStringLiteral("controllDanTyp2023");
    case Kontrola::BezDph:
        break;
    }
    return QStringLiteral("controllDanTyp00");
}

namespace {

// What to mend on one line: its type and rate, and the type that fits.
QString popisRiadku(Kontrola kontrola, datamodule::RozlozenieSadzieb rozlozenie, const QDate& od,
                    const NajdenyRiadok& r)
{
    const QString typ = r.danTyp.trimmed();
    QString text = typ.isEmpty() ? QStringLiteral("bez typu DPH") : QStringLiteral("typ ") + typ;
    // The advice is the same whatever the rate, so neither the rate nor the layout is looked at.
    if (kontrola == Kontrola::BezDph)
        return text + QStringLiteral(" bez DPH – patrí typ 00");
    bool sSadzbou = false;
    // A null rate leaves sSadzbou false, which keeps a line without a rate apart from one with the
    // rate 0.
    const double sadzba = r.sadzba.isNull() ? 0 : r.sadzba.toDouble(&sSadzbou);
    if (sSadzbou)
        text += QStringLiteral(", %1 %").arg(sadzba);
    const bool platny = datamodule::typPlatny(rozlozenie, typ);
    if (!platny)
        text += QStringLiteral(", platí až od 7/2025");
    // Stays empty where no type can be told: a domestic line of journal 50 or 52 without
    // prenesDanPov gets its type and rate, such as "typ 22, 23 %", but no suggested type.
    QString patri;
    if (kontrola == Kontrola::ZoZahranicia) {
        // A foreign received document is an acquisition of goods.
        if (sSadzbou)
            patri = datamodule::typPreSadzbu(rozlozenie, od, QStringLiteral("05"), sadzba);
    } else if (!(r.dennik == 50 || r.dennik == 52) || r.zahranicne || r.prenesDanPov) {
        // The documents held to the rates of their types; a received
        // domestic one is held to the input types, which no rate tells.
        patri = sSadzbou ? datamodule::typPreSadzbu(rozlozenie, od, typ, sadzba) : datamodule::riadokTypu(rozlozenie, typ);
    }
    if (!patri.isEmpty() && patri != typ)
        text += QStringLiteral(" – patrí typ ") + patri;
    return text;
}

} // namespace

QString textKontroly(Kontrola kontrola, VariantaKontrol varianta, const QDate& od, const QList<NajdenyRiadok>& riadky,
                     const QString& polozka)
{
    // Only two layouts are told apart here, so Do2020 is described by the older one.
    const datamodule::RozlozenieSadzieb rozlozenie = varianta == VariantaKontrol::Od07_2025
        ? datamodule::RozlozenieSadzieb::Od07_2025
        : datamodule::RozlozenieSadzieb::Do06_2025;
    // Per document, in the order found, each of its lines' descriptions once.
    struct Doklad {
        QString nazov;
        QStringList popisy;
    };
    QList<Doklad> doklady;
    // Finds a document's place in doklady, since the hash itself keeps no order. The key holds the
    // journal too, so equal IDs in two journals stay two documents.
    QHash<QPair<int, qint64>, qsizetype> poradie;
    for (const NajdenyRiadok& r : riadky) {
        const QPair<int, qint64> kluc(r.dennik, r.doklad);
        auto it = poradie.find(kluc);
        if (it == poradie.end()) {
            const QString kniha = r.kniha.trimmed().isEmpty() ? QString::number(r.dennik) : r.kniha.trimmed();
            // The size before the append is the index the new document is about to get; swapping
            // the two steps would point one past it.
            it = poradie.insert(kluc, doklady.size());
            doklady.append({kniha + QLatin1Char(' ') + r.cislo.trimmed(), {}});
        }
        const QString popis = popisRiadku(kontrola, rozlozenie, od, r);
        QStringList& popisy = doklady[it.value()].popisy;
        if (!popisy.contains(popis))
            popisy << popis;
    }
    QString text = CErrorText::instance().getErrorMsg(kodKontroly(kontrola)) + QStringLiteral("!!!\n");
    // With 10 documents the first 8 are named and the text below counts 2 more; a document with 5
    // different descriptions shows 3 and "; …".
    for (qsizetype i = 0; i < doklady.size() && i < kDokladovVHlaseni; ++i) {
        const QStringList& popisy = doklady[i].popisy;
        text += doklady[i].nazov + QStringLiteral(": ") + popisy.mid(0, kRiadkovDokladuVHlaseni).join(QStringLiteral("; "))
            + (popisy.size() > kRiadkovDokladuVHlaseni ? QStringLiteral("; …") : QString()) + QLatin1Char('\n');
    }
    // The item's text marks its shortcut letter with "&", which must not appear in the message.
    const QString zoznam = QString(polozka).remove(QLatin1Char('&'));
    if (doklady.size() > kDokladovVHlaseni)
        text += QStringLiteral("… a ďalšie doklady (%1); všetky sú v zozname „%2“.\n")
                    .arg(doklady.size() - kDokladovVHlaseni)
                    .arg(zoznam);
    else
        text += QStringLiteral("Zoznam je v „%1“.\n").arg(zoznam);
    return text;
}

// The owner and the items are borrowed, not owned, and an item may be null; each use of one tests
// for that.
KontrolyDanTyp::KontrolyDanTyp(QWidget* owner, const QString& formular, const std::array<QAction*, 3>& polozky)
    : owner_(owner), formular_(formular), polozky_(polozky)
{
}

KontrolyDanTyp::~KontrolyDanTyp() = default;

bool KontrolyDanTyp::obdobieZvolene(const Obdobie& obdobie) const
{
    if (!obdobie.jePrazdne())
        return true;
    showErrorBox(kChybaObdobia, QStringLiteral("001"), owner_);
    return false;
}

bool KontrolyDanTyp::skontrolovat(Kontrola kontrola, VariantaKontrol varianta, const Obdobie& obdobie)
{
    Stav& s = stav(kontrola);
    QList<NajdenyRiadok> riadky;
    // No bounds, no documents to judge: the period is asked for, not a date.
    if (obdobie.jePrazdne()) {
        // Forgets the rows of an earlier period, so that a later print cannot show them for a form
        // that now has no period.
        s.dotaz = db::Query();
        s.pocet = 0;
        if (QAction* polozka = polozky_[static_cast<int>(kontrola)])
            polozka->setVisible(false);
        return obdobieZvolene(obdobie);
    }
    try {
        // Kept in the state rather than in a local, because tlacit reads the rows from it later.
        s.dotaz = sqlcmd::openQuery(TDM_AdsConn::instance().getAdsConnection(),
                                    dotazKontroly(kontrola, varianta, obdobie.od, obdobie.po));
        int n = 0;
        while (s.dotaz.next()) {
            ++n;
            // The values follow the member order of NajdenyRiadok, which is filled by position: a
            // member moved there must move here too.
            riadky.append({s.dotaz.asInt64(QStringLiteral("ID")), s.dotaz.asInt(QStringLiteral("DennikCislo")),
                           s.dotaz.asString(QStringLiteral("Kniha")), s.dotaz.asString(QStringLiteral("Cislo")),
                           s.dotaz.asString(QStringLiteral("DanTyp")), s.dotaz.value(QStringLiteral("Sadzba")),
                           s.dotaz.asInt(QStringLiteral("Zahranicne")) != 0,
                           s.dotaz.asInt(QStringLiteral("PrenesDanPov")) != 0});
        }
        // Ready for the check print, which reads the same rows again.
        s.dotaz.reset();
        s.pocet = n;
    } catch (const std::exception& e) {
        // A count left from an earlier run would no longer belong to this period.
        s.pocet = 0;
        throw platform::PlainException(platform::exceptionClassName(e) + QStringLiteral(" - ")
                                       + platform::exceptionMessage(e) + QStringLiteral(">>") + formular_
                                       + QLatin1Char('.') + operaciaKontroly(kontrola));
    }
    if (QAction* polozka = polozky_[static_cast<int>(kontrola)])
        polozka->setVisible(s.pocet > 0);
    if (s.pocet > 0) {
        const int kod = kodKontroly(kontrola);
        const QAction* polozka = polozky_[static_cast<int>(kontrola)];
        // The code is padded to three digits, 56 becoming "056". Without a menu item the report
        // key stands in for the name of the list.
        showErrorBox(textKontroly(kontrola, varianta, prvyDen(obdobie), riadky,
                                  polozka ? polozka->text() : klucTlaceKontroly(kontrola)),
                     QStringLiteral("%1").arg(kod, 3, 10, QLatin1Char('0')), owner_);
    }
    return s.pocet == 0;
}

void KontrolyDanTyp::tlacit(Kontrola kontrola, bool navrh)
{
    Stav& s = stav(kontrola);
    // The previous print's table goes first, before s.tabulka is overwritten and the only pointer
    // to it kept here is lost.
    worktable::dropAndDelete(s.tabulka);
    const QString kluc = klucTlaceKontroly(kontrola);
    CControlTempTable& ctt = CControlTempTable::instance();
    s.tabulka = ctt.CreateAdsTableControllDanTypInDPH(TDM_AdsConn::instance().getAdsConnection(), owner_,
                                                      worktable::stampedName(QLatin1Char('#') + kluc));
    if (!worktable::isOpen(s.tabulka))
        return;
    if (!s.dotaz.isPrepared()) // no check has run: an empty list
        return;
    ctt.setAdsTableControllDanTypInDPH(s.dotaz, s.tabulka);
    // Rewound again, so that the same check can be printed repeatedly without being run anew.
    s.dotaz.reset();
    // A fill that failed has shown its box: no half list is printed.
    if (!worktable::isOpen(s.tabulka) || s.tabulka->rowCount() != s.pocet)
        return;
    const QAction* polozka = polozky_[static_cast<int>(kontrola)];
    otvoritTlac(owner_, kluc, QString(), {s.tabulka.data()}, navrh, polozka ? polozka->text() : kluc);
}

} // namespace dpdph
