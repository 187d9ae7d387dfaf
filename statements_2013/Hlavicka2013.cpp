/*
 * Builds the head of a 2013 statement as a map from box name to text. The head fill passes the
 * organisation's record and then the dates to the shared vykaz routines, and adds the period boxes
 * of this layout itself. Last year's database comes from a separate call, which tests for it
 * before opening.
 */
#include "Hlavicka2013.h"

#include "VykazFormularHlavicka.h"

#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "GlobalVarU.h"

namespace vykaz2013 {

void naplnitOrganizaciu(const QVariantMap& zakladParam, Texty& texty)
{
    vykaz::naplnitOrganizaciu(zakladParam, texty, false);
}

void naplnitDatumy(const QDate& dnes, const QString& rok, Texty& texty)
{
    bool ok = false;
    const int cislo = rok.toInt(&ok);
    // Dated by its period, not by the day it is printed.
    vykaz::naplnitDatumy(dnes, ok ? cislo : 0, texty);

    const QString rokObdobia = rok.mid(2, 2);
    // For rok "2013" this gives "12", and for "2000" it gives "99". Text that is no number becomes
    // "-1", which has no third character, so the box is empty.
    const QString rokPredch = QString::number(ok ? cislo - 1 : -1).mid(2, 2);
    texty[QStringLiteral("Edit_MesiacOd")] = QStringLiteral("01");
    texty[QStringLiteral("Edit_RokOd")] = rokObdobia;
    texty[QStringLiteral("Edit_MesiacDo")] = QStringLiteral("12");
    texty[QStringLiteral("Edit_RokDo")] = rokObdobia;
    texty[QStringLiteral("Edit_PedObdMesiacOd")] = QStringLiteral("01");
    texty[QStringLiteral("Edit_PedObdRokOd")] = rokPredch;
    texty[QStringLiteral("Edit_PedObdMesiacDo")] = QStringLiteral("12");
    texty[QStringLiteral("Edit_PedObdRokDo")] = rokPredch;
}

void naplnitHlavicku(Texty& texty)
{
    naplnitOrganizaciu(DM_AdsMaster().loadZakladParam(), texty);
    const CGlobalVar& gv = CGlobalVar::instance();
    naplnitDatumy(gv.today(), gv.getUctovanyRok(), texty);
}

std::unique_ptr<db::Connection> otvoritMinulyRok()
{
    if (!existujeMinulyRok())
        return nullptr;
    return std::make_unique<db::Connection>(cestaMinulehoRoka(), db::OpenMode::ReadOnly);
}

} // namespace vykaz2013
