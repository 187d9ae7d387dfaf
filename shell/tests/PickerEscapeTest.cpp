// Every picker and list dialog of the program closes on Escape, pressed
// where the focus is when it has just opened.
#include "FormTestFixture.h"
#include "GlobalVarU.h"

#include "DodacieList.h"
#include "NeuhradPrijateFakt.h"
#include "NeuhradeneVysleFaktrury.h"
#include "TFBuducorocneFaktury.h"
#include "TFCiselnikDruh.h"
#include "TFCiselnikKonSymb.h"
#include "TFCiselnikUctOsnPod.h"
#include "TFDanUrad.h"
#include "TFFakturaVlastnost.h"
#include "TFHospStredisko.h"
#include "TFKnihaFaktur.h"
#include "TFKontoNaUctOsn.h"
#include "TFNezauctovaneUdaje.h"
#include "TFObchodnePartnery.h"
#include "TFPokladna.h"
#include "TFPredkontacia.h"
#include "TFSKNace.h"
#include "TFSadzbaDPH.h"
#include "TFUctOsnova.h"
#include "TFVybratKnihFaktur.h"
#include "TFVybratZKnihaFaktur.h"
#include "TFVybratZPokladne.h"
#include "TFZostatokPokladnaBanka.h"
#include "Upomienky.h"
#include "VzajomZapoc.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each row becomes one test of its own. The name doubles as the test's suffix once the generator
// at the end has replaced its punctuation, so two rows must still differ after that, because gtest
// refuses duplicate names.
struct PickerCase {
    const char* name;
    std::function<void()> open; // creates the form as its caller does and shows it modally
};

// Each form is a local or a temporary inside its lambda, so the modal call must have returned
// before the form is destroyed. That suits the test, whose handler answers the modal call and
// returns at once. A new dialog needs only a row here, with the same setup calls before it is
// shown as its caller makes.
const PickerCase kPickers[] = {
    {"invoice picker of a book",
     [] { TFVybratZKnihaFaktur::otvorit(nullptr, {"51", "-1", "( Zalohova = False)"}); }},
    {"invoice picker without a book", [] { TFVybratZKnihaFaktur::otvorit(nullptr, {}); }},
    {"invoice book chooser",
     [] {
         TFVybratKnihFaktur f;
         f.selectButton(321);
         f.execModal();
     }},
    {"cash document picker",
     [] {
         TFVybratZPokladne f;
         f.setDennikCisloForm(QStringLiteral("31"), QString());
         f.execModal();
     }},
    {"invoices of one variable symbol",
     [] {
         TFNezauctovaneUdaje f;
         f.setvybratKnihaFakturVarSymb(QStringLiteral("0000000001"), 50, 1);
         f.execModal();
     }},
    {"account picker",
     [] {
         TFUctOsnova f;
         f.setSelSUSelAU(QString(), QString());
         f.execModal(nullptr);
     }},
    {"framework chart", [] { TFCiselnikUctOsnPod().execModal(); }},
    {"partner picker",
     [] {
         TFObchodnePartnery f;
         f.selectModeF();
         f.execModal(nullptr);
     }},
    {"pre-set posting picker",
     [] {
         TFPredkontacia f;
         f.vybratPredkontaciu();
         f.execModal(nullptr);
     }},
    {"cost centre picker",
     [] {
         TFHospStredisko f;
         f.vybratHospStredisko();
         f.execModal(nullptr);
     }},
    {"VAT rate picker", [] { TFSadzbaDPH().execModal(nullptr); }},
    {"SK NACE picker", [] { TFSKNace().execModal(nullptr); }},
    {"tax office picker", [] { TFDanUrad().execModal(nullptr); }},
    {"constant symbol picker",
     [] {
         TFCiselnikKonSymb f;
         f.open();
         f.execModal(nullptr);
     }},
    {"item kind picker",
     [] {
         TFCiselnikDruh f;
         f.open(QString());
         f.execModal(nullptr);
     }},
    {"unpaid issued invoices of a reminder",
     [] {
         TFNeuhradeneVysleFaktrury f;
         f.setObchPartIDCisloUpom(0, 0, true, QString(), QStringLiteral("-1"));
         f.execModal(nullptr);
     }},
    {"unpaid received invoices", [] { TFNeuhradPrijateFakt().execModal(nullptr); }},
    {"payment reminders", [] { TFUpomienky().execModal(nullptr); }},
    {"delivery notes", [] { TFDodacieList().execModal(nullptr); }},
    {"mutual offsets", [] { TFVzajomZapoc().execModal(nullptr); }},
    {"invoice book",
     [] {
         TFKnihaFaktur f;
         f.setFakturDobropPrijVystav(51, false);
         f.execModal(nullptr);
     }},
    {"cash book",
     [] {
         TFPokladna f;
         f.setDennikCislo(QStringLiteral("31"), QStringLiteral("Pokladňa"), QStringLiteral("PO"));
         f.execModal(nullptr);
     }},
    {"invoice properties", [] { TFFakturaVlastnost::otvorit(nullptr, {"51", "1"}); }},
    {"next-year invoices", [] { TFBuducorocneFaktury::otvorit(nullptr, {}); }},
    {"account movements",
     [] {
         TFKontoNaUctOsn f;
         f.setKonto(QStringLiteral("1"), QStringLiteral("211"), QStringLiteral("000"), QStringLiteral("Pokladnica"));
         // This form is handed to the message service directly, the same service that carries the
         // test's handler.
         ui::MessageService::instance().execDialog(f, f.objectName(), QString());
     }},
    {"cash and bank balances",
     [] {
         TFZostatokPokladnaBanka f;
         f.setDennikFK(QStringLiteral("1"));
         f.execModal();
     }},
};

class PickerEscapeTest : public testsupport::FormTest, public ::testing::WithParamInterface<PickerCase> {
protected:
    // A fixed day keeps what the forms work out from the program's clock the same on every run.
    void SetUp() override { CGlobalVar::instance().setClock([] { return QDate(2024, 1, 15); }); }
};

TEST_P(PickerEscapeTest, OneEscapeWhereTheFocusIsClosesIt)
{
    bool opened = false;
    bool closed = false;
    QString focus;
    // The handler stands in for the modal loop: it receives the dialog, presses the key and
    // returns the result. It captures the locals by reference, so it has to run within this test.
    ui::MessageService::instance().pushDialogHandler([&](QDialog& dialog) {
        opened = true;
        // Connected before the key is sent. QDialog emits finished when it is accepted, rejected
        // or closed, but not on a plain hide(), so the clean-up below cannot set closed by itself.
        QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
        testsupport::showActive(&dialog);
        // The key goes where a user's would. With no focus widget, or one left in another window,
        // the dialog itself receives it.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &dialog)
            target = &dialog;
        focus = target->objectName();
        testsupport::pressKey(target, Qt::Key_Escape);
        // Lets a close that was only queued by the key take effect before visibility is read.
        QCoreApplication::processEvents();
        // Read before hide(), which would make every dialog look closed. A dialog still open is
        // put away and reported as accepted, otherwise its own result is passed on.
        const bool visible = dialog.isVisible();
        dialog.hide();
        return visible ? int(QDialog::Accepted) : dialog.result();
    });
    GetParam().open();
    // Without an opened dialog the checks below would say nothing about Escape, so the test stops
    // here.
    ASSERT_TRUE(opened);
    EXPECT_TRUE(closed) << "Escape on " << focus.toStdString();
    EXPECT_TRUE(db.takeShown().filter(QStringLiteral("ErrorBox")).isEmpty());
}

// Test names may hold only letters, digits and underscores, so "pre-set posting picker" becomes
// "pre_set_posting_picker".
INSTANTIATE_TEST_SUITE_P(Pickers, PickerEscapeTest, ::testing::ValuesIn(kPickers),
                         [](const ::testing::TestParamInfo<PickerCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char may hold.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             // placeholder
                             return name;
                         });

} // namespace
