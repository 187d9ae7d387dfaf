#pragma once
// What the reminder tests share: a customer with issued invoices in the year
// database, payments through the bank journal (the triggers keep Uhrada),
// reminders saved through the catalogue, the clock on 14 March 2024 and the
// shown error boxes.
#include "EditorDialog.h"
#include "FormTestFixture.h"
#include "FormTexts.h"
#include "GlobalVarU.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "SQLCommandU.h"

#include <QDate>
#include <QDialog>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace upomienky {

inline QString err(int n)
{
    return ui::formTexts().errorText(n);
}

struct Faktura {
    int id;
    const char* cislo;
    int partner;
    double suma;
    const char* splatnost; // ISO
    int dennik = 51;
    int storno = 0;
    int zalohova = 0;
};

class UpomienkyTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock([] { return QDate(2024, 3, 14); });
        gv.clearRUpomFaktList();
        db.exec(QStringLiteral("INSERT INTO tbObchPart (ID, Nazov, Ico, Psc, Obec) VALUES"
                               " (1, 'Alfa O''Neil s.r.o.', '00001234', '01001', 'Žilina'),"
                               " (2, 'Beta a.s.', '11111111', '94901', 'Nitra')"));
        db.takeShown();
    }

    void TearDown() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setClock({});
        gv.clearRUpomFaktList();
    }

    void faktura(const Faktura& f)
    {
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, ObchPartn_FK, SumSDph, VarSymb,"
                               " DatumSplat, CisloDokladu, Storno, Zalohova, OldYear) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
                               " ?, ?, 0)"),
                {f.id, f.dennik, QString::fromUtf8(f.cislo), f.partner, f.suma, QString::fromUtf8(f.cislo),
                 QString::fromLatin1(f.splatnost), QStringLiteral("D-") + QString::fromUtf8(f.cislo), f.storno,
                 f.zalohova});
    }

    // A payment of an issued invoice through the bank journal (credit side).
    void platba(int id, int faktura, double ciastka)
    {
        db.exec(QStringLiteral("INSERT INTO tbUctovDennik (ID, Dennik_FK, Cislo, Datum, Popis, Ciastka, FaktKnih,"
                               " Fakt_FK, Pr_FaktKnih, Pr_Fakt_FK, CezKniha, OldYear, UctNaMesiac_FK)"
                               " VALUES (?, 5, ?, '2024-02-20', 'Úhrada', ?, 0, 0, 51, ?, 5, 0, 2)"),
                {id, id, ciastka, faktura});
    }

    // A reminder saved through the catalogue with its invoice rows
    // {number, name of the reminder it was taken from}; returns its ID.
    int upomienka(const QString& nazov, int cislo, const char* ico,
                  const QList<QPair<QString, QString>>& faktury)
    {
        const CSQLCommand& sql = CSQLCommand::instance();
        int nove = 0;
        {
            db::Query q = sqlcmd::openQuery(
            db.conn(), sql.getInsertIntoTbUpomienky(QString(), nazov, QString::number(cislo), QStringLiteral("Firma"),
                                                    QString(), QString(), QStringLiteral("Hore"),
                                                    QStringLiteral("Dole"), QStringLiteral("Ja"),
                                                    QStringLiteral("0900"), QString(), QString(), QString(),
                                                    QStringLiteral("Odberateľ"), QString(), QString(),
                                                    QString::fromLatin1(ico)));
            EXPECT_TRUE(q.next());
            nove = q.asInt(0);
        }
        for (const auto& [cisloFakt, odkial] : faktury)
            db.conn().execute(sql.getInsertIntoTbUpomFakt(QString::number(nove), cisloFakt, QStringLiteral("100"),
                                                          QStringLiteral("0"), cisloFakt,
                                                          QStringLiteral("01.02.2024"), QString(), odkial));
        return nove;
    }

    // The invoice numbers (and reminder names) a statement offers, in its order.
    QStringList ponuka(const db::Statement& st)
    {
        QStringList out;
        db::Query q = sqlcmd::openQuery(db.conn(), st);
        while (q.next()) {
            const QString nazov = q.asString(QStringLiteral("Nazov"));
            out << q.asString(QStringLiteral("Cislo")) + (nazov.isEmpty() ? QString() : QLatin1Char('@') + nazov);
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

    // The error boxes shown since the last call, "<code>" each.
    QStringList kody()
    {
        QStringList out;
        for (const QString& s : db.takeShown())
            if (s.startsWith(QLatin1String("ErrorBox: ")))
                out << s.section(QStringLiteral("Kód riešenia:"), -1).trimmed();
        return out;
    }
};

} // namespace upomienky
