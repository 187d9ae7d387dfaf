// doklad_saver <year database> <master database> <kind> <count> <marker>
//
// A second user of one year database: saves <count> new documents one after
// another, as the program does.
//   faktura   issued invoices of book 51 through the issued-invoice editor
//   pokladna  cash receipts of desk 31 through the cash document editor
//   import    issued invoices of book 51 through the invoice import's writing
// The description (the purpose of a cash document, the text above the lines
// of an imported invoice) is "<marker>-<i>". Prints "saved <i> <number> <ID>"
// for every document saved, "refused <i> <number> <proposed>" for every save
// an editor refused because another user took the number meanwhile (the
// refusal told in one error box naming the proposal), and "failed <i>
// <reason>" for anything else; the exit code is 1 after a failure.
#include "AutoFaktImport.h"
#include "DataModule_Ads.h"
#include "DbConnection.h"
#include "DbConnectionsU.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "MessageService.h"
#include "ServiceU.h"
#include "Singletons.h"
#include "TestShippedFolder.h"
#include "TFAddEditPokladna.h"
#include "TFAddEditVysleFakturyRozpis.h"
#include "WorkTableU.h"
#include "YearSchemaU.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>

#include <functional>
#include <memory>

namespace {

// Each line is flushed at once: a test may watch the saves as they happen.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// The text of the error box shown last since the previous call.
QString poslednaChyba()
{
    ui::MessageService& m = ui::MessageService::instance();
    QString text;
    for (const ui::ShownMessage& s : m.shown())
        if (s.kind == QLatin1String("ErrorBox"))
            text = s.text;
    m.clearShown();
    return text;
}

// Presses "Uložiť" until the editor saves: each refusal of a number taken
// meanwhile is reported and answered by one more press, as the user would.
bool ulozit(ui::EditorDialog& editor, QLineEdit* cislo, int i)
{
    for (int pokus = 0; pokus < 50; ++pokus) {
        const QString pred = cislo->text();
        editor.requestClose(true);
        if (editor.isSaved())
            return true;
        const QString chyba = poslednaChyba();
        if (!chyba.contains(QStringLiteral("medzitým uložil iný používateľ")) || !chyba.contains(cislo->text())
            || cislo->text() == pred) {
            out() << "failed " << i << ' ' << pred << ' ' << cislo->text() << ' ' << chyba.simplified() << Qt::endl;
            return false;
        }
        out() << "refused " << i << ' ' << pred << ' ' << cislo->text() << Qt::endl;
    }
    out() << "failed " << i << " too many refusals" << Qt::endl;
    return false;
}

bool faktura(int i, const QString& marker)
{
    // The line editor of the tests: it fills the line just added.
    const auto linka = [](qint64 id, const QString&, bool) {
        auto* tb = qobject_cast<WorkTable*>(CGlobalVar::instance().getAdsTableJednotkyPreRozpis());
        TDM_AdsConn::instance().getAdsConnection().execute(
            {QStringLiteral("UPDATE %1 SET NazovPolozky = 'Tovar', Mnozstvo = 1, JednotkovaCena = 100, SadzbaDPH = 20,"
                            " SumaDPH = 20, CenaBezDPH = 100, SpoluDPH = 120, DanTyp = '01', PrenesDanPov = 0"
                            " WHERE ID = ?")
                 .arg(tb->sqlName()),
             {id},
             {}});
        return true;
    };
    TFAddEditVysleFakturyRozpis e(nullptr, linka);
    e.setIDFaktura(-1, 51, false);
    e.Edit_DatumVystav->setText(QStringLiteral("10.03.2025"));
    e.Edit_DatumDodania->setText(QStringLiteral("10.03.2025"));
    e.Edit_Ico->setText(QStringLiteral("11223344"));
    e.Edit_Popis->setText(QStringLiteral("%1-%2").arg(marker).arg(i));
    e.Edit_FormaUhrady->setText(QStringLiteral("prevodom"));
    e.Edit_VystavilPriezviskoMeno->setText(QStringLiteral("Ján Kováč"));
    e.Memo_HoreText->setPlainText(QStringLiteral("Fakturujeme Vám"));
    e.BitBtn_Pridat->click();
    if (!ulozit(e, e.Edit_Cislo, i))
        return false;
    out() << "saved " << i << ' ' << e.Edit_Cislo->text() << ' ' << e.getIdknihFaktur() << Qt::endl;
    return true;
}

bool pokladna(int i, const QString& marker)
{
    TFAddEditPokladna e;
    e.add(QStringLiteral("31"), QStringLiteral("P01"), 0, 50);
    e.CheckBox_NezdanPolozka->setChecked(true);
    e.Edit_DatumZaknihavania->setText(QStringLiteral("10.03.2025"));
    e.Edit_Ucel->setText(QStringLiteral("%1-%2").arg(marker).arg(i));
    e.Edit_SumaBezDph->setText(QStringLiteral("100"));
    if (!ulozit(e, e.Edit_Cislo, i))
        return false;
    db::Query q(TDM_AdsConn::instance().getAdsConnection(),
                QStringLiteral("SELECT ID FROM tbPokladna WHERE DennikCislo = 31 AND Cislo = ?"));
    q.bindAll({e.Edit_Cislo->text()});
    out() << "saved " << i << ' ' << e.Edit_Cislo->text() << ' ' << (q.next() ? q.asInt64(0) : 0) << Qt::endl;
    return true;
}

// The invoices of an import of count invoices of one item each.
bool import(int count, const QString& marker)
{
    autofakt::Subor subor;
    for (int i = 0; i < count; ++i) {
        autofakt::Faktura f;
        f.ico = QStringLiteral("11223344");
        f.tx1 = QStringLiteral("%1-%2").arg(marker).arg(i);
        f.polozky << autofakt::RRozpis{QStringLiteral("Práca"), QStringLiteral("100")};
        subor.faktury << f;
    }
    autofakt::Hodnoty h;
    h.DatumVystav = QStringLiteral("10.03.2025");
    h.DatumDodania = QStringLiteral("10.03.2025");
    h.DatumSplat = QStringLiteral("25.03.2025");
    h.VystavilPriezviskoMeno = QStringLiteral("Import");
    h.DanTyp = QStringLiteral("01");
    h.SadzbaDPH = QStringLiteral("20");
    h.SU = QStringLiteral("311");
    h.AU = QStringLiteral("000");
    h.SUPrt = QStringLiteral("604");
    h.AUPrt = QStringLiteral("000");
    const autofakt::Plan plan = autofakt::pripravit(TDM_AdsConn::instance().getAdsConnection(), h, subor);
    if (!plan.chyby.isEmpty()) {
        out() << "failed 0 " << plan.chyby.join(QLatin1Char(' ')) << Qt::endl;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        QString cislo;
        const qint64 id = autofakt::zapisatFakturu(h, plan, subor.faktury[i], i, &cislo);
        out() << "saved " << i << ' ' << cislo << ' ' << id << Qt::endl;
    }
    autofakt::zapisatCislovanie(plan, count);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The test's program folder holds what ships, as a single user's does.
    testsupport::takeShippedFolderFromEnvironment();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        QTextStream(stderr) << "usage: doklad_saver <database> <master> <faktura|pokladna|import> <count> <marker>\n";
        return 2;
    }
    const QString druh = args.at(3);
    const int count = args.at(4).toInt();
    const QString marker = args.at(5);

    int zlyhania = 0;
    try {
        yearschema::registerYearDbFunctions(); // the triggers round with RoundD
        CService::create();
        CGlobalVar::create();
        createCoreSingletons();
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setTxtIco(QStringLiteral("12345678"));
        gv.setUctovanyRok(QStringLiteral("2025"));
        gv.setUctovanyMesiac(QStringLiteral("3"));
        gv.setUctovanyMesiacID(3);
        gv.setClock([] { return QDate(2025, 3, 15); });
        gv.setIsPlatcaDPH(true);
        gv.setZapamatatSiPosledneUdaje(false);
        gv.setIndexFileNames(marker);
        db::Connection master(args.at(2));
        setMasterConnection(&master);
        if (!TDM_AdsConn::instance().setConnectToDefDB(args.at(1), stADS_LOCAL, QString(), QString()))
            throw std::runtime_error("the year database did not connect");
        ui::ScriptedMessages messages;

        if (druh == QLatin1String("import")) {
            zlyhania += import(count, marker) ? 0 : 1;
        } else {
            const std::function<bool(int, const QString&)> ulozitDoklad =
                druh == QLatin1String("faktura") ? faktura : pokladna;
            for (int i = 0; i < count; ++i)
                zlyhania += ulozitDoklad(i, marker) ? 0 : 1;
        }
        TDM_AdsConn::instance().adsDisconnect();
        setMasterConnection(nullptr);
    } catch (const std::exception& e) {
        out().flush();
        QTextStream(stderr) << e.what() << Qt::endl;
        return 1;
    }
    out().flush();
    return zlyhania == 0 ? 0 : 1;
}
