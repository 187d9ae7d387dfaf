/*
 * Shows one of two VAT return forms modally and switches to the other for as long as the closed
 * form asks for it.
 */
#include "OtvoreniePriznania.h"

#include "TFDanPriTla2025.h"
#include "TFDanPrizn2021.h"

#include <memory>

namespace dpdph {

void otvoritPriznanie(QWidget* owner, bool od07)
{
    // Outlives the form that gave it, so the next one can take the period over.
    FormularDanPriznania::InyFormular obdobie;
    for (;;) {
        std::unique_ptr<FormularDanPriznania> form;
        if (od07)
            form = std::make_unique<TFDanPriTla2025>(owner);
        else
            form = std::make_unique<TFDanPrizn2021>(owner);
        if (obdobie.ziadany)
            form->nastavitObdobie(obdobie.mesiac, obdobie.stvrtrok);
        form->execModal();
        obdobie = form->inyFormular();
        if (!obdobie.ziadany)
            return;
        od07 = !od07;
    }
}

} // namespace dpdph
