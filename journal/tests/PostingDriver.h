#pragma once
// What the invoice and cash-document forms do to post a document into the
// journal: they leave the document's tax base, VAT totals and flags in
// CGlobalVar, make sure the journal of the document's book exists, open the
// journal form in its posting mode, let it post (its activation), free it
// and read back the document's posting date.
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbStatement.h"
#include "GlobalVarU.h"
#include "SQLCommandBase.h"
#include "TFUctKniha.h"

#include <QDate>
#include <QString>

#include <memory>
#include <utility>

namespace posting {

// The hand-off values of a document form.
struct HandOff {
    bool platcaDph = true;
    double zakladDane = 0;
    double sumaDph = 0;
    double dphPriZauct = 0;
    double dphPdp = 0;
    double odpDan = 0;
    bool zahranicna = false;
    bool prenesenaDan = false;
    bool odpocet = false;
    bool prijem = false;
    QString ucel;
};

// An invoice of book kniha as its form hands it over (datum: the date of
// entry into the book, "dd.MM.yyyy").
struct Invoice {
    int id;
    int kniha;
    QString cislo;
    QString datum;
    QString popis;
    QString znak;
    QString varSymb;
};

// A cash document of cash desk pokladna.
struct CashDocument {
    int id;
    int pokladna;
    QString cislo;
    QString znak;
    QString datum;
    bool prijem;
};

class PostingDriver {
public:
    // The top of the button that started the posting.
    static constexpr int kFormTop = 120;

    static void store(const HandOff& h)
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setIsPlatcaDPH(h.platcaDph);
        gv.setGlobalZakladDane(h.zakladDane);
        gv.setGlobalSumaDPH(h.sumaDph);
        gv.setGloSumDphPriZaUct(h.dphPriZauct);
        gv.setGlobalSumaDphPdp(h.dphPdp);
        gv.setGloSumOdpDan(h.odpDan);
        gv.setFaktZozahranicica(h.zahranicna);
        gv.setFaktPrenesDanPov(h.prenesenaDan);
        gv.setIsOdpDan(h.odpocet);
        gv.setPokladnaPrijemVydaj(h.prijem);
        gv.setGloPokUce(h.ucel);
    }

    // The journal of a book's number: its name, the row made when missing.
    static QString ensureJournal(int cislo, const QString& nazov)
    {
        db::Connection& conn = TDM_AdsConn::instance().getAdsConnection();
        const QVariant existing = sqlcmd::scalar(
            conn, {QStringLiteral("SELECT Nazov FROM tbZoznDennik WHERE CAST(Cislo AS INTEGER) = ?"), {cislo}, {}});
        if (existing.isValid())
            return existing.toString();
        conn.execute({QStringLiteral("INSERT INTO tbZoznDennik (ID, Cislo, Nazov, Rozpoctom)"
                                     " VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 FROM tbZoznDennik), ?, ?, 0)"),
                      {QString::number(cislo), nazov},
                      {}});
        return nazov;
    }

    TFUctKniha& open(const Invoice& f, const HandOff& h)
    {
        store(h);
        const QString meno = ensureJournal(f.kniha, QStringLiteral("Kniha faktúr ") + f.znak);
        doklad_ = {f.kniha, f.id};
        form_ = std::make_unique<TFUctKniha>();
        form_->setFromKnihaFaktur(f.id, f.kniha, meno, f.cislo, f.datum, f.popis, f.znak, f.varSymb, 0, kFormTop,
                                  QStringLiteral("TFAddEditKnihaFaktur"));
        return *form_;
    }

    TFUctKniha& open(const CashDocument& d, const HandOff& h)
    {
        HandOff pokladna = h;
        pokladna.prijem = d.prijem;
        store(pokladna);
        const QString meno = ensureJournal(d.pokladna, QStringLiteral("Pokladňa ") + d.znak);
        doklad_ = {d.pokladna, d.id};
        form_ = std::make_unique<TFUctKniha>();
        form_->setFromPokladna(d.id, d.pokladna, meno, d.cislo, d.znak, d.datum, 0, kFormTop, d.prijem,
                               QStringLiteral("TFAddEditPokladna"));
        return *form_;
    }

    TFUctKniha& form() const { return *form_; }

    // The posting loop, as the form's activation runs it.
    void activate() { form_->FormActivate(); }

    // Frees the form, then reads the posting date as the document form does
    // (invalid: none).
    QDate finish()
    {
        form_.reset();
        return TFUctKniha::datumZauctovania(doklad_.first, doklad_.second);
    }

    template <class Document>
    QDate post(const Document& d, const HandOff& h)
    {
        open(d, h);
        activate();
        return finish();
    }

private:
    std::unique_ptr<TFUctKniha> form_;
    std::pair<int, int> doklad_; // the book and the ID of the document opened
};

} // namespace posting
