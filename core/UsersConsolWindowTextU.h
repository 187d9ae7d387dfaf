#pragma once
#include <QString>

#include <memory>

// The numbered confirmation and notice texts the forms put into their dialogs.
class CUsersConsolWindowText {
public:
    static CUsersConsolWindowText& instance();
    static void create();
    static void destroy();

    // The text of number I; the empty text for every other number.
    static QString getText(int I);

private:
    CUsersConsolWindowText() = default;
    static std::unique_ptr<CUsersConsolWindowText>& slot();
};
