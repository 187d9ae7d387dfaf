// Page 1 of the 2025 VAT return: its INI file, the period boxes and the
// check-box groups.
#include "TFDanPriTla2025.h"
#include "FileAccess.h"

#include "EditorDialog.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "ServiceU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {

// True for that one accounting year only. From 2026 on the rules below allow any month and
// quarter.
bool jeRok2025()
{
    return CGlobalVar::instance().getUctovanyRokByInteger() == 2025;
}

// A text that is not in the list gives -1 from findText(), which becomes index 0, the blank first
// item. Signals are blocked so that setting one box from the other's handler does not set off
// further reactions.
void vybrat(QComboBox* combo, const QString& text)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(qMax(0, combo->findText(text)));
}

} // namespace

// Fills both boxes from scratch and selects at most one of month and quarter, the state the two
// change handlers then maintain.
void TFDanPriTla2025::naplnitObdobie()
{
    // The period handed over by the other layout, else the open month; in
    // 2025 a month before July is not this layout's: July stands for it.
    QString mesiac;
    QString stvrtrok;
    if (!nastaveneObdobie(mesiac, stvrtrok)) {
        const int id = CGlobalVar::instance().getUctovanyMesiacID();
        // Month 3 becomes "07" in 2025 but "03" in 2026. An ID outside 1 to 12 sets no month.
        if (id >= 1 && id <= 12)
            mesiac = CService::fillOustartText(QStringLiteral("0"), QString::number(jeRok2025() ? qMax(id, 7) : id), 2);
    }
    {
        // Clearing and adding items changes the current index, so signals stay blocked until the
        // final choice is made.
        const QSignalBlocker blocker(ComboBox_ZdaObdMes);
        ComboBox_ZdaObdMes->clear();
        ComboBox_ZdaObdMes->addItem(QString());
        for (int m = 1; m <= 12; ++m)
            ComboBox_ZdaObdMes->addItem(CService::fillOustartText(QStringLiteral("0"), QString::number(m), 2));
        ComboBox_ZdaObdMes->setCurrentIndex(qMax(0, ComboBox_ZdaObdMes->findText(mesiac)));
    }
    {
        const QSignalBlocker blocker(ComboBox_ZdaObdStvRok);
        ComboBox_ZdaObdStvRok->clear();
        ComboBox_ZdaObdStvRok->addItem(QString());
        for (int q = 1; q <= 4; ++q)
            ComboBox_ZdaObdStvRok->addItem(QString::number(q));
        // The month has precedence: the quarter is selected only when no month is set.
        ComboBox_ZdaObdStvRok->setCurrentIndex(mesiac.isEmpty() ? qMax(0, ComboBox_ZdaObdStvRok->findText(stvrtrok)) : 0);
    }
}

// ---- INI file -------------------------------------------------------------------------

QList<QCheckBox*> TFDanPriTla2025::druhPriznania() const
{
    // The position in this list, counted from 1, is the value stored in the INI file under DrPr.
    // Changing the order would give files already saved another meaning.
    return {CheckBox_DrPrRiad, CheckBox_DrPrOprav, CheckBox_DrPrDodatoc};
}

QList<QCheckBox*> TFDanPriTla2025::druhPlatitela() const
{
    // Stored by position as DrPr2, so the order is fixed here too. CheckBox_BezPovinnNarokOdpDan
    // is not part of the group; it is saved by itself as DrPr3.
    return {CheckBox_PlatPridHod,     CheckBox_InaOsob,           CheckBox_PovPod,
            CheckBox_zdanosobOdpDane, CheckBox_DanZastDovozTovar, CheckBox_DanZastaaDovozTovar};
}

// Texts are taken from the file only for edits that are still empty, so values already on the form
// win. The check boxes work the other way round: a valid stored value replaces their state.
void TFDanPriTla2025::loadFromIni()
{
    const ini::IniFile ini(iniFileName());
    const auto doplnit = [&ini](QLineEdit* e, const char* section, const char* key) {
        if (e->text().isEmpty())
            e->setText(ini.readString(QString::fromLatin1(section), QString::fromLatin1(key)));
    };
    doplnit(Edit_DPID, "DPID", "DPID");
    doplnit(Edit_DIC, "DIC", "DIC");
    doplnit(Edit_DanUradMeno, "DanUradMeno", "DanUradMeno");
    doplnit(Edit_Ulica, "Ulica", "Ulica");
    doplnit(Edit_Cislo, "Cislo", "Cislo");
    doplnit(Edit_Psc, "Psc", "Psc");
    doplnit(Edit_Obec, "Obec", "Obec");
    doplnit(Edit_TelCislo, "Telefon", "TelCislo");
    doplnit(Edit_Email, "Email", "Email");
    doplnit(Edit_OpravnenaOsoba, "OpravnenaOsoba", "OpravnenaOsoba");
    doplnit(Edit_OprOsobTelCislo, "OprOsobTelCislo", "OprOsobTelCislo");
    doplnit(Edit_OprOsobEmail, "OprOsobEmail", "OprOsobEmail");
    doplnit(Edit_DtDen, "DtDen", "DtDen");
    doplnit(Edit_DtMes, "DtMes", "DtMes");
    doplnit(Edit_DtRok, "DtRok", "DtRok");
    // The three lines form one name, so they are read only when all are empty. Otherwise a
    // one-line name could be followed by leftover lines of the stored one.
    if (Edit_ObchMeno01->text().isEmpty() && Edit_ObchMeno02->text().isEmpty() && Edit_ObchMeno03->text().isEmpty()) {
        doplnit(Edit_ObchMeno01, "ObchMeno", "ObchMeno01");
        doplnit(Edit_ObchMeno02, "ObchMeno", "ObchMeno02");
        doplnit(Edit_ObchMeno03, "ObchMeno", "ObchMeno03");
    }

    // A group's value ticks its box and clears the others; any other value
    // leaves the group as it is.
    const auto skupina = [&ini](const QList<QCheckBox*>& boxes, const QString& key) {
        bool ok = false;
        const int n = ini.readString(key, key).trimmed().toInt(&ok);
        // Text that is not a number, 0 and numbers beyond the group all end here. For DrPr the
        // value 2 is accepted and ticks the second box, CheckBox_DrPrOprav.
        if (!ok || n < 1 || n > boxes.size())
            return;
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(i == n - 1);
    };
    skupina(druhPriznania(), QStringLiteral("DrPr"));
    skupina(druhPlatitela(), QStringLiteral("DrPr2"));
    const QString drPr3 = ini.readString(QStringLiteral("DrPr3"), QStringLiteral("DrPr3"));
    // Unlike the groups, this box is always set: any stored text other than True, in whatever
    // case, unticks it.
    CheckBox_BezPovinnNarokOdpDan->setChecked(drPr3.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

// The section and key pairs must match those in loadFromIni(). The period boxes are not written.
void TFDanPriTla2025::saveToIni()
{
    const QString fileName = iniFileName();
    // The folder has to exist before a file can be written into it.
    platform::makeFolders(QFileInfo(fileName).absolutePath());
    ini::IniFile ini(fileName);
    const auto zapisat = [&ini](const char* section, const char* key, const QString& value) {
        ini.writeString(QString::fromLatin1(section), QString::fromLatin1(key), value);
    };
    zapisat("DPID", "DPID", Edit_DPID->text());
    zapisat("DIC", "DIC", Edit_DIC->text());
    zapisat("DanUradMeno", "DanUradMeno", Edit_DanUradMeno->text());
    // A group with nothing ticked keeps its earlier value.
    const auto skupina = [&zapisat](const QList<QCheckBox*>& boxes, const char* key) {
        for (int i = 0; i < boxes.size(); ++i)
            if (boxes[i]->isChecked()) {
                // Counts from 1, the reverse of the n - 1 in loadFromIni(). The first ticked box
                // ends the search, so one number is written at most.
                zapisat(key, key, QString::number(i + 1));
                return;
            }
    };
    skupina(druhPriznania(), "DrPr");
    skupina(druhPlatitela(), "DrPr2");
    zapisat("DrPr3", "DrPr3",
            CheckBox_BezPovinnNarokOdpDan->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    zapisat("ObchMeno", "ObchMeno01", Edit_ObchMeno01->text());
    zapisat("ObchMeno", "ObchMeno02", Edit_ObchMeno02->text());
    zapisat("ObchMeno", "ObchMeno03", Edit_ObchMeno03->text());
    zapisat("Ulica", "Ulica", Edit_Ulica->text());
    zapisat("Cislo", "Cislo", Edit_Cislo->text());
    zapisat("Psc", "Psc", Edit_Psc->text());
    zapisat("Obec", "Obec", Edit_Obec->text());
    // The section is Telefon although the key is TelCislo; the loader reads the same pair.
    zapisat("Telefon", "TelCislo", Edit_TelCislo->text());
    zapisat("Email", "Email", Edit_Email->text());
    zapisat("OpravnenaOsoba", "OpravnenaOsoba", Edit_OpravnenaOsoba->text());
    zapisat("OprOsobTelCislo", "OprOsobTelCislo", Edit_OprOsobTelCislo->text());
    zapisat("OprOsobEmail", "OprOsobEmail", Edit_OprOsobEmail->text());
    zapisat("DtDen", "DtDen", Edit_DtDen->text());
    zapisat("DtMes", "DtMes", Edit_DtMes->text());
    zapisat("DtRok", "DtRok", Edit_DtRok->text());
}

// ---- period and groups ------------------------------------------------------------------

void TFDanPriTla2025::ComboBox_ZdaObdMesChange()
{
    // Exactly one of month and quarter. In 2025 this layout files the
    // periods from July; an earlier one is offered in its own layout.
    const bool rok2025 = jeRok2025();
    // Index 0 is the blank item. Clearing the month has to give a quarter in its place, the first
    // one this layout takes: 3 in 2025, otherwise 1.
    if (ComboBox_ZdaObdMes->currentIndex() <= 0) {
        vybrat(ComboBox_ZdaObdStvRok, rok2025 ? QStringLiteral("3") : QStringLiteral("1"));
        return;
    }
    // Comparing as text works because the months have two digits: "06" is below "07" and "10" is
    // above it.
    if (rok2025 && ComboBox_ZdaObdMes->currentText() < QLatin1String("07")) {
        // When this returns true the handler stops and leaves both boxes alone; otherwise the
        // month goes back to July and the quarter is cleared below.
        if (ponuknutInyFormular(ComboBox_ZdaObdMes->currentText(), QString(), false))
            return;
        vybrat(ComboBox_ZdaObdMes, QStringLiteral("07"));
    }
    vybrat(ComboBox_ZdaObdStvRok, QString());
}

// The counterpart of the month handler: a blank quarter brings back a month, and a chosen quarter
// clears it.
void TFDanPriTla2025::ComboBox_ZdaObdStvRokChange()
{
    const bool rok2025 = jeRok2025();
    if (ComboBox_ZdaObdStvRok->currentIndex() <= 0) {
        vybrat(ComboBox_ZdaObdMes, rok2025 ? QStringLiteral("07") : QStringLiteral("01"));
        return;
    }
    // Quarters are single digits, so the text comparison orders them correctly; 1 and 2 lie before
    // July.
    if (rok2025 && ComboBox_ZdaObdStvRok->currentText() < QLatin1String("3")) {
        if (ponuknutInyFormular(QString(), ComboBox_ZdaObdStvRok->currentText(), false))
            return;
        vybrat(ComboBox_ZdaObdStvRok, QStringLiteral("3"));
    }
    vybrat(ComboBox_ZdaObdMes, QString());
}

// Ticking one box clears the others. Unticking the only ticked box is allowed and leaves none, in
// which case saveToIni() keeps the earlier value.
void TFDanPriTla2025::skupinaDruhPriznania(QCheckBox* clicked)
{
    if (!clicked->isChecked())
        return;
    for (QCheckBox* c : druhPriznania())
        if (c != clicked)
            c->setChecked(false);
}

// Like the group above, except that CheckBox_PlatPridHod cannot be unticked directly; it is
// cleared by ticking another box of the group.
void TFDanPriTla2025::skupinaDruhPlatitela(QCheckBox* clicked)
{
    if (!clicked->isChecked()) {
        // The VAT payer's mark cannot be cleared by hand.
        if (clicked == CheckBox_PlatPridHod)
            clicked->setChecked(true);
        return;
    }
    // setChecked() does not send the clicked signal, so clearing the others does not call this
    // handler again.
    for (QCheckBox* c : druhPlatitela())
        if (c != clicked)
            c->setChecked(false);
}
