/*
 * Writes coloured, styled lines into a read-only text view and keeps a row of moving dots below
 * them until the end line arrives. Each text block is one line. lines_ counts the blocks in use,
 * because even an empty document holds one block. While placeholder_ is set, the dots are the last
 * of these lines; the methods that add or remove lines therefore stop the timer and take the dots
 * away first.
 */
#include "ProtocolView.h"

#include <QFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <iterator>

namespace ui {

// tick() compares against its own literals, so this text has to stay one of the steps it knows or
// the dots will not move.
const QString ProtocolView::kPlaceholder = QStringLiteral("...");
// An entry equal to this as a whole ends the animation; the word inside a longer entry does not.
const QString ProtocolView::kEnd = QStringLiteral("Koniec");

namespace {

struct Style {
    bool bold;
    bool italic;
    bool underline;
};

// Index: the style code 1..7.
constexpr Style kStyles[] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
    {true, true, false},   {false, true, true},  {true, false, true},  {true, true, true},
};

QTextCharFormat lookOf(const QTextBlock& block)
{
    // An empty line has no fragment; its block keeps the look it was made with.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            return it.fragment().charFormat();
    return block.charFormat();
}

} // namespace

ProtocolView::ProtocolView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    format_.setForeground(colorOf(WindowText));
    format_.setFontWeight(QFont::Normal);
    format_.setFontItalic(false);
    format_.setFontUnderline(false);
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        // The timer rests while it steps.
        timer_->stop();
        tick();
        timer_->start();
    });
}

ProtocolView::~ProtocolView() = default;

// Codes other than Red and Blue take the palette's text colour of the moment. Lines already
// written keep the colour they got.
QColor ProtocolView::colorOf(int color) const
{
    switch (color) {
    case Red:
        return QColor(Qt::red);
    case Blue:
        return QColor(Qt::blue);
    default:
        return palette().color(QPalette::Text);
    }
}

void ProtocolView::addLine(const QString& text, int color, int style)
{
    timer_->stop();
    removePlaceholder();
    format_.setForeground(colorOf(color));
    // format_ lasts from entry to entry, and a style of 0 or beyond the table leaves its weight,
    // italics and underline alone: after an entry in style 4, bold italic, one in style 0 is bold
    // italic too.
    if (style > 0 && style < int(std::size(kStyles))) {
        const Style& s = kStyles[style];
        format_.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format_.setFontItalic(s.italic);
        format_.setFontUnderline(s.underline);
    }
    // The two-character breaks stand first, so that "a\r\nb" splits into two lines and not into
    // three with an empty one between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n\r|\n|\r"));
    QStringList added = text.split(lineBreak);
    const bool end = text == kEnd;
    // The dots go in as one more line of the same entry: "a\nb" in an empty view adds three lines,
    // and lines_ becomes 3.
    if (!end)
        added << kPlaceholder;
    // One insertion for the whole entry: a batch of many lines is laid out
    // once instead of line by line.
    QTextCursor c(document());
    c.beginEditBlock();
    appendBlocks(c, added, format_);
    c.endEditBlock();
    if (!end) {
        placeholder_ = true;
        timer_->start();
    }
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ProtocolView::stopAnimation()
{
    timer_->stop();
    removePlaceholder();
}

// Clearing leaves one empty block in the document, so the count is reset by hand and the next
// entry fills that block.
void ProtocolView::clearProtocol()
{
    timer_->stop();
    document()->clear();
    lines_ = 0;
    placeholder_ = false;
}

// Takes away the last real line, not the dots. The animation stays stopped until the next addLine.
void ProtocolView::removeLastLine()
{
    timer_->stop();
    removePlaceholder();
    if (lines_ == 0)
        return;
    // The last line goes the way the placeholder does.
    placeholder_ = true;
    removePlaceholder();
}

QStringList ProtocolView::lines() const
{
    QStringList out;
    QTextBlock block = document()->firstBlock();
    // Bounded by lines_, since the single block of an empty document would otherwise come out as a
    // line. Dots still standing are included.
    for (int i = 0; i < lines_ && block.isValid(); ++i, block = block.next())
        out << block.text();
    return out;
}

QColor ProtocolView::lineColor(int i) const
{
    if (i < 0 || i >= lines_)
        return QColor();
    return lookOf(document()->findBlockByNumber(i)).foreground().color();
}

// Gives the table index whose three flags match: bold and underlined without italics is 6, plain
// is 0. An index outside the lines gives -1.
int ProtocolView::lineStyle(int i) const
{
    if (i < 0 || i >= lines_)
        return -1;
    const QTextCharFormat f = lookOf(document()->findBlockByNumber(i));
    const bool bold = f.fontWeight() >= QFont::Bold;
    for (int code = 0; code < int(std::size(kStyles)); ++code)
        if (kStyles[code].bold == bold && kStyles[code].italic == f.fontItalic()
            && kStyles[code].underline == f.fontUnderline())
            return code;
    return 0;
}

bool ProtocolView::isAnimating() const
{
    return timer_->isActive();
}

// Moves the dots one step, from "..." to nothing, then ".", ".." and "..." again. A last line with
// other text is left alone.
void ProtocolView::tick()
{
    if (lines_ == 0)
        return;
    const QTextBlock last = document()->findBlockByNumber(lines_ - 1);
    const QString text = last.text();
    QString next;
    if (text == QLatin1String("..."))
        next = QString();
    else if (text.isEmpty())
        next = QStringLiteral(".");
    else if (text == QLatin1String("."))
        next = QStringLiteral("..");
    else if (text == QLatin1String(".."))
        next = QStringLiteral("...");
    else
        return;
    // Read before the text is replaced, so that the new dots keep the colour and style of the old
    // ones.
    const QTextCharFormat look = lookOf(last);
    QTextCursor c(last);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(next, look);
    // With no text left, the look is stored in the block, where lookOf finds it at the next step.
    if (next.isEmpty())
        c.setBlockCharFormat(look);
}

void ProtocolView::removePlaceholder()
{
    if (!placeholder_ || lines_ == 0)
        return;
    placeholder_ = false;
    const QTextBlock last = document()->findBlockByNumber(lines_ - 1);
    QTextCursor c(last);
    // A document cannot lose its only block, so the block is emptied, and lines_ falling to 0
    // marks it as unused.
    if (lines_ == 1) {
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else {
        // From the end of the line before it, so that its line break goes too.
        const QTextBlock before = last.previous();
        // A block's length counts its line break. With "ab" at 0 (length 3) and "..." at 3 (length
        // 4), the selection runs from 2 to 6: the break and the three dots.
        c.setPosition(before.position() + before.length() - 1);
        c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    --lines_;
}

void ProtocolView::appendBlocks(QTextCursor& c, const QStringList& texts, const QTextCharFormat& format)
{
    if (texts.isEmpty())
        return;
    c.movePosition(QTextCursor::End);
    // The block an empty document already has takes the first line; inserting another would leave
    // a blank line above it.
    if (lines_ == 0)
        c.setBlockCharFormat(format);
    else
        c.insertBlock(QTextBlockFormat(), format);
    // Each paragraph separator opens a block of the same look.
    c.insertText(texts.join(QChar::ParagraphSeparator), format);
    lines_ += int(texts.size());
}

} // namespace ui
