#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// The folder what ships with the programs is read from while the object
// lives, in this process and in the test programs it starts (the programs
// themselves read it beside their executable); the earlier one after.
class ShippedFolder {
public:
    explicit ShippedFolder(const QString& folder);
    ~ShippedFolder();
    ShippedFolder(const ShippedFolder&) = delete;
    ShippedFolder& operator=(const ShippedFolder&) = delete;

private:
    QString previous_;
    QByteArray previousVariable_;
    bool hadVariable_;
};

// A temporary program folder for one test: MARLIT_HOME points at it while the
// object lives, it holds CSV/, INI/ and Database/, and CSV/ has a copy of the
// shipped catalogue files, closed to the group's and others' writes. It is
// the shipped folder too, as a single user's build/bin is both: a test
// wanting them apart names another with a ShippedFolder of its own.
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
    std::unique_ptr<ShippedFolder> shipped_;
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
