#pragma once
#include "EditorDialog.h"
#include "UserAuthorityU.h"

#include <QString>

#include <array>

class QComboBox;
class QGroupBox;

// "Pridať používateľa": adds a program user or changes an existing one in the
// users database, which its opener (TFZoznamUsers) keeps connected. An
// existing account is changed only after its current password was typed
// (Timer1Timer); the password edits never show the stored text.
class TFAddUsers : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TFAddUsers(QWidget* parent = nullptr);
    ~TFAddUsers() override;

    // A new account; the list passes -1.
    void addNewUser(int id);
    // An existing account: its ID, name and stored rights string, and the
    // signed-in user's rights string (author).
    void edit(int id, const QString& userName, const QString& userAuthority, const QString& author);

    // The current-password check of an existing account, once, right after
    // the first show: the prompt's answer is checked against the account's
    // stored password. Wrong or empty: error box 049 and the dialog closes
    // with nothing saved. Right: it fills both password edits as their
    // initial text. An account gone meanwhile: error box 050, closed.
    void Timer1Timer();

    // Name and passwords as the full check takes them; false after its box.
    bool controllUserName();
    bool controllPassw();

    ui::FieldEdit* Edit_UserName = nullptr;       // "Používateľské meno:", at most 25
    ui::FieldEdit* Edit_UserPassw = nullptr;      // masked
    ui::FieldEdit* Edit_UserPasswZnova = nullptr; // masked
    // The level selectors ("r", "rw") of FaP, FaV, DoP, DoV, FaZ, Po, Ud, Zn;
    // recorded rights only, so kept hidden.
    std::array<QComboBox*, authority::kAreaCount> ComboBoxes{};
    std::array<QGroupBox*, 4> GroupBoxes{};

protected:
    bool controllBeforePost() override;
    bool ulozitUdaje() override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void setEnabledByAuthor();
    authority::Levels shownLevels() const;
    void showLevels(const authority::Levels& levels);
    void closeNow();

    int globalID = -1;
    QString EditUserNameText; // the name as prepared (stored)
    QString storedAuthority_; // written back unless a selector changed
    authority::Levels preparedLevels_{};
    QString globAuthor;
    bool skip_ = false;     // closes at once, without question or save
    bool prompted_ = false; // the current-password check has run
    bool verified_ = false; // the current password was typed right
};
