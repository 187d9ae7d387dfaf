/*
 * Collects bank transfers for selected invoices in a dialog and writes them as one SEPA credit
 * transfer file (pain.001.001.03). The constructor builds the widgets, loads the payer and fills a
 * temporary work table with the recipients, which the grid shows through model_. On confirmation
 * generateXML reads the rows back from the model, checks them, builds the document in memory,
 * validates it against the schema and only then writes it; the dialog is accepted only if that
 * succeeds. Closing stores the column widths first and then drops the table, since the widths need
 * the model.
 */
#include "PrevodnyPrikaz.h"
#include "ExportPath.h"
#include "FileAccess.h"

#include "ControlTempTableU.h"
#include "DataModuleSupport.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IBANU.h"
#include "IniFile.h"
#include "ListForm.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "Refusal.h"
#include "SQLCommandU.h"
#include "SaveFile.h"
#include "ServiceU.h"
#include "WorkTableModel.h"
#include "WorkTableU.h"
#include "XmlExportDialog.h"
#include "XmlSchema.h"
#include "XmlText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

namespace {

const char* const kClass = "TFPrevodnyPrikaz";
// The namespace, the schemaLocation written in dokument and the file in kSchema all name the same
// message version. They have to change together, otherwise validate tests the order against a
// schema of another namespace.
const QString kNs = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
// Section and key of the remembered output folder. nacitatPriecinok reads them and
// BitBtn_PredkontClick writes them, so both must use the same pair.
const QString kSection = QStringLiteral("lastdirHromPrik");
const QString kKey = QStringLiteral("value");
const QString kSirky = QStringLiteral("TbPrevodnyPrikazColmunwidth.ini");
const QString kSchema = QStringLiteral("XSD/pain.001.001.03.xsd");
// Shared by the editor, which refuses longer input in spravaZmenena, and by dokument, which cuts
// once more because a message loaded from the table is not shortened on loading.
constexpr int kMaxSprava = 140;
// The SEPA rules allow 70 characters in a name although the schema itself accepts 140, so schema
// validation would not notice a longer one; dokument cuts the names of both sides to this length.
constexpr int kMaxMeno = 70;

// Gives "TFPrevodnyPrikaz.generateXML" for "generateXML", the form in which errors name the place
// they come from.
QString location(const char* method)
{
    return QString::fromLatin1(kClass) + QLatin1Char('.') + QString::fromLatin1(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// The column titles of the recipients' table, in its column order; the
// blanks widen the columns.
QStringList titulky()
{
    const QString b(QLatin1Char(' '));
    // The titles are handed over as a plain list without field names, so the hidden columns need
    // their entries too. A column added to the work table needs a title at the same position, or
    // the titles after it move to the wrong columns.
    return {QStringLiteral("SelectZoznam"),
            QStringLiteral("ID"),
            QStringLiteral("Číslo") + b.repeated(11),
            QStringLiteral("Názov") + b.repeated(17),
            QStringLiteral("Číslo účtu"),
            QStringLiteral("Kód banky"),
            QStringLiteral("IBAN") + b.repeated(30),
            QStringLiteral("BIC") + b.repeated(9),
            QStringLiteral("Suma bez DPH") + b.repeated(2),
            QStringLiteral("DPH") + b.repeated(11),
            b.repeated(8) + QStringLiteral("Celkom"),
            QStringLiteral("Var.Symbol"),
            QStringLiteral("Špec.Symbol"),
            QStringLiteral("Konš.S."),
            QStringLiteral("Referencia platiteľa") + b.repeated(14),
            QStringLiteral("Comment"),
            QStringLiteral("ObchPartn_FK")};
}

const QStringList& skryteStlpce()
{
    // Hidden does not mean unused: prijemcovia reads Comment and ObchPartn_FK through the model,
    // and the memo below the grid shows Comment of the current row. Removing these columns from
    // the table would break both.
    static const QStringList s{QStringLiteral("SelectZoznam"), QStringLiteral("ID"), QStringLiteral("SumBezDph"),
                               QStringLiteral("SumaDph"), QStringLiteral("Comment"),
                               QStringLiteral("ObchPartn_FK")};
    return s;
}

// The first n characters, a surrogate pair never split.
QString prvych(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    // Lengths count UTF-16 units. If unit n is the first half of a pair, the cut moves one to the
    // left: with n = 70 and a pair in units 70 and 71 the result has 69 units. Half a pair is not
    // valid text and could not be written to the XML.
    int k = n;
    if (k > 0 && text.at(k - 1).isHighSurrogate())
        --k;
    return text.left(k);
}

// Whole cents as "0.00", '.' as separator, no thousands separator.
QString sumaText(qint64 centy)
{
    // The sign is split off first because integer division would lose it for small amounts: -5
    // gives a = 5, then "0" and "05", thus "-0.05", while -5 / 100 is plain 0. 1234567 gives
    // "12345.67".
    const qint64 a = centy < 0 ? -centy : centy;
    return (centy < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The amount of a text, in whole cents; 0 when it is no number.
qint64 centyTextu(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? CService::centyDesatinne(v) : 0;
}

// The form the schema gives a BIC: bank and country in letters, a location
// whose characters are not "0"/"1" and "O" in the places the register
// reserves, an optional branch.
bool bicPlatny(const QString& bic)
{
    // Accepts 8 or 11 characters: "ABCDSK22" and "ABCDSK22XXX" match, "ABCDSK12" fails on the "1"
    // in place 7 and "ABCDSK2O" on the letter "O" in place 8. Only capitals match, which is why
    // the callers trim and upper-case the text first.
    static const QRegularExpression re(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9](?:[A-Z0-9]{3})?$"));
    return re.match(bic).hasMatch();
}

// An empty text counts as invalid here. The callers test for empty beforehand so that they can
// report a missing IBAN apart from a wrong one.
bool ibanPlatny(const QString& iban)
{
    return !iban.isEmpty() && CIBAN::CheckIBAN(iban, false);
}

// "/VS…", "/SS…", "/KS…", each only while the text stays below 35 characters.
QString endToEndId(const QString& vs, const QString& ss, const QString& ks)
{
    QString id;
    // A part that would reach 35 characters is left out whole, never cut, and a shorter one after
    // it may still fit. Symbols of 10, 10 and 4 digits give 13 + 13 + 7 = 33 characters, so all
    // three go in. The order VS, SS, KS decides which symbol wins when space is short.
    for (const QString& cast : {QStringLiteral("/VS") + vs, QStringLiteral("/SS") + ss, QStringLiteral("/KS") + ks})
        if (id.size() + cast.size() < 35)
            id += cast;
    // The schema wants at least one character; the SEPA rules name this text.
    return id.isEmpty() ? QStringLiteral("NOTPROVIDED") : id;
}

// A text that carries a control character: the fault, named; else empty.
// The message to the recipient may hold line breaks.
QString riadiaciZnak(const QString& pole, const QString& text, bool riadky = false)
{
    // controlCharacter gives the position of the first offending character or a negative number.
    // The check is needed before the document is built, since XML 1.0 cannot hold most control
    // characters, and here the field can still be named as the user sees it.
    const qsizetype at = xml::controlCharacter(text, riadky);
    return at < 0 ? QString()
                  : QStringLiteral("pole \"%1\" obsahuje %2.").arg(pole, xml::controlCharacterText(text, at));
}

// What the form calls an element of the order (its path below PmtInf or GrpHdr).
QString popisPrvku(const QString& cesta)
{
    // Keys are the element paths that chybaSchemy makes by dropping the first three levels, for
    // example "CdtTrfTxInf/Cdtr/Nm" for the recipient's name. An element that dokument starts to
    // write should get its entry here.
    static const QHash<QString, QString> popisy{
        {QStringLiteral("MsgId"), QStringLiteral("Identifikácia príkazu")},
        {QStringLiteral("CreDtTm"), QStringLiteral("Dátum vystavenia")},
        {QStringLiteral("NbOfTxs"), QStringLiteral("Počet platieb")},
        {QStringLiteral("CtrlSum"), QStringLiteral("Celková suma")},
        {QStringLiteral("InitgPty/Nm"), QStringLiteral("Meno")},
        {QStringLiteral("PmtInfId"), QStringLiteral("Identifikácia platby")},
        {QStringLiteral("ReqdExctnDt"), QStringLiteral("Dátum splatnosti")},
        {QStringLiteral("Dbtr/Nm"), QStringLiteral("Meno platiteľa")},
        {QStringLiteral("DbtrAcct/Id/IBAN"), QStringLiteral("IBAN platiteľa")},
        {QStringLiteral("DbtrAgt/FinInstnId/BIC"), QStringLiteral("BIC platiteľa")},
        {QStringLiteral("CdtTrfTxInf/PmtId/EndToEndId"), QStringLiteral("Referencia platiteľa")},
        {QStringLiteral("CdtTrfTxInf/Amt/InstdAmt"), QStringLiteral("Celkom")},
        {QStringLiteral("CdtTrfTxInf/CdtrAgt/FinInstnId/BIC"), QStringLiteral("BIC")},
        {QStringLiteral("CdtTrfTxInf/Cdtr/Nm"), QStringLiteral("Názov")},
        {QStringLiteral("CdtTrfTxInf/CdtrAcct/Id/IBAN"), QStringLiteral("IBAN")},
        {QStringLiteral("CdtTrfTxInf/RmtInf/Ustrd"), QStringLiteral("Správa pre príjemcu")},
    };
    // A path without an entry is returned as it is, so the message still names the element.
    return popisy.value(cesta, cesta);
}

// Looks a field up without regard to letter case, which QVariantMap::value cannot do; hence the
// walk through the map. A missing field gives an empty text, just like a NULL, and chyby then
// reports it where the field is required.
QString hodnota(const QVariantMap& zaznam, const QString& pole)
{
    for (auto it = zaznam.constBegin(); it != zaznam.constEnd(); ++it)
        if (it.key().compare(pole, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return QString();
}

} // namespace

TFPrevodnyPrikaz::TFPrevodnyPrikaz(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FPrevodnyPrikaz"));
    setWindowTitle(QStringLiteral("Hromadný príkaz na úhradu "));
    // The order matters: FormCreate writes into the edits and attaches a model to the grid, so the
    // widgets must exist. The folder comes last and depends on neither the payer nor the
    // recipients.
    buildWidgets();
    FormCreate();
    ui::guardHandler(this, [this] { nacitatPriecinok(); }, location("FormActivate"));
}

TFPrevodnyPrikaz::~TFPrevodnyPrikaz()
{
    // An exception leaving a destructor would end the program. After a normal close FormClose has
    // already dropped the table, and the call finds nothing to do; it matters when the dialog is
    // destroyed without having gone through done.
    try {
        zrusitTabulku();
    } catch (...) {
        // The connection drops its temporary tables when it closes.
    }
}

// Returns the dialog's result: Accepted only after generateXML has written the file, Rejected
// after "Zamietnuť" or closing the window.
int TFPrevodnyPrikaz::execModal()
{
    return ui::MessageService::instance().execDialog(*this, QString::fromLatin1(kClass), QString());
}

// ---- widgets -------------------------------------------------------------------

void TFPrevodnyPrikaz::buildWidgets()
{
    resize(960, 640);

    // The object gets its parent at once, so Qt deletes it with the dialog and no member needs
    // deleting by hand. The payer's data are read-only; of the payer's edits only the two dates
    // and the place can be typed into.
    auto edit = [](QWidget* parent, const char* name, bool readOnly) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        return e;
    };
    auto label = [](QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };

    // Payer.
    GroupBox_Platitel = new QGroupBox(QStringLiteral("Platiteľ "), this);
    GroupBox_Platitel->setObjectName(QStringLiteral("GroupBox_Platitel"));
    Edit_Meno = edit(GroupBox_Platitel, "Edit_Meno", true);
    Edit_Ico = edit(GroupBox_Platitel, "Edit_Ico", true);
    Edit_Account = edit(GroupBox_Platitel, "Edit_Account", true);
    Edit_Code = edit(GroupBox_Platitel, "Edit_Code", true);
    Edit_Bic = edit(GroupBox_Platitel, "Edit_Bic", true);
    Edit_Iban = edit(GroupBox_Platitel, "Edit_Iban", true);
    Edit_Mena = edit(GroupBox_Platitel, "Edit_Mena", true);
    // The currency is fixed: dokument writes "EUR" itself and does not read this edit.
    Edit_Mena->setText(QStringLiteral("EUR"));
    Edit_CelkomSuma = edit(GroupBox_Platitel, "Edit_CelkomSuma", true);
    Edit_CelkomSuma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit_DtSplatnost = edit(GroupBox_Platitel, "Edit_DtSplatnost", false);
    Edit_DtVystav = edit(GroupBox_Platitel, "Edit_DtVystav", false);
    Edit_Miesto = edit(GroupBox_Platitel, "Edit_Miesto", false);
    auto* platitel = new QGridLayout(GroupBox_Platitel);
    const struct {
        const char* name;
        const char* text;
        QLineEdit* edit;
        int row, column;
    } polia[] = {
        {"Label_Meno", "Meno:", Edit_Meno, 0, 0},
        {"Label_Ico", "IČO:", Edit_Ico, 1, 0},
        {"Label_Account", "Číslo účtu:", Edit_Account, 2, 0},
        {"Label_Code", "Kód banky:", Edit_Code, 3, 0},
        {"Label_Bic", "BIC:", Edit_Bic, 0, 1},
        {"Label_Iban", "IBAN:", Edit_Iban, 1, 1},
        {"Label_Mena", "Mena", Edit_Mena, 2, 1},
        {"Label_CelkomSuma", "Celková suma:", Edit_CelkomSuma, 3, 1},
        {"Label_DtSplatnost", "Dátum splatnosti:", Edit_DtSplatnost, 0, 2},
        {"Label_DtVystav", "Dátum vystavenia:", Edit_DtVystav, 1, 2},
        {"Label_Miesto", "Miesto:", Edit_Miesto, 2, 2},
    };
    // Each logical column takes two grid columns, the label and its edit: "Dátum vystavenia:" with
    // row 1 and column 2 lands in grid columns 4 and 5. The stretches below therefore go to the
    // odd columns 1, 3 and 5, where the edits are.
    for (const auto& p : polia) {
        platitel->addWidget(label(GroupBox_Platitel, p.name, QString::fromUtf8(p.text), p.edit), p.row, p.column * 2);
        platitel->addWidget(p.edit, p.row, p.column * 2 + 1);
    }
    platitel->setColumnStretch(1, 3);
    platitel->setColumnStretch(3, 2);
    platitel->setColumnStretch(5, 1);

    // Recipients.
    GroupBox_Prijemca = new QGroupBox(QStringLiteral("Príjemca"), this);
    GroupBox_Prijemca->setObjectName(QStringLiteral("GroupBox_Prijemca"));
    DBGrid_Prijemca = new ui::ListGrid(GroupBox_Prijemca);
    DBGrid_Prijemca->setObjectName(QStringLiteral("DBGrid_Prijemca"));
    DBGrid_Prijemca->setEnterActivates(false);
    DBMemo1 = new QPlainTextEdit(GroupBox_Prijemca);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setTabChangesFocus(true);
    DBMemo1->setFixedHeight(DBMemo1->fontMetrics().height() * 3 + 12);
    // Stays disabled until riadokZmeneny finds a current row, because a message typed without one
    // would have nowhere to be stored.
    DBMemo1->setEnabled(false);
    auto* prijemca = new QVBoxLayout(GroupBox_Prijemca);
    prijemca->addWidget(DBGrid_Prijemca, 1);
    prijemca->addWidget(label(GroupBox_Prijemca, "Label_Sprava", QStringLiteral("Správa pre príjemcu:"), DBMemo1));
    prijemca->addWidget(DBMemo1);

    // The file.
    GroupBox_XmlSubor = new QGroupBox(QStringLiteral("XML súbor"), this);
    GroupBox_XmlSubor->setObjectName(QStringLiteral("GroupBox_XmlSubor"));
    Edit_CestaKSuboreXML = edit(GroupBox_XmlSubor, "Edit_CestaKSuboreXML", true);
    BitBtn_Predkont = new QPushButton(GroupBox_XmlSubor);
    BitBtn_Predkont->setObjectName(QStringLiteral("BitBtn_Predkont"));
    BitBtn_Predkont->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn_Predkont->setAutoDefault(false);
    Edit_MenoSuboruXml = edit(GroupBox_XmlSubor, "Edit_MenoSuboruXml", true);
    auto* subor = new QGridLayout(GroupBox_XmlSubor);
    subor->addWidget(label(GroupBox_XmlSubor, "Label_Cesta", QStringLiteral("Cesta:"), Edit_CestaKSuboreXML), 0, 0);
    subor->addWidget(Edit_CestaKSuboreXML, 0, 1);
    subor->addWidget(BitBtn_Predkont, 0, 2);
    subor->addWidget(label(GroupBox_XmlSubor, "Label_MenoSuboru", QStringLiteral("Meno:"), Edit_MenoSuboruXml), 1, 0);
    subor->addWidget(Edit_MenoSuboruXml, 1, 1);
    subor->setColumnStretch(1, 1);

    // Enter in an edit must not confirm the order.
    BitBtn_Ulozit = new QPushButton(QStringLiteral("Potvrdiť"), this);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Ulozit->setAutoDefault(false);
    BitBtn_Cancel = new QPushButton(QStringLiteral("Zamietnuť"), this);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    BitBtn_Cancel->setAutoDefault(false);
    auto* tlacidla = new QHBoxLayout;
    tlacidla->addStretch(1);
    tlacidla->addWidget(BitBtn_Ulozit);
    tlacidla->addWidget(BitBtn_Cancel);

    auto* hlavny = new QVBoxLayout(this);
    hlavny->addWidget(GroupBox_Platitel);
    hlavny->addWidget(GroupBox_Prijemca, 1);
    hlavny->addWidget(GroupBox_XmlSubor);
    hlavny->addLayout(tlacidla);

    connect(BitBtn_Predkont, &QPushButton::clicked, this,
            [this] { ui::guardHandler(this, [this] { BitBtn_PredkontClick(); }, location("BitBtn_PredkontClick")); });
    // Not wrapped in guardHandler like the folder button: generateXML catches its exceptions
    // itself and answers with false.
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { BitBtn_UlozitClick(); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Where the last change was made, for the text that does not fit.
    connect(DBMemo1->document(), &QTextDocument::contentsChange, this,
            [this](int position, int /*charsRemoved*/, int charsAdded) {
                // Only remembered here, not acted upon. QTextDocument emits contentsChange before
                // the contentsChanged that leads to textChanged, so spravaZmenena finds the values
                // of the very change it handles.
                zmenaPozicia_ = position;
                zmenaPridane_ = charsAdded;
            });
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] { spravaZmenena(); });
}

// ---- filling ---------------------------------------------------------------------

void TFPrevodnyPrikaz::FormCreate()
{
    // "dd.MM.yyyy" must stay a form that CService::parseDate reads, since chyby and dokument parse
    // the texts of these edits again.
    const QString dnes = CGlobalVar::instance().today().toString(QStringLiteral("dd.MM.yyyy"));
    Edit_DtSplatnost->setText(dnes);
    Edit_DtVystav->setText(dnes);
    Edit_CelkomSuma->setText(sumaText(0));
    // The two loads have a guard each and need nothing from one another. The total was set to
    // "0.00" before them, so the edit shows a number even when the recipients do not load.
    ui::guardHandler(this, [this] { nacitatPlatitela(); }, location("FormCreate"));
    ui::guardHandler(this, [this] { naplnitPrijemcov(); }, location("FormCreate"));
}

void TFPrevodnyPrikaz::nacitatPlatitela()
{
    const QVariantMap z = DM_AdsMaster().loadZakladParam();
    Edit_Meno->setText(hodnota(z, QStringLiteral("Nazov")));
    Edit_Ico->setText(hodnota(z, QStringLiteral("Ico")));
    Edit_Account->setText(hodnota(z, QStringLiteral("Account")));
    Edit_Code->setText(hodnota(z, QStringLiteral("Code")));
    Edit_Bic->setText(hodnota(z, QStringLiteral("Bic")));
    Edit_Iban->setText(hodnota(z, QStringLiteral("Iban")));
    Edit_Miesto->setText(hodnota(z, QStringLiteral("Obec")));
}

// Builds the work table, has it filled from the selected invoices, normalises its amounts and
// attaches the grid. Whenever it fails, zrusitTabulku leaves model_ null, and generateXML takes
// that as "recipients not loaded", which it tells apart from a loaded but empty table.
void TFPrevodnyPrikaz::naplnitPrijemcov()
{
    db::Connection& conn = connection();
    const QString nazov = CGlobalVar::instance().getTempPrevodnyPrikazAdsTableName();
    try {
        // A table an earlier form left behind would stop the new one.
        datamodule::dropWorkTable(conn, nazov);
        WorkTable* tb = CControlTempTable::instance().CreateAdsTablePrevodnyPrikaz(conn, this, nazov);
        // Stored in the member before the check, so that zrusitTabulku also disposes of an object
        // whose table was not created.
        tabulka_ = tb;
        if (!tb || !tb->exists()) {
            zrusitTabulku(); // the creator has shown why
            return;
        }
        db::Query faktury =
            sqlcmd::openQuery(conn, CSQLCommand::instance().getPrevodnyPrikazFaktury(
                                        CGlobalVar::instance().getSelectedDbGridRowList()));
        double celkomSum = 0;
        const bool naplnene = CControlTempTable::instance().setAdsTablePrevodnyPrikaz(faktury, tb, celkomSum, QString());
        // SQLite drops no table while a statement of the connection still reads.
        faktury.reset();
        if (!naplnene) {
            // Shown by the filler; never an order of only some of the invoices.
            zrusitTabulku();
            return;
        }

        // Each amount as "0.00" of its cents: what the grid shows is what the file gets.
        QList<QPair<qint64, QString>> sumy;
        // The total is added up in whole cents from the same values that are written back, so it
        // equals the sum of the rows exactly; adding doubles could drift. "120.5" becomes 12050
        // cents and is stored as "120.50".
        qint64 celkom = 0;
        {
            // The rows are read to the end into a list and the query leaves its scope before the
            // first UPDATE. Changing a table in SQLite while a SELECT on it is still being stepped
            // leaves it undefined whether that SELECT sees the changed rows.
            db::Query q(conn, QStringLiteral("SELECT rowid, SumSDph FROM %1").arg(tb->sqlName()));
            while (q.next()) {
                const qint64 c = centyTextu(q.asString(1));
                celkom += c;
                sumy.append({q.asInt64(0), sumaText(c)});
            }
        }
        {
            db::Transaction t(conn);
            db::Query u(conn, QStringLiteral("UPDATE %1 SET SumSDph = ? WHERE rowid = ?").arg(tb->sqlName()));
            for (const auto& [rowid, text] : sumy) {
                // The binding order follows the placeholders: first the new amount, then the rowid
                // that the SELECT above returned for that row.
                u.bindAll({text, rowid});
                u.execute();
            }
            t.commit();
        }
        Edit_CelkomSuma->setText(sumaText(celkom));
        nastavitGrid();
    } catch (...) {
        zrusitTabulku();
        // Cleaned up first, then passed on to the guardHandler in FormCreate.
        throw;
    }
}

void TFPrevodnyPrikaz::nastavitGrid()
{
    model_ = new ui::WorkTableModel(tabulka_->connection(), tabulka_->tableName(), this);
    DBGrid_Prijemca->setModel(model_);
    CService::SetDBGridColumn(titulky(), DBGrid_Prijemca);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString field = model_->fieldName(c);
        // The width must be taken before the column is hidden, because Qt reports 0 for a hidden
        // one, and before readColumnWidths below puts the user's saved widths in place of those
        // made by the titles.
        DBGrid_Prijemca->setDesignWidth(c, DBGrid_Prijemca->columnWidth(c));
        DBGrid_Prijemca->setColumnHidden(c, skryteStlpce().contains(field, Qt::CaseInsensitive));
        if (field.compare(QLatin1String("SumSDph"), Qt::CaseInsensitive) == 0)
            model_->setColumnAlignment(c, Qt::AlignRight);
    }
    ui::readColumnWidths(DBGrid_Prijemca, kSirky);
    // setModel gives the view a new selection model, so this connection can only be made after it;
    // made earlier it would hang on an object the grid no longer uses.
    connect(DBGrid_Prijemca->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { riadokZmeneny(); });
    if (model_->rowCount() > 0) {
        // Starts in the visible invoice number. qMax turns a negative index of a field that is not
        // found into column 0, so a row becomes current in any case.
        const int stlpec = model_->fieldIndex(QStringLiteral("Cislo"));
        DBGrid_Prijemca->selectionModel()->setCurrentIndex(
            model_->index(0, qMax(0, stlpec)), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Needed for an empty table, where no current row is set and no signal comes: it clears and
    // disables the memo. With rows it merely repeats what the signal has done.
    riadokZmeneny();
}

// Releases in the reverse order of creation and may be called repeatedly, as null members are
// skipped. The model goes first because it reads the table that is about to be dropped, and the
// grid lets go of the model before it is deleted.
void TFPrevodnyPrikaz::zrusitTabulku()
{
    if (model_) {
        DBGrid_Prijemca->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    if (tabulka_) {
        WorkTable* tb = tabulka_;
        // Cleared before drop, so that if drop throws, a later call, for example from the
        // destructor, does not try the same table again.
        tabulka_ = nullptr;
        tb->drop();
        delete tb;
    }
    DBMemo1->setEnabled(false);
}

// ---- the message to the recipient -------------------------------------------------

void TFPrevodnyPrikaz::riadokZmeneny()
{
    const int row = model_ ? DBGrid_Prijemca->currentIndex().row() : -1;
    // setPlainText emits textChanged like typing does. The flag keeps spravaZmenena from storing
    // the text just loaded back into the row, or from shortening a long message merely because its
    // row was visited.
    nacitavamSpravu_ = true;
    DBMemo1->setPlainText(row >= 0 ? model_->value(row, QStringLiteral("Comment")).toString() : QString());
    nacitavamSpravu_ = false;
    DBMemo1->setEnabled(row >= 0);
}

// Keeps the message within kMaxSprava and stores it in the current row after each change. Too long
// a text is not stored directly: the excess is removed, the removal triggers this method again,
// and that inner call stores the result.
void TFPrevodnyPrikaz::spravaZmenena()
{
    // Copied into locals before anything else, because removeSelectedText below changes the
    // document and overwrites both members in the nested call.
    const int position = zmenaPozicia_;
    const int charsAdded = zmenaPridane_;
    if (nacitavamSpravu_)
        return;
    const QString text = DBMemo1->toPlainText();
    const int navyse = int(text.size()) - kMaxSprava;
    if (navyse > 0) {
        // What does not fit is refused: the end of what was just typed or pasted goes.
        const int koniec = qMin<int>(position + charsAdded, int(text.size()));
        // Takes the excess from the end of the inserted part, so older text after it stays.
        // Pasting 10 characters at position 20 into 135 gives 145, navyse 5, koniec 30 and
        // zaciatok 25: characters 25 to 29 go and 140 remain.
        int zaciatok = qMax(position, koniec - navyse);
        QTextCursor kurzor(DBMemo1->document());
        if (koniec - zaciatok < navyse) {
            // The insertion is shorter than the excess, which happens when the stored message was
            // already too long. Typing 1 character into 150 gives navyse 11, but only 1 was added;
            // then everything after the first 140 goes, or after 139 if the cut would split a
            // surrogate pair.
            zaciatok = int(prvych(text, kMaxSprava).size());
            kurzor.movePosition(QTextCursor::End);
            kurzor.setPosition(zaciatok, QTextCursor::KeepAnchor);
        } else {
            kurzor.setPosition(zaciatok);
            kurzor.setPosition(koniec, QTextCursor::KeepAnchor);
        }
        // The removal changes the document again and that change is stored.
        kurzor.removeSelectedText();
        QTextCursor c = DBMemo1->textCursor();
        // characterCount includes the closing paragraph separator, so the last valid cursor
        // position is one less. The cursor ends where the text was cut, so that typing goes on
        // there.
        c.setPosition(qMin(zaciatok, DBMemo1->document()->characterCount() - 1));
        DBMemo1->setTextCursor(c);
        // The nested call has already stored the shortened text; going on would store the long one
        // from the local variable over it.
        return;
    }
    const int row = model_ ? DBGrid_Prijemca->currentIndex().row() : -1;
    if (row < 0)
        return;
    ui::guardHandler(
        this, [&] { model_->setStoredValue(model_->rowIdAt(row), QStringLiteral("Comment"), text); },
        location("DBMemo1Change"));
}

// ---- folder and name ----------------------------------------------------------------

void TFPrevodnyPrikaz::nacitatPriecinok()
{
    // The member keeps the bare prefix to which generateXML adds the time and ".xml". The edit
    // only shows the pattern with "*", as the final name is not known before the file is written.
    EditMenoSuboruXmlText = QStringLiteral("sct_") + CGlobalVar::instance().getTxtIco();
    Edit_MenoSuboruXml->setText(EditMenoSuboruXmlText + QStringLiteral("*.xml"));
    QString priecinok =
        ini::IniFile(CGlobalVar::instance().getDialogIniFile()).readString(kSection, kKey).trimmed();
    if (priecinok.isEmpty()) {
        // Beside the program, not wherever the process was started.
        // One that cannot be made is named on "Potvrdiť", with what to do.
        priecinok = QDir(platform::programFolder()).filePath(QStringLiteral("HromadnyPrikazXML"));
        platform::makeFolders(priecinok);
    }
    // The default folder is used but not written to the ini file; only a folder chosen by the user
    // is remembered.
    EditCestaKSuboreXMLText = priecinok;
    zobrazitPriecinok();
}

// The edit shows a shortened picture of the path and must not be read back; the full path lives in
// EditCestaKSuboreXMLText. Eliding on the left keeps the last folders visible, and the tool tip
// holds the whole path.
void TFPrevodnyPrikaz::zobrazitPriecinok()
{
    const QString cesta = QDir::toNativeSeparators(EditCestaKSuboreXMLText);
    Edit_CestaKSuboreXML->setToolTip(cesta);
    const int sirka = qMax(0, Edit_CestaKSuboreXML->contentsRect().width() - 8);
    Edit_CestaKSuboreXML->setText(Edit_CestaKSuboreXML->fontMetrics().elidedText(cesta, Qt::ElideLeft, sirka));
}

void TFPrevodnyPrikaz::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The elided text depends on the width of the edit, so it is made anew on every resize and, in
    // showEvent, once the layout has given the edit its size.
    zobrazitPriecinok();
}

void TFPrevodnyPrikaz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    zobrazitPriecinok();
}

void TFPrevodnyPrikaz::BitBtn_PredkontClick()
{
    QFileDialog dialog(this, QStringLiteral("Uložiť údaje"), EditCestaKSuboreXMLText);
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (ui::MessageService::instance().execDialog(dialog, QStringLiteral("FolderDialog"), dialog.windowTitle())
        != QDialog::Accepted)
        return;
    // Cancelling or an empty choice leaves both the current folder and the remembered one as they
    // were.
    const QStringList vybrane = dialog.selectedFiles();
    if (vybrane.isEmpty() || vybrane.constFirst().trimmed().isEmpty())
        return;
    EditCestaKSuboreXMLText = vybrane.constFirst();
    zobrazitPriecinok();
    ui::rememberValue(CGlobalVar::instance().getDialogIniFile(), kSection, kKey, EditCestaKSuboreXMLText);
}

// ---- the file ---------------------------------------------------------------------------

QList<TFPrevodnyPrikaz::Prijemca> TFPrevodnyPrikaz::prijemcovia() const
{
    QList<Prijemca> out;
    if (!model_)
        return out;
    auto text = [this](int row, const char* field) {
        return model_->value(row, QString::fromLatin1(field)).toString();
    };
    for (int r = 0; r < model_->rowCount(); ++r) {
        Prijemca p;
        p.cislo = text(r, "Cislo");
        p.nazov = text(r, "Nazov").trimmed();
        p.obchPartner = text(r, "ObchPartn_FK");
        // The bank data are normalised here once, so that what chyby tests is what dokument
        // writes. The payer's data come from the edits instead, and both methods apply the same
        // conversion to them; a change to one needs the same change in the other.
        p.iban = CIBAN::electronicForm(text(r, "Iban").trimmed());
        p.bic = text(r, "Bic").trimmed().toUpper();
        p.centy = centyTextu(text(r, "SumSDph"));
        p.varSymb = text(r, "VarSymb");
        p.specSymb = text(r, "SpecSymb");
        p.konsSymb = text(r, "KonsSymb");
        p.sprava = text(r, "Comment");
        out.append(p);
    }
    return out;
}

// Gathers the faults of the payer and of every recipient instead of stopping at the first, so the
// user can correct them in one go. An empty result is the precondition of dokument, which uses the
// dates, IBANs and amounts without testing them again.
QStringList TFPrevodnyPrikaz::chyby(const QList<Prijemca>& rows) const
{
    QStringList out;
    if (Edit_Meno->text().trimmed().isEmpty())
        out << QStringLiteral("Platiteľ: chýba meno.");
    const QString iban = CIBAN::electronicForm(Edit_Iban->text().trimmed());
    if (iban.isEmpty())
        out << QStringLiteral("Platiteľ: chýba IBAN.");
    else if (!ibanPlatny(iban))
        out << QStringLiteral("Platiteľ: IBAN \"%1\" nie je platný.").arg(iban);
    const QString bic = Edit_Bic->text().trimmed().toUpper();
    // The payer's BIC is required because dokument always writes it. A recipient may lack one, so
    // below only a BIC that is filled in is tested.
    if (bic.isEmpty())
        out << QStringLiteral("Platiteľ: chýba BIC.");
    else if (!bicPlatny(bic))
        out << QStringLiteral("Platiteľ: BIC \"%1\" nie je platný.").arg(bic);
    if (!CService::parseDate(Edit_DtVystav->text().trimmed()).isValid())
        out << QStringLiteral("Dátum vystavenia \"%1\" nie je platný dátum.").arg(Edit_DtVystav->text());
    if (!CService::parseDate(Edit_DtSplatnost->text().trimmed()).isValid())
        out << QStringLiteral("Dátum splatnosti \"%1\" nie je platný dátum.").arg(Edit_DtSplatnost->text());
    if (const QString z = riadiaciZnak(QStringLiteral("Meno"), Edit_Meno->text()); !z.isEmpty())
        out << QStringLiteral("Platiteľ: ") + z;

    for (const Prijemca& p : rows) {
        // Names the invoice in front of each fault. Without a partner name the partner's number
        // stands in, so the row can still be found.
        const QString kto = QStringLiteral("Faktúra %1, %2: ")
                                .arg(p.cislo, p.nazov.isEmpty() ? QStringLiteral("partner č. ") + p.obchPartner
                                                                : p.nazov);
        if (p.nazov.isEmpty())
            out << kto + QStringLiteral("chýba názov príjemcu.");
        if (p.iban.isEmpty())
            out << kto + QStringLiteral("chýba IBAN.");
        else if (!ibanPlatny(p.iban))
            out << kto + QStringLiteral("IBAN \"%1\" nie je platný.").arg(p.iban);
        if (!p.bic.isEmpty() && !bicPlatny(p.bic))
            out << kto + QStringLiteral("BIC \"%1\" nie je platný.").arg(p.bic);
        // Catches zero and negative amounts as well as texts that are no number, which centyTextu
        // has turned into 0. A single such row stops the whole order, so no invoice drops out
        // unnoticed.
        if (p.centy <= 0)
            out << kto + QStringLiteral("suma na úhradu %1 nie je kladná.").arg(sumaText(p.centy));
        for (const auto& [pole, text] : {std::pair{QStringLiteral("Názov"), p.nazov},
                                         std::pair{QStringLiteral("Var.Symbol"), p.varSymb},
                                         std::pair{QStringLiteral("Špec.Symbol"), p.specSymb},
                                         std::pair{QStringLiteral("Konš.S."), p.konsSymb}})
            if (const QString z = riadiaciZnak(pole, text); !z.isEmpty())
                out << kto + z;
        // The only field that may hold line breaks, as it comes from a memo of several lines; the
        // last argument permits them.
        if (const QString z = riadiaciZnak(QStringLiteral("Správa pre príjemcu"), p.sprava, true); !z.isEmpty())
            out << kto + z;
    }
    return out;
}

// Writes the order into memory, so that it can be validated before a file exists. The schema
// prescribes the sequence of the elements, so moving a block makes chybaSchemy refuse the result.
// Each recipient gets a PmtInf of its own with exactly one transfer; chybaSchemy depends on this
// when it maps the n-th PmtInf to the n-th row.
QByteArray TFPrevodnyPrikaz::dokument(const QList<Prijemca>& rows) const
{
    const QDateTime vytvorene = CGlobalVar::instance().now();
    const QString meno = prvych(Edit_Meno->text().trimmed(), kMaxMeno);
    const QString ico = Edit_Ico->text();
    const QString iban = CIBAN::electronicForm(Edit_Iban->text().trimmed());
    const QString bic = Edit_Bic->text().trimmed().toUpper();
    const QDate vystavenie = CService::parseDate(Edit_DtVystav->text().trimmed());
    const QDate splatnost = CService::parseDate(Edit_DtSplatnost->text().trimmed());
    qint64 celkom = 0;
    for (const Prijemca& p : rows)
        celkom += p.centy;

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Document"));
    // The namespace declarations and the attribute belong to the start tag of Document and have to
    // be written before its first child, while the writer still holds that tag open.
    xml.writeDefaultNamespace(kNs);
    xml.writeNamespace(kXsi, QStringLiteral("xsi"));
    xml.writeAttribute(kXsi, QStringLiteral("schemaLocation"), kNs + QStringLiteral(" pain.001.001.03.xsd"));
    xml.writeStartElement(QStringLiteral("CstmrCdtTrfInitn"));

    xml.writeStartElement(QStringLiteral("GrpHdr"));
    // The identification mixes the payer's number and account with the clock down to the second,
    // so orders of one account made in different seconds differ. The creation date below is the
    // one from the form, with midnight as its time.
    xml.writeTextElement(QStringLiteral("MsgId"),
                         CService::MD5(ico + Edit_Account->text()
                                       + vytvorene.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
    xml.writeTextElement(QStringLiteral("CreDtTm"),
                         vystavenie.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"));
    // The number of rows and the total repeat what the payments below contain. Both come from the
    // same list in whole cents, so CtrlSum equals the sum of the InstdAmt values to the cent.
    xml.writeTextElement(QStringLiteral("NbOfTxs"), QString::number(rows.size()));
    xml.writeTextElement(QStringLiteral("CtrlSum"), sumaText(celkom));
    xml.writeStartElement(QStringLiteral("InitgPty"));
    xml.writeTextElement(QStringLiteral("Nm"), meno);
    xml.writeEndElement(); // InitgPty
    xml.writeEndElement(); // GrpHdr

    int poradie = 0;
    for (const Prijemca& p : rows) {
        const QString suma = sumaText(p.centy);
        xml.writeStartElement(QStringLiteral("PmtInf"));
        // The counter goes into the hash so that two invoices paid to the same account in one
        // order do not share an identification. It is raised before use and thus starts at 1.
        xml.writeTextElement(QStringLiteral("PmtInfId"), CService::MD5(iban + p.iban + QString::number(++poradie)));
        xml.writeTextElement(QStringLiteral("PmtMtd"), QStringLiteral("TRF"));
        xml.writeTextElement(QStringLiteral("NbOfTxs"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("CtrlSum"), suma);
        xml.writeTextElement(QStringLiteral("ReqdExctnDt"), splatnost.toString(QStringLiteral("yyyy-MM-dd")));
        xml.writeStartElement(QStringLiteral("Dbtr"));
        xml.writeTextElement(QStringLiteral("Nm"), meno);
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("DbtrAcct"));
        xml.writeStartElement(QStringLiteral("Id"));
        xml.writeTextElement(QStringLiteral("IBAN"), iban);
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("Ccy"), QStringLiteral("EUR"));
        xml.writeEndElement(); // DbtrAcct
        xml.writeStartElement(QStringLiteral("DbtrAgt"));
        xml.writeStartElement(QStringLiteral("FinInstnId"));
        xml.writeTextElement(QStringLiteral("BIC"), bic);
        xml.writeEndElement();
        xml.writeEndElement(); // DbtrAgt
        // SLEV leaves the sharing of charges to the rules of the service level, which is SEPA as
        // stated under SvcLvl below; the two codes belong together.
        xml.writeTextElement(QStringLiteral("ChrgBr"), QStringLiteral("SLEV"));

        xml.writeStartElement(QStringLiteral("CdtTrfTxInf"));
        xml.writeStartElement(QStringLiteral("PmtId"));
        xml.writeTextElement(QStringLiteral("EndToEndId"), endToEndId(p.varSymb, p.specSymb, p.konsSymb));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("PmtTpInf"));
        xml.writeTextElement(QStringLiteral("InstrPrty"), QStringLiteral("NORM"));
        xml.writeStartElement(QStringLiteral("SvcLvl"));
        xml.writeTextElement(QStringLiteral("Cd"), QStringLiteral("SEPA"));
        xml.writeEndElement();
        xml.writeEndElement(); // PmtTpInf
        xml.writeStartElement(QStringLiteral("Amt"));
        xml.writeStartElement(QStringLiteral("InstdAmt"));
        xml.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
        xml.writeCharacters(suma);
        xml.writeEndElement();
        xml.writeEndElement(); // Amt
        // Without a BIC the bank finds the recipient's bank by the IBAN.
        if (!p.bic.isEmpty()) {
            xml.writeStartElement(QStringLiteral("CdtrAgt"));
            xml.writeStartElement(QStringLiteral("FinInstnId"));
            xml.writeTextElement(QStringLiteral("BIC"), p.bic);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeStartElement(QStringLiteral("Cdtr"));
        xml.writeTextElement(QStringLiteral("Nm"), prvych(p.nazov, kMaxMeno));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("CdtrAcct"));
        xml.writeStartElement(QStringLiteral("Id"));
        xml.writeTextElement(QStringLiteral("IBAN"), p.iban);
        xml.writeEndElement();
        xml.writeEndElement(); // CdtrAcct
        // The element is left out for an empty message, because the schema wants at least one
        // character in Ustrd.
        if (!p.sprava.isEmpty()) {
            xml.writeStartElement(QStringLiteral("RmtInf"));
            xml.writeTextElement(QStringLiteral("Ustrd"), prvych(p.sprava, kMaxSprava));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // CdtTrfTxInf
        xml.writeEndElement(); // PmtInf
    }

    xml.writeEndElement(); // CstmrCdtTrfInitn
    xml.writeEndElement(); // Document
    xml.writeEndDocument();
    // The writer does not throw while writing; a failure only shows in this flag. Without the test
    // an incomplete document would be returned.
    if (xml.hasError())
        throw platform::InOutError(QStringLiteral("Príkaz na úhradu sa nedá zostaviť"));
    return out;
}

// Validates the finished document and turns the first fault into a sentence in the terms of the
// form: whose data, which field, what value. An empty text means the schema accepts the order.
QString TFPrevodnyPrikaz::chybaSchemy(const QByteArray& xml, const QList<Prijemca>& rows) const
{
    const std::optional<xml::SchemaError> e = xml::Schema(platform::shippedPath(kSchema)).validate(xml);
    if (!e)
        return QString();
    // Document/CstmrCdtTrfInitn/GrpHdr/... or .../PmtInf[n]/...
    const QString cast = e->path.value(2);
    // Levels 0 and 1 are Document and CstmrCdtTrfInitn, level 2 is GrpHdr or PmtInf, the rest is
    // the key for popisPrvku. For the recipient's name in the third payment cast is "PmtInf" and
    // cesta "CdtTrfTxInf/Cdtr/Nm". A shorter path gives empty texts, and the fault is reported
    // under "Príkaz".
    const QString cesta = QStringList(e->path.mid(3)).join(QLatin1Char('/'));
    QString kde = QStringLiteral("Príkaz");
    // The payer's data also stand in every PmtInf, under Dbtr, DbtrAcct and DbtrAgt. The common
    // prefix catches all three, so a fault there is put down to the payer and not to the invoice
    // in whose block it was met.
    if (cast == QLatin1String("GrpHdr") || cesta.startsWith(QLatin1String("Dbtr")))
        kde = QStringLiteral("Platiteľ");
    if (cast == QLatin1String("PmtInf") && !cesta.startsWith(QLatin1String("Dbtr"))) {
        // Positions count from 1 as in XPath, hence rows[poradie - 1]: the third PmtInf is
        // rows[2]. The range test covers a missing position, for which value gives 0.
        const int poradie = e->positions.value(2);
        if (poradie >= 1 && poradie <= rows.size()) {
            const Prijemca& p = rows[poradie - 1];
            kde = QStringLiteral("Faktúra %1, %2").arg(p.cislo, p.nazov);
        }
    }
    // For a fault in an attribute, such as Ccy of the amount, the attribute's value is quoted
    // instead of the element's text. An empty value is reported as missing, as there is nothing to
    // quote.
    const QString hodnota = e->attribute.isEmpty() ? e->text : e->attributeValue(e->attribute);
    return QStringLiteral("%1: pole \"%2\" (%3): %4")
        .arg(kde, popisPrvku(cesta), e->element(),
             e->missing() || hodnota.isEmpty() ? QStringLiteral("chýba")
                          : QStringLiteral("hodnota \"%1\" nie je prípustná (%2)").arg(hodnota, e->message));
}

// Returns true only when the file is completely written; each other way out has shown its reason
// and gives false, which keeps the dialog open for corrections. The rows are read once, so the
// checks, the document and the messages speak of the same data.
bool TFPrevodnyPrikaz::generateXML()
{
    if (!model_ || model_->rowCount() == 0) {
        showErrorBox(model_ ? QStringLiteral("Nie je vybraná žiadna faktúra na úhradu.\n")
                            : QStringLiteral("Príjemcovia sa nenačítali: príkaz na úhradu sa nedá vytvoriť.\n"),
                     QStringLiteral("xxx"), this);
        return false;
    }
    try {
        const QList<Prijemca> rows = prijemcovia();
        const QStringList zoznam = chyby(rows);
        if (!zoznam.isEmpty()) {
            showErrorBox(QStringLiteral("Príkaz na úhradu sa nedá vytvoriť:\n") + zoznam.join(QLatin1Char('\n'))
                             + QLatin1Char('\n'),
                         QStringLiteral("xxx"), this);
            return false;
        }
        const QByteArray xml = dokument(rows);
        // What the bank would refuse is not written.
        if (const QString odmietnutie = chybaSchemy(xml, rows); !odmietnutie.isEmpty()) {
            showErrorBox(QStringLiteral("Príkaz na úhradu sa nedá vytvoriť, banka by ho odmietla:\n") + odmietnutie
                             + QLatin1Char('\n'),
                         QStringLiteral("xxx"), this);
            return false;
        }

        QString priecinok = EditCestaKSuboreXMLText;
        // A remembered relative folder is resolved against the program's folder, like the default
        // one, so the target does not change with the working directory of the process.
        if (QDir::isRelativePath(priecinok))
            priecinok = QDir(platform::programFolder()).absoluteFilePath(priecinok);
        const QString cesta = QDir(priecinok).filePath(
            EditMenoSuboruXmlText + QLatin1Char('_')
            + CGlobalVar::instance().now().toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss")) + QStringLiteral(".xml"));
        // Complete or not at all: the bank must never get half an order. A
        // folder that does not take the file is the user's to change.
        platform::SaveFile file(cesta);
        // The steps stop at the first failure, so commit runs only after every byte was taken. The
        // next statement reports success, so this relies on nedaSaZapisat leaving by an exception.
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
            nedaSaZapisat(cesta);
        return true;
    } catch (const platform::Refusal& e) {
        // A refusal is something the user can put right, so its message is shown as it is. The
        // other exceptions below get the method's location appended.
        showErrorBox(e.message(), QString(), this);
        return false;
    } catch (const std::exception& e) {
        showErrorBox(wrappedMessage(e, location("generateXML")), QStringLiteral("???"), this);
        return false;
    }
}

// ---- closing -----------------------------------------------------------------------------

void TFPrevodnyPrikaz::BitBtn_UlozitClick()
{
    if (generateXML())
        accept();
}

// Accepting, rejecting and closing the window all end in done, which makes it the one place for
// the cleanup. Afterwards the form has no recipients and only the constructor loads them, so each
// order needs a new object.
void TFPrevodnyPrikaz::done(int result)
{
    if (!zatvoreny_) {
        // Set before the call, so that a second done, even one made while FormClose is still
        // running, does not clean up twice.
        zatvoreny_ = true;
        ui::guardHandler(this, [this] { FormClose(); }, location("FormClose"));
    }
    QDialog::done(result);
}

void TFPrevodnyPrikaz::FormClose()
{
    if (model_) {
        try {
            // Has to come before zrusitTabulku, which takes the model from the grid and with it
            // the columns whose widths are stored. Without a model there is nothing to store, and
            // the saved widths stay as they are.
            ui::writeColumnWidths(DBGrid_Prijemca, kSirky);
        } catch (const std::exception&) {
            // The widths are a convenience; a file that cannot be written keeps the old ones.
        }
    }
    zrusitTabulku();
}
