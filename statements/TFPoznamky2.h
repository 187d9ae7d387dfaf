#pragma once
#include "VykazFormular.h"

#include <QPointer>
#include <QString>

class QAction;
class QCheckBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;
class WorkTable;

// "Poznámky": the notes to the annual accounts in the layout of 2021, two
// page pictures with the fields of poznamky::polia() over them. The values
// live in INI/Poznamky<IČO>.ini, one file per organisation for all its
// years: read on opening (the identification then filled from the basic
// parameters where still empty) and written whole on every closing; a
// closing whose save fails asks first. The main window opens it as
// `TFPoznamky2 form(owner); form.execModal();`.
class TFPoznamky2 : public VykazFormular {
    Q_OBJECT
public:
    explicit TFPoznamky2(QWidget* parent = nullptr);
    ~TFPoznamky2() override;

    QAction* lac1 = nullptr; // "Tlač"

    // Each shows its own failure in the error box and ends there.
    void setFromIniFile();
    void setDefaultValues();
    void saveToIniFile();
    // The print table made anew from the fields, then the preview (or the
    // designer in design mode with CheckBox5 ticked).
    void openTlac();

    // The control of a field by its name ("Str1Ico"); null when none.
    QLineEdit* textPola(const QString& nazov) const;
    QCheckBox* boxPola(const QString& nazov) const;
    // The path of the organisation's INI file.
    static QString cestaIni();

    // Closing, however it comes: saved first; after a failed save the user
    // is asked whether to close without it.
    void done(int result) override;
    // 100 pixels of the shown page per 120 of the wheel's delta.
    void FormMouseWheel(int delta) override;

protected:
    void FormActivate() override {}
    void opustenieEscape(QLineEdit*, QWidget*) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void vytvoritOvladace();
    // The work of saveToIniFile; false after its error box.
    bool ulozit();

    QPointer<WorkTable> globTablePoznamky;
    int zvysokKolieska_ = 0; // wheel delta x 100 not yet a whole pixel
};
