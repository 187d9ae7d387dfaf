#pragma once
#include "KvDphXml.h"
#include "XmlExportDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class WorkTable;

// The save dialog of the control statement's XML file for eDane: proposes
// the path chosen last ([lastdirKontVykDPH] of INI/DialogInitialDir.ini;
// without one "kvdph.xml" in the program folder) and writes the version the
// form's member hands over. The old file stays whole when writing fails or when the office
// would refuse the file (kvdph::zapisatXml).
class TFKontVykDPHCreateXML : public XmlExportDialog {
    Q_OBJECT
public:
    explicit TFKontVykDPHCreateXML(QWidget* parent = nullptr);
    ~TFKontVykDPHCreateXML() override;

    // The thirteen header texts, the ten section tables A1 ... D2 (borrowed),
    // the version to write and the cash documents of the B.3.2 rows, which a
    // refusal of such a row names.
    void setParams(const QStringList& hlavicka, const QList<WorkTable*>& tabulky, const kvdph::VerziaXml& verzia,
                   const QHash<qint64, QStringList>& dokladyB32 = {});

protected:
    void zapisat() override;

private:
    QStringList hlavicka_;
    QList<WorkTable*> tabulky_;
    kvdph::VerziaXml verzia_ = kvdph::verzieXml().first();
    QHash<qint64, QStringList> dokladyB32_;
};
