/*
 * Picks the form a menu item opens, by accounting year and month, and builds the folding column of
 * buttons that shows the items. The choosers hand back form names as text and open nothing; the
 * closing check asks the shared registry of closing steps. In the column, the index returned when
 * a category is added is the key for later calls on it. A click is reported by the item's whole
 * caption, kept apart from the shortened text the button may show.
 */
#include "MainMenuU.h"
#include "UzavierkaKroky.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

// ---- Which form an item opens ----------------------------------------------

int rokVykazov(const QString& uctovanyRok)
{
    bool ok = false;
    const int rok = uctovanyRok.trimmed().toInt(&ok);
    // toInt accepts only a text that is a number throughout: " 2024 " gives 2024 after trimming,
    // while an empty text or "2024/25" gives 2013.
    return ok ? rok : 2013;
}

// The tests run from the newest layout down, so each needs only its lower bound and their order
// matters. June 2025 fails the first test and gets TFDanPrizn2021; July 2025 gets TFDanPriTla2025.
QString vybratDanovePriznanie(int rok, int mesiac)
{
    if (rok >= 2026 || (rok == 2025 && mesiac >= 7))
        return QStringLiteral("TFDanPriTla2025");
    if (rok >= 2021)
        return QStringLiteral("TFDanPrizn2021");
    if (rok == 2020)
        return QStringLiteral("TFDanPrizn2020");
    // Only 2018 and 2019 arrive here, since later years have already returned.
    if (rok >= 2018)
        return QStringLiteral("TFDanPrizn2018");
    return QStringLiteral("TFDanPrizn");
}

// The layout changes in the middle of 2023, so only in that year does the month count: 2023/6
// gives the 2021 layout, 2023/7 the 2023 one. As above, the newest is tested first.
QString vybratKontrolnyVykazDPH(int rok, int mesiac)
{
    if (rok >= 2025)
        return QStringLiteral("TFKonVykDph2025");
    if (rok == 2024 || (rok == 2023 && mesiac >= 7))
        return QStringLiteral("TFKontrolVykazDanPridHodn2023");
    if (rok >= 2021)
        return QStringLiteral("TFKontrolVykazDanPridHodn2021");
    return QStringLiteral("TFKontrolVykazDanPridHodn");
}

namespace {

// The statements report the period being kept, not the day they are opened
// on: a year before the current layout keeps its own.
bool obdobieVSucasnejUprave(int rok, int mesiac, const QDate& platnost2015)
{
    // QDate would be invalid for a month such as 0 or 13, so January stands in for it.
    const int m = (mesiac >= 1 && mesiac <= 12) ? mesiac : 1;
    // The month is judged by its first day: with platnost2015 at 15 January 2015, January still
    // has the old layout and February the new one.
    return QDate(rok, m, 1) >= platnost2015;
}

} // namespace

QString vybratSuvahu(int rok, int mesiac, const QDate& platnost2015)
{
    return obdobieVSucasnejUprave(rok, mesiac, platnost2015) ? QStringLiteral("TFSuvaha2015")
                                                             : QStringLiteral("TFSuvaha");
}

QString vybratVykazZiskovAStrat(int rok, int mesiac, const QDate& platnost2015)
{
    return obdobieVSucasnejUprave(rok, mesiac, platnost2015) ? QStringLiteral("TFVykazZiskovAStrat2015")
                                                             : QStringLiteral("TFVykazZiskovAStrat");
}

QStringList formySuvahy()
{
    // Has to hold each name vybratSuvahu can return; a layout added there belongs here too. The
    // three lists below pair with their choosers in the same way.
    return {QStringLiteral("TFSuvaha2015"), QStringLiteral("TFSuvaha")};
}

QStringList formyVykazuZiskovAStrat()
{
    return {QStringLiteral("TFVykazZiskovAStrat2015"), QStringLiteral("TFVykazZiskovAStrat")};
}

QStringList formyDanovehoPriznania()
{
    return {QStringLiteral("TFDanPriTla2025"), QStringLiteral("TFDanPrizn2021"), QStringLiteral("TFDanPrizn2020"),
            QStringLiteral("TFDanPrizn2018"), QStringLiteral("TFDanPrizn")};
}

QStringList formyKontrolnehoVykazuDPH()
{
    return {QStringLiteral("TFKonVykDph2025"), QStringLiteral("TFKontrolVykazDanPridHodn2023"),
            QStringLiteral("TFKontrolVykazDanPridHodn2021"), QStringLiteral("TFKontrolVykazDanPridHodn")};
}

bool uzavierkaPovolena(int mesiac)
{
    return uzavierka::KrokyUzavierky::instance().pripravene(mesiac);
}

QString nazovTlacovejZostavy(const QString& kind)
{
    // Kinds are plain ASCII and matched with case; captions carry accents and are decoded as
    // UTF-8. Some captions serve two kinds ("Tlač uhrady" for 311 and 321), so a caption cannot be
    // turned back into its kind.
    static const struct {
        const char* kind;
        const char* caption;
    } zostavy[] = {
        {"PrijateFaktZaObdobie", "Prijaté faktúry za obdobie"},
        {"VystaveneFaktZaObdobie", "Vystavené faktúry za obdobie"},
        {"ZalohoveFaktZaObdobie", "Zálohové faktúry za obdobie"},
        {"ObratovaProtiuctovaPredvaha", "Hlavná kniha - položková"},
        {"ObratovaPredvaha", "Obratová predvaha"},
        {"SaldoKontoOdberatelia", "Saldokonto - Odberatelia"},
        {"SaldoKontoDodavatelia", "Saldokonto - Dodavatelia"},
        {"PrehladDPHDPHnaVstupeVystupe", "Prehľad DPH - DPH na Vstupe/Výstupe"},
        {"KontVyrovRozpoctu", "Kontrola vyrovnanosti strán rozpočtu"},
        {"TlacPodlaDokladov", "Tlač podľa dokladov"},
        {"TlacZoznamUhrad311", "Tlač uhrady"},
        {"TlacZoznamZauct311", "Tlač zauctovanie"},
        {"TlacZoznamUhrad321", "Tlač uhrady"},
        {"TlacZoznamZauct321", "Tlač zauctovanie"},
    };
    for (const auto& z : zostavy)
        if (kind == QLatin1String(z.kind))
            return QString::fromUtf8(z.caption);
    return QString();
}

// ---- Category buttons --------------------------------------------------------

namespace {

// The sign of a folded (plus) or unfolded (minus) category.
QIcon znamienko(bool plus, const QColor& pen)
{
    // An odd size gives the sign a true centre: the frame covers pixels 0 to 10 and both strokes
    // cross at 5, running from 3 to 7.
    QPixmap pixmap(11, 11);
    // A new pixmap's content is undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(pen);
    p.drawRect(0, 0, 10, 10);
    p.drawLine(3, 5, 7, 5);
    if (plus)
        p.drawLine(5, 3, 5, 7);
    return QIcon(pixmap);
}

// With equal weight the later rule wins, so a selected button under the mouse turns blue, not
// grey.
const char* kStylTlacidla =
    "QPushButton { background-color: white; border: 1px solid palette(mid); padding: 4px 6px;"
    " text-align: left; }"
    "QPushButton:checked { background-color: rgb(230, 230, 230); }"
    "QPushButton:hover { background-color: rgb(166, 202, 240); }"
    "QPushButton:disabled { color: palette(mid); }";

// A category button shows as much of its caption as its width allows,
// ending in "…", never cut mid-word without a sign; the whole caption is its
// tip and is what the button stands for.
class TCategoryButton : public QPushButton {
public:
    explicit TCategoryButton(const QString& caption)
        : caption_(caption)
    {
        setToolTip(caption);
        setText(caption);
    }

    const QString& caption() const { return caption_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        elide();
    }
    void changeEvent(QEvent* event) override
    {
        QPushButton::changeEvent(event);
        // A new font or style changes how much of the caption fits without any resize, so it is
        // measured again.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            elide();
    }

private:
    void elide()
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        // initStyleOption fills in the text now shown, which may already be shortened; measuring
        // starts from the whole caption so that it can grow back.
        option.text = caption_;
        const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // On a very narrow button the border and padding can exceed the width, hence the floor of
        // zero.
        const QString shown = fontMetrics().elidedText(caption_, Qt::ElideRight, qMax(0, content.width()));
        // setText asks for a new layout, which may resize the button and lead back here; skipping
        // an unchanged text ends that round.
        if (shown != text())
            setText(shown);
    }

    QString caption_;
};

QString captionOf(const QPushButton* b)
{
    // The cast is unchecked. It holds because makeButton creates the buttons kept in the
    // categories, and as TCategoryButton.
    return static_cast<const TCategoryButton*>(b)->caption();
}

} // namespace

TCategoryButtons::TCategoryButtons(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(2);
    // The stretch stays last in the column and pushes the categories to the top; addCategory
    // relies on it being there.
    contentLayout_->addStretch(1);
    setWidget(content_);
    // One exclusive group spans all categories, so selecting an item in one clears the selection
    // in another.
    selection_ = new QButtonGroup(this);
    selection_->setExclusive(true);
}

int TCategoryButtons::addCategory(const QString& name, const QString& caption, const QColor& color)
{
    Kategoria k;
    k.caption = caption;
    k.color = color;
    k.frame = new QFrame(content_);
    k.frame->setObjectName(name);
    // Without this the frame would not paint the Window colour set below.
    k.frame->setAutoFillBackground(true);
    QPalette pal = k.frame->palette();
    pal.setColor(QPalette::Window, color);
    k.frame->setPalette(pal);
    auto* frameLayout = new QVBoxLayout(k.frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->setSpacing(1);

    k.header = new QToolButton(k.frame);
    k.header->setObjectName(name + QStringLiteral("Header"));
    k.header->setText(caption);
    k.header->setAutoRaise(true);
    k.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // An ignored width keeps a long caption from widening the column.
    k.header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QFont bold = k.header->font();
    bold.setBold(true);
    k.header->setFont(bold);
    frameLayout->addWidget(k.header);

    k.body = new QWidget(k.frame);
    k.bodyLayout = new QVBoxLayout(k.body);
    k.bodyLayout->setContentsMargins(0, 0, 0, 0);
    k.bodyLayout->setSpacing(1);
    frameLayout->addWidget(k.body);

    const int index = categories_.size();
    // count() - 1 is the place of the closing stretch: the first category goes in at 0, the second
    // at 1.
    contentLayout_->insertWidget(contentLayout_->count() - 1, k.frame);
    categories_.append(k);
    // The handler keeps the index, not a reference, because the list may move its records as it
    // grows. Categories are only appended, so the index stays right.
    connect(categories_[index].header, &QToolButton::clicked, this,
            [this, index] { setCollapsed(index, !isCollapsed(index)); });
    // Applies the folded start state: hides the body and draws the plus.
    updateHeader(categories_[index]);
    return index;
}

QPushButton* TCategoryButtons::makeButton(const QString& name, const QString& caption)
{
    auto* b = new TCategoryButton(caption);
    b->setObjectName(name);
    b->setCheckable(true);
    // As wide as the column, however long the caption.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->setStyleSheet(QString::fromLatin1(kStylTlacidla));
    selection_->addButton(b);
    // Items are found by their whole caption, not by what fits.
    connect(b, &QPushButton::clicked, this, [this, b] { emit itemClicked(b->caption()); });
    return b;
}

QPushButton* TCategoryButtons::addItem(int category, const QString& name, const QString& caption)
{
    // For an unknown category value() yields an empty record, and insertItem then refuses it and
    // returns null.
    return insertItem(category, categories_.value(category).buttons.size(), name, caption);
}

QPushButton* TCategoryButtons::insertItem(int category, int index, const QString& name, const QString& caption)
{
    if (category < 0 || category >= categories_.size())
        return nullptr;
    Kategoria& k = categories_[category];
    // An index out of range is pulled to the nearest end: with three buttons, 9 appends and -1
    // puts the new one first.
    index = qBound(0, index, int(k.buttons.size()));
    QPushButton* b = makeButton(name, caption);
    b->setParent(k.body);
    // The body's layout holds nothing but these buttons, so one index serves both layout and list;
    // the two inserts must stay together.
    k.bodyLayout->insertWidget(index, b);
    k.buttons.insert(index, b);
    return b;
}

bool TCategoryButtons::removeItem(int category, const QString& caption)
{
    if (category < 0 || category >= categories_.size())
        return false;
    Kategoria& k = categories_[category];
    for (int i = 0; i < k.buttons.size(); ++i) {
        if (captionOf(k.buttons[i]) == caption) {
            // The pointer leaves the list and the group before the button is deleted; Qt itself
            // takes the button out of the layout.
            QPushButton* b = k.buttons.takeAt(i);
            selection_->removeButton(b);
            delete b;
            return true;
        }
    }
    return false;
}

int TCategoryButtons::categoryCount() const
{
    return categories_.size();
}

int TCategoryButtons::indexOfCategory(const QString& caption) const
{
    for (int i = 0; i < categories_.size(); ++i)
        if (categories_[i].caption == caption)
            return i;
    return -1;
}

QString TCategoryButtons::categoryCaption(int category) const
{
    return categories_.value(category).caption;
}

QColor TCategoryButtons::categoryColor(int category) const
{
    return categories_.value(category).color;
}

QStringList TCategoryButtons::items(int category) const
{
    QStringList captions;
    if (category >= 0 && category < categories_.size())
        for (const QPushButton* b : categories_[category].buttons)
            captions << captionOf(b);
    return captions;
}

QPushButton* TCategoryButtons::findItem(const QString& caption) const
{
    // Folded categories are searched too. When two categories share a caption, the earlier one
    // wins.
    for (const Kategoria& k : categories_)
        for (QPushButton* b : k.buttons)
            if (captionOf(b) == caption)
                return b;
    return nullptr;
}

QToolButton* TCategoryButtons::categoryButton(int category) const
{
    return category >= 0 && category < categories_.size() ? categories_[category].header : nullptr;
}

bool TCategoryButtons::isCollapsed(int category) const
{
    // An unknown category reads as folded, the default of an empty record.
    return categories_.value(category).collapsed;
}

void TCategoryButtons::setCollapsed(int category, bool collapsed)
{
    if (category < 0 || category >= categories_.size())
        return;
    Kategoria& k = categories_[category];
    // Each category folds on its own; the others and the selected item stay as they are.
    k.collapsed = collapsed;
    updateHeader(k);
}

void TCategoryButtons::updateHeader(Kategoria& k)
{
    k.body->setVisible(!k.collapsed);
    // The sign is drawn afresh at each change, in the header's current text colour.
    k.header->setIcon(znamienko(k.collapsed, k.header->palette().color(QPalette::WindowText)));
}
