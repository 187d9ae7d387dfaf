/*
 * Imports issued invoices from an XML file into one invoice book, on a worker thread. Execute
 * reads the file, and pripravit checks the input against the database and works out the amounts
 * without writing; if it finds a problem, no invoice is written and the form gets the list.
 * Otherwise zapisatFakturu writes the invoices one by one, each in its own transaction, and
 * zapisatCislovanie settles the numbering at the end. Progress goes to the form through a copy of
 * the state guarded by ukazanyMutex_, while results and failures go through Synchronize.
 */
#include "AutoFaktImport.h"
#include "SafePath.h"

#include "CislovanieDokladovU.h"
#include "DataModule_Ads.h"
#include "DbError.h"
#include "DbTransaction.h"
#include "ProgramInfo.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "SettingsU.h"
#include "UserAuthorityU.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

namespace autofakt {

bool mozeImportovat(const QString& authority)
{
    return authority::mozeZapisovat(authority, QStringLiteral("FaV"));
}

// Turns cents into text with two decimals: 123456 gives 1234.56, -5 gives -0.05. The sign is
// written by itself, since -5 / 100 is 0 and would lose it.
QString centyText(qint64 centy)
{
    // Several amounts of every invoice written: put together directly.
    const qint64 a = centy < 0 ? -centy : centy;
    const int c = int(a % 100);
    QString out;
    out.reserve(24);
    if (centy < 0)
        out += QLatin1Char('-');
    out += QString::number(a / 100);
    out += QLatin1Char('.');
    out += QLatin1Char(char('0' + c / 10));
    out += QLatin1Char(char('0' + c % 10));
    return out;
}

namespace {

const QString kKnihaText = QString::number(kKniha);

// The VAT of a price at a whole rate, in cents, half away from zero.
qint64 danZCeny(qint64 centy, int sadzba)
{
    // q is in hundredths of a cent. 250 at 5 % gives 1250, plus 50 is 1300, so 13; -250 gives -13,
    // because the rounding works on the magnitude and the sign comes back last.
    const qint64 q = centy * sadzba;
    const qint64 v = (q < 0 ? -q : q) + 50;
    return (q < 0 ? -1 : 1) * (v / 100);
}

// A price as the file must write it: digits with "." as the one separator
// (a comma would be read as a separator between two numbers).
std::optional<qint64> cenaVCentoch(const QString& text)
{
    static const QRegularExpression tvar(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?\\z"));
    const QString t = text.trimmed();
    if (!tvar.match(t).hasMatch())
        return std::nullopt;
    return CService::desatinnyText(t, 2);
}

// The partner's ID, or the problem with the IČO.
qint64 partner(db::Connection& conn, const QString& ico, int k, ZoznamChyb& chyby,
               QHash<QString, qint64>& najdene)
{
    static const QRegularExpression tvar(QStringLiteral("^[0-9]{1,8}\\z"));
    const QString t = ico.trimmed();
    if (!tvar.match(t).hasMatch()) {
        chyby.pridat(QStringLiteral("Faktúra %1: IČO „%2“ nie je číslo s najviac 8 číslicami.").arg(k).arg(ico));
        return 0;
    }
    // Padded with zeros to eight digits, so 123456 and 00123456 are one key in najdene and cost
    // one query.
    const QString plne = CService::fillOustartText(QStringLiteral("0"), t, 8);
    auto it = najdene.constFind(plne);
    if (it == najdene.constEnd()) {
        db::Query q = sqlcmd::openQuery(conn, CSQLCommand::instance().gettbObchPartByIco(plne));
        qint64 id = 0;
        int pocet = 0;
        while (q.next()) {
            // Counting goes on past the first row, because an IČO shared by several partners must
            // be refused, not settled by the first.
            if (pocet++ == 0)
                id = q.asInt64("ID");
        }
        // 0: none, -1: more than one.
        it = najdene.insert(plne, pocet == 1 ? id : (pocet == 0 ? 0 : -1));
    }
    // The lookup is remembered, but the problem is reported for each invoice it concerns.
    if (*it == 0)
        chyby.pridat(QStringLiteral("Faktúra %1: IČO %2 nemá obchodného partnera.").arg(k).arg(plne));
    else if (*it < 0)
        chyby.pridat(QStringLiteral("Faktúra %1: IČO %2 má viac obchodných partnerov.").arg(k).arg(plne));
    return *it > 0 ? *it : 0;
}

} // namespace

std::optional<qint64> sadzbaID(db::Connection& conn, int sadzba)
{
    db::Query q = sqlcmd::openQuery(conn, CSQLCommand::instance().getTbSadDph());
    // Compared in hundredths of a percent: 23 matches a stored 23.0 as 2300, while 5.5 is 550 and
    // does not pass for 5.
    while (q.next())
        if (qRound64(q.asDouble("Sadzba") * 100) == qint64(sadzba) * 100)
            return q.asInt64("ID");
    return std::nullopt;
}

// Collects the problems instead of stopping at the first, so the user sees them together.
// Plan.doklady gets one entry per invoice in file order, as zapisatFakturu finds its entry by the
// same index k. A plan with problems may hold zero IDs and incomplete amounts and must not be
// written.
Plan pripravit(db::Connection& conn, const Hodnoty& h, const Subor& subor)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    Plan p;
    ZoznamChyb chyby;

    const std::pair<const char*, QString> datumy[] = {{"vystavenia", h.DatumVystav},
                                                      {"dodania", h.DatumDodania},
                                                      {"splatnosti", h.DatumSplat}};
    for (const auto& [nazov, text] : datumy)
        if (!CService::parseDate(text).isValid())
            chyby.pridat(QStringLiteral("Dátum %1 „%2“ nie je dátum.").arg(QString::fromUtf8(nazov), text));

    // The rate: a whole number among the active rates.
    static const QRegularExpression cele(QStringLiteral("^[0-9]{1,3}\\z"));
    const QString sadzba = h.SadzbaDPH.trimmed();
    // Up to three digits, so toInt cannot overflow; 19.5 and -5 are refused.
    if (!cele.match(sadzba).hasMatch()) {
        chyby.pridat(QStringLiteral("Sadzba DPH „%1“ nie je celé číslo.").arg(h.SadzbaDPH));
    } else {
        p.sadzba = sadzba.toInt();
        p.sadzbaID = sadzbaID(conn, p.sadzba).value_or(0);
        if (p.sadzbaID == 0)
            chyby.pridat(QStringLiteral("Sadzba DPH %1 % nie je medzi platnými sadzbami.").arg(p.sadzba));
    }

    const auto ucet = [&](const QString& su, const QString& au, const QString& strana) -> qint64 {
        const QVariant id = sqlcmd::scalar(conn, sql.getSelectFromtbUctOsnovaByIDSyntUcetAnalyUcet(su, au));
        if (!id.isValid() || id.toLongLong() <= 0) {
            chyby.pridat(QStringLiteral("Účet %1 %2/%3 nie je v účtovej osnove.").arg(strana, su, au));
            return 0;
        }
        return id.toLongLong();
    };
    p.uctMaDat = ucet(h.SU, h.AU, QStringLiteral("MáDať"));
    p.uctDal = ucet(h.SUPrt, h.AUPrt, QStringLiteral("Dal"));
    p.uctDph = ucet(CSettings::read(settings::VystupSU), CSettings::read(settings::VystupAU),
                    QStringLiteral("DPH na výstupe"));

    p.predPrvym = prveCisloRadu(conn) - 1;

    QHash<QString, qint64> partneri;
    for (int k = 0; k < subor.faktury.size(); ++k) {
        const Faktura& f = subor.faktury[k];
        Plan::Doklad d;
        d.partner = partner(conn, f.ico, k + 1, chyby, partneri);
        for (int j = 0; j < f.polozky.size(); ++j) {
            const auto cena = cenaVCentoch(f.polozky[j].Cena);
            if (!cena) {
                chyby.pridat(QStringLiteral("Faktúra %1, položka %2: cena „%3“ nie je číslo s desatinnou bodkou.")
                                 .arg(k + 1)
                                 .arg(j + 1)
                                 .arg(f.polozky[j].Cena));
                // The remaining items are still checked. ceny and dane then have fewer entries
                // than polozky, so their indexes can be relied on to agree just in a plan without
                // problems, the kind Execute writes.
                continue;
            }
            // VAT is rounded per item and then added up, so the invoice's VAT equals the sum of
            // its rows. Three items of 0.10 at 23 % give 2 cents each, 6 in all, where 0.30 at
            // once would give 7.
            const qint64 dan = danZCeny(*cena, p.sadzba);
            d.ceny << *cena;
            d.dane << dan;
            d.zaklad += *cena;
            d.dan += dan;
        }
        p.doklady << d;
    }

    p.chyby = chyby.riadky();
    return p;
}

qint64 prveCisloRadu(db::Connection& conn)
{
    const QString cislovanie =
        sqlcmd::scalar(conn, CSQLCommand::instance().getCislovanieKnihaFaktur(kKnihaText)).toString().trimmed();
    bool ok = false;
    qint64 n = cislovanie.toLongLong(&ok);
    if (!ok || n < 0)
        n = 0;
    // With a nonzero number in the six characters from the fifth on, the stored number is itself
    // the next one: 2024000017 is returned as it is. With zeros there the series has not begun:
    // 2024000000 gives 2024000001. An empty numbering reads as 0 and gives 1.
    return cislovanie.mid(4, 6).toLongLong() > 0 ? n : n + 1;
}

qint64 zapisatFakturu(const Hodnoty& h, const Plan& plan, const Faktura& f, int k, QString* cisloFaktury)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    TDM_AdsConn& dm = TDM_AdsConn::instance();
    db::Connection& conn = dm.getAdsConnection();
    const Plan::Doklad& d = plan.doklady[k];
    const QString nie = QStringLiteral("False");
    const QString sadzba = QString::number(plan.sadzba);

    // Opened before the number is chosen, so the choice, the invoice, its items, VAT rows and
    // journal entries are committed together.
    db::Transaction transaction(conn);
    // The number is taken here, where the write sees every other user's
    // invoice: the series' next one that neither a regular invoice of the
    // book nor the symbol of an issued document holds.
    const QString cislo =
        cislovanie::volneCislo(conn, cislovanie::vystavenyDoklad(kKniha, false), prveCisloRadu(conn), 0);
    // The invoice also moves the book's series past its number.
    dm.adsConnExecute2(sql.getInsertIntoKnihaFaktur(
        QString(), kKnihaText, cislo, h.DatumVystav, QString(), h.DatumVystav, h.DatumDodania, QString(),
        h.DatumSplat, h.DatumVystav, centyText(d.zaklad), centyText(d.zaklad + d.dan), centyText(d.dan), cislo,
        QString(), QString(), h.KonsSymb, QString(), QString(), QString::number(d.partner), f.tx1, f.tx2,
        h.VystavilPriezviskoMeno, h.VystavilTelefon, QString(), QString(), nie, nie, nie, nie, nie,
        QStringLiteral("tbKnihFaktur"), true));
    // Read before the script runs, since its inserts would replace the last row ID; the item, VAT
    // and journal rows refer to this one.
    const qint64 id = conn.lastInsertRowId();
    const QString idText = QString::number(id);

    db::Script script;
    for (int j = 0; j < f.polozky.size(); ++j)
        script << sql.getInsertIntoJednotkyPreRozpis(QString(), idText, f.polozky[j].Txt, QStringLiteral("1"),
                                                     centyText(d.ceny[j]), sadzba, centyText(d.dane[j]),
                                                     centyText(d.ceny[j]), h.DanTyp, QString(), QString(), nie,
                                                     QStringLiteral("tbJednotkyPreRozpis"), false);
    for (int j = 0; j < f.polozky.size(); ++j)
        script << sql.getInsertIntotbRozpisDPH(QString(), kKnihaText, idText, QString(), centyText(d.ceny[j]),
                                               sadzba, centyText(d.dane[j]), QString::number(plan.sadzbaID),
                                               h.DanTyp, nie, nie, QStringLiteral("tbRozpisDPH"));
    // Both entries debit MáDať: the base against Dal, the VAT against the
    // output-VAT account; both are written also when they are 0.00.
    script << sql.getInsertIntoUctovDennik(QString(), kKnihaText, cislo, h.DatumVystav, QString(), h.PredkTyp,
                                           QString::number(plan.uctMaDat), QString::number(plan.uctDal), QString(),
                                           centyText(d.zaklad), kKnihaText, cislo, idText, QString(), QString(),
                                           QString(), QString(), QString(), QString(), kKnihaText, nie);
    script << sql.getInsertIntoUctovDennik(QString(), kKnihaText, cislo, h.DatumVystav, QString(), QString(),
                                           QString::number(plan.uctMaDat), QString::number(plan.uctDph), QString(),
                                           centyText(d.dan), kKnihaText, cislo, idText, QString(), QString(),
                                           QString(), QString(), QString(), QString(), kKnihaText, nie);
    dm.adsConnExecute2(script);
    transaction.commit();
    // Set after the commit: a failed invoice leaves the caller's text as it was.
    if (cisloFaktury)
        *cisloFaktury = cislo;
    return id;
}

void zapisatCislovanie(const Plan& plan, int zapisane)
{
    // Each written invoice has already moved the series. With none written, the series is set to
    // its first number: a stored 2024000000 gives predPrvym 2024000000 and so 2024000001.
    if (zapisane > 0)
        return;
    TDM_AdsConn::instance().adsConnExecute2(
        CSQLCommand::instance().getPosunutCislovanieKnihaFaktur(kKnihaText, plan.predPrvym + 1));
}

// ---- TAutoFakt ------------------------------------------------------------------------

TAutoFakt::TAutoFakt(QObject* parent) : ui::Worker(parent) {}

TAutoFakt::~TAutoFakt() = default;

void TAutoFakt::ukazat()
{
    // The labels only follow the run: it does not wait for the form to show
    // them. While one hand-over is on its way, or the form shows the labels
    // it was handed a moment ago, the next states only change what it will
    // show next (each hand-over wakes the form's thread, and thousands a
    // second could not be read).
    std::lock_guard lock(ukazanyMutex_);
    ukazany_ = stav_;
    zmeneny_ = true;
    if (naCeste_)
        return;
    naCeste_ = true;
    Queue([this] { odovzdat(); });
}

// Hands the newest state to the form and returns whether there was one. With koniecCesty the
// hand-over ends when nothing is new. That test and the clearing of naCeste_ share one lock:
// otherwise a state set between them would find naCeste_ still true and not be queued.
bool TAutoFakt::ukazatZmenu(bool koniecCesty)
{
    Stav s;
    {
        std::lock_guard lock(ukazanyMutex_);
        if (!zmeneny_) {
            if (koniecCesty)
                naCeste_ = false;
            return false;
        }
        s = ukazany_;
        zmeneny_ = false;
    }
    // Called outside the lock, so the worker can go on calling ukazat while the form redraws.
    if (naStav)
        naStav(s);
    return true;
}

void TAutoFakt::odovzdat()
{
    // Repeats until a round finds nothing new. If states B and C arrive within kOdstupStavuMs
    // after A was shown, the next round shows C alone and the one after it ends the hand-over.
    if (ukazatZmenu(true))
        QTimer::singleShot(kOdstupStavuMs, this, [this] { odovzdat(); });
}

void TAutoFakt::odovzdatPosledny()
{
    // naCeste_ stays as it is, because a queued call or a timer may still be due; that one clears
    // it.
    ukazatZmenu(false);
}

void TAutoFakt::Execute()
{
    platform::removePath(QDir(platform::programFolder()).filePath(QStringLiteral("1SQLScript.sql")));

    const Subor subor = citatSubor(xmlFilePath_);
    const auto odmietnut = [this](const QStringList& chyby) {
        Synchronize([this, chyby] {
            odovzdatPosledny();
            if (naOdmietnutie)
                naOdmietnutie(chyby);
        });
    };
    if (subor.jeChybny()) {
        odmietnut(subor.chyby);
        return;
    }
    const int n = int(subor.faktury.size());
    for (const Faktura& f : subor.faktury)
        ica_ << f.ico;
    spolu_.store(n);
    stav_.faktMnoz = QStringLiteral("Počet faktúr: %1").arg(n);
    ukazat();

    const Plan plan = pripravit(TDM_AdsConn::instance().getAdsConnection(), hodnoty_, subor);
    if (!plan.chyby.isEmpty()) {
        odmietnut(plan.chyby);
        return;
    }

    // A failure leaves the loop by exception, past zapisatCislovanie; invoices committed before it
    // stay in the book.
    for (int k = 0; k < n; ++k) {
        stav_.zaknih = QStringLiteral("Zaknihovanie: ");
        stav_.zauct = QStringLiteral("Zaúčtovanie: ");
        ukazat();
        // A second press of the button, made on the form's thread, is seen
        // here: the run ends after the invoice in progress.
        if (prerusit_.load())
            break;
        vPraci_.store(k + 1);
        const Faktura& f = subor.faktury[k];
        stav_.ico = QStringLiteral("Ičo: ") + f.ico;
        stav_.faktMnoz = QStringLiteral("Počet faktúr: %1 / %2").arg(n).arg(k + 1);
        stav_.zaknih = QStringLiteral("Zaknihovanie: V procese");
        ukazat();
        zapisatFakturu(hodnoty_, plan, f, k);
        zapisane_.fetch_add(1);
        stav_.zaknih = QStringLiteral("Zaknihovanie: Dokončené");
        // The journal entries were written by the same zapisatFakturu call, so this label moves to
        // done without further database work.
        stav_.zauct = QStringLiteral("Zaúčtovanie: V procese");
        ukazat();
        stav_.zauct = QStringLiteral("Zaúčtovanie: Dokončené");
        ukazat();
    }
    zapisatCislovanie(plan, zapisane_.load());
    // Reached after an interrupted run too, so naKoniec does not mean that every invoice was
    // written.
    Synchronize([this] {
        odovzdatPosledny();
        if (naKoniec)
            naKoniec();
    });
}

void TAutoFakt::HandleException(std::exception_ptr failure)
{
    const bool caka = db::isBusyFailure(failure);
    const QString sprava = caka ? db::busyMessage() : ui::failureText(failure);
    const QString kod = caka ? QString() : QStringLiteral("???");
    Synchronize([this, sprava, kod] {
        odovzdatPosledny();
        if (naChybu)
            naChybu(sprava, kod);
    });
}

} // namespace autofakt
