/*
 * Builds the PAY by square string for an invoice's QR code inside the program, without a web
 * service. Setters test each value, keep a refusal as a bit and report it; a string is built only
 * while no bit is set. The record of tab-separated fields gets its CRC in front, is compressed as
 * raw LZMA, gets four header bytes and is written in base32hex, then is decoded again and compared
 * before it is handed out. Process-wide switches, loaded from an ini file, control logging and
 * message boxes.
 */
#include "QRCodeStringU.h"

#include "GlobalVarU.h"
#include "IBANU.h"
#include "IniFile.h"
#include "MessageService.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "TextFile.h"
#include "WorkTableU.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

#include <lzma.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>

namespace qrcode {
// Shared by all threads of the process. SilentMode is changed by reading the ini file and also by
// the check box in BoxReporter's error box.
std::atomic<bool> SilentMode{false};
std::atomic<bool> SaveToLog{false};
std::atomic<int> ApiBySquare{0};

void setApiBySquare(int value)
{
    // Anything but 0 and 1 becomes 2, so a stray number from the ini file, such as -1 or 7, ends
    // as 2.
    ApiBySquare = (value == 0 || value == 1) ? value : 2;
}
} // namespace qrcode

namespace {

const QString kSection = QStringLiteral("QRCode");

// One bit for each judged value, so several refusals can stand together and be lifted one by one:
// a refused IBAN and variable symbol give 1 + 16 = 17.
enum RefusedBit : unsigned {
    kIban = 1u << 0,
    kBic = 1u << 1,
    kAmount = 1u << 2,
    kKS = 1u << 3,
    kVS = 1u << 4,
    kSS = 1u << 5,
    kPN = 1u << 6,
    kBN = 1u << 7,
};

// PAY by square's limits.
constexpr int kAmountDigits = 15;
// Both limits count Unicode characters as characters() does, not UTF-16 units or UTF-8 bytes.
constexpr int kNameChars = 70;
constexpr int kRecordChars = 550;

// The amount as the record writes it (up to 15 significant digits), when it
// is one PAY by square takes: at most 2 decimals and 15 digits, and the
// value itself, a sum of cents' binary rest aside (0.1 + 0.2 is 0.3), not a
// longer number cut to 15 digits.
std::optional<QString> amountText(double value)
{
    // NaN and the infinities are turned away first; the comparisons and nextafter below need a
    // finite positive number.
    if (!std::isfinite(value) || value <= 0)
        return std::nullopt;
    const QString text = worktable::numberText(value);
    // No sign, exponent or comma passes, and at most two decimals: "12.5" matches, "12.345" does
    // not.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+)(?:\\.([0-9]{1,2}))?")));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Leading zeros do not count as digits: "0.05" gives "005", then "5", so one digit.
    QString digits = m.captured(1) + m.captured(2);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > kAmountDigits)
        return std::nullopt;
    const double written = text.toDouble();
    // The distance to the next double is the measure for a binary rest. 0.1 + 0.2 lies one step
    // from 0.3 and passes. 1234567890123.456 becomes "1234567890123.46" at 15 digits; the
    // difference of 0.004 is well over four steps of about 0.00024, so it is refused.
    const double ulp = std::nextafter(value, HUGE_VAL) - value;
    if (std::fabs(written - value) > 4 * ulp)
        return std::nullopt;
    return text;
}

// A character outside the basic plane takes two QChars but counts as one here.
int characters(const QString& text)
{
    return int(text.toUcs4().size());
}

// The whole text must match: a pattern found inside a longer text
// ("TATRSKBX1", "A1") is no valid value.
bool matchesWhole(const QRegularExpression& re, const QString& text)
{
    // The whole-text rule rests on the ^ and $ in the callers' patterns; a pattern without them
    // would also match inside a longer text.
    return re.match(text).hasMatch();
}

// A symbol is optional, so empty is valid. Callers trim first, because a blank inside the text
// fails the pattern.
bool validSymbol(const QString& trimmed)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,10}$"));
    return trimmed.isEmpty() || matchesWhole(re, trimmed);
}

QString timeNow()
{
    return CGlobalVar::instance().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// The reporter used when the caller gives none. It opens message boxes, so it belongs on the GUI
// thread; code on another thread has to pass a reporter of its own.
class BoxReporter : public QRCodeReporter {
public:
    void refused(const QString& message) override
    {
        if (!qrcode::SilentMode)
            ui::MessageService::instance().warning(nullptr, QGuiApplication::applicationDisplayName(), message);
    }

    void failed(const QString& text, bool test) override
    {
        // A test run shows its failure even in silent mode.
        if (!test && qrcode::SilentMode)
            return;
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("QRCodeError"));
        box.setStyleSheet(QStringLiteral("QMessageBox { background-color: white; }"));
        QCheckBox* check = nullptr;
        if (!test) {
            check = new QCheckBox(QStringLiteral("Nabudúce nezobrazovať"));
            check->setObjectName(QStringLiteral("CheckBoxNezobrazovat"));
            box.setCheckBox(check);
        }
        ui::fitMessageBox(box);
        ui::MessageService::instance().execDialog(box, QStringLiteral("QRCodeError"), text);
        // Read while the box, which owns the check box, still exists. Ticking it silences refusals
        // as well as failures, as both look at SilentMode.
        if (check)
            qrcode::SilentMode = check->isChecked();
    }
};

// An lzma_stream kept for the thread: made again for every input, it keeps
// its buffers, which costs far less than a fresh one.
struct ThreadLzma {
    lzma_stream strm = LZMA_STREAM_INIT;
    ThreadLzma() = default;
    // Two copies would both call lzma_end on the same internal buffers.
    ThreadLzma(const ThreadLzma&) = delete;
    ThreadLzma& operator=(const ThreadLzma&) = delete;
    ~ThreadLzma() { lzma_end(&strm); }
};

// Used by compress and decompress alike. Raw LZMA carries no properties of its own, so a change of
// lc, lp or pb on one side alone would make the data unreadable.
lzma_options_lzma lzmaOptions()
{
    lzma_options_lzma o{};
    // The preset fills the fields that are not set below; those set afterwards override it.
    lzma_lzma_preset(&o, 5);
    // 1 << 17 is 131072 bytes, a dictionary of 128 KiB.
    o.dict_size = 1u << 17;
    o.lc = 3;
    o.lp = 0;
    o.pb = 2;
    o.mode = LZMA_MODE_NORMAL;
    o.nice_len = 32;
    o.mf = LZMA_MF_BT4;
    o.ext_flags = 0; // no end marker: the length in front tells the size
    return o;
}

// The exception type matters: getQRString catches PlainException and turns it into a reported
// failure with an empty string.
[[noreturn]] void lzmaFailed(lzma_ret code)
{
    throw platform::PlainException(
        QStringLiteral("Kompresia platobných údajov pre QR kód zlyhala (kód %1).").arg(int(code)));
}

// Exactly size bytes of raw LZMA1 from data alone; nullopt when the data
// end early, are damaged or carry an end marker anywhere but after them.
std::optional<QByteArray> decompress(QByteArrayView data, int size)
{
    thread_local ThreadLzma dec;
    lzma_options_lzma o = lzmaOptions();
    o.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    // The stream has no end marker of its own, so the decoder has to be told how many bytes to
    // expect.
    lzma_set_ext_size(o, uint64_t(size));
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_raw_decoder(&dec.strm, filters) != LZMA_OK)
        return std::nullopt;
    QByteArray out(size, Qt::Uninitialized);
    dec.strm.next_in = reinterpret_cast<const uint8_t*>(data.data());
    dec.strm.avail_in = size_t(data.size());
    dec.strm.next_out = reinterpret_cast<uint8_t*>(out.data());
    dec.strm.avail_out = size_t(out.size());
    lzma_ret r = LZMA_OK;
    // The whole input is present from the start, hence LZMA_FINISH. Data that end early bring
    // LZMA_BUF_ERROR once no progress is possible, which ends the loop.
    while (r == LZMA_OK)
        r = lzma_code(&dec.strm, LZMA_FINISH);
    // Both are needed: the decoder reached a proper end, and the output was filled to the last
    // byte.
    if (r != LZMA_STREAM_END || dec.strm.avail_out != 0)
        return std::nullopt;
    return out;
}

} // namespace

QRCodeReporter& qrCodeBoxReporter()
{
    static BoxReporter reporter;
    return reporter;
}

// ---- paybysquare ---------------------------------------------------------------------

namespace paybysquare {

// zlib's crc32 called with Z_NULL gives the starting value; crc32_z then takes the length as a
// size_t.
quint32 crc32(QByteArrayView bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    return quint32(::crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), z_size_t(bytes.size())));
}

// Takes five bits at a time, highest first, and adds no "=" padding. The byte 0xFF gives 11111,
// "V", and the rest 111 is filled to 11100, "S", so the text is "VS".
QString toBase32Hex(QByteArrayView bytes)
{
    static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    QString out;
    out.reserve((bytes.size() * 8 + 4) / 5);
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | quint8(c);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            out += QLatin1Char(kAlphabet[(buffer >> bits) & 31]);
        }
        // Keeps only the bits not yet written, at most four, before the next byte is shifted in.
        buffer &= (1u << bits) - 1;
    }
    if (bits > 0)
        out += QLatin1Char(kAlphabet[(buffer << (5 - bits)) & 31]);
    return out;
}

// The reverse of toBase32Hex. Lower case, blanks and "=" are refused. Leftover bits that make no
// whole byte are dropped: "VS" is ten bits, giving 0xFF and two fill bits. An empty text gives an
// empty array, which decode then refuses.
std::optional<QByteArray> fromBase32Hex(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 5 / 8);
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        quint32 value;
        if (c >= u'0' && c <= u'9')
            value = c - u'0';
        else if (c >= u'A' && c <= u'V')
            value = c - u'A' + 10;
        else
            return std::nullopt;
        buffer = (buffer << 5) | value;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out += char((buffer >> bits) & 0xFF);
            buffer &= (1u << bits) - 1;
        }
    }
    return out;
}

// Raw LZMA without a file header or end marker, so the reader needs the uncompressed length from
// elsewhere; build writes it in front.
QByteArray compress(QByteArrayView bytes)
{
    thread_local ThreadLzma enc;
    lzma_options_lzma o = lzmaOptions();
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_ret r = lzma_raw_encoder(&enc.strm, filters);
    if (r != LZMA_OK)
        lzmaFailed(r);
    // A first guess that leaves room for data that hardly shrink: 100 bytes get 100 + 50 + 64 =
    // 214.
    QByteArray out(bytes.size() + bytes.size() / 2 + 64, Qt::Uninitialized);
    enc.strm.next_in = reinterpret_cast<const uint8_t*>(bytes.data());
    enc.strm.avail_in = size_t(bytes.size());
    enc.strm.next_out = reinterpret_cast<uint8_t*>(out.data());
    enc.strm.avail_out = size_t(out.size());
    for (;;) {
        r = lzma_code(&enc.strm, LZMA_FINISH);
        if (r == LZMA_STREAM_END)
            break;
        if (r != LZMA_OK)
            lzmaFailed(r);
        // A full buffer is doubled and the coder goes on where it stopped. resize may move the
        // data, so next_out has to be computed again from the new address.
        if (enc.strm.avail_out == 0) {
            const qsizetype done = out.size();
            out.resize(done * 2);
            enc.strm.next_out = reinterpret_cast<uint8_t*>(out.data()) + done;
            enc.strm.avail_out = size_t(out.size() - done);
        }
    }
    // Cuts off the part of the buffer that was not written.
    out.resize(qsizetype(enc.strm.total_out));
    return out;
}

// Reads a string back into its parts; nullopt when it is malformed. A wrong checksum alone still
// gives a result, with crcOk false, so the caller has to test that as well.
std::optional<Decoded> decode(QStringView text)
{
    const std::optional<QByteArray> bytes = fromBase32Hex(text);
    if (!bytes || bytes->size() < 4)
        return std::nullopt;
    const auto b = [&](int i) { return quint8(bytes->at(i)); };
    Decoded d;
    d.bySquareType = b(0) >> 4;
    d.version = b(0) & 15;
    d.documentType = b(1) >> 4;
    d.reserved = b(1) & 15;
    // Low byte first: 0x2C and 0x01 make 44 + 256 = 300.
    d.length = b(2) | (b(3) << 8);
    // The length includes the four CRC bytes, so a smaller one could not hold them.
    if (d.length < 4)
        return std::nullopt;
    const std::optional<QByteArray> plain = decompress(QByteArrayView(*bytes).sliced(4), d.length);
    if (!plain)
        return std::nullopt;
    const auto p = [&](int i) { return quint32(quint8(plain->at(i))); };
    d.crc = p(0) | (p(1) << 8) | (p(2) << 16) | (p(3) << 24);
    d.record = plain->sliced(4);
    d.crcOk = crc32(d.record) == d.crc;
    d.fields = QString::fromUtf8(d.record).split(QLatin1Char('\t'));
    return d;
}

} // namespace paybysquare

// ---- TQRCodeString -------------------------------------------------------------------

TQRCodeString::TQRCodeString(QRCodeReporter* reporter)
    : reporter_(reporter ? reporter : &qrCodeBoxReporter())
{
}

// Brings the object to a new payment. IBAN and amount are judged at once; clearing the message
// afterwards leaves their refusal bits, so a bad IBAN still stops canBuild. The name is cleared
// without being judged, which is why canBuild also tests it for empty.
void TQRCodeString::init(const QString& cIban, double cSuma)
{
    setIban(cIban);
    setAmount(cSuma);
    FLastErrorMsg.clear();
    FKS.clear();
    FVS.clear();
    FSS.clear();
    FPN.clear();
    FBN.clear();
    FBA1.clear();
    FBA2.clear();
    FCurrency = TCurrency::EUR;
    FDueDate = QDate();
    // getQRString returns a string that is already there, so an old one has to go.
    FQRString.clear();
}

// A valid value lifts its own earlier refusal and leaves the other bits alone, so one setter can
// be called again with a corrected value. The message is used only on a refusal.
void TQRCodeString::judge(unsigned bit, bool valid, const QString& message)
{
    if (valid) {
        refused_ &= ~bit;
        return;
    }
    refused_ |= bit;
    refuse(message);
}

// Goes to the log before the reporter is called, so a refusal hidden by SilentMode can still be
// found there.
void TQRCodeString::refuse(const QString& message)
{
    FLastErrorMsg = message;
    InsertToLog(message);
    reporter_->refused(message);
}

void TQRCodeString::setIban(const QString& value)
{
    // Field 13 carries the value as it is: the electronic form only, upper case.
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]+$"));
    // Comparing with the electronic form refuses a value that would have to be rewritten first,
    // such as one with blanks between its groups.
    const bool valid = matchesWhole(re, value) && CIBAN::electronicForm(value) == value
                       && CIBAN::CheckIBAN(value, false);
    // As in the other setters that clear on refusal, a refused value leaves its field empty, so it
    // cannot get into the record.
    FIban = valid ? value : QString();
    judge(kIban, valid, QStringLiteral("Neplatné číslo účtu IBAN: %1").arg(value));
}

void TQRCodeString::setBic(const QString& value)
{
    // Eight characters, or eleven with a branch code; lower case is refused. Empty is valid, as
    // the record may go without a BIC.
    static const QRegularExpression re(QStringLiteral("^[A-Z]{4}[A-Z]{2}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    const QString v = value.trimmed();
    const bool valid = v.isEmpty() || matchesWhole(re, v);
    FBic = valid ? v : QString();
    judge(kBic, valid, QStringLiteral("Neplatný identifikačný kód banky (BIC): %1").arg(v));
}

void TQRCodeString::setAmount(double value)
{
    const std::optional<QString> text = amountText(value);
    const bool valid = text.has_value();
    // Taken from the tested text and not from the argument, so 0.30000000000000004 is kept as 0.3.
    // The 0 after a refusal is no valid amount for canBuild either.
    FAmount = valid ? text->toDouble() : 0;
    QString message = QStringLiteral("Neplatná suma: %1").arg(QString::number(value, 'g', 15));
    // The limits explain the refusal of a positive amount only; zero and negative amounts fail for
    // their sign.
    if (value > 0)
        message += QStringLiteral(" (najviac 2 desatinné miesta a %1 číslic)").arg(kAmountDigits);
    judge(kAmount, valid, message);
}

void TQRCodeString::setKSymb(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    const QString v = value.trimmed();
    // One to three characters are filled with zeros to four: "8" becomes "0008", "308" becomes
    // "0308". The pattern comes after the filling, so "12a" becomes "012a" and is refused. Empty
    // stays empty.
    const QString filled = (v.size() >= 1 && v.size() <= 3) ? v.rightJustified(4, QLatin1Char('0')) : v;
    const bool valid = filled.isEmpty() || matchesWhole(re, filled);
    FKS = valid ? filled : QString();
    judge(kKS, valid, QStringLiteral("Neplatný konštantný symbol: %1").arg(v));
}

void TQRCodeString::setVarSymb(const QString& value)
{
    const QString v = value.trimmed();
    const bool valid = validSymbol(v);
    FVS = valid ? v : QString();
    judge(kVS, valid, QStringLiteral("Neplatný variabilný symbol: %1").arg(v));
}

void TQRCodeString::setSpecSymb(const QString& value)
{
    const QString v = value.trimmed();
    const bool valid = validSymbol(v);
    FSS = valid ? v : QString();
    judge(kSS, valid, QStringLiteral("Neplatný špecifický symbol: %1").arg(v));
}

void TQRCodeString::setPoznamka(const QString& value)
{
    const QString v = value.trimmed();
    // Counted in whole characters, so a surrogate pair is one of the 140.
    const bool valid = v.toUcs4().size() <= 140;
    FPN = valid ? v : QString();
    judge(kPN, valid, QStringLiteral("Poznámka pre príjemcu max. 140 znakov"));
}

void TQRCodeString::setPrijemca(const QString& value)
{
    // Stored as given, untrimmed and even when refused; here it is the bit that keeps a bad name
    // out of the string.
    FBN = value;
    // A name of blanks alone is as empty as no name.
    if (value.trimmed().isEmpty())
        judge(kBN, false, QStringLiteral("Názov príjemcu (Beneficiary name) je prázdny"));
    else
        judge(kBN, characters(value) <= kNameChars,
              QStringLiteral("Názov príjemcu (Beneficiary name) max. %1 znakov").arg(kNameChars));
}

QString TQRCodeString::CurrToStr() const
{
    return FCurrency == TCurrency::CZK ? QStringLiteral("CZK") : QStringLiteral("EUR");
}

bool TQRCodeString::StrToCurr(const QString& Inp)
{
    // An unknown currency falls back to EUR and is told by the result: "czk" sets CZK and returns
    // true, "usd" sets EUR and returns false.
    const QString upper = Inp.toUpper();
    FCurrency = upper == QLatin1String("CZK") ? TCurrency::CZK : TCurrency::EUR;
    return upper == CurrToStr();
}

void TQRCodeString::InsertToLog(const QString& input)
{
    if (!qrcode::SaveToLog)
        return;
    // The folder is not created here: without a LOG directory nothing is written, even with
    // SaveToLog on. Each day gets a file of its own.
    const QString folder = platform::programPath(QStringLiteral("LOG"));
    if (!QFileInfo(folder).isDir())
        return;
    const QString day = CGlobalVar::instance().now().toString(QStringLiteral("yyyy-MM-dd"));
    try {
        platform::appendLine(folder + QLatin1Char('/') + day + QStringLiteral(".log"), input);
    } catch (const platform::InOutError&) {
        // The log is a help for support; a payment string does not wait for it.
    }
}

namespace {
// Named after the running executable; completeBaseName drops only the last suffix, so "a.b.exe"
// gives "a.b.ini".
QString qrCodeIniFile()
{
    return platform::programPath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                 + QStringLiteral(".ini"));
}
} // namespace

void TQRCodeString::NacitajQRCodeIni()
{
    const ini::IniFile f(qrCodeIniFile());
    QRCodeIniRead(f);
}

void TQRCodeString::UlozQRCodeIni()
{
    ini::IniFile f(qrCodeIniFile());
    QRCodeIniWrite(f);
}

void TQRCodeString::QRCodeIniRead(const ini::IniFile& IniSubor)
{
    // Goes through the setter so that a number out of range becomes 2, which is also the default
    // for a missing key.
    qrcode::setApiBySquare(IniSubor.readInteger(kSection, QStringLiteral("ApiBySquare"), 2));
    qrcode::SilentMode = IniSubor.readBool(kSection, QStringLiteral("SilentMode"), false);
    qrcode::SaveToLog = IniSubor.readBool(kSection, QStringLiteral("SaveToLog"), false);
}

void TQRCodeString::QRCodeIniWrite(ini::IniFile& IniSubor)
{
    // The three values are gathered and written together by commit.
    IniSubor.beginBatch();
    IniSubor.writeInteger(kSection, QStringLiteral("ApiBySquare"), qrcode::ApiBySquare);
    IniSubor.writeBool(kSection, QStringLiteral("SilentMode"), qrcode::SilentMode);
    IniSubor.writeBool(kSection, QStringLiteral("SaveToLog"), qrcode::SaveToLog);
    IniSubor.commit();
}

// ---- TQROffline ----------------------------------------------------------------------

TQROffline::TQROffline(const QString& cIban, double cSuma, QRCodeReporter* reporter)
    : TQRCodeString(reporter)
{
    // The start line has to come before init, which may already log refusals of the IBAN or the
    // amount.
    SetStart();
    init(cIban, cSuma);
}

void TQROffline::SetStart()
{
    // InsertToLog tests the switch too; testing it here saves making the time text.
    if (!qrcode::SaveToLog)
        return;
    InsertToLog(QStringLiteral("QR Offline start: ") + timeNow());
}

void TQROffline::SetEnd()
{
    if (!qrcode::SaveToLog)
        return;
    InsertToLog(QStringLiteral("QR Offline end: ") + timeNow());
    InsertToLog(QString(80, QLatin1Char('-')));
}

// Makes the record of 19 fields in fixed order. Values that are not set stay as empty fields,
// because a reader finds each one by its position alone.
QString TQROffline::payLoad() const
{
    const QString dueDate = FDueDate.isValid() ? FDueDate.toString(QStringLiteral("yyyyMMdd")) : QString();
    QStringList fields{QString(),
                       QStringLiteral("1"),
                       QStringLiteral("1"),
                       worktable::numberText(double(FAmount)),
                       QStringLiteral("EUR"),
                       dueDate,
                       FVS,
                       FKS,
                       FSS,
                       QString(),
                       FPN,
                       QStringLiteral("1"),
                       FIban,
                       FBic,
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       FBN,
                       FBA1,
                       FBA2};
    // A tab is the separator: inside a value it would shift the fields after it.
    for (QString& f : fields)
        f.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return fields.join(QLatin1Char('\t'));
}

QString TQROffline::getQRString()
{
    // A string once built is returned again without new tests or compression.
    if (!FQRString.trimmed().isEmpty())
        return FQRString;
    FAdresa = QStringLiteral("offline");
    // build appends to two of these arrays, so they have to start empty.
    fCrcComp = 0;
    fPayloadArray.clear();
    fPayLoadWithCrc.clear();
    fCompressed.clear();
    fArrayOutput.clear();
    fPayLoad.clear();
    fPayloadRev.clear();
    FQRString.clear();
    if (!canBuild())
        return {};
    try {
        build();
    } catch (const platform::PlainException& e) {
        // After a failed build the caller gets an empty string. Only PlainException is handled
        // here; other exceptions go on to the caller.
        FQRString.clear();
        const QString text = QStringLiteral("%1: %2").arg(e.className(), e.message());
        InsertToLog(text);
        SetEnd();
        reporter().failed(text, FTestQRC);
    }
    return FQRString;
}

bool TQROffline::canBuild()
{
    // Every refusal has been reported already.
    if (anyRefused() || FIban.trimmed().isEmpty() || !(FAmount > 0) || FBN.trimmed().isEmpty())
        return false;
    // Made only when the single values have passed, since the length limit applies to the record
    // as a whole.
    const QString record = payLoad();
    if (characters(record) > kRecordChars) {
        // The same overlong record is reported once, though canBuild may run first on its own and
        // again inside getQRString.
        if (record != refusedRecord_)
            refuse(QStringLiteral("Platobné údaje QR kódu (payment record) max. %1 znakov, majú %2")
                       .arg(kRecordChars)
                       .arg(characters(record)));
        refusedRecord_ = record;
        return false;
    }
    return true;
}

QByteArray TQROffline::compress(QByteArrayView bytes) const
{
    return paybysquare::compress(bytes);
}

void TQROffline::build()
{
    fPayLoad = payLoad();
    fPayloadArray = fPayLoad.toUtf8();
    // At most 550 characters of at most 4 bytes: the length fits its two bytes.
    const qsizetype length = fPayloadArray.size() + 4;
    // The checksum covers the record only, not the four bytes that will hold it.
    fCrcComp = paybysquare::crc32(fPayloadArray);
    fPayLoadWithCrc.reserve(length);
    // Low byte first, the order decode reads: 0x11223344 is written as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        fPayLoadWithCrc += char((fCrcComp >> (8 * i)) & 0xFF);
    fPayLoadWithCrc += fPayloadArray;
    // The stream is kept whole: readers that take only the string's bytes
    // need its trailing zero bytes too.
    fCompressed = compress(fPayLoadWithCrc);
    fArrayOutput.reserve(fCompressed.size() + 4);
    fArrayOutput += char(0); // by square type 0, version 0
    fArrayOutput += char(0); // document type 0, reserved
    // This is the uncompressed length with the CRC's four bytes, which decode passes on to the
    // decompressor.
    fArrayOutput += char(length & 0xFF);
    fArrayOutput += char((length >> 8) & 0xFF);
    fArrayOutput += fCompressed;
    const QString text = paybysquare::toBase32Hex(fArrayOutput);

    // Reads the finished text back as a scanner would. FQRString is set only after the comparison,
    // so a string that does not return its record is not handed out; the exception is caught in
    // getQRString.
    const std::optional<paybysquare::Decoded> back = paybysquare::decode(text);
    if (!back || !back->crcOk || back->record != fPayloadArray)
        throw platform::PlainException(QStringLiteral("Reťazec QR kódu nevracia platobné údaje, z ktorých vznikol."));
    fPayloadRev = QString::fromUtf8(back->record);
    FQRString = text;
}

// ---- GetQrCodStr ---------------------------------------------------------------------

namespace {

// "." is the one separator here; the amount is read as a decimal so that
// 1.005 is 1.01 as on the invoice.
double sumaKodu(const QString& parSum)
{
    // Stays empty for a text with a comma and for one that cannot be read, and both end in the
    // ConvertError. "12.34" gives 1234 cents, then 12.34.
    std::optional<qint64> cents;
    if (!parSum.contains(QLatin1Char(',')))
        cents = CService::desatinnyText(parSum, 2);
    if (!cents)
        throw platform::ConvertError(QStringLiteral("'%1' nie je platné číslo").arg(parSum));
    return double(*cents) / 100.0;
}

// Shared by the two functions below, so that the test and the real build judge the same values in
// the same order. Each setter reports for itself, so one call can bring several messages.
void nastavitKod(TQROffline& q, const QString& parBic, const QString& parVarSym, const QString& parKonSym,
                 const QString& parSpeSym, const QString& parPoz, const QString& parNazPri,
                 const QString& parAdrPri1, const QString& parAdrPri2)
{
    q.setBic(parBic);
    q.setVarSymb(parVarSym);
    q.setKSymb(parKonSym);
    q.setSpecSymb(parSpeSym);
    q.setPoznamka(parPoz);
    q.setPrijemca(parNazPri);
    q.setPrijAdr1(parAdrPri1);
    q.setPrijAdr2(parAdrPri2);
}

} // namespace

// Judges and reports like GetQrCodStr but compresses nothing, so a failure inside the build itself
// does not show here. An unreadable amount throws ConvertError and does not return false.
bool CanGetQrCodStr(const QString& parIba, const QString& parBic, const QString& parSum, const QString& parVarSym,
                    const QString& parKonSym, const QString& parSpeSym, const QString& parPoz,
                    const QString& parNazPri, const QString& parAdrPri1, const QString& parAdrPri2,
                    QRCodeReporter* reporter)
{
    TQROffline q(parIba, sumaKodu(parSum), reporter);
    nastavitKod(q, parBic, parVarSym, parKonSym, parSpeSym, parPoz, parNazPri, parAdrPri1, parAdrPri2);
    return q.canBuild();
}

// An empty result means a refused value or a failed build, which the reporter has been told about.
// The due date argument is not used: init clears the date, and its field in the record stays
// empty. As above, an unreadable amount throws before anything is built.
QString GetQrCodStr(const QString& parIba, const QString& parBic, const QString& parSum, const QString& /*parDatSpl*/,
                    const QString& parVarSym, const QString& parKonSym, const QString& parSpeSym,
                    const QString& parPoz, const QString& parNazPri, const QString& parAdrPri1,
                    const QString& parAdrPri2, QRCodeReporter* reporter)
{
    TQROffline q(parIba, sumaKodu(parSum), reporter);
    nastavitKod(q, parBic, parVarSym, parKonSym, parSpeSym, parPoz, parNazPri, parAdrPri1, parAdrPri2);
    return q.getQRString();
}
