#pragma once
#include <QString>
#include <QStringList>

// The parts of an IBAN in electronic form, as the settings and partner forms
// fill their fields from it.
struct RIbanParts {
    QString countryCode; // characters 1-2
    QString checkDigits; // characters 3-4
    QString bankCode;    // characters 5-8
    QString account;     // characters 9 to the end
};

// IBAN checking and building over the table of 40 countries and the lengths
// of their national parts (BBAN). Stateless; main thread only, since kiir
// reports through message boxes.
class CIBAN {
public:
    static CIBAN& instance();

    // The 40 country codes in the table's fixed order (CS after CZ, SK at
    // index 37). "CS" stays for reading old data; nothing is built with it.
    static const QStringList& countryCodes();
    // Index of the code in countryCodes() (case-sensitive), -1 when absent.
    static int countryIndex(const QString& code);
    // Length of the national part of the code's IBANs, -1 for an unknown code.
    static int bbanLength(const QString& code);
    // The national length the settings form works with: the BBAN length,
    // except 14 for "CS"; -1 for an unknown code.
    static int nationalLength(const QString& code);
    // Whether kiir builds IBANs of the code: a known code other than "CS".
    static bool canBuild(const QString& code);

    // The text in electronic form: spaces and "-" removed, and a leading
    // "IBAN" as printed in front of an IBAN.
    static QString electronicForm(const QString& iban);
    // ISO 7064 MOD 97-10 value of an IBAN text (1 for a correct one): upper
    // case, leading "IBAN" dropped, first four characters moved to the end,
    // letters as 10..35, remainder in nine-digit pieces. 0 when a character
    // other than a letter or digit is left.
    static int mod9710(const QString& text);

    // True when the country code (case-sensitive) is in the table and, unless
    // justcountrycode, the length fits the country and the MOD 97-10 value is
    // 1. Shows nothing.
    static bool CheckIBAN(const QString& iban, bool justcountrycode);

    // The electronic-format IBAN of country orszagKod whose national part is
    // p1 + p2 + p3 + p4 (callers: bank code, account number, "", ""). A rule
    // violation shows its message box and returns the empty text: empty
    // parts, a country that cannot be built ("CS", unknown), a national part
    // of the wrong length or with a character other than 0-9 and A-Z, and for
    // "HU" a wrong national check digit.
    static QString kiir(const QString& p1, const QString& p2, const QString& p3, const QString& p4,
                        const QString& orszagKod);

    // Splits an IBAN (any form CheckIBAN accepts) into its parts; all parts
    // are empty when it does not pass CheckIBAN(iban, false).
    static RIbanParts splitIBAN(const QString& iban);

private:
    CIBAN() = default;
};
