/*
 * Shows one invoice, given by its book number and ID, in three grids: its own row with the
 * partner, the journal entries that post it, and the entries that pay or offset it. Each grid
 * reads a temporary work table that is released, created, filled, indexed and put under a model in
 * that order. The book selects a row of conditions in a constant table, and the ID is put into
 * them when the query is built. Closing saves the column widths and releases the tables once,
 * whether the dialog or the destructor gets there first.
 */
#include "TFFakturaVlastnost.h"

#include "ControlTempTableU.h"
#include "DataModule_Ads.h"
#include "DbCondition.h"
#include "DbQuery.h"
#include "DbStatement.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "ListForm.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "SQLCommandU.h"
#include "SettingsU.h"
#include "TFVybratZKnihaFaktur.h"
#include "WorkTableMerge.h"
#include "WorkTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace {

// One file per grid: the two journal grids have the same columns, yet their widths are kept apart.
const QString kFakturaWidths = QStringLiteral("TbFakturaColmunwidth.ini");
const QString kZauctovanieWidths = QStringLiteral("TbZauctovanieColmunwidth.ini");
const QString kUhradaWidths = QStringLiteral("TbUhradaColmunwidth.ini");

db::Connection& connection()
{
    return TDM_AdsConn::instance().getAdsConnection();
}

QString location(const char* method)
{
    return QStringLiteral("TFFakturaVlastnost.") + QLatin1String(method);
}

// One term of a condition over tbUctovDennik; value -1 stands for the invoice's ID.
struct Term {
    const char* column;
    bool notEqual;
    int value;
};
// Marks the place of the ID in the constant table, as the ID is known only at run time. It must
// differ from each literal a term compares with; the book numbers 50 to 53 do.
constexpr int kId = -1;

// The conditions of one book. The array sizes are fixed and podmienka walks through each element,
// so a shorter initialiser would leave a term with a null column name. The offsets need four terms
// because they name both books of the entry, the credit note's on one side and the invoice's on
// the other.
struct Podmienky {
    int kniha;
    Term zauctovanie[3];
    Term uhrada1[3];
    Term uhrada2[4];
};

// Per book: the postings are the entries of the book's own journal naming
// the invoice on its posting side; the payments the entries of any other
// journal naming it on its paying side, and the offsets of a credit note of
// the same direction against it.
const Podmienky kPodmienky[] = {
    {50,
     {{"Dennik_FK", false, 50}, {"Pr_FaktKnih", false, 50}, {"Pr_Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 50}, {"FaktKnih", false, 50}, {"Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 50}, {"FaktKnih", false, 52}, {"Pr_FaktKnih", false, 50}, {"Pr_Fakt_FK", false, kId}}},
    {51,
     {{"Dennik_FK", false, 51}, {"FaktKnih", false, 51}, {"Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 51}, {"Pr_FaktKnih", false, 51}, {"Pr_Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 51}, {"Pr_FaktKnih", false, 53}, {"FaktKnih", false, 51}, {"Fakt_FK", false, kId}}},
    {52,
     {{"Dennik_FK", false, 52}, {"Pr_FaktKnih", false, 52}, {"Pr_Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 52}, {"FaktKnih", false, 52}, {"Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 52}, {"FaktKnih", false, 50}, {"Pr_FaktKnih", false, 52}, {"Pr_Fakt_FK", false, kId}}},
    {53,
     {{"Dennik_FK", false, 53}, {"FaktKnih", false, 53}, {"Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 53}, {"Pr_FaktKnih", false, 53}, {"Pr_Fakt_FK", false, kId}},
     {{"Dennik_FK", true, 53}, {"Pr_FaktKnih", false, 51}, {"FaktKnih", false, 53}, {"Fakt_FK", false, kId}}},
};

// Returns a pointer into the constant table, or null for a number outside 50 to 53. Callers treat
// null as "no rows", so a new book needs its own entry in kPodmienky before anything shows for it.
const Podmienky* podmienky(int kniha)
{
    for (const Podmienky& p : kPodmienky)
        if (p.kniha == kniha)
            return &p;
    return nullptr;
}

// Builds the condition from the terms in their order, taking the array length from its type so
// that three and four terms share the code. For the postings of book 51 and ID 1234 it adds
// Dennik_FK = 51, FaktKnih = 51 and Fakt_FK = 1234, the last one from kId.
template <std::size_t N>
db::Condition podmienka(const Term (&terms)[N], qint64 id)
{
    db::Condition c;
    for (const Term& t : terms)
        c.add(QString::fromLatin1(t.column), t.notEqual ? db::Condition::Op::NotEqual : db::Condition::Op::Equal,
              t.value == kId ? QVariant(id) : QVariant(t.value));
    return c;
}

// Reads an ID handed over as text: " 123 " gives 123, while an empty, non-numeric or overflowing
// text gives no value. The result is kept apart from 0, which is a number like others here.
std::optional<qint64> cislo(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// The forty journal columns with their titles (nullptr: the field's name).
struct Stlpec {
    const char* field;
    const char* title;
};

// Looked up by field name, so the order here does not set the order of the columns. Titles repeat
// for the two sides of an entry ("FaK", "Var.Symbol"), so code has to find a column by its field
// and not by its title.
const Stlpec kJournal[] = {
    {"SelectZoznam", "     "}, {"ID", "ID"}, {"Dennik_FK", "Dennik_FK"}, {"zdNazov", "Denník"},
    {"Uct_UctOsn_FK", nullptr}, {"Pr_UctOsn_FK", nullptr}, {"CisloSort", "Denník číslo"},
    {"Cislo", "Dokl.číslo."}, {"Datum", "Dátum    "}, {"Popis", "Popis                      "},
    {"PredkTyp_FK", "Predk. Typ"}, {"MaDatSUAU", "MáDať  "}, {"FaktKnih", "FaK"}, {"FaktKnihCislo", nullptr},
    {"VarSymb", "Var.Symbol"}, {"Fakt_FK", nullptr}, {"DalSUAU", "Dal     "}, {"Pr_FaktKnih", "FaK"},
    {"PrFaktKnihCislo", nullptr}, {"Pr_VarSymb", "Var.Symbol"}, {"Pr_Fakt_FK", nullptr},
    {"Ciastka", "        Čiastka"}, {"CezKniha", nullptr}, {"HS", "HS "}, {"Prg", "Prog"}, {"PodPrg", "PodP"},
    {"Prj", "Prj"}, {"DruhClen", "D"}, {"Zdr", "Zdr "}, {"Kap", "K"}, {"Odd", "Od"}, {"Skup", "S"},
    {"Tried", "T"}, {"PodTr", "Tp"}, {"Pol", "Pol"}, {"PodP", "PodP"}, {"DoplRozl", "R"},
    {"Plnenie", "    Plnenie"}, {"UctNaMesiac_FK", nullptr}, {"CiastkaFloat", nullptr},
};

// Hidden in both journal grids whatever the settings say. The columns stay in the model, so their
// values can still be read from a row.
const QStringList kSkryte{QStringLiteral("ID"),          QStringLiteral("Dennik_FK"),      QStringLiteral("Uct_UctOsn_FK"),
                          QStringLiteral("Pr_UctOsn_FK"), QStringLiteral("UctNaMesiac_FK"), QStringLiteral("CezKniha"),
                          QStringLiteral("FaktKnihCislo"), QStringLiteral("PrFaktKnihCislo"), QStringLiteral("SelectZoznam"),
                          QStringLiteral("Fakt_FK"),     QStringLiteral("Pr_Fakt_FK"),     QStringLiteral("CisloSort"),
                          QStringLiteral("CiastkaFloat")};
// Hidden only when the budget setting is off; see setJournalGrid.
const QStringList kRozpoctove{QStringLiteral("Prg"),   QStringLiteral("PodPrg"), QStringLiteral("Prj"),
                              QStringLiteral("DruhClen"), QStringLiteral("Zdr"), QStringLiteral("Kap"),
                              QStringLiteral("Odd"),   QStringLiteral("Skup"),   QStringLiteral("Tried"),
                              QStringLiteral("PodTr"), QStringLiteral("Pol"),    QStringLiteral("PodP"),
                              QStringLiteral("DoplRozl"), QStringLiteral("Plnenie")};
// This list works the other way round from the two above: it names what is shown. A column added
// to the invoice table stays hidden until it is listed here, while one added to the journal table
// shows until it is listed as hidden.
const QStringList kFakturaViditelne{
    QStringLiteral("Cislo"),    QStringLiteral("DatumVystav"), QStringLiteral("DatVyhot"), QStringLiteral("DatumSplat"),
    QStringLiteral("DatumZauct"), QStringLiteral("SumSDph"),   QStringLiteral("VarSymb"),  QStringLiteral("KonsSymb"),
    QStringLiteral("Popis"),    QStringLiteral("Nazov"),       QStringLiteral("Ico"),      QStringLiteral("Obec"),
    QStringLiteral("SpecSymb")};

// A field without a title, or missing from the table, is shown under its own name, so a new column
// still gets a readable header.
QString journalTitle(const QString& field)
{
    for (const Stlpec& s : kJournal)
        if (field == QLatin1String(s.field))
            return s.title ? QString::fromUtf8(s.title) : field;
    return field;
}

ui::ListGrid* novyGrid(QWidget* parent, const char* name)
{
    auto* g = new ui::ListGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setEnterActivates(false);
    return g;
}

} // namespace

TFFakturaVlastnost::TFFakturaVlastnost(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FFakturaVlastnost"));
    setWindowTitle(QString());
    resize(921, 590);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Adds a bold caption and the grid below it. Only the grid gets a stretch factor, the same for
    // each call, so the three grids share the spare height while the captions keep their own.
    const auto cast = [this, layout](const char* labelName, const QString& text, const char* gridName) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(labelName));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        layout->addWidget(l);
        ui::ListGrid* g = novyGrid(this, gridName);
        layout->addWidget(g, 1);
        return g;
    };
    DBGrid_Faktura = cast("Label_Faktura", QStringLiteral("Údaje - Zaknihovanie"), "DBGrid_Faktura");
    DBGrid_Zauctovanie = cast("Label_Zauctovanie", QStringLiteral("Údaje - Zaúčtovanie"), "DBGrid_Zauctovanie");
    DBGrid_Uhrada = cast("Label_Uhrada", QStringLiteral("Údaje - Úhrada"), "DBGrid_Uhrada");
    // Centred on the window that opens it.
    if (parent && parent->window())
        move(parent->window()->geometry().center() - rect().center());
}

// Does the work only if done has not run, for instance when loading threw before the dialog was
// shown. The grids still exist here, because child widgets are deleted after this body. An
// exception must not leave a destructor, as that would end the program.
TFFakturaVlastnost::~TFFakturaVlastnost()
{
    try {
        zatvorit();
    } catch (const std::exception&) {
        // The tables go with the connection.
    }
}

ui::FormResult TFFakturaVlastnost::otvorit(QWidget* owner, const QStringList& args)
{
    // The arguments are the book number and the ID, in that order. A missing or unreadable book
    // number becomes 0, which matches no conditions, so the grids open empty.
    TFFakturaVlastnost form(owner);
    form.setDennikCisloID(args.value(0).toInt(), args.value(1));
    ui::MessageService::instance().execDialog(form, form.objectName(), QString());
    return {};
}

// Stores the key first, since the three methods below read it from the members. Each of them
// releases its previous table, so another invoice can be loaded into the same form as long as it
// has not been closed: zatvorene_ is not reset here. An exception from one method leaves the
// following ones unrun.
void TFFakturaVlastnost::setDennikCisloID(int dennikCislo, const QString& ID)
{
    globaldennikCislo = dennikCislo;
    globalID = ID;
    createAdsTableKnihaFaktur();
    createAdsTableUctDennik();
    createAdsTableUhrada();
}

// The model reads the work table, so it is taken off the grid and deleted before the table goes.
// On the first load the grid has no model and that step is skipped. The table pointer comes by
// reference, so the release works on the member itself and not on a copy.
void TFFakturaVlastnost::uvolnit(ui::ListGrid* grid, WorkTable*& table, const QString& indexFile)
{
    if (QAbstractItemModel* m = grid->model()) {
        grid->setModel(nullptr);
        delete m;
    }
    worktable::releaseTable(table, indexFile);
}

void TFFakturaVlastnost::createAdsTableKnihaFaktur()
{
    CGlobalVar& gv = CGlobalVar::instance();
    try {
        uvolnit(DBGrid_Faktura, AdsTableKnihaFaktur, gv.getFaktVlastnostFakturaIndexFileName());
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        AdsTableKnihaFaktur = ctt.CreateAdsTableKnihaFaktur(conn, this, gv.getTempFaktVlastnostFakturaAdsTableName());
        const std::optional<qint64> id = cislo(globalID);
        // The conditions serve here only to check that the book is known. The query asks for the
        // book as well as the ID, so an ID belonging to another book finds no row. In either case
        // the work table exists but is empty, and the grid still shows its headers.
        if (id && podmienky(globaldennikCislo)) {
            // The partner is joined on the left: an invoice without one shows too.
            db::Query query = sqlcmd::openQuery(
                conn,
                db::Statement{QStringLiteral(
                                  "SELECT kf.ID, kf.DennikCislo, kf.Cislo, kf.DatumZaknihovania, kf.DatumPrian,"
                                  " kf.DatumVystav, kf.DatumDodania, kf.DatVyhot, kf.DatumSplat, kf.DatumZauct,"
                                  " kf.SumBezDph, kf.SumaDph, kf.SumSDph, kf.VarSymb, kf.CisloDokladu, kf.KonsSymb,"
                                  " kf.CisloObjednavky, kf.Popis, kf.Storno, kf.Zalohova, kf.ObchPartn_FK,"
                                  " kf.DodaciListCislo, kf.FormaUhrady, kf.HoreText, kf.DoleText,"
                                  " kf.VystavilPriezviskoMeno, kf.VystavilTelefon, kf.OldYear, kf.Zahranicne,"
                                  " kf.Nezdanitelna, kf.SpecSymb, op.Nazov, op.Ico, op.Dic, op.Account, op.Code,"
                                  " op.DicDph, op.Zastupca, op.Ulica, op.OrientacneCislo, op.SupisneCislo, op.Psc,"
                                  " op.Obec, op.Bic, op.Iban, NULL AS Uhrada, NULL AS UctCislo, NULL AS Dennik_FK,"
                                  " NULL AS Datum"
                                  " FROM tbKnihFaktur kf LEFT JOIN tbObchPart op ON op.ID = kf.ObchPartn_FK"
                                  " WHERE kf.DennikCislo = ? AND kf.ID = ?"),
                              {globaldennikCislo, *id},
                              {}});
            ctt.setAdsTableKnihaFaktur(query, AdsTableKnihaFaktur);
        }
        const QString tabulka = AdsTableKnihaFaktur->tableName();
        // Built once the row is in, on the same field that the model below orders by; the two have
        // to be changed together.
        ui::createIndex(conn, tabulka, gv.getFaktVlastnostFakturaIndexFileName(), QStringLiteral("Cislo"),
                        {{QStringLiteral("Cislo")}});
        auto* model = new ui::WorkTableModel(conn, tabulka, {{QStringLiteral("Cislo")}}, DBGrid_Faktura);
        model->setDisplayFormats(AdsTableKnihaFaktur->displayFormats());
        DBGrid_Faktura->setModel(model);
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString field = model->fieldName(c);
            model->setHeaderData(c, Qt::Horizontal, TFVybratZKnihaFaktur::titulStlpca(field));
            DBGrid_Faktura->setColumnHidden(c, !kFakturaViditelne.contains(field));
            if (field == QLatin1String("SumSDph"))
                model->setColumnAlignment(c, Qt::AlignRight);
        }
        DBGrid_Faktura->setSortedFields({QStringLiteral("Cislo")});
        // Comes after setModel, as the header has no sections to size until the grid has a model.
        ui::readColumnWidths(DBGrid_Faktura, kFakturaWidths);
        // An empty table has no row 0 to select. The current cell is put in a column that is
        // shown.
        if (model->rowCount() > 0)
            DBGrid_Faktura->setCurrentIndex(model->index(0, model->fieldIndex(QStringLiteral("Cislo"))));
    } catch (const std::exception& e) {
        // Callers get an Exception whatever was thrown; the original class name is kept only in
        // the text, followed by the method.
        throw Exception(platform::exceptionMessage(e) + QLatin1Char(' ') + platform::exceptionClassName(e)
                        + QStringLiteral(" -TFFakturaVlastnost.createAdsTableKnihaFaktur>> "));
    }
}

// Finishes a journal grid whose table is already filled: index, model, titles, hidden columns and
// widths. With platby the journal's name is shown, because payments come from journals other than
// the book's own and the name tells them apart. Postings all come from one journal, so there the
// column would repeat itself.
void TFFakturaVlastnost::setJournalGrid(ui::ListGrid* grid, WorkTable* table, const QString& indexFile,
                                        const QString& widthFile, bool platby)
{
    db::Connection& conn = connection();
    const QString tabulka = table->tableName();
    // Entries are ordered by number, and those with the same number by date. The index and the
    // model share this list, and setSortedFields below names the same two fields.
    const QList<ui::OrderTerm> poradie{{QStringLiteral("Cislo")}, {QStringLiteral("Datum")}};
    ui::createIndex(conn, tabulka, indexFile, QStringLiteral("CisloDatum"), poradie);
    auto* model = new ui::WorkTableModel(conn, tabulka, poradie, grid);
    model->setDisplayFormats(table->displayFormats());
    grid->setModel(model);
    // Only the exact text "False" turns the budget columns off; any other value leaves them on.
    const bool rozpocet = CSettings::read(settings::rozpoctom) != QLatin1String("False");
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString field = model->fieldName(c);
        model->setHeaderData(c, Qt::Horizontal, journalTitle(field));
        // ID is hidden either way, Prg only without the budget setting, and Ciastka stays visible
        // in both cases.
        bool skryty = kSkryte.contains(field) || (!rozpocet && kRozpoctove.contains(field));
        if (!platby && field == QLatin1String("zdNazov"))
            skryty = true;
        grid->setColumnHidden(c, skryty);
        if (field == QLatin1String("Ciastka") || field == QLatin1String("Plnenie"))
            model->setColumnAlignment(c, Qt::AlignRight);
    }
    grid->setSortedFields({QStringLiteral("Cislo"), QStringLiteral("Datum")});
    ui::readColumnWidths(grid, widthFile);
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, model->fieldIndex(QStringLiteral("Cislo"))));
}

void TFFakturaVlastnost::createAdsTableUctDennik()
{
    CGlobalVar& gv = CGlobalVar::instance();
    try {
        uvolnit(DBGrid_Zauctovanie, AdsTableZauctovanie, gv.getFaktVlastnostZauctovanieIndexFileName());
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        AdsTableZauctovanie = ctt.CreateAdsTableUctDennik(conn, this, gv.getTempFaktVlastnostZauctovanieAdsTableName());
        const std::optional<qint64> id = cislo(globalID);
        // Without a known book or a readable ID nothing is queried, but the empty table still goes
        // to setJournalGrid below, so the grid keeps its headers.
        if (const Podmienky* p = podmienky(globaldennikCislo); p && id) {
            db::Query query = sqlcmd::openQuery(conn, CSQLCommand::instance().getZuctovanieAleboUhradaFakturFromUctovDennikBy(
                                                          podmienka(p->zauctovanie, *id)));
            ctt.setAdsTableUctDennik(query, AdsTableZauctovanie);
        }
        setJournalGrid(DBGrid_Zauctovanie, AdsTableZauctovanie, gv.getFaktVlastnostZauctovanieIndexFileName(),
                       kZauctovanieWidths, false);
    } catch (const std::exception& e) {
        throw Exception(platform::exceptionMessage(e) + QLatin1Char(' ') + platform::exceptionClassName(e)
                        + QStringLiteral(" - ") + location("createAdsTableUctDennik") + QStringLiteral(">> "));
    }
}

// Collects the payments from two queries into one table. For book 50 and ID 7 the first asks for
// FaktKnih = 50 and Fakt_FK = 7, the second for FaktKnih = 52, Pr_FaktKnih = 50 and Pr_Fakt_FK =
// 7, both outside journal 50.
void TFFakturaVlastnost::createAdsTableUhrada()
{
    CGlobalVar& gv = CGlobalVar::instance();
    try {
        uvolnit(DBGrid_Uhrada, AdsTableUhrada, gv.getFaktVlastnostUhradaIndexFileName());
        db::Connection& conn = connection();
        CControlTempTable& ctt = CControlTempTable::instance();
        AdsTableUhrada = ctt.CreateAdsTableUctDennik(conn, this, gv.getTempFaktVlastnostUhradaAdsTableName());
        const std::optional<qint64> id = cislo(globalID);
        if (const Podmienky* p = podmienky(globaldennikCislo); p && id) {
            // The payments and the offsets against a credit note, one after the other.
            const CSQLCommand& sql = CSQLCommand::instance();
            // The two conditions want different books in the same column, 50 against 52 in the
            // example above, so no entry can match both and be listed twice. The other books keep
            // this rule too, and a changed condition has to keep it.
            for (const db::Condition& c : {podmienka(p->uhrada1, *id), podmienka(p->uhrada2, *id)}) {
                db::Query query = sqlcmd::openQuery(conn, sql.getZuctovanieAleboUhradaFakturFromUctovDennikBy(c));
                ctt.setAdsTableUctDennik(query, AdsTableUhrada);
            }
        }
        setJournalGrid(DBGrid_Uhrada, AdsTableUhrada, gv.getFaktVlastnostUhradaIndexFileName(), kUhradaWidths, true);
    } catch (const std::exception& e) {
        throw Exception(platform::exceptionMessage(e) + QLatin1Char(' ') + platform::exceptionClassName(e)
                        + QStringLiteral(" - TFFakturaVlastnost.createAdsTableUhrada>> "));
    }
}

// Escape goes through reject, which calls done, so the widths are saved and the tables released as
// with any other close.
void TFFakturaVlastnost::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// An error while saving or releasing is shown and not passed on, so the dialog still closes with
// its result.
void TFFakturaVlastnost::done(int result)
{
    try {
        zatvorit();
    } catch (const std::exception& e) {
        showErrorBox(platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e)
                         + QStringLiteral(" >>TFFakturaVlastnost.FormClose"),
                     QStringLiteral("???"), this);
    }
    QDialog::done(result);
}

void TFFakturaVlastnost::zatvorit()
{
    if (zatvorene_)
        return;
    // Set before the work starts: if a step below throws, the destructor's later call returns at
    // once and does not repeat it.
    zatvorene_ = true;
    CGlobalVar& gv = CGlobalVar::instance();
    // The widths are written before the releases below, because uvolnit takes the model off the
    // grid and the columns go with it. A null table pointer means that grid was not loaded, so its
    // stored widths are left as they are.
    if (AdsTableKnihaFaktur)
        ui::writeColumnWidths(DBGrid_Faktura, kFakturaWidths);
    if (AdsTableZauctovanie)
        ui::writeColumnWidths(DBGrid_Zauctovanie, kZauctovanieWidths);
    if (AdsTableUhrada)
        ui::writeColumnWidths(DBGrid_Uhrada, kUhradaWidths);
    uvolnit(DBGrid_Faktura, AdsTableKnihaFaktur, gv.getFaktVlastnostFakturaIndexFileName());
    uvolnit(DBGrid_Zauctovanie, AdsTableZauctovanie, gv.getFaktVlastnostZauctovanieIndexFileName());
    uvolnit(DBGrid_Uhrada, AdsTableUhrada, gv.getFaktVlastnostUhradaIndexFileName());
}
