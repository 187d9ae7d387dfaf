#include "Svh2013Tlac.h"
#include "Svh2013Popisy.h"

#include "ControlTempTableU.h"
#include "WorkTableU.h"
#include "WorkTablesVykazy.h"

#include <QRegularExpression>

namespace svh2013 {

namespace {

// The rows of the pre-printed pages 2 to 8.
constexpr int kStrany[][2] = {{1, 14}, {15, 28}, {29, 42}, {43, 56}, {57, 69}, {70, 97}, {98, 125}};

// The box of a column of a print table: r<NNN><column> is Edit_<NNN><column>;
// the dialling codes have boxes of their own here.
QString boxStlpca(const QString& stlpec)
{
    static const QRegularExpression suma(QStringLiteral("^r([0-9]{3})([A-Za-z0-9]+)$"));
    if (const QRegularExpressionMatch m = suma.match(stlpec); m.hasMatch())
        return nazovBoxu(m.captured(1).toInt(), m.captured(2));
    if (stlpec == QLatin1String("TelPredCislo") || stlpec == QLatin1String("FaxPredcislo"))
        return QStringLiteral("Edit_") + stlpec;
    // No register entry and no interim statements in this layout.
    if (stlpec.startsWith(QLatin1String("OznObchReg")) || stlpec == QLatin1String("CheckBpriebezna"))
        return QString();
    return svh::boxHlavicky(stlpec);
}

// The rows first..last one of whose boxes shows an amount (a loss too),
// with the boxes of `stlpceTabulky` in the table's own field order.
void naplnitRiadky(WorkTable& tabulka, const Texty& texty, int prvy, int posledny, const QStringList& stlpceTabulky)
{
    WorkTableAppender riadok(tabulka, QStringList{QStringLiteral("Popis"), QStringLiteral("RiadokC")} + stlpceTabulky);
    for (int r = prvy; r <= posledny; ++r) {
        bool suma = false;
        for (const QString& s : stlpce(r))
            suma = suma || centy(texty.value(nazovBoxu(r, s))) != 0;
        if (!suma)
            continue;
        riadok.insert();
        riadok.setText(QStringLiteral("Popis"), popisRiadku(r));
        riadok.setText(QStringLiteral("RiadokC"), QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')));
        // The texts as typed: the print formats nothing.
        for (const QString& s : stlpceTabulky)
            riadok.setText(s, texty.value(nazovBoxu(r, s)));
        riadok.post();
    }
    riadok.finish();
}

} // namespace

QList<QStringList> zoznamyTlace()
{
    QList<QStringList> out;
    int k = 1;
    for (const auto& strana : kStrany) {
        QStringList zoznam{QStringLiteral("Dic%1").arg(++k)};
        for (int r = strana[0]; r <= strana[1]; ++r)
            for (const QString& s : stlpce(r))
                zoznam << QLatin1Char('r') + nazovBoxu(r, s).mid(5);
        out << zoznam;
    }
    out << QStringList{};
    return out;
}

WorkTable* naplnitTlac(db::Connection& conn, QObject* owner, const Texty& texty,
                       const QHash<QString, bool>& zaskrtnute)
{
    return svh::naplnitTlac(conn, owner, texty, zaskrtnute, zoznamyTlace(), boxStlpca);
}

TlacSkratena naplnitTlacSkratenu(db::Connection& conn, QObject* owner, const Texty& texty,
                                 const QHash<QString, bool>& zaskrtnute)
{
    CControlTempTable& tt = CControlTempTable::instance();
    TlacSkratena t;
    try {
        t.hlavicka = tt.CreateSuvahaSelfTlacTbTable1(conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTBTable1")));
        t.aktiva = tt.CreateSuvahaSelfTlacTbTable2(conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTBTable2")));
        t.pasiva = tt.CreateSuvahaSelfTlacTbTable3(conn, owner, worktable::stampedName(QStringLiteral("#SuvahaTBTable3")));
        svh::zapisatRiadokTlace(*t.hlavicka, texty, zaskrtnute, boxStlpca);
        naplnitRiadky(*t.aktiva, texty, 1, kPoslednyAktivny,
                      {QStringLiteral("Brutto"), QStringLiteral("Netto2"), QStringLiteral("Korekcia"),
                       QStringLiteral("Netto3")});
        naplnitRiadky(*t.pasiva, texty, kPoslednyAktivny + 1, kPoslednyRiadok,
                      {QStringLiteral("Bezne"), QStringLiteral("Predch")});
    } catch (...) {
        // No half-filled table stays behind for a report to read.
        svh::zahoditTabulku(t.pasiva);
        svh::zahoditTabulku(t.aktiva);
        svh::zahoditTabulku(t.hlavicka);
        throw;
    }
    return t;
}

} // namespace svh2013
