#include "TemplateSeedData.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ProgramInfo.h"

#include <QStringList>
#include <QVariant>

namespace templateseed {

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QVariant textOrNull(const char* text)
{
    return text && *text ? QVariant(utf8(text)) : QVariant();
}

// One prepared insert, run once per row.
class Inserter {
public:
    Inserter(const db::Connection& conn, const QString& sql) : query_(conn, sql) {}
    void row(const QVariantList& values)
    {
        query_.bindAll(values);
        query_.execute();
    }

private:
    db::Query query_;
};

} // namespace

const std::vector<DanPolozka>& danovePolozky()
{
    // The codes the VAT return layouts sum and check; each names the row of
    // the return it fills. A code the layouts use on both sides (acquisitions
    // from abroad, reverse charge) carries both directions.
    static const std::vector<DanPolozka> rows = {
        {"00", "Bez dane", ""},
        {"01", "Daň na výstupe – r. 01 daňového priznania", "VY"},
        {"01a", "Daň na výstupe – r. 01a daňového priznania", "VY"},
        {"03", "Daň na výstupe – r. 03 daňového priznania", "VY"},
        {"05", "Daň na výstupe aj odpočítanie – r. 05 daňového priznania", "VS/VY"},
        {"05a", "Daň na výstupe aj odpočítanie – r. 05a daňového priznania", "VS/VY"},
        {"07", "Daň na výstupe aj odpočítanie – r. 07 daňového priznania", "VS/VY"},
        {"09", "Prenesenie daňovej povinnosti – r. 09 daňového priznania", "VS/VY"},
        {"09a", "Prenesenie daňovej povinnosti – r. 09a daňového priznania", "VS/VY"},
        {"09b", "Prenesenie daňovej povinnosti – r. 09b daňového priznania", "VS/VY"},
        {"11", "Odpočítanie dane – r. 11 daňového priznania", "VS"},
        {"11a", "Odpočítanie dane – r. 11a daňového priznania", "VS"},
        {"11b", "Odpočítanie dane – r. 11b daňového priznania", "VS"},
        {"11c", "Odpočítanie dane – r. 11c daňového priznania", "VS"},
        {"11d", "Odpočítanie dane – r. 11d daňového priznania", "VS"},
        {"11e", "Odpočítanie dane – r. 11e daňového priznania", "VS"},
        {"13", "Daň na výstupe – r. 13 daňového priznania", "VY"},
        {"14", "Daň na výstupe aj odpočítanie – r. 14 daňového priznania", "VS/VY"},
        {"15", "Daň na výstupe aj odpočítanie – r. 15 daňového priznania", "VS/VY"},
        {"16", "Daň na výstupe aj odpočítanie – r. 16 daňového priznania", "VS/VY"},
        {"17", "Daň na výstupe aj odpočítanie – r. 17 daňového priznania", "VS/VY"},
        {"18", "Daň na výstupe – r. 18 daňového priznania", "VY"},
        {"20", "Odpočítanie dane – r. 20 daňového priznania", "VS"},
        {"20a", "Odpočítanie dane – r. 20a daňového priznania", "VS"},
        {"21", "Odpočítanie dane – r. 21 daňového priznania", "VS"},
        {"22", "Odpočítanie dane – r. 22 daňového priznania", "VS"},
        {"22a", "Odpočítanie dane – r. 22a daňového priznania", "VS"},
        {"23", "Odpočítanie dane – r. 23 daňového priznania", "VS"},
        {"23a", "Odpočítanie dane – r. 23a daňového priznania", "VS"},
        {"23b", "Odpočítanie dane – r. 23b daňového priznania", "VS"},
        {"23c", "Odpočítanie dane – r. 23c daňového priznania", "VS"},
        {"24", "Daň na výstupe aj odpočítanie – r. 24 daňového priznania", "VS/VY"},
        {"25", "Daň na výstupe aj odpočítanie – r. 25 daňového priznania", "VS/VY"},
        {"26", "Daň na výstupe – r. 26 daňového priznania", "VY"},
        {"27", "Daň na výstupe – r. 27 daňového priznania", "VY"},
        {"28", "Daň na výstupe – r. 28 daňového priznania", "VY"},
        {"29", "Daň na výstupe – r. 29 daňového priznania", "VY"},
        {"30", "Odpočítanie dane – r. 30 daňového priznania", "VS"},
        {"31", "Odpočítanie dane – r. 31 daňového priznania", "VS"},
        {"33", "Odpočítanie dane – r. 33 daňového priznania", "VS"},
        {"34", "Odpočítanie dane – r. 34 daňového priznania", "VS"},
        {"35", "Ostatné – r. 35 daňového priznania", ""},
        {"36", "Ostatné – r. 36 daňového priznania", ""},
        {"37", "Ostatné – r. 37 daňového priznania", ""},
        {"38", "Ostatné – r. 38 daňového priznania", ""},
    };
    return rows;
}

const std::vector<KnihaFaktur>& knihyFaktur()
{
    // Book 54 only numbers the advance invoices; it is never posted on saving.
    static const std::vector<KnihaFaktur> rows = {
        {50, "FaP", "Došlé faktúry", true},
        {51, "FaV", "Vyšlé faktúry", true},
        {52, "DoP", "Došlé dobropisy", true},
        {53, "DoV", "Vyšlé dobropisy", true},
        {54, "FaZ", "Zálohové faktúry", false},
    };
    return rows;
}

std::vector<SadzbaDph> sadzbyDph(int rok)
{
    static const char* const zakladna = "Základná sadzba";
    static const char* const znizena = "Znížená sadzba";
    static const char* const druhaZnizena = "Druhá znížená sadzba";
    static const char* const nulova = "Nulová sadzba (oslobodené)";
    if (rok >= 2025)
        return {{23, zakladna}, {19, znizena}, {5, druhaZnizena}, {0, nulova}};
    if (rok >= 2023)
        return {{20, zakladna}, {10, znizena}, {5, druhaZnizena}, {0, nulova}};
    if (rok >= 2011)
        return {{20, zakladna}, {10, znizena}, {0, nulova}};
    if (rok >= 2007)
        return {{19, zakladna}, {10, znizena}, {0, nulova}};
    return {{19, zakladna}, {0, nulova}};
}

QString nazovMesiaca(int month)
{
    static const char* const names[12] = {"Január", "Február", "Marec",     "Apríl",   "Máj",      "Jún",
                                          "Júl",    "August",  "September", "Október", "November", "December"};
    return month >= 1 && month <= 12 ? utf8(names[month - 1]) : QString();
}

void insertYearSeedRows(db::Connection& conn)
{
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbUctObdMes (ID, UctMesiacNazov, Uctuje, Uzatv) "
                                          "VALUES (?, ?, ?, 0)"));
        for (int m = 1; m <= 12; ++m)
            ins.row({m, nazovMesiaca(m), m == 1 ? 1 : 0});
    }
    // The year is written when a database is made for it.
    Inserter(conn, QStringLiteral("INSERT INTO tbUctObdRok (ID, UctRok) VALUES (1, NULL)")).row({});
    Inserter(conn, QStringLiteral("INSERT INTO tbVerzia (ID, version) VALUES (1, ?)"))
        .row({platform::programVersion()});

    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbZoznamKnihaFaktur "
                                          "(ID, Cislo, Znak, Nazov, SoZaUctovanim, Cislovanie) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
        int id = 0;
        for (const KnihaFaktur& k : knihyFaktur())
            ins.row({++id, k.Cislo, utf8(k.Znak), utf8(k.Nazov), k.SoZaUctovanim ? 1 : 0, utf8(kCislovanie)});
    }
    // A cash desk's mark is "P" and its ID in two digits.
    Inserter(conn, QStringLiteral("INSERT INTO tbZoznamPokladna "
                                  "(ID, Znak, Cislo, Nazov, SoZaUctovanim, Cislovanie, PocStav) "
                                  "VALUES (1, 'P01', ?, ?, 1, ?, 0)"))
        .row({kPokladnaCislo, QStringLiteral("Pokladňa - Hlavná pokladňa"), utf8(kCislovanie)});

    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbDanPolozky (Typ, Popis, DanSmer) VALUES (?, ?, ?)"));
        for (const DanPolozka& d : danovePolozky())
            ins.row({utf8(d.Typ), utf8(d.Popis), textOrNull(d.DanSmer)});
    }
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbCiselnUOPod (SU, Nazov, Druh) VALUES (?, ?, ?)"));
        for (const UctovaSkupina& u : ciselnikUOPod())
            ins.row({utf8(u.SU), utf8(u.Nazov), utf8(u.Druh)});
    }
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbBankUstav (ID, Kod, Nazov, Bic) VALUES (?, ?, ?, ?)"));
        int id = 0;
        for (const Banka& b : banky())
            ins.row({++id, utf8(b.Kod), utf8(b.Nazov), utf8(b.Bic)});
    }
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbSKNace (ID, Code, OfficialTitle) VALUES (?, ?, ?)"));
        int id = 0;
        for (const SKNace& n : skNace())
            ins.row({++id, utf8(n.Code), utf8(n.OfficialTitle)});
    }
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbDanUrad (ID, Nazov, Ulica, PSC, Miesto) "
                                          "VALUES (?, ?, ?, ?, ?)"));
        int id = 0;
        for (const DanovyUrad& d : danoveUrady())
            ins.row({++id, utf8(d.Nazov), utf8(d.Ulica), utf8(d.PSC), utf8(d.Miesto)});
    }
    // The accounts whose journal sides name invoices (311, 321); the same
    // rows a year database without them gets at connect.
    datamodule::doplnitUctySuvisiacKnihFakt(conn);
}

int insertSadzbyDph(db::Connection& conn, int rok)
{
    db::Transaction transaction(conn);
    if (db::Query(conn, QStringLiteral("SELECT 1 FROM tbSadzDph LIMIT 1")).next())
        return 0;
    Inserter ins(conn, QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) "
                                      "VALUES (?, ?, ?, ?, 1)"));
    int id = 0;
    for (const SadzbaDph& rate : sadzbyDph(rok)) {
        ++id;
        ins.row({id, id, utf8(rate.Popis), rate.Sadzba});
    }
    transaction.commit();
    return id;
}

} // namespace templateseed
