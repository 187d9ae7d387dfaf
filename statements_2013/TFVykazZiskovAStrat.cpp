#include "TFVykazZiskovAStrat.h"

#include "Hlavicka2013.h"
#include "Vzs2013Rozlozenie.h"
#include "Vzs2013Tlac.h"

#include "DataModule_Ads.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ServiceU.h"
#include "SvhTlac.h"
#include "SvhVypocet.h"
#include "TlacFormulara.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"
#include "VzsVypocet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Boxes that show copies and never take entries.
bool jeKopia(const QString& nazov)
{
    return nazov == QLatin1String("Edit_DanIC") || nazov == QLatin1String("Edit_ICO")
        || nazov.startsWith(QLatin1String("Edit_DicStr"));
}

bool jeRiadok(const QString& nazov)
{
    return vzs2013::riadokMena(nazov) != 0;
}

// A row box takes what leaves a number ("-" alone too; "," never).
bool jeCislo(const QString& text)
{
    return text.isEmpty() || CService::IsFloat(text);
}

// The telephone and fax prefixes take four characters.
bool predcislo(const QString& text)
{
    return text.size() <= 4;
}

// The head boxes whose red goes when Esc leaves for the page tabs.
const char* const kHlavicka[] = {
    "Edit_Den01", "Edit_Mesiac01", "Edit_Rok01", "Edit_MesiacOd", "Edit_RokOd", "Edit_MesiacDo", "Edit_RokDo",
    "Edit_Cislo", "Edit_ObchMeno01", "Edit_ObchMeno02", "Edit_ZostavenyDen", "Edit_ZostavenyMesiac",
    "Edit_ZostavenyRok",
};

VykazFormular::Vzhlad vzhlad()
{
    VykazFormular::Vzhlad v;
    v.formular = QStringLiteral("TFVykazZiskovAStrat");
    v.titulok = QString();
    v.velkost = QSize(951, 523);
    v.pocetStran = 4;
    v.strana = QSize(vzs2013strany::kSirkaStrany, vzs2013strany::kVyskaStrany);
    v.pismo = 27;
    v.sirkaZaloziek = 931;
    v.checkBox5 = QPoint(236, 1);
    v.panel = QSize(317, 72);
    v.esc = VykazFormular::Esc::NaZalozky;
    v.obrazok = vzs2013strany::obrazok(vzs2013strany::rokRozlozenia(CGlobalVar::instance().getUctovanyRok()));
    v.hlasitDalsieObrazky = false;
    return v;
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFVykazZiskovAStrat::TFVykazZiskovAStrat(QWidget* parent)
    : VykazFormular(parent, vzhlad())
{
    FormCreate();
}

TFVykazZiskovAStrat::~TFVykazZiskovAStrat() = default;

void TFVykazZiskovAStrat::FormCreate()
{
    // Decided once: with last year's database its column is read from there.
    // A file that cannot be read (a copy cut short) or another
    // organisation's holds none of its books: the column is typed as
    // without one, and the opening names the file.
    minulyRok_ = vykaz::zistitMinulyRok();
    predchRokExistuje_ = minulyRok_.existuje;
    rokRozlozenia_ = vzs2013strany::rokRozlozenia(CGlobalVar::instance().getUctovanyRok());
    formFilled = false;

    Vzor1 = polozkaTlace(QStringLiteral("Vzor1"), QStringLiteral("Predtlačená zost."));
    NTlac1 = polozkaTlace(QStringLiteral("NTlac1"), QStringLiteral("Skrátena forma"));
    connect(Vzor1, &QAction::triggered, this, [this] { Vzor1Click(); });
    connect(NTlac1, &QAction::triggered, this, [this] { NTlac1Click(); });
    PageControl1->setTabText(0, QStringLiteral("Strata 1"));
    vytvoritOvladace();
    CheckBox5->setVisible(tlac::rezimNavrhu());
    setFirstTabSheet();
    nacitatObrazky();
    FormResize();
}

void TFVykazZiskovAStrat::vytvoritOvladace()
{
    for (const strany::Pole& p : vzs2013strany::polia()) {
        switch (p.druh) {
        case strany::Druh::Edit: {
            std::function<bool(const QString&)> druh;
            if (p.nazov == QLatin1String("Edit_TelPredCislo") || p.nazov == QLatin1String("Edit_FaxPredcislo"))
                druh = predcislo;
            novyEdit(p.strana, p.nazov, p.rect, druh)->setEnabled(!jeKopia(p.nazov));
            break;
        }
        case strany::Druh::Check: {
            QCheckBox* c = novyCheckBox(p.strana, p.nazov, p.rect);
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

    // The rows, row by row, this period before the previous one.
    for (int riadok = vzs2013::kPrvyRiadok; riadok <= vzs2013::kPoslednyRiadok; ++riadok)
        for (int stlpec = 1; stlpec <= 2; ++stlpec) {
            ui::FieldEdit* e = novyEdit(vzs2013::stranaRiadku(riadok), vzs2013::nazovBoxu(riadok, stlpec),
                                        vzs2013strany::polohaRiadku(riadok, stlpec), jeCislo);
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (stlpec == 1)
                e->setEnabled(!vzs2013::jeSucet(riadok));
            else
                e->setEnabled(!predchRokExistuje_);
        }

    registrovatKontroly([this](QLineEdit* e, QWidget* next) { return CMExit(e, next); });
}

// ---- the fill -----------------------------------------------------------------------

vzs2013::Texty TFVykazZiskovAStrat::texty() const
{
    vzs2013::Texty t = textyBoxov();
    const QHash<QString, bool> stavy = stavyZaskrtnuti();
    for (auto it = stavy.cbegin(); it != stavy.cend(); ++it)
        t.insert(it.key(), it.value() ? QStringLiteral("True") : QStringLiteral("False"));
    return t;
}

void TFVykazZiskovAStrat::zapisat(const vzs2013::Texty& t)
{
    for (auto it = t.cbegin(); it != t.cend(); ++it) {
        if (QLineEdit* e = edit(it.key())) {
            if (e->text() != it.value())
                e->setText(it.value());
        } else if (auto* c = findChild<QCheckBox*>(it.key()); c && c != CheckBox5) {
            c->setChecked(it.value() == QLatin1String("True"));
        }
    }
}

vzs2013::Texty TFVykazZiskovAStrat::predchBoxy() const
{
    vzs2013::Texty out;
    for (int riadok = vzs2013::kPrvyRiadok; riadok <= vzs2013::kPoslednyRiadok; ++riadok)
        if (!vzs2013::jeSucet(riadok))
            if (const QLineEdit* e = edit(vzs2013::nazovBoxu(riadok, 2)))
                out.insert(e->objectName(), e->text());
    return out;
}

vzs2013::Texty TFVykazZiskovAStrat::predchZadanePoZlyhani() const
{
    // By amount: a box the focus passed through shows "0.00" where the fill
    // left it empty or "0"; a sum follows its rows.
    vzs2013::Texty out;
    if (predchRokExistuje_)
        return out;
    const vzs2013::Texty teraz = predchBoxy();
    for (auto it = teraz.cbegin(); it != teraz.cend(); ++it)
        if (svh::centy(svh::hodnota(it.value())) != svh::centy(svh::hodnota(predchPoZlyhani_.value(it.key()))))
            out.insert(it.key(), vzs::naFormat00(it.value()));
    return out;
}

void TFVykazZiskovAStrat::FormActivate()
{
    QStringList upozornenia;
    if (const QString s = ohlasitMinulyRok(minulyRok_); !s.isEmpty())
        upozornenia << s;
    PageControl1->setEnabled(false);
    showIamWork();
    vzs2013::Texty t = texty();
    QString upozornenie;
    try {
        upozornenie = vzs2013::naplnit(t, TDM_AdsConn::instance().getAdsConnection(), !predchRokExistuje_);
        naplnenieDokoncene_ = true;
    } catch (const std::exception& e) {
        // What the steps before the failure wrote stays; what is typed over
        // the previous period from now on is kept at the closing.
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
    // Every amount of the fill as the boxes show amounts.
    for (auto it = t.begin(); it != t.end(); ++it)
        if (jeRiadok(it.key()))
            it.value() = vzs::naFormat00(it.value());
    zapisat(t);
    datovatKoncomObdobia();
    hideIamWork();
    PageControl1->setEnabled(true);
    formFilled = true;
    if (!upozornenie.isEmpty())
        upozornenia << upozornenie;
    // Last year's database replaces what was typed while it was missing.
    if (predchRokExistuje_) {
        try {
            const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
            const ini::IniFile subor(vzs2013::iniRiadkov(rok));
            // Untyped, the column holds last year's rows file.
            vzs2013::Texty bezZadania;
            vzs::nacitatPredchRok(ini::IniFile(vzs2013::iniRiadkov(rok - 1)), bezZadania);
            if (const QString s = nahradene_.nacitat(
                    subor, vzs2013::iniNahradene(rok), minulyRok_.cesta, t, bezZadania,
                    [](int riadok, const QString&) { return vzs2013::nazovBoxu(riadok, 2); }, vzs2013::jeSucet, 2);
                !s.isEmpty())
                upozornenia << s;
        } catch (const std::exception& e) {
            try {
                showErrorBox(wrappedMessage(e, location("setFromIniFile")), QStringLiteral("???"), this);
            } catch (...) {
                // The form stays usable; the file stays as it is.
            }
        }
    }
    if (!upozornenia.isEmpty())
        ui::MessageService::instance().warning(this, QStringLiteral("Výkaz ziskov a strát"),
                                               upozornenia.join(QLatin1Char('\n')));
}

// ---- leaving a box ------------------------------------------------------------------

void TFVykazZiskovAStrat::potvrditRiadok(QLineEdit* e)
{
    const int stlpec = vzs2013::stlpecMena(e->objectName());
    if (stlpec == 0)
        return;
    const QString text = vzs::naFormat00(e->text());
    if (text != e->text())
        e->setText(text);
    vzs2013::Texty t = texty();
    vzs2013::recalcColumn(t, stlpec);
    zapisat(t);
}

void TFVykazZiskovAStrat::hlasenie(const vzs2013::Verdikt& v)
{
    showErrorBox(v.sprava, v.kod, this);
    QLineEdit* fokus = edit(v.fokus);
    if (PageControl1->currentIndex() == 0 && fokus)
        fokus->setFocus(Qt::OtherFocusReason);
    ui::FieldChecks::setEditState(fokus, ui::FieldEdit::State::Failed);
}

bool TFVykazZiskovAStrat::CMExit(QLineEdit* e, QWidget* next)
{
    if (jeRiadok(e->objectName())) {
        ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
        potvrditRiadok(e);
        return true;
    }
    if (prepnutieStrany(e, next) || !TabSheets_[0]->isAncestorOf(e)) {
        ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
        return true;
    }
    vzs2013::Texty t = texty();
    const vzs2013::Verdikt v = vzs2013::checkEditStrana1(e->objectName(), t);
    if (v.ok) {
        zapisat(t);
        // A month of the period taken: the statement is dated by its end.
        if (e == box("Edit_MesiacOd") || e == box("Edit_MesiacDo"))
            datovatKoncomObdobia();
        return true;
    }
    hlasenie(v);
    // The name check marks both lines.
    if (v.fokus == QLatin1String("Edit_ObchMeno01"))
        ui::FieldChecks::setEditState(box("Edit_ObchMeno02"), ui::FieldEdit::State::Failed);
    return false;
}

void TFVykazZiskovAStrat::opustenieEscape(QLineEdit* e, QWidget* next)
{
    if (next == PageControl1 || next == PageControl1->tabBar())
        for (const char* n : kHlavicka)
            if (QLineEdit* h = box(n); h && !h->hasFocus())
                ui::FieldChecks::setEditState(h, ui::FieldEdit::State::Normal);
    ui::FieldChecks::setEditState(e, ui::FieldEdit::State::Normal);
    // Unchecked, but its row's sums follow all the same.
    if (jeRiadok(e->objectName()))
        potvrditRiadok(e);
}

bool TFVykazZiskovAStrat::checkHlavicka()
{
    vzs2013::Texty t = texty();
    const vzs2013::Verdikt v = vzs2013::checkHlavicka(t);
    zapisat(t);
    if (v.ok)
        return true;
    hlasenie(v);
    return false;
}

// ---- prints --------------------------------------------------------------------------

void TFVykazZiskovAStrat::Vzor1Click()
{
    ui::guardHandler(this, [this] { openTlacVykaz(); }, location("Vzor1Click"));
}

void TFVykazZiskovAStrat::NTlac1Click()
{
    ui::guardHandler(this, [this] { openTlacVykazSelf(); }, location("NTlac1Click"));
}

bool TFVykazZiskovAStrat::mozeTlacit()
{
    // What is being typed counts; a head that fails its check prints nothing.
    if (!potvrditAktivnyBox() || !checkHlavicka())
        return false;
    // A month left unchecked (Esc, another page) dates it now.
    datovatKoncomObdobia();
    return true;
}

void TFVykazZiskovAStrat::openTlacVykaz()
{
    if (!mozeTlacit())
        return;
    // The last print's header table goes first, also when the new one fails.
    svh::zahoditTabulku(tableStrana1);
    tableStrana1 =
        vzs2013::naplnitTlac(TDM_AdsConn::instance().getAdsConnection(), this, textyBoxov(), stavyZaskrtnuti());
    hlasitChybajuciObrazok();
    tlac::otvoritFormular(this, QStringLiteral("vykazziskovstrat"), rokRozlozenia_ + QLatin1Char('_'), {tableStrana1},
                          navrh(), QStringLiteral("Výkaz ziskov a strát"), tlac::Moznosti{QStringLiteral("2013_"), false});
}

void TFVykazZiskovAStrat::openTlacVykazSelf()
{
    if (!mozeTlacit())
        return;
    svh::zahoditTabulku(tableStrana1);
    svh::zahoditTabulku(tbTable3);
    const vzs2013::TlacSkratena t = vzs2013::naplnitTlacSkratenu(TDM_AdsConn::instance().getAdsConnection(), this,
                                                                  textyBoxov(), stavyZaskrtnuti());
    tableStrana1 = t.hlavicka;
    tbTable3 = t.riadky;
    hlasitChybajuciObrazok();
    tlac::otvoritFormular(this, QStringLiteral("vykazziskovstratself"), rokRozlozenia_ + QLatin1Char('_'),
                          {tableStrana1, tbTable3}, navrh(), QStringLiteral("Výkaz ziskov a strát"),
                          tlac::Moznosti{QStringLiteral("2013_"), true});
}

// ---- check-box pairs ------------------------------------------------------------------

void TFVykazZiskovAStrat::dvojica(QCheckBox* klik, QCheckBox* druhy, bool nezrusitelny)
{
    if (klik->isChecked())
        druhy->setChecked(false);
    else if (nezrusitelny)
        klik->setChecked(true);
}

void TFVykazZiskovAStrat::CheckBox_RiadnaClick()
{
    dvojica(findChild<QCheckBox*>(QStringLiteral("CheckBox_Riadna")),
            findChild<QCheckBox*>(QStringLiteral("CheckBox_Mimoriadna")), true);
}

void TFVykazZiskovAStrat::CheckBox_MimoriadnaClick()
{
    dvojica(findChild<QCheckBox*>(QStringLiteral("CheckBox_Mimoriadna")),
            findChild<QCheckBox*>(QStringLiteral("CheckBox_Riadna")), false);
}

void TFVykazZiskovAStrat::CheckBox_ZostClick()
{
    dvojica(findChild<QCheckBox*>(QStringLiteral("CheckBox_Zost")),
            findChild<QCheckBox*>(QStringLiteral("CheckBox_Schv")), true);
}

void TFVykazZiskovAStrat::CheckBox_SchvClick()
{
    dvojica(findChild<QCheckBox*>(QStringLiteral("CheckBox_Schv")),
            findChild<QCheckBox*>(QStringLiteral("CheckBox_Zost")), false);
}

// ---- closing, wheel -----------------------------------------------------------------------

void TFVykazZiskovAStrat::done(int result)
{
    if (isVisible() && !zatvara_) {
        zatvara_ = true;
        // An amount still being typed counts as left.
        if (auto* e = qobject_cast<QLineEdit*>(focusWidget()); e && edit(e->objectName()) == e && jeRiadok(e->objectName()))
            potvrditRiadok(e);
        // What last year's database replaced goes aside before the rows
        // are written without it; where it cannot, it stays.
        QList<vykaz::Hlasenie> chyby;
        bool ponechat = false;
        if (predchRokExistuje_ && naplnenieDokoncene_) {
            vykaz::Hlasenie neodlozene;
            ponechat = !nahradene_.odlozit(&neodlozene);
            if (ponechat)
                chyby << neodlozene;
        }
        chyby << vzs2013::saveToIniFile(texty(), !predchRokExistuje_, naplnenieDokoncene_,
                                        naplnenieDokoncene_ ? vzs2013::Texty() : predchZadanePoZlyhani(),
                                        ponechat ? &nahradene_ : nullptr);
        try {
            for (const vykaz::Hlasenie& h : std::as_const(chyby))
                showErrorBox(h.text, h.kod, this);
        } catch (...) {
            // The form closes all the same.
        }
        zatvara_ = false;
    }
    // The prints' tables are of no use once the form is closed.
    svh::zahoditTabulku(tableStrana1);
    svh::zahoditTabulku(tbTable3);
    VykazFormular::done(result);
}

void TFVykazZiskovAStrat::FormMouseWheel(int delta)
{
    if (delta == 120 || delta == -120)
        posunut(-delta / 120 * 100);
}
