#pragma once
#include "UctyNaUctochZoznam.h"

// "Kontá - pohyby na účtoch" (page 8 of the main window): the accounts with
// their opening balances; a double click or Enter opens the account's card.
class TFKonta : public UctyNaUctochZoznam {
    Q_OBJECT
public:
    explicit TFKonta(QWidget* parent = nullptr);

    // Opens the card of the current account (modal).
    void otvoritKonto();
};
