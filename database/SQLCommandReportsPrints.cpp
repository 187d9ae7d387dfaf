#include "SQLCommandReports.h"
#include "SQLCommandUzavierka.h"

#include "ServiceU.h"

#include <optional>

using sqlcmd::wholeNumber;

db::Statement SQLCommandReports::getTlacVyslaFakturaHlavicka(const QString& id, const QVariantMap& zakladParam,
                                                             const QString& kniha) const
{
    const std::optional<qint64> faktura = wholeNumber(id);
    const std::optional<qint64> dennik = wholeNumber(kniha);
    if (!faktura || !dennik)
        return {};
    const auto zp = [&zakladParam](const char* name) { return zakladParam.value(QLatin1String(name)); };
    // The street with its house number, as the reminder prints it: a number
    // not given leaves no "/" or blank behind.
    QStringList ulica{zp("Ulica").toString().trimmed(),
                      CService::cisloDomu(zp("OrientacneCislo").toString(), zp("SupisneCislo").toString())};
    ulica.removeAll(QString());
    const QVariant ulicaSCislom = ulica.isEmpty() ? QVariant() : QVariant(ulica.join(QLatin1Char(' ')));
    // The organisation lives in the master database: its values are bound.
    // Left joins: the payment code needs only the IBAN, so an invoice whose
    // partner or bank is gone still prints. The total is the stored one,
    // which the books and the payments hold, also for a document stored
    // with a part of a cent in a base. CisloDokladu: the invoice a credit
    // note corrects.
    return {QStringLiteral(
                "SELECT kf.Cislo, kf.DatumVystav, kf.DatumDodania, kf.DatVyhot, kf.DatumSplat,"
                " kf.SumSDph AS SumBezDph, kf.SpecSymb, kf.KonsSymb, kf.CisloObjednavky, kf.Popis, kf.ID,"
                " kf.HoreText, kf.DoleText, kf.VystavilPriezviskoMeno, kf.VystavilTelefon, kf.FormaUhrady,"
                " kf.DodaciListCislo, op.Nazov AS Odberatel, op.Ico, op.Dic, ? AS Account, ? AS Code, op.DicDph,"
                " op.Ulica, op.OrientacneCislo, op.SupisneCislo, op.Psc, op.Obec, ? AS Dodavetel, ? AS Ico_1,"
                " ? AS Dic_1, ? AS IcDph, ? AS ObchRegist, ? AS Ulica_1, ? AS Psc_1, ? AS Obec_1, ? AS TypOrganKod,"
                " ? AS TypOrganNazov, bu.Nazov, kf.ID AS vfrID,"
                " CAST(kf.DennikCislo AS TEXT) || CAST(kf.ID AS TEXT) AS DennikCisloID, ? AS Iban, ? AS Bic,"
                " kf.VarSymb, kf.DatVysStr, kf.DatDodStr, kf.DatVyhStr, kf.DatSplStr, kf.Zalohova, kf.DennikCislo,"
                " kf.CisloDokladu FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
                " LEFT JOIN tbBankUstav bu ON bu.ID = ?"
                " WHERE kf.DennikCislo = ? AND kf.ID = ?"),
            {zp("Account"), zp("Code"), zp("Nazov"), zp("Ico"), zp("Dic"), zp("IcDph"), zp("ObchRegist"),
             ulicaSCislom, zp("Psc"), zp("Obec"), zp("TypOrganKod"), zp("TypOrganNazov"), zp("Iban"), zp("Bic"),
             zp("BankUst_FK"), *dennik, *faktura},
            {}};
}

db::Statement SQLCommandReports::getTlacVyslaFakturaRozpis(const QString& id, const QString& kniha, bool firma,
                                                           bool platca) const
{
    const std::optional<qint64> faktura = wholeNumber(id);
    const std::optional<qint64> dennik = wholeNumber(kniha);
    if (!faktura || !dennik)
        return {};
    QString columns;
    if (firma) {
        columns = QStringLiteral(
                      "j.ID, j.FakturaID_FK, j.NazovPolozky, FloatToChar(j.Mnozstvo, 8, 2) AS Mnozstvo, j.SadzbaDPH,"
                      " FloatToChar(j.SumaDPH, 8, 2) AS SumaDPH, FloatToChar(CentyDesatinne(j.CenaBezDPH) / 100.0, 8, 4)"
                      " AS CenaBezDPH,"
                      " FloatToChar(j.SumaDPH, 8, 3) AS SumaDPH2, j.Druh, j.PovrchUpr, ")
            // Four places, as the unit price is kept: the print shows the decimals it has.
            + (platca ? QStringLiteral("FloatToChar(j.JednotkovaCena, 8, 4)")
                      : QStringLiteral("FloatToChar(coalesce(j.JednotkovaCena, 0) + coalesce(j.SumaDPH, 0), 8, 4)"))
            + QStringLiteral(" AS CelkovaCena, j.PrenesDanPov");
    } else {
        columns = QStringLiteral("j.ID, j.FakturaID_FK, j.NazovPolozky, FloatToChar(j.Mnozstvo, 8, 2) AS Mnozstvo,"
                                 " FloatToChar(j.JednotkovaCena, 8, 4) AS JednotkovaCena, j.SadzbaDPH, ")
            + (platca ? QStringLiteral("FloatToChar(j.SumaDPH, 8, 2) AS SumaDPH") : QStringLiteral("j.SumaDPH"))
            + QStringLiteral(", FloatToChar(CentyDesatinne(j.CenaBezDPH) / 100.0, 8, 4) AS CenaBezDPH, j.PrenesDanPov")
            + (platca ? QStringLiteral(", FloatToChar(j.SumaDPH, 8, 3) AS SumaDPH2") : QString());
    }
    return {QStringLiteral("SELECT ") + columns
                + QStringLiteral(", CAST(? AS TEXT) || CAST(j.FakturaID_FK AS TEXT) AS DennikFakIDFK"
                                 " FROM tbJednotkyPreRozpis j WHERE j.FakturaID_FK = ? ORDER BY j.ID"),
            {*dennik, *faktura}, {}};
}

db::Statement SQLCommandReports::getTlacVyslaFakturaRozpisDph(const QString& id, const QString& kniha) const
{
    const std::optional<qint64> faktura = wholeNumber(id);
    const std::optional<qint64> dennik = wholeNumber(kniha);
    if (!faktura || !dennik)
        return {};
    // Each row on cents before the rows of a rate are added: a base stored
    // with a part of a cent counts as it printed on its line.
    return {QStringLiteral(
                "SELECT FloatToChar(sum(CentyDesatinne(r.ZakladDane)) / 100.0, 8, 2) AS ZakladDane,"
                " FloatToChar(r.SadzdbaDane, 8, 2) AS SadzdbaDane,"
                " FloatToChar(sum(CentyDesatinne(r.SumaDPH)) / 100.0, 8, 2) AS SumaDPH,"
                " r.SadzbaDPHID, r.TableInID, CAST(r.TableID AS TEXT) || CAST(r.TableInID AS TEXT) AS TableIDTableInID,"
                " '1' AS groupID FROM tbRozpisDPH r WHERE r.TableID = ? AND r.TableInID = ?"
                " GROUP BY r.SadzdbaDane, r.SadzbaDPHID, r.TableInID, TableIDTableInID ORDER BY r.SadzdbaDane"),
            {*dennik, *faktura}, {}};
}

db::Statement SQLCommandReports::getTlacLikvidacnyListSumar(const QString& id, const QString& kniha) const
{
    const std::optional<qint64> faktura = wholeNumber(id);
    const std::optional<qint64> dennik = wholeNumber(kniha);
    if (!faktura || !dennik || (*dennik != 50 && *dennik != 53))
        return {};
    // The document's postings in whatever journal (SQLUzavierkaCommands::zauctujeDoklad):
    // a received invoice's on the credit side, an issued credit note's on the debit side.
    const QString link = SQLUzavierkaCommands::zauctujeDoklad(QStringLiteral("ud"), QStringLiteral("?"),
                                                              QStringLiteral("?"), *dennik == 50, true);
    // Each entry twice: its debit account under MaDat, its credit account under Dal.
    const auto side = [&link](const char* account, const char* maDat, const char* dal) {
        return QStringLiteral("SELECT trim(ru.SyntUcet) || '/' || trim(ru.AnalyUcet) AS SUAU, %2 AS MaDat, %3 AS Dal"
                              " FROM tbUctovDennik ud LEFT JOIN tbUctOsnova uo ON uo.ID = ud.%1"
                              " LEFT JOIN tbRozpocUcty ru ON ru.ID = uo.RozpUct_FK WHERE ")
                   .arg(QLatin1String(account), QLatin1String(maDat), QLatin1String(dal))
            + link;
    };
    return {QStringLiteral("SELECT ? AS ID, s.SUAU, FloatToChar(sum(s.MaDat), 8, 2) AS MaDat,"
                           " FloatToChar(sum(s.Dal), 8, 2) AS Dal FROM (")
                + side("Uct_UctOsn_FK", "ud.Ciastka", "0") + QStringLiteral(" UNION ALL ")
                + side("Pr_UctOsn_FK", "0", "ud.Ciastka") + QStringLiteral(") AS s GROUP BY s.SUAU ORDER BY s.SUAU"),
            {*faktura, *dennik, *faktura, *dennik, *faktura}, {}};
}

db::Statement SQLCommandReports::getTlacPokladnaRozpis(const QString& kniha, const QString& cislo) const
{
    const std::optional<qint64> dennik = wholeNumber(kniha);
    const std::optional<qint64> doklad = wholeNumber(cislo);
    if (!dennik || !doklad)
        return {};
    return {QStringLiteral(
                "SELECT ud.ID, trim(ru.SyntUcet) || '/' || trim(ru.AnalyUcet) AS MaDat,"
                " trim(pru.SyntUcet) || '/' || trim(pru.AnalyUcet) AS Dal, FloatToChar(ud.Ciastka, 8, 2) AS Ciastka,"
                " ud.Dennik_FK, ud.Cislo FROM tbUctovDennik ud"
                " LEFT JOIN tbUctOsnova uo ON uo.ID = ud.Uct_UctOsn_FK LEFT JOIN tbRozpocUcty ru ON ru.ID = uo.RozpUct_FK"
                " LEFT JOIN tbUctOsnova puo ON puo.ID = ud.Pr_UctOsn_FK"
                " LEFT JOIN tbRozpocUcty pru ON pru.ID = puo.RozpUct_FK"
                " WHERE ud.Dennik_FK = ? AND ud.Cislo = ? ORDER BY ud.ID"),
            {*dennik, *doklad}, {}};
}
