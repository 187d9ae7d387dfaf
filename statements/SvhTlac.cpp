#include "SvhTlac.h"

#include "ControlTempTableU.h"
#include "PlatformErrors.h"
#include "WorkTableU.h"

#include <QRegularExpression>

namespace svh {

namespace {

// The header columns whose box is not "Edit_" + the column's name.
const QHash<QString, QString>& inePolia()
{
    static const QHash<QString, QString> polia{
        {QStringLiteral("Dic"), QStringLiteral("Edit_DanIC")},
        {QStringLiteral("Ico"), QStringLiteral("Edit_ICO")},
        {QStringLiteral("EMail"), QStringLiteral("Edit_Mail")},
        {QStringLiteral("CheckBRiadna"), QStringLiteral("CheckBox_Riadna")},
        {QStringLiteral("CheckBMimoriadna"), QStringLiteral("CheckBox_Mimoriadna")},
        {QStringLiteral("CheckBZostavena"), QStringLiteral("CheckBox_Zost")},
        {QStringLiteral("CheckBSchvalena"), QStringLiteral("CheckBox_Schv")},
        {QStringLiteral("CheckBpriebezna"), QStringLiteral("CheckBox_Priebezna")},
        // The dialling codes have no box: they stay empty.
        {QStringLiteral("TelPredCislo"), QString()},
        {QStringLiteral("FaxPredcislo"), QString()},
    };
    return polia;
}

// The box of a column of the print table: header fields, the page heads
// Dic<p>/Ico<p> and the amounts r<row><column>.
QString boxStlpca(const QString& stlpec)
{
    static const QRegularExpression hlavickaStrany(QStringLiteral("^(Dic|Ico)([2-9])$"));
    static const QRegularExpression suma(QStringLiteral("^r([0-9]{3})([A-Za-z0-9]+)$"));
    const auto ine = inePolia().constFind(stlpec);
    if (ine != inePolia().cend())
        return *ine;
    if (const QRegularExpressionMatch m = hlavickaStrany.match(stlpec); m.hasMatch())
        return QStringLiteral("Edit_") + m.captured(1) + QStringLiteral("Str") + m.captured(2);
    if (const QRegularExpressionMatch m = suma.match(stlpec); m.hasMatch())
        return nazovBoxu(m.captured(1).toInt(), m.captured(2));
    return QStringLiteral("Edit_") + stlpec;
}

void naplnit(WorkTable& tabulka, const Texty& texty, const QHash<QString, bool>& zaskrtnute)
{
    WorkTableAppender riadok(tabulka, tabulka.columnNames());
    riadok.insert();
    for (const WorkColumn& stlpec : tabulka.columns()) {
        const QString box = boxStlpca(stlpec.name);
        if (box.isEmpty())
            continue;
        switch (stlpec.type) {
        case ftBoolean:
            riadok.setText(stlpec.name, zaskrtnute.value(box) ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case ftFloat: {
            const QString text = texty.value(box);
            if (text.trimmed().isEmpty()) {
                riadok.setNull(stlpec.name);
                break;
            }
            try {
                riadok.setText(stlpec.name, text);
            } catch (const platform::ConvertError& e) {
                throw platform::ConvertError(e.message() + QStringLiteral(" (") + box + QLatin1Char(')'));
            }
            break;
        }
        default:
            // The form's boxes are as long as the fields; a longer text is cut as the field would.
            riadok.setText(stlpec.name, stlpec.width > 0 ? texty.value(box).left(stlpec.width) : texty.value(box));
            break;
        }
    }
    riadok.post();
    riadok.finish();
}

} // namespace

WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute)
{
    WorkTable* tabulka = CControlTempTable::instance().CreateAdsTableTlacSuvaha(
        conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTlac1")), WorkTablesVykazy::zoznamySuvaha2015());
    try {
        naplnit(*tabulka, texty, zaskrtnute);
    } catch (...) {
        // No half-filled table stays behind for a report to read.
        try {
            tabulka->drop();
        } catch (...) {
        }
        delete tabulka;
        throw;
    }
    return tabulka;
}

} // namespace svh
