#include "TFSuvaha.h"

#include "Hlavicka2013.h"
#include "Svh2013Kontroly.h"
#include "Svh2013Rozlozenie.h"
#include "SvhTlac.h"
#include "Vzs2013.h"

#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "TlacFormulara.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Boxes that show copies and never take entries.
bool jeKopia(const QString& nazov)
{
    return nazov == QLatin1String("Edit_DanIC") || nazov == QLatin1String("Edit_ICO")
        || nazov.startsWith(QLatin1String("Edit_DicStr"));
}

bool jeRiadok(const QString& nazov)
{
    return svh2013::riadokBoxu(nazov) != 0;
}

// The head boxes whose red goes when the focus leaves for the page tabs
// after Esc: the checked ones but the postcode and the town.
const char* const kHlavicka[] = {
    "Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_MesiacOd", "Edit_RokOd", "Edit_MesiacDo", "Edit_RokDo",
    "Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_Cislo", "Edit_ZostavenyDen", "Edit_ZostavenyMesiac",
    "Edit_ZostavenyRok",
};

// "Súbor … obsahuje neplatnú sumu v riadku 104; nepoužila sa."
QString neplatneSumy(const QString& subor, const QList<int>& riadky)
{
    QStringList cisla;
    for (int r : riadky)
        cisla << QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
    if (riadky.size() == 1)
        return QStringLiteral("Súbor %1 obsahuje neplatnú sumu v riadku %2; nepoužila sa.").arg(subor, cisla.first());
    return QStringLiteral("Súbor %1 obsahuje neplatné sumy v riadkoch %2; nepoužili sa.")
        .arg(subor, cisla.join(QStringLiteral(", ")));
}

VykazFormular::Vzhlad vzhlad()
{
    VykazFormular::Vzhlad v;
    v.formular = QStringLiteral("TFSuvaha");
    v.titulok = QString();
    v.velkost = QSize(1260, 564);
    v.pocetStran = svh2013strany::kPocetStran;
    v.strana = QSize(svh2013strany::kSirkaStrany, svh2013strany::kVyskaStrany);
    v.pismo = 27;
    v.sirkaZaloziek = 1225;
    v.checkBox5 = QPoint(236, 1);
    v.panel = QSize(317, 72);
    v.esc = VykazFormular::Esc::NaZalozky;
    v.obrazok = svh2013strany::obrazok(svh2013strany::rokRozlozenia(CGlobalVar::instance().getUctovanyRok()));
    v.hlasitDalsieObrazky = false;
    return v;
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFSuvaha::TFSuvaha(QWidget* parent)
    : VykazFormular(parent, vzhlad())
{
    FormCreate();
}

TFSuvaha::~TFSuvaha() = default;

void TFSuvaha::FormCreate()
{
    // Decided once: with last year's database its column is read from there.
    // A file that cannot be read (a copy cut short) or another
    // organisation's holds none of its books: the column is typed as
    // without one, and the opening names the file.
    minulyRok_ = vykaz::zistitMinulyRok();
    predchRokExistuje_ = minulyRok_.existuje;
    predchRokCesta_ = predchRokExistuje_ ? minulyRok_.cesta : QString();
    formFilled = false;

    NTlac1 = polozkaTlace(QStringLiteral("NTlac1"), QStringLiteral("Predtlačená zost."));
    dddd1 = polozkaTlace(QStringLiteral("dddd1"), QStringLiteral("Skrátena forma"));
    connect(NTlac1, &QAction::triggered, this, [this] { NTlac1Click(); });
    connect(dddd1, &QAction::triggered, this, [this] { dddd1Click(); });
    static const char* const popisy[] = {"Strata 1", "Strana 2", "Strana 3", "Strana 4",
                                         "Strata 5", "Strata 6", "Strata 7", "Strata 8"};
    for (int i = 0; i < svh2013strany::kPocetStran; ++i)
        PageControl1->setTabText(i, QString::fromLatin1(popisy[i]));
    vytvoritOvladace();
    CheckBox5->setVisible(tlac::rezimNavrhu());
    setFirstTabSheet();
    nacitatObrazky();
    FormResize();
}

void TFSuvaha::vytvoritOvladace()
{
    const auto pravidlo = [](const QString& nazov) {
        // The telephone and fax prefixes take four characters.
        const bool predcislo =
            nazov == QLatin1String("Edit_TelPredCislo") || nazov == QLatin1String("Edit_FaxPredcislo");
        return std::function<bool(const QString&)>([nazov, predcislo](const QString& text) {
            return (!predcislo || text.size() <= 4) && svh2013::prijatText(nazov, text);
        });
    };
    for (const strany::Pole& p : svh2013strany::polia()) {
        switch (p.druh) {
        case strany::Druh::Edit:
            novyEdit(p.strana, p.nazov, p.rect, pravidlo(p.nazov))->setEnabled(!jeKopia(p.nazov));
            break;
        case strany::Druh::Check: {
            QCheckBox* c = novyCheckBox(p.strana, p.nazov, p.rect);
            // A click of the user only; a state the program sets runs nothing.
            connect(c, &QCheckBox::clicked, this, [this, c] {
                const QString n = c->objectName();
                if (n == QLatin1String("CheckBox_Riadna"))
                    CheckBox_RiadnaClick();
                else if (n == QLatin1String("CheckBox_Mimoriadna"))
                    CheckBox_MimoriadnaClick();
                else if (n == QLatin1String("CheckBox_Zost"))
                    CheckBox_ZostClick();
                else if (n == QLatin1String("CheckBox_Schv"))
                    CheckBox_SchvClick();
            });
            break;
        }
        case strany::Druh::Tlacidlo:
            noveTlacidlo(p.strana, p.nazov, p.rect);
            break;
        }
    }

    // The rows, row by row; an asset row line by line (Brutto, Netto2, then
    // Korekcia, Netto3), so that the tab order follows the page.
    for (int riadok = 1; riadok <= svh2013::kPoslednyRiadok; ++riadok) {
        QStringList stlpce = svh2013::stlpce(riadok);
        if (svh2013::jeAktivum(riadok))
            stlpce = {QStringLiteral("Brutto"), QStringLiteral("Netto2"), QStringLiteral("Korekcia"),
                      QStringLiteral("Netto3")};
        for (const QString& stlpec : std::as_const(stlpce)) {
            const QString nazov = svh2013::nazovBoxu(riadok, stlpec);
            ui::FieldEdit* e = novyEdit(svh2013::stranaRiadku(riadok), nazov,
                                        svh2013strany::polohaRiadku(riadok, stlpec), pravidlo(nazov));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Net amounts and totals are computed; the previous period is
            // typed only while last year's database is missing.
            if (stlpec == QLatin1String("Netto3") || stlpec == QLatin1String("Predch"))
                e->setEnabled(!predchRokExistuje_);
            else
                e->setEnabled(stlpec != QLatin1String("Netto2") && !svh2013::jeSucet(riadok));
        }
    }

    registrovatKontroly([this](QLineEdit* e, QWidget* next) { return CMExit(e, next); });
}

// ---- boxes as texts ---------------------------------------------------------------------

QHash<QString, QString> TFSuvaha::predchBoxy() const
{
    QHash<QString, QString> out;
    const QHash<QString, QString> vsetky = textyBoxov();
    for (int riadok = 1; riadok <= svh2013::kPoslednyRiadok; ++riadok)
        for (const char* stlpec : {"Netto3", "Predch"}) {
            const QString nazov = svh2013::nazovBoxu(riadok, QLatin1String(stlpec));
            if (const auto it = vsetky.constFind(nazov); it != vsetky.cend())
                out.insert(nazov, *it);
        }
    return out;
}

QHash<QString, QString> TFSuvaha::predchZadanePoZlyhani() const
{
    // By amount: a box the focus passed through shows "0.00" where the fill
    // left it empty or "0"; a total follows its rows.
    QHash<QString, QString> out;
    const QHash<QString, QString> teraz = predchBoxy();
    for (int riadok = 1; riadok <= svh2013::kPoslednyRiadok; ++riadok) {
        if (svh2013::jeSucet(riadok))
            continue;
        for (const char* stlpec : {"Netto3", "Predch"}) {
            const QString nazov = svh2013::nazovBoxu(riadok, QLatin1String(stlpec));
            const auto it = teraz.constFind(nazov);
            if (it != teraz.cend() && svh2013::centy(*it) != svh2013::centy(predchPoZlyhani_.value(nazov)))
                out.insert(nazov, svh2013::format00(svh2013::hodnota(*it)));
        }
    }
    return out;
}

svh2013::Texty TFSuvaha::texty() const
{
    svh2013::Texty t = textyBoxov();
    const QHash<QString, bool> stavy = stavyZaskrtnuti();
    for (auto it = stavy.cbegin(); it != stavy.cend(); ++it)
        t.insert(it.key(), it.value() ? kTrue : kFalse);
    return t;
}

void TFSuvaha::zapisat(const svh2013::Texty& t)
{
    for (auto it = t.cbegin(); it != t.cend(); ++it) {
        if (QLineEdit* e = edit(it.key())) {
            if (e->text() != it.value())
                e->setText(it.value());
        } else if (auto* c = findChild<QCheckBox*>(it.key()); c && c != CheckBox5) {
            c->setChecked(it.value() == kTrue);
        }
    }
}

// ---- the fill -----------------------------------------------------------------------

void TFSuvaha::FormActivate()
{
    PageControl1->setEnabled(false);
    showIamWork();
    svh2013::Texty t = texty();
    QStringList upozornenia;
    if (const QString s = ohlasitMinulyRok(minulyRok_); !s.isEmpty())
        upozornenia << s;
    try {
        if (const QString s = setFromIniFile(t); !s.isEmpty())
            upozornenia << s;
        try {
            vykaz2013::naplnitHlavicku(t);
        } catch (const std::exception& e) {
            rethrowWrappedPlain(e, location("fillTabSheet1"));
        }
        svh2013::naplnit(TDM_AdsConn::instance().getAdsConnection(), predchRokCesta_, t, {}, &pokrytie_);
        if (!predchRokExistuje_) {
            // What was typed into the open column comes back, in its totals too.
            if (const QString s = obnovitPredchOtvoreny(t); !s.isEmpty())
                upozornenia << s;
            svh2013::prepocitatVsetko(t);
        } else if (const QString s = nacitatNahradene(t); !s.isEmpty()) {
            upozornenia << s;
        }
        naplnenieDokoncene_ = true;
    } catch (const std::exception& e) {
        // What the steps before the failure wrote stays.
        zapisat(t);
        datovatKoncomObdobia();
        predchPoZlyhani_ = predchBoxy();
        hideIamWork();
        PageControl1->setEnabled(true);
        formFilled = true;
        try {
            showErrorBox(platform::exceptionMessage(e), QStringLiteral("???"), this);
        } catch (...) {
            // The fill has failed either way; the form stays usable.
        }
        return;
    }
    // Every amount as the boxes show amounts; a refused stored one stays empty.
    for (auto it = t.begin(); it != t.end(); ++it)
        if (jeRiadok(it.key()) && !it.value().isEmpty())
            it.value() = svh2013::poOpusteni(it.key(), it.value());
    zapisat(t);
    datovatKoncomObdobia();
    hideIamWork();
    PageControl1->setEnabled(true);
    formFilled = true;
    if (!upozornenia.isEmpty())
        ui::MessageService::instance().warning(this, QStringLiteral("Súvaha"), upozornenia.join(QLatin1Char('\n')));
    ukazatPokrytie(false);
}

QString TFSuvaha::textPokrytia() const
{
    return svh::textPokrytia(pokrytie_, texty());
}

bool TFSuvaha::ukazatPokrytie(bool predTlacou)
{
    return svh::ukazatPokrytie(this, QStringLiteral("Súvaha"), pokrytie_, texty(), predTlacou);
}

// ---- leaving a box ------------------------------------------------------------------

void TFSuvaha::potvrditRiadok(QLineEdit* e)
{
    svh2013::Texty t = texty();
    svh2013::prepocitatPoOpusteni(e->objectName(), t);
    zapisat(t);
}

bool TFSuvaha::CMExit(QLineEdit* e, QWidget* next)
{
    // A row box counts however it is left, a page switch too.
    if (jeRiadok(e->objectName())) {
        ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
        potvrditRiadok(e);
        return true;
    }
    if (prepnutieStrany(e, next)) {
        ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
        return true;
    }
    return calcTabSheet(e->objectName());
}

bool TFSuvaha::calcTabSheet(const QString& nazov)
{
    const int strana = PageControl1->currentIndex() + 1;
    if (strana == 1)
        return calcTabSheet1(nazov);
    const int riadok = svh2013::riadokBoxu(nazov);
    if (riadok != 0 && svh2013::stranaRiadku(riadok) == strana)
        if (QLineEdit* e = edit(nazov))
            potvrditRiadok(e);
    return true;
}

bool TFSuvaha::calcTabSheet1(const QString& nazov)
{
    const svh::Verdikt v = svh::checkEditStrana1(nazov, texty());
    QLineEdit* e = edit(nazov);
    if (v.ok) {
        if (e && e->text() != v.text)
            e->setText(v.text);
        // The name check passes for both lines.
        const bool meno = nazov.startsWith(QLatin1String("Edit_ObchMeno"), Qt::CaseInsensitive);
        for (QLineEdit* b : {e, meno ? box("Edit_ObchMeno01") : nullptr, meno ? box("Edit_ObchMeno02") : nullptr})
            if (b && !b->hasFocus())
                ui::FieldChecks::setEditState(b, ui::FieldEdit::State::Normal);
        // A month of the period taken: the statement is dated by its end.
        if (nazov.compare(QLatin1String("Edit_MesiacOd"), Qt::CaseInsensitive) == 0
            || nazov.compare(QLatin1String("Edit_MesiacDo"), Qt::CaseInsensitive) == 0)
            datovatKoncomObdobia();
        return true;
    }
    // Every refused head box leaves its line in the error log.
    appendProgramErrorLog(v.sprava);
    showErrorBox(v.sprava, v.kod, this);
    QLineEdit* fokus = edit(v.fokus);
    if (PageControl1->currentIndex() == 0 && fokus)
        fokus->setFocus(Qt::OtherFocusReason);
    // The name check marks both lines.
    if (v.fokus == QLatin1String("Edit_ObchMeno01"))
        for (const char* n : {"Edit_ObchMeno01", "Edit_ObchMeno02"})
            ui::FieldChecks::setEditState(box(n), ui::FieldEdit::State::Failed);
    return false;
}

void TFSuvaha::opustenieEscape(QLineEdit* e, QWidget* next)
{
    if (next == PageControl1 || next == PageControl1->tabBar())
        for (const char* n : kHlavicka)
            if (QLineEdit* h = box(n); h && !h->hasFocus())
                ui::FieldChecks::setEditState(h, ui::FieldEdit::State::Normal);
    ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    // Unchecked, but its row's totals follow all the same.
    if (jeRiadok(e->objectName()))
        potvrditRiadok(e);
}

// ---- keys ------------------------------------------------------------------------------

bool TFSuvaha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The box stays; its next leaving is unchecked.
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (e && edit(e->objectName()) == e && e->window() == this) {
            escPressed = true;
            checks_->skipNext();
        }
        return true;
    }
    return VykazFormular::eventFilter(watched, event);
}

void TFSuvaha::keyPressEvent(QKeyEvent* event)
{
    // Esc never closes this form.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    VykazFormular::keyPressEvent(event);
}

// ---- check-box pairs ------------------------------------------------------------------

void TFSuvaha::dvojica(const char* klik, const char* druhy, bool nezrusitelny)
{
    auto* k = findChild<QCheckBox*>(QLatin1String(klik));
    auto* d = findChild<QCheckBox*>(QLatin1String(druhy));
    if (!k || !d)
        return;
    if (k->isChecked())
        d->setChecked(false);
    else if (nezrusitelny)
        k->setChecked(true);
}

void TFSuvaha::CheckBox_RiadnaClick()
{
    dvojica("CheckBox_Riadna", "CheckBox_Mimoriadna", true);
}

void TFSuvaha::CheckBox_MimoriadnaClick()
{
    dvojica("CheckBox_Mimoriadna", "CheckBox_Riadna", false);
}

void TFSuvaha::CheckBox_ZostClick()
{
    dvojica("CheckBox_Zost", "CheckBox_Schv", true);
}

void TFSuvaha::CheckBox_SchvClick()
{
    dvojica("CheckBox_Schv", "CheckBox_Zost", false);
}

// ---- the INI files ---------------------------------------------------------------------

QString TFSuvaha::iniCesta(const QString& suffix, int rok)
{
    return platform::programPath(QStringLiteral("INI/") + CGlobalVar::instance().getSuvahaIniPrepozicionName() + suffix
                                 + QString::number(rok) + QStringLiteral(".ini"));
}

QString TFSuvaha::setFromIniFile(svh2013::Texty& t)
{
    try {
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        vzs2013::nacitatHlavicku(ini::IniFile(iniCesta(QStringLiteral("Str1"), rok)), t);
        hlavickaNacitana_ = true;
        const ini::IniFile minulyRok(iniCesta(QString(), rok - 1));
        const QList<int> neplatne = svh::nacitatPredchRok(minulyRok, t, svh2013::riadkySuboru());
        return neplatne.isEmpty() ? QString() : neplatneSumy(minulyRok.fileName(), neplatne);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("setFromIniFile"));
    }
}

QString TFSuvaha::obnovitPredchOtvoreny(svh2013::Texty& t)
{
    try {
        const ini::IniFile tentoRok(iniCesta(QString(), CGlobalVar::instance().getUctovanyRokByInteger()));
        const QList<int> neplatne = svh::nacitatPredchOtvoreny(tentoRok, t, svh2013::riadkySuboru());
        return neplatne.isEmpty() ? QString() : neplatneSumy(tentoRok.fileName(), neplatne);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("setFromIniFile"));
    }
}

QString TFSuvaha::nacitatNahradene(const svh2013::Texty& t)
{
    try {
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        const ini::IniFile tentoRok(iniCesta(QString(), rok));
        // Another layout's file holds none of this layout's rows.
        if (!svh::jeSuborVzoru(tentoRok, svh2013::riadkySuboru()))
            return QString();
        const auto box = [](int riadok, const QString&) {
            return svh2013::nazovBoxu(riadok, svh2013::jeAktivum(riadok) ? QStringLiteral("Netto3")
                                                                         : QStringLiteral("Predch"));
        };
        // Only the rows of this layout.
        const auto mimo = [](int riadok) { return riadok > svh2013::kPoslednyRiadok || svh2013::jeSucet(riadok); };
        // Untyped, the column holds last year's rows file.
        svh2013::Texty bezZadania;
        svh::nacitatPredchRok(ini::IniFile(iniCesta(QString(), rok - 1)), bezZadania, svh2013::riadkySuboru());
        return nahradene_.nacitat(tentoRok, iniCesta(QStringLiteral("Nahradene"), rok), minulyRok_.cesta, t,
                                  bezZadania, box, mimo, 3);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("setFromIniFile"));
    }
}

void TFSuvaha::saveToIniFile()
{
    SaveFailures chyby;
    const auto zapisatSubor = [&chyby](const QString& cesta, const std::function<void(ini::IniFile&)>& obsah) {
        try {
            ini::IniFile subor(cesta);
            subor.beginBatch();
            obsah(subor);
            subor.commit();
        } catch (const std::exception& e) {
            chyby.add(e);
        }
    };
    QList<vykaz::Hlasenie> neulozene; // the rows file's own failure to be written
    const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
    const svh2013::Texty t = texty();
    // A header never read would replace the stored one with empty boxes.
    if (hlavickaNacitana_)
        zapisatSubor(iniCesta(QStringLiteral("Str1"), rok),
                     [&t](ini::IniFile& f) { vzs2013::ulozitHlavicku(f, t); });
    // Rows of a fill that failed would become next year's previous period.
    if (naplnenieDokoncene_) {
        // What last year's database replaced goes aside before the rows
        // are written without it; where it cannot, it stays.
        vykaz::Hlasenie neodlozene;
        const bool odlozene = !predchRokExistuje_ || nahradene_.odlozit(&neodlozene);
        if (!odlozene)
            neulozene << neodlozene;
        try {
            ini::IniFile f(iniCesta(QString(), rok));
            f.beginBatch();
            svh::ulozitRiadky(f, t, !predchRokExistuje_, svh2013::riadkySuboru());
            if (!odlozene)
                nahradene_.vratit(f);
            f.commit();
        } catch (const platform::InOutError& e) {
            neulozene << vykaz::neulozene(svh::neulozeneRiadky(), e);
        } catch (const std::exception& e) {
            chyby.add(e);
        }
    } else if (const QHash<QString, QString> zadane = predchZadanePoZlyhani();
               !predchRokExistuje_ && !zadane.isEmpty()) {
        // Of a fill that failed only the amounts typed over the previous
        // period since, beside what the file holds: its rows would become
        // next year's previous period.
        try {
            ini::IniFile f(iniCesta(QString(), rok));
            f.beginBatch();
            if (svh::ulozitPredchZadane(f, zadane, svh2013::riadkySuboru()) == svh::PredchZadane::InyVzor)
                ui::MessageService::instance().warning(this, QStringLiteral("Súvaha"),
                                                       svh::textPredchInehoVzoru(f.fileName()));
            else
                f.commit();
        } catch (const std::exception& e) {
            neulozene << vykaz::neulozene(QStringLiteral("Sumy predchádzajúceho obdobia zadané ručne sa neuložili"), e);
        }
    }
    try {
        chyby.show(this);
        for (const vykaz::Hlasenie& h : std::as_const(neulozene))
            showErrorBox(h.text, h.kod, this);
    } catch (...) {
        // The form closes all the same.
    }
}

// ---- closing, wheel -----------------------------------------------------------------------

void TFSuvaha::done(int result)
{
    if (isVisible() && !zatvara_) {
        zatvara_ = true;
        // An amount still being typed counts as left, and the rows file
        // holds totals that agree with the rows.
        if (auto* e = qobject_cast<QLineEdit*>(focusWidget()); e && edit(e->objectName()) == e && jeRiadok(e->objectName()))
            potvrditRiadok(e);
        if (naplnenieDokoncene_) {
            svh2013::Texty t = texty();
            svh2013::prepocitatVsetko(t);
            zapisat(t);
        }
        saveToIniFile();
        zatvara_ = false;
    }
    // The prints' tables are of no use once the form is closed.
    for (WorkTable** t : {&tableStrana1, &tbTable2, &tbTable3})
        svh::zahoditTabulku(*t);
    VykazFormular::done(result);
}

void TFSuvaha::FormMouseWheel(int delta)
{
    if (delta == 120 || delta == -120)
        posunut(-delta / 120 * 100);
}
