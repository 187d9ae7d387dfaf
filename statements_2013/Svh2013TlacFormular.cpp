// The two prints of TFSuvaha: on the statement form and in the abbreviated
// own layout.
#include "TFSuvaha.h"

#include "Svh2013Rozlozenie.h"
#include "Svh2013Tlac.h"
#include "SvhTlac.h"
#include "TlacFormulara.h"

#include "DataModule_Ads.h"
#include "FormTexts.h"
#include "GlobalVarU.h"

#include <QLineEdit>

void TFSuvaha::NTlac1Click()
{
    ui::guardHandler(this, [this] { openTlac(); }, location("NTlac1Click"));
}

void TFSuvaha::dddd1Click()
{
    ui::guardHandler(this, [this] { openSelfTlac(); }, location("dddd1Click"));
}

bool TFSuvaha::pripravitTlac()
{
    // What is being typed counts: a head box that fails its check stops the print.
    if (!potvrditAktivnyBox())
        return false;
    // A month left unchecked (Esc, another page) dates it now.
    datovatKoncomObdobia();
    svh2013::Texty t = texty();
    svh2013::prepocitatVsetko(t);
    zapisat(t);
    // What no row counts is told once more; the user may print all the same.
    return ukazatPokrytie(true);
}

QString TFSuvaha::predponaSablony()
{
    return svh2013strany::rokRozlozenia(CGlobalVar::instance().getUctovanyRok()) + QLatin1Char('_');
}

void TFSuvaha::fillTlacTable()
{
    // The last print's table goes first, also when the new one fails.
    svh::zahoditTabulku(tableStrana1);
    tableStrana1 =
        svh2013::naplnitTlac(TDM_AdsConn::instance().getAdsConnection(), this, textyBoxov(), stavyZaskrtnuti());
}

void TFSuvaha::openTlac()
{
    if (!pripravitTlac())
        return;
    fillTlacTable();
    tlac::otvoritFormular(this, QStringLiteral("suvaha"), predponaSablony(), {tableStrana1}, navrh(),
                          QStringLiteral("Súvaha"), tlac::Moznosti{QStringLiteral("2013_"), false, {}});
}

void TFSuvaha::fillSelfTlacTables()
{
    // The last prints' tables go first, also when the new ones fail.
    for (WorkTable** t : {&tableStrana1, &tbTable2, &tbTable3})
        svh::zahoditTabulku(*t);
    const svh2013::TlacSkratena t = svh2013::naplnitTlacSkratenu(TDM_AdsConn::instance().getAdsConnection(), this,
                                                                  textyBoxov(), stavyZaskrtnuti());
    tableStrana1 = t.hlavicka;
    tbTable2 = t.aktiva;
    tbTable3 = t.pasiva;
}

void TFSuvaha::openSelfTlac()
{
    if (!pripravitTlac())
        return;
    fillSelfTlacTables();
    tlac::otvoritFormular(this, QStringLiteral("suvahaself"), predponaSablony(), {tableStrana1, tbTable2, tbTable3},
                          navrh(), QStringLiteral("Súvaha"), tlac::Moznosti{QStringLiteral("2013_"), false, {}});
}
