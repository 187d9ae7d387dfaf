#pragma once
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "PlatformErrors.h"

// Report templates are data: an XML file of our own, without scripting.
// Lengths are millimetres; coordinates of an object are relative to its band
// (x from the left margin, y from the band's top).
//
// <report name="ObratovaPredvaha">
//   <page size="A4" orientation="portrait" margins="10 10 10 10"
//         background="Images/form.png"/>
//       size: A4, A5 or A3; orientation: portrait or landscape; margins:
//       left top right bottom; background (optional): an image below every
//       page, a path relative to the shipped folder inside Images/.
//   <band type="..." height="6" ...> objects </band>
// </report>
//
// Band types, laid out in this order on a page:
//   title          once, at the top of the first page
//   pageHeader     at the top of every page (below the title on page 1)
//   columnHeader   below the page header on every page that has data rows
//   groupHeader    condition="<expression>": printed when the value of the
//                  expression changes between master rows (and before the
//                  first); several group headers nest in document order,
//                  outermost first. name="g1" names the group for its footer.
//                  newPage="<comparison>" or "true": the group starts on a
//                  new page (not before the first group).
//   masterData     dataset="frxDBDataset1": once per row of the data set
//   detailData     dataset="frxDBDataset2" master="frxDBDataset1"
//                  link="Doklad_FK=ID": after each master row, once per row of
//                  the detail set whose field Doklad_FK equals the master's
//                  field ID (both compared as text, trimmed); without link,
//                  once per row of the whole detail set
//   detailHeader   dataset="frxDBDataset2": before the first of a master
//                  row's rows of that detail set (none without rows), and
//                  again at the top of each page its rows continue on
//   detailFooter   after the detail rows of each master row
//   groupFooter    group="g1": when that group ends (inner groups end first)
//   summary        once, after the last master row
//   pageFooter     at the bottom of every page
//   sheet          dataset="frxDBDataset1" background="Images/svh/2014/p1.bmp":
//                  one page of a pre-printed form. A template that has sheet
//                  bands has no other bands. For each row of the data set
//                  (all sheets name the same one), every sheet in document
//                  order is laid out on a page of its own, with that row
//                  current; its background (optional, a path relative to the
//                  shipped folder inside Images/) is drawn over the whole
//                  page in place of the page's. height is optional (default:
//                  the page less its margins; more is refused); objects do
//                  not stretch. A sheet that is not visible for a row makes
//                  no page; a data set without rows makes no pages.
// A report without masterData prints its title, summary and page bands once.
// Any band may carry visible="<comparison>"; a band that is not visible takes
// no room. keepTogether="true" on a masterData band moves the row and its
// details to the next page when they do not fit.
//
// Objects (attributes x, y, w, h in mm on each):
//   <text font="DejaVu Sans,9,bold" align="left|center|right"
//         valign="top|center|bottom" frame="none|all|top,bottom,left,right"
//         frameWidth="0.2" wrap="true" stretch="true" format="n2"
//         color="#000000" fill="#ffffff" visible="<comparison>">
//     Obratová predvaha za [obdobie], strana [Page] z [TotalPages]
//   </text>
//       The content is literal text with expressions in [brackets]
//       ("[[" is a literal "["). format applies to every bracketed value:
//       "n<d>" a number with d decimals, a space between thousands and a
//       decimal comma (1 234,50); "f<d>" d decimals with a point, no
//       grouping (1234.50); either with "+" ("n2+") at least d decimals
//       and more as the value has them (12,50; 12,345); "d:<pattern>" a
//       date (Qt's pattern, such as dd.MM.yyyy). A value that is not a
//       number (a date) is shown as it is. Texts such as "12.50" from the queries count as numbers.
//       font: family, size in points, then any of bold, italic, underline.
//       stretch: the object grows to fit its wrapped text and the band with
//       it (only downwards; objects below move by the same amount).
//   <line x1="0" y1="0" x2="190" y2="0" width="0.3" color="#000000"/>
//   <rect x y w h width="0.3" color fill/>
//   <picture x y w h file="Images/podpis.jpg"/> or field="frxDBDataset1.Obr"
//       (file: shipped; the field holds image bytes or a file path inside
//       Images/ of the program folder)
//   <qrcode x y w h level="M" mode="8bit">[frxDBDataset1.QR]</qrcode>
//       the text of the content encoded as a QR code (libqrencode);
//       level L, M, Q or H (default M), mode 8bit or alphanumeric
//       (default 8bit); an empty text draws nothing
//
// Expressions (inside [ ] and in conditions):
//   frxDBDataset1.MaDat      a field of one of the data sets
//   org                      a report variable (names are case-insensitive)
//   #0, #1, ...              the report's positional parameters
//   Page, TotalPages         page number and count
//   SUM(frxDBDataset1.MaDat), COUNT(frxDBDataset1)
//                            over the rows of that data set within the
//                            band's scope: the group in a groupFooter, the
//                            master row's details in a detailFooter, the
//                            page in a pageFooter, the whole report in the
//                            summary (and anywhere else: the rows so far)
//   LEFT(<expr>, n), TRIM(<expr>)
//   numbers, 'texts', + - * / and ( ), where + joins two texts
//                            (an empty value beside a number counts as 0;
//                            a division by zero gives an empty value)
// TotalPages stands only alone, as [TotalPages] in a text: the count is known
// when the layout ends. A report has at most one masterData band.
// A comparison (visible, newPage) is "<expression> <op> <expression>" with
// op one of = <> < > <= >=; numbers compare as numbers, else as texts.
// "true" and "false" are also allowed.
namespace report {

// A template that cannot be read: file, line and column in the message.
class TemplateError : public platform::PlainException {
public:
    using PlainException::PlainException;
    QString className() const override { return QStringLiteral("ETemplateError"); }
};

enum class BandType {
    Title, PageHeader, ColumnHeader, GroupHeader, MasterData, DetailData,
    DetailFooter, GroupFooter, Summary, PageFooter, Sheet, DetailHeader
};

enum class ObjectType { Text, Line, Rect, Picture, QrCode };

// Error correction level and encoding mode of a qrcode object.
enum class QrLevel { L, M, Q, H };
enum class QrMode { Byte, Alphanumeric };

// One object of a band as written in the template (expressions unparsed).
struct TemplateObject {
    ObjectType type = ObjectType::Text;
    QRectF rect;             // mm, relative to the band
    QString content;         // text or QR content with [expressions]
    QFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    int frameSides = 0;      // Qt::Edge bits
    double frameWidth = 0.2; // mm, also the width of lines and rectangles
    bool wrap = false;
    bool stretch = false;
    QString format;
    QColor color = Qt::black;
    QColor fill;             // invalid: none
    QString visible;         // comparison, empty: always
    QString file;            // picture from a file
    QString field;           // picture from a field
    QrLevel qrLevel = QrLevel::M;
    QrMode qrMode = QrMode::Byte;
    int lineNumber = 0;      // where it stands in the file, for messages
};

struct TemplateBand {
    BandType type = BandType::MasterData;
    double height = 0;       // mm
    QString dataset;         // masterData, detailData
    QString master;          // detailData
    QString linkDetailField; // detailData: field of the detail set ...
    QString linkMasterField; // ... equal to this field of the master set
    QString condition;       // groupHeader
    QString name;            // groupHeader
    QString group;           // groupFooter
    QString newPage;         // groupHeader
    QString visible;
    QString background;      // sheet: the page's picture
    bool keepTogether = false;
    QList<TemplateObject> objects;
    int lineNumber = 0;
};

struct Template {
    QString name;
    QSizeF pageSize{210, 297};          // mm, after orientation
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString background;                 // relative to the shipped folder
    QList<TemplateBand> bands;          // in document order

    // Reads and checks a template: every attribute, band and expression.
    // Throws TemplateError naming the file (or name), line and column.
    static Template parse(const QByteArray& xml, const QString& fileName = {});
    static Template load(const QString& path);
};

// The findings of a check (the designer's "Kontrola"): empty when the text is
// a valid template, else one line per fault with its line number.
QStringList checkTemplate(const QByteArray& xml);

} // namespace report
