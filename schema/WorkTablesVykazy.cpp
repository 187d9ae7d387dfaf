/*
 * Composes the columns of the financial statement print tables and has the tables created. For the
 * official forms, name lists generated here, or others the caller passes, go through layout, which
 * puts the common header first and picks each column's type from its name alone. The abbreviated
 * prints have fixed column lists, and the notes take theirs from the field table in poznamky.
 * Since names decide both type and position, a change to a generated name must be matched wherever
 * the column is filled or printed.
 */
#include "WorkTablesVykazy.h"
#include "WorkTablesVykazyPoznamky.h"

#include <QRegularExpression>

using worktable::Failure;

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

QString location(const char* method)
{
    return QStringLiteral("CControlTempTable.") + s(method) + QLatin1Char(' ');
}

// The tax and company numbers repeated at the head of each page.
constexpr int kHlavickaStranyWidth = 15;

// True for "Dic2" or "ICO9", false for "Dic" without a number and for line names such as
// "r001Brutto". A page head that failed this test would become a number column.
bool hlavickaStrany(const QString& name)
{
    // Static, so the expression is built once and not for each of the hundreds of names in a
    // balance sheet.
    static const QRegularExpression re(QStringLiteral("^(Dic|Ico)[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// The header columns, then one column per list name in list order.
QList<WorkColumn> layout(const QList<QStringList>& zoznamy)
{
    // Starting from the header means that with no lists at all the result is the 40 header
    // columns.
    QList<WorkColumn> out = WorkTablesVykazy::hlavickaVykazuColumns();
    for (const QStringList& zoznam : zoznamy)
        for (const QString& n : zoznam)
            out << (hlavickaStrany(n) ? wcString(n, kHlavickaStranyWidth) : wcFloat(n));
    return out;
}

WorkTable* createRaising(db::Connection& conn, QObject* com, const QString& tbName, const QList<WorkColumn>& columns,
                         const char* method)
{
    return worktable::createRaising(conn, com, tbName, columns, location(method));
}

// "r" + the line number in `digits` digits.
QString riadok(int line, int digits) { return QStringLiteral("r%1").arg(line, digits, 10, QLatin1Char('0')); }

} // namespace

// Dic and Ico have no page number here, which keeps them distinct from the page heads Dic2, Ico2
// and so on. Year fields are two characters wide, so they take the short form of a year.
QList<WorkColumn> WorkTablesVykazy::hlavickaVykazuColumns()
{
    return {wcString(s("Den01"), 2),
            wcString(s("Mesiac01"), 2),
            wcString(s("Rok01"), 2),
            wcString(s("Dic"), 15),
            wcString(s("Ico"), 15),
            wcString(s("SKNace01"), 2),
            wcString(s("SKNace02"), 2),
            wcString(s("SKNace03"), 1),
            wcBoolean(s("CheckBRiadna")),
            wcBoolean(s("CheckBMimoriadna")),
            wcBoolean(s("CheckBZostavena")),
            wcBoolean(s("CheckBSchvalena")),
            wcBoolean(s("CheckBpriebezna")),
            wcString(s("MesiacOd"), 2),
            wcString(s("RokOd"), 2),
            wcString(s("MesiacDo"), 2),
            wcString(s("RokDo"), 2),
            wcString(s("PedObdMesiacOd"), 2),
            wcString(s("PedObdRokOd"), 2),
            wcString(s("PedObdMesiacDo"), 2),
            wcString(s("PedObdRokDo"), 2),
            wcString(s("ObchMeno01"), 37),
            wcString(s("ObchMeno02"), 37),
            wcString(s("Ulica"), 37),
            wcString(s("Cislo"), 8),
            wcString(s("Psc"), 5),
            wcString(s("OznObchReg1"), 37),
            wcString(s("OznObchReg2"), 37),
            wcString(s("Obec"), 31),
            wcString(s("TelPredCislo"), 4),
            wcString(s("TelCislo"), 8),
            wcString(s("FaxPredcislo"), 4),
            wcString(s("FaxCislo"), 8),
            wcString(s("EMail"), 37),
            wcString(s("ZostavenyDen"), 2),
            wcString(s("ZostavenyMesiac"), 2),
            wcString(s("ZostavenyRok"), 2),
            wcString(s("SchvalenyDen"), 2),
            wcString(s("SchvalenyMesiac"), 2),
            wcString(s("SchvalenyRok"), 2)};
}

QList<QStringList> WorkTablesVykazy::zoznamyVykazZiskovAStrat()
{
    // Both ends of the range are included, so each page must start one line after the previous
    // page's end; an overlap would produce a name twice.
    const auto zoznam = [](int strana, int od, int po) {
        QStringList out{QStringLiteral("Dic%1").arg(strana)};
        for (int r = od; r <= po; ++r)
            out << riadok(r, 2) + QLatin1Char('1') << riadok(r, 2) + QLatin1Char('2');
        return out;
    };
    return {zoznam(2, 1, 27), zoznam(3, 28, 54), zoznam(4, 55, 61)};
}

QList<QStringList> WorkTablesVykazy::zoznamySuvaha2015()
{
    // Lines up to 078 with four columns, the rest with two.
    constexpr int kPosledny4 = 78;
    const struct {
        int od, po;
    } strany[] = {{1, 14}, {15, 28}, {29, 42}, {43, 56}, {57, 70}, {71, 89}, {90, 117}, {118, 145}};
    QList<QStringList> out;
    // Raised before use, so the first list is headed Dic2 and Ico2 and the eighth Dic9 and Ico9.
    int k = 1;
    for (const auto& st : strany) {
        ++k;
        QStringList zoznam{QStringLiteral("Dic%1").arg(k), QStringLiteral("Ico%1").arg(k)};
        for (int r = st.od; r <= st.po; ++r) {
            const QString n = riadok(r, 3);
            // Tested per line because the sixth page crosses the limit: 071 to 078 give 32 names
            // and 079 to 089 give 22, which with the two heads makes 56. The other seven lists
            // have 58 names each, so all eight add up to 462.
            if (r <= kPosledny4)
                zoznam << n + s("Brutto") << n + s("Korekcia") << n + s("Netto2") << n + s("Netto3");
            else
                zoznam << n + s("Bezne") << n + s("Predch");
        }
        out << zoznam;
    }
    return out;
}

WorkTable* WorkTablesVykazy::CreateAdsTableTlacVykazZiskovAStrat(db::Connection& ConnectionToAds, QObject* com,
                                                                 const QString& tbName, const QStringList& zoznam1,
                                                                 const QStringList& zoznam2,
                                                                 const QStringList& zoznam3)
{
    return createRaising(ConnectionToAds, com, tbName, layout({zoznam1, zoznam2, zoznam3}),
                         "CreateAdsTableTlacVykazZiskovAStrat");
}

// The number of lists is not checked; layout takes whatever it is given, in order.
WorkTable* WorkTablesVykazy::CreateAdsTableTlacSuvaha(db::Connection& ConnectionToAds, QObject* com,
                                                      const QString& tbName, const QList<QStringList>& zoznamy)
{
    return createRaising(ConnectionToAds, com, tbName, layout(zoznamy), "CreateAdsTableTlacSuvaha");
}

WorkTable* WorkTablesVykazy::CreateSuvahaSelfTlacTbTable1(db::Connection& ConnectionToAds, QObject* com,
                                                          const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName, hlavickaVykazuColumns(), "CreateSuvahaSelfTlacTbTable1");
}

// Netto2 stands before Korekcia here, while zoznamySuvaha2015 has them the other way round. Values
// carried over from the official form must be matched by name, not by position.
WorkTable* WorkTablesVykazy::CreateSuvahaSelfTlacTbTable2(db::Connection& ConnectionToAds, QObject* com,
                                                          const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName,
                         {wcString(s("Popis"), 90), wcString(s("RiadokC"), 3), wcString(s("Brutto"), 12),
                          wcString(s("Netto2"), 12), wcString(s("Korekcia"), 12), wcString(s("Netto3"), 12)},
                         "CreateSuvahaSelfTlacTbTable2");
}

// The two-amount counterpart of the table above, for lines with Bezne and Predch. The amounts are
// texts, so they have to be formatted before they are stored.
WorkTable* WorkTablesVykazy::CreateSuvahaSelfTlacTbTable3(db::Connection& ConnectionToAds, QObject* com,
                                                          const QString& tbName)
{
    return createRaising(ConnectionToAds, com, tbName,
                         {wcString(s("Popis"), 90), wcString(s("RiadokC"), 3), wcString(s("Bezne"), 12),
                          wcString(s("Predch"), 12)},
                         "CreateSuvahaSelfTlacTbTable3");
}

// The column list is derived from poznamky::polia() on each call, so a field added there gets its
// column without a change here.
WorkTable* WorkTablesVykazy::CreateAdsTlacPoznamky(db::Connection& ConnectionToAds, QObject* com,
                                                   const QString& tbName)
{
    QList<WorkColumn> columns;
    // Whatever is not a Box becomes a text column, including any kind added later. The length is
    // used for texts alone.
    for (const poznamky::Pole& p : poznamky::polia())
        columns << (p.druh == poznamky::Druh::Box ? wcBoolean(p.nazov) : wcString(p.nazov, p.dlzka));
    return createRaising(ConnectionToAds, com, tbName, columns, "CreateAdsTlacPoznamky");
}
