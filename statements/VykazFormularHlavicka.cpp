/*
 * Turns the organisation's record and the accounting year into texts for the head of a statement
 * form, and judges whether last year's database can be used. The filling functions know no
 * widgets: they write into a map keyed by box name, which the caller supplies and can show
 * afterwards. Period dates pass through one calculation, so the opening fill and a later change of
 * month agree on what a period's end is. The last-year check goes from path to file, then to owner
 * and year, and ends in a yes, a warning or silence.
 */
#include "VykazFormularHlavicka.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "GlobalVarU.h"
#include "ServiceU.h"

#include <QFileInfo>

namespace vykaz {

namespace {

// Map keys are case-sensitive, hence the scan instead of a lookup. A missing column and a NULL
// both come back as empty text, so callers cannot tell them apart.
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
    // The cut is by character count, not at a word: a text of 40 gives 37 and 3.
    texty[prvy] = text.left(37);
    texty[druhy] = text.mid(37, 37);
}

} // namespace

// An empty record leaves the map untouched, but a record with an empty column overwrites that box
// with empty text.
void naplnitOrganizaciu(const QVariantMap& zp, QHash<QString, QString>& texty, bool registerLines)
{
    if (zp.isEmpty())
        return;
    texty[QStringLiteral("Edit_DanIC")] = hodnota(zp, "Dic");
    texty[QStringLiteral("Edit_ICO")] = hodnota(zp, "Ico");
    dvaRiadky(hodnota(zp, "Nazov"), QStringLiteral("Edit_ObchMeno01"), QStringLiteral("Edit_ObchMeno02"), texty);
    texty[QStringLiteral("Edit_Ulica")] = hodnota(zp, "Ulica");
    const QString cislo = CService::cisloDomu(hodnota(zp, "SupisneCislo"), hodnota(zp, "OrientacneCislo"));
    // Unlike the other boxes, the house number keeps its previous text when the record yields
    // none.
    if (!cislo.isEmpty())
        texty[QStringLiteral("Edit_Cislo")] = cislo;
    texty[QStringLiteral("Edit_Psc")] = hodnota(zp, "Psc");
    texty[QStringLiteral("Edit_Obec")] = hodnota(zp, "Obec");
    if (registerLines)
        dvaRiadky(hodnota(zp, "ObchRegist"), QStringLiteral("Edit_OznObchReg1"), QStringLiteral("Edit_OznObchReg2"),
                  texty);
}

QDate koniecObdobia(int rok, int mesiac)
{
    if (rok <= 0 || mesiac < 1 || mesiac > 12)
        return QDate();
    // The first day exists in every month, so it can be asked for the length: February gives 29 in
    // 2024 and 28 in 2023.
    const QDate prvy(rok, mesiac, 1);
    return QDate(rok, mesiac, prvy.daysInMonth());
}

namespace {

// An invalid date formats as empty text, so it clears all three boxes. 30 June 2024 gives "30",
// "06" and "24".
void zapisatDatum(const QDate& koniec, QHash<QString, QString>& texty)
{
    texty[QStringLiteral("Edit_Den01")] = koniec.toString(QStringLiteral("dd"));
    texty[QStringLiteral("Edit_Mesiac01")] = koniec.toString(QStringLiteral("MM"));
    texty[QStringLiteral("Edit_Rok01")] = koniec.toString(QStringLiteral("yy"));
}

} // namespace

// The period's end is written unchecked: a year of 0 or less empties its boxes, while the drawn-up
// date is still filled.
void naplnitDatumy(const QDate& dnes, int rok, QHash<QString, QString>& texty)
{
    zapisatDatum(koniecObdobia(rok), texty);
    texty[QStringLiteral("Edit_ZostavenyDen")] = dnes.toString(QStringLiteral("dd"));
    texty[QStringLiteral("Edit_ZostavenyMesiac")] = dnes.toString(QStringLiteral("MM"));
    texty[QStringLiteral("Edit_ZostavenyRok")] = dnes.toString(QStringLiteral("yy"));
}

// Returns 0 for no usable month: "6" and "06" give 6, while "", "0" and "13" give 0.
int mesiacKoncaObdobia(const QHash<QString, QString>& texty)
{
    const QString text = texty.value(QStringLiteral("Edit_MesiacDo"));
    bool ok = false;
    const int mesiac = text.toInt(&ok);
    // Digits only: "+6" or " 6" is no month a box of the period takes.
    return ok && CService::IsDigit(text) && mesiac >= 1 && mesiac <= 12 ? mesiac : 0;
}

// Returns the month the date was set by, which a caller can remember to notice a later change. On
// 0 the map is unchanged.
int datovatKoncomObdobia(int rok, QHash<QString, QString>& texty)
{
    const int mesiac = mesiacKoncaObdobia(texty);
    const QDate koniec = koniecObdobia(rok, mesiac);
    if (!koniec.isValid())
        return 0;
    zapisatDatum(koniec, texty);
    return mesiac;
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
    // The three texts go in with one call, so a percent sign in the path is not taken for a
    // placeholder.
    return QStringLiteral("Databáza minulého roka %1 patrí inej organizácii (%2, táto organizácia má IČO %3): stĺpec "
                          "predchádzajúceho obdobia sa z nej nečíta, možno ho prepísať ručne ako bez nej a zadané "
                          "sumy sa uložia.")
        .arg(cesta, ktora, CGlobalVar::instance().getTxtIco());
}

QString textMinulehoRokaInehoRoka(const QString& cesta, const QString& rok)
{
    const QString ktory = rok.isEmpty() ? QStringLiteral("neuvádza rok") : QStringLiteral("rok %1").arg(rok);
    const int minuly = CGlobalVar::instance().getUctovanyRokByInteger() - 1;
    return QStringLiteral("Databáza minulého roka %1 patrí inému roku (%2, minulý rok je %3): stĺpec "
                          "predchádzajúceho obdobia sa z nej nečíta, možno ho prepísať ručne ako bez nej a zadané "
                          "sumy sa uložia.")
        .arg(cesta, ktory)
        .arg(minuly);
}

// Empty text means there is no last year to look for, either because the year is not positive or
// because reading it threw.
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

// A code accompanies only a refusal by the file-access rule; other problems leave a warning
// without one.
MinulyRok zistitMinulyRok()
{
    MinulyRok m;
    m.cesta = cestaMinulehoRoka();
    bool jeSubor = false;
    if (const int err = datamodule::databaseFileHidden(m.cesta, &jeSubor); err != 0) {
        // Not read through a link another member could have put there: the
        // rule's own sentence, so that the user knows what to remove.
        m.upozornenie = platform::cannotWriteText(m.cesta, err);
        m.kod = platform::cannotWriteCode(err);
        return m;
    }
    // A file that does not exist is no problem to report, so the warning stays empty.
    if (!jeSubor)
        return m;
    try {
        // Read only, so that the file stays as it is.
        if (!db::isReadableDatabase(m.cesta)) {
            // A second name of the file is no damage: opening it throws the
            // rule's refusal, which names it.
            { const db::Connection pokus(m.cesta, db::OpenMode::ReadOnly); }
            // Reached only when the trial opening did not throw; a throw goes to the handler
            // below, which can keep the refusal's own text.
            m.upozornenie = textNecitatelnehoMinulehoRoka(m.cesta);
            return m;
        }
        db::Connection c(m.cesta, db::OpenMode::ReadOnly);
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger() - 1;
        // Ownership is tested before the year, so a file wrong in both is reported as another
        // organisation's.
        if (!datamodule::jeDatabazaOrganizacie(c))
            m.upozornenie = textMinulehoRokaInejOrganizacie(m.cesta, datamodule::icoRocnejDatabazy(c));
        else if (!datamodule::jeDatabazaRoka(c, rok))
            m.upozornenie = textMinulehoRokaInehoRoka(m.cesta, datamodule::rokRocnejDatabazy(c));
        else
            m.existuje = true;
    } catch (const std::exception& e) {
        QString text;
        QString kod;
        // Only an exception that carries a refusal code keeps its own sentence; anything else is
        // reported as an unreadable database.
        if (refusalOf(e, text, kod) && !kod.isEmpty()) {
            m.upozornenie = text;
            m.kod = kod;
        } else {
            // No organisation or year table: no year database of the program.
            m.upozornenie = textNecitatelnehoMinulehoRoka(m.cesta);
        }
    }
    return m;
}

// The warning is optional and is overwritten even when empty; the refusal code is dropped. Each
// call repeats the whole check, opening the file again.
bool existujeMinulyRok(QString* upozornenie)
{
    const MinulyRok m = zistitMinulyRok();
    if (upozornenie)
        *upozornenie = m.upozornenie;
    return m.existuje;
}

} // namespace vykaz
