#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

// A temporary program folder for one test: MARLIT_HOME points at it while the
// object lives, it holds CSV/, INI/ and Database/, and CSV/ has a copy of the
// shipped catalogue files, closed to the group's and others' writes.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& relative) const { return dir_.filePath(relative); }
    // Writes a file below the folder (parents created), bytes as given.
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QByteArray previousHome_;
    bool hadHome_;
};

// Makes a folder the current one and puts the previous one back.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

// Fixture: every test gets its own program folder.
class ProgramFolderTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
};

} // namespace testsupport
