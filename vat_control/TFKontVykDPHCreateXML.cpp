#include "TFKontVykDPHCreateXML.h"

#include "KvDphXml.h"

TFKontVykDPHCreateXML::TFKontVykDPHCreateXML(QWidget* parent)
    : XmlExportDialog(parent, QStringLiteral("TFKontVykDPHCreateXML"), QStringLiteral("lastdirKontVykDPH"),
                      QStringLiteral("kvdph.xml"), QStringLiteral("Save your text or word file"))
{
}

TFKontVykDPHCreateXML::~TFKontVykDPHCreateXML() = default;

void TFKontVykDPHCreateXML::setParams(const QStringList& hlavicka, const QList<WorkTable*>& tabulky, int rok)
{
    hlavicka_ = hlavicka;
    tabulky_ = tabulky;
    globRok = rok;
}

void TFKontVykDPHCreateXML::zapisat()
{
    kvdph::zapisatXml(kvdph::verziaPreRok(globRok), kvdph::HlavickaXml::zTextov(hlavicka_), tabulky_, cesta());
}
