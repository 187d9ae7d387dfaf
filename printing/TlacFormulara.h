#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class WorkTable;

// The prints of the statutory forms (statements, returns): their report
// templates are chosen by a report key of DefReporty/FastReport.ini and a
// layout prefix, and read the form's print tables.
namespace tlac {

// The template of a form's print: "<prefix><value of key in DefReporty/
// FastReport.ini>" in the working folder Reporty/, copied there from
// DefReporty/ when missing (a working copy is never replaced). Throws
// report::CatalogError naming the key (no catalogue, key or template) or
// platform::InOutError (the copy cannot be written). With a fallback
// prefix, that prefix is taken when DefReporty/ lacks the first one's file
// (a layout year without templates of its own prints on the oldest layout).
QString sablonaFormulara(const QString& key, const QString& prefix, const QString& fallback = QString());

// The file name chosen from the catalogue value: prefix + value when the
// shipped folder holds it, else fallback + value; prefix + value when there
// is no fallback or neither exists (the caller reports that name missing).
QString suborSablony(const QString& shippedDir, const QString& value, const QString& prefix, const QString& fallback);

// How a print binds its tables.
struct Moznosti {
    // Second template prefix (see sablonaFormulara).
    QString zaloznaPredpona;
    // An empty table is read as one blank record, so a section without rows
    // still prints its frame; the table itself is never written.
    bool prazdnyZaznam = false;
    // Per table, in the order of the tables: the whole ORDER BY it is read
    // in (as ui::orderByList gives it); missing or empty: row order.
    QStringList poradia;
    // The template when the caller has looked it up already with
    // sablonaFormulara (same key and prefixes); empty: looked up here.
    QString sablona;
    // The file name (without suffix) the preview's exports propose; empty:
    // the template's name.
    QString nazovSuboru;
};

// Opens the print: the tables bound in order as "frxDBDataset1",
// "frxDBDataset2", ... (each read whole, in its row order), the template
// of sablonaFormulara loaded; with navrh the designer on it, else the
// preview captioned caption (both modal, through the message service).
// Throws what sablonaFormulara throws, report::TemplateError and
// report::ReportError.
void otvoritFormular(QWidget* owner, const QString& key, const QString& prefix, const QList<WorkTable*>& tabulky,
                     bool navrh, const QString& caption, const Moznosti& moznosti = {});

// The report kit's design mode (setting TlacoveZostavy/Edit): only then do
// the forms show their design check box.
bool rezimNavrhu();

} // namespace tlac
