#include "TFVykazZiskovAStrat2015.h"

#include "TlacFormulara.h"
#include "VykazFormularHlavicka.h"
#include "VykazPredch.h"
#include "VzsRozlozenie.h"
#include "VzsSubory.h"
#include "VzsVypocet.h"

#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "EditorDialog.h"
#include "ErrorMsg.h"
#include "ExceptionU.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// Boxes that show copies and never take entries.
bool jeKopia(const QString& nazov)
{
    return nazov == QLatin1String("Edit_DanIC") || nazov == QLatin1String("Edit_ICO")
        || nazov.startsWith(QLatin1String("Edit_DicStr")) || nazov.startsWith(QLatin1String("Edit_IcoStr"));
}

VykazFormular::Vzhlad vzhlad()
{
    VykazFormular::Vzhlad v;
    v.formular = QStringLiteral("TFVykazZiskovAStrat2015");
    v.titulok = QStringLiteral("Výkaz ziskov a strát");
    v.velkost = QSize(1350, 900);
    v.pocetStran = 4;
    v.strana = QSize(vzsstrany::kSirkaStrany, vzsstrany::kVyskaStrany);
    v.pismo = 16;
    v.sirkaZaloziek = 1330;
    v.checkBox5 = QPoint(236, 1);
    v.panel = QSize(240, 60);
    v.esc = VykazFormular::Esc::NaZalozky;
    v.obrazok = QStringLiteral("Images/vzs/2014/2014_vzs-str%1.bmp");
    v.hlasitDalsieObrazky = true;
    return v;
}

} // namespace

// ---- creation ---------------------------------------------------------------------

TFVykazZiskovAStrat2015::TFVykazZiskovAStrat2015(QWidget* parent)
    : VykazFormular(parent, vzhlad())
{
    FormCreate();
}

TFVykazZiskovAStrat2015::~TFVykazZiskovAStrat2015() = default;

void TFVykazZiskovAStrat2015::FormCreate()
{
    // Decided once: with last year's database its column is read from there.
    // A file that cannot be read (a copy cut short) or another
    // organisation's holds none of its books: the column is typed as
    // without one, and the opening names the file.
    minulyRok_ = vykaz::zistitMinulyRok();
    predchRokExistuje_ = minulyRok_.existuje;
    predchRokCesta_ = predchRokExistuje_ ? minulyRok_.cesta : QString();
    fillFinished = false;

    vytvoritMenu();
    vytvoritOvladace();
    rozlozitRiadky();
    CheckBox5->setVisible(tlac::rezimNavrhu());
    setFirstTabSheet();
    setWindowState(windowState() | Qt::WindowMaximized);
    nacitatObrazky();
    FormResize();
}

void TFVykazZiskovAStrat2015::vytvoritMenu()
{
    Vzor1 = polozkaTlace(QStringLiteral("Vzor1"), QStringLiteral("Predtlačená zost."));
    NTlac1 = polozkaTlace(QStringLiteral("NTlac1"), QStringLiteral("Skrátena forma"));
    connect(Vzor1, &QAction::triggered, this, [this] { Vzor1Click(); });
    connect(NTlac1, &QAction::triggered, this, [this] { NTlac1Click(); });
}

void TFVykazZiskovAStrat2015::vytvoritOvladace()
{
    // The heads of the pages, page 1 in its tab order.
    for (const vzsstrany::Pole& p : vzsstrany::polia()) {
        switch (p.druh) {
        case vzsstrany::Druh::Edit:
            novyEdit(p.strana, p.nazov, p.rect, druhBoxu(p.nazov))->setEnabled(!jeKopia(p.nazov));
            break;
        case vzsstrany::Druh::Check:
            novyCheckBox(p.strana, p.nazov, p.rect);
            break;
        case vzsstrany::Druh::Tlacidlo:
            noveTlacidlo(p.strana, p.nazov, p.rect);
            break;
        }
    }

    // The rows, row by row, this period before the previous one; placed by
    // rozlozitRiadky.
    for (int riadok = vzsstrany::kPrvyRiadok; riadok <= vzsstrany::kPoslednyRiadok; ++riadok)
        for (int stlpec = 1; stlpec <= 2; ++stlpec) {
            const QString nazov = vzsstrany::nazovRiadku(riadok, stlpec);
            ui::FieldEdit* e = novyEdit(vzsstrany::stranaRiadku(riadok), nazov, QRect(), druhBoxu(nazov));
            // Totals of this period are computed; 21 and 31 may be corrected.
            if (stlpec == 1 && vzs::jeSucet(riadok) && riadok != 21 && riadok != 31)
                e->setEnabled(false);
            connect(e, &QLineEdit::textChanged, this, [this, e] { Change(e); });
        }

    registrovatKontroly([this](QLineEdit* e, QWidget* next) { return CMExit(e, next); });
}

void TFVykazZiskovAStrat2015::rozlozitRiadky()
{
    for (int strana = 2; strana <= 4; ++strana) {
        for (ui::FieldEdit* e : ScrollBoxes_[strana - 1]->widget()->findChildren<ui::FieldEdit*>()) {
            const QString nazov = e->objectName();
            const int stlpec = vzsstrany::stlpecMena(nazov);
            if (stlpec == 0)
                continue;
            e->setGeometry(vzsstrany::polohaRiadku(vzsstrany::riadokMena(nazov), stlpec));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Typed only while last year's database is missing, totals too.
            if (stlpec == 2)
                e->setEnabled(!predchRokExistuje_);
        }
    }
}

// ---- activation and the fill --------------------------------------------------------

void TFVykazZiskovAStrat2015::FormActivate()
{
    QStringList upozornenia;
    if (const QString s = ohlasitMinulyRok(minulyRok_); !s.isEmpty())
        upozornenia << s;
    PageControl1->setEnabled(false);
    showIamWork();
    bool dokoncene = false;
    try {
        fillTabSheet1();
        fillTabSheet2();
        fillTabSheet3();
        fillTabSheet4();
        nacitatpredchUdaje();
        dokoncene = true;
    } catch (const std::exception& e) {
        try {
            showErrorBox(platform::exceptionMessage(e), QStringLiteral("???"), this);
        } catch (...) {
            // The fill has failed either way; the form stays usable.
        }
    }
    // Also after a failure: from now on the boxes take entries as typed.
    fillFinished = true;
    datovatKoncomObdobia();
    // Last year's database replaces what was typed while it was missing:
    // named with the books' amounts, only once they are in the column.
    if (predchRokExistuje_ && dokoncene) {
        try {
            if (const QString s = nacitatNahradene(); !s.isEmpty())
                upozornenia << s;
        } catch (const std::exception& e) {
            try {
                showErrorBox(platform::exceptionMessage(e), QStringLiteral("???"), this);
            } catch (...) {
                // The form stays usable; the file stays as it is.
            }
        }
    }
    // What was typed into the open column comes back, also after a fill that
    // failed, so that the closing keeps it.
    if (!predchRokExistuje_) {
        try {
            if (const QString s = obnovitPredchZadane(); !s.isEmpty())
                upozornenia << s;
        } catch (const std::exception& e) {
            try {
                showErrorBox(platform::exceptionMessage(e), QStringLiteral("???"), this);
            } catch (...) {
                // The form stays usable; the file stays as it is.
            }
        }
    }
    hideIamWork();
    PageControl1->setEnabled(true);
    if (!upozornenia.isEmpty())
        ui::MessageService::instance().warning(this, windowTitle(), upozornenia.join(QLatin1Char('\n')));
}

void TFVykazZiskovAStrat2015::fillTabSheet1()
{
    try {
        naplnitOrganizaciu();
        // Dated by its period, as the balance sheet: not by the day it is printed.
        naplnitDatumy();

        const CGlobalVar& gv = CGlobalVar::instance();
        const QString rokObdobia = gv.getUctovanyRok().mid(2, 2);
        const QString rokPredch = QString::number(gv.getUctovanyRokByInteger() - 1).mid(2, 2);
        box("Edit_MesiacOd")->setText(QStringLiteral("01"));
        box("Edit_RokOd")->setText(rokObdobia);
        box("Edit_MesiacDo")->setText(QStringLiteral("12"));
        box("Edit_RokDo")->setText(rokObdobia);
        box("Edit_PedObdMesiacOd")->setText(QStringLiteral("01"));
        box("Edit_PedObdRokOd")->setText(rokPredch);
        box("Edit_PedObdMesiacDo")->setText(QStringLiteral("12"));
        box("Edit_PedObdRokDo")->setText(rokPredch);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet1"));
    }
}

void TFVykazZiskovAStrat2015::skopirovatDicIco(int strana)
{
    edit(QStringLiteral("Edit_DicStr%1").arg(strana))->setText(box("Edit_DanIC")->text());
    edit(QStringLiteral("Edit_IcoStr%1").arg(strana))->setText(box("Edit_ICO")->text());
}

void TFVykazZiskovAStrat2015::zapisatRiadky(int strana, int stlpec, const QMap<int, double>& hodnoty)
{
    for (int riadok = vzsstrany::kPrvyRiadok; riadok <= vzsstrany::kPoslednyRiadok; ++riadok) {
        if (vzsstrany::stranaRiadku(riadok) != strana || vzs::jeSucet(riadok))
            continue;
        const QString text = vzs::textCisla(hodnoty.value(riadok, 0.0));
        edit(vzsstrany::nazovRiadku(riadok, stlpec))->setText(text);
        // Last year's column waits for its database, or for the user.
        if (stlpec == 1)
            edit(vzsstrany::nazovRiadku(riadok, 2))->setText(QStringLiteral("0"));
    }
}

void TFVykazZiskovAStrat2015::fillTabSheet2()
{
    try {
        skopirovatDicIco(2);
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        bezne_ = vzs::hodnotyRiadkov(conn, conn);
        zapisatRiadky(2, 1, bezne_);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet2"));
    }
}

void TFVykazZiskovAStrat2015::fillTabSheet3()
{
    try {
        skopirovatDicIco(3);
        zapisatRiadky(3, 1, bezne_);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet3"));
    }
}

void TFVykazZiskovAStrat2015::fillTabSheet4()
{
    try {
        skopirovatDicIco(4);
        zapisatRiadky(4, 1, bezne_);
        prepocitatSucty(1);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("fillTabSheet4"));
    }
}

void TFVykazZiskovAStrat2015::nacitatpredchUdaje()
{
    if (!predchRokExistuje_)
        return;
    try {
        QMap<int, double> predch;
        {
            // Read only, so last year's file stays as it is.
            db::Connection minulyRok(predchRokCesta_, db::OpenMode::ReadOnly);
            predch = vzs::hodnotyRiadkov(minulyRok, TDM_AdsConn::instance().getAdsConnection());
        }
        for (int strana = 2; strana <= 4; ++strana)
            zapisatRiadky(strana, 2, predch);
        prepocitatSucty(2);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("nacitatpredchUdaje"));
    }
}

void TFVykazZiskovAStrat2015::prepocitatSucty(int stlpec)
{
    QMap<int, QString> texty;
    for (int riadok = vzsstrany::kPrvyRiadok; riadok <= vzsstrany::kPoslednyRiadok; ++riadok)
        texty.insert(riadok, edit(vzsstrany::nazovRiadku(riadok, stlpec))->text());
    vzs::prepocitatSucty(texty);
    for (int riadok : vzs::poradieSuctov())
        edit(vzsstrany::nazovRiadku(riadok, stlpec))->setText(texty.value(riadok));
}

// ---- the previous period typed ---------------------------------------------------------

QHash<QString, QString> TFVykazZiskovAStrat2015::textyPredch() const
{
    QHash<QString, QString> texty;
    for (int riadok = vzsstrany::kPrvyRiadok; riadok <= vzsstrany::kPoslednyRiadok; ++riadok) {
        const QString nazov = vzsstrany::nazovRiadku(riadok, 2);
        texty.insert(nazov, edit(nazov)->text());
    }
    return texty;
}

QString TFVykazZiskovAStrat2015::obnovitPredchZadane()
{
    QString sprava;
    try {
        const ini::IniFile subor(vzs::iniPredchZadane(CGlobalVar::instance().getUctovanyRokByInteger()));
        vzs::Texty texty;
        if (const QList<int> neplatne = vzs::nacitatPredchOtvoreny(subor, texty); !neplatne.isEmpty())
            sprava = vzs::neplatneSumy(subor.fileName(), neplatne);
        // A refused amount leaves its box empty, out of the totals; with
        // nothing kept the totals wait for entries.
        for (auto it = texty.cbegin(); it != texty.cend(); ++it)
            edit(it.key())->setText(it.value().isEmpty() ? QString() : vzs::naFormat00(it.value()));
        if (!texty.isEmpty())
            prepocitatSucty(2);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("obnovitPredchZadane"));
    }
    predchPriOtvoreni_ = textyPredch();
    predchNacitane_ = true;
    return sprava;
}

QString TFVykazZiskovAStrat2015::nacitatNahradene()
{
    try {
        const int rok = CGlobalVar::instance().getUctovanyRokByInteger();
        const ini::IniFile subor(vzs::iniPredchZadane(rok));
        // Untyped, the column holds 0 in every row.
        return nahradene_.nacitat(
            subor, vzs::iniPredchNahradene(rok), predchRokCesta_, textyPredch(), {},
            [](int riadok, const QString&) { return vzsstrany::nazovRiadku(riadok, 2); }, vzs::jeSucet, 2);
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, location("nacitatNahradene"));
    }
}

void TFVykazZiskovAStrat2015::odlozitNahradene()
{
    vykaz::Hlasenie chyba;
    if (nahradene_.odlozit(&chyba)) {
        QString cesta;
        try {
            cesta = vzs::iniPredchZadane(CGlobalVar::instance().getUctovanyRokByInteger());
            ini::IniFile subor(cesta);
            subor.beginBatch();
            nahradene_.odstranit(subor);
            subor.commit();
            return;
        } catch (const std::exception& e) {
            // Kept aside all the same; the next opening names them again.
            chyba = vykaz::neulozene(
                QStringLiteral("Sumy predchádzajúceho obdobia zadané ručne sa neodstránili zo súboru %1").arg(cesta),
                e);
        }
    }
    try {
        showErrorBox(chyba.text, chyba.kod, this);
    } catch (...) {
        // The form closes all the same.
    }
}

void TFVykazZiskovAStrat2015::ulozitPredchZadane()
{
    // What last year's database replaced goes aside, named at the opening.
    if (predchRokExistuje_) {
        if (!nahradene_.isEmpty())
            odlozitNahradene();
        return;
    }
    // Only once read back: else the closing would replace what was kept.
    if (!predchNacitane_)
        return;
    // An amount still being typed counts as left.
    if (auto* e = qobject_cast<QLineEdit*>(focusWidget());
        e && edit(e->objectName()) == e && vzsstrany::stlpecMena(e->objectName()) == 2) {
        naFormat00(e);
        prepocitatSucty(2);
    }
    const QHash<QString, QString> texty = textyPredch();
    if (texty == predchPriOtvoreni_)
        return;
    QString cesta;
    try {
        cesta = vzs::iniPredchZadane(CGlobalVar::instance().getUctovanyRokByInteger());
        ini::IniFile subor(cesta);
        subor.beginBatch();
        vzs::ulozitPredch(subor, texty);
        subor.commit();
        predchPriOtvoreni_ = texty;
    } catch (const std::exception& e) {
        try {
            const vykaz::Hlasenie h = vykaz::neulozene(
                QStringLiteral("Sumy predchádzajúceho obdobia zadané ručne sa neuložili do súboru %1").arg(cesta), e);
            showErrorBox(h.text, h.kod, this);
        } catch (...) {
            // The form closes all the same.
        }
    }
}

// ---- wheel ------------------------------------------------------------------------------

void TFVykazZiskovAStrat2015::FormMouseWheel(int delta)
{
    int kroky = 0;
    if (delta == 120 || delta == -120) {
        zvysokKolieska_ = 0;
        kroky = delta / 120;
    } else if (delta != 0 && delta > -120 && delta < 120) {
        // A touchpad reports a notch in pieces; a turn back starts anew.
        if ((zvysokKolieska_ > 0 && delta < 0) || (zvysokKolieska_ < 0 && delta > 0))
            zvysokKolieska_ = 0;
        zvysokKolieska_ += delta;
        if (zvysokKolieska_ >= 120 || zvysokKolieska_ <= -120) {
            kroky = zvysokKolieska_ > 0 ? 1 : -1;
            zvysokKolieska_ -= kroky * 120;
        }
    }
    if (kroky != 0)
        posunut(-kroky * 100);
}
