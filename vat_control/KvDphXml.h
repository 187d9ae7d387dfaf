#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class WorkTable;

namespace kvdph {

// One schema version of the control statement's XML file.
struct VerziaXml {
    QString root;    // "KVDPH_2016", "KVDPH_2023", "KVDPH_2025"
    QString schema;  // "kv_dph_2016.xsd" ...
    bool onp = true; // C1 and C2 carry "ONP"
    // The office's schema ships with the program (XSD/ beside it) and checks
    // the file; without it the writer's own rules do.
    bool dodanaSchema = false;
    // The default namespace: "https://ekr.financnasprava.sk/Formulare/XSD/" + schema.
    QString menovyPriestor() const;
};
// The versions in order 2016, 2023, 2025. There is no official schema of
// 2021: the one of 2016 serves the periods up to June 2023.
const QList<VerziaXml>& verzieXml();
// The version of a year: 2025 on, 2023-2024, before 2023.
const VerziaXml& verziaPreRok(int rok);
// The version of a root element; the 2016 one for an unknown root.
const VerziaXml& verziaXml(const QString& root);

// The thirteen header texts in the dialog's order: VAT number, kind, month,
// quarter, year, name, street, house number, postcode, town, state,
// telephone, e-mail.
struct HlavickaXml {
    QString iCDPH, druh, mesiac, stvrtrok, rok, meno, ulica, cislo, pSC, obec, stat, cisloTelef, eMail;
    static HlavickaXml zTextov(const QStringList& texty);
};

// Writes the file of a version from the header and the ten section tables
// (A1 ... D2; a null table writes no element). Rows come in the order of the
// section's key field, then entry order. Amounts are written rounded to the
// cent on their decimal value, half away from zero; an attribute whose field
// is empty is left out; an all-empty row writes no element; VAT numbers of
// the payer and of B.3.2 start with "SK".
// Before anything is written the file is checked as the office would check
// it: against its schema where the program ships it, else by the required
// fields and forms that schema sets. The 2016 schema takes no period before
// April 2016 (the older schema is not at hand). A refused file, or a text with a control
// character, raises xml::InvalidDocument naming the table, the row, the
// document and the field, and nothing is written. A B.3.2 row names the
// cash documents dokladyB32 gives for its rowid (kvdph::Sekcie::dokladyB32);
// one without a valid supplier's number is refused with what to do.
// The file is written whole under a temporary name and then takes the
// target's place; a failure leaves the old file and raises
// platform::PlainException (a date that is no date: ConvertError; a folder
// that does not take the file: the platform::Refusal of nedaSaZapisat).
void zapisatXml(const VerziaXml& verzia, const HlavickaXml& hlavicka, const QList<WorkTable*>& tabulky,
                const QString& cesta, const QHash<qint64, QStringList>& dokladyB32 = {});

} // namespace kvdph
