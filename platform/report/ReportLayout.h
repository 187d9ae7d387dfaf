#pragma once
#include "Report.h"

#include <QHash>
#include <QPair>

#include <memory>

// The layout engine behind Report::layout. Internal to the report kit.
namespace report::detail {

// Empty when the path is a relative path inside Images/ ("Images/a.png"),
// else why it is refused. Template paths and picture fields go through it,
// so that no template or data row reaches a file outside Images/.
QString imagesPathFault(const QString& path);

// Everything one layout reads, copied when Report::layout starts.
struct LayoutSetup {
    Template reportTemplate;
    QString source;    // the template's file or name, for messages
    QString baseDir; // the template's pictures
    QString dataDir; // the pictures data fields name
    QList<QPair<QString, std::shared_ptr<DataSet>>> dataSets;
    QHash<QString, QString> variables; // case-folded name -> value
    QStringList parameters;
};

// Resolves every name of the template against the data sets, variables and
// parameters, then lays out on demand. Throws ReportError.
std::shared_ptr<Document> startLayout(LayoutSetup setup);

// The picture in a file, decoded once while the file keeps its time and size
// (a bounded number of bytes of pictures is kept for the process); a null
// image when it cannot be read. The file is reached by the rule of SafePath:
// a link or a second name another user could have put in its place throws
// the rule's refusal (platform::InOutError with its sentence and code).
QImage imageFile(const QString& file);
// Whether the file holds a picture that can be read: kept decoded, or its
// header says so (the picture itself is not decoded).
bool imageReadable(const QString& file);
// The same for a picture that ships with the programs (what a template
// names), read through the descriptor platform::openShippedFile judged:
// one another user could have changed throws its refusal (code 080).
QImage shippedImageFile(const QString& file);
bool shippedImageReadable(const QString& file);

// The height in mm of a text set in a box widthMm wide, as the layout
// measures it (at a fixed resolution, so that it does not depend on a screen).
double textHeightMm(const QFont& font, double widthMm, const QString& text, bool wrap);

} // namespace report::detail
