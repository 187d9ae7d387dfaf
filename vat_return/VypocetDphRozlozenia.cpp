/*
 * Fills page 2 of a two-page VAT return by following a layout table. One query reads the period's
 * base and tax by type, each summed row adds up its types, and the result goes to the form as text
 * through Riadky. Derived rows are then computed from those texts, not from the raw sums, so the
 * summed rows must be written first and a derived row must follow the rows it reads. A later edit
 * of a row takes the same path through vypocitat.
 */
#include "VypocetDphRozlozenia.h"

#include "DataModuleSupport.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "ExceptionU.h"
#include "SQLCommandU.h"
#include "ServiceU.h"

#include <cmath>

namespace dpdph {

namespace {

double zaokruhli(double v)
{
    return double(CService::RoundD(v, 2));
}

// Every type's base and tax of the period in one read.
QHash<QString, QPair<double, double>> sumy(db::Connection& conn, const Obdobie& obdobie, const QString& trieda)
{
    QHash<QString, QPair<double, double>> out;
    // An empty period gives an empty map, so the summed rows are still written, as "0.00".
    if (obdobie.jePrazdne())
        return out;
    try {
        const db::Statement st = CSQLCommand::instance().getSumyRozpisDPHPodlaDanTypPlne(obdobie.od, obdobie.po);
        if (st.sql.isEmpty())
            return out;
        db::Query q = sqlcmd::openQuery(conn, st);
        while (q.next())
            out.insert(q.asString(0), {q.asDouble(1), q.asDouble(2)});
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, trieda + QStringLiteral(".getSumFromRospisDPHByDanTyp"));
    }
    return out;
}

} // namespace

// Both are kept as references, so the layout and the rows must outlive this object.
VypocetDphRozlozenia::VypocetDphRozlozenia(const Rozlozenie& rozlozenie, Riadky& riadky)
    : rozlozenie_(rozlozenie)
    , riadky_(riadky)
{
}

void VypocetDphRozlozenia::fillTabSheet2(db::Connection& conn, const Obdobie& obdobie, const QString& dpid,
                                         const QString& dic, const std::function<void()>& krok)
{
    const auto napis = [&](const QString& nazov, const QString& text) {
        riadky_.setText(nazov, text);
        if (krok)
            krok();
    };
    try {
        napis(QStringLiteral("Edit_DPIDStr2"), dpid);
        napis(QStringLiteral("Edit_DICStr2"), dic);
        // Read after the two header texts, which therefore stay on the form when the query fails.
        const QHash<QString, QPair<double, double>> s = sumy(conn, obdobie, rozlozenie_.trieda);
        for (const RiadokRozlozenia& r : rozlozenie_.riadky) {
            // A row without a type is not summed from documents: its text stays as it is and no
            // progress step runs for it.
            if (r.danTyp.isEmpty())
                continue;
            // The rows of these layouts take the lines of the types of July
            // 2025 whose supplies they held (01a with 01).
            double v = 0.0;
            for (const QString& t : datamodule::typyRiadku(datamodule::RozlozenieSadzieb::Do06_2025, r.danTyp)) {
                const QPair<double, double> typ = s.value(t);
                v += r.stlpec == Stlpec::ZakladDane ? typ.first : typ.second;
            }
            // The sign is dropped from the whole sum, not from each type: 10 and -30 give "20.00",
            // not "40.00".
            if (r.bezZnamienka)
                v = std::fabs(v);
            napis(r.nazov, riadokText(v));
        }
        for (const Odvodeny& o : rozlozenie_.odvodene) {
            vypocitat(o);
            if (krok)
                krok();
        }
    } catch (const std::exception& e) {
        rethrowWrappedPlain(e, QStringLiteral("TMyThread.fillTabSheet2"));
    }
}

double VypocetDphRozlozenia::r(const QString& nazov) const
{
    return cislo(riadky_.text(nazov));
}

double VypocetDphRozlozenia::sucet(const QList<Clen>& cleny) const
{
    double s = 0.0;
    for (const Clen& c : cleny)
        s += c.znamienko * r(c.riadok);
    return s;
}

// Kladna and Zaporna spread one balance over two rows. A sum of 12.50 puts "12.50" in the Kladna
// row and "0.00" in the Zaporna row; -12.50 puts "0.00" in the first and "12.50" in the second.
// Rozdiel keeps the sign.
void VypocetDphRozlozenia::vypocitat(const Odvodeny& o)
{
    QString text;
    switch (o.druh) {
    case Odvodeny::Sucet:
        text = riadokText(sucet(o.cleny));
        break;
    case Odvodeny::Kladna: {
        const double b = zaokruhli(sucet(o.cleny));
        text = b > 0 ? riadokText(b) : QStringLiteral("0.00");
        break;
    }
    case Odvodeny::Zaporna: {
        const double b = zaokruhli(sucet(o.cleny));
        text = b < 0 ? riadokText(std::fabs(b)) : QStringLiteral("0.00");
        break;
    }
    case Odvodeny::Rozdiel:
        text = riadokText(zaokruhli(sucet(o.cleny)));
        break;
    }
    riadky_.setText(o.riadok, text);
}

bool VypocetDphRozlozenia::recalcTabSheet2Edit(const QString& name)
{
    // Each name prepocet gives must be a derived row of this layout, since the pointer is
    // dereferenced directly. The rows are computed in the order given, so one that reads another
    // has to come later.
    for (const QString& n : rozlozenie_.prepocet(name))
        vypocitat(*rozlozenie_.odvodeny(n));
    return true;
}

} // namespace dpdph
