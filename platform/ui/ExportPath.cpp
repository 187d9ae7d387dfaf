/*
 * Remembers, in INI files, where exports were last written, and offers those places again. An
 * ExportPath reads its stored path afresh on each call, so a choice saved by choose() shows up in
 * the next proposed(). Report exports share one folder entry instead, read by lastExportFolder()
 * and written by rememberExportFolder(). Both writers go through rememberValue(), which swallows
 * standard exceptions.
 */
#include "ExportPath.h"

#include "FileAccess.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStandardPaths>

namespace ui {

namespace {
const QString kKey = QStringLiteral("value");
const QString kExportSection = QStringLiteral("lastExportFolderPath");

QString dialogIniFile()
{
    return platform::programPath(QStringLiteral("INI/DialogInitialDir.ini"));
}
} // namespace

ExportPath::ExportPath(const QString& iniFile, const QString& section, const QString& defaultName)
    : iniFile_(iniFile), section_(section), defaultName_(defaultName)
{
}

QString ExportPath::stored() const
{
    return ini::IniFile(iniFile_).readString(section_, kKey);
}

QString ExportPath::proposed() const
{
    const QString ulozena = stored();
    // An empty value counts as nothing chosen. filePath() returns an absolute default name
    // unchanged instead of placing it in the program folder.
    return withXml(ulozena.isEmpty() ? QDir(platform::programFolder()).filePath(defaultName_) : ulozena);
}

QString ExportPath::choose(QWidget* parent, const QString& title, const QString& nameFilter) const
{
    const QString ulozena = stored();
    const QString priecinok = ulozena.isEmpty() ? platform::programFolder() : QFileInfo(ulozena).absolutePath();

    QFileDialog dialog(parent, title, priecinok);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog sees the name before withXml() extends it, so its own overwrite question could
    // concern a different file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter);
    dialog.setDefaultSuffix(QString());
    if (MessageService::instance().execDialog(dialog, QStringLiteral("SaveDialog"), dialog.windowTitle())
        != QDialog::Accepted)
        return QString();
    const QStringList subory = dialog.selectedFiles();
    if (subory.isEmpty() || subory.constFirst().trimmed().isEmpty())
        return QString();
    const QString zvoleny = subory.constFirst();

    // Stored without the added extension; proposed() adds it again on reading.
    rememberValue(iniFile_, section_, kKey, zvoleny);
    return withXml(zvoleny);
}

QString ExportPath::withXml(const QString& path)
{
    // "a.XML" stays as it is, while "a.txt" becomes "a.txt.xml".
    return path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".xml");
}

QString lastExportFolder()
{
    const QString kept = ini::IniFile(dialogIniFile()).readString(kExportSection, kKey);
    // The folder may have been deleted or unplugged since it was stored.
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberExportFolder(const QString& exportedFile)
{
    rememberValue(dialogIniFile(), kExportSection, kKey, QFileInfo(exportedFile).absolutePath());
}

void rememberValue(const QString& iniFile, const QString& section, const QString& key, const QString& value)
{
    try {
        // Inside the try, so a folder that cannot be created is also ignored.
        platform::makeFolders(QFileInfo(iniFile).absolutePath());
        ini::IniFile(iniFile).writeString(section, key, value);
    } catch (const std::exception&) {
        // The next dialog starts elsewhere; what the user did stands.
    }
}

void showPathElided(QLineEdit* edit, const QString& path)
{
    // Measured once at the current width, so call again after a resize. The edit then holds the
    // shortened text; don't read the path back from it.
    const int sirka = edit->contentsRect().width() - 8;
    edit->setText(edit->fontMetrics().elidedText(path, Qt::ElideLeft, sirka));
}

} // namespace ui
