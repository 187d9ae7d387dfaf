/*
 * Puts known partners into the year database and fixes the clock and accounting month before each
 * test, then removes the clock and the invoice picker's opener afterwards. Notes, lines and
 * invoices are written straight into the tables by SQL, whereas the editor helpers fill in fields
 * and ask the editor to close, so its own checks and questions run. Whatever a step will open or
 * ask has to be prepared before that step: the answer before the close, the goods-line handler
 * before the call that opens the line editor.
 */
#pragma once
// What the delivery-note tests share: partners, notes and an issued invoice
// in the year database, the clock in March 2024 and the shown error boxes.
#include "AddEditRozpisDodacieList.h"
#include "AddEditRozpisTovarDodaciList.h"

#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

// googletest finds this function through the namespace of its argument, and QString is in the
// global one, so it must stay outside dodacie. It makes failed comparisons show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dodacie {

inline QString err(int n)
{
    return ui::formTexts().errorText(n);
}

class DodacieTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        // The fixed day lies in accounting month 3, set on the next line, and so does the date
        // typed by vyplnitHlavicku, 05.03.2024.
        gv.setClock([] { return QDate(2024, 3, 14); });
        gv.setUctovanyMesiacID(3);
        gv.setIsPlatcaDPH(true);
        gv.setTxtIco(QString::fromLatin1(testsupport::FormDb::kIco));
        // The list tests rely on these values: names differing in case, one with an apostrophe,
        // the tax numbers sk2020 and SK2021, and the house numbers 7 and 75.
        db.exec(QStringLiteral(
            "INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Ulica, SupisneCislo, Obec) VALUES"
            " (1, 'Alfa O''Neil s.r.o.', '00001234', '2020001234', 'Hlavná', 12, 'Žilina'),"
            " (2, 'abeceda a.s.', '11111111', 'sk2020', 'Krátka', 7, 'Nitra'),"
            " (3, 'ABC Obchod', '22222222', 'SK2021', 'Dlhá', 75, 'Trnava'),"
            " (4, 'Zeta', '33333333', '', 'Nová', 8, 'Košice')"));
        // Drops whatever has been shown so far, so a test sees just its own messages.
        db.takeShown();
    }

    void TearDown() override
    {
        // CGlobalVar is one object for the whole test program; a clock left in it would reach the
        // tests that follow.
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock({});
        gv.setTxtIco(QString::fromLatin1(testsupport::FormDb::kIco));
        ui::FormOpeners::instance().remove(QStringLiteral("TFVybratZKnihaFaktur"));
    }

    // The date is stored twice, as a date in Datum and as text in DatStr, both made from the same
    // dd.MM.yyyy string. zakCislo is stored as given, so pass it with its leading zeros.
    void dodaciList(int id, const char* cislo, int partner, const char* datum, const char* zakCislo = "0001")
    {
        db.exec(QStringLiteral("INSERT INTO tbDodacList (ID, Cislo, ObchPartn_FK, Datum, DatStr, ZakazCislo)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {id, QString::fromUtf8(cislo), partner,
                 QDate::fromString(QLatin1String(datum), QStringLiteral("dd.MM.yyyy")), QLatin1String(datum),
                 QLatin1String(zakCislo)});
    }
    // Nothing is calculated: the defaults fit together, since 1 piece at 10 with 20 % gives 2 of
    // VAT. Whoever changes one of them has to pass a matching dph.
    void riadok(int id, int dodacList, const char* kod, const char* nazov, double pocet = 1, double cena = 10,
                int sadzba = 20, double dph = 2)
    {
        db.exec(QStringLiteral("INSERT INTO tbDodacListRozpis (ID, DodacList_FK_PK, KodTovaru, Nazov, Pocet,"
                               " MernJedn, JednotkovaCena, SadzbaDPH, SumaDPH) VALUES (?, ?, ?, ?, ?, 'ks', ?, ?, ?)"),
                {id, dodacList, QString::fromUtf8(kod), QString::fromUtf8(nazov), pocet, cena, sadzba, dph});
    }
    // An issued invoice of partner 1 with three items, stored out of ID order.
    void faktura(int id = 10)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, SumSDph)"
                               " VALUES (?, 51, '2024051', 1, 100)"),
                {id});
        // ?1 uses the one bound ID in all three rows; a plain ? would need three values. The VAT
        // fits each item, for example 10 * 0.25 * 20 % = 0.5.
        db.exec(QStringLiteral(
                    "INSERT INTO tbJednotkyPreRozpis (ID, FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena,"
                    " SadzbaDPH, SumaDPH, Druh) VALUES"
                    " (31, ?1, 'Skrutky', 3, 0.5, 20, 0.3, 'SK-3'),"
                    " (12, ?1, 'Matice', 10, 0.25, 20, 0.5, 'MA-1'),"
                    " (20, ?1, 'Podložky', 2.5, 1, 10, 0.25, 'PO-2')"),
                {id});
    }
    int pocet(const char* table)
    {
        // A table name cannot be a bound value, so it is placed into the text of the statement.
        return db.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    // The error boxes shown since the last call: "<code>" each, or
    // "<code> <text>" with texty.
    QStringList kody(bool texty = false)
    {
        // Taking the messages empties the list, so questions and other kinds skipped here are gone
        // for later calls too.
        QStringList out;
        for (const QString& s : db.takeShown()) {
            if (!s.startsWith(QLatin1String("ErrorBox: ")))
                continue;
            // 10 is the length of "ErrorBox: ". The text stands before the marker and the code
            // after it; a message without the marker would give its whole text as the code.
            const QString text = s.mid(10).section(QStringLiteral("Kód riešenia:"), 0, 0).trimmed();
            const QString kod = s.section(QStringLiteral("Kód riešenia:"), -1).trimmed();
            out << (texty ? kod + QLatin1Char(' ') + text : kod);
        }
        return out;
    }

    // Presses "Uložiť"; true when the editor closed.
    static bool ulozit(ui::EditorDialog& d)
    {
        bool closed = false;
        // ctx is destroyed before closed, which ends the connection before the variable it writes
        // to is gone, even when the editor stays open.
        QObject ctx;
        QObject::connect(&d, &QDialog::finished, &ctx, [&closed] { closed = true; });
        // A disabled button cannot take the focus, so it is enabled first. Moving the focus there
        // makes the edited field lose it, as it would on a real click.
        d.BitBtn_Ulozit->setEnabled(true);
        d.BitBtn_Ulozit->setFocus();
        d.requestClose(true);
        return closed;
    }
    // "Koniec", answering the question when one is given; true when closed.
    bool koniec(ui::EditorDialog& d, std::optional<ui::Answer> odpoved = {})
    {
        // Pass an answer only when a question is expected: one that is not asked for stays in the
        // queue and would meet a later question.
        if (odpoved)
            db.messages().service().pushAnswer(*odpoved);
        bool closed = false;
        QObject ctx;
        QObject::connect(&d, &QDialog::finished, &ctx, [&closed] { closed = true; });
        d.requestClose(false);
        return closed;
    }

    struct Tovar {
        const char* kod;
        const char* nazov;
        const char* pocet;
        const char* cena = "";
        const char* sadzba = "";
    };
    // The next goods-line editor gets these texts and saves.
    static void nasledujuciRiadok(const Tovar& t)
    {
        // The handler holds its own copy of t, as it may run after the caller's temporary is gone.
        // The texts behind the pointers are not copied.
        testsupport::answerDialog([t](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditRozpisTovarDodaciList*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->Edit_KodTovaru->setText(QString::fromUtf8(t.kod));
            e->Edit_Nazov->setText(QString::fromUtf8(t.nazov));
            e->Edit_Pocet->setText(QString::fromUtf8(t.pocet));
            e->Edit_MernJedn->setText(QStringLiteral("ks"));
            e->Edit_JednotkovaCena->setText(QString::fromUtf8(t.cena));
            e->Edit_SadzbaDPH->setText(QString::fromUtf8(t.sadzba));
            e->BitBtn_Ulozit->setEnabled(true);
            e->BitBtn_Ulozit->setFocus();
            e->requestClose(true);
        });
    }
    static void pridatRiadok(TFFAddEditRozpisDodacieList& d, const Tovar& t)
    {
        // pridatPoh opens the line editor, so its answer has to be ready by then.
        nasledujuciRiadok(t);
        d.pridatPoh();
    }
    // A header that passes every check: number, date, customer number, partner 1.
    static void vyplnitHlavicku(TFFAddEditRozpisDodacieList& d, const char* cislo = "DL-1")
    {
        d.Edit_Cislo->setText(QString::fromUtf8(cislo));
        d.Edit_DatumVystav->setText(QStringLiteral("05.03.2024"));
        d.Edit_ZakCislo->setText(QStringLiteral("7"));
        // The short form is enough: 1234 finds the partner stored as 00001234.
        d.Edit_Ico->setText(QStringLiteral("1234"));
    }
};

} // namespace dodacie
