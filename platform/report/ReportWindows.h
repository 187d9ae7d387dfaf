#pragma once
#include <QDialog>
#include <QRect>
#include <QString>

#include <memory>

namespace report {

class Document;
class Report;

// The preview: pages at a zoom (objectName "ComboBox_Zoom"), page navigation
// ("ToolButton_First", "ToolButton_Prev", "SpinBox_Page", "ToolButton_Next",
// "ToolButton_Last", "Label_PageCount"), print ("ToolButton_Print"), page
// set-up ("ToolButton_PageSetup"), export ("ToolButton_ExportPdf",
// "ToolButton_ExportRtf", "ToolButton_ExportCsv") and "ToolButton_Close".
// Page 1 shows as soon as it is laid out; the rest is laid out while the
// window waits for the user, and the page count follows.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(Report& report, const QString& caption, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    Document& document();
    // The report shown, with its data sets and variables.
    Report& report();
    int currentPage() const; // from 0
    void showPage(int index);
    double zoom() const;     // 1.0 = 100 %
    void setZoom(double zoom);

    // What the export buttons do after asking for the file (through the
    // message service's dialogs in tests).
    void exportPdf(const QString& path);
    void exportRtf(const QString& path);
    void exportCsv(const QString& path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The designer: the working template's text ("PlainTextEdit_Template"),
// "Button_Check" (the syntax check, its findings in "ListWidget_Findings"),
// "Button_Preview" (a preview of the edited text on the current data),
// "Button_Save" (writes the working template; temporary name, then rename)
// and "Button_Close" (asks before dropping unsaved changes).
class DesignerWindow : public QDialog {
    Q_OBJECT
public:
    DesignerWindow(Report& report, const QString& templatePath, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    QString text() const;
    void setText(const QString& text);
    // The check's findings; empty when the text is a valid template.
    QStringList check();
    // Saves the text when it passes the check; false (findings shown) else.
    bool save();

public slots:
    // Escape, the window's close and "Zavrieť": unsaved changes are offered
    // for saving first (Yes/No/Cancel).
    void reject() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Shows the preview modally through the message service (kind "preview",
// text the caption), so that tests see it without a modal loop. area: the
// window's place on the screen (empty: the owner's choice of the window
// system); zoom 1.0 = 100 %.
void showPreview(Report& report, const QString& caption, QWidget* owner, const QRect& area = {},
                 double zoom = 1.0);
// The same for the designer (kind "designer", text the template path).
void showDesigner(Report& report, const QString& templatePath, QWidget* owner, const QRect& area = {});

} // namespace report
