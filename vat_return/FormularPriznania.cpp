/*
 * Fills the header texts of a VAT return and supplies its forms with a backward focus search,
 * amount formatting and two report prints. The functions keep no state between calls: the filer's
 * data comes from the settings record, the date and accounting year from the global variables, and
 * the period from the caller. Both prints open the same form through FormOpeners and differ only
 * in the report name and title they pass.
 */
#include "FormularPriznania.h"

#include "VypocetDph2025.h"

#include "DataModule_AdsMaster.h"
#include "FormOpeners.h"
#include "GlobalVarU.h"
#include "ServiceU.h"

#include <QLineEdit>

namespace dpdph {

namespace {

// Scans the keys because a QVariantMap lookup is case-sensitive; a missing column gives an empty
// string.
QString hodnota(const QVariantMap& zaznam, const char* stlpec)
{
    const QString name = QString::fromLatin1(stlpec);
    for (auto it = zaznam.cbegin(); it != zaznam.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return QString();
}

} // namespace

// An empty settings record leaves the filer's texts untouched, while the date and tax year are
// still set.
void naplnitHlavicku(Riadky& texty)
{
    const auto t = [&texty](const char* nazov, const QString& text) { texty.setText(QString::fromLatin1(nazov), text); };
    const QVariantMap zp = DM_AdsMaster().loadZakladParam();
    if (!zp.isEmpty()) {
        // The DIČ the settings hold fills both numbers; the filer's kind
        // comes from the INI file only later, so it cannot decide here.
        const QString dic = hodnota(zp, "Dic");
        t("Edit_DPID", dic);
        t("Edit_DIC", dic);
        // The name in three lines of 37; what goes beyond 111 is dropped.
        const QString nazov = hodnota(zp, "Nazov");
        t("Edit_ObchMeno01", nazov.left(37));
        // A name of 80 characters splits into 37, 37 and 6; a shorter one empties the unused
        // lines.
        t("Edit_ObchMeno02", nazov.size() > 37 ? nazov.mid(37, 37) : QString());
        t("Edit_ObchMeno03", nazov.size() > 74 ? nazov.mid(74, 37) : QString());
        t("Edit_Ulica", hodnota(zp, "Ulica"));
        t("Edit_Cislo", CService::cisloDomu(hodnota(zp, "SupisneCislo"), hodnota(zp, "OrientacneCislo")));
        t("Edit_Psc", hodnota(zp, "Psc"));
        t("Edit_Obec", hodnota(zp, "Obec"));
    }
    const CGlobalVar& gv = CGlobalVar::instance();
    const QDate dnes = gv.today();
    t("Edit_DtDen", dnes.toString(QStringLiteral("dd")));
    t("Edit_DtMes", dnes.toString(QStringLiteral("MM")));
    t("Edit_DtRok", dnes.toString(QStringLiteral("yyyy")));
    // The accounting year, not today's, so it can differ from Edit_DtRok.
    t("Edit_ZdanDtRok", gv.getUctovanyRok());
}

// Walks the circular focus chain backwards until it returns to the starting control; null when no
// other control qualifies.
QWidget* predchadzajuciOvladac(const QWidget* form, QWidget* from)
{
    // Tab stops disregarded: any control that can take the focus.
    for (QWidget* w = from->previousInFocusChain(); w && w != from; w = w->previousInFocusChain()) {
        if (w == form || !form->isAncestorOf(w) || w->focusProxy() || w->focusPolicy() == Qt::NoFocus
            || !w->isVisible() || !w->isEnabled())
            continue;
        return w;
    }
    return nullptr;
}

void formatovatSumu(QLineEdit* edit, bool dropTrailingPoint)
{
    QString text = edit->text();
    // "12." loses its point before parsing, but "1.2." keeps it.
    if (dropTrailingPoint && text.endsWith(QLatin1Char('.')) && text.count(QLatin1Char('.')) == 1)
        text.chop(1);
    // As the computed rows are written: a text that is no number counts as 0.
    const QString formatted = riadokText(cislo(text));
    // setText moves the cursor and clears the undo history, so an already formatted amount is left
    // alone.
    if (formatted != edit->text())
        edit->setText(formatted);
}

void tlacitProtokol(QWidget* owner, const Obdobie& obdobie)
{
    ui::FormOpeners::instance().open(QStringLiteral("TFTlacoveZostavy"), owner,
                                     {QStringLiteral("DanPrikazProtokol"), QStringLiteral("Daňový príkaz protokol"),
                                      QString(), obdobie.od, obdobie.po});
}

void tlacitPorovnanieDPHnaVstupe(QWidget* owner, const Obdobie& obdobie)
{
    ui::FormOpeners::instance().open(QStringLiteral("TFTlacoveZostavy"), owner,
                                     {QStringLiteral("DanPriznanieVedlaDanNaVstupe"),
                                      QStringLiteral("Kontrola Daňové priznanie s DPH na vstupe"), QString(),
                                      obdobie.od, obdobie.po});
}

} // namespace dpdph
