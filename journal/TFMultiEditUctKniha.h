#pragma once
#include "FormOpeners.h"
#include "TFAddEditUctKniha.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Query;
} // namespace db

// "Editácia- Účtovný denník": several journal entries changed at once, with
// the entry editor's fields, checks and pickers. A field shows the value
// the entries share and stays empty where they differ (mixed); the save
// writes, into every listed entry, only the fields that are not mixed, in
// one statement. The cost centre, the journal, the budget and the
// carry-over mark stay with each entry. The written entries are judged as
// the entry editor judges one: a side whose account, book or symbol changes
// keeps no book or document its account does not carry and none that no
// longer fits it, a document the save pays further past its total is asked
// about (one it leaves as paid as it was is not), a refund the
// payment rule would not count is refused, and nothing stays written
// unless all pass.
class TFMultiEditUctKniha : public TFAddEditUctKniha {
    Q_OBJECT
public:
    explicit TFMultiEditUctKniha(QWidget* parent);

    // The IDs of the edited entries, "12,15,16"; loads and compares them.
    // A list of anything but positive numbers, or with an entry the year no
    // longer has, is refused with a message: nothing is shown and nothing
    // can be saved.
    void setIdListString(const QString& paridListString);

    // The opener of the journal's Edit for several ticked entries: {ID list}.
    static ui::FormResult otvorit(QWidget* owner, const QStringList& args);

    // The first edit of each field that is mixed now.
    QStringList zmiesanePolia() const;

protected:
    bool ulozitUdaje() override;
    bool zmiesane(const QWidget* pole) const override;
    void vyplnene(QWidget* pole) override;

private:
    // One listed entry as the comparison reads it; raw texts keep null
    // apart from 0.
    struct Riadok {
        qint64 id = 0;
        QString cislo, popis, predkTyp;
        QDate datum; // invalid for none
        int uctId = 0, prUctId = 0;
        QString faktKnih, fakt, prFaktKnih, prFakt; // as stored, "" for null
        QString varSymb, prVarSymb;
        QString su, au, suPrt, auPrt;
        double suma = 0;
        int cezKniha = 0;
        // As the fields show them ("dd.MM.yyyy", "0.00"): made for the first
        // entry; the others' only where their values differ from its.
        QString datumText, ciastka;
    };
    struct Stlpce;
    // `predtym`: the entry read before, whose texts an alike one shares.
    Riadok citatRiadok(const db::Query& q, const Stlpce& s, const Riadok* predtym) const;

    void setMultiDatas();
    void setFirstRowDatas(const Riadok& r);
    void porovnat(const QList<Riadok>& riadky);
    bool getCisloIsEquals(const Riadok& r) const;
    bool getDatumIsEquals(const Riadok& r) const;
    bool getPopisIsEquals(const Riadok& r) const;
    bool getPredkTyp_FKIsEquals(const Riadok& r) const;
    bool getUct_UctOsn_FKIsEquals(const Riadok& r) const;
    bool getFaktKnihIsEquals(const Riadok& r) const;
    bool getVarSymbIsEquals(const Riadok& r) const;
    bool getPr_UctOsn_FKIsEquals(const Riadok& r) const;
    bool getPr_FaktKnihIsEquals(const Riadok& r) const;
    bool getPr_VarSymbIsEquals(const Riadok& r) const;
    bool getCiastkaIsEquals(const Riadok& r) const;
    // Empties the field (and its mark in the IDs) and marks it mixed.
    void oznacitZmiesane(QWidget* pole);
    // The edit that stands for the field a control belongs to.
    const QWidget* polePre(const QWidget* w) const;
    // The mark of a book number; empty when the lists have none.
    QString znakKnihy(const QString& cislo) const;
    // A book or document number to write: a common null stays null.
    static QString cisloNaZapis(int cislo, const QString& povodne);
    void odmietnut(const QString& sprava);
    // A refusal of the save: its box and the field it is about.
    struct Odmietnutie {
        uctkniha::Chyba chyba;
        QWidget* pole = nullptr;
    };
    // The sides the save writes (their account, book or symbol), judged in
    // every listed entry as written, as the entry editor judges its own
    // save: a side whose account carries no document loses the book, symbol
    // and document the entry kept; anything it refuses is thrown as an
    // Odmietnutie naming the entry.
    void posuditStrany(db::Connection& conn, bool maDatZapis, bool dalZapis);

    QString globIdListString;
    bool nacitane_ = false;
    QSet<const QWidget*> zmiesane_;
    QList<const QWidget*> polia_; // every field, in the comparison order
    Riadok prvy_;                 // the first entry as loaded
};
