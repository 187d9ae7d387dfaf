#include "VykazFormularHlavicka.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "GlobalVarU.h"
#include "ServiceU.h"

#include <QFileInfo>

namespace vykaz {

namespace {

QString hodnota(const QVariantMap& zaznam, const char* stlpec)
{
    const QString name = QString::fromLatin1(stlpec);
    for (auto it = zaznam.cbegin(); it != zaznam.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().isNull() ? QString() : it.value().toString();
    return QString();
}

// Two lines of 37; what goes beyond 74 is dropped, and a short text leaves
// the second line as it was.
void dvaRiadky(const QString& text, const QString& prvy, const QString& druhy, QHash<QString, QString>& texty)
{
    if (text.size() <= 37) {
        texty[prvy] = text;
        return;
    }
    texty[prvy] = text.left(37);
    texty[druhy] = text.mid(37, 37);
}

} // namespace

void naplnitOrganizaciu(const QVariantMap& zp, QHash<QString, QString>& texty, bool registerLines)
{
    if (zp.isEmpty())
        return;
    texty[QStringLiteral("Edit_DanIC")] = hodnota(zp, "Dic");
    texty[QStringLiteral("Edit_ICO")] = hodnota(zp, "Ico");
    dvaRiadky(hodnota(zp, "Nazov"), QStringLiteral("Edit_ObchMeno01"), QStringLiteral("Edit_ObchMeno02"), texty);
    texty[QStringLiteral("Edit_Ulica")] = hodnota(zp, "Ulica");
    const QString cislo = CService::cisloDomu(hodnota(zp, "SupisneCislo"), hodnota(zp, "OrientacneCislo"));
    if (!cislo.isEmpty())
        texty[QStringLiteral("Edit_Cislo")] = cislo;
    texty[QStringLiteral("Edit_Psc")] = hodnota(zp, "Psc");
    texty[QStringLiteral("Edit_Obec")] = hodnota(zp, "Obec");
    if (registerLines)
        dvaRiadky(hodnota(zp, "ObchRegist"), QStringLiteral("Edit_OznObchReg1"), QStringLiteral("Edit_OznObchReg2"),
                  texty);
}

QString textNecitatelnehoMinulehoRoka(const QString& cesta)
{
    return QStringLiteral("Databáza minulého roka %1 sa nedá prečítať (je poškodená alebo neúplná): stĺpec "
                          "predchádzajúceho obdobia preto možno prepísať ručne ako bez nej a zadané sumy sa uložia.")
        .arg(cesta);
}

QString textMinulehoRokaInejOrganizacie(const QString& cesta, const QString& ico)
{
    const QString ktora = ico.isEmpty() ? QStringLiteral("neuvádza IČO") : QStringLiteral("IČO %1").arg(ico);
    return QStringLiteral("Databáza minulého roka %1 patrí inej organizácii (%2, táto organizácia má IČO %3): stĺpec "
                          "predchádzajúceho obdobia sa z nej nečíta, možno ho prepísať ručne ako bez nej a zadané "
                          "sumy sa uložia.")
        .arg(cesta, ktora, CGlobalVar::instance().getTxtIco());
}

QString cestaMinulehoRoka()
{
    try {
        const CGlobalVar& gv = CGlobalVar::instance();
        const int rok = gv.getUctovanyRokByInteger();
        if (rok <= 0)
            return QString();
        return gv.getYearDBFilePath(QString::number(rok - 1));
    } catch (const std::exception&) {
        // No organisation: there is no last year to read.
        return QString();
    }
}

bool existujeMinulyRok(QString* upozornenie)
{
    const QString cesta = cestaMinulehoRoka();
    if (cesta.isEmpty() || !QFileInfo(cesta).isFile())
        return false;
    QString text;
    if (!db::isReadableDatabase(cesta)) {
        text = textNecitatelnehoMinulehoRoka(cesta);
    } else {
        try {
            // Read only, so that the file stays as it is.
            db::Connection c(cesta, db::OpenMode::ReadOnly);
            if (datamodule::jeDatabazaOrganizacie(c))
                return true;
            text = textMinulehoRokaInejOrganizacie(cesta, datamodule::icoRocnejDatabazy(c));
        } catch (const std::exception&) {
            // No organisation table: no year database of the program.
            text = textNecitatelnehoMinulehoRoka(cesta);
        }
    }
    if (upozornenie)
        *upozornenie = text;
    return false;
}

} // namespace vykaz
