#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QPlainTextEdit>

class QTextCursor;
class QTimer;

namespace ui {

// The read-only protocol of a long check: a worker appends coloured and
// styled lines while it runs. Until the worker's last line ("Koniec") the
// protocol ends with a placeholder of dots that a timer animates every
// 500 ms ("..." → "" → "." → ".." → "..."), so that the user sees the check
// is alive. A plain text view: only the lines in sight are laid out, so that
// a protocol of many thousand lines stays cheap.
class ProtocolView : public QPlainTextEdit {
    Q_OBJECT
public:
    // Colour codes of a line.
    enum Color { WindowText = 0, Red = 1, Blue = 2 };
    // Style codes: 0 keeps the style in effect; 1 bold, 2 italic,
    // 3 underline, 4 bold+italic, 5 italic+underline, 6 bold+underline,
    // 7 all three.
    static constexpr int kTickMs = 500;
    static const QString kPlaceholder; // "..."
    static const QString kEnd;         // "Koniec"

    explicit ProtocolView(QWidget* parent = nullptr);
    ~ProtocolView() override;

    // Removes the placeholder, appends the text (a line break in it starts a
    // new line of the same look) in the colour and, unless the style code is
    // 0, the style given, then adds the placeholder and animates it, unless
    // the text is "Koniec". An unknown code counts as 0.
    void addLine(const QString& text, int color, int style);
    // Ends the animation of a protocol whose worker stopped without "Koniec":
    // the placeholder goes, the lines stay.
    void stopAnimation();
    // Empties the protocol.
    void clearProtocol();
    // Removes the last line written (with the placeholder after it), so that
    // the next line takes its place; the animation rests until then.
    void removeLastLine();

    // The lines as shown, the placeholder included.
    QStringList lines() const;
    int lineCount() const { return lines_; }
    // The look of line i (from 0).
    QColor lineColor(int i) const;
    int lineStyle(int i) const;
    // The colour a code stands for here.
    QColor colorOf(int color) const;

    bool isAnimating() const;
    // One step of the animation, as the timer makes it.
    void tick();

private:
    void removePlaceholder();
    // Appends the texts as lines of one look at the end of the document.
    void appendBlocks(QTextCursor& c, const QStringList& texts, const QTextCharFormat& format);

    QTimer* timer_ = nullptr;
    QTextCharFormat format_; // the insertion look: colour and style in effect
    int lines_ = 0;          // lines in use; 0 leaves the document's one block empty
    bool placeholder_ = false;
};

} // namespace ui
