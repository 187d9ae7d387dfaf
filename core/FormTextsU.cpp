/*
 * Passes the shared form code's requests for texts and error boxes on to the program's catalogues
 * and its error box, keeping no state.
 */
#include "FormTextsU.h"

#include "ErrorMsg.h"
#include "ErrorTextU.h"
#include "UsersConsolWindowTextU.h"

QString CFormTexts::confirmationText(int number) const
{
    return CUsersConsolWindowText::getText(number);
}

QString CFormTexts::errorText(int code) const
{
    return CErrorText::instance().getErrorMsg(code);
}

// The leading :: picks the free function; this member hides it by name.
void CFormTexts::showErrorBox(QWidget* parent, const QString& message, const QString& code) const
{
    ::showErrorBox(message, code, parent);
}

const CFormTexts& CFormTexts::instance()
{
    static const CFormTexts texts;
    return texts;
}
