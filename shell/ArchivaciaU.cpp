/*
 * A progress dialog whose operations have empty bodies: starting, packing and unpacking do no
 * work, and the results report no success and an empty archive name.
 */
#include "ArchivaciaU.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TFArchivacia::TFArchivacia(QWidget* parent)
    : ui::ProgressDialog(parent)
{
}

TFArchivacia::~TFArchivacia() = default;

void TFArchivacia::setPracovnyPriecinok(const QString&) {}
void TFArchivacia::setHornyPriecinok(const QString&) {}
void TFArchivacia::start(const QString&, const QString&) {}
void TFArchivacia::createZipArchive(const QString&) {}
void TFArchivacia::extractZipArchive(const QString&) {}
bool TFArchivacia::getUspech() const { return false; }
QString TFArchivacia::getArchiv() const { return {}; }
// The output string is left untouched, so a caller must go by the returned false.
bool TFArchivacia::zabalit(QWidget*, const QString&, const QString&, QString*) { return false; }
bool TFArchivacia::rozbalit(QWidget*, const QString&, const QString&, const QString&) { return false; }
void TFArchivacia::setOneskorenie(int) {}
// Constant, whatever setOneskorenie was given.
int TFArchivacia::oneskorenie() { return 1000; }
void TFArchivacia::Timer1Timer() {}
