/*
 * Prints reports without preview through a replaceable sink. printDirect lays the report out and
 * hands the document to whatever printSink returns at that moment: the sink last set, or one
 * shared printer-backed sink. That one passes the document on to print, while the recording sink
 * walks the pages and collects their texts instead.
 */
#include "ReportPrint.h"

#include "Report.h"
#include "ReportOutput.h"

#include <QPrinter>

#include <algorithm>
#include <memory>

namespace report {

PrinterSink::PrinterSink(QPrinter* printer) : printer_(printer) {}

PrinterSink::~PrinterSink() = default;

void PrinterSink::printDocument(Document& document, const QString& name, int copies)
{
    // Holds a printer made for this one job, so each job without a given printer starts from
    // default settings; it has to live until print returns.
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = printer_;
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    printer->setDocName(name);
    printer->setCopyCount(std::max(1, copies));
    print(document, *printer);
}

void RecordingSink::printDocument(Document& document, const QString& name, int copies)
{
    document.layoutAll();
    Job job{name, std::max(1, copies), {}};
    for (int p = 0; p < document.pageCount(); ++p) {
        QStringList texts;
        for (const PageItem& item : document.page(p).items)
            if (item.type == ObjectType::Text)
                texts << document.itemText(item);
        job.pages << texts;
    }
    jobs << job;
}

namespace {

PrintSink*& current()
{
    static PrintSink* sink = nullptr;
    return sink;
}

} // namespace

PrintSink& printSink()
{
    static PrinterSink printer;
    PrintSink* sink = current();
    return sink ? *sink : printer;
}

void setPrintSink(PrintSink* sink)
{
    current() = sink;
}

void printDirect(Report& report, const QString& name, int copies)
{
    const std::shared_ptr<Document> document = report.layout();
    printSink().printDocument(*document, name, copies);
}

} // namespace report
