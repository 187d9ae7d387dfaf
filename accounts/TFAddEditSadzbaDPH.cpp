#include "TFAddEditSadzbaDPH.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

} // namespace

TFAddEditSadzbaDPH::TFAddEditSadzbaDPH(QWidget* parent)
    : ui::EditorDialog(parent)
{
    setObjectName(QStringLiteral("FAddEditSadzbaDPH"));
    setWindowTitle(QStringLiteral("Edit-Sadzba DPH"));
    Edit_Typ = addEdit(QStringLiteral("Edit_Typ"), QStringLiteral("Typ"), 0,
                       [this](QWidget* next) { return controllTyp(next); });
    Edit_Popis = addEdit(QStringLiteral("Edit_Popis"), QStringLiteral("Popis"), 40,
                         [this](QWidget* next) { return controllPopis(next); });
    Edit_Sadzba = addEdit(QStringLiteral("Edit_Sadzba"), QStringLiteral("Sadzba"), 0,
                          [this](QWidget* next) { return controllSadzba(next); });
    // Whatever is typed or pasted must leave the whole text digits.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    Edit_Typ->setValidator(new QRegularExpressionValidator(digits, Edit_Typ));
    Edit_Sadzba->setValidator(new QRegularExpressionValidator(digits, Edit_Sadzba));
    // The type is the rate's ID.
    Edit_Typ->setEnabled(false);
}

void TFAddEditSadzbaDPH::add()
{
    try {
        // Shown only: the save reads the ID again when it inserts the row.
        globalId = sqlcmd::scalar(connection(), CSQLCommand::instance().getTbSadzbaDPHMaxId()).toString();
        stateInsert = true;
        Edit_Typ->setText(globalId);
        Edit_Popis->clear();
        Edit_Sadzba->clear();
        setNewRecord(true);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("add"));
    }
}

void TFAddEditSadzbaDPH::edit(const QString& id, const QString& EditTypText, const QString& EditPopisText,
                              const QString& EditSadzbaText)
{
    try {
        globalId = id;
        stateInsert = false;
        // Shown as stored, also a rate with a decimal part ("10.5"), which the
        // rate check then asks to be corrected.
        Edit_Typ->setText(EditTypText);
        Edit_Popis->setText(EditPopisText);
        Edit_Sadzba->setText(EditSadzbaText);
        // A rate of a VAT breakdown line keeps its percentage.
        Edit_Sadzba->setEnabled(!controllIsUsed(id));
        setNewRecord(false);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("edit"));
    }
}

bool TFAddEditSadzbaDPH::refuse(QLineEdit* edit)
{
    const ui::FormTexts& t = ui::formTexts();
    t.showErrorBox(this, t.errorText(1) + QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"),
                   QStringLiteral("001"));
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TFAddEditSadzbaDPH::controllTyp(QWidget* /*next*/)
{
    // An existing rate keeps the type it has, even an empty one: the box
    // cannot be changed, so refusing it would leave the rate unsavable.
    if (!stateInsert || CService::allDigits(Edit_Typ->text()))
        return true;
    return refuse(Edit_Typ);
}

bool TFAddEditSadzbaDPH::controllPopis(QWidget* /*next*/)
{
    const ui::FormTexts& t = ui::formTexts();
    return ui::fieldcheck::requiredText(Edit_Popis, QStringLiteral(" a ") + t.errorText(8) + QStringLiteral("!!"));
}

bool TFAddEditSadzbaDPH::controllSadzba(QWidget* /*next*/)
{
    // A used rate is kept as stored and cannot be changed here.
    if (!Edit_Sadzba->isEnabled() || CService::allDigits(Edit_Sadzba->text()))
        return true;
    return refuse(Edit_Sadzba);
}

bool TFAddEditSadzbaDPH::controllIsUsed(const QString& id) const
{
    try {
        return sqlcmd::scalar(connection(), CSQLCommand::instance().getCountSadzbaDPHIDInRozpisDPH(id)).toLongLong()
            != 0;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controllIsUsed"));
    }
}

bool TFAddEditSadzbaDPH::controllBeforePost()
{
    return checks().runAll(location("controllBeforePost"));
}

bool TFAddEditSadzbaDPH::ulozitUdaje()
{
    const QString popis = Edit_Popis->text();
    const QString sadzba = Edit_Sadzba->text();
    const CSQLCommand& sql = CSQLCommand::instance();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    db::Connection& conn = connection();
    bool duplicate = false;
    {
        // The uniqueness, the new ID and the row in one write transaction: two
        // editors opened at once neither take one ID nor save one rate twice.
        db::Transaction transaction(conn);
        // Only the kept box of a used rate can be empty here: no rate to repeat.
        const QString otherThan = stateInsert ? QString() : globalId;
        duplicate = !sadzba.isEmpty()
            && sqlcmd::scalar(conn, sql.getCountSadzbaInSadzDph(sadzba, otherThan)).toLongLong() != 0;
        if (!duplicate) {
            if (stateInsert) {
                const QString id = sqlcmd::scalar(conn, sql.getTbSadzbaDPHMaxId()).toString();
                dm.adsConnExecute2(sql.getInsertIntoTbSadzbaDPH(QString(), id, popis, sadzba, QStringLiteral("True")));
                // The insert numbers the row itself; Typ must be that number.
                if (QString::number(conn.lastInsertRowId()) != id)
                    throw Exception(QStringLiteral("Nová sadzba dostala iné ID ako typ ") + id);
            } else {
                dm.adsConnExecute2(
                    sql.getInsertIntoTbSadzbaDPH(globalId, Edit_Typ->text(), popis, sadzba, QStringLiteral("True")));
            }
            transaction.commit();
        }
    }
    if (duplicate) {
        // Shown after the transaction: the box must not hold the write lock.
        const ui::FormTexts& t = ui::formTexts();
        t.showErrorBox(this, QStringLiteral("Sadzba ") + t.errorText(7), QStringLiteral("007"));
        if (Edit_Sadzba->isEnabled())
            Edit_Sadzba->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}
