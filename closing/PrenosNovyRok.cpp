#include "PrenosNovyRok.h"
#include "FileAccess.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "DbTransaction.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "PlatformErrors.h"
#include "PrenosFaktur.h"
#include "ProgramInfo.h"
#include "SQLCommandPrenos.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>

namespace prenos {

namespace {

std::mutex hookMutex;
std::function<void(int)> hook;

void poKroku(int krok)
{
    std::function<void(int)> h;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        h = hook;
    }
    if (h)
        h(krok);
}

// The closed year attached for the whole transfer and detached on every
// path. SQLite attaches and detaches only outside a transaction, so this
// lives around it.
class StaryRok {
public:
    StaryRok(db::Connection& conn, const QString& path) : conn_(conn)
    {
        // One left behind by a run whose detach failed would refuse the attach.
        db::Query q(conn_, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"));
        q.bindAll({kStaryRok});
        const bool zostal = q.next();
        q = db::Query();
        if (zostal)
            conn_.detach(kStaryRok);
        conn_.attach(path, kStaryRok);
    }
    ~StaryRok()
    {
        try {
            conn_.detach(kStaryRok);
        } catch (...) {
            // The connection keeps the attachment; the next transfer
            // detaches it before attaching again.
        }
    }
    StaryRok(const StaryRok&) = delete;
    StaryRok& operator=(const StaryRok&) = delete;

private:
    db::Connection& conn_;
};

void run(db::Connection& conn, const db::Script& script)
{
    for (const db::Statement& st : script)
        conn.execute(st);
}

// The installation's own script for the next year, run whole.
void spustitSkript(db::Connection& conn, const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Only a script no other user could have changed is run.
    const QString text = QString::fromUtf8(platform::readScript(path));
    if (text.trimmed().isEmpty())
        return;
    conn.exec(text);
    // A script that ends the transaction would leave the rest without it.
    if (!conn.inTransaction())
        throw platform::PlainException(QStringLiteral("Skript %1 ukončil transakciu prenosu.").arg(path));
}

// The item columns of the one organisation that has them.
void stlpceRozpisu(db::Connection& conn, bool zakaznik)
{
    if (!zakaznik) {
        db::Query q(conn, SQLPrenosCommands::jeZakaznik50417293().sql);
        q.bindAll(SQLPrenosCommands::jeZakaznik50417293().positional);
        if (!q.next())
            return;
    }
    doplnitStlpceRozpisu(conn);
}

} // namespace

QList<int> parseRoky(const QString& text)
{
    // Anchored at the very end: "$" alone would let a trailing line break in.
    static const QRegularExpression format(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}(,[0-9]{4})*")));
    if (!format.match(text).hasMatch())
        throw Exception(QStringLiteral("Neplatný zoznam rokov \"%1\"").arg(text));
    QList<int> out;
    for (const QString& rok : text.split(QLatin1Char(',')))
        out << rok.toInt();
    return out;
}

Volby volbyZGlobalVar()
{
    const CGlobalVar& g = CGlobalVar::instance();
    Volby v;
    v.roky = parseRoky(g.getGloSelOldYeaInUza());
    v.uctovnyRok = g.getUctovanyRokByInteger();
    v.zakaznik50417293 = g.getIsIcoEqualsWithPirsonelIco();
    v.skript = platform::shippedPath(QStringLiteral("SQL/sql1.sql"));
    return v;
}

Vysledok prenestDoNovehoRoka(db::Connection& novy, const QString& staryPath, bool dbExsist, const Volby& volby)
{
    const bool prvy = !dbExsist;
    const QString s = kStaryRok;
    Vysledok vysledok;

    StaryRok stary(novy, staryPath);
    db::Transaction transaction(novy);
    auto krok = [&](int cislo, bool spustit, const std::function<void()>& praca) {
        if (spustit)
            praca();
        poKroku(cislo);
    };

    krok(1, true, [&] { spustitSkript(novy, volby.skript); });
    krok(2, true, [&] { run(novy, SQLPrenosCommands::zlucitZaciatocnyUcet()); });
    krok(3, prvy && volby.zakaznik50417293, [&] { run(novy, SQLPrenosCommands::druhy(s)); });
    krok(4, prvy, [&] { run(novy, SQLPrenosCommands::danoveUrady(s)); });
    krok(5, prvy, [&] { run(novy, SQLPrenosCommands::vykazy(s)); });
    krok(6, prvy, [&] { novy.execute(SQLPrenosCommands::obchodniPartneri(s)); });
    krok(7, prvy, [&] { novy.execute(SQLPrenosCommands::predkontacie(s)); });
    krok(8, prvy, [&] { novy.execute(SQLPrenosCommands::rozpoctoveUcty(s)); });
    krok(9, prvy, [&] { novy.execute(SQLPrenosCommands::pokladne(s)); });
    krok(10, prvy, [&] { novy.execute(SQLPrenosCommands::zoznamDennikov(s)); });
    krok(11, prvy, [&] { run(novy, SQLPrenosCommands::uctovaOsnova(s)); });
    krok(12, prvy, [&] { novy.execute(SQLPrenosCommands::vynulovatVysledkoveUcty()); });
    krok(13, dbExsist, [&] { run(novy, SQLPrenosCommands::chybajuceUcty(s)); });
    krok(14, dbExsist, [&] { novy.execute(SQLPrenosCommands::pociatocneStavy(s)); });
    // 15 to 20: the open invoices with their items, VAT rows and entries.
    krok(15, true, [&] {
        vysledok.faktury = prenestNezaplateneFaktury(novy, s, volby.roky, volby.zakaznik50417293,
                                                     &vysledok.ponechaneFaktury, &vysledok.preplateneFaktury);
    });
    for (int cislo = 16; cislo <= 20; ++cislo)
        krok(cislo, false, {});
    krok(21, prvy, [&] { run(novy, SQLPrenosCommands::sadzbyDph(s)); });
    krok(22, true, [&] { run(novy, SQLPrenosCommands::vysledokHospodarenia(s)); });
    // The chart copied in step 11 may have brought a second 701/000 along.
    krok(23, true, [&] {
        run(novy, SQLPrenosCommands::zlucitZaciatocnyUcet());
        run(novy, SQLPrenosCommands::zaciatocnyUcet(s));
    });
    krok(24, prvy, [&] {
        run(novy, SQLPrenosCommands::cislovanie((volby.uctovnyRok > 0 ? volby.uctovnyRok : 2013) + 1));
    });
    krok(25, true, [&] { novy.execute(SQLPrenosCommands::stavyPokladni(s)); });
    krok(26, vysledok.faktury, [&] { novy.execute(SQLPrenosCommands::otvoritDecember()); });
    krok(27, true, [&] { stlpceRozpisu(novy, volby.zakaznik50417293); });
    krok(28, false, {});

    transaction.commit();
    return vysledok;
}

void setPoKroku(std::function<void(int krok)> h)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    hook = std::move(h);
}

} // namespace prenos
