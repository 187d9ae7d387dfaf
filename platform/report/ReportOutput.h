#pragma once
#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;

namespace report {

class DataSet;
class Document;
struct Page;

// The page layout of a laid-out page: its size and orientation, no margins
// (the template's margins are in its items).
QPageLayout pageLayout(const Page& page);

// Paints one page with its top-left corner at the painter's origin, at the
// given device pixels per millimetre (the painter's transform applies).
// Lays out the page first when needed.
void paintPage(QPainter& painter, Document& document, int index, double pixelsPerMm);
// The same for a page already at hand; the document gives the page count.
void paintPage(QPainter& painter, const Document& document, const Page& page, double pixelsPerMm);

// The whole document (counted to its end, then laid out and written a page
// at a time) as PDF, A4 or the pages' size.
// Written under a temporary name and renamed when complete; throws
// platform::InOutError naming the file when it cannot be written.
void writePdf(Document& document, const QString& path);

// Prints the whole document on a set-up printer (its page range and copies),
// a page at a time.
void print(Document& document, QPrinter& printer);

// The master data set as CSV: a header of field names, then one line per
// row, fields separated by ';', quoted with '"' when they hold ';', '"' or a
// line break; UTF-8, CR LF. The set is rewound before and after.
void writeCsv(DataSet& data, const QString& path);

// The pages' texts in reading order (top to bottom, left to right; items on
// one line joined by a tab) as RTF, a page break between pages; the pages
// are laid out one at a time.
void writeRtf(Document& document, const QString& path);

} // namespace report
