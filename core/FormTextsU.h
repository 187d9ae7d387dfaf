#pragma once
#include "FormTexts.h"

// The shared form code's texts over the program's catalogues and error box.
class CFormTexts : public ui::FormTexts {
public:
    QString confirmationText(int number) const override;
    QString errorText(int code) const override;
    void showErrorBox(QWidget* parent, const QString& message, const QString& code) const override;

    // The one instance, installed while the core singletons live.
    static const CFormTexts& instance();
};
