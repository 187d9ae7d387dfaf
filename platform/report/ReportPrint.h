#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

namespace report {

class Document;
class Report;

// Where a report printed without preview goes: the printer, or in tests a
// sink that records what it was given.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    // The whole document, copies times (at least once), under the job name.
    // Throws what the output throws (platform::InOutError, ReportError).
    virtual void printDocument(Document& document, const QString& name, int copies) = 0;
};

// A printer: the system's default one unless a set-up printer is given
// (which must outlive the sink).
class PrinterSink : public PrintSink {
public:
    explicit PrinterSink(QPrinter* printer = nullptr);
    ~PrinterSink() override;
    void printDocument(Document& document, const QString& name, int copies) override;

private:
    QPrinter* printer_;
};

// Keeps each job in the order given: its name, copies and the texts of
// every page; prints nothing.
class RecordingSink : public PrintSink {
public:
    struct Job {
        QString name;
        int copies = 1;
        QList<QStringList> pages; // the text items of each page, in layout order
    };
    void printDocument(Document& document, const QString& name, int copies) override;
    QList<Job> jobs;
};

// The sink of printDirect: a PrinterSink on the default printer unless one
// is set. setPrintSink(nullptr) restores the printer; the caller keeps a
// sink it sets alive while it is set.
PrintSink& printSink();
void setPrintSink(PrintSink* sink);

// Lays the report out over its data and prints it without preview on the
// current sink, copies times (below 1: once). Throws ReportError and what
// the sink throws.
void printDirect(Report& report, const QString& name, int copies);

} // namespace report
