#pragma once
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// Where an export dialog writes its file: the path the bookkeeper chose last,
// kept in an INI file (section as given, key "value"), else a default file in
// the program folder (not wherever the process runs). A path gets ".xml"
// unless it ends so in any case.
class ExportPath {
public:
    ExportPath(const QString& iniFile, const QString& section, const QString& defaultName);

    // As stored; empty when nothing was chosen yet.
    QString stored() const;
    // The full path to write.
    QString proposed() const;

    // The save-file dialog (kind "SaveDialog", run through the message
    // service) in the stored path's folder, no default suffix and no question
    // before an existing file is replaced. The name chosen is stored as
    // chosen and returned with ".xml"; empty when cancelled (nothing stored).
    // Throws platform::InOutError when the INI file cannot be written.
    QString choose(QWidget* parent, const QString& title, const QString& nameFilter) const;

    static QString withXml(const QString& path);

private:
    QString iniFile_;
    QString section_;
    QString defaultName_;
};

// The folder a save dialog of a report export (PDF, RTF, CSV) starts in: the
// folder of the last export, kept in INI/DialogInitialDir.ini of the program
// folder (section "lastExportFolderPath", key "value"); while there is none,
// or it is gone, the user's documents folder, else the home folder.
QString lastExportFolder();
// Keeps the folder of an exported file for the next export; a failure to
// write it leaves the export as done.
void rememberExportFolder(const QString& exportedFile);

// Keeps a value that only makes a later dialog start where the last one
// ended (the folder chosen last): written when the file can be written,
// else skipped without a word. It never stops what the user is doing.
void rememberValue(const QString& iniFile, const QString& section, const QString& key, const QString& value);

// Shows a path in a display edit, its leading folders elided to fit.
void showPathElided(QLineEdit* edit, const QString& path);

} // namespace ui
