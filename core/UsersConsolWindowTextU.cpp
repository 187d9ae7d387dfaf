/*
 * Holds one lazily made instance and a fixed table of Slovak dialog texts looked up by number. The
 * instance lives in a static pointer that creation, access and destruction all reach through
 * slot(). The lookup is static and reads no instance state, so it works before creation and after
 * destruction.
 */
#include "UsersConsolWindowTextU.h"

std::unique_ptr<CUsersConsolWindowText>& CUsersConsolWindowText::slot()
{
    // Being local to the function, the pointer is built on first use, whatever the order in which
    // other static objects start.
    static std::unique_ptr<CUsersConsolWindowText> inst;
    return inst;
}

CUsersConsolWindowText& CUsersConsolWindowText::instance()
{
    if (!slot())
        create();
    return *slot();
}

void CUsersConsolWindowText::create()
{
    // A second call keeps the existing instance, so references handed out earlier stay valid.
    if (!slot())
        slot().reset(new CUsersConsolWindowText);
}

void CUsersConsolWindowText::destroy()
{
    // References from instance() dangle after this; a later instance() call makes a new object.
    slot().reset();
}

// Texts 6 and 7 hold a single carriage return between their two sentences.
QString CUsersConsolWindowText::getText(int I)
{
    switch (I) {
    case 1: return QStringLiteral("Ukončiť program?");
    case 2: return QStringLiteral("Uložíte zmeny?");
    case 3: return QStringLiteral("Zmazanie nebolo úspešné!! Máťe už k učte účtvované");
    case 4: return QStringLiteral("Spustiť archiváciu?");
    case 5: return QStringLiteral("Skutočne vymazať záznam?");
    case 6:
        return QStringLiteral("Pred vymazaním záznamu je doporučené previesť archiváciu !!\r"
                              "Skutočne vymazať záznam?");
    case 7:
        return QStringLiteral("Najprv archivujte údaje(Platobné údaje)!!\rSkutočne vymazať záznam?");
    case 10: return QStringLiteral("Skutočne zmeniť údaje");
    case 11: return QStringLiteral("Zmazanie nebolo úspešné!!");
    case 12: return QStringLiteral("Prerušením operácie sa Vám údaje stratia!! Naozaj ukončit process?");
    case 13: return QStringLiteral("Obnoviť súbor?");
    case 17: return QStringLiteral("Dokončiť závierku obdobia?");
    case 18: return QStringLiteral("Povolená tolerancia je väčšia od nastavenia ");
    case 19: return QStringLiteral("Máte viac ako jeden zoznam v databáze automaticky sa prvý vyberie!!");
    // The gaps in the numbering, such as 8, 9 and 15, end here too.
    default: return QString(); // 14 included
    }
}
