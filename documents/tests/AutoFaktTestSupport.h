/*
 * Carries one import run from test data to its result. xml() turns Fakt values into the text of a
 * file, zapisat() writes bytes to the database's folder and returns the path, and spustit() hands
 * that path and the form values to a worker and gathers what it reports in a Beh. pripravitRok()
 * belongs before the run, since hodnoty() names a rate, a VAT type and accounts by the codes it
 * inserts. Comparing stav() from before and after a run shows whether rows were added or the
 * book's series moved.
 */
#pragma once
// What the tests of the invoice import share: the XML of a file, the year's
// rows the import needs (partners, rates, accounts, book 51) and a run of
// the worker to its end.
#include "AutoFaktImport.h"
#include "FormTestFixture.h"
#include "SQLCommandBase.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace autofakttest {

struct Polozka {
    QString nazov;
    // Kept as text, so a price such as 1.005 reaches the file digit for digit.
    QString cena;
};

// Field order matters to brace initialisation: a test can give just ico and polozky and keep the
// default texts. In the file hore is the fourth child of the invoice and dole the sixth, with the
// items between them as the fifth.
struct Fakt {
    QString ico;
    QList<Polozka> polozky;
    QString hore = QStringLiteral("Hore");
    QString dole = QStringLiteral("Dole");
};

inline QString escaped(const QString& t)
{
    return t.toHtmlEscaped();
}

// A file of the import's format; the children of each invoice have free
// names, as the format allows.
inline QString xml(const QList<Fakt>& faktury, const QString& encoding = QStringLiteral("UTF-8"))
{
    // The encoding is only declared here; the caller must turn the returned text into bytes of
    // that same encoding.
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<Faktury>\n").arg(encoding);
    for (const Fakt& f : faktury) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside ico is not
        // mistaken for a placeholder.
        s += QStringLiteral("  <F><Ico>%1</Ico><Skr>S</Skr><Naz>N</Naz><Tx1>%2</Tx1><Pol>")
                 .arg(escaped(f.ico), escaped(f.hore));
        for (const Polozka& p : f.polozky)
            s += QStringLiteral("<P><T>%1</T><C>%2</C></P>").arg(escaped(p.nazov), escaped(p.cena));
        s += QStringLiteral("</Pol><Tx2>%1</Tx2></F>\n").arg(escaped(f.dole));
    }
    return s + QStringLiteral("</Faktury>\n");
}

inline QString zapisat(const testsupport::FormDb& db, const QByteArray& obsah,
                       const QString& meno = QStringLiteral("faktury.xml"))
{
    const QString path = db.folder().filePath(meno);
    QFile f(path);
    // Truncate replaces an earlier file of the same name. The destructor of f closes the file, so
    // its content is flushed by the time the caller has the path.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(obsah);
    return path;
}

// Partners 1 and 2 (IČO 00123456 and 87654321), the rates 20, 10 and 0 %
// (and an inactive 19 %), the chart accounts 311/000, 604/000 and
// 343/001, the VAT types "00" and "01", and book 51 numbered from cislovanie.
inline void pripravitRok(testsupport::FormDb& db, const QString& cislovanie = QStringLiteral("2024000001"))
{
    db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, IsPlatDph) VALUES"
                           " (1, 'Odberateľ s.r.o.', '00123456', 1), (2, 'Druhý a.s.', '87654321', 1)"));
    db.exec(QStringLiteral("DELETE FROM tbSadzDph"));
    db.exec(QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) VALUES"
                           " (1, 1, 'Základná', 20, 1), (2, 2, 'Znížená', 10, 1), (3, 3, 'Nulová', 0, 1),"
                           " (4, 4, 'Stará', 19, 0)"));
    db.exec(QStringLiteral("DELETE FROM tbDanPolozky"));
    db.exec(QStringLiteral("INSERT INTO tbDanPolozky (Typ, Popis, DanSmer) VALUES ('00', 'Nezdaniteľné', NULL),"
                           " ('01', 'Základ dane', 'VY')"));
    // The chart rows go first because the subselect finds them through tbRozpocUcty; with the
    // accounts already deleted it would match nothing and leave the old rows behind.
    db.exec(QStringLiteral("DELETE FROM tbUctOsnova WHERE RozpUct_FK IN (SELECT ID FROM tbRozpocUcty"
                           " WHERE SyntUcet IN ('311', '604', '343'))"));
    db.exec(QStringLiteral("DELETE FROM tbRozpocUcty WHERE SyntUcet IN ('311', '604', '343')"));
    db.exec(QStringLiteral("INSERT INTO tbRozpocUcty (ID, SyntUcet, AnalyUcet) VALUES"
                           " (9001, '311', '000'), (9002, '604', '000'), (9003, '343', '001')"));
    db.exec(QStringLiteral("INSERT INTO tbUctOsnova (ID, RozpUct_FK, NazovPolozky) VALUES"
                           " (9101, 9001, 'Odberatelia'), (9102, 9002, 'Tržby'), (9103, 9003, 'DPH')"));
    db.exec(QStringLiteral("DELETE FROM tbZoznamKnihaFaktur WHERE Cislo = 51"));
    // Other books stay in the table, so the new ID is one above the highest, or 1 when the table
    // is empty.
    db.exec(QStringLiteral("INSERT INTO tbZoznamKnihaFaktur (ID, Cislo, Znak, Nazov, SoZaUctovanim, Cislovanie)"
                           " VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbZoznamKnihaFaktur), 51, 'FaV',"
                           " 'Vystavené faktúry', 1, ?)"),
            {cislovanie});
}

inline autofakt::Hodnoty hodnoty()
{
    autofakt::Hodnoty h;
    h.DatumVystav = QStringLiteral("15.01.2024");
    h.DatumDodania = QStringLiteral("14.01.2024");
    h.DatumSplat = QStringLiteral("30.01.2024");
    h.KonsSymb = QStringLiteral("0308");
    h.VystavilPriezviskoMeno = QStringLiteral("Ján Novák");
    h.VystavilTelefon = QStringLiteral("0900 123 456");
    h.DanTyp = QStringLiteral("01");
    h.SadzbaDPH = QStringLiteral("20");
    h.PredkTyp = QStringLiteral("P1");
    h.SU = QStringLiteral("311");
    h.AU = QStringLiteral("000");
    h.SUPrt = QStringLiteral("604");
    h.AUPrt = QStringLiteral("000");
    return h;
}

// How a run of the worker ended.
struct Beh {
    QStringList odmietnutie;
    QString chyba;
    bool koniec = false;
    int zapisane = 0;
};

// The callbacks write into b by reference, so they are set before start() and b is returned only
// after wait(). With prerusitHned the stop is requested before the run begins, which makes the
// interruption independent of timing.
inline Beh spustit(const QString& path, const autofakt::Hodnoty& h, bool prerusitHned = false)
{
    autofakt::TAutoFakt w;
    Beh b;
    w.setXmlFilePath(path);
    w.setHodnoty(h);
    w.naOdmietnutie = [&b](const QStringList& c) { b.odmietnutie = c; };
    w.naChybu = [&b](const QString& m, const QString&) { b.chyba = m; };
    w.naKoniec = [&b] { b.koniec = true; };
    if (prerusitHned)
        w.setPrerusit();
    w.start();
    ui::waitServingEvents(&w);
    w.wait();
    b.zapisane = w.zapisane();
    return b;
}

// The row counts of the four tables the import writes and the book's series.
inline QStringList stav(testsupport::FormDb& db)
{
    // Four "table=count" entries and then the series, for instance "tbKnihFaktur=0" first and
    // "2024000001" last on a freshly prepared year.
    QStringList s;
    for (const char* t : {"tbKnihFaktur", "tbJednotkyPreRozpis", "tbRozpisDPH", "tbUctovDennik"})
        s << QStringLiteral("%1=%2").arg(QString::fromLatin1(t)).arg(
            db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))).toInt());
    s << db.value(QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE Cislo = 51")).toString();
    return s;
}

} // namespace autofakttest
