/*
 * Shows the balance sheet as a header page and pages of numbered rows, fills it from the account
 * sums and stores it in INI files by year. The boxes are the working copy: the svh functions work
 * on maps of box name to text, taken from the boxes and written back. Activation reads the stored
 * header, fills header and rows over it, then lays the kept previous-period amounts on top. Flags
 * record how far that got, and saveToIniFile uses them on closing to decide what may be written.
 * Whether last year's database exists decides if the previous-period column is typed or locked.
 */
#include "TFSuvaha2015.h"

#include "SvhRozlozenie.h"
#include "SvhTlac.h"
#include "TlacFormulara.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "WorkTableU.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QMenu>
#include <QSet>
#include <QTabWidget>

#include <functional>
#include <utility>

namespace {

VykazFormular::Vzhlad vzhlad()
{
    VykazFormular::Vzhlad v;
    v.formular = QStringLiteral("TFSuvaha2015");
    v.titulok = QStringLiteral("Súvaha");
    v.velkost = QSize(1280, 600);
    v.pocetStran = svhstrany::kPocetStran;
    v.strana = QSize(svhstrany::kSirkaStrany, svhstrany::kVyskaStrany);
    v.pismo = 27;
    v.sirkaZaloziek = 1200;
    v.checkBox5 = QPoint(483, 3);
    v.panel = QSize(317, 72);
    v.esc = VykazFormular::Esc::NaPredchadzajuci;
    v.obrazok = QStringLiteral("Images/svh/2014/2014_svh-str%1.bmp");
    v.hlasitDalsieObrazky = false;
    return v;
}

bool jeKopia(const QString& nazov)
{
    // Boxes that are disabled for the user. skopirovatDicIco copies Edit_DanIC and Edit_ICO into
    // the numbered boxes of the other pages; with sources and copies both locked, typing cannot
    // make the pages differ.
    return nazov == QLatin1String("Edit_DanIC") || nazov == QLatin1String("Edit_ICO")
        || nazov.startsWith(QLatin1String("Edit_DicStr")) || nazov.startsWith(QLatin1String("Edit_IcoStr"));
}

// Boxes that take digits only.
bool jeCiselny(const QString& nazov)
{
    // Built once, on the first call. The names must match the box names exactly, letter case
    // included; a box not listed here simply gets no digit check.
    static const QSet<QString> mena = {
        QStringLiteral("Edit_Den01"),          QStringLiteral("Edit_Mesiac01"),
        QStringLiteral("Edit_Rok01"),          QStringLiteral("Edit_MesiacOd"),
        QStringLiteral("Edit_RokOd"),          QStringLiteral("Edit_MesiacDo"),
        QStringLiteral("Edit_RokDo"),          QStringLiteral("Edit_PedObdMesiacOd"),
        QStringLiteral("Edit_PedObdRokOd"),    QStringLiteral("Edit_PedObdMesiacDo"),
        QStringLiteral("Edit_PedObdRokDo"),    QStringLiteral("Edit_ZostavenyDen"),
        QStringLiteral("Edit_ZostavenyMesiac"), QStringLiteral("Edit_ZostavenyRok"),
        QStringLiteral("Edit_SchvalenyDen"),   QStringLiteral("Edit_SchvalenyMesiac"),
        QStringLiteral("Edit_SchvalenyRok"),   QStringLiteral("Edit_Psc"),
    };
    return mena.contains(nazov);
}

// The years of the period and the previous period follow the accounting
// year; their checks exist all the same.
bool lenNaCitanie(const QString& nazov)
{
    static const QSet<QString> mena = {
        QStringLiteral("Edit_RokOd"),          QStringLiteral("Edit_RokDo"),
        QStringLiteral("Edit_PedObdMesiacOd"), QStringLiteral("Edit_PedObdRokOd"),
        QStringLiteral("Edit_PedObdMesiacDo"), QStringLiteral("Edit_PedObdRokDo"),
    };
    return mena.contains(nazov);
}

bool cislice(const QString& text)
{
    return CService::IsDigit(text);
}

// Typed as it will be read back: a lone "-" starts an amount.
bool suma(const QString& text)
{
    return text == QLatin1String("-") || svh::jeSuma(text);
}

// "Súbor … obsahuje neplatnú sumu v riadku 104; nepoužila sa."
QString neplatneSumy(const QString& subor, const QList<int>& riadky)
{
    // Both callers pass a non-empty list. A single row gets the singular sentence, more rows the
    // plural one.
    QStringList cisla;
    for (int r : riadky)
        cisla << QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
    if (riadky.size() == 1)
        return QStringLiteral("Súbor %1 obsahuje neplatnú sumu v riadku %2; nepoužila sa.").arg(subor, cisla.first());
    // Both texts go in through one arg call, so a "%2" inside the file name is not taken for a
    // place to fill.
    return QStringLiteral("Súbor %1 obsahuje neplatné sumy v riadkoch %2; nepoužili sa.")
        .arg(subor, cisla.join(QStringLiteral(", ")));
}

// "Súbor … z predchádzajúcej verzie programu obsahuje v stĺpci predchádzajúceho
// obdobia sumy, ktoré sa líšia od súm z účtov, a nepoužili sa: riadok 073
// 1200.00, …"
QString nevzatePredch(const QString& subor, const QList<std::pair<int, QString>>& sumy)
{
    QStringList polozky;
    for (const auto& [riadok, suma] : sumy)
        polozky << QStringLiteral("riadok %1 %2").arg(riadok, 3, 10, QLatin1Char('0')).arg(suma);
    return QStringLiteral("Súbor %1 z predchádzajúcej verzie programu obsahuje v stĺpci predchádzajúceho obdobia "
                          "sumy, ktoré sa líšia od súm z účtov, a nepoužili sa: %2. Ak ste ich zadali ručne, zadajte "
                          "ich znova.")
        .arg(subor, polozky.join(QStringLiteral(", ")));
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFSuvaha2015::TFSuvaha2015(QWidget* parent)
    : VykazFormular(parent, vzhlad())
{
    FormCreate();
}

TFSuvaha2015::~TFSuvaha2015() = default;

void TFSuvaha2015::FormCreate()
{
    // Decided once: with last year's database its column is not typed. A
    // file that cannot be read (a copy cut short) or another organisation's
    // holds none of its books: the column stays typed, and the opening
    // names the file.
    minulyRok_ = vykaz::zistitMinulyRok();
    // Kept as a flag of its own because the creation of the boxes, the activation and the saving
    // all branch on it; it has to be set before vytvoritOvladace.
    predchRokExistuje_ = minulyRok_.existuje;
    formFilled = false;

    vytvoritMenu();
    vytvoritOvladace();
    CheckBox5->setVisible(tlac::rezimNavrhu());
    setFirstTabSheet();
    setWindowState(windowState() | Qt::WindowMaximized);
    nacitatObrazky();
    FormResize();
}

void TFSuvaha2015::vytvoritMenu()
{
    NTlac1 = polozkaTlace(QStringLiteral("NTlac1"), QStringLiteral("Predtlačená zost."));
    dddd1 = polozkaTlace(QStringLiteral("dddd1"), QStringLiteral("Skrátena forma"));
    connect(NTlac1, &QAction::triggered, this, [this] { NTlac1Click(); });
    connect(dddd1, &QAction::triggered, this, [this] { dddd1Click(); });
}

void TFSuvaha2015::vytvoritOvladace()
{
    // The heads of the pages, page 1 in its tab order.
    for (const svhstrany::Pole& p : svhstrany::polia()) {
        switch (p.druh) {
        case svhstrany::Druh::Edit: {
            // Both branches of the conditional need one type, so the empty function is spelled
            // out; it stands for a box without the digit rule.
            ui::FieldEdit* e = novyEdit(p.strana, p.nazov, p.rect,
                                        jeCiselny(p.nazov) ? std::function<bool(const QString&)>(cislice)
                                                           : std::function<bool(const QString&)>());
            e->setEnabled(!jeKopia(p.nazov));
            // Read-only, not disabled: the box can still take the focus, so its check on leaving
            // can still run.
            e->setReadOnly(lenNaCitanie(p.nazov));
            break;
        }
        case svhstrany::Druh::Check:
            // Kept by name, because zaskrtnutia() and setFromIniFile match the stored ticks to the
            // boxes by these names.
            druhy_.insert(p.nazov, novyCheckBox(p.strana, p.nazov, p.rect));
            break;
        case svhstrany::Druh::Tlacidlo:
            noveTlacidlo(p.strana, p.nazov, p.rect);
            break;
        }
    }
    // Ticked before any file is read, so a stored header can still change them. A name that is not
    // on the form gives null and is skipped.
    for (const char* n : {"CheckBox_Riadna", "CheckBox_Zost"})
        if (QCheckBox* c = druhy_.value(QString::fromLatin1(n)))
            c->setChecked(true);

    // The rows, row by row, their columns in order.
    for (int riadok = svh::kPrvyRiadok; riadok <= svh::kPoslednyRiadok; ++riadok) {
        // The test for a sum comes first below, so the previous-period box of a sum row stays
        // locked even when that column is typed in the other rows.
        const bool sucet = svh::jeSucet(riadok);
        for (const QString& stlpec : svh::stlpce(riadok)) {
            ui::FieldEdit* e = novyEdit(svh::stranaRiadku(riadok), svh::nazovBoxu(riadok, stlpec),
                                        svhstrany::polohaRiadku(riadok, stlpec), suma);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Sums and net amounts are computed; the previous period is
            // typed only while last year's database is missing.
            if (sucet || stlpec == QLatin1String("Netto2"))
                e->setEnabled(false);
            else if (stlpec == svh::stlpecPredch(riadok))
                e->setEnabled(!predchRokExistuje_);
            // textChanged also fires when the code sets a different text, not only on typing, so
            // Change runs during the fills and the recalculations too.
            connect(e, &QLineEdit::textChanged, this, [this, e] { Change(e); });
        }
    }

    registrovatKontroly([this](QLineEdit* e, QWidget* next) { return CMExit(e, next); });
}

QStringList TFSuvaha2015::obdobieVypoctu() const
{
    // The month texts that fillTabSheet1 kept, in the order from, to, previous from, previous to.
    return {EditMesiacOdText, EditMesiacDoText, EditPedObdMesiacOdText, EditPedObdMesiacDoText};
}

// ---- activation and the fill --------------------------------------------------------

void TFSuvaha2015::FormActivate()
{
    // Messages are gathered over the whole activation and shown together at its end, so leftovers
    // must go before the first is added.
    neplatneSumy_.clear();
    if (const QString s = ohlasitMinulyRok(minulyRok_); !s.isEmpty())
        neplatneSumy_ << s;
    naplnit([this] {
        // Read once, before the fills, which then win.
        setFromIniFile();
        fillTabSheet1();
        // This also records in predchZKnih_ what the books gave the previous period. Both branches
        // below compare stored amounts with it, so they have to come after.
        naplnitRiadky();
        if (!predchRokExistuje_)
            obnovitPredchOtvoreny();
        else
            nacitatNahradene();
    });
    // Dated by the period the header now shows, whatever the fill did.
    datovatKoncomObdobia();
    ukazatNeplatneSumy();
    ukazatPokrytie(false);
}

void TFSuvaha2015::ukazatNeplatneSumy()
{
    // Every refused stored amount of a fill in one message.
    if (!neplatneSumy_.isEmpty())
        ui::MessageService::instance().warning(this, windowTitle(), neplatneSumy_.join(QLatin1Char('\n')));
    // Emptied once shown, so that the next call does not repeat them.
    neplatneSumy_.clear();
}

QString TFSuvaha2015::textPokrytia() const
{
    return svh::textPokrytia(pokrytie_, textyRiadkov());
}

bool TFSuvaha2015::ukazatPokrytie(bool predTlacou)
{
    return svh::ukazatPokrytie(this, windowTitle(), pokrytie_, textyRiadkov(), predTlacou);
}

void TFSuvaha2015::naplnitRiadky()
{
    // Emptied first: if a page throws, no coverage from an earlier fill is left standing beside
    // the new rows.
    pokrytie_ = {};
    // Must be the first of the pages, since it creates sumy_, which the others read; fillTabSheet9
    // must be the last, since it recomputes the sums over all the pages.
    fillTabSheet2();
    fillTabSheet3();
    fillTabSheet4();
    fillTabSheet5();
    fillTabSheet6();
    fillTabSheet7();
    fillTabSheet8();
    fillTabSheet9();
    // What the books gave the previous period: an amount typed over it
    // (without last year's database) is what differs from it.
    predchZKnih_.clear();
    // Taken before any typed or stored amount is laid over the column. Sum rows are left out
    // because they are computed and never count as typed.
    const svh::Texty texty = textyRiadkov();
    for (int riadok = svh::kPrvyRiadok; riadok <= svh::kPoslednyRiadok; ++riadok)
        if (!svh::jeSucet(riadok)) {
            const QString box = svh::nazovBoxu(riadok, svh::stlpecPredch(riadok));
            predchZKnih_.insert(box, texty.value(box));
        }
    // Both columns come from the books (the previous one from the opening
    // balances) by the same codes, with or without last year's database.
    svh::Pokrytie p;
    svh::pridatStlpec(p, *sumy_, true, QStringLiteral("bežné obdobie"), svh::nazovBoxu(100, QStringLiteral("Bezne")));
    svh::pridatStlpec(p, *sumy_, false, QStringLiteral("predchádzajúce obdobie"),
                      svh::nazovBoxu(100, QStringLiteral("Predch")));
    // Assigned only when both columns are in, so a failure in the second leaves the coverage empty
    // and not half made.
    pokrytie_ = p;
}

bool TFSuvaha2015::naplnit(const std::function<void()>& kroky)
{
    // Locks the pages against typing while the boxes are being overwritten. Each path below must
    // reach the unlocking, which is why the error box has a try of its own.
    PageControl1->setEnabled(false);
    showPanelIamWork();
    bool ok = true;
    try {
        kroky();
    } catch (const std::exception& e) {
        ok = false;
        try {
            showErrorBox(platform::exceptionMessage(e), QStringLiteral("???"), this);
        } catch (...) {
            // The fill has failed either way; the form stays usable.
        }
    }
    // The account sums live for one fill only. naplnitStranu dereferences them, so a page can be
    // filled only within these steps and after fillTabSheet2.
    sumy_.reset();
    hidePanelIamWork();
    PageControl1->setEnabled(true);
    // Also after a failure: from now on the boxes keep what they are given.
    formFilled = true;
    // Unlike formFilled, this is true only after a fill without an exception; saveToIniFile writes
    // the full rows only then.
    naplnenieDokoncene_ = ok;
    return ok;
}

void TFSuvaha2015::showPanelIamWork()
{
    showIamWork();
}

void TFSuvaha2015::hidePanelIamWork()
{
    hideIamWork();
}

void TFSuvaha2015::fillTabSheet1()
{
    try {
        naplnitOrganizaciu();
        naplnitDatumy();

        const CGlobalVar& gv = CGlobalVar::instance();
        const int rok = gv.getUctovanyRokByInteger();
        // The last two digits of a four-digit year: 2015 gives "15". The previous year is
        // subtracted as a number first, so 2000 gives 1999 and "99".
        const QString rokObdobia = gv.getUctovanyRok().mid(2, 2);
        const QString rokPredch = QString::number(rok - 1).mid(2, 2);
        // Every fill puts the months back to a whole year, over whatever the stored header held.
        box("Edit_MesiacOd")->setText(QStringLiteral("01"));
        box("Edit_RokOd")->setText(rokObdobia);
        box("Edit_MesiacDo")->setText(QStringLiteral("12"));
        box("Edit_RokDo")->setText(rokObdobia);
        box("Edit_PedObdMesiacOd")->setText(QStringLiteral("01"));
        box("Edit_PedObdRokOd")->setText(rokPredch);
        box("Edit_PedObdMesiacDo")->setText(QStringLiteral("12"));
        box("Edit_PedObdRokDo")->setText(rokPredch);

        EditMesiacOdText = box("Edit_MesiacOd")->text();
        EditMesiacDoText = box("Edit_MesiacDo")->text();
        EditPedObdMesiacOdText = box("Edit_PedObdMesiacOd")->text();
        EditPedObdMesiacDoText = box("Edit_PedObdMesiacDo")->text();
    } catch (const std::exception& e) {
        // Throws on with this method's place added, so the remaining steps of the fill are skipped
        // and naplnit shows the message.
        rethrowWrappedPlain(e, location("fillTabSheet1"));
    }
}

void TFSuvaha2015::skopirovatDicIco(int strana)
{
    // Copies from page 1, so fillTabSheet1 must have run before any other page is filled.
    edit(QStringLiteral("Edit_DicStr%1").arg(strana))->setText(box("Edit_DanIC")->text());
    edit(QStringLiteral("Edit_IcoStr%1").arg(strana))->setText(box("Edit_ICO")->text());
}

void TFSuvaha2015::naplnitStranu(int strana)
{
    skopirovatDicIco(strana);
    // The page's trail comes with what fillStrana throws.
    svh::Texty texty;
    // The amounts go to a map first and not straight to the boxes. Only entries whose row lies on
    // this page are then shown; entries for other pages are passed over.
    svh::fillStrana(strana, *sumy_, texty);
    for (auto it = texty.cbegin(); it != texty.cend(); ++it)
        if (svh::stranaRiadku(svh::riadokMena(it.key())) == strana)
            if (QLineEdit* e = edit(it.key()))
                e->setText(it.value());
}

void TFSuvaha2015::fillTabSheet2()
{
    // The account sums of this fill, for the period the header now shows.
    try {
        // The closing month is read from the box, so the header page must be filled first; after
        // fillTabSheet1 it is "12".
        sumy_ = std::make_unique<svh::Sumy>(TDM_AdsConn::instance().getAdsConnection(),
                                            box("Edit_MesiacDo")->text());
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet2"));
    }
    naplnitStranu(2);
}

void TFSuvaha2015::fillTabSheet3()
{
    naplnitStranu(3);
}

void TFSuvaha2015::fillTabSheet4()
{
    naplnitStranu(4);
}

void TFSuvaha2015::fillTabSheet5()
{
    naplnitStranu(5);
}

void TFSuvaha2015::fillTabSheet6()
{
    naplnitStranu(6);
}

void TFSuvaha2015::fillTabSheet7()
{
    naplnitStranu(7);
}

void TFSuvaha2015::fillTabSheet8()
{
    naplnitStranu(8);
}

void TFSuvaha2015::fillTabSheet9()
{
    naplnitStranu(9);
    // Done once, when the rows of all the pages are in place, so that no sum is taken from a page
    // not yet filled.
    prepocitatSucty();
}

svh::Texty TFSuvaha2015::textyRiadkov() const
{
    // Takes each row box by the same names vytvoritOvladace used to create it, so all of them must
    // exist. Sum rows are included.
    svh::Texty texty;
    for (int riadok = svh::kPrvyRiadok; riadok <= svh::kPoslednyRiadok; ++riadok)
        for (const QString& stlpec : svh::stlpce(riadok)) {
            const QString nazov = svh::nazovBoxu(riadok, stlpec);
            texty.insert(nazov, edit(nazov)->text());
        }
    return texty;
}

svh::Texty TFSuvaha2015::textyHlavicky() const
{
    svh::Texty texty;
    // A name that belongs to no row gives row 0, which is how header boxes are told from amounts.
    // The copies on the later pages count as header too.
    for (const ui::FieldEdit* e : std::as_const(poradie_))
        if (svh::riadokMena(e->objectName()) == 0)
            texty.insert(e->objectName(), e->text());
    return texty;
}

svh::Zaskrtnutia TFSuvaha2015::zaskrtnutia() const
{
    svh::Zaskrtnutia zaskrtnute;
    for (auto it = druhy_.cbegin(); it != druhy_.cend(); ++it)
        zaskrtnute.insert(it.key(), it.value()->isChecked());
    return zaskrtnute;
}

void TFSuvaha2015::zapisatZmeny(const svh::Texty& pred, const svh::Texty& po)
{
    // Sets only what differs between the two maps, so boxes that the reading did not alter are not
    // touched. An entry new in po is written; one found only in pred keeps its box as it is.
    for (auto it = po.cbegin(); it != po.cend(); ++it) {
        const auto stary = pred.constFind(it.key());
        if (stary != pred.cend() && *stary == it.value())
            continue;
        if (QLineEdit* e = edit(it.key()))
            e->setText(it.value());
    }
}

void TFSuvaha2015::prepocitatSucty()
{
    // Everything is computed in the map before any box changes, and only the sum rows are written
    // back. Typed and filled rows keep their text.
    svh::Texty texty = textyRiadkov();
    svh::prepocitatVsetko(texty);
    for (int riadok : svh::poradieSuctov())
        for (const QString& stlpec : svh::stlpce(riadok)) {
            const QString nazov = svh::nazovBoxu(riadok, stlpec);
            edit(nazov)->setText(texty.value(nazov));
        }
}

// ---- the INI files ---------------------------------------------------------------------

QString TFSuvaha2015::iniCesta(const QString& suffix, int rok)
{
    // The suffix tells the files of one year apart: "Str1" with 2015 ends in "Str12015.ini" for
    // the header, an empty suffix in "2015.ini" for the rows.
    return platform::programPath(QStringLiteral("INI/") + CGlobalVar::instance().getSuvahaIniPrepozicionName()
                                 + suffix + QString::number(rok) + QStringLiteral(".ini"));
}

void TFSuvaha2015::setFromIniFile()
{
    try {
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        {
            const ini::IniFile subor(iniCesta(QStringLiteral("Str1"), rok));
            svh::Texty texty = textyHlavicky();
            // The state before reading, which zapisatZmeny compares with to find what the file
            // changed.
            const svh::Texty pred = texty;
            svh::Zaskrtnutia zaskrtnute = zaskrtnutia();
            svh::nacitatHlavicku(subor, texty, zaskrtnute);
            zapisatZmeny(pred, texty);
            for (auto it = zaskrtnute.cbegin(); it != zaskrtnute.cend(); ++it)
                if (QCheckBox* c = druhy_.value(it.key()))
                    c->setChecked(it.value());
        }
        // Set only when the header was read to the end. If reading it throws, the flag is not set
        // here and a save may leave the stored header alone; a failure in last year's file below
        // no longer matters to it.
        hlavickaNacitana_ = true;

        const ini::IniFile minulyRok(iniCesta(QString(), rok - 1));
        svh::Texty texty = textyRiadkov();
        const svh::Texty pred = texty;
        // Refused rows do not stop the reading; they are only noted, and FormActivate shows them
        // after the fill.
        if (const QList<int> neplatne = svh::nacitatPredchRok(minulyRok, texty); !neplatne.isEmpty())
            neplatneSumy_ << neplatneSumy(minulyRok.fileName(), neplatne);
        zapisatZmeny(pred, texty);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("setFromIniFile"));
    }
}

void TFSuvaha2015::obnovitPredchOtvoreny()
{
    try {
        // This year's own rows file, unlike setFromIniFile, which takes the amounts from the file
        // of the year before.
        const ini::IniFile tentoRok(iniCesta(QString(), CGlobalVar::instance().getUctovanyRokByInteger()));
        svh::Texty texty = textyRiadkov();
        const svh::Texty pred = texty;
        QList<std::pair<int, QString>> nevzate;
        if (const QList<int> neplatne = svh::nacitatPredchZadany(tentoRok, texty, &nevzate); !neplatne.isEmpty())
            neplatneSumy_ << neplatneSumy(tentoRok.fileName(), neplatne);
        if (!nevzate.isEmpty())
            neplatneSumy_ << nevzatePredch(tentoRok.fileName(), nevzate);
        // What was typed since an opening that failed wins over the file.
        for (auto it = predchZadane_.cbegin(); it != predchZadane_.cend(); ++it)
            texty[it.key()] = it.value();
        zapisatZmeny(pred, texty);
        // Rebuilt from scratch: only a text that differs from the books counts as typed. With
        // "100.00" from the books, a box showing "100.00" is left out and one showing "120.00" is
        // kept.
        predchZadane_.clear();
        for (auto it = predchZKnih_.cbegin(); it != predchZKnih_.cend(); ++it)
            if (const QString t = texty.value(it.key()); t != it.value())
                predchZadane_.insert(it.key(), t);
        // Tells saveToIniFile, after a later fill that fails, that the stored amounts were already
        // read into predchZadane_.
        predchNacitane_ = true;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("setFromIniFile"));
    }
    // The stored previous period in every sum that holds it.
    prepocitatSucty();
}

void TFSuvaha2015::nacitatNahradene()
{
    try {
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        const ini::IniFile tentoRok(iniCesta(QString(), rok));
        // Another layout's file holds none of this layout's rows.
        if (!svh::jeSuborVzoru(tentoRok, svh::riadkySuboru2014())) {
            // Reading counts as done here as well: the file simply had nothing for these rows.
            nahradeneNacitane_ = true;
            return;
        }
        // The second argument is ignored because every row has one previous-period box, found from
        // the row number alone.
        const auto box = [](int riadok, const QString&) { return svh::nazovBoxu(riadok, svh::stlpecPredch(riadok)); };
        // Untyped, the column holds the books' opening balances, with last
        // year's database as without it.
        if (const QString s = nahradene_.nacitat(tentoRok, iniCesta(QStringLiteral("Nahradene"), rok),
                                                 minulyRok_.cesta, textyRiadkov(), predchZKnih_, box, svh::jeSucet, 3);
            !s.isEmpty())
            neplatneSumy_ << s;
        nahradeneNacitane_ = true;
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("setFromIniFile"));
    }
}

void TFSuvaha2015::polozitPredchZadane()
{
    // Lays the typed amounts over whatever the column shows now. Boxes that already hold the right
    // text are skipped, and the sums are recomputed once at the end, not after each box.
    for (auto it = predchZadane_.cbegin(); it != predchZadane_.cend(); ++it)
        if (QLineEdit* e = edit(it.key()); e && e->text() != it.value())
            e->setText(it.value());
    prepocitatSucty();
}

void TFSuvaha2015::zaznamenatPredch(const QString& name)
{
    // Follows one box as it is edited; only a non-sum row's previous-period box counts, and only
    // without last year's database.
    const int riadok = svh::riadokMena(name);
    if (predchRokExistuje_ || svh::jeSucet(riadok) || svh::stlpecMena(name) != svh::stlpecPredch(riadok))
        return;
    const QString box = svh::nazovBoxu(riadok, svh::stlpecPredch(riadok));
    const QString t = edit(box)->text();
    // Going back to the books' amount removes the entry: from "100.00", typing "120.00" stores it
    // and typing "100.00" again drops it. Texts are compared, not numbers, so "100" differs from
    // "100.00".
    if (t == predchZKnih_.value(box))
        predchZadane_.remove(box);
    else
        predchZadane_.insert(box, t);
}

void TFSuvaha2015::saveToIniFile()
{
    // Failures are collected, not thrown, so trouble with one file does not keep the other from
    // being written; all are shown at the end.
    SaveFailures chyby;
    // The rows file's own failure to be written: told with what it costs.
    QList<vykaz::Hlasenie> neulozene;
    const auto zapisat = [&chyby, &neulozene](const std::function<QString()>& cesta,
                                              const std::function<void(ini::IniFile&)>& obsah, bool riadky) {
        try {
            // The path comes as a function so that an error in building it is caught here,
            // together with errors of the file itself.
            ini::IniFile subor(cesta());
            subor.beginBatch();
            obsah(subor);
            subor.commit();
        } catch (const platform::InOutError& e) {
            // A failed write of the rows gets its own message about what is lost; the header's
            // failure joins the general list.
            if (riadky)
                neulozene << vykaz::neulozene(svh::neulozeneRiadky(), e);
            else
                chyby.add(e);
        } catch (const std::exception& e) {
            chyby.add(e);
        }
    };
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    // A header never read would replace the stored one with empty boxes.
    if (hlavickaNacitana_)
        zapisat([rok] { return iniCesta(QStringLiteral("Str1"), rok); },
                [this](ini::IniFile& f) { svh::ulozitHlavicku(f, textyHlavicky(), zaskrtnutia()); }, false);
    // Rows of a fill that failed would become next year's previous period:
    // of such a fill only the amounts typed over the previous period.
    if (naplnenieDokoncene_) {
        // What last year's database replaced goes aside before the rows
        // are written without it; where it cannot, it stays.
        vykaz::Hlasenie neodlozene;
        // Without last year's database nothing was replaced, so the step counts as done and
        // odlozit is not called.
        const bool odlozene = !predchRokExistuje_ || nahradene_.odlozit(&neodlozene);
        if (!odlozene)
            neulozene << neodlozene;
        zapisat([rok] { return iniCesta(QString(), rok); },
                [this, odlozene](ini::IniFile& f) {
                    // With last year's database the rows are saved, and amounts that could not be
                    // set aside are put back into the same file. Without it, the books' amounts go
                    // along so that the typed ones can be told from them.
                    if (predchRokExistuje_) {
                        svh::ulozitRiadky(f, textyRiadkov(), false);
                        if (!odlozene)
                            nahradene_.vratit(f);
                    } else {
                        svh::ulozitRiadkyZadane(f, textyRiadkov(), predchZKnih_);
                    }
                },
                true);
    } else if (!predchRokExistuje_) {
        // After a failed fill with last year's database present, neither branch runs and the rows
        // file stays as it is.
        try {
            ini::IniFile subor(iniCesta(QString(), rok));
            subor.beginBatch();
            // Only Ulozene commits. In the other two cases the batch is left without a commit, and
            // a file of another layout brings a warning only when there are typed amounts that it
            // cannot take.
            switch (svh::ulozitLenPredchZadane(subor, predchZadane_, predchNacitane_)) {
            case svh::PredchZadane::Ulozene:
                subor.commit();
                break;
            case svh::PredchZadane::BezZmeny:
                break;
            case svh::PredchZadane::InyVzor:
                if (!predchZadane_.isEmpty())
                    ui::MessageService::instance().warning(this, windowTitle(),
                                                           svh::textPredchInehoVzoru(subor.fileName()));
                break;
            }
        } catch (const platform::InOutError& e) {
            neulozene << vykaz::neulozene(svh::neulozeneRiadky(), e);
        } catch (const std::exception& e) {
            chyby.add(e);
        }
    }
    try {
        // By now each file has been tried, so a failure to show a message cannot cost any data.
        chyby.show(this);
        for (const vykaz::Hlasenie& h : std::as_const(neulozene))
            showErrorBox(h.text, h.kod, this);
    } catch (...) {
        // The form closes all the same.
    }
}

void TFSuvaha2015::done(int result)
{
    if (isVisible() && !zatvara_) {
        // Saving can open message boxes, and a second closing may arrive while they are up; the
        // flag keeps it from saving again. A form that is not visible is not saved either.
        zatvara_ = true;
        // An amount still being typed counts as left: the rows file holds
        // its row's sums.
        if (auto* e = qobject_cast<QLineEdit*>(focusWidget());
            e && edit(e->objectName()) == e && svh::riadokMena(e->objectName()) != 0)
            prepocitatRiadok(e->objectName());
        // Comes after the recalculation above, so the file gets the sums with the last amount
        // typed.
        saveToIniFile();
        zatvara_ = false;
    }
    // The prints' tables are of no use once the form is closed.
    for (WorkTable** t : {&tableStrana1, &tbTable2, &tbTable3})
        svh::zahoditTabulku(*t);
    // Left to the end, once the save has read the boxes and the tables are gone.
    VykazFormular::done(result);
}

// ---- wheel ------------------------------------------------------------------------------

void TFSuvaha2015::FormMouseWheel(int delta)
{
    zvysokKolieska_ += delta;
    // Moves only in whole notches of 120. Deltas of 50, 50 and 50 add up to 150: the third gives
    // one step of 100 and leaves 30 for the next event. The sign is turned for posunut, so a
    // positive delta scrolls up, and truncation towards zero makes both directions behave alike.
    const int kroky = zvysokKolieska_ / 120;
    zvysokKolieska_ -= kroky * 120;
    if (kroky != 0)
        posunut(-kroky * 100);
}
