#pragma once
#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>

namespace db { class Connection; }

namespace dpdph {

// The bounds of a tax period, "dd.MM.yyyy": od the first day, po the first
// day after it. Both empty when neither a month nor a quarter is chosen.
struct Obdobie {
    QString od;
    QString po;
    bool jePrazdne() const { return od.isEmpty() || po.isEmpty(); }
};

// The bounds of month mesiac ("01"-"12") of year rok, else of quarter
// stvrtrok ("1"-"4"); empty bounds when neither is one of those.
Obdobie obdobie(int rok, const QString& mesiac, const QString& stvrtrok);
// The first month of the period (1-12); 0 when it has no bounds.
int mesiacObdobia(const Obdobie& obdobie);

// The amount rows of a return as its form shows them, by the edits' object
// names ("Edit_r01", "Edit_r11a", "Edit_DPIDStr2", ...). The form reads and
// writes its edits; tests use a plain map.
class Riadky {
public:
    virtual ~Riadky() = default;
    virtual QString text(const QString& nazov) const = 0;
    virtual void setText(const QString& nazov, const QString& text) = 0;
};

class MapaRiadkov : public Riadky {
public:
    QString text(const QString& nazov) const override { return texty.value(nazov); }
    void setText(const QString& nazov, const QString& text) override { texty.insert(nazov, text); }
    QHash<QString, QString> texty;
};

// A row text read as a number; 0 when it is none.
double cislo(const QString& text);
// A number as the rows show it: two decimals, "." ("0.00", "-12.50").
QString riadokText(double value);

// Pages 2 and 3 of the 2025 return: the rows summed from the VAT breakdowns
// of the period's documents and the rows computed from them. Main thread.
class VypocetDph2025 {
public:
    explicit VypocetDph2025(Riadky& riadky);

    // The sum of column ("ZakladDane" or "SumaDPH") of type DanTyp over the
    // period; 0 when nothing was summed or the period is empty (no query
    // then). A failing query raises platform::PlainException: <message> +
    // " - " + <class name> + " >>TFDanPriTla2025.getSumFromRospisDPHByDanTyp".
    static double getSumFromRospisDPHByDanTyp(db::Connection& conn, const QString& column, const QString& DanTyp,
                                              const Obdobie& obdobie);

    // Page 2: Edit_DPIDStr2/Edit_DICStr2 from dpid/dic, then the base and tax
    // rows of 01 ... 11e, r14, r15, r16. krok runs after every text written
    // (the progress step). A failure is raised again with the location
    // "TMyThread.fillTabSheet2"; rows written before it stay.
    void fillTabSheet2(db::Connection& conn, const Obdobie& obdobie, const QString& dpid, const QString& dic,
                       const std::function<void()>& krok = {});
    // Page 3: Edit_DPIDStr3/Edit_DicStr3, the rows of 20 ... 37, then the
    // computed rows (r13, r18, r18a, r19, r17, r32, r33, r35). Location
    // "TMyThread.fillTabSheet3".
    void fillTabSheet3(db::Connection& conn, const Obdobie& obdobie, const QString& dpid, const QString& dic,
                       const std::function<void()>& krok = {});

    void countR13();
    void countR17();
    void countR18();
    void countR18a();
    void countR19();
    void countR32();
    void countR33();
    void countR35();

    // What leaving a row of page 2 or 3 recomputes (names without case);
    // always true. A summand without a trigger of its own recomputes what
    // its main row does (Edit_r02a as Edit_r02).
    bool recalcTabSheet2Edit(const QString& name);
    bool recalcTabSheet3Edit(const QString& name);

    // The balance r17 - r18 - r18a - r19 + r25 + r27 + r28 + r29 - r30 - r31.
    double bilancia() const;

private:
    // The grouped read of every type's sums into sumy_; nacitaneObdobie_
    // names its period until the page-3 fill has used it.
    void nacitajSumy(db::Connection& conn, const Obdobie& obdobie);
    double zaklad(const QString& danTyp) const;
    double dan(const QString& danTyp) const;
    // A row written "0.00", then one progress step.
    void napis(const QString& nazov, double value, const std::function<void()>& krok);
    // A row read as a number; a sum of rows.
    double r(const char* nazov) const;
    double sucet(std::initializer_list<const char*> nazvy) const;

    Riadky& riadky_;
    // Sums of the last grouped read: period -> DanTyp -> (base, tax).
    QString nacitaneObdobie_;
    QHash<QString, QPair<double, double>> sumy_;
};

} // namespace dpdph
