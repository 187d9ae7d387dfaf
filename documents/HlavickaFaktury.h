#pragma once
#include "DbStatement.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// What the invoice editors check and fill alike in a document's header. A
// failed check shows the error box over dialog, gives the focus back to the
// field (when it can take it) and returns false.
namespace hlavicka {

bool chyba(QWidget* dialog, const QString& sprava, const QString& kod, QWidget* edit);

// The duplicate message of a number another document of that date of issue holds.
QString spravaObsadene(const QDate& datumVystav);

// Asked when the number is taken: the next free number when the number is
// the one the editor proposed (another user saved it meanwhile), which the
// editor then shows; nothing when the user chose the number.
using Medzitym = std::function<std::optional<QString>(const QString& cislo)>;

// The box of a number another user saved meanwhile: the duplicate message
// and the next free number proposed (code "007").
bool odmietnutMedzitym(QWidget* dialog, const QDate& datumVystav, const QString& navrh);

// No other document holds the number: ine lists the other documents with it,
// their date of issue first; one without that date does not hold it. A
// number taken meanwhile (medzitym) is told with the next free one.
bool cisloVolne(QWidget* dialog, const db::Statement& ine, QWidget* edit, const Medzitym& medzitym = {});

// A positive 32-bit number, filled to 10 digits in the edit, that cisloVolne
// allows; ine gives the statement for the filled number.
bool controllCislo(QWidget* dialog, QLineEdit* edit, const std::function<db::Statement(const QString&)>& ine,
                   const Medzitym& medzitym = {});

// The shape dd.MM.yyyy, completed inside the open period; the edit gets the
// completed text. predpona goes before the message.
bool tvarDatumu(QWidget* dialog, QLineEdit* edit, const QString& predpona = QString());

// The date of issue plus the days of the setting; without a date of issue
// the setting itself (the completion makes it that day of the open month).
void setDefaultSplatnost(const QLineEdit* vystav, QLineEdit* splat);

// Empty takes the default; then the shape, and not before the date of issue.
bool controllDatumSplat(QWidget* dialog, const QLineEdit* vystav, QLineEdit* splat);

// The total a document has stored (the first value of its SumSDph
// statement); nothing without its row. Read before a re-save.
std::optional<double> ulozenaSuma(const db::Statement& suma);

// After a re-save that changed a document's total (sumaPred, the total
// before; nothing for a new document): a document whose own posting, as the
// year-progress check counts it (nezhodne gives SumSDph and P, no row when
// they agree), no longer matches its total is told so in a warning with both
// amounts and what to do. The document stays saved.
void upozornitNaZauctovanie(QWidget* dialog, const std::optional<double>& sumaPred, const db::Statement& nezhodne);

// Optional; digits, filled to 10.
bool controllSpecSymb(QWidget* dialog, QLineEdit* edit);

// Optional; filled to 4.
void doplnitKonsSymb(QLineEdit* edit);

// A "..." button named name beside the edit, on the edit's row of the form;
// like the partner's, it takes the focus only from the mouse.
QPushButton* tlacidloVyberu(QFormLayout* layout, QLineEdit* edit, const char* name);

// The constant-symbol list as a picker; the symbol picked goes into the edit.
void vybratKonsSymb(QWidget* dialog, QLineEdit* edit);

// The partner's fields and what the editor keeps of the partner chosen.
struct Partner {
    QWidget* dialog;
    QLineEdit* Nazov;
    QLineEdit* Ico;
    QLineEdit* Dic;
    QLineEdit* DicDph;
    QLineEdit* Account;
    QLineEdit* Code;
    QLineEdit* Bic;
    QLineEdit* Iban;
    QLineEdit* Zastupca;
    QLineEdit* Ulica;
    QLineEdit* OrientacneCislo;
    QLineEdit* SupisneCislo;
    QLineEdit* Psc;
    QLineEdit* Obec;
    int& ObchPartnFK;
    QString& partnerIco; // the IČO shown when the partner was chosen
};

// No partner, or no row of it, counts as a payer.
bool partnerJePlatca(int ObchPartnFK);

// The partner's fields from its row (gettbObchPartBy...); false without one.
bool naplnitObchPart(const Partner& p, const db::Statement& statement);

// The partner picker, opened on the IČO given: the ID picked, -1 for none.
int vybratObchPartID(QWidget* dialog, const QString& ico);

// The partner picker, opened on the IČO shown; the one picked fills the fields.
void vybratObchPart(const Partner& p);

// The partner of the IČO typed (digits only; other text is left to the save).
bool selectObchPartByIco(const Partner& p);

} // namespace hlavicka
