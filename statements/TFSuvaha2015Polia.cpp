// The boxes of the balance sheet: their "0.00" form while the first fill
// writes them and when they are left, the colours left by Esc, and the
// pre-printed print of what they hold.
#include "TFSuvaha2015.h"

#include "SvhTlac.h"
#include "TlacFormulara.h"

#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FormTexts.h"
#include "WorkTableU.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

namespace {

bool jeRiadok(const QLineEdit* edit)
{
    return svh::riadokMena(edit->objectName()) != 0;
}

} // namespace

// ---- the boxes --------------------------------------------------------------------------

void TFSuvaha2015::naFormat00(QLineEdit* edit)
{
    QString text = edit->text();
    // "7." is 7.
    if (!text.isEmpty() && text.indexOf(QLatin1Char('.')) == text.size() - 1)
        text.chop(1);
    const QString format = svh::format00(svh::hodnota(text));
    if (format != edit->text())
        edit->setText(format);
}

void TFSuvaha2015::Change(QLineEdit* edit)
{
    // Until the first fill has ended every row shows as the sums read it.
    if (!formFilled && jeRiadok(edit))
        naFormat00(edit);
}

bool TFSuvaha2015::CMExit(QLineEdit* edit, QWidget* /*next*/)
{
    // The window colour is the box's again (FieldChecks); an amount shows
    // as every amount does.
    if (jeRiadok(edit))
        naFormat00(edit);
    return true;
}

void TFSuvaha2015::opustenieEscape(QLineEdit* edit, QWidget* next)
{
    if (next == PageControl1 || next == PageControl1->tabBar()) {
        for (const char* n : {"Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_MesiacOd", "Edit_RokOd",
                              "Edit_MesiacDo", "Edit_RokDo", "Edit_Cislo", "Edit_ObchMeno01", "Edit_ObchMeno02",
                              "Edit_ZostavenyDen", "Edit_ZostavenyMesiac", "Edit_ZostavenyRok"})
            ui::FieldChecks::setEditState(box(n), ui::FieldEdit::State::Normal);
    } else {
        ui::FieldChecks::setEditState(edit, ui::FieldEdit::State::Normal);
    }
    // Unchecked, but shown as every amount is.
    if (jeRiadok(edit))
        naFormat00(edit);
}

// ---- the pre-printed print ----------------------------------------------------------------

void TFSuvaha2015::NTlac1Click()
{
    ui::guardHandler(this, [this] { openTlacSuvaha(); }, location("NTlac1Click"));
}

void TFSuvaha2015::fillTlacSuvaha()
{
    // The sums as the boxes they are made of now say.
    prepocitatSucty();
    svh::Texty texty;
    for (const ui::FieldEdit* e : std::as_const(poradie_))
        texty.insert(e->objectName(), e->text());
    QHash<QString, bool> zaskrtnute;
    for (auto it = druhy_.cbegin(); it != druhy_.cend(); ++it)
        zaskrtnute.insert(it.key(), it.value()->isChecked());

    // The last print's table goes first, also when the new one fails.
    if (tableStrana1) {
        std::unique_ptr<WorkTable> stara(tableStrana1);
        tableStrana1 = nullptr;
        stara->drop();
    }
    tableStrana1 = svh::naplnitTlac(TDM_AdsConn::instance().getAdsConnection(), this, texty, zaskrtnute);
}

void TFSuvaha2015::openTlacSuvaha()
{
    fillTlacSuvaha();
    if (!QFileInfo::exists(obrazokCesta(1)))
        showErrorBox(CErrorText::instance().getErrorMsg(58) + QStringLiteral("!!!"), QStringLiteral("058"), this);
    tlac::otvoritFormular(this, QStringLiteral("suvaha"), QStringLiteral("2014_"), {tableStrana1},
                          CheckBox5->isVisibleTo(this) && CheckBox5->isChecked(), QStringLiteral("Súvaha"));
}
