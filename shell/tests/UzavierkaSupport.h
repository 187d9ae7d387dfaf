#pragma once
// What the tests of the closing through the main window share: organisation
// 12345678 with its year 2024 open in a chosen month, signed in and
// connected, and the months of a year as they stand.
#include "StartUpSupport.h"

#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace uzavierkatest {

inline const QString kIco = QStringLiteral("12345678");

// One row of tbUctObdMes.
struct MesiacRow {
    int id;
    int uctuje;
    int uzatv;
    bool operator==(const MesiacRow& o) const { return id == o.id && uctuje == o.uctuje && uzatv == o.uzatv; }
};

inline std::ostream& operator<<(std::ostream& os, const MesiacRow& r)
{
    return os << '(' << r.id << ',' << r.uctuje << ',' << r.uzatv << ')';
}

class ClosingWindowTest : public startup::StartUpTest {
protected:
    void TearDown() override
    {
        form.reset();
        StartUpTest::TearDown();
    }

    // No window, no databases, no organisation, no queued answers: a case
    // of a table starts from here.
    void znova()
    {
        form.reset();
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        QDir(root()).removeRecursively();
        messages.service().clearQueues();
    }

    // The organisation with the year 2024 open in the month given (the
    // months before it closed), its year database prepared further by
    // pripravit, signed in and connected.
    void otvoritOkno(int mesiac, const std::function<void(db::Connection&)>& pripravit = {})
    {
        addUser(QStringLiteral("admin"), startup::kHeslo);
        addOrganisation(kIco, QStringLiteral("Firma"), 2024);
        {
            db::Connection y(yearPath(kIco, 2024));
            y.execute({QStringLiteral("UPDATE tbUctObdMes SET Uctuje = iif(ID = ?, 1, 0), Uzatv = iif(ID < ?, 1, 0)"),
                       {mesiac, mesiac}});
            if (pripravit)
                pripravit(y);
        }
        storeConnectPath(masterPath(kIco));
        script(startup::Answers{});
        form = std::make_unique<TForm1>();
        form->priSpusteniProgramu();
        ASSERT_TRUE(form->suDatabazyPripojene());
        ASSERT_EQ(CGlobalVar::instance().getUctovanyMesiacID(), mesiac);
    }

    QList<MesiacRow> mesiace(int rok = 2024)
    {
        db::Connection c(yearPath(kIco, rok));
        db::Query q(c, QStringLiteral("SELECT ID, coalesce(Uctuje, 0), coalesce(Uzatv, 0) FROM tbUctObdMes "
                                      "ORDER BY ID"));
        QList<MesiacRow> rows;
        while (q.next())
            rows.append({q.asInt(0), q.asInt(1), q.asInt(2)});
        return rows;
    }

    std::unique_ptr<TForm1> form;
};

} // namespace uzavierkatest
