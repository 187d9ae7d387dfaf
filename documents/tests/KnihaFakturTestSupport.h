#pragma once
// What the tests of the invoice book share: partners with Slovak letters,
// documents of the five views, payments through a bank journal and the
// form opened on a book.
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "TFKnihaFaktur.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace knihafakturtest {

// The bank journal the payments are made through.
constexpr int kBanka = 5;

// A document of tbKnihFaktur; dates ISO, null when not given.
struct Faktura {
    int id;
    int kniha;
    const char* cislo;
    const char* zaknihovanie;
    const char* vystav;
    const char* splat;
    double sumSDph;
    int partner = 1;
    int oldYear = 0;
    int storno = 0;
    int zalohova = 0;
    const char* zauct = nullptr;
    const char* varSymb = nullptr;
    const char* popis = nullptr;
};

inline QVariant text(const char* t)
{
    return t ? QVariant(QString::fromUtf8(t)) : QVariant();
}

// Three partners: "Čierny a syn s.r.o." in Žilina, "Šťastný O'Brien a.s." in
// Košice, "Ďatelina spol." in Čadca.
inline void partneri(testsupport::FormDb& db)
{
    db.exec(QStringLiteral(
        "INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Obec, Ulica, IsPlatDph) VALUES"
        " (1, 'Čierny a syn s.r.o.', '11111111', '2020111111', 'Žilina', 'Hlavná 1', 1),"
        " (2, 'Šťastný O''Brien a.s.', '22222222', '2020222222', 'Košice', 'Školská 2', 1),"
        " (3, 'Ďatelina spol.', '33333333', '2020333333', 'Čadca', 'Poľná 3', 0)"));
}

inline void faktura(testsupport::FormDb& db, const Faktura& f)
{
    const QVariant sumBezDph = f.sumSDph / 1.2;
    db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumZaknihovania, DatumVystav,"
                           " DatVyhot, DatumSplat, DatumZauct, SumSDph, SumBezDph, SumaDph, ObchPartn_FK, OldYear,"
                           " Storno, Zalohova, Zahranicne, Nezdanitelna, VarSymb, Popis)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
            {f.id, f.kniha, QString::fromLatin1(f.cislo), text(f.zaknihovanie), text(f.vystav), text(f.vystav),
             text(f.splat), text(f.zauct), f.sumSDph, sumBezDph, f.sumSDph - sumBezDph.toDouble(), f.partner,
             f.oldYear, f.storno, f.zalohova, f.varSymb ? text(f.varSymb) : QVariant(QString::fromLatin1(f.cislo)),
             text(f.popis)});
}

// A payment of document faktId of book kniha through the bank journal:
// received documents are paid on the debit side, issued ones on the credit
// side; the other side names no document.
inline void platba(testsupport::FormDb& db, int id, int faktId, int kniha, double ciastka, const char* datum,
                   int cislo = 0)
{
    const bool prijata = kniha == 50 || kniha == 52;
    db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih,"
                           " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                           " VALUES (?, ?, ?, ?, 'Úhrada', ?, ?, ?, ?, ?, ?, 0, 1)"),
            {id, kBanka, cislo ? cislo : id, QString::fromLatin1(datum), ciastka, prijata ? kniha : 0,
             prijata ? faktId : 0, prijata ? 0 : kniha, prijata ? 0 : faktId, kBanka});
}

// The book opened as the list of books opens it (not shown).
inline std::unique_ptr<TFKnihaFaktur> otvorit(int kniha, bool zalohova = false)
{
    auto form = std::make_unique<TFKnihaFaktur>();
    form->setFakturDobropPrijVystav(kniha, zalohova);
    return form;
}

inline QList<int> ids(const TFKnihaFaktur& form)
{
    QList<int> out;
    for (const QString& s : testsupport::columnTexts(form.grid(), QStringLiteral("ID")))
        out << s.toInt();
    return out;
}

// The fields of the grid's shown columns, in their order.
inline QStringList viditelneStlpce(const TFKnihaFaktur& form)
{
    QStringList out;
    for (int c = 0; c < form.model()->columnCount(); ++c)
        if (!form.grid()->isColumnHidden(c))
            out << form.model()->fieldName(c);
    return out;
}

} // namespace knihafakturtest
