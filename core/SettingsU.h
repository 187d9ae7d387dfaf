#pragma once
#include <QDate>
#include <QString>

// The program options of <program folder>/INI/Settings.ini: one section per
// setting, as a rule with the single key "Value". Every call opens the file
// anew, so a value written by one form is seen by the next reader; nothing is
// cached. Booleans are the texts "True" and "False"; any other text is false.

// One setting: its section, its key and the text a reader takes when the
// section or key is absent.
struct TSetting {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// Every setting of the file that the program's forms keep or read, with the
// default of the basic settings dialog. Where a reader falls back on another
// default when the key is absent, the comment says so; such a reader passes
// its own default to CSettings::read/readBool.
namespace settings {

// Posting accounts of the VAT lines and of the deductible item.
// Address of the page that tells about program updates; none is built in.
inline constexpr TSetting StrankaAktualizacii{"StrankaAktualizacii", "Value", ""};

inline constexpr TSetting VstupSU{"DanPridanejHodnotyVstup", "SU", "343"};
inline constexpr TSetting VstupAU{"DanPridanejHodnotyVstup", "AU", "000"};
inline constexpr TSetting VystupSU{"DanPridanejHodnotyVystup", "SU", "343"};
inline constexpr TSetting VystupAU{"DanPridanejHodnotyVystup", "AU", "001"};
inline constexpr TSetting OdpPolSU{"OdpPol", "SU", "548"};
inline constexpr TSetting OdpPolAU{"OdpPol", "AU", "000"};

// Options of the basic settings dialog.
inline constexpr TSetting SpatnostOdDatumuVystav{"SpatnostOdDatumuVystav", "Value", "15"};
inline constexpr TSetting PovolenaTolerancia{"PovolenaTolerancia", "Value", "0.01"};
inline constexpr TSetting NeuhradFakturyOznacit{"NeuhradFakturyOznacit", "Value", "False"};
inline constexpr TSetting TlacitLikvidacnyList{"TlacitLikvidacnyList", "Value", "False"};
inline constexpr TSetting TlacVysluFaktPriZakn{"TlacVysluFaktPriZakn", "Value", "True"};
// The cash desk editor takes "False" when the key is absent.
inline constexpr TSetting TlacZaknPriPokladni{"TlacZaknPriPokladni", "Value", "True"};
// The main window takes "False" when the key is absent.
inline constexpr TSetting zapamatatSiPosledneUdaje{"zapamatatSiPosledneUdaje", "Value", "True"};
inline constexpr TSetting DopPokUceZuctKni{"DopPokUceZuctKni", "Value", "False"};
inline constexpr TSetting ImpSadDph{"ImpSadDph", "Value", "20"};
// "dd.MM.yyyy"; absent or not a date: today (CSettings::readSystemDatum).
inline constexpr TSetting DTPSystemDatum{"DTPSystemDatum", "Value", ""};
inline constexpr TSetting ZalohaAktualObdobie{"ZalohaAktualObdobie", "Value", "True"};

// Sign-in dialog.
inline constexpr TSetting usersUserName{"users", "userName", ""};
inline constexpr TSetting usersSaveName{"users", "saveName", "False"};

// Sections whose key is the organisation's IČO (pass it to readFor/writeFor).
// The file name of the organisation's signature picture.
inline constexpr TSetting electricSign{"electricSign", "", ""};
// "Nezdaniteľná položka" of the cash desk editor.
inline constexpr TSetting CheckBoxNezdanPolozkaChecked{"CheckBoxNezdanPolozkaChecked", "", "False"};

// Read by other forms only.
// Budget menus and columns; the journal editor shows its tick for any value but "False".
inline constexpr TSetting rozpoctom{"rozpoctom", "Value", "False"};
inline constexpr TSetting StareUdajeKnihaFaktur{"StareUdajeKnihaFaktur", "Value", "True"};
inline constexpr TSetting UlozNazovChr{"UlozNazovChr", "Value", "False"};
// Status panel: "-1" shown, "0" hidden.
inline constexpr TSetting PanelStavPrac{"PanelStavPrac", "Value", "-1"};
inline constexpr TSetting UdrzbaDB{"UdrzbaDB", "Value", "False"};
inline constexpr TSetting TlacoveZostavyEdit{"TlacoveZostavy", "Edit", "False"};

// The year-progress check: six choices, each "True" or "False".
inline constexpr TSetting KontrolaNezauct{"KontrolaPriebehuRoka", "Nezauct", "True"};
inline constexpr TSetting KontrolaCiastZauct{"KontrolaPriebehuRoka", "CiastZauct", "True"};
inline constexpr TSetting KontrolaZleZauct{"KontrolaPriebehuRoka", "ZleZauct", "True"};
inline constexpr TSetting KontrolaNeuhrad{"KontrolaPriebehuRoka", "Neuhrad", "True"};
inline constexpr TSetting KontrolaCiastUhrad{"KontrolaPriebehuRoka", "CiastUhrad", "True"};
inline constexpr TSetting KontrolaZleUhrad{"KontrolaPriebehuRoka", "ZleUhrad", "True"};

// Issuer defaults of issued invoices: the section "VysleFakturyVystavil"
// followed by the IČO, and the same section without it as the fallback.
inline constexpr const char* VysleFakturyVystavil = "VysleFakturyVystavil";
inline constexpr TSetting VystavilPriezviskoMeno{"VysleFakturyVystavil", "PriezviskoMeno", ""};
inline constexpr TSetting VystavilTelefon{"VysleFakturyVystavil", "Telefon", ""};
inline constexpr TSetting VystavilFormaUhrady{"VysleFakturyVystavil", "FormaUhrady", ""};
inline constexpr TSetting VystavilHoreText{"VysleFakturyVystavil", "HoreText", ""};
inline constexpr TSetting VystavilDoleText{"VysleFakturyVystavil", "DoleText", ""};

} // namespace settings

class CSettings {
public:
    // <program folder>/INI/Settings.ini
    static QString fileName();

    // The text of the setting; its default when the section or key is absent.
    static QString read(const TSetting& s);
    static QString read(const TSetting& s, const QString& defaultValue);
    // True exactly when the text is "True".
    static bool readBool(const TSetting& s);
    static bool readBool(const TSetting& s, bool defaultValue);
    // Any section and key, for the sections named at run time.
    static QString read(const QString& section, const QString& key, const QString& defaultValue);

    // Settings keyed by the organisation's IČO (electricSign, ...).
    static QString readFor(const TSetting& s, const QString& ico);
    static void writeFor(const TSetting& s, const QString& ico, const QString& value);

    // Writes create INI/ and the file when missing; a file that cannot be
    // written raises platform::InOutError.
    static void write(const TSetting& s, const QString& value);
    static void writeBool(const TSetting& s, bool value); // "True" / "False"
    static void write(const QString& section, const QString& key, const QString& value);

    // DTPSystemDatum as a date: today (CGlobalVar's clock) when absent or not
    // a "dd.MM.yyyy" date. Written as "dd.MM.yyyy".
    static QDate readSystemDatum();
    static void writeSystemDatum(const QDate& date);

    static bool isTrue(const QString& text) { return text == QStringLiteral("True"); }
    static QString boolText(bool value);

    // ---- normalisation of the values the basic settings dialog edits -----
    // Each returns false when the text is refused; otherwise text holds the
    // value as it is stored.

    // A synthetic account: a whole number above 0, padded with "0" to 3
    // characters ("5" -> "005"); empty, "0" or "000" is refused.
    static bool normalizeSyntetickyUcet(QString& text);
    // An analytic account: padded with "0" to 3 characters; empty -> "000".
    static void normalizeAnalytickyUcet(QString& text);
    // Due days: empty -> "14" (not the default of an absent key); else kept.
    static void normalizeSplatnost(QString& text);
    // Tolerance: "," read as "."; empty or not a number -> "0.01"; else the
    // number with two decimals, halves away from zero ("0,5" -> "0.50").
    static void normalizeTolerancia(QString& text);
    // Default VAT rate: a whole number above 0.
    static bool checkImpSadDph(const QString& text);
};
