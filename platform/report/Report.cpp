/*
 * Holds what a report needs (template, data sets, variables, parameters) and hands it to the
 * layout code as one setup when layout() is called. Also holds what documents have in common:
 * laying out the rest, filling in the page count, and a document made of ready pages. A template
 * must be loaded before layout(), which throws otherwise.
 */
#include "Report.h"
#include "ReportLayout.h"

#include "ProgramInfo.h"

namespace report {

namespace {

// A document whose pages are given whole.
class FixedDocument final : public Document {
public:
    explicit FixedDocument(QList<Page> pages) : pages_(std::move(pages)) {}

    bool ensurePage(int index) override { return index >= 0 && index < pages_.size(); }
    bool isComplete() const override { return true; }
    int pageCount() const override { return int(pages_.size()); }
    Page page(int index) override { return ensurePage(index) ? pages_.at(index) : Page(); }

private:
    QList<Page> pages_;
};

} // namespace

void Document::layoutAll()
{
    // Indexes start at 0, so the count is the index of the next page: with 3 pages laid out, page
    // 3 is asked for. The loop relies on isComplete() turning true once the data end.
    while (!isComplete())
        ensurePage(pageCount());
}

QString Document::itemText(const PageItem& item) const
{
    if (!item.text.contains(kTotalPagesMark))
        return item.text;
    QString text = item.text;
    // Replaces every mark in the text: with 12 pages so far each becomes "12".
    return text.replace(kTotalPagesMark, QString::number(pageCount()));
}

std::shared_ptr<Document> Document::fromPages(QList<Page> pages)
{
    return std::make_shared<FixedDocument>(std::move(pages));
}

Report::Report() = default;
Report::~Report() = default;

void Report::loadFromFile(const QString& path)
{
    // Loaded into a local first: if that throws, neither the template nor its path has changed.
    auto loaded = std::make_unique<Template>(Template::load(path));
    template_ = std::move(loaded);
    templatePath_ = path;
}

void Report::loadFromText(const QByteArray& xml, const QString& name)
{
    auto loaded = std::make_unique<Template>(Template::parse(xml, name));
    // The given name stands for the template in layout messages.
    if (loaded->name.isEmpty())
        loaded->name = name;
    template_ = std::move(loaded);
    // An empty path makes layout() name the template in its messages instead of an earlier file.
    templatePath_.clear();
}

bool Report::hasTemplate() const
{
    return template_ != nullptr;
}

const Template& Report::reportTemplate() const
{
    if (!template_)
        throw ReportError(QStringLiteral("Zostava nemá šablónu"));
    return *template_;
}

QString Report::baseDir() const
{
    return baseDir_.isEmpty() ? platform::shippedFolder() : baseDir_;
}

QString Report::dataDir() const
{
    return baseDir_.isEmpty() ? platform::programFolder() : baseDir_;
}

void Report::setDataSet(const QString& name, std::unique_ptr<DataSet> data)
{
    for (int i = 0; i < dataSets_.size(); ++i)
        if (dataSets_[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            // A replaced set keeps its place in the list and the spelling of its first name.
            if (data)
                dataSets_[i].second = std::move(data);
            else
                dataSets_.removeAt(i);
            // Names are unique without regard to case, so there is no second match to look for.
            return;
        }
    if (data)
        dataSets_.append({name, std::shared_ptr<DataSet>(std::move(data))});
}

DataSet* Report::dataSet(const QString& name) const
{
    for (const auto& [setName, set] : dataSets_)
        if (setName.compare(name, Qt::CaseInsensitive) == 0)
            return set.get();
    return nullptr;
}

void Report::setVariable(const QString& name, const QString& value)
{
    variables_.insert(name.toCaseFolded(), value);
}

std::shared_ptr<Document> Report::layout()
{
    detail::LayoutSetup setup;
    // Goes first: it throws when there is no template, which the next line dereferences.
    setup.reportTemplate = reportTemplate();
    setup.source = templatePath_.isEmpty() ? template_->name : templatePath_;
    setup.baseDir = baseDir();
    setup.dataDir = dataDir();
    setup.dataSets = dataSets_;
    setup.variables = variables_;
    setup.parameters = parameters_;
    return detail::startLayout(std::move(setup));
}

QImage shippedImage(const QString& file)
{
    return detail::shippedImageFile(file);
}

} // namespace report
