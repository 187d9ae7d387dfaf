#pragma once
#include <QList>
#include <QString>

#include <memory>

// One line of the error-solution catalogue.
struct TErroTextFromCSV {
    int kod = -1;
    QString text;
};

// The numbered solution texts of CSV/ErroTextRiesenie.csv beside the
// programs, loaded once when the single instance is made.
class CErrorText {
public:
    static CErrorText& instance();
    static void create();
    static void destroy();

    // Loads the catalogue beside the programs; throws platform::PlainException
    // when the file exists but cannot be read, and readShippedFile's refusal
    // (code 080) when another user could have changed it, or
    // shippedElsewhereText's (080) when only the program folder has one.
    CErrorText();
    // Loads the given catalogue file instead.
    explicit CErrorText(const QString& fileName);

    // The text of the first entry with the code; the empty text when none.
    QString getErrorMsg(int Kod) const;

    const QList<TErroTextFromCSV>& TErroTextFromCSVList() const { return list_; }

    static QString catalogueFile();

private:
    void readErrorTextExcel(const QString& fileName);

    QList<TErroTextFromCSV> list_;
    static std::unique_ptr<CErrorText>& slot();
};
