#include "IBANU.h"

#include "MessageService.h"

#include <array>

namespace {

struct Country {
    const char* code;
    int bbanLength;
};

// Fixed order: the partner editor lists the codes this way and picks SK by
// its position, so CS stays after CZ.
constexpr std::array<Country, 40> kCountries{{
    {"AD", 20}, {"AT", 16}, {"BA", 16}, {"BE", 12}, {"BG", 18}, {"CH", 17}, {"CY", 24}, {"CZ", 20},
    {"CS", 18}, {"DE", 18}, {"DK", 14}, {"EE", 16}, {"ES", 20}, {"FI", 14}, {"FR", 23}, {"GB", 18},
    {"GI", 19}, {"GR", 23}, {"HR", 17}, {"HU", 24}, {"IE", 18}, {"IS", 22}, {"IT", 23}, {"LI", 17},
    {"LT", 16}, {"LU", 16}, {"LV", 17}, {"MK", 15}, {"MT", 27}, {"MU", 26}, {"NL", 14}, {"NO", 11},
    {"PL", 24}, {"PT", 21}, {"RO", 20}, {"SE", 20}, {"SI", 15}, {"SK", 20}, {"TN", 20}, {"TR", 22},
}};

// Czechoslovakia's code: old partner rows may still carry it, but no bank
// accepts an IBAN built with it.
const QString kObsoleteCode = QStringLiteral("CS");

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUpperLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// Letters A-Z become 10..35; every other character is kept.
QString lettersAsNumbers(const QString& s)
{
    QString out;
    out.reserve(s.size() * 2);
    for (QChar c : s) {
        if (isUpperLetter(c))
            out += QString::number(c.unicode() - 'A' + 10);
        else
            out += c;
    }
    return out;
}

// The remainder of a decimal text divided by 97, taken in pieces of at most
// nine digits so that each fits a 32-bit integer. -1 when the text is empty
// or holds a character other than a digit.
int remainder97(const QString& digits)
{
    if (digits.isEmpty())
        return -1;
    for (QChar c : digits)
        if (!isAsciiDigit(c))
            return -1;
    qsizetype pos = 0;
    int rem = 0;
    QString piece = digits.left(9);
    pos = piece.size();
    for (;;) {
        rem = piece.toInt() % 97;
        if (pos >= digits.size())
            return rem;
        const QString head = QString::number(rem);
        const qsizetype take = 9 - head.size();
        piece = head + digits.mid(pos, take);
        pos += take;
    }
}

void tell(const QString& text)
{
    ui::MessageService::instance().information(nullptr, QString(), text);
}

// Hungarian national check digit over digits [from, to) with the weights
// 9, 7, 3, 1 repeated from `from`.
int hungarianCheckDigit(const QString& bban, qsizetype from, qsizetype to)
{
    static constexpr int kWeights[4] = {9, 7, 3, 1};
    int sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += bban.at(i).digitValue() * kWeights[(i - from) % 4];
    return (10 - sum % 10) % 10;
}

} // namespace

CIBAN& CIBAN::instance()
{
    static CIBAN iban;
    return iban;
}

const QStringList& CIBAN::countryCodes()
{
    static const QStringList codes = [] {
        QStringList l;
        for (const Country& c : kCountries)
            l.append(QString::fromLatin1(c.code));
        return l;
    }();
    return codes;
}

int CIBAN::countryIndex(const QString& code)
{
    return static_cast<int>(countryCodes().indexOf(code));
}

int CIBAN::bbanLength(const QString& code)
{
    const int i = countryIndex(code);
    return i < 0 ? -1 : kCountries[static_cast<size_t>(i)].bbanLength;
}

int CIBAN::nationalLength(const QString& code)
{
    return code == kObsoleteCode ? 14 : bbanLength(code);
}

bool CIBAN::canBuild(const QString& code)
{
    return countryIndex(code) >= 0 && code != kObsoleteCode;
}

QString CIBAN::electronicForm(const QString& iban)
{
    QString s = iban;
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('-'));
    if (s.startsWith(QLatin1String("IBAN")))
        s.remove(0, 4);
    return s;
}

int CIBAN::mod9710(const QString& text)
{
    QString s = text.toUpper();
    if (s.startsWith(QLatin1String("IBAN")))
        s.remove(0, 4);
    s = s.mid(4) + s.left(4);
    const int rem = remainder97(lettersAsNumbers(s));
    return rem < 0 ? 0 : rem;
}

bool CIBAN::CheckIBAN(const QString& iban, bool justcountrycode)
{
    const QString s = electronicForm(iban);
    const int length = bbanLength(s.left(2));
    if (length < 0)
        return false;
    if (justcountrycode)
        return true;
    // A correct check value alone lets through IBANs with digits missing or
    // added in pairs that happen to keep the remainder.
    if (s.size() != length + 4)
        return false;
    return mod9710(s) == 1;
}

QString CIBAN::kiir(const QString& p1, const QString& p2, const QString& p3, const QString& p4,
                    const QString& orszagKod)
{
    const QString bban = p1 + p2 + p3 + p4;
    if (bban.isEmpty()) {
        tell(QStringLiteral("Prázdny parameter : IBAN!"));
        return {};
    }
    if (orszagKod == kObsoleteCode) {
        tell(QStringLiteral("Kód krajiny 'CS' sa už nepoužíva: IBAN nemožno vytvoriť!"));
        return {};
    }
    const int length = bbanLength(orszagKod);
    if (length < 0) {
        tell(QStringLiteral("Neznámy kód krajiny '%1': IBAN nemožno vytvoriť!").arg(orszagKod));
        return {};
    }
    if (bban.size() != length) {
        tell(QStringLiteral("Štát '") + orszagKod + QStringLiteral(" musí obsahovať ")
             + QString::number(length) + QStringLiteral(" znakov!!"));
        return {};
    }
    for (QChar c : bban) {
        if (!isAsciiDigit(c) && !isUpperLetter(c)) {
            tell(QStringLiteral("Nepovolený znak : IBAN!"));
            return {};
        }
    }
    if (orszagKod == QLatin1String("HU")) {
        for (QChar c : bban) {
            if (!isAsciiDigit(c)) {
                tell(QStringLiteral("Nepovolený znak : IBAN!"));
                return {};
            }
        }
        if (hungarianCheckDigit(bban, 0, 7) != bban.at(7).digitValue()) {
            tell(QStringLiteral("Chyba CDV (8.poz.)!"));
            return {};
        }
        if (hungarianCheckDigit(bban, 8, bban.size() - 1) != bban.back().digitValue()) {
            tell(QStringLiteral("Chyba CDV (poslendá poz.)!"));
            return {};
        }
    }
    const int rem = remainder97(lettersAsNumbers(bban) + lettersAsNumbers(orszagKod)
                                + QStringLiteral("00"));
    const int check = 98 - rem;
    return orszagKod + QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0')) + bban;
}

RIbanParts CIBAN::splitIBAN(const QString& iban)
{
    if (!CheckIBAN(iban, false))
        return {};
    const QString s = electronicForm(iban);
    return RIbanParts{s.left(2), s.mid(2, 2), s.mid(4, 4), s.mid(8)};
}
