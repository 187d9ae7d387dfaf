/*
 * Answers fixed questions about the statement's sections and reads whole numbers leniently. The
 * functions keep no state beyond one constant list, and bad input yields an empty key or the
 * caller's default instead of an exception.
 */
#include "KvDphPravidla.h"

namespace kvdph {

const QStringList& kodySekcii()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const QStringList kody{QStringLiteral("A1"), QStringLiteral("A2"),  QStringLiteral("B1"),
                                  QStringLiteral("B2"), QStringLiteral("B31"), QStringLiteral("B32"),
                                  QStringLiteral("C1"), QStringLiteral("C2"),  QStringLiteral("D1"),
                                  QStringLiteral("D2")};
    return kody;
}

QString klucSekcie(const QString& kod)
{
    const QString k = kod.toUpper();
    if (k == QLatin1String("A1") || k == QLatin1String("A2") || k == QLatin1String("B1") || k == QLatin1String("B2"))
        return QStringLiteral("CisloFakt");
    if (k == QLatin1String("B31") || k == QLatin1String("B32"))
        return QStringLiteral("ZakladDane");
    if (k == QLatin1String("C1") || k == QLatin1String("C2"))
        return QStringLiteral("CisloFaktOpr");
    if (k == QLatin1String("D1"))
        return QStringLiteral("Obrat");
    if (k == QLatin1String("D2"))
        return QStringLiteral("ZakladDaneZaklad");
    return {};
}

int cislo(const QString& text, int def)
{
    bool ok = false;
    // Blanks around the number are ignored: " 7 " gives 7, while "", "7a" or an overflowing number
    // gives def.
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? n : def;
}

} // namespace kvdph
