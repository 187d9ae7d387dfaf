#pragma once
#include "FormTestFixture.h"
#include "TFAddEditUctKniha.h"

#include <QPushButton>
#include <QString>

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
