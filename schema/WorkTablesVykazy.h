#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
namespace db { class Connection; }

// The print tables of the financial statements: the one-row tables of the
// official forms (40 header columns, then one column per name of the lists
// the form passes) and the tables of the abbreviated prints. The forms
// insert the rows. Amount columns are ftFloat; the page heads Dic<p> and
// Ico<p> are text (15), so that an IČO keeps its leading zeros. A creation
// failure (a name twice, a list name equal to a header column, a database
// error) is raised again with the trail "<message> - <class>" + the
// location "CControlTempTable.<creator> ".
class WorkTablesVykazy {
public:
    WorkTable* CreateAdsTableTlacVykazZiskovAStrat(db::Connection& ConnectionToAds, QObject* com,
                                                   const QString& tbName, const QStringList& zoznam1,
                                                   const QStringList& zoznam2, const QStringList& zoznam3);
    // Eight lists (fewer are taken as empty).
    WorkTable* CreateAdsTableTlacSuvaha(db::Connection& ConnectionToAds, QObject* com, const QString& tbName,
                                        const QList<QStringList>& zoznamy);
    // The 40 header columns alone.
    WorkTable* CreateSuvahaSelfTlacTbTable1(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Popis (90), RiadokC (3), Brutto, Netto2, Korekcia, Netto3 (12, texts).
    WorkTable* CreateSuvahaSelfTlacTbTable2(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Popis (90), RiadokC (3), Bezne, Predch (12, texts).
    WorkTable* CreateSuvahaSelfTlacTbTable3(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);

    // Den01 ... SchvalenyRok, in order.
    static QList<WorkColumn> hlavickaVykazuColumns();
    // The three lists of the profit and loss statement: "Dic2" + rows 01-27,
    // "Dic3" + 28-54, "Dic4" + 55-61, each row "r<rr>1", "r<rr>2".
    static QList<QStringList> zoznamyVykazZiskovAStrat();
    // The eight lists of the balance sheet (layout from 2015): "Dic<k+1>",
    // "Ico<k+1>", then rows with Brutto, Korekcia, Netto2, Netto3 (001-078)
    // or Bezne, Predch (079-145).
    static QList<QStringList> zoznamySuvaha2015();

    // The notes to the annual accounts: one column per field of
    // poznamky::polia() in its order, texts as text (width: the field's
    // length), boxes as logicals.
    WorkTable* CreateAdsTlacPoznamky(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
};
