/*
 * Creates the temporary table that suits a layout, collects the form's texts and check boxes as
 * pairs of field and value, and appends them as one record. The pairs are built without a look at
 * the table; its columns matter only in zapisatZaznam, where texts are cut to fit. Use the same
 * Rozlozenie for the table and the record, since it decides both the table's creator and the
 * fields collected.
 */
#include "ZaznamPriznania.h"

#include "ControlTempTableU.h"
#include "WorkTableU.h"

namespace dpdph {

WorkTable* vytvoritTabulkuPriznania(const Rozlozenie& r, db::Connection& conn, QObject* owner)
{
    CControlTempTable& ctt = CControlTempTable::instance();
    const QString name = worktable::stampedName(QStringLiteral("#danPriznanie"));
    switch (r.tlacovaTabulka) {
    case TlacovaTabulka::DoRoku2018:
        return ctt.CreateAdsTableTlacDanovepriznanie(conn, owner, name, r.poliaTlace());
    case TlacovaTabulka::Od2018:
        return ctt.CreateAdsTableTlacDanovepriznanie2018(conn, owner, name, r.poliaTlace());
    case TlacovaTabulka::Od2021:
        return ctt.CreateAdsTableTlacDanovepriznanie2021(conn, owner, name, r.poliaTlace());
    }
    // Reached only when tlacovaTabulka holds none of the three values above.
    return nullptr;
}

QList<QPair<QString, QString>> zaznamPriznania(const Rozlozenie& r, const Riadky& texty,
                                               const std::function<bool(const QString&)>& zaskrtnute)
{
    QList<QPair<QString, QString>> row;
    const auto text = [&](const char* field, const char* edit) {
        row.append({QString::fromLatin1(field), texty.text(QString::fromLatin1(edit))});
    };
    // "CheckBox_DrPrRiad" -> field "CheckBoxDrPrRiad".
    const auto box = [&](const QString& nazov) {
        row.append({QString(nazov).remove(QLatin1Char('_')),
                    zaskrtnute(nazov) ? QStringLiteral("True") : QStringLiteral("False")});
    };
    text("DPID", "Edit_DPID");
    text("DIC", "Edit_DIC");
    text("DanUradMeno", "Edit_DanUradMeno");
    for (const char* b : {"CheckBox_DrPrRiad", "CheckBox_DrPrOprav", "CheckBox_DrPrDodatoc"})
        box(QString::fromLatin1(b));
    text("DodaDtDen", "Edit_DodaDtDen");
    text("DodaDtMes", "Edit_DodaDtMes");
    text("DodaDtRok", "Edit_DodaDtRok");
    text("ZdanDtMes", "Edit_ZdanDtMes");
    text("ZdanStvrtRok", "Edit_ZdanStvrtRok");
    text("ZdanDtRok", "Edit_ZdanDtRok");
    // Month and quarter are joined without a separator, because a period has one or the other:
    // month "03" of 2024 gives "03 / 2024", quarter "2" gives "2 / 2024".
    row.append({QStringLiteral("ZdanObd"), texty.text(QStringLiteral("Edit_ZdanDtMes"))
                                               + texty.text(QStringLiteral("Edit_ZdanStvrtRok")) + QStringLiteral(" / ")
                                               + texty.text(QStringLiteral("Edit_ZdanDtRok"))});
    for (const QString& b : r.druhPlatitela)
        box(b);
    box(QStringLiteral("CheckBox_BezPovinnNarokOdpDan"));
    text("ObchMeno01", "Edit_ObchMeno01");
    text("ObchMeno02", "Edit_ObchMeno02");
    text("ObchMeno03", "Edit_ObchMeno03");
    text("Ulica", "Edit_Ulica");
    text("Cislo", "Edit_Cislo");
    row.append({QStringLiteral("UlicaCislo"), texty.text(QStringLiteral("Edit_Ulica")) + QLatin1Char(' ')
                                                  + texty.text(QStringLiteral("Edit_Cislo"))});
    text("Psc", "Edit_Psc");
    text("Obec", "Edit_Obec");
    text("OpravnenaOsoba", "Edit_OpravnenaOsoba");
    for (const KontaktnePole& k : r.kontakty) {
        // The prefix loses its first character and keeps at most three more, so "0905" gives "905"
        // and a short "02" gives "2".
        const QString t = texty.text(k.nazov);
        row.append({k.tlacovePole, k.predcislo ? t.mid(1, 3) : t});
    }
    text("DtDen", "Edit_DtDen");
    text("DtMes", "Edit_DtMes");
    text("DtRok", "Edit_DtRok");
    text("DPID2", "Edit_DPIDStr2");
    text("Dic2", "Edit_DICStr2");
    // mid(5) drops "Edit_", so "Edit_r05" fills field "r05". The point is replaced in the returned
    // copy, and the form keeps its own text: "1234.50" there, "1234,50" here.
    for (const RiadokRozlozenia& riadok : r.riadky)
        row.append({riadok.nazov.mid(5), texty.text(riadok.nazov).replace(QLatin1Char('.'), QLatin1Char(','))});
    for (const QString& z : r.znacky)
        box(z);
    return row;
}

void zapisatZaznam(WorkTable* table, QList<QPair<QString, QString>> zaznam)
{
    // The list came by value, so cutting changes only this copy. Fields the table lacks, columns
    // of another type and those without a positive width pass through uncut.
    for (auto& [field, value] : zaznam)
        if (const WorkColumn* c = table->column(field); c && c->type == ftString && c->width > 0)
            value = value.left(c->width);
    table->appendRow(zaznam);
}

} // namespace dpdph
