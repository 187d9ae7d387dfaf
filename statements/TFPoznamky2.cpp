/*
 * Builds the form for the notes from the field table poznamky::polia(): creating the controls,
 * loading, saving and printing walk that same table, so a field's name ties together its control,
 * its INI entry and its print column. The constructor makes the controls first, then loads the INI
 * file, then fills the identification fields that are still empty. Closing by done() writes the
 * fields back, and only then drops the print table and lets the base class close. openTlac copies
 * the fields into a new one-row table, which stays alive for the preview until the next print or
 * the closing.
 */
#include "TFPoznamky2.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "TlacFormulara.h"
#include "WorkTableU.h"
#include "WorkTablesVykazyPoznamky.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QValidator>

namespace {

// Each field is stored under its own name with this one key, so loading and saving must both use
// it.
const QString kValue = QStringLiteral("value");

VykazFormular::Vzhlad vzhlad()
{
    VykazFormular::Vzhlad v;
    v.formular = QStringLiteral("TFPoznamky2");
    v.titulok = QStringLiteral("Poznámky");
    v.velkost = QSize(1300, 900);
    v.pocetStran = poznamky::kPocetStran;
    v.strana = QSize(poznamky::kSirkaStrany, poznamky::kVyskaStrany);
    v.pismo = 16;
    v.sirkaZaloziek = 1280;
    v.checkBox5 = QPoint(180, 1);
    v.panel = QSize(240, 60);
    v.esc = VykazFormular::Esc::NaPredchadzajuci;
    v.obrazok = QStringLiteral("Images/poznamky/2021/2021_Poz-Str%1.jpg");
    v.hlasitDalsieObrazky = true;
    return v;
}

// A column of the basic parameters by name, case ignored; null as empty.
QString hodnota(const QVariantMap& zaznam, const QString& stlpec)
{
    // QVariantMap finds keys by exact letter case only, hence the scan. If two keys differ only in
    // case, the first in the map's order wins; a missing column gives empty text, just as a null
    // does.
    for (auto it = zaznam.cbegin(); it != zaznam.cend(); ++it)
        if (it.key().compare(stlpec, Qt::CaseInsensitive) == 0)
            return it.value().isNull() ? QString() : it.value().toString();
    return QString();
}

QString umiestnenie(const char* metoda)
{
    // boxedMessage adds the second '>'.
    return QStringLiteral("TFPoznamky2.") + QLatin1String(metoda) + QLatin1Char('>');
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFPoznamky2::TFPoznamky2(QWidget* parent)
    : VykazFormular(parent, vzhlad())
{
    FormCreate();
}

TFPoznamky2::~TFPoznamky2() = default;

void TFPoznamky2::FormCreate()
{
    // "Tlač" is a command of its own here, not a menu of prints.
    la1->menuAction()->setVisible(false);
    // MainMenu1 owns the action, and it goes in before Koniec1, which the base class must have
    // created by now.
    lac1 = new QAction(QStringLiteral("Tlač"), MainMenu1);
    lac1->setObjectName(QStringLiteral("lac1"));
    MainMenu1->insertAction(Koniec1, lac1);
    connect(lac1, &QAction::triggered, this, [this] { openTlac(); });
    // The controls have to exist before setFromIniFile and setDefaultValues, which use what
    // textPola and boxPola return directly.
    vytvoritOvladace();
    CheckBox5->setVisible(tlac::rezimNavrhu());
    setFirstTabSheet();
    setWindowState(windowState() | Qt::WindowMaximized);
    // The stored texts come before the defaults, because setDefaultValues fills only empty fields.
    // In the reverse order this call would overwrite the defaults with whatever the file gives.
    setFromIniFile();
    setDefaultValues();
    nacitatObrazky();
    FormResize();
}

void TFPoznamky2::vytvoritOvladace()
{
    for (const poznamky::Pole& p : poznamky::polia()) {
        const QString nazov = poznamky::nazovOvladaca(p);
        if (p.druh == poznamky::Druh::Box) {
            novyCheckBox(p.strana, nazov, p.rect);
            continue;
        }
        // The length goes into the validator that the new edit already carries. An edit with
        // another kind of validator, or none, is left as it is.
        ui::FieldEdit* e = novyEdit(p.strana, nazov, p.rect);
        // The field's own length; typing only, a longer stored text stays whole.
        if (auto* limit = dynamic_cast<ui::LimitValidator*>(const_cast<QValidator*>(e->validator())))
            limit->setLimit(p.dlzka);
    }
    // Nothing to check on leaving: every text is free.
    registrovatKontroly([](QLineEdit*, QWidget*) { return true; });
}

QLineEdit* TFPoznamky2::textPola(const QString& nazov) const
{
    // Relies on the control name being "Edit_" plus the field's name, so "Str1Ico" is looked up as
    // "Edit_Str1Ico".
    return edit(QStringLiteral("Edit_") + nazov);
}

QCheckBox* TFPoznamky2::boxPola(const QString& nazov) const
{
    return findChild<QCheckBox*>(QStringLiteral("CheckBox_") + nazov);
}

QString TFPoznamky2::cestaIni()
{
    // Worked out anew on each call, so loading and saving both follow the organisation set at that
    // moment.
    return platform::programPath(QStringLiteral("INI/Poznamky") + CGlobalVar::instance().getTxtIco()
                                 + QStringLiteral(".ini"));
}

// ---- the INI file and the basic parameters ------------------------------------------

void TFPoznamky2::setFromIniFile()
{
    // One try covers the whole table: after a failure the fields already read keep their values,
    // the rest stay as created, and the form still opens.
    try {
        const ini::IniFile ini(cestaIni());
        for (const poznamky::Pole& p : poznamky::polia()) {
            if (p.druh == poznamky::Druh::Text) {
                textPola(p.nazov)->setText(ini.readString(p.nazov, kValue));
                continue;
            }
            // Anything but "False" in some letter case ticks; a missing value does not.
            const QString v =
                ini.valueExists(p.nazov, kValue) ? ini.readString(p.nazov, kValue) : QStringLiteral("False");
            boxPola(p.nazov)->setChecked(v.toUpper() != QLatin1String("FALSE"));
        }
    } catch (const std::exception& e) {
        showErrorBox(boxedMessage(umiestnenie("setFromIniFile"), e), QStringLiteral("???"), this);
    }
}

void TFPoznamky2::setDefaultValues()
{
    try {
        const QVariantMap zp = DM_AdsMaster().loadZakladParam();
        if (zp.isEmpty())
            return;
        // Pairs of a field and its source column. One column may serve several fields, as "Ico"
        // fills both Str1Ico and Str2Ico; every field named here must be a text field of the
        // table.
        const struct {
            const char* pole;
            const char* stlpec;
        } predvolby[] = {{"Str1Ico", "Ico"},        {"Str1Dic", "Dic"},     {"Str1ObchRegist", "ObchRegist"},
                         {"Str1Sidlo", "Obec"},     {"Str1ObchMen", "Nazov"}, {"Str2Ico", "Ico"},
                         {"Str2Dic", "Dic"}};
        for (const auto& p : predvolby) {
            QLineEdit* e = textPola(QLatin1String(p.pole));
            // What the user keeps, even one blank, is never replaced.
            if (e->text().isEmpty())
                e->setText(hodnota(zp, QLatin1String(p.stlpec)));
        }
    } catch (const std::exception& e) {
        showErrorBox(boxedMessage(umiestnenie("setDefaultValues"), e), QStringLiteral("???"), this);
    }
}

void TFPoznamky2::saveToIniFile()
{
    // The result is dropped here; done() calls ulozit itself because it must know whether the save
    // succeeded.
    ulozit();
}

bool TFPoznamky2::ulozit()
{
    try {
        ini::IniFile ini(cestaIni());
        // One write of the whole file: a failure leaves the earlier file as it was.
        ini.beginBatch();
        for (const poznamky::Pole& p : poznamky::polia())
            ini.writeString(p.nazov, kValue,
                            p.druh == poznamky::Druh::Text
                                ? textPola(p.nazov)->text()
                                : (boxPola(p.nazov)->isChecked() ? QStringLiteral("True") : QStringLiteral("False")));
        // Reached only when every field was written to the batch; an exception in the loop skips
        // it.
        ini.commit();
        return true;
    } catch (const std::exception& e) {
        showErrorBox(boxedMessage(umiestnenie("saveToIniFile"), e), QStringLiteral("???"), this);
        return false;
    }
}

void TFPoznamky2::done(int result)
{
    if (!ulozit()) {
        // What was typed is not thrown away without the user's word.
        const ui::Answer a = ui::MessageService::instance().question(
            this, QGuiApplication::applicationDisplayName(),
            QStringLiteral("Poznámky sa nepodarilo uložiť. Zavrieť bez uloženia?"), {ui::Answer::Yes, ui::Answer::No},
            ui::Answer::No);
        // Any answer but Yes returns before the base class is called, so the form stays open with
        // its fields and its print table untouched.
        if (a != ui::Answer::Yes)
            return;
    }
    worktable::dropAndDelete(globTablePoznamky);
    VykazFormular::done(result);
}

// ---- the print --------------------------------------------------------------------------

void TFPoznamky2::openTlac()
{
    try {
        // The table of the previous print goes first, so the form holds at most one at a time.
        worktable::dropAndDelete(globTablePoznamky);
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        globTablePoznamky = CControlTempTable::instance().CreateAdsTlacPoznamky(
            conn, this, worktable::stampedName(QStringLiteral("#poznaky")));
        {
            // The inner block ends the appender's life before the table is handed to the print.
            // The table needs a column for each field name, since the names are used as columns
            // unchanged.
            WorkTableAppender riadok(*globTablePoznamky, globTablePoznamky->columnNames());
            riadok.insert();
            for (const poznamky::Pole& p : poznamky::polia())
                riadok.setText(p.nazov, p.druh == poznamky::Druh::Text
                                            ? textPola(p.nazov)->text()
                                            : (boxPola(p.nazov)->isChecked() ? QStringLiteral("True")
                                                                             : QStringLiteral("False")));
            riadok.post();
            riadok.finish();
        }
        tlac::otvoritFormular(this, QStringLiteral("poznamky"), QStringLiteral("2021_"), {globTablePoznamky.data()},
                              navrh(), QStringLiteral("Poznámky"));
    } catch (const std::exception& e) {
        showErrorBox(boxedMessage(umiestnenie("openTlac"), e), QStringLiteral("???"), this);
    }
}

// ---- keys and wheel ------------------------------------------------------------------------

void TFPoznamky2::FormMouseWheel(int delta)
{
    // Towards the user (negative) scrolls down; a touchpad's small deltas
    // add up to the same distance.
    zvysokKolieska_ += -delta * 100;
    // One notch towards the user, delta -120, adds 12000 and gives 100 pixels with nothing left. A
    // delta of -1 adds 100, which gives 0 pixels and keeps 100; the next -1 makes 200, gives 1
    // pixel and keeps 80. Division truncates towards zero, so the remainder keeps its sign and
    // scrolling up works the same way.
    const int pixely = zvysokKolieska_ / 120;
    zvysokKolieska_ -= pixely * 120;
    if (pixely != 0)
        posunut(pixely);
}

bool TFPoznamky2::eventFilter(QObject* watched, QEvent* event)
{
    // Esc neither leaves a field nor closes the form.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return true;
    return VykazFormular::eventFilter(watched, event);
}

void TFPoznamky2::keyPressEvent(QKeyEvent* event)
{
    // The filter catches Esc on its way to watched objects; this catches the one that reaches the
    // form itself. Accepting it also keeps it from passing on to the parent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    VykazFormular::keyPressEvent(event);
}
