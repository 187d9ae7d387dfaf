#include "ListForm.h"

#include "GridRoles.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>

#include <list>
#include <optional>

namespace ui {

namespace {

// The style keeps its pictures of title sections and scroll bars under the
// palette's cache key, and every grid's palette has a key of its own (the
// grid sets its selection colours): each grid opened would add its pictures
// to the cache until the cache is full. Titles and scroll bars of the same
// colours are drawn with one palette, so their pictures are made once.
const QPalette& titlePalette(const QPalette& palette)
{
    static QPalette kept;
    if (!(kept == palette))
        kept = palette;
    return kept;
}

// A scroll bar of a list grid, drawn with the shared palette.
class ListScrollBar : public QScrollBar {
public:
    ListScrollBar(Qt::Orientation orientation, QWidget* parent)
        : QScrollBar(orientation, parent)
    {
    }

protected:
    void initStyleOption(QStyleOptionSlider* option) const override
    {
        QScrollBar::initStyleOption(option);
        option->palette = titlePalette(option->palette);
    }
};

// The title row of a list grid: the sort mark, the hand pointer and the press
// that chooses an order. Sections are not clickable (a press must not select
// the column) and not movable (the width file counts by position).
class ListHeader : public QHeaderView {
public:
    explicit ListHeader(ListGrid* grid)
        : QHeaderView(Qt::Horizontal, grid), grid_(grid)
    {
        setSectionsMovable(false);
        setSectionsClickable(false);
        setHighlightSections(false);
        setStretchLastSection(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        option->palette = titlePalette(option->palette);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // The style leaves the painter clipped to nothing (it puts back the
        // clip region of a painter that had none), so the state is kept here.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        if (!model() || !rect.isValid())
            return;
        const QString field = model()->headerData(logicalIndex, Qt::Horizontal, FieldNameRole).toString();
        if (field.isEmpty() || !grid_->sortedFields().contains(field, Qt::CaseInsensitive))
            return;
        // A small red triangle at the right end of the title, as the
        // program's grids draw it (CService::drawdbgridheaderTriangle).
        const int h = qMax(2, rect.height() / 4);
        const int right = rect.right() - 2;
        const int top = rect.top() + (rect.height() - 2 * h) / 2;
        painter->save();
        painter->setClipRect(rect);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(Qt::red));
        painter->drawPolygon(QPolygon({QPoint(right, top), QPoint(right - 2 * h, top), QPoint(right - h, top + 2 * h)}));
        painter->restore();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint pos = event->position().toPoint();
        if (event->button() != Qt::LeftButton || onHandle(pos)) {
            QHeaderView::mousePressEvent(event);
            return;
        }
        // A press right of the last title counts as column 0.
        const int column = logicalIndexAt(pos);
        event->accept();
        emit grid_->titleClicked(column < 0 ? 0 : column);
    }

    // The titles show no selection (highlightSections is off): a new
    // current row has nothing of theirs to repaint.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        if (highlightSections())
            QHeaderView::selectionChanged(selected, deselected);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint pos = event->position().toPoint();
        const bool handle = onHandle(pos);
        // QHeaderView shows the resize pointer over a handle only when the
        // header has no pointer of its own, and takes its own away elsewhere.
        if (handle && event->buttons() == Qt::NoButton && cursor().shape() == Qt::PointingHandCursor)
            unsetCursor();
        QHeaderView::mouseMoveEvent(event);
        if (!handle && event->buttons() == Qt::NoButton && cursor().shape() != Qt::PointingHandCursor)
            setCursor(Qt::PointingHandCursor);
    }

    // The size a title asks for, as QHeaderView works it out from its text,
    // font and the style, kept by those for every grid: the style lays the
    // text out on each call, and a grid asks for all its titles whenever
    // its geometry is worked out again (a model set, columns hidden).
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QAbstractItemModel* m = model();
        const Qt::Orientation o = orientation();
        if (!m || m->headerData(logicalIndex, o, Qt::SizeHintRole).isValid()
            || m->headerData(logicalIndex, o, Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        ensurePolished();
        const QVariant own = m->headerData(logicalIndex, o, Qt::FontRole);
        QFont f = own.isValid() && own.canConvert<QFont>() ? qvariant_cast<QFont>(own) : font();
        f.setBold(true);
        const QString text = m->headerData(logicalIndex, o, Qt::DisplayRole).toString();
        TitleSizes& sizes = titleSizes(f, style(), logicalDpiY(), o, isSortIndicatorShown());
        std::optional<QSize>* kept = text.isNull() ? &sizes.ofNull : nullptr;
        if (!kept) {
            const auto it = sizes.ofText.constFind(text);
            if (it != sizes.ofText.constEnd())
                return *it;
        } else if (*kept) {
            return **kept;
        }
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        if (kept) {
            *kept = size;
        } else {
            if (sizes.ofText.size() >= 4096) // titles of every grid fit many times over
                sizes.ofText.clear();
            sizes.ofText.insert(text, size);
        }
        return size;
    }

private:
    // Near the border of two titles, where a press starts a resize.
    bool onHandle(const QPoint& pos) const
    {
        const int logical = logicalIndexAt(pos);
        if (logical < 0)
            return false;
        const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        const int x = pos.x() - sectionViewportPosition(logical);
        return x < grip || sectionSize(logical) - x <= grip;
    }

    // The titles measured in one font, style, resolution and orientation.
    struct TitleSizes {
        QFont font;
        const QStyle* style;
        QByteArray styleClass; // another style may come at the same address
        int dpi;
        Qt::Orientation orientation;
        bool sorted;
        QHash<QString, QSize> ofText;
        std::optional<QSize> ofNull;
    };

    // Every grid's titles are measured alike: the kept sizes of each way
    // of measuring are shared, the last one used found first.
    static TitleSizes& titleSizes(const QFont& font, const QStyle* style, int dpi, Qt::Orientation orientation,
                                  bool sorted)
    {
        static std::list<TitleSizes> kept;
        const char* styleClass = style->metaObject()->className();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->style == style && it->dpi == dpi && it->orientation == orientation && it->sorted == sorted
                && it->font == font && it->styleClass == styleClass) {
                if (it != kept.begin())
                    kept.splice(kept.begin(), kept, it);
                return kept.front();
            }
        }
        if (kept.size() >= 8)
            kept.pop_back();
        kept.push_front(TitleSizes{font, style, QByteArray(styleClass), dpi, orientation, sorted, {}, {}});
        return kept.front();
    }

    ListGrid* grid_;
};

// Cells with column lines and no row lines. The current row is the one drawn
// selected, whatever the selection model holds: a move of the current row
// needs no selection of its own (ListForm moves it without one).
class ListDelegate : public QStyledItemDelegate {
public:
    explicit ListDelegate(ListGrid* grid)
        : QStyledItemDelegate(grid), grid_(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown(option);
        if (index.row() == grid_->currentIndex().row())
            shown.state |= QStyle::State_Selected;
        else
            shown.state &= ~QStyle::State_Selected;
        if (!paintPlainText(painter, shown, index))
            QStyledItemDelegate::paint(painter, shown, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    // A cell of one line of text, drawn as the common style draws an item
    // (its background, then the text laid out in the cell less the focus
    // margin, elided where it does not fit), with the text laid out once
    // (twice when elided): the style lays it out five times (three
    // rectangles, the elision, the drawing). Anything else (a check box, an
    // icon, wrapping, several lines, the focus frame, a style of its own) is
    // left to the style.
    bool paintPlainText(QPainter* painter, const QStyleOptionViewItem& shown, const QModelIndex& index) const
    {
        const QWidget* widget = shown.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        if (!drawsItemsAsCommonStyle(style))
            return false;
        QStyleOptionViewItem opt(shown);
        initStyleOption(&opt, index);
        constexpr auto kOwnLook = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
            | QStyleOptionViewItem::WrapText;
        if ((opt.features & kOwnLook) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
            || !opt.showDecorationSelected || opt.text.contains(QChar::LineSeparator))
            return false;

        const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = opt.rect.adjusted(textMargin, 0, -textMargin, 0);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        QTextLayout layout(opt.text, opt.font);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, 0));
        }
        const bool oneLine = !layout.createLine().isValid();
        layout.endLayout();
        if (!oneLine || opt.text.contains(QChar(0x9C)))
            return false;
        // The place of the text is that of the whole text, elided or not.
        const QRect laid = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                               layout.boundingRect().size().toSize(), textRect);
        std::optional<QTextLayout> elided;
        if (line.isValid() && line.naturalTextWidth() > textRect.width()) {
            elided.emplace(QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, textRect.width()),
                           opt.font);
            elided->setTextOption(textOption);
            elided->beginLayout();
            QTextLine shortLine = elided->createLine();
            if (shortLine.isValid())
                shortLine.setLineWidth(textRect.width());
            elided->endLayout();
        }

        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        if (!opt.text.isEmpty()) {
            QPalette::ColorGroup cg = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active))
                cg = QPalette::Inactive;
            painter->setPen(opt.palette.color(
                cg, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            (elided ? *elided : layout).draw(painter, QPointF(textRect.x(), laid.top()));
        }
        painter->restore();
        return true;
    }

    // The styles that draw an item view item as the common style does.
    static bool drawsItemsAsCommonStyle(const QStyle* style)
    {
        if (!style)
            return false;
        const QLatin1StringView name(style->metaObject()->className());
        return name == QLatin1StringView("QFusionStyle") || name == QLatin1StringView("QCommonStyle")
            || name == QLatin1StringView("QWindowsStyle");
    }

    ListGrid* grid_;
};

} // namespace

ListGrid::ListGrid(QWidget* parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("DBGrid"));
    setHorizontalHeader(new ListHeader(this));
    setHorizontalScrollBar(new ListScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new ListScrollBar(Qt::Vertical, this));
    setItemDelegate(new ListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    // Rows of one height: the view then lays out 100,000 rows at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    // Selected cells green with white text, with or without the focus.
    QPalette p = palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, QColor(0x00, 0x80, 0x00));
        p.setColor(g, QPalette::HighlightedText, QColor(Qt::white));
    }
    setPalette(p);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit activatedRow(index.row());
    });
}

void ListGrid::setSortedFields(const QStringList& fields)
{
    sortedFields_ = fields;
    horizontalHeader()->viewport()->update();
}

void ListGrid::setDesignWidth(int column, int width)
{
    if (width > 0)
        designWidths_.insert(column, width);
}

int ListGrid::designWidth(int column) const
{
    return designWidths_.value(column, horizontalHeader()->defaultSectionSize());
}

void ListGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // The row under the mouse becomes the row the commands act on.
    if (event->reason() == QContextMenuEvent::Mouse && model()) {
        const int row = rowAt(event->pos().y());
        if (row >= 0) {
            int column = 0;
            while (column < model()->columnCount() && isColumnHidden(column))
                ++column;
            setCurrentIndex(model()->index(row, column));
        }
    }
    emit rowMenuRequested(event->globalPos());
    event->accept();
}

void ListGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Swallowed either way: in a dialog it must not press a default button.
        event->accept();
        const QModelIndex current = currentIndex();
        if (enterActivates_ && current.isValid() && model() && model()->rowCount() > 0)
            emit activatedRow(current.row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The base repaints the two cells; the current row is drawn whole.
    if (current.row() != previous.row()) {
        updateRow(previous);
        updateRow(current);
    }
}

void ListGrid::updateRow(const QModelIndex& index)
{
    if (!index.isValid() || !viewport()->updatesEnabled())
        return;
    const int top = rowViewportPosition(index.row());
    const int height = rowHeight(index.row());
    if (top + height > 0 && top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), height));
}

void ListGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // While the viewport is repainted whole (a jump to a far row), the regions
    // of the rows selected and deselected are not worth working out.
    if (!viewport()->updatesEnabled() && !QAccessible::isActive())
        return;
    QTableView::selectionChanged(selected, deselected);
}

bool ListGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A grid without edit triggers opens no editor when the current row moves;
    // the base class finds that out only after preparing a delegate event.
    if (trigger == CurrentChanged && !event && editTriggers() == NoEditTriggers && !isPersistentEditorOpen(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

} // namespace ui
