#pragma once
#include "WorkTableU.h"

#include <QList>
#include <QString>

class QObject;
namespace db {
class Connection;
class Query;
} // namespace db

// Work tables of invoices: the invoice book grid (also the invoice picker and
// the invoice properties), the line items of an issued invoice and the VAT
// breakdown of a document. The items and the breakdown are edited in their
// grids and saved back to tbJednotkyPreRozpis and tbRozpisDPH, so their text
// columns are as wide as the database's (no width: a text is never cut).
class WorkTablesInvoices {
public:
    // ---- invoice book --------------------------------------------------------
    // Text columns compare and sort in the Slovak order.
    WorkTable* CreateAdsTableKnihaFaktur(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Rows of the invoice-book query (getTbKnihaFakturByFakturDobropPrij/Vystav
    // or one of its own with the same columns), from its first row. Dates
    // become "dd.MM.yyyy" with their yyyymmdd twins; SelectZoznam stays null.
    void setAdsTableKnihaFaktur(db::Query& ds, WorkTable* tb1);
    // Columns 2 to 60 of the rows of the invoice ds is on; SelectZoznam stays.
    void updateAdsTableKnihaFaktur(db::Query& ds, WorkTable* tb1);

    // ---- invoice items -------------------------------------------------------
    // With CanAddDatas the table also has Druh and PovrchUpr.
    WorkTable* CreateAdsTableJednotkyPreRozpis(db::Connection& ConnectionToAds, QObject* com, const QString& tbName,
                                               bool CanAddDatas);
    // Lines loaded from the database: SpoluDPH = SumaDPH + CenaBezDPH (an
    // empty amount counts as 0), Insert false.
    void setAdsTableJednotkyPreRozpis(db::Query& ds, bool CanAddDatas, WorkTable* tb1);
    WorkTable* setAdsTableJednotkyPreRozpis2(db::Query& ds, bool CanAddDatas, WorkTable* tb1);
    // One line from the editor's texts; Insert false.
    WorkTable* setAdsTableJednotkyPreRozpis3(const QString& id, const QString& FakturaID_FK,
                                             const QString& NazovPolozky, const QString& Mnozstvo,
                                             const QString& JednotkovaCena, const QString& SadzbaDPH,
                                             const QString& SumaDPH, const QString& CenaBezDPH,
                                             const QString& DanTyp, const QString& Druh, const QString& PovrchUpr,
                                             const QString& PrenesDanPov, bool CanAddDatas, WorkTable* tb1);
    // The line with ds's ID gets ds's values again; Insert keeps its value.
    void updateAdsTableJednotkyPreRozpis(db::Query& ds, bool CanAddDatas, WorkTable* tb1);
    WorkTable* updateAdsTableJednotkyPreRozpis2(db::Query& ds, bool CanAddDatas, WorkTable* tb1);
    // A new line holding only its keys, Insert true, amounts null.
    // Fixed-text failure: "CControlTempTable.setAdsTableJednotkyPreRozpisEmthyRow ".
    void setAdsTableJednotkyPreRozpisEmthyRow(const QString& ID, const QString& FakturaID_FK, bool CanAddDatas,
                                              WorkTable* tb1);
    WorkTable* setAdsTableJednotkyPreRozpisEmthyRow2(const QString& ID, const QString& FakturaID_FK,
                                                     bool CanAddDatas, WorkTable* tb1);

    // ---- VAT breakdown -------------------------------------------------------
    // The tax base and the VAT are texts here (a base of 12.5 is "12.5").
    WorkTable* CreateAdsZoznamRozpisDPH(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);
    // Trail failure: "<message> - <class> >>CControlTempTable.setAdsTableZoznamRozpisDPH".
    void setAdsTableZoznamRozpisDPH(db::Query& ds, WorkTable* tb1);
    WorkTable* setAdsTableZoznamRozpisDPH2(db::Query& ds, WorkTable* tb1);
    WorkTable* setAdsTableZoznamRozpisDPH3(const QString& id, const QString& Popis, const QString& TableID,
                                           const QString& TableInID, const QString& ZakladDane,
                                           const QString& SadzdbaDane, const QString& SumaDPH,
                                           const QString& SadzbaDPHID, const QString& DanTyp,
                                           const QString& PrenesDanPov, const QString& OdpDan, WorkTable* tb1);
    void updateAdsTableZoznamRozpisDPH(db::Query& ds, WorkTable* tb1);
    // A new row with its keys; base and VAT texts empty, DanTyp and the rest null.
    void setAdsTableZoznamRozpisDPHEmthyRow(const QString& ID, const QString& parTableID,
                                            const QString& parTableInID, WorkTable* tb1);

    // ---- payment QR codes of printed invoices ------------------------------------
    // DenCisId (book number followed by the invoice ID), QrCod (the payment
    // string), Name1 and Name2 (the texts for the customer's country). com may
    // be null: the caller then frees the table. Callers name it
    // worktable::stampedName("#TemQrCodAdoTabNam") and index DenCisId.
    WorkTable* CreAdsTabQrCod(db::Connection& ConnectionToAds, QObject* com, const QString& tbName);

    static QList<WorkColumn> knihaFakturColumns();
    // Columns 2 to 60 of the invoice book as setAdsTableKnihaFaktur and
    // updateAdsTableKnihaFaktur assign them; a list merges its refreshed rows by them.
    static QList<FillRule> knihaFakturRules();
    static QList<WorkColumn> jednotkyPreRozpisColumns(bool CanAddDatas);
    static QList<WorkColumn> zoznamRozpisDPHColumns();
    static QList<WorkColumn> qrCodColumns();

private:
    static QList<WorkColumn> makeKnihaFakturColumns();
    static QList<FillRule> makeKnihaFakturRules();
};
