/*
 * Lets the user pick an organisation from the list read below the database root, or add one by
 * creating its master database. nacitatZoznam reads the list into the dialog, and a name in the
 * box is turned into an entry through that copy. The outcome goes into file-level variables
 * instead of the dialog object, so the static getters still answer once the dialog is gone;
 * constructing another dialog resets them. Adding an organisation shows it in the box without
 * choosing it, so "Vybrať" still has to be clicked.
 */
#include "VyberOrganizacieU.h"
#include "OrganizacieU.h"

#include "DbCollation.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "ProgressCreateNewDBU.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The results of the last dialog, readable after it has been freed.
QString chosenName;
QString chosenIco;
// Stays false unless "Vybrať" took an entry, so closing the window counts as no choice.
bool potvrdene = false;

const QString kIcoLabel = QStringLiteral("  IČO:");
const QString kKodObceLabel = QStringLiteral("  Kód obce:");

// "12345678" passes, while "1234567" and "1234 678" do not. The IČO becomes a folder name below
// the database root, so the check has to come before a path is built from it.
bool isIco(const QString& text)
{
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    return eightDigits.match(text).hasMatch();
}

QString databaseRoot()
{
    return platform::programPath(CGlobalVar::instance().getDbRootFoldername());
}

// The organisation's IČO is current while a database of it is created.
class CurrentIco {
public:
    // The initialiser runs before the body, so previous_ holds the old IČO by the time the global
    // one is replaced.
    explicit CurrentIco(const QString& ico)
        : previous_(CGlobalVar::instance().getTxtIco())
    {
        CGlobalVar::instance().setTxtIco(ico);
    }
    // Runs on every way out of the scope, an early return or an exception included, so the old IČO
    // comes back when the creation fails as well.
    ~CurrentIco() { CGlobalVar::instance().setTxtIco(previous_); }
    // A copy would put the old IČO back a second time, at the end of its own life.
    CurrentIco(const CurrentIco&) = delete;
    CurrentIco& operator=(const CurrentIco&) = delete;

private:
    QString previous_;
};

QString errorText(int code)
{
    return CErrorText::instance().getErrorMsg(code);
}

} // namespace

QList<TOrganizacia> TFVyberOrganizacie::zoznamOrganizacii()
{
    return organizacie::zoznamOrganizacii(databaseRoot());
}

// Text that is not an IČO is turned down before the list is read. found may be null when just the
// presence matters, and it is written only on success.
bool TFVyberOrganizacie::najstOrganizaciu(const QString& ico, TOrganizacia* found)
{
    if (!isIco(ico))
        return false;
    for (const TOrganizacia& entry : zoznamOrganizacii()) {
        if (entry.ico == ico) {
            // The list is a temporary that ends with the loop, so the caller gets a copy of the
            // entry and not a pointer to it.
            if (found)
                *found = entry;
            return true;
        }
    }
    return false;
}

TFVyberOrganizacie::TFVyberOrganizacie(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FVyberOrganizacie"));
    setWindowTitle(QStringLiteral("Výber organizácie"));

    ComboBox_Organizacia = new QComboBox(this);
    ComboBox_Organizacia->setObjectName(QStringLiteral("ComboBox_Organizacia"));
    ComboBox_Organizacia->setEditable(true);
    // Typed text must not become an item: Button_PridatClick relies on the box and zoznam_ having
    // the same entries at the same indexes.
    ComboBox_Organizacia->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Organizacia->setMinimumWidth(300);
    Label_ICO = new QLabel(kIcoLabel, this);
    Label_ICO->setObjectName(QStringLiteral("Label_ICO"));
    Label_KodObce = new QLabel(kKodObceLabel, this);
    Label_KodObce->setObjectName(QStringLiteral("Label_KodObce"));
    Button_Vybrat = new QPushButton(QStringLiteral("Vybrať"), this);
    Button_Vybrat->setObjectName(QStringLiteral("Button_Vybrat"));

    auto* nova = new QGroupBox(QStringLiteral("Nová organizácia"), this);
    nova->setObjectName(QStringLiteral("GroupBox_NovaOrganizacia"));
    Edit_NoveIco = new QLineEdit(nova);
    Edit_NoveIco->setObjectName(QStringLiteral("Edit_NoveIco"));
    // Caps the length at what isIco wants; a shorter text is still possible and is caught on the
    // click.
    Edit_NoveIco->setMaxLength(8);
    Edit_NovyNazov = new QLineEdit(nova);
    Edit_NovyNazov->setObjectName(QStringLiteral("Edit_NovyNazov"));
    // The name column of the organisation record holds fifty characters.
    Edit_NovyNazov->setMaxLength(50);
    Button_Pridat = new QPushButton(QStringLiteral("Pridať"), nova);
    Button_Pridat->setObjectName(QStringLiteral("Button_Pridat"));
    auto* novaForm = new QFormLayout(nova);
    novaForm->addRow(QStringLiteral("IČO:"), Edit_NoveIco);
    novaForm->addRow(QStringLiteral("Názov:"), Edit_NovyNazov);
    novaForm->addRow(QString(), Button_Pridat);

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("  Organizacia:"), this));
    choice->addWidget(ComboBox_Organizacia, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(Label_ICO);
    layout->addWidget(Label_KodObce);
    layout->addWidget(Button_Vybrat, 0, Qt::AlignRight);
    layout->addWidget(nova);

    connect(ComboBox_Organizacia, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { ComboBox_OrganizaciaChange(text); });
    connect(Button_Vybrat, &QPushButton::clicked, this, [this] { Button_VybratClick(); });
    connect(Button_Pridat, &QPushButton::clicked, this, [this] { Button_PridatClick(); });

    // Reset before the dialog is shown, so that one closed without a choice does not hand on the
    // result of the dialog before it.
    chosenName.clear();
    chosenIco.clear();
    potvrdene = false;
    nacitatZoznam();
    // Filling an empty combo box makes its first item current. Taking that back makes the user
    // choose, and the change signal this sends switches "Vybrať" off again.
    ComboBox_Organizacia->setCurrentIndex(-1);
}

QString TFVyberOrganizacie::getNameOrganzacie()
{
    return chosenName;
}

QString TFVyberOrganizacie::getIco()
{
    return chosenIco;
}

bool TFVyberOrganizacie::getPotvrdene()
{
    return potvrdene;
}

// Replaces zoznam_ as a whole, so pointers got from entryByName earlier must not be used after
// this call. The signals are blocked because clearing and filling would run the change handler on
// a half-filled box; the state of "Vybrať" is therefore set here directly.
void TFVyberOrganizacie::nacitatZoznam()
{
    zoznam_ = zoznamOrganizacii();
    const QSignalBlocker blocker(ComboBox_Organizacia);
    ComboBox_Organizacia->clear();
    for (const TOrganizacia& entry : zoznam_)
        ComboBox_Organizacia->addItem(entry.nazov);
    Button_Vybrat->setEnabled(entryByName(ComboBox_Organizacia->currentText()) != nullptr);
    // What an empty box waits for.
    ComboBox_Organizacia->lineEdit()->setPlaceholderText(
        zoznam_.isEmpty() ? QStringLiteral("pridajte novú organizáciu") : QStringLiteral("vyberte organizáciu zo zoznamu"));
}

// The name has to match exactly, case included. The result points into zoznam_ and holds until the
// next nacitatZoznam; null means that no entry has the name.
const TOrganizacia* TFVyberOrganizacie::entryByName(const QString& name) const
{
    for (const TOrganizacia& entry : zoznam_)
        if (entry.nazov == name)
            return &entry;
    return nullptr;
}

void TFVyberOrganizacie::ComboBox_OrganizaciaChange(const QString& text)
{
    const TOrganizacia* entry = entryByName(text);
    // "Vybrať" takes only an entry of the list: an empty box or a text that
    // names none leaves nothing to take.
    Button_Vybrat->setEnabled(entry != nullptr);
    if (!entry)
        return;
    Label_ICO->setText(kIcoLabel + QLatin1Char(' ') + entry->ico);
    Label_KodObce->setText(kKodObceLabel + QLatin1Char(' ') + entry->kodObce);
}

void TFVyberOrganizacie::Button_VybratClick()
{
    // Looked up again although the button is disabled without an entry, because the method is
    // public and can be called without the button.
    const TOrganizacia* entry = entryByName(ComboBox_Organizacia->currentText());
    if (!entry) {
        showErrorBox(QStringLiteral("Organizácia: ") + errorText(1) + QStringLiteral("!"), QStringLiteral("001"),
                     this);
        ComboBox_Organizacia->setFocus();
        return;
    }
    chosenName = entry->nazov;
    chosenIco = entry->ico;
    accept();
    potvrdene = true;
}

// The checks come first and each stops with the focus on its field; nothing is created until all
// four have passed.
void TFVyberOrganizacie::Button_PridatClick()
{
    ui::guardHandler(
        this,
        [this] {
            const QString ico = Edit_NoveIco->text().trimmed();
            const QString nazov = Edit_NovyNazov->text().trimmed();
            if (!isIco(ico)) {
                showErrorBox(QStringLiteral("IČO: ") + errorText(1) + QStringLiteral(" (8 číslic)!"),
                             QStringLiteral("001"), this);
                Edit_NoveIco->setFocus();
                return;
            }
            if (nazov.isEmpty()) {
                showErrorBox(QStringLiteral("Názov: ") + errorText(1) + QStringLiteral("!"), QStringLiteral("001"),
                             this);
                Edit_NovyNazov->setFocus();
                return;
            }
            const QString root = databaseRoot();
            // A file or folder of that name is enough for a refusal, whether or not the list shows
            // it as an organisation.
            if (QFileInfo::exists(root + QLatin1Char('/') + ico)) {
                showErrorBox(QStringLiteral("IČO ") + ico + QLatin1Char(' ') + errorText(7) + QStringLiteral("!"),
                             QStringLiteral("007"), this);
                Edit_NoveIco->setFocus();
                return;
            }
            // The box finds entries by name, so a name already listed is refused.
            if (entryByName(nazov)) {
                showErrorBox(QStringLiteral("Názov: ") + errorText(15) + QStringLiteral("!"), QStringLiteral("015"),
                             this);
                Edit_NovyNazov->setFocus();
                return;
            }

            {
                // The block limits how long the new IČO is the current one: the old one is back
                // before the record is written and the list is read.
                const CurrentIco current(ico);
                // On false the handler ends with the typed IČO and name still in their fields, so
                // the user can try again.
                if (!TProgressCreateNewDB::createDatabase(
                        this, QStringLiteral("Master"),
                        QString::number(CGlobalVar::instance().getZakladneUctovnyRok())))
                    return;
            }
            {
                db::Connection master(organizacie::masterFile(root, ico));
                // The record is the row with ID 1. If the new database already has it, just Ico
                // and Nazov are replaced and its other columns keep their values.
                master.execute(db::Statement{
                    QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov) VALUES (1, ?, ?) "
                                   "ON CONFLICT(ID) DO UPDATE SET Ico = excluded.Ico, Nazov = excluded.Nazov"),
                    {ico, nazov}});
            }

            nacitatZoznam();
            Edit_NoveIco->clear();
            Edit_NovyNazov->clear();
            // Searched by IČO because the list may show the name in another form. The index serves
            // for the box too, as nacitatZoznam fills it in the order of zoznam_.
            for (int i = 0; i < zoznam_.size(); ++i) {
                if (zoznam_[i].ico == ico) {
                    ComboBox_Organizacia->setCurrentIndex(i);
                    // After the refill the first item is already current. If the new organisation
                    // is that item, setCurrentIndex changes nothing and sends no signal, so the
                    // labels and the button are updated by this call.
                    ComboBox_OrganizaciaChange(zoznam_[i].nazov);
                    break;
                }
            }
            Button_Vybrat->setFocus();
        },
        QStringLiteral("TFVyberOrganizacie.Button_PridatClick"));
}

bool TFVyberOrganizacie::chooseOrganisation(QWidget* parent, QString& ico, QString& name)
{
    TFVyberOrganizacie dialog(parent);
    ui::MessageService::instance().execDialog(dialog, QStringLiteral("FVyberOrganizacie"), dialog.windowTitle());
    // On false, ico and name keep what the caller had in them.
    if (!getPotvrdene() || getNameOrganzacie().isEmpty() || getIco().isEmpty())
        return false;
    ico = getIco();
    name = getNameOrganzacie();
    return true;
}
