#pragma once
#include "DbStatement.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QRCodeReporter;
class WorkTable;
namespace db { class Connection; class Query; }
namespace report { class Report; }

// What the prints of single documents share with the batch print of issued invoices.
namespace tlac {

// The template of an issued invoice print: the standard one, or the first
// customer firm's (with or without its top and bottom margins).
QString sablonaFaktury(bool platca, bool qr, bool firma, bool bezOkrajov);

// The texts "name1" and "name2" for a customer's VAT number out of
// INI/icdph.ini: the section is its first two characters in capitals; a
// shorter number reads none.
struct TextyKrajiny {
    QString name1;
    QString name2;
};
TextyKrajiny textyKrajiny(const QString& dicDph);

// The organisation's record; empty while the master database is closed.
QVariantMap zakladParam();
// A statement's rows as the print's data set "frxDBDataset<cislo>", read
// on the accounting database.
void pridatUdaje(report::Report& rep, int cislo, const db::Statement& st);
// The open accounting month: "03.2024".
QString obdobie();
// The organisation's signature picture relative to the program folder when
// its file is there, and as a whole path; empty otherwise.
QString podpisVPriecinku();
QString cestaPodpisu();

// The header columns (of getTlacVyslaFakturaHlavicka) a payment code is made of.
const QStringList& stlpceKodu();
// The payment string of a header row's values of stlpceKodu(), in its
// order; reporter as for GetQrCodStr.
QString kodPlatby(const QVariantList& hodnoty, QRCodeReporter* reporter);
// Whether the payment string of those values can be made, its refusals told
// to the reporter; the string is not built.
bool kodPlatbyMozny(const QVariantList& hodnoty, QRCodeReporter* reporter);
// The same of the current row of q, whose columns from prvy on are those of
// stlpceKodu(): a batch checks a thousand rows before its first page.
bool kodPlatbyMozny(const db::Query& q, int prvy, QRCodeReporter* reporter);

// The payment and country rows of the invoices of the header statement (the
// columns of getTlacVyslaFakturaHlavicka): per row DenCisId, QrCod (the
// payment string in the QR prints, else empty), Name1 and Name2 (prerusit,
// when given, is asked before each invoice; true ends the reading and gives
// nullopt). reporter null: refused values go to the error box. The batch
// print makes these rows an invoice at a time as its pages are laid out.
struct RiadokPlatby {
    QString denCisId;
    QString qrCod;
    QString name1;
    QString name2;
};
std::optional<QList<RiadokPlatby>> riadkyPlatby(db::Connection& connection, const db::Statement& hlavicka, bool qr,
                                                QRCodeReporter* reporter, const std::function<bool()>& prerusit = {});
// The table of given rows, indexed on DenCisId, named
// worktable::stampedName("#TemQrCodAdoTabNam"). The caller owns it; freeing
// it drops the table.
std::unique_ptr<WorkTable> tabulkaPlatby(db::Connection& connection, const QList<RiadokPlatby>& riadky);

} // namespace tlac
