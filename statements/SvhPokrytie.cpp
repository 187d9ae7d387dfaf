#include "SvhPokrytie.h"

#include "MessageService.h"
#include "ServiceU.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace svh {

namespace {

QString suma(double v)
{
    return CService::sumaText(v);
}

// "zostatok MD 120.00" / "zostatok D 120.00"
QString zostatok(double debet)
{
    return (debet >= 0 ? QStringLiteral("zostatok MD ") : QStringLiteral("zostatok D ")) + suma(std::abs(debet));
}

QString riadok(const QString& ucet, const StlpecPokrytia& s, double debet)
{
    return QStringLiteral("  %1  %2  %3").arg(ucet, -12).arg(s.nazov, -22).arg(zostatok(debet));
}

} // namespace

void pridatStlpec(Pokrytie& pokrytie, Sumy& sumy, bool konecnyStav, const QString& nazov,
                  const QString& boxVysledku)
{
    StlpecPokrytia s;
    s.nazov = nazov;
    s.boxVysledku = boxVysledku;
    s.ucty = sumy.nezapocitane(konecnyStav);
    s.vysledokUctov = sumy.vysledokUctov(konecnyStav);
    pokrytie.stlpce << s;
    for (const KodMimoRiadku& k : sumy.kodyMimoClenov()) {
        bool uz = false;
        for (const KodMimoRiadku& b : std::as_const(pokrytie.kody))
            uz = uz || (b.riadok == k.riadok && b.kod == k.kod);
        if (!uz)
            pokrytie.kody << k;
    }
}

QString textPokrytia(const Pokrytie& pokrytie, const Texty& texty)
{
    QStringList nikde;
    QStringList viackrat;
    QStringList porovnanie;
    for (const StlpecPokrytia& s : pokrytie.stlpce) {
        // What the named balances do to the result row: one left out takes
        // its balance away, one counted k times adds it k - 1 times.
        qint64 vplyv = 0;
        for (const Nezapocitany& n : s.ucty) {
            const qint64 centy = CService::centyDesatinne(n.zostatok);
            if (n.riadky.isEmpty()) {
                nikde << riadok(n.ucet, s, n.zostatok);
                vplyv -= centy;
            } else {
                QStringList riadky = n.riadky;
                riadky.removeDuplicates();
                viackrat << riadok(n.ucet, s, n.zostatok) + QStringLiteral("  riadky ") + riadky.join(QStringLiteral(", "))
                        + (riadky.size() < n.riadky.size() ? QStringLiteral(" (riadok viacerými členmi)") : QString());
                vplyv += centy * (n.riadky.size() - 1);
            }
        }
        const qint64 vRiadku = CService::centyDesatinne(hodnota(texty.value(s.boxVysledku)));
        const qint64 vUctoch = CService::centyDesatinne(s.vysledokUctov);
        if (vplyv == 0 && vRiadku == vUctoch)
            continue;
        QString t = QStringLiteral("%1: riadok %2 je %3, výsledok hospodárenia podľa účtov tried 5 a 6 a účtov 431 a 710 je %4")
                        .arg(s.nazov.left(1).toUpper() + s.nazov.mid(1), pokrytie.riadokVysledku,
                             suma(double(vRiadku) / 100.0), suma(double(vUctoch) / 100.0));
        if (vRiadku != vUctoch)
            t += QStringLiteral(", rozdiel %1").arg(suma(double(vRiadku - vUctoch) / 100.0));
        t += QLatin1Char('.');
        if (vplyv != 0)
            t += QStringLiteral(" Uvedené zostatky menia riadok %1 o %2.")
                     .arg(pokrytie.riadokVysledku, suma(double(vplyv) / 100.0));
        porovnanie << t;
    }
    QStringList kody;
    for (const KodMimoRiadku& k : pokrytie.kody)
        kody << QStringLiteral("  riadok %1: %2").arg(k.riadok, k.kod);

    QStringList casti;
    if (!nikde.isEmpty())
        casti << QStringLiteral("Zostatky účtov, ktoré nezapočítava žiadny riadok súvahy:\n") + nikde.join(QLatin1Char('\n'));
    if (!viackrat.isEmpty())
        casti << QStringLiteral("Zostatky účtov započítané vo viacerých riadkoch:\n") + viackrat.join(QLatin1Char('\n'));
    if (!kody.isEmpty())
        casti << QStringLiteral("Kódy účtov, ktoré žiadny člen ich riadku nezapočíta:\n") + kody.join(QLatin1Char('\n'));
    casti << porovnanie;
    if (casti.isEmpty())
        return {};
    if (!nikde.isEmpty() || !kody.isEmpty())
        casti << QStringLiteral("Účty riadkom súvahy priraďte v Základných nastaveniach (Súvaha, účty riadku); "
                                "účty priradené riadku nahrádzajú jeho predvolené účty.");
    return casti.join(QStringLiteral("\n\n"));
}

bool ukazatPokrytie(QWidget* parent, const QString& titulok, const QString& text, bool predTlacou)
{
    if (text.isEmpty())
        return true;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TFPokrytie"));
    dialog.setWindowTitle(titulok);
    auto* layout = new QVBoxLayout(&dialog);
    auto* popis = new QLabel(predTlacou ? QStringLiteral("Súvaha nezapočítava všetky zostatky účtov. Tlačiť aj tak?")
                                        : QStringLiteral("Súvaha nezapočítava všetky zostatky účtov."),
                             &dialog);
    layout->addWidget(popis);
    auto* memo = new QPlainTextEdit(&dialog);
    memo->setObjectName(QStringLiteral("Memo_Pokrytie"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setPlainText(text);
    // Wide and high enough for the whole list where the screen allows.
    const QFontMetrics fm(memo->font());
    int sirka = 0;
    for (const QString& l : text.split(QLatin1Char('\n')))
        sirka = std::max(sirka, fm.horizontalAdvance(l));
    memo->setMinimumSize(std::min(sirka + 40, 1100), std::min(fm.lineSpacing() * (int(text.count(QLatin1Char('\n'))) + 3), 600));
    layout->addWidget(memo);
    auto* tlacidla = new QDialogButtonBox(&dialog);
    if (predTlacou) {
        tlacidla->addButton(QStringLiteral("Tlačiť"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Button_Tlacit"));
        tlacidla->addButton(QStringLiteral("Späť"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Button_Spat"));
    } else {
        tlacidla->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("Button_OK"));
    }
    QObject::connect(tlacidla, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(tlacidla, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(tlacidla);
    const int vysledok = ui::MessageService::instance().execDialog(dialog, QStringLiteral("Pokrytie"), text);
    return !predTlacou || vysledok == QDialog::Accepted;
}

} // namespace svh
