/*
 * Prints a range of issued invoices of one book as a single report. The form fills its two number
 * boxes from the database, checks and counts the range, and starts a worker that runs beside the
 * window. The worker copies the form's values in one step, puts the invoice IDs into a temporary
 * table in print order, checks the payment codes in one pass and then has tlacit build the report
 * and open the preview or the designer. Everything that touches widgets goes through Synchronize,
 * and stopping works by the flag prerusit, which the form sets and the worker tests between steps.
 * Whether the job ends, is stopped or fails, naVolno unlocks the form again.
 */
#include "HromadnaTlac.h"
#include "TlacoveZostavyInternal.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "FormTexts.h"
#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "ProgramInfo.h"
#include "QRCodeStringU.h"
#include "Report.h"
#include "ReportData.h"
#include "ReportWindows.h"
#include "SQLCommandBase.h"
#include "SQLCommandU.h"
#include "WorkTableU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kNazov = QStringLiteral("TFTlacoveZostavyHromadnaTlac");

QString iniRozsahu()
{
    return platform::programPath(QStringLiteral("INI/TlacHromadSettings.ini"));
}

QString sekciaTlace()
{
    // The form's constructor reads the page and copies settings from this section and tlacit
    // writes them back, so both must build the name here.
    return CGlobalVar::instance().getTxtIco() + QStringLiteral("HromTlacVyslaFaktura");
}

// A bound of the range: digits only, at most 18 of them.
std::optional<qint64> hranica(const QString& text)
{
    // Eighteen digits always fit a qint64, whose largest value has 19, so toLongLong cannot
    // overflow. "007" gives 7, while an empty text, "-5" or "12a" gives nothing. The pattern ends
    // in \z because $ would also accept a line break after the digits.
    static const QRegularExpression cislice(QStringLiteral("^[0-9]{1,18}\\z"));
    if (!cislice.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// The invoices of the book as the lists show them: book 54 is the advance
// invoices of book 51; without the old-year flag the carried-over ones are left out.
QString filterFaktur(int kniha, bool oldYear, QVariantList& hodnoty)
{
    // The values are appended in the order of the question marks in the text below, so hodnoty
    // must hold nothing for later conditions yet. Book 54 binds 51 and 1, book 51 binds 51 and 0;
    // a missing Zalohova counts as 0.
    hodnoty << (kniha == 54 ? 51 : kniha) << (kniha == 54 ? 1 : 0);
    return QStringLiteral("kf.DennikCislo = ? AND coalesce(kf.Zalohova, 0) = ? AND ")
        + (oldYear ? QStringLiteral("kf.OldYear IN (0, 1)") : QStringLiteral("kf.OldYear = 0"));
}

QString filterRozsahu(int kniha, bool oldYear, qint64 od, qint64 po, QVariantList& hodnoty)
{
    // filterFaktur has to run first: its two values stand before the bounds, giving the order
    // book, advance flag, od, po. Both bounds belong to the range, and they are compared as
    // numbers, so 9 to 10 holds two numbers.
    const QString filter = filterFaktur(kniha, oldYear, hodnoty);
    hodnoty << od << po;
    return filter + QStringLiteral(" AND CAST(kf.Cislo AS INTEGER) BETWEEN ? AND ?");
}

// The header statement of one invoice, its ID bound last as "kf.ID = ?",
// made one of every invoice of the ID table in the table's order: the table
// drives the reading, so the rows come without a sort that would hold them all.
db::Statement vPoradi(db::Statement st, const QString& idTabulka)
{
    const QString jedna = QStringLiteral("kf.ID = ?");
    const QString zdroj = QStringLiteral("FROM tbKnihFaktur kf");
    // The rewriting below is plain text replacement, so it is refused unless each pattern occurs
    // exactly once and there is a bound value to take off. With two matches a subquery could be
    // changed along with the main query.
    if (st.sql.count(jedna) != 1 || st.sql.count(zdroj) != 1 || st.positional.isEmpty())
        throw Exception(QStringLiteral("Príkaz faktúry nemá podmienku „%1“.").arg(jedna));
    // CROSS JOIN keeps the ID table the outer loop.
    st.sql.replace(zdroj, QStringLiteral("FROM temp.") + db::quoteIdentifier(idTabulka)
                              + QStringLiteral(" t CROSS JOIN tbKnihFaktur kf"));
    st.sql.replace(jedna, QStringLiteral("kf.ID = t.ID"));
    // The order is appended at the very end, so the statement passed in must not have an ORDER BY
    // or LIMIT of its own. "FROM tbKnihFaktur kf WHERE kf.ID = ?" becomes "FROM temp.x t CROSS
    // JOIN tbKnihFaktur kf WHERE kf.ID = t.ID ORDER BY t.Poradie".
    st.sql += QStringLiteral(" ORDER BY t.Poradie");
    // The question mark of the ID is gone, so its value must go too; this is right only while the
    // ID is the last one bound.
    st.positional.removeLast();
    return st;
}

// The temporary table of the job's invoice IDs, dropped with the job.
class TabulkaId {
public:
    TabulkaId(db::Connection& c) : c_(c), name_(worktable::stampedName(QStringLiteral("#HromTlacFaktury")))
    {
        // Poradie is an INTEGER PRIMARY KEY, so SQLite numbers the rows itself as they are
        // inserted, and the order of the insert becomes the order of printing.
        c_.exec(QStringLiteral("CREATE TEMP TABLE ") + db::quoteIdentifier(name_) + QStringLiteral(" (Poradie INTEGER PRIMARY KEY, ID INTEGER NOT NULL)"));
    }
    ~TabulkaId()
    {
        // The destructor may run while another exception is on its way; one more leaving it would
        // end the program. The temp. prefix keeps the drop away from a table of the same name in
        // the main database.
        try {
            c_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + db::quoteIdentifier(name_));
        } catch (...) {
            // The job's own failure is the one reported.
        }
    }
    const QString& name() const { return name_; }

private:
    // Held by reference: the connection must outlive this object, whose destructor still uses it.
    db::Connection& c_;
    QString name_;
};

} // namespace

// ---- the form ------------------------------------------------------------------------------------

TFTlacoveZostavyHromadnaTlac::TFTlacoveZostavyHromadnaTlac(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(kNazov);
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* v = new QVBoxLayout(this);
    Label_StavSpracovania = named(new QLabel(QStringLiteral("Hromadná tlač"), this), "Label_StavSpracovania");
    Label2 = named(new QLabel(QStringLiteral("Vystavené faktúry"), this), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Fartúry"), this), "Label3");
    v->addWidget(Label_StavSpracovania);
    v->addWidget(Label2);
    v->addWidget(Label3);
    auto* g = new QGridLayout;
    v->addLayout(g);
    // Builds one bound of the range: label, editable box and their wiring. The label and box
    // arrive as references to the members, so the call also sets them.
    const auto cisla = [&](QLabel*& label, QComboBox*& box, const QString& text, const char* labelName,
                           const char* boxName, int row) {
        label = named(new QLabel(text, this), labelName);
        box = named(new QComboBox(this), boxName);
        box->setEditable(true);
        box->lineEdit()->setMaxLength(10);
        box->setInsertPolicy(QComboBox::NoInsert);
        // Focus and keys of an editable box go to its inner line edit, so the filter sits there;
        // eventFilter finds the box again through the edit's parent.
        box->lineEdit()->installEventFilter(this);
        connect(box, &QComboBox::editTextChanged, this, [this] { vypocitatPocet(); });
        g->addWidget(label, row, 0);
        g->addWidget(box, row, 1);
    };
    cisla(Label_FaVOd, ComboBox_FaktCisloOd, QStringLiteral("Od:"), "Label_FaVOd", "ComboBox_FaktCisloOd", 0);
    cisla(Label_FaVDo, ComboBox_FaktCisloDo, QStringLiteral("Do:"), "Label_FaVDo", "ComboBox_FaktCisloDo", 1);
    Label_PocetZost = named(new QLabel(QStringLiteral("Počet:"), this), "Label_PocetZost");
    Label_PocetZost->installEventFilter(this);
    Label_Vytlacene = named(new QLabel(QStringLiteral("Vytlačené:0000"), this), "Label_Vytlacene");
    g->addWidget(Label_PocetZost, 2, 0);
    g->addWidget(Label_Vytlacene, 2, 1);
    Label_Copies = named(new QLabel(QStringLiteral("Počet kópií: "), this), "Label_Copies");
    Edit_Copies = named(new QLineEdit(this), "Edit_Copies");
    Edit_Copies->setMaxLength(2);
    g->addWidget(Label_Copies, 3, 0);
    g->addWidget(Edit_Copies, 3, 1);
    CheckBox_NewPage = named(new QCheckBox(QStringLiteral("Pridať prázdnu stranu: "), this), "CheckBox_NewPage");
    g->addWidget(CheckBox_NewPage, 4, 0, 1, 2);
    Label_WitQrCod = named(new QLabel(QStringLiteral("S QRCode:"), this), "Label_WitQrCod");
    ComboBox_WitQrCod = named(new QComboBox(this), "ComboBox_WitQrCod");
    ComboBox_WitQrCod->addItems({QStringLiteral("Áno"), QStringLiteral("Nie")});
    ComboBox_WitQrCod->setCurrentIndex(1);
    g->addWidget(Label_WitQrCod, 5, 0);
    g->addWidget(ComboBox_WitQrCod, 5, 1);
    Label_FaVVelkostPisma = named(new QLabel(QStringLiteral("Rozpis veľkosť písma:"), this), "Label_FaVVelkostPisma");
    ComboBox_FaVVelkostPisma = named(new QComboBox(this), "ComboBox_FaVVelkostPisma");
    ComboBox_FaVVelkostPisma->setEditable(true);
    for (const char* size : {"1",  "2",  "4",  "6",  "8",  "9",  "10", "12", "14", "16", "18", "20", "22",
                             "24", "26", "28", "30", "32", "34", "36", "38", "40", "45", "50", "55", "60"})
        ComboBox_FaVVelkostPisma->addItem(QLatin1String(size));
    ComboBox_FaVVelkostPisma->setCurrentText(QStringLiteral("12"));
    g->addWidget(Label_FaVVelkostPisma, 6, 0);
    g->addWidget(ComboBox_FaVVelkostPisma, 6, 1);
    CheckBox_ReportEdit = named(new QCheckBox(QStringLiteral("Edit"), this), "CheckBox_ReportEdit");
    g->addWidget(CheckBox_ReportEdit, 7, 0, 1, 2);
    auto* h = new QHBoxLayout;
    v->addLayout(h);
    Button1 = named(new QPushButton(QStringLiteral("Tlač"), this), "Button1");
    BitBtn_Cancel = named(new QPushButton(QStringLiteral("Koniec"), this), "BitBtn_Cancel");
    h->addWidget(Button1);
    h->addWidget(BitBtn_Cancel);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, [this] { reject(); });

    const ini::IniFile ini(tlac::tlacDateIniPath());
    // These two settings are written back by tlacit, and there only in the variant without VAT and
    // without codes. With nothing stored the page box is unticked and the copies are 2.
    CheckBox_NewPage->setChecked(ini.readString(sekciaTlace(), QStringLiteral("setNewPage"), QStringLiteral("0"))
                                 == QLatin1String("1"));
    Edit_Copies->setText(ini.readString(sekciaTlace(), QStringLiteral("setCopies"), QStringLiteral("2")));
    // Hiding the box does not reset it: the job still reads its state, as loaded from the INI file
    // above.
    if (CGlobalVar::instance().getIsIcoEqualsWithPirsonelIco())
        CheckBox_NewPage->setVisible(false);
}

TFTlacoveZostavyHromadnaTlac::~TFTlacoveZostavyHromadnaTlac()
{
    // A job still running uses the form: it ends first.
    if (worker_) {
        // The flag makes the job leave its loop early. The wait has to go on serving events,
        // because the job may itself be waiting in Synchronize for this thread. All this happens
        // in the destructor's body, while the widgets the job reads still exist.
        worker_->prerusit = true;
        ui::waitServingEvents(worker_);
    }
}

ui::FormResult TFTlacoveZostavyHromadnaTlac::otvorit(QWidget* owner, const QStringList& args)
{
    TFTlacoveZostavyHromadnaTlac form(owner);
    // The first argument is the book, 51 when it is no whole number; the second turns the old-year
    // flag on only when it is exactly "True".
    const std::optional<qint64> kniha = sqlcmd::wholeNumber(args.value(0));
    form.setTlacParameters(kniha ? int(*kniha) : 51, args.value(1) == QLatin1String("True"));
    if (owner)
        form.move(owner->window()->geometry().center() - form.rect().center());
    ui::MessageService::instance().execDialog(form, kNazov, args.join(QLatin1Char(' ')));
    return {};
}

QString TFTlacoveZostavyHromadnaTlac::sekciaRozsahu(const char* koniec) const
{
    // The book is part of the section, so each book remembers its own range. Book 54 keeps its
    // number here and does not share the range of 51, although its invoices are read from that
    // book.
    return CGlobalVar::instance().getTxtIco() + QString::number(dennikCislo_) + QLatin1String(koniec);
}

void TFTlacoveZostavyHromadnaTlac::nacitatRozsah(QString& od, QString& po) const
{
    // With no file, half a pair or a failure, od and po keep the caller's values. A failure is
    // shown and not thrown, so the form still opens without the remembered range.
    try {
        if (!QFileInfo::exists(iniRozsahu()))
            return;
        const ini::IniFile ini(iniRozsahu());
        const QString a = ini.readString(sekciaRozsahu("FaVOd"), QStringLiteral("value"));
        const QString b = ini.readString(sekciaRozsahu("FaVDo"), QStringLiteral("value"));
        // Used only as a pair.
        if (!a.isEmpty() && !b.isEmpty()) {
            od = a;
            po = b;
        }
    } catch (const std::exception& e) {
        showErrorBox(kNazov + QStringLiteral(".getFromIniFile>> ") + platform::exceptionClassName(e)
                         + QStringLiteral(" - ") + platform::exceptionMessage(e),
                     QStringLiteral("???"), const_cast<TFTlacoveZostavyHromadnaTlac*>(this));
    }
}

void TFTlacoveZostavyHromadnaTlac::ulozitRozsah() const
{
    // A range that cannot be saved is reported in a box, but the exception stops here and
    // Button1Click goes on to start the job.
    try {
        ini::IniFile ini(iniRozsahu());
        ini.writeString(sekciaRozsahu("FaVOd"), QStringLiteral("value"), ComboBox_FaktCisloOd->currentText().trimmed());
        ini.writeString(sekciaRozsahu("FaVDo"), QStringLiteral("value"), ComboBox_FaktCisloDo->currentText().trimmed());
    } catch (const std::exception& e) {
        showErrorBox(kNazov + QStringLiteral(".setToIniFile>> ") + platform::exceptionClassName(e)
                         + QStringLiteral(" - ") + platform::exceptionMessage(e),
                     QStringLiteral("???"), const_cast<TFTlacoveZostavyHromadnaTlac*>(this));
    }
}

void TFTlacoveZostavyHromadnaTlac::setTlacParameters(int dennikCislo, bool oldYear)
{
    dennikCislo_ = dennikCislo;
    oldYear_ = oldYear;
    selectAllFaktur();
}

void TFTlacoveZostavyHromadnaTlac::selectAllFaktur()
{
    QStringList cisla;
    try {
        QVariantList hodnoty;
        const QString filter = filterFaktur(dennikCislo_, oldYear_, hodnoty);
        // Sorted by value and then by text: as text alone "10" would come before "9". DISTINCT
        // offers a number once even when several invoices share it.
        db::Query q = sqlcmd::openQuery(
            DM_AdsConn().getAdsConnection(),
            {QStringLiteral("SELECT DISTINCT kf.Cislo FROM tbKnihFaktur kf WHERE ") + filter
                 + QStringLiteral(" ORDER BY CAST(kf.Cislo AS INTEGER), kf.Cislo"),
             hodnoty,
             {}});
        while (q.next())
            cisla << q.value(0).toString();
    } catch (const std::exception& e) {
        throw Exception(platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e)
                        + QStringLiteral(" >>") + kNazov + QStringLiteral(".selectAllFaktur"));
    }
    QString od, po;
    nacitatRozsah(od, po);
    // Without the blockers clearing and filling the boxes would emit editTextChanged and start a
    // counting query for each change. The count is made once at the end instead.
    const QSignalBlocker b1(ComboBox_FaktCisloOd);
    const QSignalBlocker b2(ComboBox_FaktCisloDo);
    ComboBox_FaktCisloOd->clear();
    ComboBox_FaktCisloDo->clear();
    ComboBox_FaktCisloOd->addItems(cisla);
    ComboBox_FaktCisloDo->addItems(cisla);
    // indexOf gives -1 for a number that is not in the list, and max turns that into the first
    // entry. With 101, 102 and 103 in the list a saved "102" selects index 1 and a saved "99"
    // index 0; an empty list selects nothing.
    ComboBox_FaktCisloOd->setCurrentIndex(cisla.isEmpty() ? -1 : std::max(0, int(cisla.indexOf(od))));
    ComboBox_FaktCisloDo->setCurrentIndex(cisla.isEmpty() ? -1 : std::max(0, int(cisla.indexOf(po))));
    vypocitatPocet();
}

std::optional<qint64> TFTlacoveZostavyHromadnaTlac::vypocitatPocet()
{
    // Runs on each edit of the boxes as well, so a half-typed or empty bound is normal: the label
    // loses its number and nothing is returned, which differs from a count of 0.
    const std::optional<qint64> od = hranica(ComboBox_FaktCisloOd->currentText().trimmed());
    const std::optional<qint64> po = hranica(ComboBox_FaktCisloDo->currentText().trimmed());
    if (!od || !po) {
        Label_PocetZost->setText(QStringLiteral("Počet:"));
        return std::nullopt;
    }
    qint64 pocet = 0;
    try {
        QVariantList hodnoty;
        const QString filter = filterRozsahu(dennikCislo_, oldYear_, *od, *po, hodnoty);
        // Counts invoices, not numbers, so two invoices with the same number count twice. The
        // filter is the one Execute uses to collect the IDs, so both speak of the same invoices. A
        // reversed range gives 0.
        db::Query q = sqlcmd::openQuery(DM_AdsConn().getAdsConnection(),
                                        {QStringLiteral("SELECT COUNT(*) FROM tbKnihFaktur kf WHERE ") + filter,
                                         hodnoty,
                                         {}});
        if (q.next())
            pocet = q.value(0).toLongLong();
    } catch (const std::exception& e) {
        throw Exception(platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e)
                        + QStringLiteral(" >>") + kNazov + QStringLiteral(".vypocitatPocet"));
    }
    Label_PocetZost->setText(QStringLiteral("Počet: ") + QString::number(pocet));
    return pocet;
}

// Tests one bound in two steps, first its form by hranica and then its presence in the table, so
// no query runs for a text that is no number. The result shows in the box's background and, on
// failure, by moving the focus there. A database failure is thrown and not taken for a missing
// number.
bool TFTlacoveZostavyHromadnaTlac::checkCislo(QComboBox* box, const QString& prefix, bool recount)
{
    const QString cislo = box->currentText().trimmed();
    const CErrorText& texty = CErrorText::instance();
    bool ok = hranica(cislo).has_value();
    if (!ok) {
        showErrorBox(texty.getErrorMsg(1) + QStringLiteral(" a ") + texty.getErrorMsg(8) + QLatin1Char(' '),
                     QStringLiteral("008"), this);
    } else {
        try {
            // The search is not limited to the form's book or year. A number known only elsewhere
            // passes here, and an empty range is then caught by the count in Button1Click.
            db::Query q = sqlcmd::openQuery(DM_AdsConn().getAdsConnection(),
                                            {QStringLiteral("SELECT COUNT(ID) FROM tbKnihFaktur WHERE Cislo = ?"),
                                             {cislo},
                                             {}});
            ok = q.next() && q.value(0).toLongLong() > 0;
        } catch (const std::exception& e) {
            throw Exception(platform::exceptionMessage(e) + QStringLiteral(" - ") + platform::exceptionClassName(e)
                            + QStringLiteral(" >>") + kNazov + QStringLiteral(".IsExistFakturaCislo"));
        }
        if (!ok)
            showErrorBox(prefix + cislo + QLatin1Char(')') + texty.getErrorMsg(30), QStringLiteral("030"), this);
    }
    box->setStyleSheet(ok ? QString() : QStringLiteral("QComboBox { background: red; }"));
    if (!ok) {
        box->setFocus();
        return false;
    }
    // Button1Click passes false for both bounds, as it counts by itself afterwards.
    if (recount)
        vypocitatPocet();
    return true;
}

bool TFTlacoveZostavyHromadnaTlac::checkOd(bool recount)
{
    return checkCislo(ComboBox_FaktCisloOd, QStringLiteral("Od: ("), recount);
}

bool TFTlacoveZostavyHromadnaTlac::checkDo(bool recount)
{
    return checkCislo(ComboBox_FaktCisloDo, QStringLiteral("Do: ("), recount);
}

bool TFTlacoveZostavyHromadnaTlac::checkPoradie()
{
    // Compared as numbers: from 10 to 9 is refused, though as text "10" sorts before "9". A bound
    // that is no number counts as 0 here, so checkOd and checkDo have to come first.
    const qint64 od = hranica(ComboBox_FaktCisloOd->currentText().trimmed()).value_or(0);
    const qint64 po = hranica(ComboBox_FaktCisloDo->currentText().trimmed()).value_or(0);
    if (po >= od)
        return true;
    QString sprava = CErrorText::instance().getErrorMsg(72);
    sprava.replace(QStringLiteral("#1"), QStringLiteral("Údaj (Od)"), Qt::CaseInsensitive);
    sprava.replace(QStringLiteral("#2"), QStringLiteral("údaj (Do)"), Qt::CaseInsensitive);
    showErrorBox(sprava, QStringLiteral("008"), this);
    ComboBox_FaktCisloOd->setFocus();
    return false;
}

bool TFTlacoveZostavyHromadnaTlac::bezi() const
{
    return worker_ && !worker_->isFinished();
}

void TFTlacoveZostavyHromadnaTlac::cakatNaKoniec()
{
    // Does not ask the job to stop, unlike the destructor, so it lasts as long as the job does.
    if (worker_)
        ui::waitServingEvents(worker_);
}

void TFTlacoveZostavyHromadnaTlac::setBezi(bool bezi)
{
    // Button1 stays enabled during the job because it then serves as the stop button. The bounds
    // are locked so that the form keeps showing the range being printed.
    ComboBox_FaktCisloOd->setEnabled(!bezi);
    ComboBox_FaktCisloDo->setEnabled(!bezi);
    BitBtn_Cancel->setEnabled(!bezi);
    Button1->setText(bezi ? QStringLiteral("Prerušiť") : QStringLiteral("Tlač"));
}

void TFTlacoveZostavyHromadnaTlac::Button1Click()
{
    // A second press only raises the flag and returns. The form stays locked until the job notices
    // it and calls naVolno.
    if (bezi()) {
        worker_->prerusit = true;
        return;
    }
    ui::guardHandler(
        this,
        [this] {
            // The range is counted once, after both numbers passed.
            if (!checkOd(false) || !checkDo(false) || !checkPoradie())
                return;
            if (vypocitatPocet().value_or(0) == 0) {
                ui::MessageService::instance().information(this, QApplication::applicationDisplayName(),
                                                           QStringLiteral("V rozsahu nie je žiadna faktúra."));
                return;
            }
            ulozitRozsah();
            // The old worker can be deleted because bezi() was false above, so it has finished;
            // deleting a null pointer does nothing on the first run.
            delete worker_;
            worker_ = new ThreadTlacoveZostavyHromadnaTlac(this);
            setBezi(true);
            worker_->start();
        },
        kNazov + QStringLiteral(".Button1Click"));
}

void TFTlacoveZostavyHromadnaTlac::reject()
{
    // Escape also ends in reject(), so disabling the Koniec button alone would not keep the form
    // open during a job.
    if (bezi())
        return;
    QDialog::reject();
}

void TFTlacoveZostavyHromadnaTlac::closeEvent(QCloseEvent* event)
{
    if (bezi()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TFTlacoveZostavyHromadnaTlac::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_PocetZost && event->type() == QEvent::MouseButtonRelease) {
        ui::guardHandler(this, [this] { vypocitatPocet(); }, kNazov + QStringLiteral(".Label_PocetZostClick"));
        // The click is used up here: the label has been recounted and needs no further handling.
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    QComboBox* box = edit ? qobject_cast<QComboBox*>(edit->parentWidget()) : nullptr;
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        box->setStyleSheet(QStringLiteral("QComboBox { background: yellow; }"));
        // Queued so that the selection is made after the mouse press that brought the focus; that
        // press would place the cursor and clear a selection made right now.
        QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Enter moves on to the next field, and the event is stopped so that the dialog does
            // not also press its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the job ----------------------------------------------------------------------------------------

ThreadTlacoveZostavyHromadnaTlac::ThreadTlacoveZostavyHromadnaTlac(TFTlacoveZostavyHromadnaTlac* form)
    : ui::Worker(form), form_(form)
{
}

void ThreadTlacoveZostavyHromadnaTlac::Execute()
{
    Hodnoty h;
    // Widgets may be touched only in the GUI thread, so the values are copied there in one go. The
    // rest of the job works from h, and later changes to most of the options no longer affect it.
    Synchronize([this, &h] {
        const TFTlacoveZostavyHromadnaTlac& f = *form_;
        h.od = hranica(f.ComboBox_FaktCisloOd->currentText().trimmed()).value_or(0);
        h.po = hranica(f.ComboBox_FaktCisloDo->currentText().trimmed()).value_or(0);
        h.kniha = f.dennikCislo_;
        h.oldYear = f.oldYear_;
        h.platca = CGlobalVar::instance().getIsPlatcaDPH();
        h.qr = f.ComboBox_WitQrCod->currentText() == QStringLiteral("Áno");
        h.edit = f.CheckBox_ReportEdit->isChecked();
        h.novaStrana = f.CheckBox_NewPage->isChecked();
        h.kopie = f.Edit_Copies->text().trimmed();
        h.zakladParam = tlac::zakladParam();
    });
    if (!prerusit) {
        db::Connection& c = DM_AdsConn().getAdsConnection();
        // Lives until the end of this block, past the Synchronize that runs tlacit, because
        // hlavicka reads this table while the report is made. It is dropped on every way out,
        // including an exception.
        const TabulkaId idTabulka(c);
        QVariantList hodnoty;
        const QString filter = filterRozsahu(h.kniha, h.oldYear, h.od, h.po, hodnoty);
        // In print order: the numbers' order is taken once, over the IDs alone.
        c.execute({QStringLiteral("INSERT INTO temp.") + db::quoteIdentifier(idTabulka.name())
                       + QStringLiteral(" (ID) SELECT kf.ID FROM tbKnihFaktur kf WHERE ") + filter
                       + QStringLiteral(" ORDER BY CAST(kf.Cislo AS INTEGER), kf.ID"),
                   hodnoty,
                   {}});
        const QString kniha = h.kniha == 54 ? QStringLiteral("51") : QString::number(h.kniha);
        // The invoice ID given here, 0, never reaches the database: vPoradi takes it off again and
        // joins the ID table in its place.
        const db::Statement hlavicka = vPoradi(
            CSQLCommand::instance().getTlacVyslaFakturaHlavicka(QStringLiteral("0"), h.zakladParam, kniha),
            idTabulka.name());
        // The codes are made page by page; what they would refuse is told
        // before the first page, one pass over the headers that keeps nothing.
        QRCodeCollector chyby;
        std::optional<Prehlad> prehlad;
        {
            Prehlad p;
            // Only the columns the check reads, in the print's order: the
            // last customer's VAT number where the print asks for its country.
            const bool dic = !(h.qr && h.platca);
            QStringList stlpce;
            if (dic)
                stlpce << QStringLiteral("DicDph");
            // The index of the first code column: 1 when DicDph stands before them, else 0.
            const int prvyKodu = int(stlpce.size());
            if (h.qr)
                stlpce += tlac::stlpceKodu();
            db::Query q = sqlcmd::openQuery(c, {QStringLiteral("SELECT ") + stlpce.join(QStringLiteral(", "))
                                                    + QStringLiteral(" FROM (") + hlavicka.sql + QLatin1Char(')'),
                                                hlavicka.positional,
                                                {}});
            while (!prerusit && q.next()) {
                ++p.faktury;
                if (dic)
                    p.dicDphPoslednej = q.asString(0);
                if (h.qr) {
                    // One invoice can add several messages; comparing the size before and after
                    // counts it once.
                    const qsizetype pred = chyby.messages.size();
                    tlac::kodPlatbyMozny(q, prvyKodu, &chyby);
                    if (chyby.messages.size() > pred)
                        ++p.bezKodu;
                }
            }
            // A stopped pass has incomplete counts, so prehlad stays empty and the printing below
            // is skipped.
            if (!prerusit)
                prehlad = p;
        }
        if (prehlad)
            Synchronize([&] {
                // Tested again because the stop button can be pressed between the end of the pass
                // and this call.
                if (!prerusit)
                    tlacit(h, hlavicka, chyby.messages, *prehlad);
            });
    }
    // Reached after a stopped job too. When something above throws, this line is skipped and
    // HandleException does the unlocking.
    Synchronize([this] { naVolno(); });
}

namespace {

// Tells a code's refusals nowhere: the job told them before the first page,
// and a build that fails is in the error log.
class BezHlasenia : public QRCodeReporter {
public:
    void refused(const QString&) override {}
    void failed(const QString&, bool) override {}
};

// The payment row of each invoice (DenCisId, QrCod, Name1, Name2), made from
// its header row when its page is laid out.
std::unique_ptr<report::DataSet> platbyFaktur(bool qr)
{
    QStringList kluce{QStringLiteral("DennikCislo"), QStringLiteral("ID"), QStringLiteral("DicDph")};
    if (qr)
        kluce += tlac::stlpceKodu();
    // The country texts come from an INI file: read once a country per job.
    auto krajiny = std::make_shared<QHash<QString, tlac::TextyKrajiny>>();
    return std::make_unique<report::KeyedRowsDataSet>(
        QStringList{QStringLiteral("DenCisId"), QStringLiteral("QrCod"), QStringLiteral("Name1"), QStringLiteral("Name2")},
        kluce, [qr, krajiny](const QVariantList& hodnoty) {
            QString kod;
            if (qr) {
                BezHlasenia ticho;
                // The first three keys are the book, the ID and DicDph, so the code columns start
                // at index 3, in the order of stlpceKodu. New keys must not be put before them
                // without changing this number.
                kod = tlac::kodPlatby(hodnoty.mid(3), &ticho);
            }
            // The first two characters of the VAT number in capitals: " sk123" gives "SK", an
            // empty one an empty key.
            const QString krajina = hodnoty.value(2).toString().trimmed().left(2).toUpper();
            auto it = krajiny->constFind(krajina);
            if (it == krajiny->cend())
                it = krajiny->insert(krajina, tlac::textyKrajiny(krajina));
            // DenCisId is the two texts joined without a separator: book 51 and ID 1203 give
            // "511203". Without codes QrCod stays empty.
            return QList<QVariantList>{{hodnoty.value(0).toString().trimmed() + hodnoty.value(1).toString().trimmed(),
                                        kod, it->name1, it->name2}};
        });
}

// A statement of one invoice whose ID is bound last, read an invoice at a
// time by the header's ID.
std::unique_ptr<report::DataSet> podlaFaktury(db::Statement st)
{
    if (st.positional.isEmpty())
        throw Exception(QStringLiteral("Príkaz faktúry nemá parameter faktúry."));
    // Takes off the value given when the statement was built; the question mark stays in the text
    // and is filled from the header's ID column. The ID must therefore be the last value bound.
    st.positional.removeLast();
    return std::make_unique<report::KeyedQueryDataSet>(DM_AdsConn().getAdsConnection(), st,
                                                       QStringList{QStringLiteral("ID")});
}

} // namespace

// Builds and shows the report in the GUI thread, called by Execute through Synchronize. Two flags,
// VAT payer and codes, choose among four variants that differ in template, data sets and
// variables. The name in rutina serves only the text of an error.
void ThreadTlacoveZostavyHromadnaTlac::tlacit(const Hodnoty& h, const db::Statement& hlavicka,
                                              const QStringList& chybyKodu, const Prehlad& prehlad)
{
    const bool bezDph = !h.platca && !h.qr;
    const char* rutina = h.platca ? (h.qr ? "tlaVysFakQrCodSdphFasRep" : "tlaVysFakSDphFasRep")
                                  : (h.qr ? "tlaVysFakQrCodFasRep" : "setTlacitBezDph");
    try {
        // One box for the codes that could not be made, not one per invoice.
        if (!chybyKodu.isEmpty()) {
            QStringList rozne = chybyKodu;
            rozne.removeDuplicates();
            ui::MessageService::instance().warning(
                form_, QApplication::applicationDisplayName(),
                QStringLiteral("Platobný kód sa nevytvoril pre %1 z %2 faktúr:\n").arg(prehlad.bezKodu).arg(prehlad.faktury)
                    + rozne.join(QLatin1Char('\n')));
        }
        const CGlobalVar& gv = CGlobalVar::instance();
        const bool firma = gv.getIsIcoEqualsWithPirsonelIco();
        const QString path = tlac::pracovnaSablona(tlac::sablonaFaktury(h.platca, h.qr, firma, false));
        const QString kniha = h.kniha == 54 ? QStringLiteral("51") : QString::number(h.kniha);
        const CSQLCommand& sql = CSQLCommand::instance();

        // Only the headers are read as a whole; each invoice's lines, VAT
        // rows and payment row are read when its page is laid out.
        report::Report rep;
        tlac::pridatUdaje(rep, 1, hlavicka);
        rep.setDataSet(QStringLiteral("frxDBDataset2"),
                       podlaFaktury(sql.getTlacVyslaFakturaRozpis(QStringLiteral("0"), kniha, firma, h.platca)));
        // The numbers run without a gap: for a VAT payer the VAT rows are 3 and the payment rows
        // 4, otherwise the payment rows are 3.
        int dalsi = 3;
        if (h.platca)
            rep.setDataSet(QStringLiteral("frxDBDataset%1").arg(dalsi++),
                           podlaFaktury(sql.getTlacVyslaFakturaRozpisDph(QStringLiteral("0"), kniha)));
        rep.setDataSet(QStringLiteral("frxDBDataset%1").arg(dalsi), platbyFaktur(h.qr));
        rep.loadFromFile(path);

        const QString novaStrana = h.novaStrana ? QStringLiteral("1") : QStringLiteral("0");
        rep.setVariable(QStringLiteral("pata"), gv.getTextTlacPata());
        rep.setVariable(QStringLiteral("obdobie"), tlac::obdobie());
        rep.setVariable(QStringLiteral("picture1Path"), tlac::cestaPodpisu());
        rep.setVariable(QStringLiteral("setNewPage"), novaStrana);
        if (bezDph) {
            const std::optional<qint64> kopie = hranica(h.kopie);
            // An empty field, "0" or a text that is no number prints one copy, "3" prints three.
            // The field takes two characters at most, so the value fits an int. The corrected
            // number is what gets saved below.
            const int pocet = kopie && *kopie >= 1 ? int(*kopie) : 1;
            rep.setVariable(QStringLiteral("fontSize"), QStringLiteral("8"));
            rep.setCopies(pocet);
            ini::IniFile ini(tlac::tlacDateIniPath());
            ini.writeString(sekciaTlace(), QStringLiteral("setNewPage"), novaStrana);
            ini.writeString(sekciaTlace(), QStringLiteral("setCopies"), QString::number(pocet));
        } else {
            rep.setVariable(QStringLiteral("fontSize"), form_->ComboBox_FaVVelkostPisma->currentText());
            rep.setVariable(QStringLiteral("sysForDatTim"), gv.getGloSysForDatTim());
            // These texts exist once for the whole report and come from the last invoice, whose
            // VAT number Execute collected under the same condition. Change both together.
            if (!(h.qr && h.platca)) {
                const tlac::TextyKrajiny posledna = tlac::textyKrajiny(prehlad.dicDphPoslednej);
                rep.setVariable(QStringLiteral("name1"), posledna.name1);
                rep.setVariable(QStringLiteral("name2"), posledna.name2);
                rep.setVariable(QStringLiteral("FakNadPis"), QString());
            }
        }
        if (h.edit)
            report::showDesigner(rep, path, form_);
        else
            report::showPreview(rep, form_->windowTitle().isEmpty() ? QStringLiteral("Hromadná tlač")
                                                                    : form_->windowTitle(),
                                form_);
    } catch (const std::exception& e) {
        // Errors that jeChybaTlace does not recognise go on unchanged with their own type; the
        // others are wrapped so that the message names the variant that failed.
        if (!tlac::jeChybaTlace(e))
            throw;
        throw Exception(platform::exceptionMessage(e) + QStringLiteral("  -  ") + platform::exceptionClassName(e)
                        + QStringLiteral("ThreadTlacoveZostavyHromadnaTlac.") + QLatin1String(rutina));
    }
}

void ThreadTlacoveZostavyHromadnaTlac::naVolno()
{
    // Changes widgets, so it has to be called from within Synchronize, as both callers do.
    form_->setBezi(false);
}

void ThreadTlacoveZostavyHromadnaTlac::HandleException(std::exception_ptr failure)
{
    // The text is made before Synchronize and can be passed by reference, because this function
    // waits there until the box is closed.
    const QString message = ui::failureText(failure);
    Synchronize([this, &message] {
        // A widget that holds the mouse would keep the box from its clicks.
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        ui::MessageService::instance().error(form_, QApplication::applicationDisplayName(), message);
        naVolno();
    });
}
