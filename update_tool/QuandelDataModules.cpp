#include "QuandelDataModules.h"

TDMUpdateModule::TDMUpdateModule(QObject* parent)
    : QObject(parent)
{
}

TDMUpdateModule::~TDMUpdateModule() = default;

bool TDMUpdateModule::setConnectToDefDB(const QString&, int, const QString&, const QString&)
{
    return false;
}

bool TDMUpdateModule::setDisconnect()
{
    AdsConnection1.close();
    return true;
}

void TDMMaster::adsConnExecute(const QString&) {}
void TDMMaster::setReindex() {}
void TDMDefault::adsConnExecute(const QString&) {}
void TDM_DefalultDBReindex::setReindex() {}
