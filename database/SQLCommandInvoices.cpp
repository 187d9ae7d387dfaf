#include "SQLCommandInvoices.h"

#include "PlatformErrors.h"
#include "SQLCommandUzavierka.h"

#include <QRegularExpression>
#include <QStringView>
#include <QStringList>
#include <QHash>

#include <mutex>
#include <utility>

using sqlcmd::Col;
using sqlcmd::Kind;

namespace {

// Where the first blank-delimited "or" of t starts (its blanks before),
// with after set past its blanks after; -1 when there is none.
qsizetype orSeparator(QStringView t, qsizetype& after)
{
    for (qsizetype i = 0; i < t.size();) {
        if (!t[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && t[j].isSpace())
            ++j;
        if (j + 2 < t.size() && t.mid(j, 2).compare(QLatin1String("or"), Qt::CaseInsensitive) == 0
            && t[j + 2].isSpace()) {
            after = j + 2;
            while (after < t.size() && t[after].isSpace())
                ++after;
            return i;
        }
        i = j;
    }
    return -1;
}

// 1 or 0 for "[kf.]<column> = True/False" (any case, blanks around), -1
// for any other text.
int flagTerm(QStringView p, const QString& column)
{
    const auto skipBlanks = [&p] {
        while (!p.isEmpty() && p.front().isSpace())
            p = p.mid(1);
    };
    const auto take = [&p](QStringView word) {
        if (!p.startsWith(word, Qt::CaseInsensitive))
            return false;
        p = p.mid(word.size());
        return true;
    };
    skipBlanks();
    take(u"kf.");
    if (!take(column))
        return -1;
    skipBlanks();
    if (!take(u"="))
        return -1;
    skipBlanks();
    const int value = take(u"true") ? 1 : take(u"false") ? 0 : -1;
    skipBlanks();
    return p.isEmpty() ? value : -1;
}

// The values a logical column may take under the grid's condition texts,
// such as "(OldYear=True or OldYear=False)" or "( Zalohova = False)": one or
// more "<column>=True/False" joined by "or", in parentheses or not. Read
// without patterns: a grid's query is built at each open.
QList<int> flagValues(const QString& condition, const QString& column)
{
    QString t = condition;
    t.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    QList<int> values;
    QStringView rest(t);
    for (;;) {
        qsizetype after = 0;
        const qsizetype end = orSeparator(rest, after);
        const int v = flagTerm(end < 0 ? rest : rest.left(end), column);
        if (v < 0)
            throw platform::ConvertError(QStringLiteral("'%1' nie je podmienka stĺpca %2").arg(condition, column));
        if (!values.contains(v))
            values << v;
        if (end < 0)
            return values;
        rest = rest.mid(after);
    }
}

QString invoiceGridText(const QString& own, const QString& other, const QString& where, int pocet,
                        const QString* doklady);

// " AND kf.<column> IN (:<column>0, ...)" with the values bound by name.
// The few condition texts of the grids come again at each open: each is
// read once.
QString flagCondition(const QString& condition, const QString& column, QVariantMap& named)
{
    struct Read {
        QString text;
        QList<std::pair<QString, int>> marks;
    };
    static std::mutex mutex;
    static QHash<QString, Read> read;
    const QString key = column + QLatin1Char('|') + condition;
    Read r;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto it = read.constFind(key);
        if (it != read.cend())
            r = *it;
    }
    if (r.text.isEmpty()) {
        const QList<int> values = flagValues(condition, column);
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) {
            const QString name = QStringLiteral(":%1%2").arg(column).arg(i);
            marks << name;
            r.marks.append({name, values[i]});
        }
        r.text = QStringLiteral(" AND kf.%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
        const std::lock_guard<std::mutex> lock(mutex);
        if (read.size() >= 64)
            read.clear();
        read.insert(key, r);
    }
    for (const auto& [name, value] : r.marks)
        named.insert(name, value);
    return r.text;
}

// The grid of one invoice book. own is the prefix of the side on which the
// book's documents are paid ("" for debit, "Pr_" for credit), other that of
// the opposite side.
// Payments are summed per document before the join, so each document comes
// back once with its whole paid amount and its latest payment entry.
// With pocet above 0 the documents are the last pocet by number, with
// doklady (a JSON array of IDs) those documents; either way their payments
// are read for them alone through the journal's invoice indexes.
db::Statement invoiceGrid(const QString& own, const QString& other,
                          const QString& DennikCislo, const QString& lastId, const QString& witholdyera,
                          const QString* Zalohova, bool insertEdit, int pocet = 0,
                          const QString* doklady = nullptr)
{
    db::Statement st;
    st.named.insert(QStringLiteral(":book"), sqlcmd::toValue(DennikCislo, Kind::Number));

    QString where = QStringLiteral("kf.Storno = 0 AND kf.DennikCislo = :book");
    if (Zalohova)
        where += flagCondition(*Zalohova, QStringLiteral("Zalohova"), st.named);
    where += flagCondition(witholdyera, QStringLiteral("OldYear"), st.named);
    if (!lastId.isEmpty()) {
        where += insertEdit ? QStringLiteral(" AND kf.ID > :lastId") : QStringLiteral(" AND kf.ID = :lastId");
        st.named.insert(QStringLiteral(":lastId"), sqlcmd::toValue(lastId, Kind::Number));
    }
    if (doklady)
        st.named.insert(QStringLiteral(":doklady"), *doklady);
    else if (pocet > 0)
        st.named.insert(QStringLiteral(":pocet"), pocet);

    // A grid's query is built at each open, mostly of the same few shapes:
    // each text is written once.
    static std::mutex mutex;
    static QHash<QString, QString> texts;
    const QString key = own + QLatin1Char('|') + other + QLatin1Char('|')
                        + QLatin1Char(doklady ? 'd' : pocet > 0 ? 'p' : 'a') + where;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = texts.constFind(key);
    if (it == texts.cend()) {
        if (texts.size() >= 64)
            texts.clear();
        it = texts.insert(key, invoiceGridText(own, other, where, pocet, doklady));
    }
    st.sql = *it;
    return st;
}

// The grid's text for the conditions `where` on the documents (kf).
QString invoiceGridText(const QString& own, const QString& other, const QString& where, int pocet,
                        const QString* doklady)
{
    // What each entry pays on the document it names on one side, by the
    // rule of the kept amount Uhrada (SQLUzavierkaCommands::uhradaZaznamu):
    // on the paying side (own) and, as an offset or a refund, on the
    // posting side (other).
    const auto uhrada = [](const QString& keySide) {
        return SQLUzavierkaCommands::uhradaZaznamu(QStringLiteral("ud"), keySide == QLatin1String("Pr_"));
    };
    const auto plati = [](const QString& keySide) {
        return SQLUzavierkaCommands::platiZaznam(QStringLiteral("ud"), keySide == QLatin1String("Pr_"));
    };
    const auto part = [&](const QString& keySide, const QString& cond) {
        return QStringLiteral("SELECT ud.%1FaktKnih AS Kniha, ud.%1Fakt_FK AS Doklad, %4 AS Ciastka, ud.ID, ud.Datum,"
                              " ud.Cislo, ud.Dennik_FK FROM tbUctovDennik ud WHERE %2 AND %3")
            .arg(keySide, cond, plati(keySide), uhrada(keySide));
    };
    // The documents' own keys, for the payments of a few documents only.
    const auto ofDocs = [&](const QString& keySide) {
        return pocet > 0 ? QStringLiteral(" AND ud.%1Fakt_FK IN (SELECT ID FROM d)").arg(keySide) : QString();
    };
    const QString payments = part(own, QStringLiteral("ud.%1FaktKnih = :book").arg(own) + ofDocs(own))
                             + QStringLiteral(" UNION ALL ")
                             + part(other, QStringLiteral("ud.%1FaktKnih = :book").arg(other) + ofDocs(other));
    // The number, journal and date of the document d's last payment that
    // stands (SQLUzavierkaCommands::stojaceUhrady: not an entry of 0.00, a
    // payment taken back or a part taken back), all three of that one
    // entry; none while what it is paid (uhradene) comes to 0.00. An entry
    // of 0.00 is no payment. pay counts the payments below 0 (Zaporne) and
    // above 0 (Kladne) and keeps the one last by date, journal and entry
    // (the greatest of the date's day shifted above the journal's number,
    // shifted above the entry's ID, which lies far below 2^30): SQLite gives
    // the columns beside the one MAX of a group from the row that holds it. While all the payments pay in the
    // document's direction, all stand (vsetkyStoja) and the last is pay's;
    // while all pay the other way, none stands; else (payments of both
    // signs) the payments are judged (SQLUzavierkaCommands::urovneUhrad).
    // The whole book judges those of all such documents in one pass (sp,
    // of the documents pomale), and sl holds the last that stands of each
    // that has one (pz). A few documents judge each such one on its own,
    // its last payment that stands read by its ID (pz): nothing is built for
    // the rule where no document needs it.
    const auto kluc = [](const QString& zaznam) {
        const QString z = zaznam.isEmpty() ? QString() : zaznam + QLatin1Char('.');
        return QStringLiteral("((unixepoch(%1Datum) / 86400 << 37) | (coalesce(%1Dennik_FK, 0) << 30) | %1ID)").arg(z);
    };
    const auto vsetkyStoja = [](const QString& dokument) {
        return QStringLiteral("iif(%1.SumSDph < 0, pay.Kladne = 0, pay.Zaporne = 0)").arg(dokument);
    };
    const QString judged =
        QStringLiteral(", pomale AS MATERIALIZED (SELECT pay.Kniha, pay.Doklad, %4 AS Smer FROM pay"
                       " JOIN tbKnihFaktur sk ON sk.ID = pay.Doklad AND sk.DennikCislo = pay.Kniha"
                       " WHERE pay.Kladne > 0 AND pay.Zaporne > 0), sp AS (%1),"
                       " sl AS (SELECT Kniha, Doklad, MAX(%2) AS Posledna, Cislo, Dennik_FK, Datum FROM sp WHERE %3"
                       " GROUP BY Kniha, Doklad)")
            .arg(SQLUzavierkaCommands::urovneUhrad(
                     SQLUzavierkaCommands::platbyFaktur(QStringLiteral("pomale"), QStringLiteral("pomale.Kniha"),
                                                        QStringLiteral("pomale.Doklad"), QStringLiteral("pomale.Smer"),
                                                        QString(), QStringLiteral("Cislo, Dennik_FK")),
                     QStringLiteral("Cislo, Dennik_FK")),
                 kluc(QString()), SQLUzavierkaCommands::poslednaStojaca(),
                 SQLUzavierkaCommands::smerUhrady(QStringLiteral("sk.SumSDph")));
    const QString lastJoin =
        pocet > 0 || doklady
            ? QStringLiteral(" LEFT JOIN tbUctovDennik pz ON pz.ID = iif(pay.Kladne > 0 AND pay.Zaporne > 0,"
                             " (SELECT ID FROM (%1) WHERE %2 ORDER BY Datum DESC, Dennik_FK DESC, ID DESC LIMIT 1), NULL)")
                  .arg(SQLUzavierkaCommands::urovneUhrad(SQLUzavierkaCommands::platbyFaktur(
                           QStringLiteral("(SELECT d.DennikCislo AS Kniha, d.ID AS Doklad, %1 AS Smer) jd")
                               .arg(SQLUzavierkaCommands::smerUhrady(QStringLiteral("d.SumSDph"))),
                           QStringLiteral("jd.Kniha"), QStringLiteral("jd.Doklad"), QStringLiteral("jd.Smer"), QString())),
                       SQLUzavierkaCommands::poslednaStojaca())
            : QStringLiteral(" LEFT JOIN sl pz ON pz.Kniha = d.DennikCislo AND pz.Doklad = d.ID");
    const auto lastColumns = [&](const QString& uhradene) {
        QStringList out;
        for (const auto& [column, as] : {std::pair{"Cislo", "UctCislo"}, {"Dennik_FK", "Dennik_FK"}, {"Datum", "Datum"}})
            out << QStringLiteral("iif(abs(coalesce(%1, 0)) > 0.005, iif(%2, pay.%3, pz.%3), NULL) AS %4")
                       .arg(uhradene, vsetkyStoja(QStringLiteral("d")), QLatin1String(column), QLatin1String(as));
        return out.join(QStringLiteral(", "));
    };
    const QString paySums = QStringLiteral("SELECT Kniha, Doklad, SUM(Ciastka) AS Ciastka,"
                                           " total(Ciastka > 0.005) AS Kladne, total(Ciastka < -0.005) AS Zaporne,"
                                           " MAX(iif(abs(Ciastka) > 0.005, %1, NULL)) AS Posledna, Cislo, Dennik_FK, Datum"
                                           " FROM (%2) GROUP BY Kniha, Doklad")
                                .arg(kluc(QString()), payments);

    static const QStringList docCols = {
        QStringLiteral("ID"), QStringLiteral("DennikCislo"), QStringLiteral("Cislo"),
        QStringLiteral("DatumZaknihovania"), QStringLiteral("DatumPrian"), QStringLiteral("DatumVystav"),
        QStringLiteral("DatumDodania"), QStringLiteral("DatVyhot"), QStringLiteral("DatumSplat"),
        QStringLiteral("DatumZauct"), QStringLiteral("SumBezDph"), QStringLiteral("SumaDph"),
        QStringLiteral("SumSDph"), QStringLiteral("VarSymb"), QStringLiteral("CisloDokladu"),
        QStringLiteral("KonsSymb"), QStringLiteral("CisloObjednavky"), QStringLiteral("Popis"),
        QStringLiteral("Storno"), QStringLiteral("Zalohova"), QStringLiteral("ObchPartn_FK"),
        QStringLiteral("DodaciListCislo"), QStringLiteral("FormaUhrady"), QStringLiteral("HoreText"),
        QStringLiteral("DoleText"), QStringLiteral("VystavilPriezviskoMeno"), QStringLiteral("VystavilTelefon"),
        QStringLiteral("OldYear"), QStringLiteral("Zahranicne"), QStringLiteral("Nezdanitelna"),
        QStringLiteral("SpecSymb")};
    static const QStringList partnerCols = {
        QStringLiteral("Nazov"), QStringLiteral("Ico"), QStringLiteral("Dic"), QStringLiteral("Account"),
        QStringLiteral("Code"), QStringLiteral("DicDph"), QStringLiteral("Zastupca"), QStringLiteral("Ulica"),
        QStringLiteral("OrientacneCislo"), QStringLiteral("SupisneCislo"), QStringLiteral("Psc"),
        QStringLiteral("Obec"), QStringLiteral("Bic"), QStringLiteral("Iban")};

    if (doklady) {
        // The listed documents by their IDs, each joined with the journal
        // entries that pay it through either invoice index at once: no set
        // of documents or payments is built for a few rows. An entry naming
        // the document on both sides counts twice, once on each, as the
        // book's payments count it. The sums go by ID alone; the document
        // and its partner are read whole after them.
        QString limited = where;
        limited.replace(QStringLiteral("kf.DennikCislo"), QStringLiteral("+kf.DennikCislo"));
        const QString ownPaid = QStringLiteral("ud.%1FaktKnih = :book AND ud.%1Fakt_FK = kf.ID AND %2").arg(own, plati(own));
        const QString otherPaid =
            QStringLiteral("ud.%1FaktKnih = :book AND ud.%1Fakt_FK = kf.ID AND %2").arg(other, plati(other));
        return QStringLiteral("WITH pay AS (SELECT kf.ID AS Doklad, kf.DennikCislo AS Kniha,"
                              " SUM(iif(ud.ID IS NULL, NULL, iif(%3, %6, 0) + iif(%4, %7, 0))) AS Uhrada,"
                              " total(iif(%3, %6 > 0.005, 0) + iif(%4, %7 > 0.005, 0)) AS Kladne,"
                              " total(iif(%3, %6 < -0.005, 0) + iif(%4, %7 < -0.005, 0)) AS Zaporne,"
                              " MAX(iif(iif(%3, abs(%6) > 0.005, 0) OR iif(%4, abs(%7) > 0.005, 0), %10, NULL)) AS Posledna,"
                              " ud.Cislo, ud.Dennik_FK, ud.Datum"
                              " FROM tbKnihFaktur kf LEFT JOIN tbUctovDennik ud ON (%3) OR (%4)"
                              " WHERE kf.ID IN (SELECT value FROM json_each(:doklady)) AND %5 GROUP BY kf.ID)"
                              " SELECT d.%1, op.%2, pay.Uhrada, %9"
                              " FROM pay CROSS JOIN tbKnihFaktur d ON d.ID = pay.Doklad"
                              " LEFT JOIN tbObchPart op ON d.ObchPartn_FK = op.ID%8")
            .arg(docCols.join(QStringLiteral(", d.")), partnerCols.join(QStringLiteral(", op.")), ownPaid, otherPaid,
                 limited, uhrada(own), uhrada(other), lastJoin, lastColumns(QStringLiteral("pay.Uhrada")))
            .arg(kluc(QStringLiteral("ud")));
    }
    const QString paidColumns = lastColumns(QStringLiteral("pay.Ciastka"));
    if (pocet > 0) {
        // The number's index walked from the end: the book and the flags are
        // tested on the rows it gives (the unary + keeps the book's index
        // out), so only the documents shown are read, not the whole book
        // sorted.
        QString limited = where;
        limited.replace(QStringLiteral("kf.DennikCislo"), QStringLiteral("+kf.DennikCislo"));
        limited += QStringLiteral(" ORDER BY kf.Cislo DESC LIMIT :pocet");
        return QStringLiteral("WITH d AS (SELECT kf.%1 FROM tbKnihFaktur kf WHERE %2),"
                                " pay AS (%3)"
                                " SELECT d.%4, op.%5, pay.Ciastka AS Uhrada, %7"
                                " FROM d LEFT JOIN tbObchPart op ON d.ObchPartn_FK = op.ID"
                                " LEFT JOIN pay ON pay.Kniha = d.DennikCislo AND pay.Doklad = d.ID%6")
                     .arg(docCols.join(QStringLiteral(", kf.")), limited, paySums,
                          docCols.join(QStringLiteral(", d.")), partnerCols.join(QStringLiteral(", op.")), lastJoin,
                          paidColumns);
    }

    // NOT INDEXED keeps SQLite off the book's index (the ID stays a rowid
    // look-up): without statistics it would guess a handful of documents and
    // rescan the payments for each one instead of indexing them once.
    return QStringLiteral("WITH pay AS (%1)%8"
                            " SELECT d.%2, op.%3, pay.Ciastka AS Uhrada, %7"
                            " FROM (SELECT DISTINCT kf.%4 FROM tbKnihFaktur kf NOT INDEXED WHERE %5) AS d"
                            " LEFT JOIN tbObchPart op ON d.ObchPartn_FK = op.ID"
                            " LEFT JOIN pay ON pay.Kniha = d.DennikCislo AND pay.Doklad = d.ID%6")
                 .arg(paySums, docCols.join(QStringLiteral(", d.")), partnerCols.join(QStringLiteral(", op.")),
                      docCols.join(QStringLiteral(", kf.")), where, lastJoin, paidColumns, judged);
}

// The columns of a document in the order of the save.
QList<Col> knihaFakturCols(
    const QString& DennikCislo, const QString& Cislo, const QString& DatumZaknihovania, const QString& DatumPrian,
    const QString& DatumVystav, const QString& DatumDodania, const QString& DatVyhot, const QString& DatumSplat,
    const QString& DatumZauct, const QString& SumBezDph, const QString& SumSDph, const QString& SumaDph,
    const QString& VarSymb, const QString& SpecSymb, const QString& CisloDokladu, const QString& KonsSymb,
    const QString& CisloObjednavky, const QString& Popis, const QString& ObchPartn_FK, const QString& HoreText,
    const QString& DoleText, const QString& VystavilPriezviskoMeno, const QString& VystavilTelefon,
    const QString& FormaUhrady, const QString& DodaciListCislo, const QString& OldYear, const QString& Storno,
    const QString& Zalohova, const QString& Zahranicne, const QString& Nezdanitelna)
{
    return {
        {QStringLiteral("DennikCislo"), DennikCislo, Kind::Number},
        {QStringLiteral("Cislo"), Cislo, Kind::Text},
        {QStringLiteral("DatumZaknihovania"), DatumZaknihovania, Kind::Date},
        {QStringLiteral("DatumPrian"), DatumPrian, Kind::Date},
        {QStringLiteral("DatumVystav"), DatumVystav, Kind::Date},
        {QStringLiteral("DatumDodania"), DatumDodania, Kind::Date},
        {QStringLiteral("DatVyhot"), DatVyhot, Kind::Date},
        {QStringLiteral("DatumSplat"), DatumSplat, Kind::Date},
        {QStringLiteral("DatumZauct"), DatumZauct, Kind::Date},
        {QStringLiteral("DatZaKniStr"), DatumZaknihovania, Kind::Text},
        {QStringLiteral("DatPriStr"), DatumPrian, Kind::Text},
        {QStringLiteral("DatVysStr"), DatumVystav, Kind::Text},
        {QStringLiteral("DatDodStr"), DatumDodania, Kind::Text},
        {QStringLiteral("DatVyhStr"), DatVyhot, Kind::Text},
        {QStringLiteral("DatSplStr"), DatumSplat, Kind::Text},
        {QStringLiteral("DatZauStr"), DatumZauct, Kind::Text},
        {QStringLiteral("SumBezDph"), SumBezDph, Kind::Number},
        {QStringLiteral("SumSDph"), SumSDph, Kind::Number},
        {QStringLiteral("SumaDph"), SumaDph, Kind::Number},
        {QStringLiteral("VarSymb"), VarSymb, Kind::Text},
        {QStringLiteral("SpecSymb"), SpecSymb, Kind::Text},
        {QStringLiteral("CisloDokladu"), CisloDokladu, Kind::Text},
        {QStringLiteral("KonsSymb"), KonsSymb, Kind::Text},
        {QStringLiteral("Popis"), Popis, Kind::Text},
        {QStringLiteral("CisloObjednavky"), CisloObjednavky, Kind::Text},
        {QStringLiteral("ObchPartn_FK"), ObchPartn_FK, Kind::Number},
        {QStringLiteral("HoreText"), HoreText, Kind::Text},
        {QStringLiteral("DoleText"), DoleText, Kind::Text},
        {QStringLiteral("VystavilPriezviskoMeno"), VystavilPriezviskoMeno, Kind::Text},
        {QStringLiteral("VystavilTelefon"), VystavilTelefon, Kind::Text},
        {QStringLiteral("FormaUhrady"), FormaUhrady, Kind::Text},
        {QStringLiteral("DodaciListCislo"), DodaciListCislo, Kind::Text},
        {QStringLiteral("OldYear"), OldYear, Kind::Logical},
        {QStringLiteral("Storno"), Storno, Kind::Logical},
        {QStringLiteral("Zalohova"), Zalohova, Kind::Logical},
        {QStringLiteral("Zahranicne"), Zahranicne, Kind::Logical},
        {QStringLiteral("Nezdanitelna"), Nezdanitelna, Kind::Logical},
    };
}

// A saved document's columns without its posting date: the postings keep it.
QList<Col> bezDatumuZauct(QList<Col> cols)
{
    cols.removeIf([](const Col& c) {
        return c.name == QLatin1String("DatumZauct") || c.name == QLatin1String("DatZauStr");
    });
    return cols;
}

// The book's next number after a new document numbered Cislo: advance
// invoices are numbered in row 54. The number only ever grows, so a document
// numbered below the book's counter cannot hand out a used number again, and
// a document number that is not a whole number does not touch the counter.
std::optional<db::Statement> numberingStatement(const QString& DennikCislo, const QString& Cislo,
                                                const QString& Zalohova)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,17}\\z"));
    const QString n = Cislo.trimmed();
    if (!digits.match(n).hasMatch())
        return std::nullopt;
    const qint64 next = n.toLongLong() + 1;

    QVariant book;
    if (!Zalohova.isEmpty() && sqlcmd::toValue(Zalohova, Kind::Logical).toInt() == 1)
        book = 54;
    else if (!DennikCislo.isEmpty())
        book = sqlcmd::toValue(DennikCislo, Kind::Number);
    else
        return std::nullopt;

    return db::Statement{
        QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = ? WHERE Cislo = ?"
                       " AND COALESCE(CAST(Cislovanie AS INTEGER), 0) < ?"),
        {QString::number(next).rightJustified(10, QLatin1Char('0')), book, next},
        {}};
}

QList<Col> jednotkyCols(const QString& FakturaID_FK, const QString& NazovPolozky, const QString& Mnozstvo,
                        const QString& JednotkovaCena, const QString& SadzbaDPH, const QString& SumaDPH,
                        const QString& CenaBezDPH, const QString& DanTyp, const QString& Druh,
                        const QString& PovrchUpr, const QString& PrenesDanPov, bool CanAddDatas)
{
    QList<Col> cols = {
        {QStringLiteral("FakturaID_FK"), FakturaID_FK, Kind::Number},
        {QStringLiteral("NazovPolozky"), NazovPolozky, Kind::Text},
        {QStringLiteral("Mnozstvo"), Mnozstvo, Kind::Number},
        {QStringLiteral("JednotkovaCena"), JednotkovaCena, Kind::Number},
        {QStringLiteral("SadzbaDPH"), SadzbaDPH, Kind::Number},
        {QStringLiteral("SumaDPH"), SumaDPH, Kind::Number},
        {QStringLiteral("CenaBezDPH"), CenaBezDPH, Kind::Number},
        {QStringLiteral("DanTyp"), DanTyp, Kind::Text},
    };
    // Only one organisation's tables have these two columns.
    if (CanAddDatas) {
        cols << Col{QStringLiteral("Druh"), Druh, Kind::Text}
             << Col{QStringLiteral("PovrchUpr"), PovrchUpr, Kind::Text};
    }
    cols << Col{QStringLiteral("PrenesDanPov"), PrenesDanPov, Kind::Logical};
    return cols;
}

// amountKind is Number for the table and Text for its work table, which
// holds the base and the VAT as texts.
QList<Col> rozpisCols(const QString& TableID, const QString& TableInID, const QString& Popis,
                      const QString& ZakladDane, const QString& SadzdbaDane, const QString& SumaDPH,
                      const QString& SadzbaDPHID, const QString& DanTyp, Kind amountKind)
{
    return {
        {QStringLiteral("TableID"), TableID, Kind::Number},
        {QStringLiteral("TableInID"), TableInID, Kind::Number},
        {QStringLiteral("Popis"), Popis, Kind::Text},
        {QStringLiteral("ZakladDane"), ZakladDane, amountKind},
        {QStringLiteral("SadzdbaDane"), SadzdbaDane, Kind::Number},
        {QStringLiteral("SumaDPH"), SumaDPH, amountKind},
        {QStringLiteral("SadzbaDPHID"), SadzbaDPHID, Kind::Number},
        {QStringLiteral("DanTyp"), DanTyp, Kind::Text},
    };
}

// Insert-or-update for a work table, which has no key for ON CONFLICT: the
// update touches the row when it exists, the insert adds it when it does not.
db::Script saveWithoutKey(const QString& tbName, const QString& id, const QList<Col>& columns)
{
    const QString table = sqlcmd::quotedTable(tbName);
    const QString plainName = sqlcmd::checkedTable(tbName);
    QStringList names;
    QStringList marks;
    QVariantList values;
    if (!id.isEmpty()) {
        names << QStringLiteral("ID");
        marks << QStringLiteral("?");
        values << sqlcmd::toValue(id, Kind::Number);
    }
    for (const Col& c : columns) {
        if (c.value.isEmpty())
            continue;
        names << c.name;
        marks << QStringLiteral("?");
        values << sqlcmd::toValue(c.value, c.kind);
    }
    if (names.isEmpty())
        return {db::Statement{QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), {}, {}}};
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %3")
                               .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (id.isEmpty())
        return {db::Statement{insert, values, {}}};

    db::Statement add{insert + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE ID = ?)").arg(table),
                      values, {}};
    add.positional << sqlcmd::toValue(id, Kind::Number);
    return {sqlcmd::updateStatement(plainName, id, columns), add};
}

} // namespace

// ---- invoice book -----------------------------------------------------------

db::Statement SQLInvoiceCommands::getTbKnihaFakturMaxID(const QString& tbName) const
{
    return sqlcmd::nextIdQuery(sqlcmd::checkedTable(tbName));
}

db::Statement SQLInvoiceCommands::getTbKnihaFakturByFakturDobropPrij(const QString& DennikCislo,
                                                                     const QString& lastId,
                                                                     const QString& witholdyera,
                                                                     const QString& Zalohova, bool insertEdit) const
{
    // A book of received documents lists advance and regular ones together.
    Q_UNUSED(Zalohova);
    return invoiceGrid(QString(), QStringLiteral("Pr_"), DennikCislo, lastId, witholdyera, nullptr,
                       insertEdit);
}

db::Statement SQLInvoiceCommands::getTbKnihaFakturByFakturDobropVystav(const QString& DennikCislo,
                                                                       const QString& lastId,
                                                                       const QString& witholdyera,
                                                                       const QString& Zalohova,
                                                                       bool insertEdit) const
{
    return invoiceGrid(QStringLiteral("Pr_"), QString(), DennikCislo, lastId, witholdyera, &Zalohova,
                       insertEdit);
}

db::Statement SQLInvoiceCommands::getTbKnihaFakturKoniecKnihy(const QString& DennikCislo,
                                                             const QString& witholdyera, const QString& Zalohova,
                                                             int pocet) const
{
    const int kniha = sqlcmd::toValue(DennikCislo, Kind::Number).toInt();
    if (kniha == 50 || kniha == 52)
        return invoiceGrid(QString(), QStringLiteral("Pr_"), DennikCislo, QString(), witholdyera, nullptr,
                           true, qMax(pocet, 1));
    return invoiceGrid(QStringLiteral("Pr_"), QString(), DennikCislo, QString(), witholdyera, &Zalohova,
                       true, qMax(pocet, 1));
}

db::Statement SQLInvoiceCommands::getTbKnihaFakturDoklady(const QString& DennikCislo, const QString& witholdyera,
                                                          const QString& Zalohova, const QString& doklady) const
{
    const int kniha = sqlcmd::toValue(DennikCislo, Kind::Number).toInt();
    if (kniha == 50 || kniha == 52)
        return invoiceGrid(QString(), QStringLiteral("Pr_"), DennikCislo, QString(), witholdyera, nullptr,
                           true, 0, &doklady);
    return invoiceGrid(QStringLiteral("Pr_"), QString(), DennikCislo, QString(), witholdyera, &Zalohova,
                       true, 0, &doklady);
}

db::Statement SQLInvoiceCommands::gettbKnihaFakturByID(const QString& id) const
{
    return {QStringLiteral(
                "SELECT kf.ID, kf.Cislo, kf.DatumZaknihovania, kf.DatumPrian, kf.DatumVystav, kf.DatumDodania,"
                " kf.DatumSplat, kf.DatumZauct, kf.SumBezDph, kf.SumaDph, kf.SumSDph, kf.VarSymb, kf.SpecSymb,"
                " kf.KonsSymb, kf.CisloObjednavky, kf.Popis, kf.Storno, kf.Zalohova,"
                " op.Nazov, op.Ico, op.Dic, op.Account, op.Code, op.DicDph, op.Zastupca, op.Ulica,"
                " op.OrientacneCislo, op.SupisneCislo, op.Psc, op.Obec"
                " FROM tbKnihFaktur kf, tbObchPart op WHERE kf.ObchPartn_FK = op.ID AND kf.ID = ?"),
            {sqlcmd::toValue(id, Kind::Number)},
            {}};
}

db::Script SQLInvoiceCommands::getInsertIntoKnihaFaktur(
    const QString& ID, const QString& DennikCislo, const QString& Cislo, const QString& DatumZaknihovania,
    const QString& DatumPrian, const QString& DatumVystav, const QString& DatumDodania, const QString& DatVyhot,
    const QString& DatumSplat, const QString& DatumZauct, const QString& SumBezDph, const QString& SumSDph,
    const QString& SumaDph, const QString& VarSymb, const QString& SpecSymb, const QString& CisloDokladu,
    const QString& KonsSymb, const QString& CisloObjednavky, const QString& Popis, const QString& ObchPartn_FK,
    const QString& HoreText, const QString& DoleText, const QString& VystavilPriezviskoMeno,
    const QString& VystavilTelefon, const QString& FormaUhrady, const QString& DodaciListCislo,
    const QString& OldYear, const QString& Storno, const QString& Zalohova, const QString& Zahranicne,
    const QString& Nezdanitelna, const QString& tbName, bool canPrecislovat) const
{
    const QString table = sqlcmd::checkedTable(tbName);
    const QList<Col> cols = knihaFakturCols(
        DennikCislo, Cislo, DatumZaknihovania, DatumPrian, DatumVystav, DatumDodania, DatVyhot, DatumSplat,
        DatumZauct, SumBezDph, SumSDph, SumaDph, VarSymb, SpecSymb, CisloDokladu, KonsSymb, CisloObjednavky, Popis,
        ObchPartn_FK, HoreText, DoleText, VystavilPriezviskoMeno, VystavilTelefon, FormaUhrady, DodaciListCislo,
        OldYear, Storno, Zalohova, Zahranicne, Nezdanitelna);
    if (!ID.isEmpty())
        return {sqlcmd::saveStatement(table, ID, bezDatumuZauct(cols))};
    if (canPrecislovat) {
        if (const auto numbering = numberingStatement(DennikCislo, Cislo, Zalohova))
            return sqlcmd::saveScriptWithNumbering(table, ID, cols, *numbering);
    }
    return {sqlcmd::saveStatement(table, ID, cols)};
}

db::Statement SQLInvoiceCommands::getUpdateKnihaFakturPriPrechNovyRok(
    const QString& ID, const QString& DennikCislo, const QString& Cislo, const QString& DatumZaknihovania,
    const QString& DatumPrian, const QString& DatumVystav, const QString& DatumDodania, const QString& DatVyhot,
    const QString& DatumSplat, const QString& DatumZauct, const QString& SumBezDph, const QString& SumSDph,
    const QString& SumaDph, const QString& VarSymb, const QString& SpecSymb, const QString& CisloDokladu,
    const QString& KonsSymb, const QString& CisloObjednavky, const QString& Popis, const QString& ObchPartn_FK,
    const QString& HoreText, const QString& DoleText, const QString& VystavilPriezviskoMeno,
    const QString& VystavilTelefon, const QString& FormaUhrady, const QString& DodaciListCislo,
    const QString& OldYear, const QString& Storno, const QString& Zalohova, const QString& Zahranicne,
    const QString& Nezdanitelna, const QString& tbName) const
{
    return sqlcmd::updateStatement(
        sqlcmd::checkedTable(tbName), ID,
        knihaFakturCols(DennikCislo, Cislo, DatumZaknihovania, DatumPrian, DatumVystav, DatumDodania, DatVyhot,
                        DatumSplat, DatumZauct, SumBezDph, SumSDph, SumaDph, VarSymb, SpecSymb, CisloDokladu,
                        KonsSymb, CisloObjednavky, Popis, ObchPartn_FK, HoreText, DoleText,
                        VystavilPriezviskoMeno, VystavilTelefon, FormaUhrady, DodaciListCislo, OldYear, Storno,
                        Zalohova, Zahranicne, Nezdanitelna));
}

// ---- invoice line items -------------------------------------------------------

db::Statement SQLInvoiceCommands::getTbJednotkyPreRozpisMaxID(const QString& tbName) const
{
    return sqlcmd::nextIdQuery(sqlcmd::checkedTable(tbName));
}

db::Statement SQLInvoiceCommands::getInsertIntoJednotkyPreRozpis(
    const QString& ID, const QString& FakturaID_FK, const QString& NazovPolozky, const QString& Mnozstvo,
    const QString& JednotkovaCena, const QString& SadzbaDPH, const QString& SumaDPH, const QString& CenaBezDPH,
    const QString& DanTyp, const QString& Druh, const QString& PovrchUpr, const QString& PrenesDanPov,
    const QString& tbName, bool CanAddDatas) const
{
    return sqlcmd::saveStatement(sqlcmd::checkedTable(tbName), ID,
                                 jednotkyCols(FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena, SadzbaDPH,
                                              SumaDPH, CenaBezDPH, DanTyp, Druh, PovrchUpr, PrenesDanPov,
                                              CanAddDatas));
}

namespace {

// The columns of jednotkyCols and of the breakdown's save, names and kinds
// only, made once: a typed save names what the text save names.
const QList<Col>& tvarJednotiek(bool CanAddDatas)
{
    static const QList<Col> tvary[2] = {
        jednotkyCols({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false),
        jednotkyCols({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true)};
    return tvary[CanAddDatas ? 1 : 0];
}

const QList<Col>& tvarRozpisu()
{
    static const QList<Col> tvar = [] {
        QList<Col> cols = rozpisCols({}, {}, {}, {}, {}, {}, {}, {}, Kind::Number);
        cols << Col{QStringLiteral("PrenesDanPov"), {}, Kind::Logical} << Col{QStringLiteral("OdpDan"), {}, Kind::Logical};
        return cols;
    }();
    return tvar;
}

// A shape's names and kinds apart, and its column given by the caller.
struct Tvar {
    QStringList names;
    QList<Kind> kinds;
    qsizetype dany = -1;
};

Tvar tvarZ(const QList<Col>& cols, const QString& dany)
{
    Tvar t;
    for (const Col& c : cols) {
        if (c.name == dany)
            t.dany = t.names.size();
        t.names << c.name;
        t.kinds << c.kind;
    }
    return t;
}

// The save of a row of a shape: column dany from the caller's text, the
// others from hodnota.
db::Statement ulozenieTvaru(const QString& tbName, const QString& ID, const Tvar& tvar, const QString& danyText,
                            const SQLInvoiceCommands::HodnotaStlpca& hodnota)
{
    return sqlcmd::saveStatement(sqlcmd::checkedTable(tbName), ID, tvar.names, [&](qsizetype i) {
        return i == tvar.dany ? sqlcmd::colValue(danyText, tvar.kinds[i]) : hodnota(tvar.names[i], tvar.kinds[i]);
    });
}

} // namespace

db::Statement SQLInvoiceCommands::getInsertIntoJednotkyPreRozpis(const QString& ID, const QString& FakturaID_FK,
                                                                 const HodnotaStlpca& hodnota, const QString& tbName,
                                                                 bool CanAddDatas) const
{
    static const Tvar tvary[2] = {tvarZ(tvarJednotiek(false), QStringLiteral("FakturaID_FK")),
                                  tvarZ(tvarJednotiek(true), QStringLiteral("FakturaID_FK"))};
    return ulozenieTvaru(tbName, ID, tvary[CanAddDatas ? 1 : 0], FakturaID_FK, hodnota);
}

db::Statement SQLInvoiceCommands::getUpdateJednotkyPreRozpisPriPrechNovyRok(
    const QString& ID, const QString& FakturaID_FK, const QString& NazovPolozky, const QString& Mnozstvo,
    const QString& JednotkovaCena, const QString& SadzbaDPH, const QString& SumaDPH, const QString& CenaBezDPH,
    const QString& DanTyp, const QString& Druh, const QString& PovrchUpr, const QString& PrenesDanPov,
    const QString& tbName, bool CanAddDatas) const
{
    return sqlcmd::updateStatement(sqlcmd::checkedTable(tbName), ID,
                                   jednotkyCols(FakturaID_FK, NazovPolozky, Mnozstvo, JednotkovaCena, SadzbaDPH,
                                                SumaDPH, CenaBezDPH, DanTyp, Druh, PovrchUpr, PrenesDanPov,
                                                CanAddDatas));
}

db::Script SQLInvoiceCommands::getDeleteEmthyRowsTbJednotkyPreRozpis() const
{
    // A line with a name only is a text line of the invoice, not an unused one.
    return {{QStringLiteral("DELETE FROM tbJednotkyPreRozpis WHERE Mnozstvo IS NULL AND JednotkovaCena IS NULL"
                            " AND SadzbaDPH IS NULL AND COALESCE(TRIM(NazovPolozky), '') = ''"),
             {},
             {}},
            getDeleteEmthyRowsTbSadzbaDPH()};
}

// ---- VAT breakdown ----------------------------------------------------------------

db::Statement SQLInvoiceCommands::getRozpisDPH(const QString& TableID, const QString& TableInID,
                                               const QString& lastModifiedDateTime) const
{
    db::Statement st{QStringLiteral("SELECT * FROM tbRozpisDPH WHERE TableID = ? AND TableInID = ?"),
                     {sqlcmd::toValue(TableID, Kind::Number), sqlcmd::toValue(TableInID, Kind::Number)},
                     {}};
    sqlcmd::addFilter(st, QStringLiteral("ModifyDate > ?"), lastModifiedDateTime, Kind::Stamp);
    return st;
}

db::Statement SQLInvoiceCommands::getTbRozpisDPHMaxID() const
{
    return sqlcmd::nextIdQuery(QStringLiteral("tbRozpisDPH"));
}

db::Statement SQLInvoiceCommands::getInsertIntotbRozpisDPH(
    const QString& ID, const QString& TableID, const QString& TableInID, const QString& Popis,
    const QString& ZakladDane, const QString& SadzdbaDane, const QString& SumaDPH, const QString& SadzbaDPHID,
    const QString& DanTyp, const QString& PrenesDanPov, const QString& OdpDan, const QString& tbName) const
{
    QList<Col> cols = rozpisCols(TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp,
                                 Kind::Number);
    cols << Col{QStringLiteral("PrenesDanPov"), PrenesDanPov, Kind::Logical}
         << Col{QStringLiteral("OdpDan"), OdpDan, Kind::Logical};
    return sqlcmd::saveStatement(sqlcmd::checkedTable(tbName), ID, cols);
}

db::Statement SQLInvoiceCommands::getInsertIntotbRozpisDPH(const QString& ID, const QString& TableInID,
                                                           const HodnotaStlpca& hodnota, const QString& tbName) const
{
    static const Tvar tvar = tvarZ(tvarRozpisu(), QStringLiteral("TableInID"));
    return ulozenieTvaru(tbName, ID, tvar, TableInID, hodnota);
}

db::Script SQLInvoiceCommands::getInsertIntoTemptbRozpisDPH(
    const QString& ID, const QString& TableID, const QString& TableInID, const QString& Popis,
    const QString& ZakladDane, const QString& SadzdbaDane, const QString& SumaDPH, const QString& SadzbaDPHID,
    const QString& DanTyp, const QString& PrenesDanPov, const QString& OdpDan, const QString& tbName) const
{
    QList<Col> cols = rozpisCols(TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH, SadzbaDPHID, DanTyp,
                                 Kind::Text);
    cols << Col{QStringLiteral("PrenesDanPov"), PrenesDanPov, Kind::Logical}
         << Col{QStringLiteral("OdpDan"), OdpDan, Kind::Logical};
    return saveWithoutKey(tbName, ID, cols);
}

db::Statement SQLInvoiceCommands::getUpdatetbRozpisDPHPriPrechNovyRok(
    const QString& ID, const QString& TableID, const QString& TableInID, const QString& Popis,
    const QString& ZakladDane, const QString& SadzdbaDane, const QString& SumaDPH, const QString& SadzbaDPHID,
    const QString& DanTyp, const QString& tbName) const
{
    return sqlcmd::updateStatement(sqlcmd::checkedTable(tbName), ID,
                                   rozpisCols(TableID, TableInID, Popis, ZakladDane, SadzdbaDane, SumaDPH,
                                              SadzbaDPHID, DanTyp, Kind::Number));
}

db::Statement SQLInvoiceCommands::getUpdateTbRozpisDPHMoreRows(const QString& TableID, const QString& Popis,
                                                               const QString& ZakladDane,
                                                               const QString& SadzdbaDane, const QString& SumaDPH,
                                                               const QString& SadzbaDPHID, const QString& DanTyp,
                                                               const QString& parIdListString,
                                                               const QString& tbName) const
{
    const QList<Col> cols = {
        {QStringLiteral("TableID"), TableID, Kind::Number},
        {QStringLiteral("Popis"), Popis, Kind::Text},
        {QStringLiteral("ZakladDane"), ZakladDane, Kind::Number},
        {QStringLiteral("SadzdbaDane"), SadzdbaDane, Kind::Number},
        {QStringLiteral("SumaDPH"), SumaDPH, Kind::Number},
        {QStringLiteral("SadzbaDPHID"), SadzbaDPHID, Kind::Number},
        {QStringLiteral("DanTyp"), DanTyp, Kind::Text},
    };
    db::Statement st;
    QStringList assignments;
    for (const Col& c : cols) {
        if (c.value.isEmpty()) {
            assignments << c.name + QStringLiteral(" = NULL");
        } else {
            assignments << c.name + QStringLiteral(" = ?");
            st.positional << sqlcmd::toValue(c.value, c.kind);
        }
    }
    // The rows are chosen by their documents (book and document IDs).
    st.positional << sqlcmd::toValue(TableID, Kind::Number);
    const QString marks = sqlcmd::idListPlaceholders(parIdListString, st.positional);
    st.sql = QStringLiteral("UPDATE %1 SET %2 WHERE (TableID = ?) AND (TableInID IN (%3))")
                 .arg(sqlcmd::quotedTable(tbName), assignments.join(QStringLiteral(", ")), marks);
    return st;
}

db::Statement SQLInvoiceCommands::getDeleteEmthyRowsTbSadzbaDPH() const
{
    return {QStringLiteral("DELETE FROM tbRozpisDPH WHERE ZakladDane IS NULL AND SadzdbaDane IS NULL"
                           " AND SumaDPH IS NULL"),
            {},
            {}};
}

// ---- invoice import -----------------------------------------------------------------

db::Statement SQLInvoiceCommands::getPosunutCislovanieKnihaFaktur(const QString& DennikCislo,
                                                                  qint64 cislovanie) const
{
    return {QStringLiteral("UPDATE tbZoznamKnihaFaktur SET Cislovanie = ? WHERE Cislo = ?"
                           " AND COALESCE(CAST(Cislovanie AS INTEGER), 0) < ?"),
            {QString::number(cislovanie).rightJustified(10, QLatin1Char('0')),
             sqlcmd::toValue(DennikCislo, Kind::Number), cislovanie},
            {}};
}
