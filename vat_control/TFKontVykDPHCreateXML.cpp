/*
 * Carries the control statement's header texts, section tables and XML version from the form to
 * the XML writer. setParams has to run before the user saves, and the borrowed tables must live
 * until zapisat has written them to the chosen path.
 */
#include "TFKontVykDPHCreateXML.h"

TFKontVykDPHCreateXML::TFKontVykDPHCreateXML(QWidget* parent)
    : XmlExportDialog(parent, QStringLiteral("TFKontVykDPHCreateXML"), QStringLiteral("lastdirKontVykDPH"),
                      QStringLiteral("kvdph.xml"), QStringLiteral("Uložiť xml súbor"))
{
}

TFKontVykDPHCreateXML::~TFKontVykDPHCreateXML() = default;

void TFKontVykDPHCreateXML::setParams(const QStringList& hlavicka, const QList<WorkTable*>& tabulky,
                                      const kvdph::VerziaXml& verzia, const QHash<qint64, QStringList>& dokladyB32)
{
    hlavicka_ = hlavicka;
    tabulky_ = tabulky;
    verzia_ = verzia;
    dokladyB32_ = dokladyB32;
}

void TFKontVykDPHCreateXML::zapisat()
{
    kvdph::zapisatXml(verzia_, kvdph::HlavickaXml::zTextov(hlavicka_), tabulky_, cesta(), dokladyB32_);
}
