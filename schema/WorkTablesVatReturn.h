#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
namespace db { class Connection; }

// The one-row table of a VAT return that its print and its XML file read:
// the header of the return, then one text column (14) per line name the
// caller passes, in order, then the layout's line check boxes. tbName is
// worktable::stampedName("#danPriznanie"). The form inserts the row itself.
// A failure (a name twice, a line name equal to a header column, a database
// error) is raised again with the trail "<message> - <class> <location>",
// the location "CControlTempTable.CreateAdsTableTlacDanovepriznanie… ".
class WorkTablesVatReturn {
public:
    // Layouts before 2018: 37 header columns (with the fax, without e-mails
    // and the 69aa agent), lines, CheckBoxR26, 27, 28, 32, 37, 38.
    WorkTable* CreateAdsTableTlacDanovepriznanie(db::Connection& ConnectionToAds, QObject* com,
                                                 const QString& tbName, const QStringList& nazvy);
    // 2018 and 2020: the 38 header columns, lines, the check boxes as before 2018.
    WorkTable* CreateAdsTableTlacDanovepriznanie2018(db::Connection& ConnectionToAds, QObject* com,
                                                     const QString& tbName, const QStringList& nazvy);
    // 2021: the 38 header columns, lines, CheckBoxR24-29, 33, 36, 37.
    WorkTable* CreateAdsTableTlacDanovepriznanie2021(db::Connection& ConnectionToAds, QObject* com,
                                                     const QString& tbName, const QStringList& nazvy);
    // 2025: as 2021 with the lines of page 2, then those of page 3.
    WorkTable* CreateAdsTableTlacDanovepriznanie2025(db::Connection& ConnectionToAds, QObject* com,
                                                     const QString& tbName, const QStringList& nazvyStr2,
                                                     const QStringList& nazvyStr3);

    // The 38 header columns of the layouts from 2018 on. DanUradMeno,
    // TelCislo, OprOsobTelCislo and OprOsobEmail are as wide as the form's
    // fields that feed them (50, 13, 13, 40).
    static QList<WorkColumn> hlavickaColumns();
    // The line names the 2025 form passes: page 2 (37) and page 3 (28).
    static QStringList nazvyStrana2_2025();
    static QStringList nazvyStrana3_2025();
};
