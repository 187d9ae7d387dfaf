#pragma once
#include <QColor>
#include <QDate>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QFrame;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// Opens a form of another subsystem for the main window: created with the
// owner, shown modally, freed. args carry what the item passes (a print's
// report kind and caption; the signed-in user for the user administration).
using FormOpener = std::function<void(QWidget* owner, const QStringList& args)>;

// ---- Which form an item opens ----------------------------------------------

// The accounting year as the statement and tax forms read it; 2013 when the
// text is not a number.
int rokVykazov(const QString& uctovanyRok);
// The VAT return layout for the accounting year and the open month.
QString vybratDanovePriznanie(int rok, int mesiac);
// The VAT control statement layout for the accounting year and open month.
QString vybratKontrolnyVykazDPH(int rok, int mesiac);
// The balance sheet and the profit and loss statement: the current layout
// for a period from platnost2015 on, the 2013 layout before it. The period
// is the open month of the accounting year (a month outside 1..12 counts
// as January).
QString vybratSuvahu(int rok, int mesiac, const QDate& platnost2015);
QString vybratVykazZiskovAStrat(int rok, int mesiac, const QDate& platnost2015);
// Every layout each of them may choose.
QStringList formySuvahy();
QStringList formyVykazuZiskovAStrat();
QStringList formyDanovehoPriznania();
QStringList formyKontrolnehoVykazuDPH();

// "Uzávierka" closes the open month, or the year in month 12: it can run
// when every closing step that month needs is registered (the check in
// months 1 to 11, all four steps in month 12).
bool uzavierkaPovolena(int mesiac);

// The print dialog's caption for a report kind; empty for an unknown kind.
QString nazovTlacovejZostavy(const QString& kind);

// ---- Category buttons --------------------------------------------------------

// Categories of full-width buttons in one vertical column; a category's
// header (bold, with a plus or minus sign) folds its buttons in and out.
// Every category starts folded. Buttons are white, sky blue under the mouse
// and light grey while selected. A caption wider than its button ends in
// "…" and shows whole as the button's tip; items are named by the whole
// caption.
class TCategoryButtons : public QScrollArea {
    Q_OBJECT
public:
    explicit TCategoryButtons(QWidget* parent = nullptr);

    // Returns the new category's index.
    int addCategory(const QString& name, const QString& caption, const QColor& color);
    QPushButton* addItem(int category, const QString& name, const QString& caption);
    QPushButton* insertItem(int category, int index, const QString& name, const QString& caption);
    // Removes the first button of that caption; false when there is none.
    bool removeItem(int category, const QString& caption);

    int categoryCount() const;
    int indexOfCategory(const QString& caption) const;
    QString categoryCaption(int category) const;
    QColor categoryColor(int category) const;
    QStringList items(int category) const;
    // The button of that caption in any category; null when there is none.
    QPushButton* findItem(const QString& caption) const;
    QToolButton* categoryButton(int category) const;

    bool isCollapsed(int category) const;
    void setCollapsed(int category, bool collapsed);

signals:
    void itemClicked(const QString& caption);

private:
    struct Kategoria {
        QString caption;
        QColor color;
        QFrame* frame = nullptr;
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* bodyLayout = nullptr;
        QList<QPushButton*> buttons;
        bool collapsed = true;
    };

    QPushButton* makeButton(const QString& name, const QString& caption);
    void updateHeader(Kategoria& k);

    QWidget* content_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QButtonGroup* selection_ = nullptr;
    QList<Kategoria> categories_;
};
