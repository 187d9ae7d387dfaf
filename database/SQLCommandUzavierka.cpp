#include "SQLCommandUzavierka.h"

db::Statement SQLUzavierkaCommands::getNezauctovaneUdajeAllPokladnaKnihaFaktur() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaKnihaFaktur() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaV() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaP() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaPrijem() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaVydaj() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaKnihaFakturFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaVFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllFaPFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaPrijemFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocnezauctovaneUdajeAllPokladnaVydajFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getNeuhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocneUhradeneUdajeAllKnihaFakturFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocneUhradeneUdajeAllFaVFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCiastocneUhradeneUdajeAllFaPFromKontrolaPriebehuRoka() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getZlezauctovaneUdajeFaPFaVDoPDoVPokladnaPrijemVydaj() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getZleUhradeneUdajeFaPFaVDoPDoV() const
{
    return {};
}

QString SQLUzavierkaCommands::otvorenaFakturaPodmienka(const QString&)
{
    return {};
}

db::Script SQLUzavierkaCommands::getCount12Mounth() const
{
    return {};
}

db::Script SQLUzavierkaCommands::getCount13Mounth() const
{
    return {};
}

db::Script SQLUzavierkaCommands::getCount14Mounth() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCount12702Mounth() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getCount12710Mounth() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getSelect702MaDat13Dal13() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getSelect710MaDat13Dal13() const
{
    return {};
}

db::Statement SQLUzavierkaCommands::selectUzatOtvUct() const
{
    return {};
}

db::Script SQLUzavierkaCommands::updateWithChangeMesiacID(const db::Statement&, const QString&, const QString&) const
{
    return {};
}

db::Statement SQLUzavierkaCommands::getRebuiltKnihaFakturUctNaMesiac_FK() const
{
    return {};
}

QString SQLUzavierkaCommands::nazovMesiaca(int)
{
    return {};
}

QString SQLUzavierkaCommands::stlpecMaDat(int, bool)
{
    return {};
}

QString SQLUzavierkaCommands::stlpecDal(int, bool)
{
    return {};
}
