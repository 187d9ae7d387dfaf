/*
 * Edits one line of a mutual offset: an invoice is found by its number or in a picker, its details
 * are copied into read-only fields, and the amount set off is entered beside them. Opening a line
 * fixes its ID, its offset and its book, and the book decides which shared line table is read and
 * written. A typed number and a picked invoice pass the same refusal rules before the invoice is
 * taken over. The accepted invoice ID and the last accepted number are kept as a pair, so an
 * unchanged number is not looked up again. The save checks number and amount, then appends or
 * updates one row in the line table.
 */
#include "AddEditVzjZpPohZav.h"

#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "VyberFaktury.h"
#include "WorkTableU.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// For the whole module, as the offset editor reads it after the window is gone.
bool s_ulozil = false;

const QString kBezZaloh = QStringLiteral("( Zalohova = False)");

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString err(int code)
{
    return ui::formTexts().errorText(code);
}

// An amount with two decimals; what is not a number counts as 0.
QString suma(const QString& text)
{
    // The loaded and the typed amount both pass through here, which lets controllZapoc compare
    // them as text.
    const QString t = CService::desatinnyTextZaokruhleny(text.trimmed(), 2);
    return t.isEmpty() ? QStringLiteral("0.00") : t;
}

} // namespace

TFAddEditVzjZpPohZav::TFAddEditVzjZpPohZav(QWidget* parent)
    : ui::EditorDialog(parent)
{
    // The flag outlives the window, so a window closed without a save must not leave the result of
    // the one before it.
    s_ulozil = false;
    setObjectName(QStringLiteral("FAddEditVzjZpPohZav"));
    setWindowTitle(QStringLiteral("Pohľadávka/Záväzok - Editácia"));

    DBEdit_Cislo = new ui::FieldEdit(Panel_Main);
    DBEdit_Cislo->setObjectName(QStringLiteral("DBEdit_Cislo"));
    DBEdit_Cislo->setMaxLength(10);
    BitBtn_FaktVybr = new QPushButton(QStringLiteral("..."), Panel_Main);
    BitBtn_FaktVybr->setObjectName(QStringLiteral("BitBtn_FaktVybr"));
    BitBtn_FaktVybr->setAutoDefault(false);
    // Tab skips the button, but a click gives it the focus, and that is how the exit check of the
    // number recognises the way to the picker.
    BitBtn_FaktVybr->setFocusPolicy(Qt::ClickFocus);
    auto* cisloRiadok = new QHBoxLayout;
    cisloRiadok->addWidget(DBEdit_Cislo, 1);
    cisloRiadok->addWidget(BitBtn_FaktVybr);
    fieldsLayout()->addRow(new QLabel(QStringLiteral("Číslo:"), Panel_Main), cisloRiadok);
    checks().add(DBEdit_Cislo, [this](QWidget* next) {
        // The way to the picker passes unchecked.
        return next == BitBtn_FaktVybr || controllCislo();
    }, ui::FieldChecks::WhenEmpty::Check);
    watch(DBEdit_Cislo);

    // These fields show the invoice taken over and are filled by code alone; without focus they
    // stay out of the Tab order, which leads from the number to the amount.
    auto citane = [this](const char* name, const QString& label) {
        ui::FieldEdit* e = addEdit(QString::fromLatin1(name), label, 0);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    DBEdit_DatumVystav = citane("DBEdit_DatumVystav", QStringLiteral("Dátum vystavenia:"));
    DBEdit_VarSymb = citane("DBEdit_VarSymb", QStringLiteral("Variabilný symbol:"));
    DBEdit_SumSDph = citane("DBEdit_SumSDph", QStringLiteral("Spolu za doklad v EUR:"));
    DBEdit_Zapoc = addEdit(QStringLiteral("DBEdit_Zapoc"), QStringLiteral("Započítané v EUR:"), 0,
                           [this](QWidget*) { return controllZapoc(); }, ui::FieldChecks::WhenEmpty::Check);
    DBEdit_Zapoc->setValidator(new ui::AmountValidator(DBEdit_Zapoc));

    connect(BitBtn_FaktVybr, &QPushButton::clicked, this,
            [this] { guarded([this] { selectFakturByCislo(); }, location("BitBtn_FaktVybrClick")); });
    DBEdit_Cislo->installEventFilter(this);
    resize(420, sizeHint().height());
}

TFAddEditVzjZpPohZav::~TFAddEditVzjZpPohZav() = default;

bool TFAddEditVzjZpPohZav::getUlozil()
{
    return s_ulozil;
}

// ---- opening --------------------------------------------------------------------------------------

void TFAddEditVzjZpPohZav::otvorit(const QString& idPar, const QString& vzajomZapocIdPar,
                                   const QString& parDennikCislo)
{
    globalId = idPar;
    globVzajomZapocIdPar = vzajomZapocIdPar;
    globDennikCislo = parDennikCislo;
    setWindowTitle(parDennikCislo == QLatin1String("50") ? QStringLiteral("Záväzky - Editácia")
                                                          : QStringLiteral("Pohľadávky - Editácia"));
    // Called only for its exception: a window whose line table is not open fails here and not at
    // the save. The book must be set before, as it selects the table.
    tabulka();
}

void TFAddEditVzjZpPohZav::add(const QString& idPar, const QString& vzajomZapocIdPar, const QString& parDennikCislo)
{
    try {
        otvorit(idPar, vzajomZapocIdPar, parDennikCislo);
        stateInsert = true;
        // No invoice yet. controllZapoc lets amounts pass while this is not positive, and the
        // emptied last number matches no typed one, since those are padded to ten characters.
        knihFaktID = -1;
        poslednaZmenaEditCisloText.clear();
        for (QLineEdit* e : {DBEdit_Cislo, DBEdit_DatumVystav, DBEdit_VarSymb, DBEdit_SumSDph, DBEdit_Zapoc})
            e->clear();
        // A new line counts as changed until it is written.
        setNewRecord(true);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("add"));
    }
}

void TFAddEditVzjZpPohZav::edit(const QString& idPar, const QString& vzajomZapocIdPar,
                                const QString& parDennikCislo, const QString& parKnihFaktID)
{
    try {
        otvorit(idPar, vzajomZapocIdPar, parDennikCislo);
        stateInsert = false;
        bool ok = false;
        // An unreadable invoice ID becomes 0, which like -1 stands for no invoice in the amount
        // check.
        knihFaktID = parKnihFaktID.trimmed().toInt(&ok);
        if (!ok)
            knihFaktID = 0;
        WorkTable* tb = tabulka();
        // The row is read by its ID and not from the table's current position, so the line opened
        // does not depend on where the grid stands.
        db::Query q(tb->connection(),
                    QStringLiteral("SELECT Cislo, DatumVystav, VarSymb, SumSDph, Zapocitane FROM %1 WHERE ID = ?")
                        .arg(tb->sqlName()));
        q.bindAll(QVariantList{idPar.toLongLong()});
        if (!q.next())
            throw platform::PlainException(QStringLiteral("Doklad %1 sa nenašiel").arg(idPar));
        auto text = [&q](const char* c) {
            const QString name = QString::fromLatin1(c);
            return q.isNull(name) ? QString() : q.asString(name);
        };
        DBEdit_Cislo->setText(text("Cislo"));
        DBEdit_DatumVystav->setText(text("DatumVystav"));
        DBEdit_VarSymb->setText(text("VarSymb"));
        DBEdit_SumSDph->setText(suma(text("SumSDph")));
        DBEdit_Zapoc->setText(suma(text("Zapocitane")));
        // The stored number counts as already accepted: left as it is, it passes without a lookup,
        // and the line keeps its invoice even if that one could not be taken anew.
        poslednaZmenaEditCisloText = DBEdit_Cislo->text();
        nacitanaFaktura_ = knihFaktID;
        // Taken from the field after rounding, not from the query, so that it has the same form as
        // the text controllZapoc compares it with.
        nacitanaSuma_ = DBEdit_Zapoc->text();
        setNewRecord(false);
        startChangeTimer();
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("edit"));
    }
}

int TFAddEditVzjZpPohZav::zapocet() const
{
    // The new offset's "0" and an unreadable ID both give 0, which leaves no stored offset out of
    // the sums.
    bool ok = false;
    const int id = globVzajomZapocIdPar.trimmed().toInt(&ok);
    return ok ? id : 0;
}

WorkTable* TFAddEditVzjZpPohZav::tabulka() const
{
    // The table is asked for at each use and not kept in a member, as the offset editor owns its
    // lifetime. "50" selects the payables table, any other book the receivables one; a closed
    // table or one of another type throws.
    const CGlobalVar& gv = CGlobalVar::instance();
    const bool zav = globDennikCislo == QLatin1String("50");
    auto* tb = qobject_cast<WorkTable*>(zav ? gv.getAdsTableRozpisZav() : gv.getAdsTableRozpisPoh());
    const bool je = zav ? gv.getIsAdsTableRozpisZav() : gv.getIsAdsTableRozpisPoh();
    if (!je || !tb)
        throw platform::PlainException(QStringLiteral("Rozpis vzájomného zápočtu nie je otvorený"));
    return tb;
}

// ---- checks and the invoice -----------------------------------------------------------------------

bool TFAddEditVzjZpPohZav::controllCislo()
{
    const QString text = DBEdit_Cislo->text().trimmed();
    bool ok = false;
    // An empty field, "0", "-5" and "12A" all end here, before the book is queried.
    const qint64 cislo = text.toLongLong(&ok);
    if (!ok || cislo <= 0) {
        ui::formTexts().showErrorBox(this, err(1) + QStringLiteral(" a ") + err(8) + QStringLiteral("!!"),
                                     QStringLiteral("001"));
        DBEdit_Cislo->setFocus(Qt::OtherFocusReason);
        ui::FieldChecks::setEditState(DBEdit_Cislo, ui::FieldEdit::State::Failed);
        return false;
    }
    // The padded form must be in the field before the lookup: "123" becomes "0000000123", and this
    // text is compared with the last accepted number and searched for in the book.
    DBEdit_Cislo->setText(CService::fillOustartText(QStringLiteral("0"), text, 10));
    // A refusal left from an earlier number would otherwise be shown for this one.
    odmietnutieCisla_.reset();
    if (IsFakturaExsistWithCislo(DBEdit_Cislo->text()))
        return true;
    // A number found only on invoices that were refused gives the reason of the refusal; a number
    // not found at all gives the general message.
    if (odmietnutieCisla_)
        ukazatOdmietnutie(*odmietnutieCisla_);
    else
        ui::formTexts().showErrorBox(this, err(37) + QStringLiteral("!"), QStringLiteral("037"));
    DBEdit_Cislo->setFocus(Qt::OtherFocusReason);
    ui::FieldChecks::setEditState(DBEdit_Cislo, ui::FieldEdit::State::Failed);
    return false;
}

bool TFAddEditVzjZpPohZav::IsFakturaExsistWithCislo(const QString& cislo)
{
    try {
        // knihFaktID still belongs to this number, because a failed lookup changes neither of the
        // two. Typing a wrong number and then the old one again is therefore accepted at once.
        if (cislo == poslednaZmenaEditCisloText)
            return true;
        QList<int> vsetky;
        {
            // The IDs are collected first and the query ends with this block, before the checks
            // below run their own queries on the same connection.
            db::Query q = sqlcmd::openQuery(
                connection(), CSQLCommand::instance().getTbKnihFakturByCisloDennik(cislo, globDennikCislo));
            while (q.next())
                vsetky << q.asInt(QStringLiteral("ID"));
        }
        // Only what the offset may take counts: a cancelled or paid invoice,
        // or another partner's, with the same number is passed over.
        QList<int> ids;
        // With three invoices of one number, one paid, one open and one of another partner, only
        // the open one remains and is taken without asking. The first refusal is kept, but it is
        // shown only if nothing is taken.
        for (int id : std::as_const(vsetky)) {
            const auto o = odmietnutie(id);
            if (!o)
                ids << id;
            else if (!odmietnutieCisla_)
                odmietnutieCisla_ = o;
        }
        int faktId = ids.isEmpty() ? 0 : ids.first();
        if (ids.size() > 1) {
            // Several candidates are left to the user. The picker is not limited to this number,
            // so its choice is checked again, and that result replaces the refusal kept from the
            // loop.
            faktId = vybratZKnihy(ids.first());
            if (faktId > 0) {
                odmietnutieCisla_ = odmietnutie(faktId);
                if (odmietnutieCisla_)
                    faktId = 0;
            }
        }
        if (faktId <= 0 || !prevziatFakturu(faktId))
            return false;
        // Read back from the field and not from the argument, since the invoice picked may bear
        // another number than the one typed.
        poslednaZmenaEditCisloText = DBEdit_Cislo->text();
        return true;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, QStringLiteral(" >>TFAddEditVzjZpPohZav.IsFakturaExsistWithCislo"));
    }
}

int TFAddEditVzjZpPohZav::vybratZKnihy(int odId)
{
    if (const auto o = vzajomzapocet::neupravenySubor(connection())) {
        ukazatOdmietnutie(*o);
        return 0;
    }
    // Only the book's invoices the line may take: a paid one, or one the
    // other offsets have taken whole, is not offered.
    QStringList otvorene;
    // The offset being edited is left out by its ID, so what it has itself set off does not make
    // an invoice look taken.
    for (int id : vzajomzapocet::otvoreneFaktury(connection(), globDennikCislo.toInt(), obchPartnFK, zapocet()))
        otvorene << QString::number(id);
    // The picker gets the book, the invoice to start from, the condition on advance invoices and
    // the allowed IDs as one text such as "12,15".
    const ui::FormResult vyber = ui::FormOpeners::instance().open(
        vyberfaktury::kFormular, this,
        {globDennikCislo, QString::number(odId), kBezZaloh, otvorene.join(QLatin1Char(','))});
    return vyber.value(QString::fromLatin1(vyberfaktury::kID)).toInt();
}

int TFAddEditVzjZpPohZav::vybratFakturu(int odId)
{
    // For the picker button, where a refusal is told at once; IsFakturaExsistWithCislo calls
    // vybratZKnihy directly and keeps the refusal for controllCislo to show.
    const int id = vybratZKnihy(odId);
    if (id <= 0)
        return 0;
    if (const auto o = odmietnutie(id)) {
        ukazatOdmietnutie(*o);
        return 0;
    }
    return id;
}

std::optional<vzajomzapocet::Odmietnutie> TFAddEditVzjZpPohZav::odmietnutie(int faktId)
{
    // The order matters: the check of the connection's data comes first, then whether the invoice
    // exists, and only then the rules on book and partner, which need the invoice read. The last
    // kind gets a prefix naming the book and number.
    if (auto o = vzajomzapocet::neupravenySubor(connection()))
        return o;
    const auto f = vzajomzapocet::faktura(connection(), faktId, zapocet());
    if (!f)
        return vzajomzapocet::Odmietnutie{err(37) + QStringLiteral("!"), QStringLiteral("037")};
    if (auto o = vzajomzapocet::odmietnutie(*f, globDennikCislo.toInt(), obchPartnFK)) {
        o->sprava = vzajomzapocet::predpona(f->kniha, f->cislo) + o->sprava;
        return o;
    }
    return std::nullopt;
}

void TFAddEditVzjZpPohZav::ukazatOdmietnutie(const vzajomzapocet::Odmietnutie& o)
{
    ui::formTexts().showErrorBox(this, o.sprava, o.kod);
}

bool TFAddEditVzjZpPohZav::prevziatFakturu(int faktId)
{
    db::Query q = sqlcmd::openQuery(connection(), CSQLCommand::instance().getTbKnihFakturByID(QString::number(faktId)));
    // Without a row nothing is changed, so the fields and knihFaktID keep describing the previous
    // invoice. The amount set off is not touched in either case; the caller must then store the
    // new number as the last accepted one.
    if (!q.next())
        return false;
    const SourceRow r(q);
    knihFaktID = faktId;
    DBEdit_Cislo->setText(r.text(QStringLiteral("Cislo")));
    DBEdit_DatumVystav->setText(r.text(QStringLiteral("DatumVystav"), SourceKind::Date));
    DBEdit_VarSymb->setText(r.text(QStringLiteral("VarSymb")));
    DBEdit_SumSDph->setText(suma(r.text(QStringLiteral("SumSDph"))));
    return true;
}

void TFAddEditVzjZpPohZav::selectFakturByCislo()
{
    try {
        // 0 gives the picker no invoice to start from: the field is empty or its number, padded as
        // in controllCislo, is not in the book. Otherwise the first match is used, even one the
        // offset may not take.
        int odId = 0;
        const QString cislo = DBEdit_Cislo->text().trimmed();
        if (!cislo.isEmpty() && !globDennikCislo.isEmpty()) {
            db::Query q = sqlcmd::openQuery(
                connection(), CSQLCommand::instance().getTbKnihFakturByCisloDennik(
                                  CService::fillOustartText(QStringLiteral("0"), cislo, 10), globDennikCislo));
            if (q.next())
                odId = q.asInt(QStringLiteral("ID"));
        }
        const int faktId = vybratFakturu(odId);
        if (faktId > 0 && prevziatFakturu(faktId)) {
            // The number came from the book: the exit check need not look it up again.
            poslednaZmenaEditCisloText = DBEdit_Cislo->text();
            // Removes the failed mark an earlier check of the number may have left.
            ui::FieldChecks::setEditState(DBEdit_Cislo, ui::FieldEdit::State::Normal);
        }
        Timer_ChangedRecordTimer();
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, QStringLiteral(" >>TFAddEditVzjZpPohZav.selectFakturByCislo"));
    }
}

bool TFAddEditVzjZpPohZav::controllZapoc()
{
    // Rounded before the comparison below: a line opened with 100.00 and retyped as 100 still
    // counts as unchanged and passes, even if only 80.00 is open on the invoice by now.
    DBEdit_Zapoc->setText(suma(DBEdit_Zapoc->text()));
    // A line as it was opened keeps its amount; a new or changed one takes
    // no more than is open on its invoice now.
    if (knihFaktID <= 0 || (!stateInsert && knihFaktID == nacitanaFaktura_ && DBEdit_Zapoc->text() == nacitanaSuma_))
        return true;
    std::optional<vzajomzapocet::Odmietnutie> o = vzajomzapocet::neupravenySubor(connection());
    if (!o) {
        const auto f = vzajomzapocet::faktura(connection(), knihFaktID, zapocet());
        if (!f)
            return true;
        // The comparison is made in whole cents, so 12.50 goes in as 1250 and no fraction of a
        // cent decides.
        o = vzajomzapocet::odmietnutieSumy(*f, vzajomzapocet::centy(DBEdit_Zapoc->text().toDouble()));
        if (!o)
            return true;
        o->sprava = vzajomzapocet::predpona(f->kniha, f->cislo) + o->sprava;
    }
    ukazatOdmietnutie(*o);
    DBEdit_Zapoc->setFocus(Qt::OtherFocusReason);
    ui::FieldChecks::setEditState(DBEdit_Zapoc, ui::FieldEdit::State::Failed);
    return false;
}

bool TFAddEditVzjZpPohZav::controllBeforePost()
{
    // The number goes first because it settles knihFaktID, against which the amount is checked. A
    // failed number ends the check, so the amount adds no second message.
    return controllCislo() && controllZapoc();
}

// ---- the save ------------------------------------------------------------------------------------------

bool TFAddEditVzjZpPohZav::ulozitUdaje()
{
    try {
        WorkTable* tb = tabulka();
        // The values common to both ways of saving. The ID is not among them: an append adds it,
        // an update finds the row by it.
        const QList<QPair<QString, QString>> hodnoty{
            {QStringLiteral("VzajomZapoc_FK_PK"), globVzajomZapocIdPar},
            {QStringLiteral("DennikCislo"), globDennikCislo},
            {QStringLiteral("Fakt_FK"), QString::number(knihFaktID)},
            {QStringLiteral("Cislo"), DBEdit_Cislo->text()},
            {QStringLiteral("DatumVystav"), DBEdit_DatumVystav->text()},
            {QStringLiteral("VarSymb"), DBEdit_VarSymb->text()},
            {QStringLiteral("SumSDph"), DBEdit_SumSDph->text()},
            {QStringLiteral("Zapocitane"), DBEdit_Zapoc->text()}};
        if (stateInsert) {
            tb->appendRow(QList<QPair<QString, QString>>{{QStringLiteral("ID"), globalId}} + hodnoty);
        } else {
            // The line by its ID: the offset editor's grid may have moved meanwhile.
            if (tb->updateRowTexts(globalId.toLongLong(), hodnoty) != 1)
                throw platform::PlainException(QStringLiteral("Doklad %1 sa nenašiel").arg(globalId));
        }
        // Only a row written counts as saved.
        s_ulozil = true;
        return true;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, QStringLiteral(" >>TFAddEditVzjZpPohZav.ulozitUdaje"));
    }
}

// ---- keys -----------------------------------------------------------------------------------------------

bool TFAddEditVzjZpPohZav::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBEdit_Cislo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on an empty number opens the picker instead of running into the exit check, which
        // refuses an empty number. With a number typed, the key goes on to the base class.
        if (enter && DBEdit_Cislo->text().trimmed().isEmpty()) {
            guarded([this] { selectFakturByCislo(); }, location("DBEdit_CisloKeyDown"));
            // Only a plain Enter also moves on to the next field; with Shift, Ctrl or Alt the
            // focus is not moved.
            if (!(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
                focusNextChild();
            // The key is used up here, so the dialog does not act on the same Enter again.
            return true;
        }
    }
    return ui::EditorDialog::eventFilter(watched, event);
}
