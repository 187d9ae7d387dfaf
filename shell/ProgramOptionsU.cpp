/*
 * Builds two settings pages and moves their values between the edits and CSettings. On each page
 * load fills the edits and keeps a copy of the values, isChanged compares the edits with that
 * copy, and save writes them and renews it. The checks tidy the text in place or refuse it with a
 * message and a code. save does not check anything itself, so the checks have to run before it.
 * checkProgramOptions runs the checks of both pages in one order of its own and stops at the first
 * refusal.
 */
#include "ProgramOptionsU.h"

#include "ErrorTextU.h"
#include "ServiceU.h"
#include "SettingsU.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Used both for showing the date and for comparing it with the loaded one, so a change here
// affects both.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kCode = QStringLiteral("001");

// "<field>: " + E1 + " a " + E8 + "!!", the text of a refused value.
QString refusal(const QString& field)
{
    // The field name must bring its own colon and space, as "VstupSU: " does, because nothing is
    // put between it and the first text.
    const CErrorText& texts = CErrorText::instance();
    return field + texts.getErrorMsg(1) + QStringLiteral(" a ") + texts.getErrorMsg(8)
           + QStringLiteral("!!");
}

QValidator* digitsOnly(QObject* parent)
{
    // The star lets the edit be empty. The validator limits what is typed; text set by the program
    // does not pass through it.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

// A typed comma becomes the decimal point; a key that would leave something
// other than a number is dropped (an emptied edit is allowed).
class ToleranceValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // input is a reference, so the edit takes over the changed text: "1,5" becomes "1.5" as it
        // is typed.
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        // Intermediate lets the user empty the edit before typing a new number, though QLineEdit
        // does not treat it as acceptable input.
        if (input.isEmpty())
            return Intermediate;
        return CService::IsFloat(input) ? Acceptable : Invalid;
    }
};

QLineEdit* makeEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLabel* makeLabel(const QString& text, QWidget* parent, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

void setYesNo(QCheckBox* box, bool checked)
{
    // toggled comes only when the state changes, so the caption is set here as well and is right
    // even for a box that already had this state.
    box->setChecked(checked);
    box->setText(checked ? QStringLiteral("Áno") : QStringLiteral("Nie"));
}

// In the order of the page's edits and loaded_.
const TSetting* const kAccountSettings[6] = {&settings::VstupSU,  &settings::VstupAU,
                                             &settings::VystupSU, &settings::VystupAU,
                                             &settings::OdpPolSU, &settings::OdpPolAU};

// The seven switches of the options page, in the order of loadedBoxes_.
const TSetting* const kSwitchSettings[7] = {
    &settings::NeuhradFakturyOznacit, &settings::TlacitLikvidacnyList,
    &settings::TlacVysluFaktPriZakn,  &settings::TlacZaknPriPokladni,
    &settings::zapamatatSiPosledneUdaje, &settings::DopPokUceZuctKni,
    &settings::ZalohaAktualObdobie};

} // namespace

// ---- TPredkontacneUctyPage ----------------------------------------------------

TPredkontacneUctyPage::TPredkontacneUctyPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PredkontacneUcty"));

    Edit_VstupSU = accountEdit(QStringLiteral("Edit_VstupSU"));
    Edit_VstupAU = accountEdit(QStringLiteral("Edit_VstupAU"));
    Edit_VystupSU = accountEdit(QStringLiteral("Edit_VystupSU"));
    Edit_VystupAU = accountEdit(QStringLiteral("Edit_VystupAU"));
    Edit_OdpPolSu = accountEdit(QStringLiteral("Edit_OdpPolSu"));
    Edit_OdpPolAu = accountEdit(QStringLiteral("Edit_OdpPolAu"));

    // One caption width for both groups, so that the account edits line up.
    const int captionWidth =
        fontMetrics().horizontalAdvance(QStringLiteral("Daň z pridanej hodnoty Výstup:")) + 8;
    const auto addPair = [this, captionWidth](QGridLayout* grid, int row, const QString& caption,
                                              QLineEdit* su, QLineEdit* au) {
        // Adding to the grid also makes the group box the parent of the edits, which were created
        // on the page. They remain its descendants, so a search by object name from the page still
        // finds them.
        grid->setColumnMinimumWidth(0, captionWidth);
        grid->addWidget(makeLabel(caption, this), row, 0);
        grid->addWidget(makeLabel(QStringLiteral("Syn."), this, su), row, 1);
        grid->addWidget(su, row, 2);
        grid->addWidget(makeLabel(QStringLiteral("An."), this, au), row, 3);
        grid->addWidget(au, row, 4);
        // Column 5 stays empty and takes up the spare width, which keeps the edits next to their
        // captions.
        grid->setColumnStretch(5, 1);
    };

    auto* dph = new QGroupBox(QStringLiteral("Daň z pridanej hodnoty"), this);
    dph->setObjectName(QStringLiteral("GroupBox_Dph"));
    auto* dphGrid = new QGridLayout(dph);
    addPair(dphGrid, 0, QStringLiteral("Daň z pridanej hodnoty Vstup:"), Edit_VstupSU, Edit_VstupAU);
    addPair(dphGrid, 1, QStringLiteral("Daň z pridanej hodnoty Výstup:"), Edit_VystupSU, Edit_VystupAU);

    auto* odp = new QGroupBox(QStringLiteral("Odpočítateľná položka"), this);
    odp->setObjectName(QStringLiteral("GroupBox_OdpPol"));
    auto* odpGrid = new QGridLayout(odp);
    addPair(odpGrid, 0, QStringLiteral("Odpočítateľná položka (Účet)"), Edit_OdpPolSu, Edit_OdpPolAu);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dph);
    layout->addWidget(odp);
    layout->addStretch(1);
}

QLineEdit* TPredkontacneUctyPage::accountEdit(const QString& name)
{
    QLineEdit* e = makeEdit(this, name);
    e->setMaxLength(3);
    e->setValidator(digitsOnly(e));
    e->setMaximumWidth(60);
    return e;
}

void TPredkontacneUctyPage::load()
{
    // The index ties together an edit, its setting in kAccountSettings and its copy in loaded_.
    // The same array is repeated in isChanged and save, so a change of order has to be made in all
    // of them.
    QLineEdit* const edits[6] = {Edit_VstupSU,  Edit_VstupAU,  Edit_VystupSU,
                                 Edit_VystupAU, Edit_OdpPolSu, Edit_OdpPolAu};
    for (int i = 0; i < 6; ++i) {
        // The copy holds the value as read, before any normalising. If a check later rewrites the
        // edit, isChanged reports a change although the user typed nothing.
        loaded_[i] = CSettings::read(*kAccountSettings[i]);
        edits[i]->setText(loaded_[i]);
    }
}

bool TPredkontacneUctyPage::isChanged() const
{
    const QLineEdit* const edits[6] = {Edit_VstupSU,  Edit_VstupAU,  Edit_VystupSU,
                                       Edit_VystupAU, Edit_OdpPolSu, Edit_OdpPolAu};
    // The comparison is by text: "1" and "001" differ, while a value typed over and then restored
    // counts as unchanged.
    for (int i = 0; i < 6; ++i)
        if (edits[i]->text() != loaded_[i])
            return true;
    return false;
}

namespace {

// A synthetic account edit: refused or normalised in place.
bool checkSynthetic(QLineEdit* su, const QString& field, QString& msg, QString& code)
{
    // Works on a copy, so a refused edit keeps what the user typed and can be corrected there.
    QString t = su->text();
    if (!CSettings::normalizeSyntetickyUcet(t)) {
        msg = refusal(field);
        code = kCode;
        return false;
    }
    // Setting the text again would move the cursor and drop the undo history, so an unchanged text
    // is left alone.
    if (t != su->text())
        su->setText(t);
    return true;
}

void normalizeAnalytic(QLineEdit* au)
{
    // An analytic account is not refused: there is no result to report, just a text that may have
    // been rewritten.
    QString t = au->text();
    CSettings::normalizeAnalytickyUcet(t);
    if (t != au->text())
        au->setText(t);
}

} // namespace

bool TPredkontacneUctyPage::checkVystup(QString& msg, QString& code)
{
    // msg and code are written only on refusal. The analytic edit is then left as it was, since
    // its turn comes after the synthetic one.
    if (!checkSynthetic(Edit_VystupSU, QStringLiteral("VystupSU: "), msg, code))
        return false;
    normalizeAnalytic(Edit_VystupAU);
    return true;
}

bool TPredkontacneUctyPage::checkVstup(QString& msg, QString& code)
{
    if (!checkSynthetic(Edit_VstupSU, QStringLiteral("VstupSU: "), msg, code))
        return false;
    normalizeAnalytic(Edit_VstupAU);
    return true;
}

bool TPredkontacneUctyPage::checkOdpPol(QString& msg, QString& code)
{
    if (!checkSynthetic(Edit_OdpPolSu, QStringLiteral("Odpočítateľná položka: "), msg, code))
        return false;
    normalizeAnalytic(Edit_OdpPolAu);
    return true;
}

bool TPredkontacneUctyPage::check(QString& msg, QString& code, QLineEdit** field)
{
    // The output pair is checked before the input pair, although the page shows them the other way
    // round. The first refusal ends the run, so the pairs after it are not normalised yet; field
    // then gets the synthetic edit, the only one of a pair that can be refused.
    const struct {
        bool (TPredkontacneUctyPage::*check)(QString&, QString&);
        QLineEdit* edit;
    } steps[] = {{&TPredkontacneUctyPage::checkVystup, Edit_VystupSU},
                 {&TPredkontacneUctyPage::checkVstup, Edit_VstupSU},
                 {&TPredkontacneUctyPage::checkOdpPol, Edit_OdpPolSu}};
    for (const auto& s : steps) {
        if (!(this->*s.check)(msg, code)) {
            if (field)
                *field = s.edit;
            return false;
        }
    }
    return true;
}

bool TPredkontacneUctyPage::hasCheck(const QWidget* edit) const
{
    // Null is answered with false, so the caller may pass a focus widget without testing it.
    return edit && (edit == Edit_VstupSU || edit == Edit_VstupAU || edit == Edit_VystupSU
                    || edit == Edit_VystupAU || edit == Edit_OdpPolSu || edit == Edit_OdpPolAu);
}

// Checks one edit alone and leaves its partner untouched, unlike the pair checks above. A widget
// that is not among the page's account edits passes.
bool TPredkontacneUctyPage::checkField(QLineEdit* edit, QString& msg, QString& code)
{
    if (edit == Edit_VstupSU)
        return checkSynthetic(edit, QStringLiteral("VstupSU: "), msg, code);
    if (edit == Edit_VystupSU)
        return checkSynthetic(edit, QStringLiteral("VystupSU: "), msg, code);
    if (edit == Edit_OdpPolSu)
        return checkSynthetic(edit, QStringLiteral("Odpočítateľná položka: "), msg, code);
    // The synthetic edits have already returned, so only the analytic ones get this far.
    if (hasCheck(edit))
        normalizeAnalytic(edit);
    return true;
}

void TPredkontacneUctyPage::save()
{
    QLineEdit* const edits[6] = {Edit_VstupSU,  Edit_VstupAU,  Edit_VystupSU,
                                 Edit_VystupAU, Edit_OdpPolSu, Edit_OdpPolAu};
    for (int i = 0; i < 6; ++i) {
        // Writes the edits as they stand and renews each copy right after its write, so that
        // isChanged is false once the loop is done.
        CSettings::write(*kAccountSettings[i], edits[i]->text());
        loaded_[i] = edits[i]->text();
    }
}

// ---- TNastaveniaPage ----------------------------------------------------------

TNastaveniaPage::TNastaveniaPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Nastavenia"));

    Edit_SpatnostOdDatumuVystav = makeEdit(this, QStringLiteral("Edit_SpatnostOdDatumuVystav"));
    Edit_SpatnostOdDatumuVystav->setValidator(digitsOnly(Edit_SpatnostOdDatumuVystav));
    Edit_PolovTolerancia = makeEdit(this, QStringLiteral("Edit_PolovTolerancia"));
    Edit_PolovTolerancia->setValidator(new ToleranceValidator(Edit_PolovTolerancia));
    CheckBox_NeuhradFakturyOznacit = yesNoBox(QStringLiteral("CheckBox_NeuhradFakturyOznacit"));
    CheckBox_TlacitLikvidacnyList = yesNoBox(QStringLiteral("CheckBox_TlacitLikvidacnyList"));
    CheckBox_TlacVysluFaktPriZakn = yesNoBox(QStringLiteral("CheckBox_TlacVysluFaktPriZakn"));
    CheckBox_TlacZaknPriPokladni = yesNoBox(QStringLiteral("CheckBox_TlacZaknPriPokladni"));
    CheckBox_zapamatatSiPosledneUdaje = yesNoBox(QStringLiteral("CheckBox_zapamatatSiPosledneUdaje"));
    CheckBox_DopPokUceZuctKni = yesNoBox(QStringLiteral("CheckBox_DopPokUceZuctKni"));
    Edit_ImpSadDph = makeEdit(this, QStringLiteral("Edit_ImpSadDph"));
    Edit_ImpSadDph->setValidator(digitsOnly(Edit_ImpSadDph));
    DTPSystemDatum = new QDateEdit(this);
    DTPSystemDatum->setObjectName(QStringLiteral("DTPSystemDatum"));
    DTPSystemDatum->setDisplayFormat(kDateFormat);
    DTPSystemDatum->setCalendarPopup(true);
    CheckBox_ZalohaAktualObdobie = yesNoBox(QStringLiteral("CheckBox_ZalohaAktualObdobie"));

    for (QLineEdit* e : {Edit_SpatnostOdDatumuVystav, Edit_PolovTolerancia, Edit_ImpSadDph})
        e->setMaximumWidth(80);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // row is shared by reference and moves on with each call. The label is returned so that a row
    // can be hidden whole, caption included.
    const auto addRow = [&](const QString& caption, QWidget* w) {
        QLabel* label = makeLabel(caption, this, w);
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        ++row;
        return label;
    };
    addRow(QStringLiteral("Splatnosť od dátumu vystavenia[dní]: "), Edit_SpatnostOdDatumuVystav);
    addRow(QStringLiteral("Povolená tolerancia:"), Edit_PolovTolerancia);
    addRow(QStringLiteral("Označenie neuhradených faktúr?"), CheckBox_NeuhradFakturyOznacit);
    addRow(QStringLiteral("Tlačiť likvidačný list?"), CheckBox_TlacitLikvidacnyList);
    addRow(QStringLiteral("Tlačiť vyšlú faktúru pri zaknihovani?"), CheckBox_TlacVysluFaktPriZakn);
    addRow(QStringLiteral("Tlačiť Výdavkový/Príjmový doklad pri pokladni?"), CheckBox_TlacZaknPriPokladni);
    addRow(QStringLiteral("Zapamätať si posledne údaje:"), CheckBox_zapamatatSiPosledneUdaje);
    addRow(QStringLiteral("Doplniť \"Pokladňa - Účel\" z \"Účtovná kniha - Popis\""),
           CheckBox_DopPokUceZuctKni);
    addRow(QStringLiteral("Implicitná sadzba dph: "), Edit_ImpSadDph);
    // Kept on the page but not shown: the start-up writes the date and the
    // backup uses the option.
    addRow(QStringLiteral("Dátum spracovania:"), DTPSystemDatum)->hide();
    // The caption and the control are hidden separately, as neither owns the other. Hidden
    // controls still take part in load, isChanged and save.
    DTPSystemDatum->hide();
    addRow(QStringLiteral("Zálohovať len aktuálne obdobie:"), CheckBox_ZalohaAktualObdobie)->hide();
    CheckBox_ZalohaAktualObdobie->hide();
    grid->setColumnStretch(2, 1);
    // After eleven calls of addRow row is 11, the first free one; it takes the spare height and
    // keeps the rows at the top.
    grid->setRowStretch(row, 1);
}

QCheckBox* TNastaveniaPage::yesNoBox(const QString& name)
{
    // A new box is unchecked, so it starts with the matching caption; from then on the toggled
    // signal keeps the two together.
    auto* box = new QCheckBox(QStringLiteral("Nie"), this);
    box->setObjectName(name);
    // The box is also the context object of the connection, which therefore ends with it, and the
    // captured pointer is not used after that.
    connect(box, &QCheckBox::toggled, box, [box](bool on) {
        box->setText(on ? QStringLiteral("Áno") : QStringLiteral("Nie"));
    });
    return box;
}

namespace {

// The order has to match kSwitchSettings and loadedBoxes_, because load, isChanged and save join
// the three by index. The parameter is a reference to an array of exactly 7, so an array of
// another length does not compile. A new switch needs its place in each of them and a larger count
// in the loops.
void switchesOf(const TNastaveniaPage& p, QCheckBox* (&out)[7])
{
    out[0] = p.CheckBox_NeuhradFakturyOznacit;
    out[1] = p.CheckBox_TlacitLikvidacnyList;
    out[2] = p.CheckBox_TlacVysluFaktPriZakn;
    out[3] = p.CheckBox_TlacZaknPriPokladni;
    out[4] = p.CheckBox_zapamatatSiPosledneUdaje;
    out[5] = p.CheckBox_DopPokUceZuctKni;
    out[6] = p.CheckBox_ZalohaAktualObdobie;
}

} // namespace

void TNastaveniaPage::load()
{
    loadedSplatnost_ = CSettings::read(settings::SpatnostOdDatumuVystav);
    loadedTolerancia_ = CSettings::read(settings::PovolenaTolerancia);
    loadedImpSadDph_ = CSettings::read(settings::ImpSadDph);
    Edit_SpatnostOdDatumuVystav->setText(loadedSplatnost_);
    Edit_PolovTolerancia->setText(loadedTolerancia_);
    Edit_ImpSadDph->setText(loadedImpSadDph_);

    QCheckBox* boxes[7];
    switchesOf(*this, boxes);
    for (int i = 0; i < 7; ++i) {
        loadedBoxes_[i] = CSettings::readBool(*kSwitchSettings[i]);
        setYesNo(boxes[i], loadedBoxes_[i]);
    }

    const QDate datum = CSettings::readSystemDatum();
    // The copy is read back from the control, not taken from datum: QDateEdit ignores an invalid
    // date and keeps what it had. Comparing with the value read would then show a change at once.
    DTPSystemDatum->setDate(datum);
    loadedDatum_ = DTPSystemDatum->date().toString(kDateFormat);
}

bool TNastaveniaPage::isChanged() const
{
    if (Edit_SpatnostOdDatumuVystav->text() != loadedSplatnost_
        || Edit_PolovTolerancia->text() != loadedTolerancia_
        || Edit_ImpSadDph->text() != loadedImpSadDph_)
        return true;
    QCheckBox* boxes[7];
    switchesOf(*this, boxes);
    for (int i = 0; i < 7; ++i)
        if (boxes[i]->isChecked() != loadedBoxes_[i])
            return true;
    // The date is compared as shown, to the day. It counts as a change even though its row is
    // hidden, as the last switch does.
    return DTPSystemDatum->date().toString(kDateFormat) != loadedDatum_;
}

void TNastaveniaPage::checkTolerancia()
{
    QString t = Edit_PolovTolerancia->text();
    // Cannot refuse: whatever CSettings makes of the text replaces it in the edit. checkSplatnost
    // works in the same way.
    CSettings::normalizeTolerancia(t);
    if (t != Edit_PolovTolerancia->text())
        Edit_PolovTolerancia->setText(t);
}

void TNastaveniaPage::checkSplatnost()
{
    QString t = Edit_SpatnostOdDatumuVystav->text();
    CSettings::normalizeSplatnost(t);
    if (t != Edit_SpatnostOdDatumuVystav->text())
        Edit_SpatnostOdDatumuVystav->setText(t);
}

bool TNastaveniaPage::checkImpSadDph(QString& msg, QString& code)
{
    // Unlike the two checks above, this one can refuse, and it does not alter the edit.
    if (CSettings::checkImpSadDph(Edit_ImpSadDph->text()))
        return true;
    msg = refusal(QStringLiteral("Implicitná sadzba dph: "));
    code = kCode;
    return false;
}

bool TNastaveniaPage::check(QString& msg, QString& code, QLineEdit** field)
{
    // Both of these come first because they cannot fail; the edits are thus normalised even when
    // the rate is refused below.
    checkTolerancia();
    checkSplatnost();
    if (!checkImpSadDph(msg, code)) {
        if (field)
            *field = Edit_ImpSadDph;
        return false;
    }
    return true;
}

bool TNastaveniaPage::hasCheck(const QWidget* edit) const
{
    return edit
           && (edit == Edit_SpatnostOdDatumuVystav || edit == Edit_PolovTolerancia
               || edit == Edit_ImpSadDph);
}

bool TNastaveniaPage::checkField(QLineEdit* edit, QString& msg, QString& code)
{
    // Only the last branch can give false. An edit that is not one of the three is accepted
    // unchanged.
    if (edit == Edit_PolovTolerancia)
        checkTolerancia();
    else if (edit == Edit_SpatnostOdDatumuVystav)
        checkSplatnost();
    else if (edit == Edit_ImpSadDph)
        return checkImpSadDph(msg, code);
    return true;
}

bool TNastaveniaPage::revertField(QWidget* edit)
{
    // Goes back to the value last loaded or saved. Just these two fields can be reverted; for any
    // other, Edit_ImpSadDph included, nothing is changed and false tells the caller so.
    if (edit == Edit_SpatnostOdDatumuVystav) {
        Edit_SpatnostOdDatumuVystav->setText(loadedSplatnost_);
        return true;
    }
    if (edit == Edit_PolovTolerancia) {
        Edit_PolovTolerancia->setText(loadedTolerancia_);
        return true;
    }
    return false;
}

void TNastaveniaPage::save()
{
    // All eleven values are written, changed or not, the two hidden ones included.
    CSettings::write(settings::SpatnostOdDatumuVystav, Edit_SpatnostOdDatumuVystav->text());
    CSettings::write(settings::PovolenaTolerancia, Edit_PolovTolerancia->text());
    QCheckBox* boxes[7];
    switchesOf(*this, boxes);
    for (int i = 0; i < 7; ++i)
        CSettings::writeBool(*kSwitchSettings[i], boxes[i]->isChecked());
    CSettings::write(settings::ImpSadDph, Edit_ImpSadDph->text());
    CSettings::writeSystemDatum(DTPSystemDatum->date());

    // The copies are renewed after the last write. If a write raised an exception, they would
    // still hold the old values and isChanged would go on reporting the edits as changed.
    loadedSplatnost_ = Edit_SpatnostOdDatumuVystav->text();
    loadedTolerancia_ = Edit_PolovTolerancia->text();
    loadedImpSadDph_ = Edit_ImpSadDph->text();
    for (int i = 0; i < 7; ++i)
        loadedBoxes_[i] = boxes[i]->isChecked();
    loadedDatum_ = DTPSystemDatum->date().toString(kDateFormat);
}

// ---- both pages ---------------------------------------------------------------

bool checkProgramOptions(TPredkontacneUctyPage& ucty, TNastaveniaPage& nastavenia, QString& msg,
                         QString& code, QLineEdit** field)
{
    // The pages' own check methods are not used, because the order here crosses from one page to
    // the other. These two come first and cannot refuse.
    nastavenia.checkTolerancia();
    nastavenia.checkSplatnost();
    // field may be null when the caller does not need the edit; fail always returns false, so that
    // each step below can end in one statement.
    const auto fail = [field](QLineEdit* edit) {
        if (field)
            *field = edit;
        return false;
    };
    if (!ucty.checkVystup(msg, code))
        return fail(ucty.Edit_VystupSU);
    if (!ucty.checkVstup(msg, code))
        return fail(ucty.Edit_VstupSU);
    // The rate stands between the account pairs. If both it and the deductible item's account are
    // wrong, the message is about the rate, and the last pair is not yet normalised.
    if (!nastavenia.checkImpSadDph(msg, code))
        return fail(nastavenia.Edit_ImpSadDph);
    if (!ucty.checkOdpPol(msg, code))
        return fail(ucty.Edit_OdpPolSu);
    // On success msg, code and field are left as the caller passed them, so they mean something
    // only after false.
    return true;
}
