#include "KontrolyDanTyp.h"

#include "VypocetDph2025.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "PlatformErrors.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "TlacPriznaniaDph.h"
#include "WorkTableU.h"

#include <QAction>

namespace dpdph {

const QString kChybaObdobia =
    QStringLiteral("Nie je zvolené obdobie priznania: vyberte mesiac alebo štvrťrok. Typy DPH dokladov sa kontrolujú "
                   "za zvolené obdobie!!!");

VariantaKontrol variantaKontrol(int uctovanyRok, int mesiacID)
{
    if (uctovanyRok > 2025 || (uctovanyRok == 2025 && mesiacID > 6))
        return VariantaKontrol::Od07_2025;
    return VariantaKontrol::Do06_2025;
}

db::Statement dotazKontroly(Kontrola kontrola, VariantaKontrol varianta, const QString& od, const QString& po)
{
    const SQLCodeListCommands& sql = CSQLCommand::instance();
    switch (kontrola) {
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
    return sql.getControllDanTyp00(od, po);
}

QString klucTlaceKontroly(Kontrola kontrola)
{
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
    // No bounds, no documents to judge: the period is asked for, not a date.
    if (obdobie.jePrazdne()) {
        s.dotaz = db::Query();
        s.pocet = 0;
        if (QAction* polozka = polozky_[static_cast<int>(kontrola)])
            polozka->setVisible(false);
        return obdobieZvolene(obdobie);
    }
    try {
        s.dotaz = sqlcmd::openQuery(TDM_AdsConn::instance().getAdsConnection(),
                                    dotazKontroly(kontrola, varianta, obdobie.od, obdobie.po));
        int n = 0;
        while (s.dotaz.next())
            ++n;
        // Ready for the check print, which reads the same rows again.
        s.dotaz.reset();
        s.pocet = n;
    } catch (const std::exception& e) {
        s.pocet = 0;
        throw platform::PlainException(platform::exceptionClassName(e) + QStringLiteral(" - ")
                                       + platform::exceptionMessage(e) + QStringLiteral(">>") + formular_
                                       + QLatin1Char('.') + operaciaKontroly(kontrola));
    }
    if (QAction* polozka = polozky_[static_cast<int>(kontrola)])
        polozka->setVisible(s.pocet > 0);
    if (s.pocet > 0) {
        const int kod = kodKontroly(kontrola);
        showErrorBox(CErrorText::instance().getErrorMsg(kod) + QStringLiteral("!!!"),
                     QStringLiteral("%1").arg(kod, 3, 10, QLatin1Char('0')), owner_);
    }
    return s.pocet == 0;
}

void KontrolyDanTyp::tlacit(Kontrola kontrola, bool navrh)
{
    Stav& s = stav(kontrola);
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
    s.dotaz.reset();
    // A fill that failed has shown its box: no half list is printed.
    if (!worktable::isOpen(s.tabulka) || s.tabulka->rowCount() != s.pocet)
        return;
    const QAction* polozka = polozky_[static_cast<int>(kontrola)];
    otvoritTlac(owner_, kluc, QString(), {s.tabulka.data()}, navrh, polozka ? polozka->text() : kluc);
}

} // namespace dpdph
