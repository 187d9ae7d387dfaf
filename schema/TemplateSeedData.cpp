/*
 * Fills a freshly made year database with its starting rows and, as a separate step, with its VAT
 * rates. insertYearSeedRows goes through the tables one after another, each with an insert
 * prepared by Inserter and run for the entries of a constant list, whose UTF-8 texts are bound as
 * values. It opens no transaction, so the caller's has to cover it. The VAT rates depend on the
 * year, which the seed rows leave null, so insertSadzbyDph takes the year as an argument; it works
 * in its own transaction and writes only into an empty rate table.
 */
#include "TemplateSeedData.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ProgramInfo.h"
#include "SQLCommandUzavierka.h"

#include <QStringList>
#include <QVariant>

namespace templateseed {

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A null pointer and an empty text both give an invalid QVariant, so an entry without a DanSmer is
// not bound as an empty text.
QVariant textOrNull(const char* text)
{
    return text && *text ? QVariant(utf8(text)) : QVariant();
}

// One prepared insert, run once per row.
class Inserter {
public:
    Inserter(const db::Connection& conn, const QString& sql) : query_(conn, sql) {}
    // Values go by position: the list must hold one for each ? of the constructor's SQL, in the
    // same order.
    void row(const QVariantList& values)
    {
        query_.bindAll(values);
        query_.execute();
    }

private:
    db::Query query_;
};

} // namespace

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
    // SadzbaDph keeps bare pointers, so these texts must outlive the returned vector; string
    // literals do.
    static const char* const zakladna = "Základná sadzba";
    static const char* const znizena = "Znížená sadzba";
    static const char* const druhaZnizena = "Druhá znížená sadzba";
    static const char* const nulova = "Nulová sadzba (oslobodené)";
    // The rates of the year's first day, as the VAT-type checks know them.
    const datamodule::SadzbyDph sadzby = datamodule::sadzbyDph(QDate(rok, 1, 1));
    std::vector<SadzbaDph> out = {{sadzby.zakladna, zakladna}};
    // The first reduced rate is named znizena and a further one druhaZnizena. For 2025, with 19
    // and 5, the result is 23, 19, 5 and then the 0 row.
    for (qsizetype i = 0; i < sadzby.znizene.size(); ++i)
        out.push_back({sadzby.znizene.at(i), i == 0 ? znizena : druhaZnizena});
    out.push_back({0, nulova});
    return out;
}

QString nazovMesiaca(int month)
{
    return SQLUzavierkaCommands::nazovMesiaca(month);
}

// These are plain inserts without a look at what the tables hold, unlike insertSadzbyDph, so this
// is meant to run once, on empty tables.
void insertYearSeedRows(db::Connection& conn)
{
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbUctObdMes (ID, UctMesiacNazov, Uctuje, Uzatv) "
                                          "VALUES (?, ?, ?, 0)"));
        // Only month 1 gets Uctuje = 1; Uzatv is 0 for all twelve.
        for (int m = 1; m <= 12; ++m)
            ins.row({m, nazovMesiaca(m), m == 1 ? 1 : 0});
    }
    // The year is written when a database is made for it.
    Inserter(conn, QStringLiteral("INSERT INTO tbUctObdRok (ID, UctRok) VALUES (1, NULL)")).row({});
    Inserter(conn, QStringLiteral("INSERT INTO tbVerzia (ID, version, flagsCheckedVersion) VALUES (1, ?, ?)"))
        .row({platform::programVersion(), platform::programVersion()});

    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbZoznamKnihaFaktur "
                                          "(ID, Cislo, Znak, Nazov, SoZaUctovanim, Cislovanie) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
        // Counted up before use, so IDs start at 1 in list order: book 50 gets ID 1 and book 54
        // gets ID 5, the latter with SoZaUctovanim 0.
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
        for (const datamodule::DanovaPolozka& d : datamodule::danovePolozky())
            ins.row({utf8(d.Typ), utf8(d.Popis), textOrNull(d.DanSmer)});
    }
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbCiselnUOPod (SU, Nazov, Druh) VALUES (?, ?, ?)"));
        for (const UctovaSkupina& u : ciselnikUOPod())
            ins.row({utf8(u.SU), utf8(u.Nazov), utf8(u.Druh)});
    }
    {
        Inserter ins(conn, QStringLiteral("INSERT INTO tbBankUstav (ID, Kod, Nazov, Bic) VALUES (?, ?, ?, ?)"));
        // The ID is the entry's position in banky(). An entry put in the middle of the list shifts
        // the IDs of those after it in databases made later; skNace() and danoveUrady() behave the
        // same.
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
    // Opened before the check, so that the look for existing rows and the inserts belong to one
    // unit.
    db::Transaction transaction(conn);
    if (db::Query(conn, QStringLiteral("SELECT 1 FROM tbSadzDph LIMIT 1")).next())
        return 0;
    Inserter ins(conn, QStringLiteral("INSERT INTO tbSadzDph (ID, Typ, Popis, Sadzba, AktivInactiv) "
                                      "VALUES (?, ?, ?, ?, 1)"));
    int id = 0;
    for (const SadzbaDph& rate : sadzbyDph(rok)) {
        ++id;
        // The running number serves as ID, as Typ and finally as the returned count: for 2024 the
        // rates 20, 10, 5 and 0 get 1 to 4, and 4 is returned.
        ins.row({id, id, utf8(rate.Popis), rate.Sadzba});
    }
    transaction.commit();
    return id;
}

} // namespace templateseed
