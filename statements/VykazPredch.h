#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

namespace ini {
class IniFile;
} // namespace ini

// The previous-period column as every statement keeps what is typed into
// it while last year's database is missing (both balance sheets and both
// profit and loss statements): what a save of it that failed says, and what
// becomes of the amounts typed once last year's database is there and the
// column comes from the books again.
namespace vykaz {

// A message for the error box: its text and code.
struct Hlasenie {
    QString text;
    QString kod;
};

// A save that failed, of a file holding amounts typed by hand: veta (which
// amounts were not saved), ": " and why. The code is the refusal's own
// where the failure is one the user can act on (a right: 077; a link, a
// second name or a folder in the file's place: 078), else "079".
Hlasenie neulozene(const QString& veta, const std::exception& e);
QString kodNeulozenych();

// An amount of the previous period stored in a statement's file: section
// R<row>, key Netto3 (the asset rows of a balance sheet) or Predch, its
// text as it stands there.
struct UlozenaSuma {
    int riadok = 0;
    QString sekcia;
    QString kluc;
    QString text;
};
using UlozeneSumy = QList<UlozenaSuma>;
UlozeneSumy ulozenePredch(const ini::IniFile& subor);

// A typed amount that the column from the books replaces: the row, the
// amount typed ("0.00") and the one shown now.
struct NahradenaSuma {
    int riadok = 0;
    QString zadana;
    QString teraz;
};

// The amounts of the previous period typed and stored while last year's
// database was missing, once it is there. The opening names those that
// the books now replace, with both amounts; the closing, which writes the
// file without them, first keeps them aside in a file of their own, where
// they stay until the user removes it, so that nothing typed goes without
// a word.
class PredchNahradene {
public:
    // What the file holds (read at an opening whose fill ran to its end),
    // against the boxes now: teraz by objectName, box(row, key) the box of
    // a stored amount. Typed is only a stored amount that differs from
    // what the column holds untyped (bezZadania by objectName, 0 for a box
    // it lacks: last year's rows file, the books' opening balances), since
    // a file may keep every box of the column; sum rows (jeSucet) follow
    // their rows. The opening's message (empty when nothing typed is
    // stored, which then stays out of the way): the database's path, the
    // amounts typed that differ from the column now with both amounts (rows
    // of cifry digits), and odlozene, the file they go to.
    QString nacitat(const ini::IniFile& subor, const QString& odlozene, const QString& databaza,
                    const QHash<QString, QString>& teraz, const QHash<QString, QString>& bezZadania,
                    const std::function<QString(int, const QString&)>& box, const std::function<bool(int)>& jeSucet,
                    int cifry);
    bool isEmpty() const { return sumy_.isEmpty(); }
    const UlozeneSumy& sumy() const { return sumy_; }
    const QList<NahradenaSuma>& nahradene() const { return nahradene_; }

    // At the closing, before the file is written without them: the stored
    // amounts written into the aside file (beside what it holds). False
    // when that failed, with the error box's message: they then stay where
    // they are (vratit into the file being written).
    bool odlozit(Hlasenie* chyba) const;
    void vratit(ini::IniFile& subor) const;
    void odstranit(ini::IniFile& subor) const;

private:
    UlozeneSumy sumy_;
    QList<NahradenaSuma> nahradene_;
    QString subor_;
    QString odlozene_;
};

} // namespace vykaz
