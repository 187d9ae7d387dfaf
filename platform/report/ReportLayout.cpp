#include "ReportLayout.h"
#include "ReportExpression.h"
#include "ReportHeap.h"

#include "FileAccess.h"
#include "PlatformErrors.h"
#include "SafePath.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMutex>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report::detail {

QString imagesPathFault(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("nie je cesta k obrázku");
    if (path.contains(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/'))
        || (path.size() >= 2 && path.at(1) == QLatin1Char(':')))
        return QStringLiteral("nie je relatívna cesta s „/“ (napríklad Images/form.png)");
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 2 || parts.first() != QLatin1String("Images"))
        return QStringLiteral("nie je cesta v priečinku Images/");
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QStringLiteral("nesmie obsahovať prázdne časti ani časti „.“ či „..“");
    return QString();
}

namespace {

// Form prints show the same pictures every time; decoding them is most of
// the cost of starting such a print.
struct DecodedPictures {
    // The file as it was when read: a picture kept is used while its file
    // keeps it (the same file, time and size).
    struct Stamp {
        QDateTime modified;
        qint64 size = 0;
        quint64 inode = 0; // of a file judged through its descriptor; 0 by name
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        QImage image;
    };
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    static constexpr qsizetype kMaxReadable = 1024;
    QMutex mutex;
    QHash<QString, Entry> cache;
    qint64 bytes = 0;
    QHash<QString, Stamp> readable; // files whose header was found a picture's

    static DecodedPictures& instance()
    {
        static DecodedPictures pictures;
        return pictures;
    }

    // The decoded picture of the file as stamped; null when none is kept.
    QImage find(const QString& key, const Stamp& stamp)
    {
        const QMutexLocker lock(&mutex);
        auto it = cache.constFind(key);
        if (it != cache.cend() && it->stamp == stamp)
            return it->image;
        return QImage();
    }

    bool knownReadable(const QString& key, const Stamp& stamp)
    {
        const QMutexLocker lock(&mutex);
        auto it = readable.constFind(key);
        return it != readable.cend() && *it == stamp;
    }

    // Keeps what was just read of key: a picture within bounds, or none.
    void keep(const QString& key, const Stamp& stamp, const QImage& loaded)
    {
        const QMutexLocker lock(&mutex);
        auto it = cache.find(key);
        if (it != cache.end()) {
            bytes -= it->image.sizeInBytes();
            cache.erase(it);
        }
        if (loaded.isNull() || loaded.sizeInBytes() > kMaxBytes)
            return;
        if (bytes + loaded.sizeInBytes() > kMaxBytes) {
            cache.clear();
            bytes = 0;
        }
        cache.insert(key, Entry{stamp, loaded});
        bytes += loaded.sizeInBytes();
    }

    void keepReadable(const QString& key, const Stamp& stamp)
    {
        const QMutexLocker lock(&mutex);
        if (readable.size() >= kMaxReadable)
            readable.clear();
        readable.insert(key, stamp);
    }
};

DecodedPictures::Stamp stampOf(const QFileInfo& info)
{
    return DecodedPictures::Stamp{info.lastModified(), info.size(), 0};
}

DecodedPictures::Stamp stampOf(const struct stat& st)
{
    return DecodedPictures::Stamp{
        QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000),
        qint64(st.st_size), quint64(st.st_ino)};
}

// A shipped picture opened as no other user could have changed it; -1 when
// it cannot be opened. A refusal throws.
int openShippedPicture(const QString& file, DecodedPictures::Stamp& stamp)
{
    const int fd = platform::openShippedFile(file);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    stamp = stampOf(st);
    return fd;
}

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

// The picture of an open file, decoded once for its stamp.
QImage decodedPicture(int fd, const QString& file, const DecodedPictures::Stamp& stamp)
{
    DecodedPictures& pictures = DecodedPictures::instance();
    const QString key = QFileInfo(file).absoluteFilePath();
    if (QImage kept = pictures.find(key, stamp); !kept.isNull())
        return kept;
    QFile device;
    if (!device.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return QImage();
    const QImage loaded = QImageReader(&device).read();
    pictures.keep(key, stamp, loaded);
    return loaded;
}

} // namespace

QImage imageFile(const QString& file)
{
    // Data (the organisation's signature) may lie in a folder the group
    // writes: read by the rule, a link or a second name another member put
    // there refused with its sentence and code, never followed.
    const int fd = platform::openPath(file, O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP || err == EMLINK)
            throw platform::InOutError(platform::cannotWriteText(file, err), platform::cannotWriteCode(err));
        return QImage();
    }
    const Descriptor open{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return QImage();
    return decodedPicture(fd, file, stampOf(st));
}

bool imageReadable(const QString& file)
{
    DecodedPictures& pictures = DecodedPictures::instance();
    const QFileInfo info(file);
    if (!info.isFile())
        return false;
    const QString key = info.absoluteFilePath();
    const DecodedPictures::Stamp stamp = stampOf(info);
    if (!pictures.find(key, stamp).isNull() || pictures.knownReadable(key, stamp))
        return true;
    if (!QImageReader(file).canRead())
        return false;
    pictures.keepReadable(key, stamp);
    return true;
}

QImage shippedImageFile(const QString& file)
{
    DecodedPictures::Stamp stamp;
    const int fd = openShippedPicture(file, stamp);
    if (fd < 0)
        return QImage();
    const Descriptor open{fd};
    return decodedPicture(fd, file, stamp);
}

bool shippedImageReadable(const QString& file)
{
    DecodedPictures::Stamp stamp;
    const int fd = openShippedPicture(file, stamp);
    if (fd < 0)
        return false;
    const Descriptor open{fd};
    DecodedPictures& pictures = DecodedPictures::instance();
    const QString key = QFileInfo(file).absoluteFilePath();
    if (!pictures.find(key, stamp).isNull() || pictures.knownReadable(key, stamp))
        return true;
    QFile device;
    if (!device.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !QImageReader(&device).canRead())
        return false;
    pictures.keepReadable(key, stamp);
    return true;
}

double textHeightMm(const QFont& font, double widthMm, const QString& text, bool wrap)
{
    // 254 dpi: ten device pixels to the millimetre, whatever the screen.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    const QFontMetricsF metrics(font, &device);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    return metrics.boundingRect(QRectF(0, 0, widthMm * 10, 1e7), flags, text).height() / 10;
}

namespace {

using Kind = Node::Kind;

bool isDataBand(BandType type)
{
    return type == BandType::GroupHeader || type == BandType::MasterData || type == BandType::DetailData
        || type == BandType::DetailHeader;
}

// The rows of a detail set without a link, read as far as the layout has
// needed them; shared by the layouts of one document.
struct StreamedRows {
    std::deque<QVariantList> rows; // stay in place as more are read
    bool complete = false;
};

struct SetSlot {
    enum class Role { Single, Master, Detail };
    QString name;
    std::shared_ptr<DataSet> set;
    QStringList fields;
    // The fields the layout refers to (by its expressions, links and keys),
    // in order; only these are read of a row, the others stay null.
    std::vector<int> used;
    Role role = Role::Single;
    bool roleTaken = false;
    QVariantList row;                             // Single: its first row
    bool hasRow = false;
    QHash<QString, QList<QVariantList>> byLink;   // Detail: rows by link value
    std::shared_ptr<StreamedRows> streamed;       // Detail without a link
    // Detail read a master row at a time: its set, the master fields of its
    // keys, and the rows of the master row last asked for.
    KeyedDataSet* keyed = nullptr;
    QList<int> keyOfMaster;
    QVariantList keyedFor;
    QList<QVariantList> keyedRows;
    bool keyedRead = false;
};

struct CompiledObject {
    TemplateObject source;
    QList<TextPart> parts;   // texts and QR codes
    NodePtr visible;
    NodePtr pictureField;
};

struct CompiledBand {
    TemplateBand source;
    QList<CompiledObject> objects;
    NodePtr visible;
    NodePtr condition;       // groupHeader
    NodePtr newPage;         // groupHeader
    int slot = -1;           // masterData, detailData
    int linkMaster = -1;     // detailData: field of the master set (-1: every row)
    int linkDetail = -1;     // ... equal to this field of the detail set
    QList<int> headers;      // detailData: its detailHeader bands
    int group = -1;          // groupHeader: its group; groupFooter: the group it ends
    QImage background;       // sheet: its page's picture; null: the page's
};

// Where the rows of a SUM or COUNT come from; see ReportTemplate.h.
struct AccumulatorScope {
    enum class Kind { Report, Group, Detail, Page };
    Kind kind = Kind::Report;
    int group = -1;
};

// One evaluated band: items relative to its top, and the height it takes.
struct Instance {
    QList<PageItem> items;
    double height = 0;
};

// The layout of a template over its data, one step (a band of a master row
// or of its details, a row of the sheets' set, the start or the end) at a
// time. The pages it finishes are handed out by takePages() and not kept.
// Its state between two steps can be saved and restored, also into a
// sibling engine that reads the master rows through a cursor of its own, so
// that a page is laid out again from the state before it instead of being
// kept.
class Layout {
public:
    // What the layout holds between two steps, without the pages.
    struct State {
        int phase = 0;
        qint64 rowsRead = 0;    // master rows read
        int pageNumber = 0;     // pages begun
        int emitted = 0;        // pages finished
        int envPage = 1;
        double y = 0, limit = 0;
        bool bodyPlaced = false, columnHeaderPlaced = false, firstRow = true;
        std::vector<Accumulator> accumulators;
        std::vector<QString> groupValues;
        // The master row then is the last one read; it is read again on
        // restoring rather than kept in each state. pending: it is still to
        // be placed (the first row, read for the title).
        bool pending = false;
        qsizetype segmentNext = 0; // the master row's bands placed so far
    };

    explicit Layout(LayoutSetup setup) : setup_(std::move(setup))
    {
        const Template& t = setup_.reportTemplate;
        left_ = t.marginLeft;
        top_ = t.marginTop;
        bottom_ = t.pageSize.height() - t.marginBottom;
        compile();
    }

    // An engine of the same template and of the rows read at the start
    // (single rows, details), reading the master rows through `cursor`.
    // Restore a state before its first step.
    std::unique_ptr<Layout> sibling(std::shared_ptr<DataSet> cursor) const
    {
        auto other = std::unique_ptr<Layout>(new Layout(*this));
        if (masterSlot_ >= 0)
            other->slots_[size_t(masterSlot_)].set = std::move(cursor);
        other->env_.accumulators = &other->accumulators_;
        other->checkpoints_ = nullptr;
        other->finished_.clear();
        return other;
    }

    // The data set the master rows are read from; null without one.
    std::shared_ptr<DataSet> masterSet() const
    {
        return masterSlot_ >= 0 ? slots_[size_t(masterSlot_)].set : nullptr;
    }

    bool done() const { return phase_ == Phase::Done; }
    // The index of the next page it will finish and hand out.
    int nextPage() const { return std::max(emitted_, discardBelow_); }

    // One step. Throws ReportError and what the data sets throw.
    void advance()
    {
        if (checkpoints_ && pageNumber_ != stepStartPages_ && pageNumber_ <= nextCheckpoint()) {
            stepStart_ = state();
            stepStartPages_ = pageNumber_;
        }
        switch (phase_) {
        case Phase::Start:
            start();
            break;
        case Phase::Rows:
            if (!sheets_.isEmpty())
                processSheetRow();
            else if (hasSegment(segmentNext_))
                placeSegment();
            else if (std::optional<QVariantList> row = readMaster())
                processRow(std::move(*row));
            else
                finish();
            break;
        case Phase::Done:
            break;
        }
    }

    // The pages finished since the last call, by index.
    std::vector<std::pair<int, Page>> takePages() { return std::exchange(finished_, {}); }

    // The state before every `every`-th page (0, every, 2 * every, ...) is
    // appended to *into as the layout reaches that page for the first time.
    void saveStatesInto(std::vector<State>* into, int every)
    {
        checkpoints_ = into;
        checkpointEvery_ = every;
    }

    State state() const
    {
        State s;
        s.phase = int(phase_);
        s.rowsRead = rowsRead_;
        s.pageNumber = pageNumber_;
        s.emitted = emitted_;
        s.envPage = env_.page;
        s.y = y_;
        s.limit = limit_;
        s.bodyPlaced = bodyPlaced_;
        s.columnHeaderPlaced = columnHeaderPlaced_;
        s.firstRow = firstRow_;
        s.accumulators = accumulators_;
        s.groupValues = groupValues_;
        s.pending = pending_.has_value();
        s.segmentNext = segmentNext_;
        return s;
    }

    // Goes back (or on) to a saved state. The page that was open then is
    // laid out again only in part, so it is not handed out.
    void restore(const State& s)
    {
        phase_ = Phase(s.phase);
        rowsRead_ = s.rowsRead;
        pageNumber_ = s.pageNumber;
        emitted_ = s.emitted;
        discardBelow_ = s.pageNumber;
        env_.page = s.envPage;
        y_ = s.y;
        limit_ = s.limit;
        bodyPlaced_ = s.bodyPlaced;
        columnHeaderPlaced_ = s.columnHeaderPlaced;
        firstRow_ = s.firstRow;
        accumulators_ = s.accumulators;
        groupValues_ = s.groupValues;
        masterRow_.clear();
        previousRow_.clear();
        pending_.reset();
        if (masterSlot_ >= 0 && rowsRead_ > 0) {
            --rowsRead_;
            readMasterRow(masterRow_);
            rowsRead_ = s.rowsRead;
            if (s.pending)
                pending_ = masterRow_;
        }
        page_ = Page();
        finished_.clear();
        // The rows in use between two steps: the single rows, the master row
        // once read, and the last detail rows of the master row once placed.
        env_.accumulators = &accumulators_;
        env_.rows.assign(slots_.size(), nullptr);
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].role == SetSlot::Role::Single && slots_[i].hasRow)
                env_.rows[i] = &slots_[i].row;
        segments_.clear();
        segmentNext_ = s.segmentNext;
        if (phase_ == Phase::Start || masterSlot_ < 0)
            return;
        if (rowsRead_ > 0)
            env_.rows[size_t(masterSlot_)] = &masterRow_;
        // The master row's bands again, up to where the state was taken.
        if (!firstRow_) {
            startSegments();
            for (qsizetype i = 0; i < segmentNext_ && hasSegment(i); ++i)
                if (segments_[i].slot >= 0)
                    env_.rows[size_t(segments_[i].slot)] = segments_[i].row;
        }
    }

private:
    Layout(const Layout&) = default;

    enum class Phase { Start, Rows, Done };

    // One band of a master row: the master band, a detail's header or row,
    // a detail footer. slot >= 0: the set whose row the band shows.
    struct Segment {
        int band;
        int slot;
        const QVariantList* row;
    };

    int nextCheckpoint() const { return int(checkpoints_->size()) * checkpointEvery_; }

    // A page begins: the state saved before this step is the one to start
    // again from for it.
    void pageBegun(int index)
    {
        if (checkpoints_ && index == nextCheckpoint())
            checkpoints_->push_back(stepStart_);
    }

    void pageFinished(Page&& page)
    {
        const int index = emitted_++;
        if (index < discardBelow_)
            return;
        // A page kept holds no more room than its items take.
        if (page.items.capacity() > page.items.size() + 64)
            page.items.squeeze();
        finished_.emplace_back(index, std::move(page));
    }

    [[noreturn]] void fail(int line, const QString& message) const
    {
        const QString source = setup_.source.isEmpty() ? QStringLiteral("šablóna") : setup_.source;
        throw ReportError(QStringLiteral("%1, riadok %2: %3").arg(source).arg(line).arg(message));
    }

    [[noreturn]] void failSyntax(int line, const QString& text, const ExpressionError& e) const
    {
        fail(line, QStringLiteral("„%1“: %2 na pozícii %3").arg(text, e.message).arg(e.position + 1));
    }

    // ---- compiling: every name resolved before the first page ----

    int slotFor(const QString& name, int line)
    {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        for (const auto& [setName, set] : setup_.dataSets)
            if (setName.compare(name, Qt::CaseInsensitive) == 0 && set) {
                SetSlot slot;
                slot.name = setName;
                slot.set = set;
                slot.fields = set->fieldNames();
                slots_.push_back(std::move(slot));
                return int(slots_.size() - 1);
            }
        fail(line, QStringLiteral("neznámy údajový zdroj „%1“").arg(name));
    }

    int fieldOf(int slot, const QString& field, int line)
    {
        SetSlot& s = slots_[size_t(slot)];
        const int index = s.set->fieldIndex(field);
        if (index < 0)
            fail(line, QStringLiteral("neznáme pole „%1.%2“").arg(s.name, field));
        const auto at = std::lower_bound(s.used.begin(), s.used.end(), index);
        if (at == s.used.end() || *at != index)
            s.used.insert(at, index);
        return index;
    }

    void resolve(const NodePtr& root, int line, const AccumulatorScope& scope)
    {
        visitNodes(root, [&](Node& node) {
            switch (node.kind) {
            case Kind::Field:
                node.slot = slotFor(node.set, line);
                node.field = fieldOf(node.slot, node.name, line);
                break;
            case Kind::Variable: {
                const QString folded = node.name.toCaseFolded();
                if (!setup_.variables.contains(folded))
                    fail(line, QStringLiteral("neznáma premenná „%1“").arg(node.name));
                node.constant = setup_.variables.value(folded);
                break;
            }
            case Kind::Parameter:
                if (node.number >= setup_.parameters.size())
                    fail(line, QStringLiteral("parameter #%1 nie je zadaný").arg(node.number));
                node.constant = setup_.parameters.at(node.number);
                break;
            case Kind::Sum:
            case Kind::Count: {
                Accumulator accumulator;
                accumulator.slot = slotFor(node.set, line);
                accumulator.field = node.kind == Kind::Sum ? fieldOf(accumulator.slot, node.name, line) : -1;
                node.aggregate = int(accumulators_.size());
                accumulators_.push_back(accumulator);
                scopes_.push_back(scope);
                break;
            }
            default:
                break;
            }
        });
    }

    NodePtr expression(const QString& text, Syntax syntax, int line, const AccumulatorScope& scope)
    {
        if (text.isEmpty())
            return nullptr;
        NodePtr root;
        try {
            root = parseExpression(text, syntax);
        } catch (const ExpressionError& e) {
            failSyntax(line, text, e);
        }
        resolve(root, line, scope);
        return root;
    }

    // A picture the template names ships with the programs and is read only
    // as no other user could have changed it (a refusal goes on as it is);
    // one a data field names (the organisation's signature) is data.
    QImage image(const QString& path, int line, bool shipped = true)
    {
        const QString why = imagesPathFault(path);
        if (!why.isEmpty())
            fail(line, QStringLiteral("„%1“ %2").arg(path, why));
        QHash<QString, QImage>& kept = shipped ? images_ : fieldImages_;
        auto it = kept.constFind(path);
        if (it != kept.cend())
            return *it;
        const QString& dir = shipped ? setup_.baseDir : setup_.dataDir;
        const QString file = dir + QLatin1Char('/') + path;
        const QImage loaded = shipped ? shippedImageFile(file) : imageFile(file);
        if (loaded.isNull())
            fail(line, QStringLiteral("obrázok „%1“ sa nedá načítať z priečinka %2").arg(path, dir));
        kept.insert(path, loaded);
        return loaded;
    }

    // A picture of an object is decoded when a page first shows it (a long
    // form's last frames are not decoded for its first page); that it can
    // be read is known before the first page all the same.
    void checkImage(const QString& path, int line)
    {
        const QString why = imagesPathFault(path);
        if (!why.isEmpty())
            fail(line, QStringLiteral("„%1“ %2").arg(path, why));
        if (images_.contains(path))
            return;
        if (!shippedImageReadable(setup_.baseDir + QLatin1Char('/') + path))
            fail(line, QStringLiteral("obrázok „%1“ sa nedá načítať z priečinka %2").arg(path, setup_.baseDir));
    }

    void takeRole(int slot, SetSlot::Role role, int line)
    {
        SetSlot& s = slots_[size_t(slot)];
        if (s.roleTaken)
            fail(line, QStringLiteral("údajový zdroj „%1“ číta aj ďalšie pásmo").arg(s.name));
        s.role = role;
        s.roleTaken = true;
    }

    void compile()
    {
        const Template& t = setup_.reportTemplate;
        if (!t.background.isEmpty())
            background_ = image(t.background, 1);

        QHash<QString, int> groupsByName;
        int groups = 0;
        for (const TemplateBand& band : t.bands)
            if (band.type == BandType::GroupHeader) {
                if (!band.name.isEmpty())
                    groupsByName.insert(band.name, groups);
                ++groups;
            }
        groupHeaders_.resize(groups);
        groupFooters_.resize(groups);
        groupValues_.resize(groups);

        // Data bands first, so that their sets take their roles.
        int groupIndex = 0;
        for (const TemplateBand& source : t.bands) {
            CompiledBand band;
            band.source = source;
            band.source.objects.clear();
            const int line = source.lineNumber;
            const int index = int(bands_.size());
            switch (source.type) {
            case BandType::MasterData:
                if (master_ >= 0)
                    fail(line, QStringLiteral("zostava môže mať len jedno pásmo masterData"));
                band.slot = slotFor(source.dataset, line);
                takeRole(band.slot, SetSlot::Role::Master, line);
                master_ = index;
                masterSlot_ = band.slot;
                break;
            case BandType::GroupHeader:
                band.group = groupIndex;
                groupHeaders_[groupIndex++] = index;
                break;
            case BandType::Sheet:
                // All sheets read one set, row by row (the template check
                // refuses anything else; a template made in code is held to it).
                band.slot = slotFor(source.dataset, line);
                if (sheets_.isEmpty()) {
                    takeRole(band.slot, SetSlot::Role::Master, line);
                    masterSlot_ = band.slot;
                } else if (band.slot != masterSlot_) {
                    fail(line, QStringLiteral("všetky pásma sheet musia čítať ten istý údajový zdroj"));
                }
                if (!source.background.isEmpty())
                    band.background = image(source.background, line);
                sheets_.append(index);
                break;
            case BandType::GroupFooter:
                if (!groupsByName.contains(source.group))
                    fail(line, QStringLiteral("pásmo groupFooter odkazuje na neexistujúcu skupinu „%1“").arg(source.group));
                band.group = groupsByName.value(source.group);
                groupFooters_[band.group].append(index);
                break;
            default:
                break;
            }
            bands_.push_back(std::move(band));
        }
        for (CompiledBand& band : bands_) {
            const TemplateBand& source = band.source;
            const int line = source.lineNumber;
            if (source.type == BandType::DetailData) {
                if (master_ < 0 || source.master.compare(bands_[size_t(master_)].source.dataset, Qt::CaseInsensitive) != 0)
                    fail(line, QStringLiteral("pásmo detailData musí mať v atribúte „master“ údajový zdroj pásma masterData"));
                band.slot = slotFor(source.dataset, line);
                takeRole(band.slot, SetSlot::Role::Detail, line);
                if (!source.linkDetailField.isEmpty()) {
                    band.linkDetail = fieldOf(band.slot, source.linkDetailField, line);
                    band.linkMaster = fieldOf(masterSlot_, source.linkMasterField, line);
                }
                if (auto* keyed = dynamic_cast<KeyedDataSet*>(slots_[size_t(band.slot)].set.get())) {
                    SetSlot& slot = slots_[size_t(band.slot)];
                    slot.keyed = keyed;
                    for (const QString& key : keyed->keyFields())
                        slot.keyOfMaster.append(fieldOf(masterSlot_, key, line));
                }
                details_.append(int(&band - bands_.data()));
            }
            if ((source.type == BandType::GroupHeader || source.type == BandType::GroupFooter
                 || source.type == BandType::DetailFooter || source.type == BandType::DetailHeader) && master_ < 0)
                fail(line, QStringLiteral("toto pásmo potrebuje pásmo masterData"));
            if (!sheets_.isEmpty() && source.type != BandType::Sheet)
                fail(line, QStringLiteral("šablóna s pásmami sheet nemôže mať iné pásma"));
        }
        for (size_t i = 0; i < bands_.size(); ++i) {
            if (bands_[i].source.type != BandType::DetailHeader)
                continue;
            const int line = bands_[i].source.lineNumber;
            const int slot = slotFor(bands_[i].source.dataset, line);
            bool found = false;
            for (int index : details_)
                if (bands_[size_t(index)].slot == slot) {
                    bands_[size_t(index)].headers.append(int(i));
                    found = true;
                }
            if (!found)
                fail(line, QStringLiteral("pásmo detailHeader potrebuje pásmo detailData údajového zdroja „%1“")
                               .arg(bands_[i].source.dataset));
        }

        for (size_t i = 0; i < bands_.size(); ++i) {
            CompiledBand& band = bands_[i];
            const TemplateBand& source = t.bands[int(i)];
            AccumulatorScope scope;
            switch (source.type) {
            case BandType::GroupFooter:
                scope = {AccumulatorScope::Kind::Group, band.group};
                break;
            case BandType::DetailFooter:
                scope = {AccumulatorScope::Kind::Detail, -1};
                break;
            case BandType::PageFooter:
                scope = {AccumulatorScope::Kind::Page, -1};
                break;
            default:
                break;
            }
            const int line = source.lineNumber;
            band.visible = expression(source.visible, Syntax::Condition, line, scope);
            band.condition = expression(source.condition, Syntax::Value, line, scope);
            band.newPage = expression(source.newPage, Syntax::Condition, line, scope);
            if (source.type == BandType::GroupHeader && !band.condition)
                fail(line, QStringLiteral("pásmu groupHeader chýba atribút „condition“"));
            for (const TemplateObject& o : source.objects) {
                band.objects.append(compileObject(o, scope));
                // A pre-printed form's boxes keep their places.
                if (source.type == BandType::Sheet)
                    band.objects.last().source.stretch = false;
            }
            switch (source.type) {
            case BandType::Title: titles_.append(int(i)); break;
            case BandType::PageHeader: pageHeaders_.append(int(i)); break;
            case BandType::ColumnHeader: columnHeaders_.append(int(i)); break;
            case BandType::DetailFooter: detailFooters_.append(int(i)); break;
            case BandType::Summary: summaries_.append(int(i)); break;
            case BandType::PageFooter:
                pageFooters_.append(int(i));
                footerReserve_ += source.height;
                break;
            default: break;
            }
        }
        env_.rows.assign(slots_.size(), nullptr);
        env_.accumulators = &accumulators_;

        // A page's items as many as a page of master rows holds, so that
        // its list is not grown item by item.
        int perPage = 0;
        for (const CompiledBand& band : bands_) {
            int times = 1;
            if (band.source.type == BandType::MasterData && band.source.height > 0)
                times = qBound(1, int((bottom_ - top_) / band.source.height), 1000);
            perPage += int(band.objects.size()) * times;
        }
        itemsHint_ = qMin(perPage, 4096);
    }

    CompiledObject compileObject(const TemplateObject& o, const AccumulatorScope& scope)
    {
        CompiledObject c;
        c.source = o;
        const int line = o.lineNumber;
        c.visible = expression(o.visible, Syntax::Condition, line, scope);
        if (o.type == ObjectType::Text || o.type == ObjectType::QrCode) {
            try {
                c.parts = parseText(o.content, o.type == ObjectType::Text);
            } catch (const ExpressionError& e) {
                failSyntax(line, o.content, e);
            }
            for (const TextPart& part : c.parts)
                resolve(part.expression, line, scope);
        }
        if (o.type == ObjectType::Picture) {
            if (!o.file.isEmpty())
                checkImage(o.file, line);
            else {
                c.pictureField = expression(o.field, Syntax::Value, line, scope);
                if (!c.pictureField || c.pictureField->kind != Kind::Field)
                    fail(line, QStringLiteral("prvok <picture> potrebuje atribút „file“ alebo pole v atribúte „field“"));
            }
        }
        return c;
    }

    // ---- evaluating ----

    QVariant eval(const NodePtr& node, int line) const
    {
        try {
            return evaluate(*node, env_);
        } catch (const EvaluationError& e) {
            fail(line, e.message);
        }
    }

    bool visible(const NodePtr& condition, int line) const
    {
        return !condition || isTrue(eval(condition, line));
    }

    QString textOf(const CompiledObject& o) const
    {
        QString text;
        for (const TextPart& part : o.parts) {
            text += part.literal;
            if (!part.expression)
                continue;
            if (part.expression->kind == Kind::TotalPages)
                text += kTotalPagesMark;
            else
                text += formatValue(eval(part.expression, o.source.lineNumber), o.source.format);
        }
        return text;
    }

    QImage fieldPicture(const CompiledObject& o)
    {
        const int line = o.source.lineNumber;
        const QVariant value = eval(o.pictureField, line);
        if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            if (bytes.isEmpty())
                return QImage();
            const QImage decoded = QImage::fromData(bytes);
            if (decoded.isNull())
                fail(line, QStringLiteral("pole „%1“ neobsahuje obrázok").arg(o.source.field));
            return decoded;
        }
        const QString path = toText(value).trimmed();
        return path.isEmpty() ? QImage() : image(path, line, false);
    }

    Instance build(const CompiledBand& band)
    {
        struct Built {
            PageItem item;
            QRectF box;       // where the template puts it, within the band
            double grow = 0;  // stretch
            double shift = 0; // moved down by stretched objects above it
        };
        QList<Built> built;
        built.reserve(band.objects.size());
        for (const CompiledObject& o : band.objects) {
            const TemplateObject& s = o.source;
            if (!visible(o.visible, s.lineNumber))
                continue;
            // Made with the object's font at once: a default font is the
            // application's, fetched under its lock.
            Built b{PageItem{s.type, s.rect.translated(left_, 0), QString(), s.font, s.align, s.frameSides,
                             s.frameWidth, s.wrap, s.color, s.fill},
                    s.rect.normalized()};
            PageItem& item = b.item;
            switch (s.type) {
            case ObjectType::Text:
                item.text = textOf(o);
                if (s.stretch)
                    b.grow = std::max(0.0, textHeightMm(s.font, s.rect.width(), item.text, s.wrap) - s.rect.height());
                break;
            case ObjectType::Line:
                item.lineEnd = s.rect.bottomRight() + QPointF(left_, 0);
                break;
            case ObjectType::Rect:
                break;
            case ObjectType::Picture:
                item.image = o.pictureField ? fieldPicture(o) : image(s.file, s.lineNumber);
                if (item.image.isNull())
                    continue;
                break;
            case ObjectType::QrCode: {
                const QString text = textOf(o);
                if (text.isEmpty())
                    continue;
                // The image is made when the page is handed out: a page that
                // is only counted needs none.
                item.text = text;
                item.qrLevel = o.source.qrLevel;
                item.qrMode = o.source.qrMode;
                item.sourceLine = s.lineNumber;
                break;
            }
            }
            built.append(std::move(b));
        }

        // Objects below a stretched one move down with it; top to bottom, so
        // that a move passes on through a chain of stretched objects (a band
        // of one row is in that order already).
        const auto above = [](const Built& a, const Built& b) {
            return a.box.top() < b.box.top() || (a.box.top() == b.box.top() && a.box.bottom() < b.box.bottom());
        };
        if (!std::is_sorted(built.begin(), built.end(), above))
            std::stable_sort(built.begin(), built.end(), above);
        double oldBottom = 0;
        double newBottom = 0;
        for (int i = 0; i < built.size(); ++i) {
            Built& b = built[i];
            for (int j = 0; j < i; ++j)
                if (built[j].box.bottom() <= b.box.top() + 1e-9)
                    b.shift = std::max(b.shift, built[j].shift + built[j].grow);
            oldBottom = std::max(oldBottom, b.box.bottom());
            newBottom = std::max(newBottom, b.box.bottom() + b.shift + b.grow);
        }
        Instance instance;
        instance.height = band.source.height + std::max(0.0, newBottom - oldBottom);
        instance.items.reserve(built.size());
        for (Built& b : built) {
            b.item.rect.translate(0, b.shift);
            b.item.lineEnd += QPointF(0, b.shift);
            if (b.grow > 0)
                b.item.rect.setHeight(b.item.rect.height() + b.grow);
            instance.items.append(std::move(b.item));
        }
        return instance;
    }

    // ---- pages ----

    bool fits(double height) const { return y_ + height <= limit_ + 1e-9; }

    // The instance's items go onto the page (an instance is placed once).
    void put(Instance&& instance, double y)
    {
        for (PageItem& item : instance.items) {
            item.rect.translate(0, y);
            if (item.type == ObjectType::Line)
                item.lineEnd += QPointF(0, y);
            page_.items.append(std::move(item));
        }
    }

    // Bands placed where the page has room for them by design.
    void placeFixed(int index)
    {
        const CompiledBand& band = bands_[size_t(index)];
        if (!visible(band.visible, band.source.lineNumber))
            return;
        Instance instance = build(band);
        const double height = instance.height;
        put(std::move(instance), y_);
        y_ += height;
    }

    void beginPage()
    {
        ++pageNumber_;
        pageBegun(pageNumber_ - 1);
        env_.page = pageNumber_;
        page_ = Page();
        page_.items.reserve(itemsHint_);
        page_.sizeMm = setup_.reportTemplate.pageSize;
        page_.background = background_;
        for (size_t i = 0; i < accumulators_.size(); ++i)
            if (scopes_[i].kind == AccumulatorScope::Kind::Page)
                accumulators_[i].clear();
        y_ = top_;
        limit_ = bottom_ - footerReserve_;
        bodyPlaced_ = false;
        columnHeaderPlaced_ = false;
        if (pageNumber_ == 1)
            for (int index : titles_)
                placeFixed(index);
        for (int index : pageHeaders_)
            placeFixed(index);
    }

    void endPage()
    {
        QList<Instance> footers;
        double height = 0;
        for (int index : pageFooters_) {
            const CompiledBand& band = bands_[size_t(index)];
            if (!visible(band.visible, band.source.lineNumber))
                continue;
            footers.append(build(band));
            height += footers.last().height;
        }
        double y = bottom_ - height;
        for (Instance& footer : footers) {
            const double footerHeight = footer.height;
            put(std::move(footer), y);
            y += footerHeight;
        }
        pageFinished(std::exchange(page_, Page()));
    }

    void newPage()
    {
        endPage();
        beginPage();
    }

    double columnHeaderHeight(bool dataBand)
    {
        double height = 0;
        if (dataBand && !columnHeaderPlaced_)
            for (int index : columnHeaders_) {
                const CompiledBand& band = bands_[size_t(index)];
                if (visible(band.visible, band.source.lineNumber))
                    height += build(band).height;
            }
        return height;
    }

    // Places a band of the body, on a new page when it does not fit (a band
    // too high for any page is placed anyway). slot: the data set whose
    // current row the band shows; the row counts in the sums from its own
    // band on, and in the page's sums of the page it lands on.
    void place(int index, int slot = -1)
    {
        const CompiledBand& band = bands_[size_t(index)];
        std::vector<Accumulator> before;
        if (slot >= 0) {
            before = accumulators_;
            count(slot, false);
        }
        if (visible(band.visible, band.source.lineNumber)) {
            const bool data = isDataBand(band.source.type);
            Instance instance = build(band);
            bool movedOn = false;
            if (bodyPlaced_ && !fits(instance.height + columnHeaderHeight(data))) {
                // The row moves on: the new page's header carries the sums without it.
                if (slot >= 0)
                    accumulators_ = before;
                newPage();
                if (slot >= 0)
                    count(slot, false);
                instance = build(band);
                movedOn = true;
            }
            if (data && !columnHeaderPlaced_) {
                columnHeaderPlaced_ = true;
                for (int header : columnHeaders_)
                    placeFixed(header);
            }
            // A detail's rows go on under their header again.
            if (movedOn)
                for (int header : band.headers)
                    placeFixed(header);
            const double height = instance.height;
            put(std::move(instance), y_);
            y_ += height;
            bodyPlaced_ = true;
        }
        if (slot >= 0)
            count(slot, true);
    }

    // Adds the current row of a set to its sums, to those of the page or to
    // the others.
    void count(int slot, bool pageScope)
    {
        const QVariantList* row = env_.rows[size_t(slot)];
        for (size_t i = 0; i < accumulators_.size(); ++i) {
            Accumulator& a = accumulators_[i];
            if (a.slot == slot && (scopes_[i].kind == AccumulatorScope::Kind::Page) == pageScope)
                a.add(row && a.field >= 0 ? row->value(a.field) : QVariant());
        }
    }

    void clearScope(AccumulatorScope::Kind kind, int group = -1)
    {
        for (size_t i = 0; i < accumulators_.size(); ++i)
            if (scopes_[i].kind == kind && scopes_[i].group == group)
                accumulators_[i].clear();
    }

    // ---- reading ----

    bool readRow(SetSlot& slot, QVariantList& row)
    {
        if (!slot.set->next())
            return false;
        row.clear();
        row.resize(slot.fields.size());
        for (int i : slot.used)
            row[i] = slot.set->value(i);
        return true;
    }

    // The next master row, from where this layout left its cursor: the
    // cursor may be shared with another layout or have been read by an
    // export meanwhile.
    bool readMasterRow(QVariantList& row)
    {
        DataSet& set = *slots_[size_t(masterSlot_)].set;
        if (set.position() > rowsRead_)
            set.rewind();
        while (set.position() < rowsRead_)
            if (!set.next())
                return false;
        if (!readRow(slots_[size_t(masterSlot_)], row))
            return false;
        ++rowsRead_;
        return true;
    }

    std::optional<QVariantList> readMaster()
    {
        if (master_ < 0)
            return std::nullopt;
        if (pending_)
            return std::exchange(pending_, std::nullopt);
        QVariantList row;
        if (!readMasterRow(row))
            return std::nullopt;
        return row;
    }

    // The rows read once for the whole layout: the single rows and the
    // details. A sibling has them from the layout it was made of.
    void loadSets()
    {
        for (SetSlot& slot : slots_)
            slot.set->rewind();
        for (size_t i = 0; i < slots_.size(); ++i) {
            SetSlot& slot = slots_[i];
            if (slot.role == SetSlot::Role::Single) {
                slot.hasRow = readRow(slot, slot.row);
            } else if (slot.role == SetSlot::Role::Detail) {
                if (slot.keyed)
                    continue;
                // Details are read once; each master row finds its rows by link.
                int link = -1;
                for (int index : details_)
                    if (bands_[size_t(index)].slot == int(i))
                        link = bands_[size_t(index)].linkDetail;
                // Without a link every master row shows all rows: they are
                // read as the pages that show them are laid out.
                if (link < 0) {
                    slot.streamed = std::make_shared<StreamedRows>();
                    continue;
                }
                QVariantList row;
                while (readRow(slot, row))
                    slot.byLink[toText(row.value(link)).trimmed()].append(row);
            }
        }
        setsLoaded_ = true;
    }

    void start()
    {
        if (!setsLoaded_)
            loadSets();
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].role == SetSlot::Role::Single && slots_[i].hasRow)
                env_.rows[i] = &slots_[i].row;
        rowsRead_ = 0;
        // Sheets make their pages row by row; no rows, no pages.
        if (!sheets_.isEmpty()) {
            phase_ = Phase::Rows;
            return;
        }
        if (master_ >= 0) {
            // The first row shows in the title and the first page header.
            QVariantList row;
            if (readMasterRow(row)) {
                masterRow_ = row;
                env_.rows[size_t(masterSlot_)] = &masterRow_;
                pending_ = std::move(row);
            }
        }
        beginPage();
        phase_ = Phase::Rows;
    }

    void placeGroupFooters(int from)
    {
        for (int g = int(groupHeaders_.size()) - 1; g >= from; --g)
            for (int index : groupFooters_[size_t(g)])
                place(index);
    }

    void processRow(QVariantList row)
    {
        previousRow_ = std::move(masterRow_);
        masterRow_ = std::move(row);
        env_.rows[size_t(masterSlot_)] = &masterRow_;
        for (int index : details_)
            env_.rows[size_t(bands_[size_t(index)].slot)] = nullptr;

        // The outermost group whose value changed ends with all inside it.
        const int groups = int(groupHeaders_.size());
        QStringList values;
        for (int index : groupHeaders_) {
            const CompiledBand& band = bands_[size_t(index)];
            values.append(toText(eval(band.condition, band.source.lineNumber)));
        }
        int changed = firstRow_ ? 0 : groups;
        for (int g = 0; g < groups && !firstRow_; ++g)
            if (values[g] != groupValues_[size_t(g)]) {
                changed = g;
                break;
            }
        if (!firstRow_ && changed < groups) {
            // Footers show the last row of their group.
            env_.rows[size_t(masterSlot_)] = &previousRow_;
            placeGroupFooters(changed);
            env_.rows[size_t(masterSlot_)] = &masterRow_;
        }
        for (int g = changed; g < groups; ++g) {
            groupValues_[size_t(g)] = values[g];
            clearScope(AccumulatorScope::Kind::Group, g);
            const CompiledBand& band = bands_[size_t(groupHeaders_[size_t(g)])];
            if (!firstRow_ && bodyPlaced_ && band.newPage && isTrue(eval(band.newPage, band.source.lineNumber)))
                newPage();
            place(groupHeaders_[size_t(g)]);
        }
        firstRow_ = false;

        // The master row, its details and their footer, a band a step.
        clearScope(AccumulatorScope::Kind::Detail);
        startSegments();
        segmentNext_ = 0;
        if (bands_[size_t(master_)].source.keepTogether && bodyPlaced_) {
            const std::vector<Accumulator> saved = accumulators_;
            const std::vector<const QVariantList*> savedRows = env_.rows;
            double height = columnHeaderHeight(true);
            for (qsizetype i = 0; hasSegment(i); ++i) {
                const Segment segment = segments_[i]; // a copy: finding more segments moves them
                if (segment.slot >= 0) {
                    env_.rows[size_t(segment.slot)] = segment.row;
                    count(segment.slot, false);
                }
                const CompiledBand& band = bands_[size_t(segment.band)];
                if (visible(band.visible, band.source.lineNumber))
                    height += build(band).height;
            }
            accumulators_ = saved;
            env_.rows = savedRows;
            if (!fits(height))
                newPage();
        }
        placeSegment();
    }

    // The bands of the current master row in the order they are placed,
    // found as far as they are asked for.
    void startSegments()
    {
        segments_ = {{master_, masterSlot_, &masterRow_}};
        source_ = SegmentSource();
    }

    bool hasSegment(qsizetype i)
    {
        while (segments_.size() <= i)
            if (!moreSegments())
                return false;
        return true;
    }

    bool moreSegments()
    {
        if (segments_.isEmpty())
            return false;
        while (source_.detail < details_.size()) {
            const int index = details_[source_.detail];
            const CompiledBand& band = bands_[size_t(index)];
            const QVariantList* row = detailRow(band, source_.row);
            if (row && source_.row == 0 && source_.header < band.headers.size()) {
                segments_.append({band.headers[source_.header++], -1, nullptr});
                return true;
            }
            if (row) {
                segments_.append({index, band.slot, row});
                ++source_.row;
                source_.rows = true;
                return true;
            }
            source_ = SegmentSource{source_.detail + 1, 0, 0, 0, source_.rows};
        }
        // A footer closes detail rows; without any there is nothing to close.
        if (source_.rows && source_.footer < detailFooters_.size()) {
            segments_.append({detailFooters_[source_.footer++], -1, nullptr});
            return true;
        }
        return false;
    }

    // Row i of a detail for the master row; null past its last.
    const QVariantList* detailRow(const CompiledBand& band, qsizetype i)
    {
        SetSlot& slot = slots_[size_t(band.slot)];
        if (slot.keyed)
            return keyedRow(band, slot, i);
        if (!slot.streamed) {
            auto it = slot.byLink.constFind(linkValue(band));
            return it != slot.byLink.cend() && i < it->size() ? &it->at(i) : nullptr;
        }
        StreamedRows& streamed = *slot.streamed;
        while (qsizetype(streamed.rows.size()) <= i && !streamed.complete) {
            // From where the rows read so far end, wherever the cursor is.
            DataSet& set = *slot.set;
            const qint64 read = qint64(streamed.rows.size());
            if (set.position() > read)
                set.rewind();
            bool more = true;
            while (more && set.position() < read)
                more = set.next();
            QVariantList row;
            if (more && readRow(slot, row))
                streamed.rows.push_back(std::move(row));
            else
                streamed.complete = true;
        }
        return i < qsizetype(streamed.rows.size()) ? &streamed.rows[size_t(i)] : nullptr;
    }

    // Row i of a keyed detail for the master row: its rows are selected
    // when the master row first asks for them and kept until another does.
    const QVariantList* keyedRow(const CompiledBand& band, SetSlot& slot, qsizetype i)
    {
        QVariantList keys;
        keys.reserve(slot.keyOfMaster.size());
        for (int field : slot.keyOfMaster)
            keys.append(masterRow_.value(field));
        if (!slot.keyedRead || keys != slot.keyedFor) {
            slot.keyedRows.clear();
            slot.keyed->select(keys);
            const QString link = linkValue(band);
            QVariantList row;
            while (readRow(slot, row))
                if (band.linkDetail < 0 || toText(row.value(band.linkDetail)).trimmed() == link)
                    slot.keyedRows.append(row);
            slot.keyedFor = std::move(keys);
            slot.keyedRead = true;
        }
        return i < slot.keyedRows.size() ? &slot.keyedRows.at(i) : nullptr;
    }

    // The next band of the master row.
    void placeSegment()
    {
        const qsizetype i = segmentNext_++;
        const Segment segment = segments_[i]; // a copy: finding more segments moves them
        if (segment.slot >= 0)
            env_.rows[size_t(segment.slot)] = segment.row;
        const CompiledBand& band = bands_[size_t(segment.band)];
        // A detail's header stays with its first row.
        if (band.source.type == BandType::DetailHeader && bodyPlaced_ && hasSegment(i + 1)
            && visible(band.visible, band.source.lineNumber)) {
            double height = columnHeaderHeight(true) + build(band).height;
            for (qsizetype h = i + 1; hasSegment(h) && segments_[h].slot < 0; ++h)
                height += build(bands_[size_t(segments_[h].band)]).height; // further headers of the set
            const std::vector<const QVariantList*> savedRows = env_.rows;
            for (qsizetype r = i + 1; hasSegment(r); ++r)
                if (segments_[r].slot >= 0) {
                    env_.rows[size_t(segments_[r].slot)] = segments_[r].row;
                    const CompiledBand& first = bands_[size_t(segments_[r].band)];
                    if (visible(first.visible, first.source.lineNumber))
                        height += build(first).height;
                    break;
                }
            env_.rows = savedRows;
            if (!fits(height))
                newPage();
        }
        place(segment.band, segment.slot);
    }

    // The value a detail band's rows are found by for the master row.
    QString linkValue(const CompiledBand& band) const
    {
        return band.linkMaster >= 0 ? toText(masterRow_.value(band.linkMaster)).trimmed() : QString();
    }

    // One row of the sheets' set: each sheet that is visible on a page of
    // its own, the row current.
    void processSheetRow()
    {
        if (!readMasterRow(masterRow_)) {
            phase_ = Phase::Done;
            return;
        }
        env_.rows[size_t(masterSlot_)] = &masterRow_;
        count(masterSlot_, false);
        for (int index : sheets_) {
            const CompiledBand& band = bands_[size_t(index)];
            env_.page = pageNumber_ + 1;
            if (!visible(band.visible, band.source.lineNumber))
                continue;
            ++pageNumber_;
            pageBegun(pageNumber_ - 1);
            page_ = Page();
            page_.sizeMm = setup_.reportTemplate.pageSize;
            page_.background = band.background.isNull() ? background_ : band.background;
            put(build(band), top_);
            pageFinished(std::exchange(page_, Page()));
        }
    }

    void finish()
    {
        if (master_ >= 0 && !firstRow_)
            placeGroupFooters(0);
        for (int index : summaries_)
            place(index);
        endPage();
        phase_ = Phase::Done;
    }

    LayoutSetup setup_;
    std::vector<SetSlot> slots_;
    std::vector<CompiledBand> bands_;
    std::vector<Accumulator> accumulators_;
    std::vector<AccumulatorScope> scopes_;
    QHash<QString, QImage> images_;
    QHash<QString, QImage> fieldImages_;
    QImage background_;

    int master_ = -1;
    int masterSlot_ = -1;
    QList<int> titles_, pageHeaders_, columnHeaders_, details_, detailFooters_, summaries_, pageFooters_, sheets_;
    std::vector<int> groupHeaders_;
    std::vector<QList<int>> groupFooters_;
    double left_ = 0, top_ = 0, bottom_ = 0, footerReserve_ = 0;
    int itemsHint_ = 0; // of a page: reserved at its start

    bool setsLoaded_ = false;
    Phase phase_ = Phase::Start;
    Environment env_;
    Page page_;
    int pageNumber_ = 0;
    int emitted_ = 0;      // pages finished, handed out or not
    int discardBelow_ = 0; // pages before it are laid out again only in part
    qint64 rowsRead_ = 0;
    std::vector<std::pair<int, Page>> finished_;
    std::vector<State>* checkpoints_ = nullptr;
    int checkpointEvery_ = 1;
    State stepStart_;
    int stepStartPages_ = -1;
    double y_ = 0, limit_ = 0;
    bool bodyPlaced_ = false;
    bool columnHeaderPlaced_ = false;
    bool firstRow_ = true;
    QVariantList masterRow_, previousRow_;
    std::optional<QVariantList> pending_;
    QList<Segment> segments_; // of the master row in progress, as far as found
    qsizetype segmentNext_ = 0;
    struct SegmentSource {
        int detail = 0;      // the detail band in details_ whose bands come next
        int header = 0;      // ... its headers found
        qsizetype row = 0;   // ... its rows found
        int footer = 0;      // the detail footers found
        bool rows = false;   // a detail had rows
    } source_;
    std::vector<QString> groupValues_;
};

// The pages of a layout, laid out on demand and kept only near where they
// are asked for. A counting layout runs ahead to find the page count (the
// page total printed on every page needs it) and saves its state every
// kStateEvery pages; a page asked for that is not kept is laid out again by a
// second layout from the nearest saved state before it, reading the master
// rows through a cursor of its own where the set gives one. So memory does
// not grow with the pages, and a page far off costs at most kStateEvery
// pages of layout and a pass over the rows before it.
class LayoutDocument final : public Document {
public:
    explicit LayoutDocument(LayoutSetup setup)
        : source_(setup.source), counter_(std::make_unique<Layout>(std::move(setup)))
    {
        counter_->saveStatesInto(&states_, kStateEvery);
    }

    bool ensurePage(int index) override
    {
        guarded([&] {
            while (count_ <= index && !counter_->done()) {
                counter_->advance();
                for (auto& [i, page] : counter_->takePages()) {
                    count_ = i + 1;
                    offer(i, std::move(page));
                }
            }
        });
        return index >= 0 && index < count_;
    }

    bool isComplete() const override { return counter_->done(); }
    int pageCount() const override { return count_; }

    Page page(int index) override
    {
        if (!ensurePage(index))
            return Page();
        focus_ = index;
        auto it = cache_.find(index);
        if (it == cache_.end()) {
            guarded([&] { layOutAgain(index); });
            it = cache_.find(index);
        }
        if (it != cache_.end())
            guarded([&] { drawCodes(it->second); });
        Page page = it != cache_.end() ? it->second : Page();
        trim();
        return page;
    }

private:
    static constexpr int kStateEvery = 16;
    static constexpr int kAround = 8; // pages kept on either side of the one asked for
    static constexpr int kTail = 4;   // the last pages counted, for a jump to the end

    template <typename Fn>
    void guarded(Fn&& fn)
    {
        if (!failure_.isEmpty())
            throw ReportError(failure_, failureCode_);
        try {
            fn();
        } catch (const ReportError& e) {
            failure_ = e.message();
            failureCode_ = e.refusalCode();
            throw;
        } catch (const platform::PlainException& e) {
            // A data set failed while it was read (db::Error, ConvertError),
            // or a file was refused (a link at a field's picture): a refusal
            // keeps its code.
            failure_ = e.message();
            failureCode_ = e.refusalCode();
            throw ReportError(failure_, failureCode_);
        }
    }

    // The QR codes' images of a page about to be handed out; kept with it.
    void drawCodes(Page& page) const
    {
        for (PageItem& item : page.items) {
            if (item.type != ObjectType::QrCode || !item.image.isNull() || item.text.isEmpty())
                continue;
            try {
                item.image = qrCodeImage(item.text, item.qrLevel, item.qrMode);
            } catch (const ReportError& e) {
                throw ReportError(QStringLiteral("%1, riadok %2: %3")
                                      .arg(source_.isEmpty() ? QStringLiteral("šablóna") : source_)
                                      .arg(item.sourceLine)
                                      .arg(e.message()));
            }
        }
    }

    bool keeps(int index) const { return std::abs(index - focus_) <= kAround || index >= count_ - kTail; }

    void offer(int index, Page&& page)
    {
        if (!keeps(index))
            return;
        cache_.insert_or_assign(index, std::move(page));
        if (cache_.size() > size_t(2 * kAround + 1 + kTail))
            trim();
    }

    void trim()
    {
        for (auto it = cache_.begin(); it != cache_.end();)
            it = keeps(it->first) ? std::next(it) : cache_.erase(it);
    }

    // A cursor of the viewer's own, or the counting layout's when the set
    // cannot give another (the layouts then find their places by it).
    std::shared_ptr<DataSet> viewerCursor() const
    {
        std::shared_ptr<DataSet> set = counter_->masterSet();
        if (!set)
            return nullptr;
        std::unique_ptr<DataSet> own = set->clone();
        return own ? std::shared_ptr<DataSet>(std::move(own)) : set;
    }

    void layOutAgain(int index)
    {
        const int nearest = index / kStateEvery;
        if (!viewer_) {
            viewer_ = counter_->sibling(viewerCursor());
            viewer_->restore(states_.at(size_t(nearest)));
        } else {
            const int next = viewer_->nextPage();
            if (viewer_->done() || next > index || next < nearest * kStateEvery)
                viewer_->restore(states_.at(size_t(nearest)));
        }
        while (!viewer_->done() && !cache_.contains(index)) {
            viewer_->advance();
            for (auto& [i, page] : viewer_->takePages())
                offer(i, std::move(page));
        }
    }

    QString source_;
    std::unique_ptr<Layout> counter_;
    std::unique_ptr<Layout> viewer_;
    std::vector<Layout::State> states_;
    std::map<int, Page> cache_;
    int count_ = 0;
    int focus_ = 0;
    QString failure_;
    QString failureCode_; // the refusal's code of failure_, if any
};

} // namespace

std::shared_ptr<Document> startLayout(LayoutSetup setup)
{
    keepHeapTopForReports();
    return std::make_shared<LayoutDocument>(std::move(setup));
}

} // namespace report::detail
