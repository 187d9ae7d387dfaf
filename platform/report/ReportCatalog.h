#pragma once
#include "PlatformErrors.h"
#include "ProgramInfo.h"

#include <QString>

namespace report {

// A report key without a usable template: the message names the key and the
// catalogue or template file.
class CatalogError : public platform::PlainException {
public:
    using PlainException::PlainException;
    QString className() const override { return QStringLiteral("ECatalogError"); }
};

// A catalogue value is accepted only as a plain file name.
using platform::isBareFileName;

// The template file of a key in a catalogue (an INI file: section = key =
// the report key; value = the file name). Throws CatalogError when the
// catalogue, the key or its value is missing or the value is not a bare
// file name. The catalogue ships with the programs: one another user could
// have changed is refused (platform::readShippedFile, code 080).
QString catalogTemplateFile(const QString& catalogPath, const QString& key);

// The working copy of a template: <workDir>/<file>. When it does not exist
// it is copied from <shippedDir>/<file> (temporary name, then rename); an
// existing working copy is never replaced. The working copies are the
// group's to change; the shipped one is copied only where no other user
// could have changed it (platform::openShippedFile: else its refusal, code
// 080, and nothing is made). Throws CatalogError when neither exists,
// platform::InOutError when the copy cannot be written.
QString workingTemplate(const QString& shippedDir, const QString& workDir, const QString& file);

} // namespace report
