// The journal form's side of posting an invoice or a cash document: the two
// posting openers, the posting loop run on activation, the document's
// posting date kept after every change of an entry, and the posted-sum check
// that can keep a posting journal open.
#include "TFUctKniha.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditUctKniha.h"
#include "UctKnihaDanoveRiadky.h"
#include "WorkTableU.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

QString location(const char* method)
{
    return QStringLiteral("TFUctKniha.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString suma(double v)
{
    return worktable::formatFloat(double(CService::RoundD(v, 2)), QStringLiteral("#0.00"));
}

bool jeKnihaFaktur(qint64 kniha)
{
    return kniha >= 50 && kniha <= 53;
}

bool jePokladna(qint64 kniha)
{
    const auto pokladne = CGlobalVar::instance().getPokladnaCislo();
    return kniha >= pokladne[0] && kniha <= pokladne[1];
}

} // namespace

// ---- openers ---------------------------------------------------------------------------------

void TFUctKniha::setFromKnihaFaktur(int knihFaktur_FK, int dennikFKTemp, const QString& menoDennika,
                                    const QString& cisloFaktura_, const QString& datumVystavenia_,
                                    const QString& popis_, const QString& knihaZnakPar, const QString& varSymbol_,
                                    int /*formleft*/, int formTop, const QString& parActiveContrcolFormName)
{
    try {
        ComboBox_UDC->hide();
        FaktKnih_FKForm = knihFaktur_FK;
        setFormPosition(formTop);
        setCaption(QStringLiteral("Účtovný dennik - ") + menoDennika);
        dennikCisloForm = dennikFKTemp;
        fromKnihaFaktur = true; // before the load: the tick column stays hidden
        createAdsTableUctDennik();
        cisloFaktura = cisloFaktura_;
        knihaZnakForm = knihaZnakPar;
        varSymbol = varSymbol_;
        datumVystavenia = datumVystavenia_;
        popis = popis_;
        globalActiveContrcolFormName = parActiveContrcolFormName;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setFromKnihaFaktur"));
    }
}

void TFUctKniha::setFromPokladna(int knihFaktur_FK, int dennikCisloPar, const QString& menoDennika,
                                 const QString& cisloDokladu, const QString& knihaZnakPar, const QString& zoDna_,
                                 int /*formleft*/, int formTop, bool prijemVydaj,
                                 const QString& parActiveContrcolFormName)
{
    try {
        ComboBox_UDC->hide();
        FaktKnih_FKForm = knihFaktur_FK;
        setFormPosition(formTop);
        fromPokladna = true;
        setCaption(QStringLiteral("Účtovný dennik - ") + menoDennika);
        dennikCisloForm = dennikCisloPar;
        createAdsTableUctDennik();
        knihaZnakForm = knihaZnakPar;
        zoDna = zoDna_;
        cisloDokladuform = cisloDokladu;
        varSymbol = cisloDokladu; // the document's number is its variable symbol
        globalPrijemVydajPokladna = prijemVydaj;
        globalActiveContrcolFormName = parActiveContrcolFormName;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setFromPokladna"));
    }
}

QDate TFUctKniha::datumZauctovania(int kniha, int id)
{
    try {
        const QVariant datum = sqlcmd::scalar(connection(), CSQLCommand::instance().getDatumZauctDokladu(kniha, id));
        return datum.isNull() ? QDate() : QDate::fromString(datum.toString(), Qt::ISODate);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("datumZauctovania"));
    }
}

void TFUctKniha::setFormPosition(int formTop)
{
    // Not maximised: the document's form stays in sight above or below it.
    resize(1000, 600);
    formTop_ = formTop;
    umiestnit_ = true;
    if (isWindow())
        umiestnitOkno(this);
}

void TFUctKniha::umiestnitOkno(QWidget* okno)
{
    const QScreen* screen = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred across, at the opener's height as far as the screen allows.
    const QRect obrazovka = screen->geometry();
    const QRect plocha = screen->availableGeometry();
    const int vyska = okno->frameGeometry().height();
    const int top = qBound(plocha.top(), formTop_, qMax(plocha.top(), plocha.bottom() + 1 - vyska));
    const int left = qMax(plocha.left(), obrazovka.x() + obrazovka.width() / 2 - okno->width() / 2);
    okno->move(left, top);
}

// ---- activation and closing -----------------------------------------------------------------------

bool TFUctKniha::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        sledovatOkno();
    } else if (event->type() == QEvent::WindowActivate && (fromKnihaFaktur || fromPokladna) && !aktivovany_) {
        // The first activation posts; the later ones come back from the
        // form's own editors and boxes, and a user who closed the editor
        // unsaved must not get it again at once. Queued: no modal editor
        // opens inside the window system's activation.
        aktivovany_ = true;
        QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
    }
    return ui::ListForm::event(event);
}

void TFUctKniha::sledovatOkno()
{
    auto* dialog = qobject_cast<QDialog*>(parentWidget());
    if (dialog == okno_)
        return;
    if (okno_)
        okno_->removeEventFilter(this);
    okno_ = dialog;
    if (okno_)
        okno_->installEventFilter(this);
}

bool TFUctKniha::mayClose()
{
    if (!fromKnihaFaktur && !fromPokladna)
        return true;
    // A check that fails to run keeps the form open as a refused one does.
    bool moze = false;
    guarded([&] { moze = controlaZauctovanieCiastky(); }, location("FormCloseQuery"));
    return moze;
}

bool TFUctKniha::controlaZauctovanieCiastky()
{
    try {
        const CSQLCommand& sql = CSQLCommand::instance();
        const QString id = QString::number(FaktKnih_FKForm);
        const QString kniha = QString::number(dennikCisloForm);
        db::Statement sumaSt;
        db::Statement zauctovaneSt;
        if (jeKnihaFaktur(dennikCisloForm)) {
            // Received documents are posted on the credit side, issued ones on the debit side.
            sumaSt = sql.getSumSDphKnihaFaktur(id);
            zauctovaneSt = sql.getZauctovanieDokladu(kniha, id, dennikCisloForm == 50 || dennikCisloForm == 52);
        } else if (jePokladna(dennikCisloForm)) {
            // A receipt debits the cash account, a payment credits it.
            sumaSt = sql.getSumSDphPokladna(id);
            zauctovaneSt = sql.getZauctovanieDokladu(kniha, id, !globalPrijemVydajPokladna);
        } else {
            return true;
        }
        db::Connection& conn = connection();
        const double spolu = sqlcmd::scalar(conn, sumaSt).toDouble();
        const double zauctovane = sqlcmd::scalar(conn, zauctovaneSt).toDouble();
        if (CService::centy(spolu) == CService::centy(zauctovane) || CService::centy(zauctovane) == 0)
            return true;
        const ui::FormTexts& texts = ui::formTexts();
        texts.showErrorBox(this,
                           texts.errorText(65) + QStringLiteral("Suma dokladu: ") + suma(spolu)
                               + QStringLiteral(" Zaúčtované: ") + suma(zauctovane) + QStringLiteral("!!"),
                           QStringLiteral("065"));
        return false;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("controlaZauctovanieCiastky"));
    }
}

// ---- the posting loop ----------------------------------------------------------------------------------

void TFUctKniha::FormActivate()
{
    if (!fromKnihaFaktur && !fromPokladna)
        return;
    // An activation while the loop's editor is open belongs to that loop:
    // the posted base stays and no second editor opens.
    if (zauctovanieBezi_)
        return;
    // Ends however the loop is left.
    const QScopedValueRollback<bool> bezi(zauctovanieBezi_, true);
    guarded([this] { zauctovat(); }, location("FormActivate"));
}

void TFUctKniha::zauctovat()
{
    CGlobalVar& gv = CGlobalVar::instance();
    // The loop goes on from what is posted already, wherever it was posted;
    // one posted in part is posted on, whatever its journal holds.
    zistitZauctovane();
    if (jeDokladVDenniku(fromKnihaFaktur ? cisloFaktura : cisloDokladuform)
        && !uctkniha::nedozauctovany(connection(), fromKnihaFaktur, FaktKnih_FKForm))
        return; // posted already: "Pridať" adds what it lacks
    const auto pridat = [this] {
        if (fromKnihaFaktur)
            addEntryFromKnihaFaktur(true);
        else
            addEntryFromPokladna(true);
    };
    if (!gv.getIsPlatcaDPH()) {
        pridat();
    } else if (fromPokladna || jeKnihaFaktur(dennikCisloForm)) {
        // Until the base and the VAT lines are posted; credit notes have
        // negative amounts.
        const qint64 zaklad = std::llabs(CService::centy(gv.getGlobalZakladDane()));
        qint64 zauctovane = CService::centy(gv.getGlobalZauctovZakladDane());
        qint64 chybaDph = chybaDph_;
        bool zrusene = false;
        while (!zrusene && (zaklad > std::llabs(zauctovane) || chybaDph > 0)) {
            pridat();
            zistitZauctovane();
            const qint64 nove = CService::centy(gv.getGlobalZauctovZakladDane());
            // An editor closed unsaved, or one that posted nothing, would
            // otherwise come back with the same remainder for ever.
            zrusene = TFAddEditUctKniha::getNeulozit() || (nove == zauctovane && chybaDph_ == chybaDph);
            zauctovane = nove;
            chybaDph = chybaDph_;
        }
    }
    BitBtn_Pridat->setFocus();
}

void TFUctKniha::zistitZauctovane()
{
    try {
        CGlobalVar& gv = CGlobalVar::instance();
        // Received documents are posted on the credit side, issued ones on
        // the debit side; a cash receipt debits the cash account.
        const bool dal = fromKnihaFaktur ? dennikCisloForm == 50 || dennikCisloForm == 52 : !globalPrijemVydajPokladna;
        const uctkniha::DanoveUcty ucty = uctkniha::danoveUcty();
        const uctkniha::ZauctovanieDokladu z =
            uctkniha::zauctovanieDokladu(connection(), dennikCisloForm, FaktKnih_FKForm, dal, ucty);
        // Credit notes have negative amounts: what is posted beyond the base,
        // or on its other side, leaves nothing to propose and takes nothing off.
        const qint64 zaklad = CService::centy(gv.getGlobalZakladDane());
        qint64 zauctovane = z.zaklad;
        if (zaklad >= 0 ? zauctovane > zaklad : zauctovane < zaklad)
            zauctovane = zaklad;
        if (zaklad >= 0 ? zauctovane < 0 : zauctovane > 0)
            zauctovane = 0;
        gv.setGlobalZauctovZakladDane(double(zauctovane) / 100.0);
        chybaDph_ = 0;
        for (const uctkniha::DanovyRiadok& r : uctkniha::chybajuceDanoveRiadky(
                 uctkniha::danoveRiadkyDokladu(dennikCisloForm, uctkniha::danovyDoklad(), ucty), z))
            chybaDph_ += std::llabs(CService::centy(r.ciastka));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("zistitZauctovane"));
    }
}

bool TFUctKniha::jeCisloDokladu(const QString& cisloZaznamu, const QString& cisloDokladu)
{
    const QString zaznam = cisloZaznamu.trimmed();
    const QString doklad = cisloDokladu.trimmed();
    if (zaznam == doklad)
        return true;
    // Entry numbers are whole numbers; a document's may carry leading zeros.
    bool zaznamCislo = false;
    bool dokladCislo = false;
    const qint64 a = zaznam.toLongLong(&zaznamCislo);
    const qint64 b = doklad.toLongLong(&dokladCislo);
    return zaznamCislo && dokladCislo && a == b;
}

bool TFUctKniha::jeDokladVDenniku(const QString& cisloDokladu) const
{
    if (!AdsTableUctKniha)
        return false;
    const QString doklad = cisloDokladu.trimmed();
    bool celeCislo = false;
    const qint64 n = doklad.toLongLong(&celeCislo);
    db::Statement st{QStringLiteral("SELECT 1 FROM %1 WHERE Cislo = ?").arg(AdsTableUctKniha->sqlName()), {doklad}, {}};
    if (celeCislo) {
        st.sql += QStringLiteral(" OR CisloSort = ?");
        st.positional << n;
    }
    st.sql += QStringLiteral(" LIMIT 1");
    return sqlcmd::scalar(AdsTableUctKniha->connection(), st).isValid();
}

void TFUctKniha::addEntryFromKnihaFaktur(bool parFirstInsertDanUcty)
{
    {
        TFAddEditUctKniha editor(this);
        editor.setDennikFromKnihaFaktur(-1, FaktKnih_FKForm, dennikCisloForm, cisloFaktura, datumVystavenia, popis,
                                        knihaZnakForm, varSymbol, globalActiveContrcolFormName,
                                        parFirstInsertDanUcty);
        editor.execModal();
    }
    setAdsTableUctDennik();
}

void TFUctKniha::addEntryFromPokladna(bool parFirstInsertDanUcty)
{
    {
        TFAddEditUctKniha editor(this);
        editor.setDennikFromPokladna(-1, FaktKnih_FKForm, dennikCisloForm, cisloDokladuform, zoDna, knihaZnakForm,
                                     varSymbol, globalPrijemVydajPokladna, globalActiveContrcolFormName,
                                     parFirstInsertDanUcty);
        editor.execModal();
    }
    setAdsTableUctDennik();
}

// ---- the document's posting date ------------------------------------------------------------------------

TFUctKniha::StlpceZaznamu::StlpceZaznamu(const db::Query& zaznam)
{
    const auto stlpec = [&zaznam](const char* pole) {
        const QString name = QLatin1String(pole);
        const int c = zaznam.columnIndex(name);
        if (c < 0)
            (void)zaznam.isNull(name); // the usual "not found" error
        return c;
    };
    ID = stlpec("ID");
    FaktKnih = stlpec("FaktKnih");
    Fakt_FK = stlpec("Fakt_FK");
    Pr_FaktKnih = stlpec("Pr_FaktKnih");
    Pr_Fakt_FK = stlpec("Pr_Fakt_FK");
    Uct_UctOsn_FK = stlpec("Uct_UctOsn_FK");
    Pr_UctOsn_FK = stlpec("Pr_UctOsn_FK");
    CezKniha = stlpec("CezKniha");
}

namespace {

// An entry's documents and accounts, from a row with these columns.
uctkniha::ZaznamDokladov zaznamDokladov(const db::Query& q, int id, int faktKnih, int fakt, int prFaktKnih,
                                        int prFakt, int uct, int prUct, int cezKniha)
{
    const auto cislo = [&q](int stlpec) -> qint64 { return q.isNull(stlpec) ? 0 : q.asInt64(stlpec); };
    uctkniha::ZaznamDokladov z;
    z.id = cislo(id);
    z.faktKnih = int(cislo(faktKnih));
    z.faktId = cislo(fakt);
    z.prFaktKnih = int(cislo(prFaktKnih));
    z.prFaktId = cislo(prFakt);
    z.uctId = int(cislo(uct));
    z.prUctId = int(cislo(prUct));
    if (!q.isNull(cezKniha))
        z.cezKniha = q.asInt(cezKniha);
    return z;
}

} // namespace

void TFUctKniha::poZmeneZaznamu(db::Query& zaznam, bool vymazany)
{
    poZmeneZaznamu(zaznam, StlpceZaznamu(zaznam), vymazany);
}

void TFUctKniha::poZmeneZaznamu(db::Query& zaznam, const StlpceZaznamu& s, bool vymazany)
{
    // A document is posted by the entries that post it in whatever journal,
    // so its posting date, which the VAT return reads, follows them too.
    updateDatumZauct(zaznamDokladov(zaznam, s.ID, s.FaktKnih, s.Fakt_FK, s.Pr_FaktKnih, s.Pr_Fakt_FK, s.Uct_UctOsn_FK,
                                    s.Pr_UctOsn_FK, s.CezKniha));
    if (zmenaZaznamu_)
        zmenaZaznamu_(zaznam, vymazany);
}

QList<uctkniha::ZaznamDokladov> TFUctKniha::udajeZaznamov(const QList<qint64>& ids)
{
    QList<uctkniha::ZaznamDokladov> out;
    if (ids.isEmpty())
        return out;
    db::Statement st{QStringLiteral("SELECT ID, FaktKnih, Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, Uct_UctOsn_FK,"
                                    " Pr_UctOsn_FK, CezKniha FROM tbUctovDennik WHERE ID IN (%1)"),
                     {}, {}};
    st.sql = st.sql.arg(db::idPlaceholders(ids, st.positional));
    db::Query q = sqlcmd::openQuery(connection(), st);
    while (q.next())
        out << zaznamDokladov(q, 0, 1, 2, 3, 4, 5, 6, 7);
    return out;
}

void TFUctKniha::poZmeneDokladov(const QList<uctkniha::ZaznamDokladov>& pred)
{
    // An entry changed to name another document, or none, leaves the one it
    // named: that document's postings are what is left of them.
    guarded(
        [&] {
            for (const uctkniha::ZaznamDokladov& z : pred)
                updateDatumZauct(z);
        },
        location("poZmeneDokladov"));
}

void TFUctKniha::updateDatumZauct(const uctkniha::ZaznamDokladov& z)
{
    // Only the documents the entry posts: a payment's are left alone.
    QList<uctkniha::DokladZaznamu> doklady;
    try {
        doklady = uctkniha::dokladyZaznamu(connection(), z);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("updateDatumZauct"));
    }
    for (const uctkniha::DokladZaznamu& d : doklady) {
        const char* metoda =
            jeKnihaFaktur(d.kniha) ? "updateDatumZauctInKnihaFaktur" : "updatePriEditDatumZauctInPokladna";
        try {
            TDM_AdsConn::instance().adsConnExecute2(
                CSQLCommand::instance().getUpdateDatumZauctDokladu(d.kniha, d.doklad, d.dal, z.id));
        } catch (const std::exception& e) {
            rethrowWrapped(e, location(metoda));
        }
    }
}
