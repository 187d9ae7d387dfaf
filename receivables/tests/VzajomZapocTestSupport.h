#pragma once
// What the mutual-offset tests share: two partners, the first with issued and
// received invoices (two issued ones sharing a number), the invoice picker
// as a stand-in that returns a chosen ID, and the shown error boxes.
#include "AddEditVzajomZapocRozpis.h"
#include "AddEditVzjZpPohZav.h"

#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "VyberFaktury.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zapocet {

inline QString err(int n)
{
    return ui::formTexts().errorText(n);
}

class ZapocetTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock([] { return QDate(2024, 3, 14); });
        gv.setUctovanyMesiacID(3);
        db.exec(QStringLiteral(
            "INSERT INTO tbObchPart (ID, Nazov, Ico, Dic, Ulica, SupisneCislo, Obec) VALUES"
            " (1, 'Alfa O''Neil s.r.o.', '00001234', '2020001234', 'Hlavná', 12, 'Žilina'),"
            " (2, 'abeceda a.s.', '11111111', 'sk2020', 'Krátka', 7, 'Nitra'),"
            " (3, 'ABC Obchod', '22222222', 'SK2021', 'Dlhá', 75, 'Trnava')"));
        // Issued invoices of partner 1 (two share a number, as a year file
        // from before may hold them: it keeps working without the unique
        // index of the book's numbers) and one received invoice whose number
        // is also an issued one's.
        db.exec(QStringLiteral("DROP INDEX ux_tbKnihFaktur_Cislo"));
        db.exec(QStringLiteral(
            "INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, DatumVystav, VarSymb, SumSDph) VALUES"
            " (10, 51, '0000000015', 1, '2024-03-05', '2024015', 120),"
            " (11, 51, '0000000020', 1, '2024-03-06', '2024020', 200),"
            " (12, 51, '0000000020', 1, '2024-03-07', '2024021', 210.5),"
            " (20, 50, '0000000015', 1, '2024-02-10', '777', 80)"));
        db.takeShown();
        ui::FormOpeners::instance().set(vyberfaktury::kFormular, [this](QWidget*, const QStringList& args) {
            pickerArgs << args.join(QLatin1Char('|'));
            if (!vybrana)
                return ui::FormResult{};
            return ui::FormResult{{QString::fromLatin1(vyberfaktury::kVarSymb), QStringLiteral("x")},
                                  {QString::fromLatin1(vyberfaktury::kID), *vybrana}};
        });
    }

    void TearDown() override
    {
        CGlobalVar::instance().setClock({});
        ui::FormOpeners::instance().remove(vyberfaktury::kFormular);
    }

    void zapocet(int id, const char* cislo, int partner, const QVariant& sumPoh = {}, const QVariant& sumZav = {})
    {
        db.exec(QStringLiteral("INSERT INTO tbVzajomZapoc (ID, Cislo, ObchPartn_FK, SumPoh, SumZav) VALUES (?, ?, ?, ?, ?)"),
                {id, QString::fromLatin1(cislo), partner, sumPoh, sumZav});
    }
    void riadok(int id, int zapocet, int fakt, int kniha, const char* cislo, double zapocitane)
    {
        db.exec(QStringLiteral("INSERT INTO tbVzajomZapocRozpis (ID, VzajomZapoc_FK_PK, Fakt_FK, DennikCislo, Cislo,"
                               " DatumVystav, VarSymb, Zapocitane, SumSDph) VALUES (?, ?, ?, ?, ?, '2024-03-05', 'VS', ?, 500)"),
                {id, zapocet, fakt, kniha, QString::fromLatin1(cislo), zapocitane});
    }
    // The year file as the program made it before it recorded which entry
    // posts which offset.
    void starsiSubor()
    {
        for (const char* sql : {"DROP TRIGGER trg_tbUctovDennik_zapocet_ins", "DROP TRIGGER trg_tbUctovDennik_zapocet_upd",
                                "DROP TRIGGER trg_tbVzajomZapoc_zapocet_del", "DROP INDEX ix_tbUctovDennik_VzajomZapoc_FK",
                                "ALTER TABLE tbUctovDennik DROP COLUMN VzajomZapoc_FK"})
            db.exec(QString::fromLatin1(sql));
    }
    bool maZnacky()
    {
        return pocet(QStringLiteral("SELECT count(*) FROM pragma_table_info('tbUctovDennik')"
                                    " WHERE name = 'VzajomZapoc_FK'"))
               == 1;
    }
    int pocet(const QString& sql)
    {
        return db.value(sql).toInt();
    }

    // The error boxes shown since the last call: "<code>" each, or
    // "<code> <text>" with texty.
    QStringList kody(bool texty = false)
    {
        QStringList out;
        for (const QString& s : db.takeShown()) {
            if (!s.startsWith(QLatin1String("ErrorBox: ")))
                continue;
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
        QObject ctx;
        QObject::connect(&d, &QDialog::finished, &ctx, [&closed] { closed = true; });
        d.BitBtn_Ulozit->setEnabled(true);
        d.BitBtn_Ulozit->setFocus();
        d.requestClose(true);
        return closed;
    }
    // "Koniec", answering the question when one is given; true when closed.
    bool koniec(ui::EditorDialog& d, std::optional<ui::Answer> odpoved = {})
    {
        if (odpoved)
            db.messages().service().pushAnswer(*odpoved);
        bool closed = false;
        QObject ctx;
        QObject::connect(&d, &QDialog::finished, &ctx, [&closed] { closed = true; });
        d.requestClose(false);
        return closed;
    }

    // The next line editor takes the invoice with this number and amount and saves.
    static void nasledujuciDoklad(const char* cislo, const char* zapocitane)
    {
        testsupport::answerDialog([cislo, zapocitane](QDialog& dlg) {
            auto* e = qobject_cast<TFAddEditVzjZpPohZav*>(&dlg);
            ASSERT_NE(e, nullptr);
            e->DBEdit_Cislo->setText(QString::fromLatin1(cislo));
            e->DBEdit_Zapoc->setText(QString::fromLatin1(zapocitane));
            ulozit(*e);
        });
    }

    // The picker's arguments, "book|ID|condition|IDs it may list" per opening.
    QStringList pickerArgs;
    // The invoice the picker returns; none closes it with nothing picked.
    std::optional<int> vybrana;
};

} // namespace zapocet
