#pragma once
#include "ReportData.h"
#include "ReportTemplate.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

namespace report {

// A report that cannot be laid out: an unknown field, data set or variable,
// or a data set that fails while it is read.
class ReportError : public platform::PlainException {
public:
    using PlainException::PlainException;
    QString className() const override { return QStringLiteral("EReportError"); }
};

// One laid-out object of a page; rect in mm from the page's top-left corner.
struct PageItem {
    ObjectType type = ObjectType::Text;
    QRectF rect;
    QString text;            // texts: the final text; TotalPages stands as
                             // kTotalPagesMark until the count is known;
                             // QR codes: the encoded text
    QFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    int frameSides = 0;
    double frameWidth = 0.2;
    bool wrap = false;
    QColor color = Qt::black;
    QColor fill;
    QPointF lineEnd;         // lines: from rect.topLeft() to lineEnd (mm)
    QImage image;            // pictures; QR codes: one pixel per module,
                             // black modules black, no quiet zone
    QrLevel qrLevel = QrLevel::M; // QR codes: how the text is encoded; the
    QrMode qrMode = QrMode::Byte; // image is made when the document hands
    int sourceLine = 0;           // out the page (line: for a failure)
};

} // namespace report

// Its members all move by their bytes: a page's list of items grows without
// moving each item.
Q_DECLARE_TYPEINFO(report::PageItem, Q_RELOCATABLE_TYPE);

namespace report {

// Stands in a laid-out text for the page count while it is not known yet.
inline constexpr QChar kTotalPagesMark = QChar(0xE000);

struct Page {
    QSizeF sizeMm{210, 297};
    QImage background;       // null: none; drawn over the whole page
    QList<PageItem> items;
};

// The pages of one run of a report, laid out on demand: asking for page 1 of
// a long listing lays out page 1 only. A laid-out document keeps only the
// pages near the ones last asked for; another page is laid out again when
// asked for, so that a long report takes no more memory than a short one.
// The document keeps the report's data sets in use; the report must outlive
// it and its data stay unchanged meanwhile.
class Document {
public:
    virtual ~Document() = default;

    // Lays out pages until page index (from 0) exists or the data end.
    // Returns whether it exists. Throws ReportError.
    virtual bool ensurePage(int index) = 0;
    // Lays out everything that is left.
    void layoutAll();
    virtual bool isComplete() const = 0;
    // Pages laid out so far (all of them once complete).
    virtual int pageCount() const = 0;
    // Page index, laid out as far as needed; an empty page when the report
    // has no such page. Throws ReportError.
    virtual Page page(int index) = 0;

    // A text item's text with the page count filled in: the full count when
    // complete, else the pages laid out so far.
    QString itemText(const PageItem& item) const;

    // A finished document of given pages (outputs and their tests).
    static std::shared_ptr<Document> fromPages(QList<Page> pages);
};

// One report: its template, data sets, variables and parameters, as the
// print dialog sets them up before a preview or a design session.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Throws TemplateError; the report keeps its earlier template then.
    void loadFromFile(const QString& path);
    void loadFromText(const QByteArray& xml, const QString& name = {});
    bool hasTemplate() const;
    const Template& reportTemplate() const;
    // The file last loaded; empty for a template loaded from text.
    QString templatePath() const { return templatePath_; }

    // The folder that picture paths (Images/...) are relative to. Unless
    // set, the template's own pictures ship with the programs (the shipped
    // folder beside them) and a picture a data field names (the
    // organisation's signature in Images/electricSign/) is data of the
    // program folder; once set, both are below dir.
    void setBaseDir(const QString& dir) { baseDir_ = dir; }
    QString baseDir() const;
    QString dataDir() const;

    // The data sets templates name ("frxDBDataset1" ... "frxDBDataset4").
    // Setting a name again replaces its set; a null set removes it.
    void setDataSet(const QString& name, std::unique_ptr<DataSet> data);
    DataSet* dataSet(const QString& name) const;

    // Variables by name (case-insensitive); every value is a text.
    void setVariable(const QString& name, const QString& value);

    // The positional parameters #0, #1, ...
    void setParameters(const QStringList& parameters) { parameters_ = parameters; }

    // The name (without suffix) the preview's exports propose for their
    // file; the template's name when empty.
    void setExportName(const QString& name) { exportName_ = name; }
    QString exportName() const { return exportName_; }

    // The copies a print of the report starts with (at least 1).
    void setCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
    int copies() const { return copies_; }

    // A fresh layout over the current data: the data sets are rewound. Only
    // one document of a report is laid out at a time.
    // Throws ReportError when no template is loaded.
    std::shared_ptr<Document> layout();

private:
    std::unique_ptr<Template> template_;
    QString templatePath_;
    QString baseDir_;
    QList<QPair<QString, std::shared_ptr<DataSet>>> dataSets_;
    QHash<QString, QString> variables_; // case-folded name -> value
    QStringList parameters_;
    QString exportName_;
    int copies_ = 1;
};

// A picture that ships with the programs (a form's page in Images/), read
// only where no other user could have changed it: one another user could
// have changed throws platform::InOutError with its sentence and code 080;
// a null image when it is not there or cannot be read.
QImage shippedImage(const QString& file);

// The modules of a QR code of the text as libqrencode gives them, one pixel
// per module, no quiet zone. Alphanumeric mode takes only the characters of
// that set (0-9, A-Z, space and $%*+-./:). Throws ReportError when the text
// cannot be encoded.
QImage qrCodeImage(const QString& text, QrLevel level = QrLevel::M, QrMode mode = QrMode::Byte);

} // namespace report
