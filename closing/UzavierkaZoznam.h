#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;
namespace db {
class Connection;
struct Statement;
} // namespace db

namespace Uzavierka {

// A list of documents of one check, read whole, so that it can be printed
// while (or after) the check goes on with the connection.
struct Zoznam {
    bool otvoreny = false; // read by the last check
    QStringList polia;
    QList<QVariantList> riadky;

    // The text of a field of row i (the name in any letter case); empty
    // when the list has no such field.
    QString pole(int i, const QString& nazov) const;
    // The index of a field (the name in any letter case); -1 when the list
    // has no such field.
    int stlpec(const QString& nazov) const;
    // The text of field c of row i; empty when there is no such field.
    QString pole(int i, int c) const;
};

// Reads every row of the query, in its order.
Zoznam nacitatZoznam(db::Connection& connection, const db::Statement& query);

// Prints a list of a check through the template of the report key:
// "frxDBDataset1" the list, "frxDBDataset2" the organisation's Nazov and
// Obec; the variables "UctovanyMesiac", "UctovanyRok", "nowDate" and
// "nowCas" (the check's start, not the time of printing), "Nazov", "Obec"
// and "adsqNeuhradRecordCount" (the list's rows). With navrh the designer
// opens on the template, else the preview captioned caption. A list not
// read prints nothing. Throws what the template and the report throw; a
// template missing from the catalogue or from both folders is named with
// its key.
void tlacZoznamu(QWidget* owner, const Zoznam& zoznam, const QString& kluc, const QString& caption,
                 const QDateTime& start, bool navrh = false);

} // namespace Uzavierka
