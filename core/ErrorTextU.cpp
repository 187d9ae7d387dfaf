#include "ErrorTextU.h"
#include "ExceptionU.h"
#include "FileAccess.h"
#include "PlatformErrors.h"
#include "ProgramInfo.h"
#include "ServiceU.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QStringList>

std::unique_ptr<CErrorText>& CErrorText::slot()
{
    static std::unique_ptr<CErrorText> inst;
    return inst;
}

CErrorText& CErrorText::instance()
{
    if (!slot())
        create();
    return *slot();
}

void CErrorText::create()
{
    if (!slot())
        slot() = std::make_unique<CErrorText>();
}

void CErrorText::destroy()
{
    slot().reset();
}

namespace {

const QString kCatalogue = QStringLiteral("CSV/ErroTextRiesenie.csv");

} // namespace

QString CErrorText::catalogueFile()
{
    return platform::shippedPath(kCatalogue);
}

CErrorText::CErrorText()
{
    // An installation that left the catalogue in the program folder is told
    // where it belongs; that copy is never read.
    if (const QString text = platform::shippedElsewhereText(kCatalogue); !text.isEmpty())
        throw platform::InOutError(text, platform::rootRefusalCode());
    readErrorTextExcel(catalogueFile());
}

CErrorText::CErrorText(const QString& fileName)
{
    readErrorTextExcel(fileName);
}

void CErrorText::readErrorTextExcel(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    try {
        // Shipped with the programs: only as no other user could have changed it.
        const QStringList lines = platform::splitLines(platform::decodeText(platform::readShippedFile(fileName)));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QString line = lines.at(i);
            // Spaces would split the text: hide them from the splitter.
            line.replace(QLatin1Char(' '), QStringLiteral("<>"));
            QStringList fields;
            CService::SplitDelimeter1(QLatin1Char(';'), line, fields);
            TErroTextFromCSV entry;
            if (!fields.isEmpty()) {
                bool ok = false;
                const int kod = fields.at(0).toInt(&ok);
                entry.kod = ok ? kod : -1;
            }
            if (fields.size() >= 2) {
                entry.text = fields.at(1);
                entry.text.replace(QStringLiteral("<>"), QStringLiteral(" "));
            }
            list_.append(entry);
        }
    } catch (const std::exception& e) {
        // A catalogue another user could have changed is refused with its
        // sentence and code, no failure to log.
        if (platform::isRefusal(e))
            platform::rethrowRefusal(e);
        const QString msg = locatedMessage(QStringLiteral("CErrorText.readErrorTextExcel"), e);
        appendProgramErrorLog(msg); // a log that cannot be written is told on stderr
        throw platform::PlainException(msg);
    }
}

QString CErrorText::getErrorMsg(int Kod) const
{
    for (const TErroTextFromCSV& e : list_)
        if (e.kod == Kod)
            return e.text;
    return QString();
}
