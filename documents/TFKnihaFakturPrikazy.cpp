// The commands of the invoice book on the current document and the open
// book: add, edit, duplicate, delete, posting, printing, the forms of other
// modules and the keys that start them.
#include "TFKnihaFaktur.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "FormOpeners.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "RozpisDPHDokladu.h"
#include "SQLCommandU.h"
#include "ServiceU.h"
#include "TFAddEditKnihaFaktur.h"
#include "TFUctKniha.h"
#include "UctKnihaDanoveRiadky.h"
#include "WorkTableU.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Builds the place name that goes with a failure: location("vymazat") gives
// "TFKnihaFaktur.vymazat". rethrowWrapped and guarded both take it in this form.
QString location(const char* method)
{
    return QStringLiteral("TFKnihaFaktur.") + QLatin1String(method);
}

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

// Flags travel to the forms as the words "True" and "False", because the argument lists hold
// nothing but text.
QString pravda(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The columns of a document handed to the issued-invoice editor, in the
// order of its set-up calls.
const char* const kVysleFakturyStlpce[] = {
    "ID", "Cislo", "DatumZaknihovania", "DatumVystav", "DatumDodania", "DatVyhot", "DatumZauct", "VarSymb",
    "KonsSymb", "DatumPrian", "DatumSplat", "SpecSymb", "Popis", "CisloObjednavky", "CisloDokladu", "Nazov", "Ico",
    "Dic", "DicDph", "Account", "Code", "Bic", "Iban", "Zastupca", "Ulica", "OrientacneCislo", "SupisneCislo", "Psc",
    "SumBezDph", "SumSDph", "SumaDph", "Obec", "DodaciListCislo", "FormaUhrady", "HoreText", "DoleText",
    "VystavilPriezviskoMeno", "VystavilTelefon", "OldYear", "ObchPartn_FK", "DennikCislo"};

} // namespace

// Asks the registry of openers whether a form of this name can be opened. The commands test it
// before open, so a form that is not registered makes them return quietly.
bool TFKnihaFaktur::formularDostupny(const QString& name)
{
    return ui::FormOpeners::instance().has(name);
}

// Books 51 and 53 hold issued documents, 50 and 52 received ones. The test goes by the open book,
// not by the journal number of the current row.
bool TFKnihaFaktur::vysleFaktury() const
{
    return globalDennikCislo == 51 || globalDennikCislo == 53;
}

// For books 50 and 52 this is true without asking the registry. For 51 and 53 it depends on the
// issued-invoice editor being registered, and the answer can change while the form is open.
bool TFKnihaFaktur::editorDostupny() const
{
    // The received documents' editor is this module's own.
    return !vysleFaktury() || formularDostupny(kVysleFaktury);
}

// The text of a field of the current row as the editors take it: dates
// "dd.MM.yyyy", amounts as plain decimals, flags "True"/"False".
QString TFKnihaFaktur::text(const char* field) const
{
    const QString name = QLatin1String(field);
    const QVariant v = currentValue(name);
    // The column type decides the format. Without a work table or such a column c stays null, and
    // the value falls through to its plain toString.
    const WorkColumn* c = AdsTableKnihaFaktur ? AdsTableKnihaFaktur->column(name) : nullptr;
    // Flags come before the null test on purpose: a null flag becomes "False", while a null date
    // or amount becomes an empty text.
    if (c && c->type == ftBoolean)
        return pravda(v.toBool());
    if (v.isNull())
        return QString();
    // Amounts go through numberText, so that a number reaches the editors in one fixed notation
    // whatever the variant's own text would be.
    if (c && c->type == ftFloat)
        return worktable::numberText(v.toDouble());
    return v.toString();
}

// Takes the journal number from the current row, unlike vysleFaktury. A number outside 50 to 53
// gives an empty name.
QString TFKnihaFaktur::nazovKnihy() const
{
    switch (currentValue(QStringLiteral("DennikCislo")).toInt()) {
    case 50: return QStringLiteral("Prijaté faktúry");
    case 51: return QStringLiteral("Vystavené faktúry");
    case 52: return QStringLiteral("Prijaté dobropisy");
    case 53: return QStringLiteral("Vystavené dobropisy");
    default: return QString();
    }
}

QString TFKnihaFaktur::znakKnihy() const
{
    const int kniha = currentValue(QStringLiteral("DennikCislo")).toInt();
    // The range test guards the array index: book 52 reads znakyKnihFaktur[2], and a row without a
    // number converts to 0 and gives an empty text.
    return kniha >= 50 && kniha <= 53 ? znakyKnihFaktur[kniha - 50] : QString();
}

// ---- the arguments of the forms opened by name -----------------------------------------------

QStringList TFKnihaFaktur::riadokVysleFaktury() const
{
    // The receiver gets bare values without field names, so their position is all that tells them
    // apart. Adding or moving a field in kVysleFakturyStlpce shifts the values after it and has to
    // be matched in the editor.
    QStringList out;
    for (const char* field : kVysleFakturyStlpce)
        out << text(field);
    return out;
}

// Builds the call for the issued-invoice editor: first the name of the set-up call, then its
// arguments as text. A new invoice needs no row, the other calls send the fields of the current
// one and the advance flag last.
QStringList TFKnihaFaktur::parametreVysleFaktury(const QString& volanie) const
{
    // -1 stands for a document that has no ID yet. In book 51 without advance invoices the list is
    // "setIDFaktura", "-1", "51", "False".
    if (volanie == QLatin1String("setIDFaktura"))
        return {volanie, QStringLiteral("-1"), QString::number(globalDennikCislo), pravda(globalZalohova)};
    // An invoice issued from an advance invoice is no advance invoice.
    const bool zalohova = volanie == QLatin1String("pridelitKF") ? false : globalZalohova;
    // The flag is appended after the row's fields, so it stays the last argument however many
    // columns the list has.
    return QStringList{volanie} + riadokVysleFaktury() + QStringList{pravda(zalohova)};
}

QStringList TFKnihaFaktur::parametreFakturaVlastnost() const
{
    return {text("DennikCislo"), text("ID")};
}

QStringList TFKnihaFaktur::parametreUpomienky() const
{
    return {text("ID"), text("Ico")};
}

QStringList TFKnihaFaktur::parametreHromadnaTlacRozsah() const
{
    // Advance invoices are asked for under number 54, although globalDennikCislo keeps the number
    // of the open book. The state of the old-invoices box follows as the second argument.
    return {globalZalohova ? QStringLiteral("54") : QString::number(globalDennikCislo),
            pravda(CheckBox_StareFaktury->isChecked())};
}

QStringList TFKnihaFaktur::parametreTlac(const QString& kluc) const
{
    // The title shown for the print follows from its key. A key not listed here leaves the title
    // empty, but the key itself is still passed on.
    QString nazov;
    if (kluc == QLatin1String("PrijataFaktura"))
        nazov = QStringLiteral("Prijatá faktúra");
    else if (kluc == QLatin1String("VyslaFaktura"))
        nazov = QStringLiteral("Vyšlá faktúra");
    else if (kluc == QLatin1String("VyslaZalohovaFaktura"))
        nazov = QStringLiteral("Zálohová faktúra");
    else if (kluc == QLatin1String("VysFakQrCod"))
        nazov = QStringLiteral("Vyšlá faktúra s QR Platba");
    // The third place stays empty and has to be kept, since the ID and the journal number are read
    // by position after it.
    return {kluc, nazov, QString(), text("ID"), text("DennikCislo")};
}

QStringList TFKnihaFaktur::parametreHromadnaTlac() const
{
    // The current row decides the kind of batch. An advance invoice sends its own ID and journal,
    // while an ordinary one leaves the ID empty and sends the number of the open book.
    if (currentValue(QStringLiteral("Zalohova")).toBool())
        return {QStringLiteral("VyslaZalohovaFaktura"), QStringLiteral("Zálohová faktúra"), text("ID"),
                text("DennikCislo"), QStringLiteral("FKnihaFaktur")};
    // The book goes along: the marked invoices of book 53 are credit notes.
    return {QStringLiteral("VyslaFaktura"), QStringLiteral("Faktúra"), QString(), QString::number(globalDennikCislo),
            QStringLiteral("FKnihaFaktur")};
}

// ---- add, edit, duplicate ----------------------------------------------------------------------------

void TFKnihaFaktur::pridat()
{
    // The button is disabled under the same condition. The test is repeated here for calls that do
    // not come through the button.
    if (!editorDostupny())
        return;
    // Must be read before the editor and the refresh, because afterwards the new document may
    // already be among the rows and the book would no longer count as empty.
    const bool prazdna = !AdsTableKnihaFaktur || AdsTableKnihaFaktur->rowCount() == 0;
    if (vysleFaktury()) {
        ui::FormOpeners::instance().open(kVysleFaktury, this, parametreVysleFaktury(QStringLiteral("setIDFaktura")));
    } else {
        TFAddEditKnihaFaktur editor(this);
        // The same -1 that parametreVysleFaktury sends for a new document, here together with the
        // number of the open book.
        editor.setID(-1, globalDennikCislo);
        editor.execModal();
    }
    // The first document of a book gives the book its journal.
    if (prazdna)
        pridatZoznamDennika();
    // Runs after the journal has been added, for both kinds of editor.
    setAdsTableKnihaFakturPriPridani();
}

// Enters a journal in the list of journals unless its number is already there. The count makes
// repeated calls harmless, so callers need not know whether the journal exists. The cash desk form
// uses it too.
void pridatZoznamDennika(const QString& cislo, const QString& nazov, const QString& rozpoctom)
{
    const CSQLCommand& sql = CSQLCommand::instance();
    if (sqlcmd::scalar(connection(), sql.getCountZoznDennikByCislo(cislo)).toLongLong() == 0) {
        // A new journal takes its own ID as it is inserted.
        TDM_AdsConn::instance().adsConnExecute2(sql.getInsertIntoZoznamDennikov(QString(), cislo, nazov, rozpoctom));
    }
    // Stands outside the condition, so the remembered last ID is read again even when nothing was
    // inserted.
    CGlobalVar::instance().setLastIDTbZoznamDennikov();
}

// Fills the box with three groups in a fixed order: journals, cash desks, then the invoice books.
// Each item carries its code as data, and the returned indexes tell where the given desk and the
// first invoice book stand.
PrepinacKnih naplnitPrepinacKnih(QComboBox* box, const QString& pokladnaCislo)
{
    // Keeps a name within 15 characters: one of 14 stays as it is, one of 15 or more is cut to 14
    // and ends with a dot.
    const auto skratit = [](const QString& nazov) {
        return nazov.size() < 15 ? nazov : nazov.left(14) + QLatin1Char('.');
    };
    PrepinacKnih out;
    // The box may be filled repeatedly. Without clearing it the old items would stay and the
    // returned indexes would count them in.
    box->clear();
    db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
    const CSQLCommand& sql = CSQLCommand::instance();
    {
        // The inner block ends this query before the next one is opened on the same connection.
        db::Query q = sqlcmd::openQuery(conn, sql.getZoznamDennikov2(QString(), QStringLiteral("Order by Cislo")));
        while (q.next()) {
            // Journals get the letter D before their number, so journal 50 has the code "D50".
            // Desks below use their own Znak without a prefix.
            const QString kod = QStringLiteral("D") + q.asString(QStringLiteral("Cislo"));
            box->addItem(kod + QLatin1Char('-') + skratit(q.asString(QStringLiteral("Nazov"))), kod);
        }
    }
    {
        db::Query q = sqlcmd::openQuery(conn, sql.getZoznamPokladna2(QString()));
        while (q.next()) {
            const QString kod = q.asString(QStringLiteral("Znak"));
            // Before addItem the count equals the index the new item is about to get, so this line
            // has to stay above it. An empty desk number matches nothing and leaves out.pokladna
            // untouched.
            if (!pokladnaCislo.isEmpty() && q.asString(QStringLiteral("Cislo")) == pokladnaCislo)
                out.pokladna = box->count();
            box->addItem(kod + QLatin1Char('-') + skratit(q.asString(QStringLiteral("Nazov"))), kod);
        }
    }
    // Taken before the fixed books are added. With 3 journals and 2 desks it is 5, the index of
    // "FaP".
    out.prvaKniha = box->count();
    const QPair<const char*, const char*> knihy[] = {{"FaP", "FaP-Prijaté faktúry"},
                                                    {"FaV", "FaV-Vystav. faktúry"},
                                                    {"DoP", "DoP-Dobropis došlá -"},
                                                    {"DoV", "DoV-Vystav. Dobrop."},
                                                    {"FaZ", "FaZ-Záloh. faktúry"}};
    // The titles contain accented letters and are decoded as UTF-8. The codes are plain ASCII, for
    // which Latin-1 is enough.
    for (const auto& [kod, text] : knihy)
        box->addItem(QString::fromUtf8(text), QString::fromLatin1(kod));
    return out;
}

// The member has the name of the free function above and hides it, so the call inside needs the
// leading ::. Without it the compiler would look only at this method, which takes no arguments.
void TFKnihaFaktur::pridatZoznamDennika()
{
    try {
        static const char* const nazvy[] = {"Prijaté faktúry-", "Vystavené faktúry-", "Prijaté dobropisy-",
                                            "Vystavené dobropisy-"};
        // Both arrays are indexed by the book number less 50, so any other number has to leave
        // before that.
        if (globalDennikCislo < 50 || globalDennikCislo > 53)
            return;
        // Book 51 gives 1, hence the name "Vystavené faktúry-" followed by the mark
        // znakyKnihFaktur[1].
        const int i = globalDennikCislo - 50;
        ::pridatZoznamDennika(QString::number(globalDennikCislo), QString::fromUtf8(nazvy[i]) + znakyKnihFaktur[i],
                              QStringLiteral("False"));
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("pridatZoznamDennika"));
    }
}

void TFKnihaFaktur::editovat()
{
    if (!hasRows() || !editorDostupny())
        return;
    // Remembered before the editor opens, because the refresh may move the current row and the
    // document has to be found again by its ID.
    const qint64 id = currentValue(QStringLiteral("ID")).toLongLong();
    if (vysleFaktury()) {
        ui::FormOpeners::instance().open(kVysleFaktury, this, parametreVysleFaktury(QStringLiteral("setEditFaktura")));
    } else {
        TFAddEditKnihaFaktur editor(this);
        // Nearly all arguments are texts, so two swapped ones would still compile. The order has
        // to follow the declaration of setEdit exactly.
        editor.setEdit(int(id), text("Cislo"), text("DatumZaknihovania"), text("DatumVystav"), text("DatumZauct"),
                       text("VarSymb"), text("KonsSymb"), text("DatumPrian"), text("DatumSplat"), text("SpecSymb"),
                       text("CisloDokladu"), text("Popis"), text("Nazov"), text("Ico"), text("Dic"), text("DicDph"),
                       text("Account"), text("Code"), text("Bic"), text("Iban"), text("Zastupca"), text("Ulica"),
                       text("OrientacneCislo"), text("SupisneCislo"), text("Psc"), text("SumBezDph"),
                       text("SumSDph"), text("SumaDph"), text("Obec"), text("OldYear"), text("Zahranicne"),
                       text("Nezdanitelna"), currentValue(QStringLiteral("ObchPartn_FK")).toInt(),
                       currentValue(QStringLiteral("DennikCislo")).toInt());
        editor.execModal();
    }
    // Fetches the edited document again and then returns to it. This happens after a cancelled
    // edit too, as the result of the editor is not looked at.
    setAdsTableKnihaFakturPriEdit(id);
    locate(QStringLiteral("ID"), id);
}

void TFKnihaFaktur::duplovat()
{
    if (!hasRows() || !editorDostupny())
        return;
    // Issued documents leave their copying to the registered editor. The comparison of VAT states
    // below belongs to the received books only.
    if (vysleFaktury()) {
        ui::FormOpeners::instance().open(kVysleFaktury, this, parametreVysleFaktury(QStringLiteral("setDuplovat")));
    } else {
        // A copy is made under the VAT-payer state of today: a payer's
        // document needs its breakdown rows, a non-payer's has none.
        const QString kniha = text("DennikCislo");
        // Counted in the database under the journal and ID of the row, because the list itself
        // does not hold the breakdown rows.
        const qint64 riadky = sqlcmd::scalar(connection(),
                                             CSQLCommand::instance().getCountRozpisDPHDokladu(kniha, text("ID")))
                                  .toLongLong();
        const bool platca = CGlobalVar::instance().getIsPlatcaDPH();
        if (platca && riadky == 0) {
            ui::MessageService::instance().information(
                this, QString(),
                QStringLiteral("Nepovolená akcia!!Teraz ste DPH platiteľ a dokument bol uložený keď ste neboli "
                               "platiteľ DPH!!"));
            return;
        }
        // The opposite case, for instance a non-payer today and 2 breakdown rows. A payer with
        // rows and a non-payer without any pass both tests and reach the editor.
        if (!platca && riadky > 0) {
            ui::MessageService::instance().information(
                this, QString(),
                QStringLiteral("Nepovolená akcia!!Teraz nie ste DPH platiteľ a dokument bol uložený keď ste boli "
                               "platcom DPH!!"));
            return;
        }
        TFAddEditKnihaFaktur editor(this);
        editor.setduplovat(currentValue(QStringLiteral("ID")).toInt(), text("Cislo"), text("DatumZaknihovania"),
                           text("DatumVystav"), text("DatumZauct"), text("VarSymb"), text("KonsSymb"),
                           text("DatumPrian"), text("DatumSplat"), text("SpecSymb"), text("CisloDokladu"),
                           text("Popis"), text("Nazov"), text("Ico"), text("Dic"), text("DicDph"), text("Account"),
                           text("Code"), text("Bic"), text("Iban"), text("Zastupca"), text("Ulica"),
                           text("OrientacneCislo"), text("SupisneCislo"), text("Psc"), text("SumBezDph"),
                           text("SumSDph"), text("SumaDph"), text("Obec"), text("OldYear"), text("Zahranicne"),
                           text("Nezdanitelna"), currentValue(QStringLiteral("ObchPartn_FK")).toInt(),
                           currentValue(QStringLiteral("DennikCislo")).toInt());
        editor.execModal();
    }
    // A copy is a new document, so it is brought in by the refresh for additions, not by the one
    // for edits.
    setAdsTableKnihaFakturPriPridani();
}

void TFKnihaFaktur::vystavitVF()
{
    // Works only while the list shows advance invoices, since the final invoice is issued from the
    // current one.
    if (!globalZalohova || !hasRows() || !formularDostupny(kVysleFaktury))
        return;
    ui::FormOpeners::instance().open(kVysleFaktury, this, parametreVysleFaktury(QStringLiteral("pridelitKF")));
    // The position is taken before fullLoad replaces the rows and is put back afterwards, as is
    // done when a row disappears from the list.
    const Position position = positionAfterDelete();
    fullLoad();
    restorePosition(position);
}

// ---- delete -------------------------------------------------------------------------------------------

void TFKnihaFaktur::vymazat()
{
    try {
        // A document from the year before is refused here as well as by the disabled button, so
        // other ways to this command meet the same rule.
        if (!hasRows() || currentValue(QStringLiteral("OldYear")).toBool())
            return;
        // The three texts are copied while the row still exists. The callbacks use them later, and
        // the log entry is written after the document has been deleted.
        const QString id = text("ID");
        const QString kniha = text("DennikCislo");
        const QString cislo = text("Cislo");
        const CSQLCommand& sql = CSQLCommand::instance();
        // The first callback reports whether the document is posted, the second carries out the
        // deletion. Both capture by reference, which holds because they are run within this call.
        deleteCurrentRow(
            // Any entry naming the document, in any journal, on either side.
            [&] { return sqlcmd::scalar(connection(), sql.isZauctovaFaktura(kniha, id)).toLongLong() > 0; },
            [&] {
                // If the deletion throws, the callback ends here and no log entry claims a
                // document that is still in the table.
                TDM_AdsConn::instance().adsConnExecute2(sql.getDeleteKnihaFaktur(kniha, id));
                // Logged once the document is gone, whatever the reload does.
                const CGlobalVar& gv = CGlobalVar::instance();
                CService::logAkcii(cislo, QStringLiteral("Delete"), QStringLiteral("tbKnihFaktur-") + kniha,
                                   logClockNow().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                                   gv.getUctovanyRok(), gv.getTxtIco());
            });
    } catch (const std::exception& e) {
        rethrowWrapped(e, location("vymazat"));
    }
}

// ---- posting -----------------------------------------------------------------------------------------

bool TFKnihaFaktur::mozeZauctovat() const
{
    // Unposted (reversed too, whatever its posting date), or posted in
    // part: judged by its postings, asked of the row at hand only.
    return hasRows() && uctkniha::naZauctovanie(connection(), true, currentValue(QStringLiteral("ID")).toLongLong());
}

// Sums the VAT breakdown of the document, hands the amounts over and opens the posting form on
// top. Afterwards only this row is refreshed, as its posting state may have changed.
void TFKnihaFaktur::zauctovat()
{
    if (!mozeZauctovat())
        return;
    const qint64 id = currentValue(QStringLiteral("ID")).toLongLong();
    const int kniha = currentValue(QStringLiteral("DennikCislo")).toInt();
    {
        // The breakdown has to outlive the posting form. It is declared first, closed after the
        // modal run, and gone by the end of the block, before the row is refreshed.
        RozpisDPHDokladu rozpis(this);
        rozpis.openZoznamRozpisDPH(QString::number(kniha), QString::number(id));
        const RozpisDPHDokladu::Sumy sumy = rozpis.sumy();
        // Without breakdown rows (a non-payer's document) the base is the
        // document's own amount, not nothing.
        const double zaklad = sumy.riadkov > 0 ? sumy.zakladDane
                                               : currentValue(QStringLiteral("SumBezDph")).toDouble();
        // The amounts are handed over before the posting form is created. With no breakdown rows
        // and SumBezDph of 100 the base passed is 100.
        odovzdatNaZauctovanie(zaklad, currentValue(QStringLiteral("Zahranicne")).toBool(), sumy);
        // The screen position of the Add button, which the posting form receives as its
        // coordinates.
        const QPoint roh = BitBtn_Pridat->mapToGlobal(QPoint(0, 0));
        TFUctKniha uctKniha(this);
        uctKniha.setFromKnihaFaktur(int(id), kniha, nazovKnihy(), text("Cislo"), text("DatumZaknihovania"),
                                    text("Popis"), znakKnihy(), text("VarSymb"), roh.x(), roh.y(),
                                    QStringLiteral("TFKnihaFaktur"));
        uctKniha.execModal(this);
        rozpis.zatvorit();
    }
    setAdsTableKnihaFakturPriEdit(id);
    locate(QStringLiteral("ID"), id);
}

// ---- forms of other modules ------------------------------------------------------------------------------

void TFKnihaFaktur::vlastnost()
{
    if (hasRows() && formularDostupny(kFakturaVlastnost))
        ui::FormOpeners::instance().open(kFakturaVlastnost, this, parametreFakturaVlastnost());
}

void TFKnihaFaktur::buducorocne()
{
    if (formularDostupny(kBuducorocneFaktury))
        ui::FormOpeners::instance().open(kBuducorocneFaktury, this);
}

void TFKnihaFaktur::upomienka()
{
    // Reminders belong to issued invoices alone: credit notes in book 53 and the received books
    // leave here.
    if (!hasRows() || globalDennikCislo != 51 || !formularDostupny(kUpomienky))
        return;
    // Only an unpaid document past its due date.
    const QDate splatnost = QDate::fromString(text("DatumSplat"), QStringLiteral("dd.MM.yyyy"));
    // An empty or unreadable due date gives an invalid QDate and stops here, as does a date still
    // ahead of today.
    if (!splatnost.isValid() || CGlobalVar::instance().today() < splatnost)
        return;
    if (!neuhradena(currentRow()))
        return;
    ui::FormOpeners::instance().open(kUpomienky, this, parametreUpomienky());
}

void TFKnihaFaktur::neuhradeneFaktury()
{
    // Offered in book 50 only, as the form concerns received invoices.
    if (globalDennikCislo == 50 && formularDostupny(kNeuhradPrijateFakt))
        ui::FormOpeners::instance().open(kNeuhradPrijateFakt, this);
}

void TFKnihaFaktur::ulozNazovChr()
{
    if (!globUlozNazovChr)
        return;
    const QString file = QStringLiteral("1UlozNazovChr");
    const QString hladane = Edit_Hladanie->text();
    // Two lines go to one file, the search text through ReWriteFile and then the row's name
    // through WriteFile. Each holds the text, an equals sign and its stringToOrd form, so the
    // characters of both can be compared.
    CService::ReWriteFile(hladane + QLatin1Char('=') + CService::stringToOrd(hladane, QStringLiteral("-")), file);
    const QString nazov = text("Nazov");
    CService::WriteFile(nazov + QLatin1Char('=') + CService::stringToOrd(nazov, QStringLiteral("-")), file);
}

// ---- printing ------------------------------------------------------------------------------------------------

void TFKnihaFaktur::SpeedButton_TlacClick()
{
    if (!hasRows())
        return;
    if (globalDennikCislo == 50) {
        // The liquidation sheet of the current invoice, at once.
        tlacPouzita_ = true;
        tlacitFakturu(QStringLiteral("PrijataFaktura"));
        return;
    }
    if (vysleFaktury()) {
        // Refreshed just before the menu appears, because the number of marked rows decides which
        // form the first item needs.
        nastavitTlac();
        PopupMenu_Tlac->popup(QCursor::pos());
    }
}

void TFKnihaFaktur::tlacitFakturu(const QString& kluc)
{
    if (hasRows() && formularDostupny(kTlacoveZostavy))
        ui::FormOpeners::instance().open(kTlacoveZostavy, this, parametreTlac(kluc));
}

void TFKnihaFaktur::tlacitHromadne()
{
    if (!hasRows())
        return;
    // Several rows marked: the marked rows in one batch.
    if (getPocetOznacenych() > 1) {
        if (formularDostupny(kHromadnaTlac))
            ui::FormOpeners::instance().open(kHromadnaTlac, this, parametreHromadnaTlac());
        // Stands outside the condition: with several rows marked and no batch form, nothing is
        // printed instead of the current row alone.
        return;
    }
    // With one marked row or none, the current row is printed. Its own advance flag selects the
    // print, not the kind of list that is open.
    tlacitFakturu(currentValue(QStringLiteral("Zalohova")).toBool() ? QStringLiteral("VyslaZalohovaFaktura")
                                                                    : QStringLiteral("VyslaFaktura"));
}

// Sets the print button and its menu from the forms available, the rows and the marks. It has to
// agree with tlacitHromadne, or an enabled item would do nothing.
void TFKnihaFaktur::nastavitTlac()
{
    const bool tlac = formularDostupny(kTlacoveZostavy);
    // Two or more marked rows need the batch form, otherwise the form for single prints is enough.
    MenuItem_Faktura->setEnabled(getPocetOznacenych() > 1 ? formularDostupny(kHromadnaTlac) : tlac);
    MenuItem_FakturaQR->setEnabled(tlac);
    MenuItem_FakturaHromadna->setEnabled(formularDostupny(kHromadnaTlacRozsah));
    const bool rows = hasRows();
    // Received credit notes have no print.
    SpeedButton_Tlac->setVisible(rows && globalDennikCislo != 52);
    // Book 50 prints directly without the menu, so only the single print matters. In the other
    // books one usable item is enough, and the QR item counts only while it is visible.
    if (globalDennikCislo == 50)
        SpeedButton_Tlac->setEnabled(tlac);
    else
        SpeedButton_Tlac->setEnabled(MenuItem_Faktura->isEnabled() || MenuItem_FakturaHromadna->isEnabled()
                                     || (MenuItem_FakturaQR->isVisible() && tlac));
}

// ---- buttons and keys -------------------------------------------------------------------------------------------

void TFKnihaFaktur::buttonsUpdated()
{
    if (!MenuItem_UlozNazovChr)
        return; // the base's first calls come before the form's own parts
    const bool rows = hasRows();
    // The flag is read only when there is a row to read it from.
    const bool stary = rows && currentValue(QStringLiteral("OldYear")).toBool();
    const bool editor = editorDostupny();
    BitBtn_Pridat->setEnabled(editor);
    BitBtn_Edit->setEnabled(rows && editor);
    // A document carried over from the year before is not deleted here.
    BitBtn_Vymazat->setEnabled(rows && !stary);
    nastavitTlac();
    MenuItem_VystavitVF->setEnabled(rows && formularDostupny(kVysleFaktury));
    MenuItem_NeuhradFaktur->setEnabled(formularDostupny(kNeuhradPrijateFakt));
    MenuItem_Vlastnost->setEnabled(rows && formularDostupny(kFakturaVlastnost));
    zmenaLimitu();
}

// Returns true when the key was used up and false when it should go on to its usual handling, for
// example typing into an edit.
bool TFKnihaFaktur::formKey(QKeyEvent* event)
{
    QWidget* fokus = QApplication::focusWidget();
    // The commands of a row follow the rows shown, as the Edit button of
    // the timer does, whether or not the editor of the book is there.
    const bool riadok = hasRows();
    // Keys from the numeric pad carry a modifier of their own and are accepted too. Combinations
    // with Ctrl, Alt or Shift are not commands of this form.
    const bool akcia = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // Runs a command under the failure guard with the handler's name and reports the key as used,
    // even if the command itself found nothing to do.
    auto run = [this](const char* handler, const std::function<void()>& body) {
        guarded(body, location(handler));
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Space:
        // Space marks a row only when the grid has the focus. Anywhere else it has to stay an
        // ordinary character or press a button.
        if (fokus != grid())
            return false;
        return run("DBGridKeyDown", [this] { prepnutOznacenie(); });
    default:
        break;
    }
    // Placed after the Space case, so marking works with any modifier while the letters below need
    // a plain key.
    if (!akcia)
        return false;
    switch (event->key()) {
    case Qt::Key_D:
        if (!BitBtn_Edit->isEnabled())
            return false;
        return run("FormKeyDown", [this] { duplovat(); });
    case Qt::Key_Z:
        // This test asks the database, so it runs only when Z is pressed and is not part of
        // buttonsUpdated.
        if (!mozeZauctovat())
            return false;
        return run("FormKeyDown", [this] { zauctovat(); });
    case Qt::Key_U:
        if (!riadok)
            return false;
        // The key counts as used even when upomienka declines because of the book or the due date.
        return run("FormKeyDown", [this] { upomienka(); });
    case Qt::Key_K:
        if (!globalZalohova || !riadok)
            return false;
        return run("FormKeyDown", [this] { vystavitVF(); });
    case Qt::Key_T:
        // isHidden tells whether the button itself was hidden, as nastavitTlac does for an empty
        // list and for book 52.
        if (SpeedButton_Tlac->isHidden() || !SpeedButton_Tlac->isEnabled())
            return false;
        if (globalDennikCislo == 50 && tlacPouzita_)
            return false;
        // Goes through the button, so the key takes the same path as the mouse, menu included.
        SpeedButton_Tlac->click();
        return true;
    case Qt::Key_V:
        if (!riadok)
            return false;
        return run("FormKeyDown", [this] { vlastnost(); });
    case Qt::Key_B:
        // The only letter here that needs neither a row nor an enabled button; buducorocne checks
        // the form itself.
        return run("FormKeyDown", [this] { buducorocne(); });
    default:
        return false;
    }
}
