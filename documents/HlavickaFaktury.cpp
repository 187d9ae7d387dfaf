/*
 * Checks and fills the header fields of an issued document, working straight on the line edits the
 * editor hands in. A failed check ends in chyba, which shows the box and returns false, so checks
 * can be chained with early returns. A number goes from controllCislo, which brings it to its
 * stored form, to cisloVolne, which asks the database who else holds it. Partner data comes from a
 * picker or from a typed IČO, and both ways end in naplnitObchPart. The queries share the one ADS
 * connection.
 */
#include "HlavickaFaktury.h"

#include "CislovanieDokladovU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "MessageService.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "TFCiselnikKonSymb.h"
#include "TFObchodnePartnery.h"
#include "UctKnihaPravidla.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <limits>
#include <optional>
#include <utility>

namespace hlavicka {

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString err(int n)
{
    return CErrorText::instance().getErrorMsg(n);
}

const QString kFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

bool chyba(QWidget* dialog, const QString& sprava, const QString& kod, QWidget* edit)
{
    showErrorBox(sprava, kod, dialog);
    // isHidden is true only for a field hidden explicitly, so a field on a page that is not
    // showing still gets the focus request.
    if (edit && edit->isEnabled() && !edit->isHidden())
        edit->setFocus(Qt::OtherFocusReason);
    return false;
}

QString spravaObsadene(const QDate& datumVystav)
{
    return err(15) + QStringLiteral("! 'Čislo' ") + err(7) + QStringLiteral("!!") + QStringLiteral("Dátum vystavenia: ")
        + datumVystav.toString(kFormat) + QStringLiteral(" ");
}

bool odmietnutMedzitym(QWidget* dialog, const QDate& datumVystav, const QString& navrh)
{
    // No edit is passed, so this box leaves the focus where it is.
    return chyba(dialog, spravaObsadene(datumVystav) + cislovanie::medzitymCislo(navrh), QStringLiteral("007"),
                 nullptr);
}

bool cisloVolne(QWidget* dialog, const db::Statement& ine, QWidget* edit, const Medzitym& medzitym)
{
    QDate vystavena;
    {
        // The block ends the query before a message box can open. Rows without a valid date are
        // passed over, and the first valid date is enough.
        db::Query q = sqlcmd::openQuery(connection(), ine);
        while (q.next() && !vystavena.isValid())
            vystavena = q.asDate(0);
    }
    if (!vystavena.isValid())
        return true;
    // The callback decides between the two messages. It gets the number as the edit shows it,
    // which after controllCislo is the filled form, or an empty text when the edit is no
    // QLineEdit.
    if (medzitym) {
        auto* cislo = qobject_cast<QLineEdit*>(edit);
        if (const std::optional<QString> navrh = medzitym(cislo ? cislo->text() : QString()))
            return odmietnutMedzitym(dialog, vystavena, *navrh);
    }
    return chyba(dialog, spravaObsadene(vystavena), QStringLiteral("007"), edit);
}

bool controllCislo(QWidget* dialog, QLineEdit* edit, const std::function<db::Statement(const QString&)>& ine,
                   const Medzitym& medzitym)
{
    const QString text = edit->text().trimmed();
    const std::optional<qint64> n = uctkniha::kladneCislo(text);
    // The upper limit is 2147483647; 2147483648 gets the same format message as a text that is no
    // number.
    if (!n || *n > std::numeric_limits<qint32>::max()) {
        const uctkniha::Chyba ch = uctkniha::chybaFormatu();
        return chyba(dialog, ch.sprava, ch.kod, edit);
    }
    // The edit is rewritten before the lookup, so that the statement and the medzitym callback see
    // the same form: "125" is searched as "0000000125".
    const QString cislo = CService::fillOustartText(QStringLiteral("0"), text, 10);
    edit->setText(cislo);
    return cisloVolne(dialog, ine(cislo), edit, medzitym);
}

bool tvarDatumu(QWidget* dialog, QLineEdit* edit, const QString& predpona)
{
    QString text = edit->text().trimmed();
    const std::optional<uctkniha::Chyba> ch = uctkniha::kontrolaTvaruDatumu(text);
    // Written back before the result is looked at, so the edit shows the completed text even
    // beside an error.
    edit->setText(text);
    return !ch || chyba(dialog, predpona + ch->sprava, ch->kod, edit);
}

void setDefaultSplatnost(const QLineEdit* vystav, QLineEdit* splat)
{
    const QString dni = CSettings::read(settings::SpatnostOdDatumuVystav);
    const QString text = vystav->text().trimmed();
    const QDate vystavena =
        CService::IsDateFormatEqualsWithSysDateFormat(text) ? CService::parseDate(text) : QDate();
    // With 14 days, 20.01.2024 gives 03.02.2024. A setting that is no whole number counts as 0
    // days here.
    if (vystavena.isValid())
        splat->setText(vystavena.addDays(dni.trimmed().toInt()).toString(kFormat));
    else
        splat->setText(dni);
}

bool controllDatumSplat(QWidget* dialog, const QLineEdit* vystav, QLineEdit* splat)
{
    // The default has to come before the shape check: it may be a bare number of days, which
    // tvarDatumu still has to complete before the dates below can be compared.
    if (splat->text().trimmed().isEmpty())
        setDefaultSplatnost(vystav, splat);
    if (!tvarDatumu(dialog, splat))
        return false;
    const QString text = vystav->text().trimmed();
    // A date of issue in another shape is not judged here, and a due date equal to the date of
    // issue passes.
    if (CService::IsDateFormatEqualsWithSysDateFormat(text)) {
        const QDate vystavena = CService::parseDate(text);
        if (vystavena.isValid() && vystavena > CService::parseDate(splat->text()))
            return chyba(dialog, err(34), QStringLiteral("034"), splat);
    }
    return true;
}

std::optional<double> ulozenaSuma(const db::Statement& suma)
{
    db::Query q = sqlcmd::openQuery(connection(), suma);
    if (!q.next())
        return std::nullopt;
    return q.asDouble(0);
}

void upozornitNaZauctovanie(QWidget* dialog, const std::optional<double>& sumaPred, const db::Statement& nezhodne)
{
    if (!sumaPred)
        return;
    db::Query q = sqlcmd::openQuery(connection(), nezhodne);
    if (!q.next())
        return;
    const double suma = q.asDouble(0);
    // Compared in whole cents, so that noise in the floating-point values does not pass for a
    // changed total.
    const double zauctovane = q.asDouble(1);
    // A total this save left as it was: any difference is older than the save.
    if (CService::centy(suma) == CService::centy(*sumaPred))
        return;
    ui::MessageService::instance().warning(
        dialog, dialog->windowTitle(),
        err(65) + QStringLiteral("Suma dokladu: ") + CService::sumaText(suma) + QStringLiteral(" Zaúčtované: ")
            + CService::sumaText(zauctovane)
            + QStringLiteral("!! Doklad je uložený, jeho zaúčtovanie však už dokladu nezodpovedá:"
                             " opravte zápisy dokladu v účtovnom denníku."));
}

bool controllSpecSymb(QWidget* dialog, QLineEdit* edit)
{
    const QString text = edit->text();
    // Empty stays empty instead of becoming ten zeros.
    if (text.isEmpty())
        return true;
    if (!CService::IsDigit(text))
        return chyba(dialog, QStringLiteral("Špecifikačný symbol ") + err(10) + QStringLiteral(" a 10 miestné!!"),
                     QStringLiteral("10"), edit);
    edit->setText(CService::fillOustartText(QStringLiteral("0"), text, 10));
    return true;
}

void doplnitKonsSymb(QLineEdit* edit)
{
    const QString text = edit->text();
    // "8" becomes "0008", while an empty symbol stays empty.
    if (!text.isEmpty())
        edit->setText(CService::fillOustartText(QStringLiteral("0"), text, 4));
}

QPushButton* tlacidloVyberu(QFormLayout* layout, QLineEdit* edit, const char* name)
{
    auto* tlacidlo = new QPushButton(QStringLiteral("..."), layout->parentWidget());
    tlacidlo->setObjectName(QString::fromLatin1(name));
    tlacidlo->setFocusPolicy(Qt::ClickFocus);
    // Otherwise Enter in a dialog's field could press this button.
    tlacidlo->setAutoDefault(false);
    int riadok = -1;
    QFormLayout::ItemRole rola = QFormLayout::FieldRole;
    // The edit must already stand in this layout, because its row number is where the rebuilt row
    // goes back.
    layout->getWidgetPosition(edit, &riadok, &rola);
    // takeRow, unlike removeRow, keeps the label and the edit alive, so both can be put into the
    // new row.
    const QFormLayout::TakeRowResult vzaty = layout->takeRow(riadok);
    auto* vedla = new QHBoxLayout;
    vedla->addWidget(edit, 1);
    vedla->addWidget(tlacidlo);
    layout->insertRow(riadok, vzaty.labelItem ? vzaty.labelItem->widget() : nullptr, vedla);
    // The layout items taken out belong to the caller; deleting them does not delete their
    // widgets.
    delete vzaty.labelItem;
    delete vzaty.fieldItem;
    return tlacidlo;
}

void vybratKonsSymb(QWidget* dialog, QLineEdit* edit)
{
    {
        TFCiselnikKonSymb picker(dialog);
        picker.open();
        picker.execModal(dialog);
    }
    // The choice is read through a static method, so it can be fetched after the picker has been
    // destroyed.
    const QString symbol = TFCiselnikKonSymb::getSelectedKonSymb();
    if (!symbol.isEmpty())
        edit->setText(symbol);
    if (edit->isEnabled())
        edit->setFocus(Qt::OtherFocusReason);
}

bool partnerJePlatca(int ObchPartnFK)
{
    if (ObchPartnFK <= 0)
        return true;
    db::Query q = sqlcmd::openQuery(connection(),
                                    CSQLCommand::instance().gettbObchPartByID(QString::number(ObchPartnFK)));
    return !q.next() || q.asBool("IsPlatDph");
}

bool naplnitObchPart(const Partner& p, const db::Statement& statement)
{
    db::Query q = sqlcmd::openQuery(connection(), statement);
    if (!q.next())
        return false;
    const int partnerID = q.asInt("ID");
    if (partnerID <= 0)
        return false;
    // Nothing has been written up to here, so a failed lookup leaves the fields and the key as
    // they were. Partner is const, but its reference members write through to the editor's own
    // variables.
    p.ObchPartnFK = partnerID;
    const std::pair<QLineEdit*, const char*> polia[] = {
        {p.Nazov, "Nazov"},       {p.Ico, "Ico"},     {p.Dic, "Dic"},
        {p.DicDph, "DicDph"},     {p.Account, "Account"}, {p.Code, "Code"},
        {p.Bic, "Bic"},           {p.Iban, "Iban"},   {p.Zastupca, "Zastupca"},
        {p.Ulica, "Ulica"},       {p.OrientacneCislo, "OrientacneCislo"},
        {p.SupisneCislo, "SupisneCislo"}, {p.Psc, "Psc"}, {p.Obec, "Obec"}};
    for (const auto& [edit, stlpec] : polia)
        edit->setText(q.asString(QString::fromLatin1(stlpec)));
    // Taken from the edit after filling, so that it matches what the field shows.
    p.partnerIco = p.Ico->text();
    return true;
}

int vybratObchPartID(QWidget* dialog, const QString& ico)
{
    {
        TFObchodnePartnery picker(dialog);
        picker.selectModeF();
        picker.setIco(ico);
        picker.execModal(dialog);
    }
    return TFObchodnePartnery::getSelectedID();
}

void vybratObchPart(const Partner& p)
{
    const int vybrane = vybratObchPartID(p.dialog, p.Ico->text());
    if (vybrane != -1)
        naplnitObchPart(p, CSQLCommand::instance().gettbObchPartByID(QString::number(vybrane)));
}

bool selectObchPartByIco(const Partner& p)
{
    const QString ico = p.Ico->text();
    // True here means only that there is nothing to look up; the fields keep their content.
    if (ico.isEmpty() || !CService::IsDigit(ico))
        return true;
    if (!naplnitObchPart(p, CSQLCommand::instance().gettbObchPartByIco(ico)))
        return chyba(p.dialog, err(26) + QStringLiteral("!!"), QStringLiteral("026"), p.Ico);
    return true;
}

} // namespace hlavicka
