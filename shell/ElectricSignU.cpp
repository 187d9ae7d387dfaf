/*
 * Lets the user view, choose, remove and store the signature picture of the current IČO, and open
 * its two prints. Two paths carry the state: globLoadedPathToImage is the picture last loaded or
 * saved, globTempImageCesta the one now chosen, and a difference between them means unsaved work.
 * Choosing and removing touch only the second path and the display; files and the setting change
 * in ulozitUdaje, reached through requestClose. The buttons, Escape and the window's close button
 * all end in requestClose, so the question about unsaved work is put in one place.
 */
#include "ElectricSignU.h"
#include "ExportPath.h"
#include "FileAccess.h"

#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "ServiceU.h"
#include "SettingsU.h"

#include "FormOpeners.h"
#include "EditorDialog.h"
#include "FormTexts.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "SafePath.h"
#include "SaveFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kClass = "TFElectricSign";
// The name the print dialog is registered and opened under; the constructor's listener and tlacit
// must use the same one.
const QString kTlacoveZostavy = QStringLiteral("TFTlacoveZostavy");
const QString kLastPathSection = QStringLiteral("lastOpenedElectricSignDialogPath");
const QString kLastPathKey = QStringLiteral("value");
const QString kFilterJpg = QStringLiteral("jpg (*.jpg)");
const QString kFilterBmp = QStringLiteral("bmp (*.bmp)");
// The size the signature is meant to have; the picture is not checked against it.
const QSize kPictureSize(250, 140);

// Gives texts such as "TFElectricSign.ulozitUdaje", which tell where an error passed through.
QString location(const char* method)
{
    return QString::fromLatin1(kClass) + QLatin1Char('.') + QString::fromLatin1(method);
}

// Whether the chosen file is the stored one itself: what stands at the
// stored name by the rule (a link another member put there is no stored
// picture, and the save replaces it).
bool isSameFile(const QString& chosen, const QString& stored)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(chosen).constData(), &a) != 0 || platform::statPath(stored, b) != 0)
        return false;
    // Device and inode are compared, not the path texts, so one file reached by two spellings is
    // still recognised. With no stored picture yet, statPath fails above and the answer is false,
    // which leads to a copy.
    return S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The rule's refusal of what stands at path (a link, a second name), with its
// sentence and code.
[[noreturn]] void odmietnut(const QString& path, int err)
{
    // It never returns, which lets loadElectricSignFromIniFile go on below its call knowing that
    // the descriptor is valid.
    throw platform::InOutError(platform::cannotWriteText(path, err), platform::cannotWriteCode(err));
}

// Copies under a temporary name beside the target, renamed when complete:
// a failure leaves the previous picture as it was.
void copyFile(const QString& from, const QString& to)
{
    // The source is opened before the target, so a missing or unreadable choice fails before
    // anything is begun beside the stored picture.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw platform::InOutError(
            QStringLiteral("Súbor \"%1\" sa nedá otvoriť: %2").arg(from, source.errorString()));
    platform::SaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        platform::throwFileError(to, target.systemError(),
                                 QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2").arg(to, target.errorString()));
    while (!source.atEnd()) {
        // Reading in blocks keeps memory use small whatever the scan's size: 150000 bytes go as
        // 65536, 65536 and 18928. An empty block counts as a failure only together with an error
        // of the source.
        const QByteArray block = source.read(64 * 1024);
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            throw platform::InOutError(
                QStringLiteral("Súbor \"%1\" sa nedá prečítať: %2").arg(from, source.errorString()));
        if (target.write(block) != block.size())
            throw platform::InOutError(
                QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2").arg(to, target.errorString()));
    }
    if (!target.commit())
        platform::throwFileError(to, target.systemError(),
                                 QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2").arg(to, target.errorString()));
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Qt makes push buttons in a dialog auto-default, and Enter would then press one of them. With
    // both properties off, Enter does not start a save or a removal by accident.
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TFElectricSign::TFElectricSign(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FElectricSign"));
    setWindowTitle(QStringLiteral("Elektronický podpis"));

    // The panel is the parent of all the visible controls. The event filter below is installed on
    // its children, so a control placed outside it would miss the Escape handling.
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    Panel_Main = panel;
    Panel_Main->setObjectName(QStringLiteral("Panel_Main"));
    // Esc parks the focus here; a second Esc closes the dialog.
    Panel_Main->setFocusPolicy(Qt::ClickFocus);

    Image_ElectricSign = new QLabel(Panel_Main);
    Image_ElectricSign->setObjectName(QStringLiteral("Image_ElectricSign"));
    Image_ElectricSign->setFixedSize(kPictureSize);
    Image_ElectricSign->setAlignment(Qt::AlignCenter);
    Image_ElectricSign->setFrameShape(QFrame::Box);

    ListBox_Postup = new QListWidget(Panel_Main);
    ListBox_Postup->setObjectName(QStringLiteral("ListBox_Postup"));
    ListBox_Postup->setSelectionMode(QAbstractItemView::NoSelection);
    ListBox_Postup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Steps 5 and 6 name the same 250 and 140 pixels as kPictureSize; a change of one needs the
    // other.
    ListBox_Postup->addItems({QStringLiteral("1 - vytlačiť vzor "),
                              QStringLiteral("2 - na tlačovke spraviť podpis"),
                              QStringLiteral("3 - naskenovať podpis"),
                              QStringLiteral("4 - uloziť do počítača"),
                              QStringLiteral("5 - opraviť šírku na 250 pixel"),
                              QStringLiteral("6 - opraviť výšku na 140 pixel"),
                              QStringLiteral("7 - uložiť do programu (Načítať)")});
    // Measured after the items are added, as the column hint comes from their texts; 24 pixels are
    // left over for the frame and margins.
    ListBox_Postup->setMinimumWidth(ListBox_Postup->sizeHintForColumn(0) + 24);
    ListBox_Postup->setFixedHeight(kPictureSize.height());

    BitBtn_TlacVzor = makeButton(QStringLiteral("BitBtn_TlacVzor"), QStringLiteral("Tlač vzor"), Panel_Main);
    BitBtn_TlacSkusobna =
        makeButton(QStringLiteral("BitBtn_TlacSkusobna"), QStringLiteral("Tlač - skúšobná"), Panel_Main);
    BitBtn_Nacitat = makeButton(QStringLiteral("BitBtn_Nacitat"), QStringLiteral("Načítať"), Panel_Main);
    BitBtn_Odstranit = makeButton(QStringLiteral("BitBtn_Odstranit"), QStringLiteral("Odstrániť"), Panel_Main);
    BitBtn_Ulozit = makeButton(QStringLiteral("BitBtn_Ulozit"), QStringLiteral("Uložiť"), Panel_Main);
    BitBtn_Cancel = makeButton(QStringLiteral("BitBtn_Cancel"), QStringLiteral("Koniec"), Panel_Main);
    BitBtn_Ulozit->setEnabled(false);

    connect(BitBtn_TlacVzor, &QPushButton::clicked, this, [this] { BitBtn_TlacVzorClick(); });
    connect(BitBtn_TlacSkusobna, &QPushButton::clicked, this, [this] { BitBtn_TlacSkusobnaClick(); });
    connect(BitBtn_Nacitat, &QPushButton::clicked, this, [this] { BitBtn_NacitatClick(); });
    connect(BitBtn_Odstranit, &QPushButton::clicked, this, [this] { BitBtn_OdstranitClick(); });
    // Both closing buttons take the same path; the flag tells closeAllowed whether the user asked
    // for a save.
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] { requestClose(true); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { requestClose(false); });

    auto* top = new QHBoxLayout;
    top->addWidget(Image_ElectricSign);
    top->addWidget(ListBox_Postup, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn_TlacVzor, BitBtn_TlacSkusobna, BitBtn_Nacitat, BitBtn_Odstranit})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ulozit);
    buttons->addWidget(BitBtn_Cancel);
    auto* inner = new QVBoxLayout(Panel_Main);
    inner->addLayout(top);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Panel_Main);

    // Esc reaches the dialog whichever control has the focus.
    for (QWidget* w : Panel_Main->findChildren<QWidget*>())
        w->installEventFilter(this);

    // The timer compares the two paths ten times a second and sets the save button by the result.
    // The handlers that change the choice also call it directly, so the button follows at once.
    Timer_ChangedRecord = new QTimer(this);
    Timer_ChangedRecord->setObjectName(QStringLiteral("Timer_ChangedRecord"));
    Timer_ChangedRecord->setInterval(100);
    connect(Timer_ChangedRecord, &QTimer::timeout, this, [this] { Timer_ChangedRecordTimer(); });

    // The prints work once the print dialog and their keys are registered.
    connect(&ui::FormOpeners::instance(), &ui::FormOpeners::changed, this, [this](const QString& name) {
        // Registrations of other forms are passed over. A name counts when it is the print
        // dialog's own or begins with what printNeed returns for an empty print name.
        if (name == kTlacoveZostavy || name.startsWith(ui::printNeed(QString())))
            obnovitTlac();
    });
    // The signal reports only later registrations, so the state at opening has to be asked for
    // once here.
    obnovitTlac();

    // Cleared before loading: when the load stops early both paths stay empty, and the dialog
    // opens with nothing to save.
    globTempImageCesta.clear();
    // A stored picture that cannot be read is reported; the dialog still
    // opens, so that it can be replaced or removed.
    ui::guardHandler(this, [this] { loadElectricSignFromIniFile(); });
    Timer_ChangedRecordTimer();
    Timer_ChangedRecord->start();
}

TFElectricSign::~TFElectricSign()
{
    // Set before the members go, so that a close event arriving during destruction is accepted
    // without a question.
    closing_ = true;
    Timer_ChangedRecord->stop();
}

int TFElectricSign::execModal()
{
    return ui::MessageService::instance().execDialog(*this, QString::fromLatin1(kClass), windowTitle());
}

QStringList TFElectricSign::tlacVzorParametre()
{
    // The first item is the print's key: tlacit and obnovitTlac pass it to printAvailable, so it
    // must stay in front. The whole list goes to the print dialog.
    return {QStringLiteral("ElectricSignVzor"), QStringLiteral("Elektronický podpis -Vzor"), QString()};
}

QStringList TFElectricSign::tlacSkusobnaParametre()
{
    return {QStringLiteral("ElectricSignSkusobna"), QStringLiteral("Elektronický podpis -Skúšobná"), QString()};
}

QString TFElectricSign::electricSignFolder()
{
    return platform::programPath(QStringLiteral("Images/electricSign"));
}

QString TFElectricSign::electricSignFileName(const QString& ico, const QString& chosenPath)
{
    // No choice gives no name, and ulozitUdaje writes that empty name as the reference when a
    // picture is removed.
    if (chosenPath.trimmed().isEmpty())
        return QString();
    // Only the last suffix is kept: IČO 12345678 with "podpis.v2.bmp" gives
    // "12345678electricSign.bmp". Pictures of different suffixes therefore get different names and
    // do not replace each other.
    const QString suffix = QFileInfo(chosenPath).suffix();
    return ico + QStringLiteral("electricSign") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString TFElectricSign::dialogIniFile()
{
    return CGlobalVar::instance().getDialogIniFile();
}

bool TFElectricSign::isChanged() const
{
    // Paths are compared, not contents. Removing a stored picture leaves "" against its path and
    // counts as a change; removing when nothing was stored compares "" with "" and does not.
    return globTempImageCesta != globLoadedPathToImage;
}

// ---- Load, remove, show ------------------------------------------------------------

void TFElectricSign::loadElectricSignFromIniFile()
{
    try {
        // Forgotten first, so that a failure while reading the setting does not leave an old path
        // standing as the stored picture.
        globLoadedPathToImage.clear();
        globFileNameElectricSign =
            CSettings::readFor(settings::electricSign, CGlobalVar::instance().getTxtIco());
        const QString name = globFileNameElectricSign.trimmed();
        // A reference with a folder part would point outside: no picture.
        if (!platform::isBareFileName(name))
            return;
        const QString path = QDir(electricSignFolder()).filePath(name);
        // The folder is the group's: what stands there is read by the rule,
        // never through a link another member put there.
        const int fd = platform::openPath(path, O_RDONLY);
        // errno is taken at once, before another call can overwrite it. ELOOP and EMLINK go on to
        // the refusal below; other failures, such as a missing file, simply leave the dialog
        // without a picture.
        const int err = fd < 0 ? errno : 0;
        if (fd < 0 && err != ELOOP && err != EMLINK)
            return;
        // Set before reading: a damaged stored picture, or a link in its
        // place, can still be removed or replaced.
        globLoadedPathToImage = path;
        // Both paths get the same value, so a picture just loaded does not count as a change.
        globTempImageCesta = path;
        if (fd < 0)
            odmietnut(path, err);
        // The check is made on the open descriptor, so it concerns the very file that will be
        // read, even if the name is given to another one meanwhile. After a successful open the
        // QFile owns the descriptor and closes it; the explicit close belongs to the failing
        // branch.
        QFile device;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
            || !device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            // Something other than a regular file is treated as no picture, so the paths set above
            // are taken back.
            globLoadedPathToImage.clear();
            globTempImageCesta.clear();
            return;
        }
        QImageReader reader(&device);
        // The format is found from the bytes: the stored name takes its suffix from the chosen
        // file, and that need not match what is inside.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (image.isNull())
            throw platform::PlainException(
                QStringLiteral("Obrázok \"%1\" sa nedá načítať: %2").arg(path, reader.errorString()));
        zobrazit(image);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("loadElectricSignFromIniFile"));
    }
}

// Reads a file the user chose. It throws on an undecodable picture and returns no null image, so
// BitBtn_NacitatClick can change its state right after the call.
QImage TFElectricSign::citatObrazok(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw platform::PlainException(
            QStringLiteral("Obrázok \"%1\" sa nedá načítať: %2").arg(path, reader.errorString()));
    return image;
}

void TFElectricSign::zobrazit(const QImage& image)
{
    // The picture is kept in full size; the scaling below concerns only what the label shows.
    picture_ = image;
    if (image.isNull()) {
        Image_ElectricSign->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // A larger scan is shown whole; the stored file keeps its own size.
    if (pixmap.width() > kPictureSize.width() || pixmap.height() > kPictureSize.height())
        pixmap = pixmap.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A scan of 1000 x 700 is shown as 200 x 140, the height being the tighter limit. A smaller
    // one is not enlarged; the label centres it.
    Image_ElectricSign->setPixmap(pixmap);
}

void TFElectricSign::BitBtn_NacitatClick()
{
    ui::guardHandler(this, [this] {
        try {
            const QString iniName = dialogIniFile();
            const QString last = ini::IniFile(iniName).readString(kLastPathSection, kLastPathKey);
            const QFileInfo lastFile(last);
            // The remembered folder is used only while the remembered file still exists; otherwise
            // the dialog opens in the current directory.
            const QString folder =
                !last.isEmpty() && lastFile.isFile() ? lastFile.absolutePath() : QDir::currentPath();

            QFileDialog dialog(this, QStringLiteral("Otvoriť"), folder);
            dialog.setObjectName(QStringLiteral("OpenPictureDialog_ElectricSign"));
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setNameFilters({kFilterJpg, kFilterBmp});
            dialog.selectNameFilter(kFilterBmp);
            if (ui::MessageService::instance().execDialog(dialog, QStringLiteral("file-open"), dialog.windowTitle())
                != QDialog::Accepted)
                return;
            const QStringList files = dialog.selectedFiles();
            if (files.isEmpty() || files.constFirst().trimmed().isEmpty())
                return;
            const QString file = QFileInfo(files.constFirst()).absoluteFilePath();

            // Remembered before the picture is decoded, so after an unreadable file the next
            // dialog still opens in the same folder.
            ui::rememberValue(iniName, kLastPathSection, kLastPathKey, file);
            // An unreadable file raises here and leaves the choice as it was.
            const QImage image = citatObrazok(file);
            // Nothing is copied yet. The file is read again at saving, so it must still be there
            // then.
            globTempImageCesta = file;
            zobrazit(image);
            Timer_ChangedRecordTimer();
        } catch (const std::exception& e) {
            rethrowWrapped(e, location("BitBtn_NacitatClick"));
        }
    });
}

void TFElectricSign::BitBtn_OdstranitClick()
{
    // A white picture is shown rather than none. It is not a null image, so zobrazit draws it as
    // an empty sheet.
    QImage blank(Image_ElectricSign->size(), QImage::Format_RGB888);
    blank.fill(Qt::white);
    zobrazit(blank);
    // This only marks the removal. Saving then writes an empty reference, and the picture file
    // itself stays in the folder.
    globTempImageCesta.clear();
    Timer_ChangedRecordTimer();
}

// ---- Save and close ------------------------------------------------------------------

void TFElectricSign::ulozitUdaje()
{
    // The order matters: IČO check, folder, copy, setting, and last the fields. An error at any
    // step leaves the fields as they were, so isChanged still reports the unsaved choice and the
    // user can try again.
    try {
        const QString ico = CGlobalVar::instance().getTxtIco();
        // The IČO becomes part of a file name: digits only.
        if (!CService::allDigits(ico, 8))
            throw platform::PlainException(
                QStringLiteral("Neplatné IČO \"%1\": musí mať presne 8 číslic").arg(ico));
        const QString chosen = globTempImageCesta;
        const QString name = electricSignFileName(ico, chosen);
        const QString folder = electricSignFolder();
        // makeFolders returns 0 on success and otherwise the error number, which throwFileError
        // reports along with the folder.
        if (const int err = platform::makeFolders(folder))
            platform::throwFileError(folder, err, QStringLiteral("Priečinok \"%1\" sa nedá vytvoriť").arg(folder));
        // An empty name means the picture was removed: there is nothing to copy, and the setting
        // below is written empty.
        if (!name.isEmpty()) {
            const QString target = QDir(folder).filePath(name);
            // The stored picture chosen again is already in place; copying a
            // file onto itself could only damage it.
            if (!isSameFile(chosen, target))
                copyFile(chosen, target);
        }
        // Only a picture in place is referenced.
        CSettings::writeFor(settings::electricSign, ico, name);
        globFileNameElectricSign = name;
        // The chosen path, not the target's, becomes the loaded one; the two fields are then equal
        // and the dialog counts as unchanged.
        globLoadedPathToImage = globTempImageCesta;
        saved_ = true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("ulozitUdaje"));
    }
}

void TFElectricSign::requestClose(bool withSave)
{
    // A second request, for example a close event raised while the dialog is already ending, must
    // not ask or save again.
    if (closing_)
        return;
    // Stays false when the save throws, because guardHandler then ends the handler before the
    // assignment.
    bool close = false;
    // A failed save is shown in the error box; the dialog stays open.
    ui::guardHandler(this, [&] {
        close = ui::closeAllowed(this, withSave, isChanged(), [this] {
            ulozitUdaje();
            return true;
        });
    });
    if (!close)
        return;
    // Set before done, so that a close event it may cause passes straight through closeEvent.
    closing_ = true;
    Timer_ChangedRecord->stop();
    // The base done is called directly, since reject is overridden to come back here. The result
    // is Accepted only after a successful save, which tells the caller whether the stored
    // signature was written.
    QDialog::done(saved_ ? QDialog::Accepted : QDialog::Rejected);
}

void TFElectricSign::Timer_ChangedRecordTimer()
{
    BitBtn_Ulozit->setEnabled(isChanged());
}

void TFElectricSign::reject()
{
    // Qt's own ways of rejecting a dialog are led to the same question about unsaved work.
    requestClose(false);
}

void TFElectricSign::closeEvent(QCloseEvent* event)
{
    // requestClose sets closing_ only when closing was agreed, so the flag is tested again
    // afterwards: a refusal or a failed save ignores the event and keeps the window open.
    if (!closing_)
        requestClose(false);
    if (closing_)
        event->accept();
    else
        event->ignore();
}

// ---- Keys ------------------------------------------------------------------------------

bool TFElectricSign::eventFilter(QObject* watched, QEvent* event)
{
    // The key is taken before the control sees it, so a list or a button cannot use up Escape. The
    // panel itself has no filter; a key it does not handle passes on to the dialog, its parent.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFElectricSign::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    QWidget* focus = QApplication::focusWidget();
    // With the focus on a button, the first Escape falls through to the last line and moves the
    // focus to the panel; the second finds it there and asks to close.
    if (!focus || focus == Panel_Main || focus == this) {
        requestClose(false);
        return;
    }
    Panel_Main->setFocus(Qt::OtherFocusReason);
}

// ---- Prints ----------------------------------------------------------------------------

void TFElectricSign::BitBtn_TlacVzorClick()
{
    // tlacit adds no location of its own, so it is given to guardHandler here, unlike in
    // BitBtn_NacitatClick, where the inner try block adds it.
    ui::guardHandler(this, [this] { tlacit(tlacVzorParametre()); }, location("BitBtn_TlacVzorClick"));
}

void TFElectricSign::BitBtn_TlacSkusobnaClick()
{
    ui::guardHandler(this, [this] { tlacit(tlacSkusobnaParametre()); }, location("BitBtn_TlacSkusobnaClick"));
}

void TFElectricSign::tlacit(const QStringList& args)
{
    // Asked again at the click, so a print that is not available ends quietly here instead of
    // reaching the opener. The list must not be empty, as constFirst needs an item.
    if (!ui::printAvailable(args.constFirst()))
        return;
    ui::FormOpeners::instance().open(kTlacoveZostavy, this, args);
}

void TFElectricSign::obnovitTlac()
{
    // Each button follows its own print's key, so one can be enabled while the other is not.
    BitBtn_TlacVzor->setEnabled(ui::printAvailable(tlacVzorParametre().constFirst()));
    BitBtn_TlacSkusobna->setEnabled(ui::printAvailable(tlacSkusobnaParametre().constFirst()));
}
