#pragma once
#include "FormTestFixture.h"
#include "TFAddEditUctKniha.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace journaltest {

// One account of a test chart: its chart row and its number pair share the ID.
struct Ucet {
    int id;
    const char* su;
};

// The accounts as su/000, each named "Účet <su>", of the kind 'A'.
inline void vlozitUcty(testsupport::FormDb& db, std::initializer_list<Ucet> ucty)
{
    for (const Ucet& u : ucty) {
        db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES (?, ?, '000')"),
                {u.id, QString::fromLatin1(u.su)});
        db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky, Druh) VALUES (?, ?, ?, 'A')"),
                {u.id, u.id, QStringLiteral("Účet ") + QString::fromLatin1(u.su)});
    }
}

// Received or issued invoice number 5 of book kniha, issued 10.01.2024:
// 100.00 + 20.00 VAT.
inline void vlozitFakturu5(testsupport::FormDb& db, int id, int kniha, const QString& varSymb)
{
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, VarSymb, DatumVystav, SumSDph,"
                           " SumBezDph, SumaDph, Storno, Zalohova, OldYear)"
                           " VALUES (?, ?, '5', ?, '2024-01-10', 120, 100, 20, 0, 0, 0)"),
            {id, kniha, varSymb});
}

// A journal entry as it is stored: journal, number, date (ISO), the chart
// rows of both sides, the document each side names, amount and the book it
// is made through; month 1, not carried over.
struct Zaznam {
    int id;
    int dennik;
    int cislo;
    const char* datum;
    int uct, prUct;
    int faktKnih, faktId;
    int prFaktKnih, prFaktId;
    double ciastka;
    QVariant cezKniha;
};

inline void vlozitZaznam(testsupport::FormDb& db, const Zaznam& z)
{
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Uct_UctOsn_FK,"
                           " Pr_UctOsn_FK, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Ciastka, CezKniha, OldYear,"
                           " UctNaMesiac_FK) VALUES (?, ?, ?, ?, 'Uložený', ?, ?, ?, ?, ?, ?, ?, ?, 0, 1)"),
            {z.id, z.dennik, z.cislo, QString::fromLatin1(z.datum), z.uct, z.prUct, z.faktKnih, z.faktId,
             z.prFaktKnih, z.prFaktId, z.ciastka, z.cezKniha});
    // A linked side carries its document's symbol, as the editor writes it.
    for (const char* strana : {"", "Pr_"})
        db.exec(QStringLiteral("UPDATE tbUctovDennik SET %1VarSymb = CASE WHEN %1FaktKnih BETWEEN 50 AND 53"
                               " THEN (SELECT VarSymb FROM tbKnihFaktur WHERE ID = %1Fakt_FK)"
                               " ELSE (SELECT Cislo FROM tbPokladna WHERE ID = %1Fakt_FK) END WHERE ID = ?")
                    .arg(QLatin1String(strana)),
                {z.id});
}

// A journal's rows in the order written: "MáDať Dal ciastka debit-link
// credit-link" ("311/000 602/000 80.00 51:11 0:0"), the entry's number first
// when sCislom.
inline QStringList riadkyDennika(testsupport::FormDb& db, int dennik, bool sCislom = false)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(
             QStringLiteral("SELECT d.Cislo, r1.SyntUcet || '/' || r1.AnalyUcet AS MaDat,"
                            " r2.SyntUcet || '/' || r2.AnalyUcet AS Dal, FloatToChar(d.Ciastka, 8, 2) AS Ciastka,"
                            " d.FaktKnih, d.Fakt_FK, d.Pr_FaktKnih, d.Pr_Fakt_FK FROM tbUctovDennik d"
                            " LEFT JOIN tbUctOsnova u1 ON u1.ID = d.Uct_UctOsn_FK"
                            " LEFT JOIN tbRozpocUcty r1 ON r1.ID = u1.RozpUct_FK"
                            " LEFT JOIN tbUctOsnova u2 ON u2.ID = d.Pr_UctOsn_FK"
                            " LEFT JOIN tbRozpocUcty r2 ON r2.ID = u2.RozpUct_FK"
                            " WHERE d.Dennik_FK = ? ORDER BY d.ID"),
             {dennik}))
        out << (sCislom ? r["Cislo"].toString() + QLatin1Char(' ') : QString())
                + QStringLiteral("%1 %2 %3 %4:%5 %6:%7")
                      .arg(r["MaDat"].toString(), r["Dal"].toString(), r["Ciastka"].toString(),
                           r["FaktKnih"].toString(), r["Fakt_FK"].toString(), r["Pr_FaktKnih"].toString(),
                           r["Pr_Fakt_FK"].toString());
    return out;
}

// The entry's accounts: su/000 debit, suPrt/000 credit.
inline void ucty(TFAddEditUctKniha& d, const char* su, const char* suPrt)
{
    d.Edit_SU->setText(QString::fromLatin1(su));
    d.Edit_AU->setText(QStringLiteral("000"));
    d.Edit_SUPrt->setText(QString::fromLatin1(suPrt));
    d.Edit_AUPrt->setText(QStringLiteral("000"));
}

// Presses "Uložiť"; true when the editor closed.
inline bool ulozit(TFAddEditUctKniha& d)
{
    bool closed = false;
    QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
    d.BitBtn_Ulozit->click();
    return closed;
}

} // namespace journaltest
