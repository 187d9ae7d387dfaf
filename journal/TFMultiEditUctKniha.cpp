/*
 * Changes several entries of the accounting journal at once in the form of the single-entry
 * editor. Loading shows the entry with the lowest ID and compares the others with it; a field in
 * which they differ goes into zmiesane_, is emptied, and stays out of the save until vyplnene
 * takes it off that set. ulozitUdaje gathers the remaining fields into one ZmenaUctovDennika,
 * writes it to the whole list and judges the entries as they then stand, where a refusal travels
 * as a thrown Odmietnutie. nacitane_ is set only by a completed load, and without it nothing is
 * saved.
 */
#include "TFMultiEditUctKniha.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <QHash>
#include <QPushButton>
#include <QTimer>

#include <sqlite3.h>

#include <QAnyStringView>

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// A null comes back as a null QString, so isEmpty treats it like an empty text.
QString textPola(const db::Query& q, int stlpec)
{
    return q.isNull(stlpec) ? QString() : q.asString(stlpec);
}

// The text of a field, or the entry before's text where the stored value
// spells the same: entries read in bulk are mostly alike, and share their
// texts instead of each making its own.
QString textPola(const db::Query& q, int stlpec, const QString& predtym)
{
    if (!predtym.isEmpty()) {
        // The stored type is asked before any value is fetched, because SQLite leaves its answer
        // undefined after a type conversion. An empty text before has nothing worth sharing and
        // skips all this.
        sqlite3_stmt* const st = q.handle();
        switch (sqlite3_column_type(st, stlpec)) {
        case SQLITE_TEXT: {
            // The view points into SQLite's own memory, which lasts only until the next step or
            // conversion, so it is compared here and not kept.
            const QUtf8StringView ulozeny(reinterpret_cast<const char*>(sqlite3_column_text(st, stlpec)),
                                          sqlite3_column_bytes(st, stlpec));
            // Returning the earlier QString only raises the count on its shared buffer; no text is
            // converted or allocated.
            if (QAnyStringView::equal(predtym, ulozeny))
                return predtym;
            break;
        }
        case SQLITE_INTEGER: {
            // The longest 64-bit number, -9223372036854775808, takes 20 characters, so to_chars
            // always has room.
            char cislice[24];
            const auto koniec = std::to_chars(cislice, cislice + sizeof cislice, sqlite3_column_int64(st, stlpec));
            if (QAnyStringView::equal(predtym, QLatin1StringView(cislice, koniec.ptr - cislice)))
                return predtym;
            break;
        }
        // Nulls, floating-point numbers and blobs are read the plain way below.
        default:
            break;
        }
    }
    return textPola(q, stlpec);
}

// Gives 0 for whatever is no int, and never a cut number: 4294967297 squeezed into 32 bits would
// become 1 and could name a different row.
int cisloPola(const db::Query& q, int stlpec)
{
    if (sqlite3_column_type(q.handle(), stlpec) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_column_int64(q.handle(), stlpec);
        return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : 0;
    }
    // Numbers stored as text are accepted too: " 12 " gives 12, while "12a", an empty text and a
    // null give 0.
    bool ok = false;
    const qlonglong v = textPola(q, stlpec).trimmed().toLongLong(&ok);
    return ok && v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : 0;
}

// Leaves out of a change the columns that every listed entry holds already
// (the same value by the column's own conversion, texts to the letter):
// such a column changes nothing but would still rewrite its indexes. A
// change that would write nothing new stays whole, so that the entries are
// still updated (and stamped) as saved; then the result is false.
bool vynechatNezmenene(db::Connection& conn, SQLJournalCommands::ZmenaUctovDennika& zmena, const QString& idList)
{
    using Zmena = SQLJournalCommands::ZmenaUctovDennika;
    using Pole = std::optional<QString> Zmena::*;
    // Pointers to members let one loop read the fields and another reset them. A field added to
    // ZmenaUctovDennika has to be listed here as well, or it is left out of the comparison.
    static const Pole polia[] = {&Zmena::Cislo,       &Zmena::Datum,        &Zmena::Popis,    &Zmena::PredkTyp_FK,
                                 &Zmena::Uct_UctOsn_FK, &Zmena::Pr_UctOsn_FK, &Zmena::Ciastka,  &Zmena::FaktKnih,
                                 &Zmena::VarSymb,     &Zmena::Fakt_FK,      &Zmena::Pr_FaktKnih, &Zmena::Pr_VarSymb,
                                 &Zmena::Pr_Fakt_FK};
    const QString set = QStringLiteral(" SET ");
    const QString where = QStringLiteral(" WHERE ");
    const QString je = QStringLiteral(" = ");
    db::Statement kontrola;
    QStringList rozdiely;
    QList<Pole> kandidati;
    for (const Pole pole : polia) {
        if (!(zmena.*pole))
            continue;
        // The column's own assignment as the save writes it (for any one
        // ID): "UPDATE <table> SET <column> = <value>[, ...] WHERE ID IN (?)".
        Zmena jedna;
        jedna.*pole = zmena.*pole;
        const db::Statement st =
            CSQLCommand::instance().getUpdateTbUctovDennikVybraneStlpce(jedna, QStringLiteral("1"));
        const qsizetype od = st.sql.indexOf(set) + set.size();
        const qsizetype po = st.sql.indexOf(where, od);
        // A missing " SET " makes indexOf return -1, so od becomes 4, less than the 5 characters
        // of the text searched for.
        if (od < set.size() || po < 0)
            return true; // not the expected form: the change stays whole
        QStringList ine;
        int hodnota = 0;
        for (const QString& p : st.sql.mid(od, po - od).split(QStringLiteral(", "))) {
            const qsizetype i = p.indexOf(je);
            if (i <= 0)
                return true;
            // IS NOT compares nulls as values: null against null is 0 and null against 5 is 1,
            // where <> would give null and hide the difference. An assignment "Popis = ?" thus
            // turns into "Popis IS NOT ? COLLATE BINARY", and the collation makes a change of case
            // count.
            ine << p.left(i) + QStringLiteral(" IS NOT ") + p.mid(i + je.size()) + QStringLiteral(" COLLATE BINARY");
            // Only an assignment ending in a placeholder uses up a bound value; one with its value
            // written out leaves hodnota where it is, so the values stay in step with their
            // columns.
            if (p.endsWith(QLatin1Char('?')))
                kontrola.positional << st.positional.at(hodnota++);
        }
        // For each row the comparison is 1 or 0, so the maximum is 0 only if no entry differs.
        // Joining with OR keeps max at one argument, which makes it the aggregate over rows and
        // not the function that picks among its arguments.
        rozdiely << QStringLiteral("max(") + ine.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        kandidati << pole;
    }
    if (kandidati.isEmpty())
        return true;
    // The placeholders of the SELECT list stand before those of the WHERE, so the IDs may join the
    // bound values only now, after the loop has put in the column values.
    kontrola.sql = QStringLiteral("SELECT %1 FROM tbUctovDennik WHERE ID IN (%2)")
                       .arg(rozdiely.join(QStringLiteral(", ")),
                            sqlcmd::idListPlaceholders(idList, kontrola.positional));
    db::Query q = sqlcmd::openQuery(conn, kontrola);
    if (!q.next())
        return true;
    QList<Pole> rovnake;
    // Over no rows at all max yields null, which is not taken for equality; the column then stays
    // in the change.
    for (int i = 0; i < kandidati.size(); ++i)
        if (!q.isNull(i) && q.asInt64(i) == 0)
            rovnake << kandidati.at(i);
    if (rovnake.size() == kandidati.size())
        return false;
    for (const Pole pole : std::as_const(rovnake))
        (zmena.*pole).reset();
    return true;
}

QString textDatumu(const QDate& datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A pre-set type code as the loading reads it: a whole number from 1 up.
bool jeTyp(const QString& kod)
{
    bool ok = false;
    // The conversion has to stand left of &&, because it fills ok before ok is read. " 3 " is a
    // type; "0", "-1", "3a" and an empty text are none.
    return kod.trimmed().toLongLong(&ok) >= 1 && ok;
}

} // namespace

// The columns of the entries' query, looked up once for all rows.
struct TFMultiEditUctKniha::Stlpce {
    int id, cislo, datum, popis, predkTyp, uct, prUct, faktKnih, fakt, prFaktKnih, prFakt, varSymb, prVarSymb, su,
        au, suPrt, auPrt, ciastka, cezKniha;
    explicit Stlpce(const db::Query& q)
    {
        const auto c = [&q](const char* name) { return q.columnIndex(QLatin1String(name)); };
        id = c("ID");
        cislo = c("Cislo");
        datum = c("Datum");
        popis = c("Popis");
        predkTyp = c("PredkTyp_FK");
        uct = c("Uct_UctOsn_FK");
        prUct = c("Pr_UctOsn_FK");
        faktKnih = c("FaktKnih");
        fakt = c("Fakt_FK");
        prFaktKnih = c("Pr_FaktKnih");
        prFakt = c("Pr_Fakt_FK");
        varSymb = c("VarSymb");
        prVarSymb = c("Pr_VarSymb");
        su = c("Uct_SyntUcet");
        au = c("Uct_AnalyUcet");
        suPrt = c("Pr_SyntUcet");
        auPrt = c("Pr_AnalyUcet");
        ciastka = c("Ciastka");
        cezKniha = c("CezKniha");
    }
};

TFMultiEditUctKniha::TFMultiEditUctKniha(QWidget* parent)
    : TFAddEditUctKniha(parent, true)
{
    setObjectName(QStringLiteral("FMultiEditUctKniha"));
    setWindowTitle(QStringLiteral("Editácia- Účtovný denník"));
    globalId = 0;
    DennikFK.clear();
    Uct_UctOsnFK = 0;
    Prt_UctOsnFK = 0;
    // One field for each value that is compared: an account is listed by its SU edit alone, and
    // the type without its description. The order is the one zmiesanePolia reports in, and the
    // size tells porovnat when nothing is left to compare.
    polia_ = {Edit_Cislo, Edit_Datum,    Edit_Popis, Edit_PredkTyp,    Edit_SU,     Edit_FaktKniha,
              Edit_VarSymb, Edit_SUPrt,  Edit_PrFaktKniha, Edit_PrVarSymb, Edit_Ciastka};
    // What the user types ends the field's mix; what the form sets does not.
    for (ui::FieldEdit* e : {Edit_Cislo, Edit_Datum, Edit_Popis, Edit_PredkTyp, Edit_SU, Edit_AU, Edit_FaktKniha,
                             Edit_VarSymb, Edit_SUPrt, Edit_AUPrt, Edit_PrFaktKniha, Edit_PrVarSymb, Edit_Ciastka})
        connect(e, &QLineEdit::textEdited, this, [this, e] { vyplnene(e); });
}

ui::FormResult TFMultiEditUctKniha::otvorit(QWidget* owner, const QStringList& args)
{
    TFMultiEditUctKniha form(owner);
    form.setIdListString(args.value(0));
    form.execModal();
    return {};
}

// Walks polia_ and not the set, because a QSet has no dependable order.
QStringList TFMultiEditUctKniha::zmiesanePolia() const
{
    QStringList out;
    for (const QWidget* p : polia_)
        if (zmiesane_.contains(p))
            out << p->objectName();
    return out;
}

// ---- mixed fields -------------------------------------------------------------------------

const QWidget* TFMultiEditUctKniha::polePre(const QWidget* w) const
{
    // An account is typed into two edits but is one value, so its mix is kept under the SU edit,
    // and the type's description goes with the type. Every other widget stands for itself.
    if (w == Edit_AU)
        return Edit_SU;
    if (w == Edit_AUPrt)
        return Edit_SUPrt;
    if (w == Edit_PredkPopis)
        return Edit_PredkTyp;
    return w;
}

// Without a field the question is whether anything is mixed at all.
bool TFMultiEditUctKniha::zmiesane(const QWidget* pole) const
{
    if (!pole)
        return !zmiesane_.isEmpty();
    return zmiesane_.contains(polePre(pole));
}

// One key typed into either edit of an account releases the whole account, and the save then
// writes it to every listed entry. For a field that is not mixed this does nothing.
void TFMultiEditUctKniha::vyplnene(QWidget* pole)
{
    zmiesane_.remove(polePre(pole));
}

void TFMultiEditUctKniha::oznacitZmiesane(QWidget* pole)
{
    // The field is entered as given, without polePre, so callers have to pass one from polia_. The
    // key behind a text is dropped together with it: an emptied account, symbol or book must not
    // leave the first entry's number behind in the form.
    zmiesane_.insert(pole);
    if (pole == Edit_PredkTyp) {
        Edit_PredkTyp->clear();
        Edit_PredkPopis->clear();
    } else if (pole == Edit_SU || pole == Edit_SUPrt) {
        const Strana s = pole == Edit_SU ? madat() : dal();
        s.SU->clear();
        s.AU->clear();
        *s.uctOsnFK = -1;
    } else if (pole == Edit_VarSymb || pole == Edit_PrVarSymb) {
        const Strana s = pole == Edit_VarSymb ? madat() : dal();
        s.varSymb->clear();
        *s.doklad = -1;
    } else if (pole == Edit_FaktKniha || pole == Edit_PrFaktKniha) {
        const Strana s = pole == Edit_FaktKniha ? madat() : dal();
        s.kniha->clear();
        *s.faktKnih = -1;
    } else if (auto* e = qobject_cast<QLineEdit*>(pole)) {
        // clear does not emit textEdited, so emptying a field here does not take its mark off
        // again.
        e->clear();
    }
}

// ---- loading ------------------------------------------------------------------------------

void TFMultiEditUctKniha::odmietnut(const QString& sprava)
{
    ui::MessageService::instance().warning(this, windowTitle(), sprava);
}

void TFMultiEditUctKniha::setIdListString(const QString& paridListString)
{
    try {
        globIdListString = paridListString;
        setMultiDatas();
        // "Uložiť" stays enabled: the change timer never runs here.
        startChangeTimer(1000);
        // Has to follow startChangeTimer, which would otherwise leave the timer running.
        Timer_ChangedRecord->stop();
        obnovitZmenu();
        // Comes last, so that it holds whatever obnovitZmenu did with the button. It is enabled
        // even after a refused load; ulozitUdaje then stops at nacitane_.
        BitBtn_Ulozit->setEnabled(true);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setIdListString"));
    }
}

QString TFMultiEditUctKniha::znakKnihy(const QString& cislo) const
{
    // An empty or unreadable number converts to 0 and so has no mark.
    const int n = cislo.trimmed().toInt();
    return n >= 1 ? CControlTempTable::instance().getDennikZnakByCislo(connection(), n) : QString();
}

TFMultiEditUctKniha::Riadok TFMultiEditUctKniha::citatRiadok(const db::Query& q, const Stlpce& s,
                                                              const Riadok* predtym) const
{
    // Takes the place of the row before for the first entry; its empty texts make textPola read
    // every field afresh.
    static const Riadok ziadny;
    const Riadok& p = predtym ? *predtym : ziadny;
    Riadok r;
    r.id = q.asInt64(s.id);
    r.cislo = textPola(q, s.cislo, p.cislo);
    // A null date leaves r.datum invalid, which textDatumu shows as an empty text.
    if (!q.isNull(s.datum))
        r.datum = q.asDate(s.datum);
    r.popis = textPola(q, s.popis, p.popis);
    r.predkTyp = textPola(q, s.predkTyp, p.predkTyp);
    r.uctId = cisloPola(q, s.uct);
    r.prUctId = cisloPola(q, s.prUct);
    r.faktKnih = textPola(q, s.faktKnih, p.faktKnih);
    r.fakt = textPola(q, s.fakt, p.fakt);
    r.prFaktKnih = textPola(q, s.prFaktKnih, p.prFaktKnih);
    r.prFakt = textPola(q, s.prFakt, p.prFakt);
    r.varSymb = textPola(q, s.varSymb, p.varSymb);
    r.prVarSymb = textPola(q, s.prVarSymb, p.prVarSymb);
    r.su = textPola(q, s.su, p.su);
    r.au = textPola(q, s.au, p.au);
    r.suPrt = textPola(q, s.suPrt, p.suPrt);
    r.auPrt = textPola(q, s.auPrt, p.auPrt);
    // A null amount is read as 0, so the comparison does not tell the two apart.
    r.suma = q.isNull(s.ciastka) ? 0 : q.asDouble(s.ciastka);
    r.cezKniha = cisloPola(q, s.cezKniha);
    return r;
}

// Every refusal returns before nacitane_ is set at the end, so a list that is unreadable, empty or
// partly gone can be neither shown nor saved.
void TFMultiEditUctKniha::setMultiDatas()
{
    try {
        QList<qint64> ids;
        try {
            ids = sqlcmd::parseIdList(globIdListString);
        } catch (const platform::ConvertError&) {
            ids.clear();
            ids << 0; // refused below
        }
        if (ids.isEmpty() || std::any_of(ids.cbegin(), ids.cend(), [](qint64 id) { return id <= 0; })) {
            odmietnut(QStringLiteral("Zoznam záznamov na úpravu nie je platný: \"%1\"").arg(globIdListString));
            return;
        }
        QList<Riadok> riadky;
        {
            db::Query q =
                sqlcmd::openQuery(connection(), CSQLCommand::instance().getUctovDennikByID(globIdListString));
            const Stlpce stlpce(q);
            // The pointer to the last row is used up inside citatRiadok, which returns by value,
            // before the append can move the list's storage.
            while (q.next())
                riadky << citatRiadok(q, stlpce, riadky.isEmpty() ? nullptr : &riadky.constLast());
        }
        QSet<qint64> najdene;
        for (const Riadok& r : std::as_const(riadky))
            najdene.insert(r.id);
        // An ID written twice is no error. For the list "5,7,7" with only 5 stored, the message
        // names 7 once.
        QStringList chybajuce;
        for (qint64 id : std::as_const(ids))
            if (!najdene.contains(id) && !chybajuce.contains(QString::number(id)))
                chybajuce << QString::number(id);
        if (!chybajuce.isEmpty()) {
            odmietnut(QStringLiteral("Záznamy %1 sa v účtovnom denníku už nenachádzajú.")
                          .arg(chybajuce.join(QStringLiteral(", "))));
            return;
        }
        // The lowest ID comes first, so that the same entries always show alike.
        std::sort(riadky.begin(), riadky.end(), [](const Riadok& a, const Riadok& b) { return a.id < b.id; });
        // Must run before porovnat, which compares the other entries with the texts, keys and
        // prvy_ set here.
        setFirstRowDatas(riadky.first());
        porovnat(riadky);
        nacitane_ = true;
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setMultiDatas"));
    }
}

void TFMultiEditUctKniha::setFirstRowDatas(const Riadok& r)
{
    try {
        prvy_ = r;
        // The date and the amount are put into text once and kept, so that entries equal to the
        // first need no formatting of their own.
        prvy_.datumText = textDatumu(r.datum);
        prvy_.ciastka = CService::sumaText(r.suma);
        QString typ, typPopis;
        // typ stays empty both for a code that is no type and for one the lookup does not find.
        // The field is then marked as mixed at the end of this method, once the texts are in
        // place.
        if (jeTyp(r.predkTyp)) {
            if (const auto u = uctkniha::uctyPredkontacie(connection(), r.predkTyp)) {
                typ = r.predkTyp;
                typPopis = u->popis;
            }
        }
        Uct_UctOsnFK = r.uctId;
        Prt_UctOsnFK = r.prUctId;
        // The stored numbers are kept beside the fields, because the fields show the books' marks
        // while the save writes numbers. A null or unreadable text becomes 0.
        FaktKnih = r.faktKnih.toInt();
        Pr_FaktKnih = r.prFaktKnih.toInt();
        FaktKnih_FKForm = r.fakt.toInt();
        Pr_FaktKnih_FKForm = r.prFakt.toInt();
        globalCezForm = r.cezKniha;

        Edit_Cislo->setText(r.cislo);
        Edit_Datum->setText(prvy_.datumText);
        Edit_Popis->setText(r.popis);
        Edit_PredkTyp->setText(typ);
        Edit_PredkPopis->setText(typPopis);
        Edit_FaktKniha->setText(znakKnihy(r.faktKnih));
        Edit_VarSymb->setText(r.varSymb);
        Edit_PrFaktKniha->setText(znakKnihy(r.prFaktKnih));
        Edit_PrVarSymb->setText(r.prVarSymb);
        Edit_SU->setText(r.su);
        Edit_AU->setText(r.au);
        Edit_SUPrt->setText(r.suPrt);
        Edit_AUPrt->setText(r.auPrt);
        Edit_Ciastka->setText(prvy_.ciastka);
        // An entry without a known type leaves each entry's own.
        if (typ.isEmpty())
            oznacitZmiesane(Edit_PredkTyp);
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("setFirstRowDatas"));
    }
}

void TFMultiEditUctKniha::porovnat(const QList<Riadok>& riadky)
{
    using Porovnanie = bool (TFMultiEditUctKniha::*)(const Riadok&) const;
    // Each field here has to be in polia_ too, whose size ends the loop below. A field already
    // mixed is skipped before its comparison, since its text has been emptied and no longer stands
    // for the first entry.
    const QList<QPair<QWidget*, Porovnanie>> porovnania{
        {Edit_Cislo, &TFMultiEditUctKniha::getCisloIsEquals},
        {Edit_Datum, &TFMultiEditUctKniha::getDatumIsEquals},
        {Edit_Popis, &TFMultiEditUctKniha::getPopisIsEquals},
        {Edit_PredkTyp, &TFMultiEditUctKniha::getPredkTyp_FKIsEquals},
        {Edit_SU, &TFMultiEditUctKniha::getUct_UctOsn_FKIsEquals},
        {Edit_FaktKniha, &TFMultiEditUctKniha::getFaktKnihIsEquals},
        {Edit_VarSymb, &TFMultiEditUctKniha::getVarSymbIsEquals},
        {Edit_SUPrt, &TFMultiEditUctKniha::getPr_UctOsn_FKIsEquals},
        {Edit_PrFaktKniha, &TFMultiEditUctKniha::getPr_FaktKnihIsEquals},
        {Edit_PrVarSymb, &TFMultiEditUctKniha::getPr_VarSymbIsEquals},
        {Edit_Ciastka, &TFMultiEditUctKniha::getCiastkaIsEquals},
    };
    // The first entry is the one shown; the others until every field is mixed.
    for (qsizetype i = 1; i < riadky.size() && zmiesane_.size() < polia_.size(); ++i)
        for (const auto& [pole, rovnake] : porovnania)
            if (!zmiesane_.contains(pole) && !(this->*rovnake)(riadky.at(i)))
                oznacitZmiesane(pole);
}

bool TFMultiEditUctKniha::getCisloIsEquals(const Riadok& r) const
{
    return Edit_Cislo->text() == r.cislo;
}

bool TFMultiEditUctKniha::getDatumIsEquals(const Riadok& r) const
{
    // The date is formatted only if it differs from the first entry's.
    return Edit_Datum->text() == (r.datum == prvy_.datum ? prvy_.datumText : textDatumu(r.datum));
}

bool TFMultiEditUctKniha::getPopisIsEquals(const Riadok& r) const
{
    return Edit_Popis->text() == r.popis;
}

bool TFMultiEditUctKniha::getPredkTyp_FKIsEquals(const Riadok& r) const
{
    // An entry without a known type takes the shown one.
    if (!jeTyp(r.predkTyp))
        return true;
    // The shown type is the first entry's, looked up already.
    if (r.predkTyp == Edit_PredkTyp->text())
        return true;
    // Equal codes have returned already, so a code that the lookup knows ends up as different
    // here, while an unknown one counts as equal and takes the shown type.
    const auto u = uctkniha::uctyPredkontacie(connection(), r.predkTyp);
    return !u || (Edit_PredkTyp->text() == r.predkTyp && Edit_PredkPopis->text() == u->popis);
}

bool TFMultiEditUctKniha::getUct_UctOsn_FKIsEquals(const Riadok& r) const
{
    // Accounts are compared by key and not by the texts shown; two entries without an account both
    // hold 0 and so agree.
    return Uct_UctOsnFK == r.uctId;
}

bool TFMultiEditUctKniha::getPr_UctOsn_FKIsEquals(const Riadok& r) const
{
    return Prt_UctOsnFK == r.prUctId;
}

// Books are compared by their stored number: the invoice and cash lists
// share no number, so equal numbers are equal marks, and a null, a 0 and a
// number neither list knows are never taken for one another.
bool TFMultiEditUctKniha::getFaktKnihIsEquals(const Riadok& r) const
{
    return r.faktKnih == prvy_.faktKnih;
}

bool TFMultiEditUctKniha::getPr_FaktKnihIsEquals(const Riadok& r) const
{
    return r.prFaktKnih == prvy_.prFaktKnih;
}

bool TFMultiEditUctKniha::getVarSymbIsEquals(const Riadok& r) const
{
    // The symbol and the document behind it are one field. Two entries with the symbol 1001 but
    // the documents 5 and 8 differ, and keeping the shown symbol would move one of them to the
    // other's document.
    return Edit_VarSymb->text() == r.varSymb && r.fakt == prvy_.fakt;
}

bool TFMultiEditUctKniha::getPr_VarSymbIsEquals(const Riadok& r) const
{
    return Edit_PrVarSymb->text() == r.prVarSymb && r.prFakt == prvy_.prFakt;
}

bool TFMultiEditUctKniha::getCiastkaIsEquals(const Riadok& r) const
{
    // Equal amounts take the text kept from the first entry. Amounts that differ only in their
    // last bits still match if sumaText writes them alike.
    return Edit_Ciastka->text() == (r.suma == prvy_.suma ? prvy_.ciastka : CService::sumaText(r.suma));
}

// ---- save ---------------------------------------------------------------------------------

QString TFMultiEditUctKniha::cisloNaZapis(int cislo, const QString& povodne)
{
    // The payment rule tells a null book from 0: neither becomes the other.
    if (cislo <= 0)
        return povodne.isEmpty() ? QString() : QStringLiteral("0");
    // Numbers from 1 up are written as they are. For the rest the first entry's stored text has
    // decided above: -1 over "5" gives "0", while 0 over a null gives a null text.
    return QString::number(cislo);
}

// Called after the update and on the same connection, so the query returns the entries with their
// new values mixed with what each kept. The two flags limit the judging to the sides the change
// touches, and the first refused entry ends it by a throw.
void TFMultiEditUctKniha::posuditStrany(db::Connection& conn, bool maDatZapis, bool dalZapis)
{
    QList<qint64> bezDokladu[2]; // the debit, the credit sides saved without their document
    {
        // The query ends with this block, before the updates at the end write to the same table.
        db::Query q = sqlcmd::openQuery(conn, CSQLCommand::instance().getUctovDennikByID(globIdListString));
        const auto text = [&q](const char* stlpec) {
            const QString n = QLatin1String(stlpec);
            return q.isNull(n) ? QString() : q.asString(n).trimmed();
        };
        const auto cislo = [&text](const char* stlpec) { return text(stlpec).toInt(); };
        QHash<QString, bool> nesie; // by account
        const auto nesieDoklad = [&](const QString& su, const QString& au) {
            // The answer is remembered by account, so many entries on one account cost a single
            // lookup. The slash keeps "21" with "1" apart from "2" with "11".
            const QString kluc = su + QLatin1Char('/') + au;
            auto it = nesie.find(kluc);
            if (it == nesie.end())
                it = nesie.insert(kluc, uctkniha::nesieDoklad(conn, su, au));
            return *it;
        };
        while (q.next()) {
            const qint64 id = q.asInt64(QStringLiteral("ID"));
            uctkniha::StranaZapisu strany[2] = {
                {text("Uct_SyntUcet"), text("Uct_AnalyUcet"), cislo("FaktKnih"), text("VarSymb"), cislo("Fakt_FK")},
                {text("Pr_SyntUcet"), text("Pr_AnalyUcet"), cislo("Pr_FaktKnih"), text("Pr_VarSymb"),
                 cislo("Pr_Fakt_FK")}};
            const bool zapis[2] = {maDatZapis, dalZapis};
            for (int i = 0; i < 2; ++i) {
                uctkniha::StranaZapisu& s = strany[i];
                // What the entry keeps of a side whose account no longer
                // carries a document is saved without it, as the entry
                // editor saves it.
                if (!zapis[i] || nesieDoklad(s.su, s.au))
                    continue;
                // Only a side that still holds something is noted; rows with nothing to clear are
                // not written again.
                if (s.kniha != 0 || s.doklad != 0 || !s.varSymb.isEmpty())
                    bezDokladu[i] << id;
                // Emptied here too, so that the judgement below sees the side as the later update
                // will store it and not as it was read.
                s.kniha = 0;
                s.doklad = 0;
                s.varSymb.clear();
            }
            if (auto o = uctkniha::odmietnutieZapisu(conn, cislo("CezKniha"), cislo("Uct_UctOsn_FK"),
                                                     cislo("Pr_UctOsn_FK"), strany[0], strany[1], maDatZapis,
                                                     dalZapis)) {
                const bool md = o->strana == uctkniha::Strana::MaDat;
                // Turns the refused part and side into the edit that the message belongs to;
                // whatever is neither the account nor the book falls to the symbol.
                QWidget* pole = o->pole == uctkniha::Pole::Ucet    ? (md ? Edit_SU : Edit_SUPrt)
                                : o->pole == uctkniha::Pole::Kniha ? (md ? Edit_FaktKniha : Edit_PrFaktKniha)
                                                                   : (md ? Edit_VarSymb : Edit_PrVarSymb);
                // Several entries are written: the refusal names the one.
                o->chyba.sprava.prepend(QStringLiteral("Zápis č. %1 (ID %2): ").arg(text("Cislo")).arg(id));
                // Leaves before any document is dropped below. ulozitUdaje catches it and shows
                // the message at the field.
                throw Odmietnutie{o->chyba, pole};
            }
        }
    }
    // Each side gets its own update, because an entry may have to lose the document on one side
    // and keep it on the other.
    for (int i = 0; i < 2; ++i) {
        if (bezDokladu[i].isEmpty())
            continue;
        QStringList ids;
        for (const qint64 id : std::as_const(bezDokladu[i]))
            ids << QString::number(id);
        // The other members stay unset, so the update touches only the book, the symbol and the
        // document of this side.
        SQLJournalCommands::ZmenaUctovDennika bez;
        (i == 0 ? bez.FaktKnih : bez.Pr_FaktKnih) = QStringLiteral("0");
        (i == 0 ? bez.VarSymb : bez.Pr_VarSymb) = QString();
        (i == 0 ? bez.Fakt_FK : bez.Pr_Fakt_FK) = QStringLiteral("0");
        TDM_AdsConn::instance().adsConnExecute2(
            CSQLCommand::instance().getUpdateTbUctovDennikVybraneStlpce(bez, ids.join(QLatin1Char(','))));
    }
}

bool TFMultiEditUctKniha::ulozitUdaje()
{
    try {
        // The button is enabled even after a refused load, so the refusal is repeated here before
        // the form's fields are read.
        if (!nacitane_) {
            odmietnut(QStringLiteral("Zoznam záznamov na úpravu nie je platný: \"%1\"").arg(globIdListString));
            return false;
        }
        SQLJournalCommands::ZmenaUctovDennika z;
        // No value and an empty value differ: nullopt keeps the column out of the update, so each
        // entry keeps its own, while an empty text is written to all of them.
        const auto ak = [this](const QWidget* pole, const QString& hodnota) -> std::optional<QString> {
            if (zmiesane(pole))
                return std::nullopt;
            return hodnota;
        };
        z.Cislo = ak(Edit_Cislo, Edit_Cislo->text());
        z.Datum = ak(Edit_Datum, Edit_Datum->text());
        z.Popis = ak(Edit_Popis, Edit_Popis->text());
        z.PredkTyp_FK = ak(Edit_PredkTyp, Edit_PredkTyp->text());
        // An account without a key is handed on as a null text and not as the number 0 or -1.
        z.Uct_UctOsn_FK = ak(Edit_SU, Uct_UctOsnFK > 0 ? QString::number(Uct_UctOsnFK) : QString());
        z.Pr_UctOsn_FK = ak(Edit_SUPrt, Prt_UctOsnFK > 0 ? QString::number(Prt_UctOsnFK) : QString());
        z.Ciastka = ak(Edit_Ciastka, Edit_Ciastka->text());
        z.FaktKnih = ak(Edit_FaktKniha, cisloNaZapis(FaktKnih, prvy_.faktKnih));
        z.VarSymb = ak(Edit_VarSymb, Edit_VarSymb->text());
        // Asks for the mix of the symbol's edit, as the document has none of its own; the symbol
        // and its document are therefore written or left together.
        z.Fakt_FK = ak(Edit_VarSymb, cisloNaZapis(FaktKnih_FKForm, prvy_.fakt));
        z.Pr_FaktKnih = ak(Edit_PrFaktKniha, cisloNaZapis(Pr_FaktKnih, prvy_.prFaktKnih));
        z.Pr_VarSymb = ak(Edit_PrVarSymb, Edit_PrVarSymb->text());
        z.Pr_Fakt_FK = ak(Edit_PrVarSymb, cisloNaZapis(Pr_FaktKnih_FKForm, prvy_.prFakt));
        // All listed entries or none; what they hold already is read under
        // the write's own lock, so nobody changes an entry in between. The
        // entries are judged as written, each as the single editor judges
        // it, and every other listed entry counted with its new values.
        // The documents the save posts further beyond their totals.
        QList<uctkniha::Zauctovanie> prekrocene;
        // Those it leaves shorter of their VAT, their base posted whole.
        QList<uctkniha::NedostatokDph> skratene;
        try {
            const bool ulozene = zapisatSPreplatkami([&](db::Connection& conn, const OverenieUhrad& overit) {
                // Emptied at the start, so that running the lambda again would not name a document
                // twice.
                prekrocene.clear();
                skratene.clear();
                // Has to come before the update, after which every column would look unchanged. It
                // may also take fields out of z, so the sides are worked out from what is left.
                const bool noveHodnoty = vynechatNezmenene(conn, z, globIdListString);
                // A side whose account, book or symbol the save changes is
                // judged whole in every entry, with what each keeps of the rest.
                const bool maDatZapis =
                    noveHodnoty && (z.Uct_UctOsn_FK || z.FaktKnih || z.VarSymb || z.Fakt_FK);
                const bool dalZapis =
                    noveHodnoty && (z.Pr_UctOsn_FK || z.Pr_FaktKnih || z.Pr_VarSymb || z.Pr_Fakt_FK);
                // What the documents are paid before the write: only a save
                // that raises it past a total asks. Only the sides and the
                // amount change a payment (an account may drop a side's
                // document); a save of neither asks nothing.
                const bool platby = maDatZapis || dalZapis || (noveHodnoty && z.Ciastka);
                QHash<int, double> povodne;
                if (platby) {
                    // Starts with the documents the form names and adds those the entries pay now,
                    // so that both the document an entry leaves and the one it moves to are known.
                    QList<int> doklady{FaktKnih_FKForm, Pr_FaktKnih_FKForm};
                    for (const uctkniha::Uhrada& u : uctkniha::ulozeneUhrady(conn, globIdListString))
                        doklady << u.faktId << u.prFaktId;
                    // Keys of 0 and -1 mean no document, and one shared by several entries is
                    // summed only once. A document without a sum counts as paid 0.
                    for (const int d : std::as_const(doklady))
                        if (d > 0 && !povodne.contains(d))
                            povodne.insert(d, uctkniha::uhradeneDokladu(conn, d).value_or(0));
                }
                // Called before and after the update with the same arguments, so that
                // prekroceneDoklady compares two states of the same question.
                const auto zauctovanie = [&] {
                    return uctkniha::zauctovanieZaznamov(conn, globIdListString, FaktKnih, FaktKnih_FKForm,
                                                         Pr_FaktKnih, Pr_FaktKnih_FKForm);
                };
                const QList<uctkniha::Zauctovanie> pred = platby ? zauctovanie() : QList<uctkniha::Zauctovanie>();
                // Every document the entries or the form name, before the
                // write: those the entries leave are judged too.
                const QList<uctkniha::Zauctovanie> menovane =
                    noveHodnoty ? (platby ? pred : zauctovanie()) : QList<uctkniha::Zauctovanie>();
                // Measured before the write; the same list is measured again afterwards, and
                // skratenaDph gets both results.
                const QList<uctkniha::NedostatokDph> dphPred = uctkniha::nedostatokDph(conn, menovane);
                // Runs even when vynechatNezmenene found nothing new; the checks that depend on
                // new values are then skipped.
                TDM_AdsConn::instance().adsConnExecute2(
                    CSQLCommand::instance().getUpdateTbUctovDennikVybraneStlpce(z, globIdListString));
                if (maDatZapis || dalZapis)
                    posuditStrany(conn, maDatZapis, dalZapis);
                if (platby)
                    prekrocene = uctkniha::prekroceneDoklady(pred, zauctovanie());
                // Uses menovane from before the write, because a document that the entries have
                // just left could no longer be found through them.
                skratene = uctkniha::skratenaDph(dphPred, uctkniha::nedostatokDph(conn, menovane));
                QList<uctkniha::Preplatok> preplatky; // one for each document
                for (const uctkniha::Uhrada& u : uctkniha::ulozeneUhrady(conn, globIdListString)) {
                    if (!platby)
                        continue;
                    // Read after the update, so it counts the new amounts. Payments without a
                    // result, or with one that is not excessive, need no question.
                    auto p = uctkniha::uhradaDokladu(conn, u);
                    if (!p || !p->nadmerna())
                        continue;
                    // The sum from before the write is added to the overpayment; a document that
                    // was not recorded then counts as 0.
                    p->povodne = povodne.value(p->dokladId, 0);
                    const auto ten = std::find_if(preplatky.begin(), preplatky.end(), [&p](const auto& q) {
                        return q.dokladId == p->dokladId;
                    });
                    // Several entries can pay one document. The first overpayment found is kept
                    // until one that goes further, as dalej judges it, takes its place.
                    if (ten == preplatky.end())
                        preplatky << *p;
                    else if (p->dalej(p->uhradene, ten->uhradene))
                        *ten = *p;
                }
                // Called once, after all entries have been gone through, and also with an empty
                // list.
                overit(preplatky);
            });
            // Saved: a document posted beyond its total is named, and one
            // left short of its VAT, as the single editor names them.
            if (ulozene) {
                // Shown only after the write has returned true, so a refused save names no
                // documents.
                for (const uctkniha::Zauctovanie& d : std::as_const(prekrocene))
                    ui::MessageService::instance().warning(this, windowTitle(),
                                                           uctkniha::textPrekrocenia(connection(), d));
                for (const uctkniha::NedostatokDph& n : std::as_const(skratene))
                    ui::MessageService::instance().warning(this, windowTitle(),
                                                           uctkniha::textNedostatkuDph(connection(), n));
            }
            return ulozene;
        } catch (const Odmietnutie& o) {
            // A refusal is an expected result: it is shown at its field and the save returns
            // false. Other exceptions go to the outer handler, which passes them on with the place
            // added.
            chyba(o.chyba, o.pole);
            return false;
        }
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("ulozitUdaje"));
    }
}
