#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

namespace ini { class IniFile; }

// The PAY by square payment string of an invoice: the payment record (19
// fields joined by tabs, UTF-8), its CRC-32 in front, raw LZMA1, the by square
// header and length, base32hex. Built locally; the invoice prints put it into
// the QrCod column of their payment-code work table.

enum class TCurrency { EUR = 0, CZK = 1 };

// Settings of the whole run, the keys of [QRCode] in the program's INI file.
namespace qrcode {
// Suppresses the setters' warnings and the error dialog of a non-test string.
extern std::atomic<bool> SilentMode;
// Appends the builder's lines to LOG/<yyyy-MM-dd>.log.
extern std::atomic<bool> SaveToLog;
// 0..2; only stored and loaded.
extern std::atomic<int> ApiBySquare;
// Keeps 0 and 1; any other value becomes 2.
void setApiBySquare(int value);
} // namespace qrcode

// Where the builder's refusals and failures go. The default shows boxes
// through the message service (main thread only); the batch print collects
// them instead so that no box opens off the main thread.
class QRCodeReporter {
public:
    virtual ~QRCodeReporter() = default;
    // A value a setter refused: its message.
    virtual void refused(const QString& message) = 0;
    // A string that could not be built: "<class>: <message>". test is the
    // object's Skusobny.
    virtual void failed(const QString& text, bool test) = 0;
};

// Warning boxes unless SilentMode; the error dialog with its check box
// "Nabudúce nezobrazovať" (kind "QRCodeError"), which sets SilentMode.
QRCodeReporter& qrCodeBoxReporter();

// Keeps every report, in order, and shows nothing.
class QRCodeCollector : public QRCodeReporter {
public:
    void refused(const QString& message) override { messages << message; }
    void failed(const QString& text, bool) override { messages << text; }
    QStringList messages;
};

// The builder's values and their checks. A refused value is stored empty (an
// amount 0) and reported once; while any value stands refused the object
// gives no string. The limits are those of PAY by square: an amount of at
// most 2 decimals and 15 digits, a beneficiary name of at most 70 characters,
// a payment record of at most 550.
class TQRCodeString {
public:
    explicit TQRCodeString(QRCodeReporter* reporter = nullptr);
    virtual ~TQRCodeString() = default;
    TQRCodeString(const TQRCodeString&) = delete;
    TQRCodeString& operator=(const TQRCodeString&) = delete;

    bool getSkusobny() const { return FTestQRC; }
    void setSkusobny(bool value) { FTestQRC = value; }
    const QString& getLastErrorMsg() const { return FLastErrorMsg; }

    const QString& getIban() const { return FIban; }
    void setIban(const QString& value);
    const QString& getBic() const { return FBic; }
    void setBic(const QString& value);
    double getAmount() const { return FAmount; }
    // Above 0, of at most 2 decimals and 15 digits (the binary rest of a sum
    // of cents aside); stored as the amount the record writes.
    void setAmount(double value);
    TCurrency getMena() const { return FCurrency; }
    void setMena(TCurrency value) { FCurrency = value; }
    // A null date is none.
    QDate getDatSplatnosti() const { return FDueDate; }
    void setDatSplatnosti(const QDate& value) { FDueDate = value; }
    const QString& getKSymb() const { return FKS; }
    void setKSymb(const QString& value);
    const QString& getVarSymb() const { return FVS; }
    void setVarSymb(const QString& value);
    const QString& getSpecSymb() const { return FSS; }
    void setSpecSymb(const QString& value);
    const QString& getPoznamka() const { return FPN; }
    void setPoznamka(const QString& value);
    const QString& getPrijemca() const { return FBN; }
    // Stored as given; refused when blank or longer than 70 characters.
    void setPrijemca(const QString& value);
    const QString& getPrijAdr1() const { return FBA1; }
    void setPrijAdr1(const QString& value) { FBA1 = value; }
    const QString& getPrijAdr2() const { return FBA2; }
    void setPrijAdr2(const QString& value) { FBA2 = value; }
    const QString& getAdresa() const { return FAdresa; }

    // The finished string: made on the first read and kept, later changes
    // of the values notwithstanding; empty when it cannot be made (a record
    // of more than 550 characters is refused, once for the same record).
    virtual QString getQRString() = 0;
    virtual void SetStart() = 0;
    virtual void SetEnd() = 0;

    // "CZK" for CZK, else "EUR".
    QString CurrToStr() const;
    // Mena := CZK for "CZK" in any case, else EUR; true for "CZK" or "EUR".
    bool StrToCurr(const QString& Inp);

    // Appends input + CR LF to LOG/<yyyy-MM-dd>.log of the program folder
    // while SaveToLog is on; the folder is not made, and a file that cannot
    // be written is passed over.
    static void InsertToLog(const QString& input);
    // [QRCode] of "<program file name>.ini" in the program folder.
    static void NacitajQRCodeIni();
    static void UlozQRCodeIni();
    static void QRCodeIniRead(const ini::IniFile& IniSubor);
    // Writes the three keys and flushes the file. Throws platform::InOutError.
    static void QRCodeIniWrite(ini::IniFile& IniSubor);

protected:
    // The values after the start line: Iban and Amount through their
    // setters, the rest emptied.
    void init(const QString& cIban, double cSuma);
    // Whether a value stands refused.
    bool anyRefused() const { return refused_ != 0; }
    // A refusal: LastErrorMsg, the log and the reporter get the message.
    void refuse(const QString& message);
    QRCodeReporter& reporter() const { return *reporter_; }

    bool FTestQRC = false;
    QString FLastErrorMsg;
    QString FIban;
    QString FBic;
    double FAmount = 0;
    TCurrency FCurrency = TCurrency::EUR;
    QDate FDueDate;
    QString FKS;
    QString FVS;
    QString FSS;
    QString FPN;
    QString FBN;
    QString FBA1;
    QString FBA2;
    QString FAdresa;
    QString FQRString;

private:
    // Stores the verdict of a setter: a refusal sets LastErrorMsg, logs and
    // reports the message.
    void judge(unsigned bit, bool valid, const QString& message);

    QRCodeReporter* reporter_;
    unsigned refused_ = 0; // one bit per checked value
};

// Builds the string here, with zlib's CRC-32 and liblzma's raw encoder.
class TQROffline : public TQRCodeString {
public:
    TQROffline(const QString& cIban, double cSuma, QRCodeReporter* reporter = nullptr);

    QString getQRString() override;
    // Whether getQRString() would build a string: no value refused and the
    // record short enough (a refused record is reported as there). The
    // string itself is not built.
    bool canBuild();
    // "QR Offline start: " / "QR Offline end: " + the time to the log; the
    // end adds a line of 80 "-".
    void SetStart() override;
    void SetEnd() override;

    // The payment record of the values (tabs inside values become blanks).
    QString payLoad() const;

protected:
    // The raw LZMA1 of CRC + record (paybysquare::compress); a failure ends
    // the build as any other does.
    virtual QByteArray compress(QByteArrayView bytes) const;

private:
    void build();

    QByteArray fPayloadArray;
    quint32 fCrcComp = 0;
    QByteArray fPayLoadWithCrc;
    QByteArray fCompressed;
    QByteArray fArrayOutput;
    QString fPayLoad;
    QString fPayloadRev;
    QString refusedRecord_; // the record last refused for its length
};

// Whether GetQrCodStr of the same values would give a string, its refusals
// reported as there, without building the string (a print that makes its
// codes page by page tells what is refused before the first page).
bool CanGetQrCodStr(const QString& parIba, const QString& parBic, const QString& parSum, const QString& parVarSym,
                    const QString& parKonSym, const QString& parSpeSym, const QString& parPoz,
                    const QString& parNazPri, const QString& parAdrPri1, const QString& parAdrPri2,
                    QRCodeReporter* reporter = nullptr);

// The payment string for the invoice prints. parSum is the amount as text
// with "." (read as a decimal, rounded to cents half away from zero);
// another text raises platform::ConvertError. parDatSpl is not used: the
// prints set no due date. reporter null: qrCodeBoxReporter().
QString GetQrCodStr(const QString& parIba, const QString& parBic, const QString& parSum, const QString& parDatSpl,
                    const QString& parVarSym, const QString& parKonSym, const QString& parSpeSym,
                    const QString& parPoz, const QString& parNazPri, const QString& parAdrPri1,
                    const QString& parAdrPri2, QRCodeReporter* reporter = nullptr);

// The steps of the string, also for reading one back.
namespace paybysquare {
// CRC-32 of ISO-HDLC (zlib's crc32).
quint32 crc32(QByteArrayView bytes);
// base32hex, most significant bit first, without "=" filling.
QString toBase32Hex(QByteArrayView bytes);
// The bytes of a base32hex text (bits cut to whole bytes); nullopt for a
// character outside 0-9 and A-V.
std::optional<QByteArray> fromBase32Hex(QStringView text);
// Raw LZMA1 (lc 3, lp 0, pb 2, dictionary 2^17, preset 5) without end
// marker, by one encoder per thread made again for each input. Throws
// platform::PlainException.
QByteArray compress(QByteArrayView bytes);

struct Decoded {
    int bySquareType = 0;
    int version = 0;
    int documentType = 0;
    int reserved = 0;
    int length = 0;      // bytes of CRC + record
    quint32 crc = 0;     // as carried
    bool crcOk = false;  // the record's CRC-32 equals it
    QByteArray record;   // UTF-8
    QStringList fields;  // the record split at tabs
};
// Reads a string strictly: the compressed data must give exactly `length`
// bytes from the string's own bytes (an end marker allowed). nullopt when
// it does not.
std::optional<Decoded> decode(QStringView text);
} // namespace paybysquare
