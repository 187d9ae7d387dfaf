// "Základné nastavenia": checks and save of the organisation row, the period
// switch with its read-only look at another year, the number series of the
// books and cash desks, change detection and the close protocol.
#include "DataModule_Ads.h"
#include "DataModule_AdsMaster.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "GlobalVarU.h"
#include "FormOpeners.h"
#include "IBANU.h"
#include "KontrolaPriebehuRoka.h"
#include "ServiceU.h"
#include "Singletons.h"
#include "MasterSchemaU.h"
#include "MessageService.h"
#include "ProgramOptionsU.h"
#include "TempProgramFolder.h"
#include "VykazRiadkyU.h"
#include "YearSchemaU.h"
#include "ZakladneNastaveniaU.h"
#include "ShownTexts.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <mutex>

namespace {

const QString kIco = QStringLiteral("12345678");

// One year database made per test program; each year copies it.
QString yearTemplate()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    static std::once_flag once;
    std::call_once(once, [] {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("WivoDB.add"));
        yearschema::createYearDatabase(path);
    });
    return path;
}

QVariant valueOf(const QString& path, const QString& sql, const QVariantList& values = {})
{
    db::Connection c(path, db::OpenMode::ReadOnly);
    db::Query q(c, sql);
    q.bindAll(values);
    return q.next() ? q.value(0) : QVariant();
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every row of a table, each field as text (NULL as "NULL"), in rowid order.
QStringList rowsOf(const QString& path, const QString& table)
{
    db::Connection c(path, db::OpenMode::ReadOnly);
    db::Query q(c, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"));
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.columnCount(); ++i)
            fields << (q.isNull(i) ? QStringLiteral("NULL") : q.asString(i));
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

class ZakladneNastaveniaTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        cwd = std::make_unique<testsupport::CurrentFolder>(folder.path());
        freeSingletons();
        CService::create();
        CGlobalVar::create();
        createCoreSingletons();
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setTxtIco(kIco);
        gv.setTxtOrganizacia(QStringLiteral("Firma s.r.o."));
        gv.setUctovanyRok(QStringLiteral("2024"));

        ASSERT_TRUE(createMasterDatabase(masterPath()));
        {
            db::Connection m(masterPath());
            m.exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (1, 2024, 1), (2, 2025, 0)"));
            m.execute({QStringLiteral("INSERT INTO tbZakladParam (ID, Ico, Nazov, ObchRegist, Pobocka, Ulica, "
                                      "BankUst_FK, PlatcaDph) VALUES (1, ?, ?, ?, ?, ?, 1, 0)"),
                       {kIco, QStringLiteral("Firma s.r.o."), QStringLiteral("OR Bratislava I"),
                        QStringLiteral("Bratislava"), QStringLiteral("Hlavná 1")}});
        }
        makeYear(2024, 3);
        makeYear(2025, 7);
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(masterPath(), stADS_LOCAL, QString(), QString()));
        ASSERT_TRUE(DM_AdsConn().setConnectToDefDB(yearPath(2024), stADS_LOCAL, QString(), QString()));
    }

    void TearDown() override
    {
        DM_AdsConn().adsDisconnect();
        DM_AdsMaster().adsDisconnect();
        TDM_AdsConn::destroy();
        TDM_AdsMaster::destroy();
        freeSingletons();
        cwd.reset();
    }

    static void freeSingletons()
    {
        freeCoreSingletons();
        CGlobalVar::destroy();
        CService::destroy();
    }

    static QString masterPath() { return CGlobalVar::instance().getMasterDBFilePath(); }
    static QString yearPath(int year) { return CGlobalVar::instance().getYearDBFilePath(QString::number(year)); }

    void makeYear(int year, int openMonth)
    {
        const QString path = yearPath(year);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(QFile::copy(yearTemplate(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection y(path);
        y.execute({QStringLiteral("UPDATE tbUctObdRok SET UctRok = ?"), {year}});
        y.execute({QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = ?)"), {openMonth}});
    }

    QVariant master(const QString& sql) { return valueOf(masterPath(), sql); }
    QVariant yearValue(int year, const QString& sql, const QVariantList& values = {})
    {
        return valueOf(yearPath(year), sql, values);
    }
    int openMonth(int year) { return yearValue(year, QStringLiteral("SELECT ID FROM tbUctObdMes WHERE Uctuje = 1")).toInt(); }
    int activeYear() { return master(QStringLiteral("SELECT Rok FROM UctRok WHERE Active = 1")).toInt(); }

    // What the error boxes said, in order.
    QStringList errorBoxes() const
    {
        return testsupport::shownTexts(messages, QStringLiteral("ErrorBox"));
    }
    QStringList shownOf(const char* kind) const
    {
        QStringList texts;
        for (const ui::ShownMessage& m : messages.shown())
            if (m.kind == QLatin1String(kind))
                texts << m.text;
        return texts;
    }

    // "Uložiť" as the user finds it: enabled by the change timer.
    static void save(TFZakladneNastavenia& d)
    {
        d.Timer_ZmenaTimer();
        ASSERT_TRUE(d.BitBtn_Ulozit->isEnabled());
        d.BitBtn_Ulozit->click();
    }

    std::unique_ptr<testsupport::CurrentFolder> cwd;
    ui::ScriptedMessages messages;
};

// ---- Page 0 -----------------------------------------------------------------

TEST_F(ZakladneNastaveniaTest, LoadsTheOrganisationRowAndThePeriod)
{
    TFZakladneNastavenia d;
    EXPECT_EQ(d.Edit_Ico->text(), kIco);
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Firma s.r.o."));
    EXPECT_EQ(d.ComboBox_BankUst->currentData().toInt(), 1);
    EXPECT_EQ(d.ComboBox_Rok->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(d.ComboBox_Mesiac->count(), 12);
    EXPECT_EQ(d.ComboBox_Mesiac->currentIndex(), 2);
    EXPECT_EQ(d.ComboBox_KodKrajiny->currentText(), QStringLiteral("SK"));
    EXPECT_FALSE(d.ComboBox_KodKrajiny->isEnabled());
    EXPECT_EQ(d.Edit_Account->maxLength(), 16);
    EXPECT_FALSE(d.isChanged());
    d.Timer_ZmenaTimer();
    EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    // The year buttons at the first of two years, the month buttons inside the list.
    EXPECT_FALSE(d.Button_RokMinus->isEnabled());
    EXPECT_TRUE(d.Button_RokPlus->isEnabled());
    EXPECT_TRUE(d.Button_MesiacMinus->isEnabled());
    EXPECT_TRUE(d.Button_MesiacPlus->isEnabled());
}

TEST_F(ZakladneNastaveniaTest, EmptyRowIsPrefilledWithTheChosenOrganisation)
{
    DM_AdsMaster().getAdsConnection().exec(QStringLiteral("UPDATE tbZakladParam SET Ico = NULL, Nazov = ''"));
    TFZakladneNastavenia d;
    EXPECT_EQ(d.Edit_Ico->text(), kIco);
    EXPECT_EQ(d.Edit_Nazov->text(), QStringLiteral("Firma s.r.o."));
    EXPECT_TRUE(d.isChanged());
}

TEST_F(ZakladneNastaveniaTest, FullCheckRefusesIncompleteRows)
{
    struct Case {
        const char* name;
        std::function<void(TFZakladneNastavenia&)> change;
        QString message; // the error box's text starts with it; empty: saved
    };
    const Case cases[] = {
        {"VAT payer without DIČ",
         [](TFZakladneNastavenia& d) {
             d.CheckBox_PlatcaDph->setChecked(true);
             d.Edit_IcDph->setText(QStringLiteral("SK2020000000"));
         },
         QStringLiteral("DIČ: ")},
        {"VAT payer without IČ DPH",
         [](TFZakladneNastavenia& d) {
             d.CheckBox_PlatcaDph->setChecked(true);
             d.Edit_Dic->setText(QStringLiteral("2020000000"));
         },
         QStringLiteral("IČDPH: ")},
        {"IČO with a letter", [](TFZakladneNastavenia& d) { d.Edit_Ico->setText(QStringLiteral("1234A")); },
         QStringLiteral("IČO: ")},
        {"no name", [](TFZakladneNastavenia& d) { d.Edit_Nazov->setText(QStringLiteral("  ")); },
         QStringLiteral("Názov organizácie: ")},
        {"no register", [](TFZakladneNastavenia& d) { d.Edit_ObchRegist->clear(); },
         QStringLiteral("Obchodný register: ")},
        {"no bank", [](TFZakladneNastavenia& d) { d.ComboBox_BankUst->setCurrentIndex(-1); },
         QStringLiteral("Penažný úStav: ")},
        {"no branch", [](TFZakladneNastavenia& d) { d.Edit_Pobocka->clear(); }, QStringLiteral("Pobočka> ")},
        {"account without bank code",
         [](TFZakladneNastavenia& d) { d.Edit_Account->setText(QStringLiteral("123456")); },
         QStringLiteral("Kód banky: ")},
        {"wrong IBAN check digits",
         [](TFZakladneNastavenia& d) { d.Edit_Iban->setText(QStringLiteral("SK3212000000198742637541")); },
         QStringLiteral("IBAN: ")},
        {"non-payer without DIČ and IČ DPH",
         [](TFZakladneNastavenia& d) { d.Edit_Ulica->setText(QStringLiteral("Nová 2")); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.service().clearShown();
        DM_AdsMaster().getAdsConnection().exec(QStringLiteral("UPDATE tbZakladParam SET Ulica = 'Hlavná 1'"));
        TFZakladneNastavenia d;
        bool finished = false;
        QObject::connect(&d, &QDialog::finished, [&finished] { finished = true; });
        d.Edit_Ulica->setText(QStringLiteral("Nová 2"));
        c.change(d);
        save(d);
        const QStringList boxes = errorBoxes();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(d.isSaved());
            EXPECT_TRUE(finished);
            EXPECT_EQ(master(QStringLiteral("SELECT Ulica FROM tbZakladParam")).toString(), QStringLiteral("Nová 2"));
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes.at(0).startsWith(c.message)) << boxes.at(0).toStdString();
            EXPECT_FALSE(d.isSaved());
            EXPECT_FALSE(finished);
            EXPECT_EQ(master(QStringLiteral("SELECT Ulica FROM tbZakladParam")).toString(), QStringLiteral("Hlavná 1"));
        }
    }
}

TEST_F(ZakladneNastaveniaTest, IcoAndDicKeepTheirLeadingZeros)
{
    TFZakladneNastavenia d;
    d.Edit_Ico->setText(QStringLiteral("123"));
    d.Edit_Dic->setText(QStringLiteral("4567"));
    save(d);
    ASSERT_TRUE(d.isSaved());
    EXPECT_EQ(master(QStringLiteral("SELECT Ico FROM tbZakladParam")).toString(), QStringLiteral("00000123"));
    EXPECT_EQ(master(QStringLiteral("SELECT typeof(Ico) FROM tbZakladParam")).toString(), QStringLiteral("text"));
    EXPECT_EQ(master(QStringLiteral("SELECT Dic FROM tbZakladParam")).toString(), QStringLiteral("0000004567"));
}

TEST_F(ZakladneNastaveniaTest, AccountBankCodeAndIbanFillEachOther)
{
    TFZakladneNastavenia d;
    // Leaving the account builds the Slovak IBAN from the padded parts.
    d.Edit_Account->setText(QStringLiteral("123456"));
    d.Edit_Code->setText(QStringLiteral("1100"));
    EXPECT_TRUE(d.controllField(d.Edit_Account, d.TV));
    EXPECT_EQ(d.Edit_Account->text(), QStringLiteral("0000000000123456"));
    EXPECT_EQ(d.Edit_Iban->text().size(), 24);
    EXPECT_TRUE(d.Edit_Iban->text().startsWith(QStringLiteral("SK")));
    EXPECT_EQ(d.Edit_Iban->text().mid(4), QStringLiteral("11000000000000123456"));
    EXPECT_TRUE(CIBAN::CheckIBAN(d.Edit_Iban->text(), false));

    // Leaving a typed IBAN splits it; leaving the account rebuilds the same one.
    d.Edit_Iban->setText(QStringLiteral("SK31 1200 0000 1987 4263 7541"));
    EXPECT_TRUE(d.controllField(d.Edit_Iban, d.TV));
    EXPECT_EQ(d.Edit_Code->text(), QStringLiteral("1200"));
    EXPECT_EQ(d.Edit_Account->text(), QStringLiteral("0000198742637541"));
    EXPECT_TRUE(d.controllField(d.Edit_Account, d.TV));
    EXPECT_EQ(d.Edit_Iban->text(), QStringLiteral("SK3112000000198742637541"));
    EXPECT_TRUE(errorBoxes().isEmpty());
}

TEST_F(ZakladneNastaveniaTest, AccountPairSpeaksOnlyWhenThePairIsLeft)
{
    TFZakladneNastavenia d;
    d.Edit_Account->setText(QStringLiteral("123456"));
    // Tabbing from the account into the empty bank code: no message.
    EXPECT_TRUE(d.controllField(d.Edit_Account, d.Edit_Code));
    EXPECT_TRUE(errorBoxes().isEmpty());
    // Leaving the bank code while it is still empty.
    EXPECT_FALSE(d.controllField(d.Edit_Code, d.Edit_Iban));
    ASSERT_EQ(errorBoxes().size(), 1);
    EXPECT_TRUE(errorBoxes().at(0).startsWith(QStringLiteral("Kód banky: ")));
    EXPECT_EQ(d.Edit_Code->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST_F(ZakladneNastaveniaTest, LeavingAFieldChecksItAndEscSkipsTheCheck)
{
    TFZakladneNastavenia d;
    d.show();
    QApplication::setActiveWindow(&d);
    auto leave = [](QWidget* from, QWidget* to) {
        from->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        to->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents(); // the check runs once the focus has moved
    };
    d.Edit_Ico->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(d.Edit_Ico->hasFocus());
    EXPECT_EQ(d.Edit_Ico->palette().color(QPalette::Base), QColor(Qt::yellow));

    d.Edit_Ico->setText(QStringLiteral("123"));
    leave(d.Edit_Ico, d.Edit_Dic);
    EXPECT_EQ(d.Edit_Ico->text(), QStringLiteral("00000123"));
    EXPECT_TRUE(errorBoxes().isEmpty());

    // A refused value: the box, the red mark and the focus back in the field.
    d.Edit_Ico->setText(QStringLiteral("12A"));
    leave(d.Edit_Ico, d.Edit_Dic);
    ASSERT_EQ(errorBoxes().size(), 1);
    EXPECT_TRUE(errorBoxes().at(0).startsWith(QStringLiteral("IČO: ")));
    EXPECT_TRUE(d.Edit_Ico->hasFocus());
    EXPECT_EQ(d.Edit_Ico->palette().color(QPalette::Base), QColor(Qt::red));

    // Esc leaves the field without the check; "Koniec" never checks.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d.Edit_Ico, &esc);
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.Panel_Buttons->hasFocus());
    EXPECT_EQ(errorBoxes().size(), 1);
    leave(d.Edit_Ico, d.BitBtn_Cancel);
    EXPECT_EQ(errorBoxes().size(), 1);

    // A second Esc closes, asking first about the changed IČO.
    d.Panel_Buttons->setFocus(Qt::OtherFocusReason);
    messages.service().pushAnswer(ui::Answer::No);
    QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d.Panel_Buttons, &esc2);
    EXPECT_EQ(shownOf("question").size(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.isSaved());
}

// ---- Period -------------------------------------------------------------------

TEST_F(ZakladneNastaveniaTest, YearChangeListsTheOtherYearsMonthsWithoutSwitching)
{
    const QByteArray before = fileHash(yearPath(2025));
    ASSERT_FALSE(before.isEmpty());
    TFZakladneNastavenia d;
    d.Button_RokPlus->click();
    EXPECT_EQ(d.ComboBox_Rok->currentText(), QStringLiteral("2025"));
    EXPECT_EQ(d.ComboBox_Mesiac->count(), 12);
    EXPECT_EQ(d.ComboBox_Mesiac->currentIndex(), 6); // 2025's open month
    EXPECT_TRUE(d.Button_RokMinus->isEnabled());
    EXPECT_FALSE(d.Button_RokPlus->isEnabled());
    // Nothing switched and the other year's file untouched.
    EXPECT_EQ(activeYear(), 2024);
    EXPECT_EQ(openMonth(2024), 3);
    EXPECT_EQ(openMonth(2025), 7);
    EXPECT_EQ(fileHash(yearPath(2025)), before);
    EXPECT_TRUE(d.isChanged());

    // Back to the loaded year: its open month, and no change left.
    d.Button_RokMinus->click();
    EXPECT_EQ(d.ComboBox_Mesiac->currentIndex(), 2);
    EXPECT_FALSE(d.isChanged());
}

TEST_F(ZakladneNastaveniaTest, YearWithoutDatabaseOffersOnlyJanuary)
{
    DM_AdsMaster().getAdsConnection().exec(QStringLiteral("INSERT INTO UctRok (ID, Rok, Active) VALUES (3, 2026, 0)"));
    TFZakladneNastavenia d;
    d.Button_RokPlus->click();
    d.Button_RokPlus->click();
    EXPECT_EQ(d.ComboBox_Rok->currentText(), QStringLiteral("2026"));
    ASSERT_EQ(d.ComboBox_Mesiac->count(), 1);
    EXPECT_EQ(d.ComboBox_Mesiac->currentText(), QStringLiteral("Január"));
    EXPECT_FALSE(d.Button_MesiacMinus->isEnabled());
    EXPECT_TRUE(d.Button_MesiacPlus->isEnabled());
    EXPECT_FALSE(QFile::exists(yearPath(2026)));
}

// Another member's closing moved the organisation to the next year (the
// master's active year) while this member still works in the year before:
// the dialog offers that year with its own open month, not the month of the
// year this member works in. "Uložiť" is there for what is offered (it moves
// this member) as for the year worked in (it moves the organisation back),
// and stores what is then chosen; "Koniec" asks before it closes.
TEST_F(ZakladneNastaveniaTest, AYearAnotherMemberMovedToIsOfferedWithItsOwnMonth)
{
    DM_AdsConn().getAdsConnection().exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 12)"));
    db::Connection(yearPath(2025)).exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 1)"));
    const QString december =
        yearValue(2024, QStringLiteral("SELECT UctMesiacNazov FROM tbUctObdMes WHERE ID = 12")).toString();
    const QString januar =
        yearValue(2025, QStringLiteral("SELECT UctMesiacNazov FROM tbUctObdMes WHERE ID = 1")).toString();
    ASSERT_FALSE(december.isEmpty());
    ASSERT_NE(december, januar);

    struct Case {
        const char* name;
        std::function<void(TFZakladneNastavenia&)> choose; // nothing: only looked at
        int activeYear;
        int month2024;
        int month2025;
    };
    const Case cases[] = {
        {"the year and month offered", [](TFZakladneNastavenia&) {}, 2025, 12, 1},
        {"the month of the year offered", [](TFZakladneNastavenia& d) { d.Button_MesiacPlus->click(); }, 2025, 12,
         2},
        {"back to the year this member works in",
         [&december](TFZakladneNastavenia& d) {
             d.Button_RokMinus->click();
             EXPECT_EQ(d.ComboBox_Mesiac->currentText(), december);
         },
         2024, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As the closing of another copy writes it, through its own connection.
        db::Connection(masterPath()).exec(QStringLiteral("UPDATE UctRok SET Active = (Rok = 2025)"));
        db::Connection(yearPath(2025)).exec(QStringLiteral("UPDATE tbUctObdMes SET Uctuje = (ID = 1)"));

        TFZakladneNastavenia d;
        EXPECT_EQ(d.ComboBox_Rok->currentText(), QStringLiteral("2025"));
        EXPECT_EQ(d.ComboBox_Mesiac->count(), 12);
        EXPECT_EQ(d.ComboBox_Mesiac->currentText(), januar);
        // What is offered is stored, but not what this member works in:
        // "Uložiť" takes it. ◄ ► comes back to the same year and month, and
        // the year worked in (◄) is a change of what is stored.
        d.Timer_ZmenaTimer();
        EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
        d.Button_RokMinus->click();
        EXPECT_EQ(d.ComboBox_Mesiac->currentText(), december);
        d.Timer_ZmenaTimer();
        EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
        d.Button_RokPlus->click();
        EXPECT_EQ(d.ComboBox_Mesiac->currentText(), januar);
        d.Timer_ZmenaTimer();
        EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
        EXPECT_TRUE(d.isChanged());

        c.choose(d);
        save(d);
        ASSERT_TRUE(d.isSaved());
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('\n').toStdString();
        EXPECT_EQ(activeYear(), c.activeYear);
        EXPECT_EQ(openMonth(2024), c.month2024);
        EXPECT_EQ(openMonth(2025), c.month2025);
    }
}

TEST_F(ZakladneNastaveniaTest, SavingSwitchesYearAndMonth)
{
    messages.service().pushDialogHandler([](QDialog& dialog) {
        auto& d = dynamic_cast<TFZakladneNastavenia&>(dialog);
        d.Button_RokPlus->click();
        d.ComboBox_Mesiac->setCurrentIndex(4);
        d.Timer_ZmenaTimer();
        d.BitBtn_Ulozit->click();
        return d.result();
    });
    EXPECT_TRUE(TFZakladneNastavenia::openModal(nullptr));
    EXPECT_EQ(activeYear(), 2025);
    EXPECT_EQ(master(QStringLiteral("SELECT count(*) FROM UctRok WHERE Active = 1")).toInt(), 1);
    EXPECT_EQ(openMonth(2025), 5);
    EXPECT_EQ(openMonth(2024), 3);
    EXPECT_TRUE(errorBoxes().isEmpty());
}

TEST_F(ZakladneNastaveniaTest, SavingTheMonthOfTheOpenYear)
{
    TFZakladneNastavenia d;
    d.Button_MesiacPlus->click();
    save(d);
    ASSERT_TRUE(d.isSaved());
    EXPECT_EQ(openMonth(2024), 4);
    EXPECT_EQ(activeYear(), 2024);
}

TEST_F(ZakladneNastaveniaTest, AFailingStepLeavesNothingHalfSaved)
{
    DM_AdsConn().getAdsConnection().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON tbZoznamPokladna BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    TFZakladneNastavenia d;
    bool finished = false;
    QObject::connect(&d, &QDialog::finished, [&finished] { finished = true; });
    d.Edit_Ulica->setText(QStringLiteral("Nová 2"));
    d.Button_RokPlus->click();
    d.ComboBox_Mesiac->setCurrentIndex(4);
    auto* cash = qobject_cast<QStandardItemModel*>(d.DBGrid_ZoznamPokladna->model());
    cash->item(0, 5)->setText(QStringLiteral("77"));
    save(d);
    EXPECT_FALSE(d.isSaved());
    EXPECT_FALSE(finished);
    ASSERT_EQ(errorBoxes().size(), 1);
    EXPECT_TRUE(errorBoxes().at(0).contains(QStringLiteral("TFZakladneNastavenia.ulozitUdaje")));
    EXPECT_EQ(master(QStringLiteral("SELECT Ulica FROM tbZakladParam")).toString(), QStringLiteral("Hlavná 1"));
    EXPECT_EQ(activeYear(), 2024);
    EXPECT_EQ(openMonth(2025), 7);
    // The connection is usable again: the schemas were detached.
    EXPECT_EQ(DM_AdsConn().getAdsConnection().tables(QStringLiteral("main")).isEmpty(), false);
    EXPECT_THROW(DM_AdsConn().getAdsConnection().tables(QStringLiteral("zp_master")).size(), std::exception);
}

// The options are written last inside the database transaction: a
// Settings.ini that cannot be written undoes every database change.
TEST_F(ZakladneNastaveniaTest, ASettingsFileThatCannotBeWrittenLeavesBothDatabasesUnchanged)
{
    const auto snapshot = [this] {
        return QList<QStringList>{rowsOf(masterPath(), QStringLiteral("tbZakladParam")),
                                  rowsOf(masterPath(), QStringLiteral("UctRok")),
                                  rowsOf(yearPath(2024), QStringLiteral("tbZoznamPokladna")),
                                  rowsOf(yearPath(2024), QStringLiteral("tbZoznamKnihaFaktur")),
                                  rowsOf(yearPath(2024), QStringLiteral("tbUctObdMes")),
                                  rowsOf(yearPath(2025), QStringLiteral("tbUctObdMes"))};
    };
    const QList<QStringList> before = snapshot();
    TFZakladneNastavenia d;
    d.Edit_Ulica->setText(QStringLiteral("Nová 2"));
    d.Button_RokPlus->click();
    d.ComboBox_Mesiac->setCurrentIndex(4);
    auto* cash = qobject_cast<QStandardItemModel*>(d.DBGrid_ZoznamPokladna->model());
    cash->item(0, 5)->setText(QStringLiteral("77"));
    cash->item(0, 6)->setText(QStringLiteral("12.50"));
    // A folder where the file should be: neither writing in place nor
    // renaming a new file over it can succeed, root or not.
    const QString ini = folder.filePath(QStringLiteral("INI/Settings.ini"));
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini));

    save(d);
    EXPECT_FALSE(d.isSaved());
    EXPECT_EQ(errorBoxes().size(), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(DM_AdsConn().getAdsConnection().inTransaction());
}

// ---- Books and cash desks --------------------------------------------------------

TEST_F(ZakladneNastaveniaTest, BookNumbersAreNormalisedOnSave)
{
    struct Case {
        int row; // tbZoznamKnihaFaktur ID - 1: FaP, FaV, DoP, DoV
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {0, QStringLiteral("0"), QStringLiteral("0000000001")},
        {1, QStringLiteral("123"), QStringLiteral("0000000123")},
        {2, QString(), QStringLiteral("0000000001")},
        {3, QStringLiteral("12345678901"), QStringLiteral("12345678901")},
    };
    TFZakladneNastavenia d;
    auto* books = qobject_cast<QStandardItemModel*>(d.DBGrid_ZoznamKnihaFaktur->model());
    ASSERT_NE(books, nullptr);
    ASSERT_EQ(books->rowCount(), 5);
    for (const Case& c : cases)
        books->item(c.row, 5)->setText(c.typed);
    auto* cash = qobject_cast<QStandardItemModel*>(d.DBGrid_ZoznamPokladna->model());
    cash->item(0, 5)->setText(QStringLiteral("5"));
    cash->item(0, 6)->setText(QStringLiteral("150.50"));
    cash->item(0, 4)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(cash->item(0, 4)->text(), QStringLiteral("Nie"));
    save(d);
    ASSERT_TRUE(d.isSaved());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(yearValue(2024, QStringLiteral("SELECT Cislovanie FROM tbZoznamKnihaFaktur WHERE ID = ?"), {c.row + 1})
                      .toString(),
                  c.stored);
    }
    EXPECT_EQ(yearValue(2024, QStringLiteral("SELECT Cislovanie FROM tbZoznamPokladna WHERE ID = 1")).toString(),
              QStringLiteral("0000000005"));
    EXPECT_DOUBLE_EQ(yearValue(2024, QStringLiteral("SELECT PocStav FROM tbZoznamPokladna WHERE ID = 1")).toDouble(), 150.5);
    EXPECT_EQ(yearValue(2024, QStringLiteral("SELECT SoZaUctovanim FROM tbZoznamPokladna WHERE ID = 1")).toInt(), 0);
}

TEST_F(ZakladneNastaveniaTest, AdvanceInvoiceBookIsSavedUnposted)
{
    TFZakladneNastavenia d;
    auto* books = qobject_cast<QStandardItemModel*>(d.DBGrid_ZoznamKnihaFaktur->model());
    ASSERT_EQ(books->item(4, 1)->text(), QStringLiteral("FaZ"));
    books->item(4, 4)->setCheckState(Qt::Checked);
    EXPECT_EQ(books->item(4, 4)->text(), QStringLiteral("Áno"));
    save(d);
    ASSERT_TRUE(d.isSaved());
    ASSERT_EQ(errorBoxes().size(), 1);
    EXPECT_EQ(errorBoxes().at(0), QStringLiteral("FaZ len bez zaúčtovaním !!"));
    EXPECT_EQ(yearValue(2024, QStringLiteral("SELECT SoZaUctovanim FROM tbZoznamKnihaFaktur WHERE Znak = 'FaZ'")).toInt(), 0);
    // Rows not touched keep their stored values.
    EXPECT_EQ(yearValue(2024, QStringLiteral("SELECT SoZaUctovanim FROM tbZoznamKnihaFaktur WHERE Znak = 'FaP'")).toInt(), 1);
}

// Typed into the cash desk's opening balance and saved: a lone sign or
// separator is no amount and leaves the balance as it was, an empty cell
// clears it, a comma is the decimal separator, a negative balance is taken.
TEST_F(ZakladneNastaveniaTest, OpeningCashBalanceTakesOnlyAmounts)
{
    struct Case {
        const char* name;
        QString typed;
        QString shown;
        QVariant stored;
    };
    const Case cases[] = {
        {"lone minus", QStringLiteral("-"), QStringLiteral("40.25"), 40.25},
        {"lone point", QStringLiteral("."), QStringLiteral("40.25"), 40.25},
        {"lone comma", QStringLiteral(","), QStringLiteral("40.25"), 40.25},
        {"emptied", QString(), QString(), QVariant()},
        {"point", QStringLiteral("12.50"), QStringLiteral("12.50"), 12.5},
        {"negative", QStringLiteral("-3"), QStringLiteral("-3.00"), -3.0},
        {"comma", QStringLiteral("1,5"), QStringLiteral("1.50"), 1.5},
    };
    const QString balanceSql = QStringLiteral("SELECT PocStav FROM tbZoznamPokladna WHERE ID = 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DM_AdsConn().getAdsConnection().exec(
            QStringLiteral("UPDATE tbZoznamPokladna SET PocStav = 40.25, Cislovanie = '0000000001' WHERE ID = 1"));
        TFZakladneNastavenia d;
        auto* cash = qobject_cast<QStandardItemModel*>(d.DBGrid_ZoznamPokladna->model());
        const QModelIndex balance = cash->index(0, 6);
        ASSERT_EQ(cash->data(balance).toString(), QStringLiteral("40.25"));

        QAbstractItemDelegate* delegate = d.DBGrid_ZoznamPokladna->itemDelegateForIndex(balance);
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(d.DBGrid_ZoznamPokladna->viewport(), QStyleOptionViewItem(), balance));
        auto* edit = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(edit, nullptr);
        edit->setText(c.typed);
        delegate->setModelData(edit, cash, balance);
        EXPECT_EQ(cash->data(balance).toString(), c.shown);

        // Another cell changes too, so that there is always something to save.
        cash->item(0, 5)->setText(QStringLiteral("9"));
        save(d);
        ASSERT_TRUE(d.isSaved());
        const QVariant stored = yearValue(2024, balanceSql);
        EXPECT_EQ(stored.isNull(), c.stored.isNull());
        if (!c.stored.isNull())
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
    }
}

// ---- Pages, change detection and close ---------------------------------------------

TEST_F(ZakladneNastaveniaTest, TreeNodesOpenTheirPages)
{
    TFZakladneNastavenia d;
    ASSERT_EQ(d.TV->topLevelItemCount(), 8);
    EXPECT_FALSE(d.PageControl1->tabBar()->isVisibleTo(&d));
    const int stateToPage[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 7}, {8, 6}};
    for (const auto& sp : stateToPage)
        EXPECT_EQ(TFZakladneNastavenia::pageOfStateIndex(sp[0]), sp[1]) << sp[0];
    // In the tree's order the pages come 0 to 7 ("Nastavenia" before "Daňové priznanie").
    for (int i = 0; i < 8; ++i) {
        d.TVDblClick(d.TV->topLevelItem(i));
        EXPECT_EQ(d.PageControl1->currentIndex(), i) << d.TV->topLevelItem(i)->text(0).toStdString();
    }
    EXPECT_TRUE(d.PageControl1->widget(3)->isAncestorOf(d.PredkontacneUcty));
    EXPECT_TRUE(d.PageControl1->widget(6)->isAncestorOf(d.Nastavenia));
    EXPECT_TRUE(d.PageControl1->widget(4)->isAncestorOf(d.VykazVZS));
    EXPECT_TRUE(d.PageControl1->widget(5)->isAncestorOf(d.VykazSVH));
    EXPECT_TRUE(d.PageControl1->widget(7)->isAncestorOf(d.VykazDP));
    EXPECT_FALSE(d.Button_KontrolaPriebehuRoka->isEnabled());
    EXPECT_TRUE(d.Button_ElectricSign->isEnabled());
    EXPECT_FALSE(d.isChanged());
}

// The IČO names the organisation's folder: shown, never edited here. The
// name takes what the record keeps.
TEST_F(ZakladneNastaveniaTest, IcoIsReadOnlyAndTheNameTakesFiftyCharacters)
{
    TFZakladneNastavenia d;
    EXPECT_TRUE(d.Edit_Ico->isReadOnly());
    EXPECT_EQ(d.Edit_Ico->text(), kIco);
    d.Edit_Nazov->clear();
    d.Edit_Nazov->insert(QString(128, QLatin1Char('n')));
    EXPECT_EQ(d.Edit_Nazov->text(), QString(50, QLatin1Char('n')));
}

// Every page scrolls inside the dialog, so that it fits a 1280 × 800 screen.
TEST_F(ZakladneNastaveniaTest, FitsA1280By800Screen)
{
    TFZakladneNastavenia d;
    const QSize screen(1280, 800);
    const QSize least = d.minimumSizeHint().expandedTo(d.minimumSize());
    EXPECT_LE(least.width(), screen.width());
    EXPECT_LE(least.height(), screen.height() - 60) << "room for the title bar and a panel";
    EXPECT_LE(d.width(), screen.width());
    EXPECT_LE(d.height(), screen.height());
    // Narrowed to the least it allows, the dialog does take that size.
    d.resize(least);
    d.show();
    EXPECT_EQ(d.size(), least);
    for (int i = 0; i < d.PageControl1->count(); ++i)
        EXPECT_NE(qobject_cast<QScrollArea*>(d.PageControl1->widget(i)), nullptr) << i;
}

TEST_F(ZakladneNastaveniaTest, CloseAsksAboutChanges)
{
    struct Case {
        const char* name;
        bool change;
        ui::Answer answer;
        bool asked;
        bool closed;
        bool saved;
    };
    const Case cases[] = {
        {"unchanged", false, ui::Answer::Yes, false, true, false},
        {"changed, No", true, ui::Answer::No, true, true, false},
        {"changed, Abort", true, ui::Answer::Abort, true, false, false},
        {"changed, Yes", true, ui::Answer::Yes, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.service().clearShown();
        messages.service().clearQueues();
        DM_AdsMaster().getAdsConnection().exec(QStringLiteral("UPDATE tbZakladParam SET Ulica = 'Hlavná 1'"));
        TFZakladneNastavenia d;
        bool finished = false;
        QObject::connect(&d, &QDialog::finished, [&finished] { finished = true; });
        // Moving between pages is no change.
        d.TVDblClick(d.TV->topLevelItem(2));
        if (c.change)
            d.Edit_Ulica->setText(QStringLiteral("Nová 2"));
        if (c.asked)
            messages.service().pushAnswer(c.answer);
        d.BitBtn_Cancel->click();
        const QStringList questions = shownOf("question");
        if (c.asked) {
            ASSERT_EQ(questions.size(), 1);
            EXPECT_EQ(questions.at(0), QStringLiteral("Skutočne zmeniť údaje?"));
        } else {
            EXPECT_TRUE(questions.isEmpty());
        }
        EXPECT_EQ(finished, c.closed);
        EXPECT_EQ(d.isSaved(), c.saved);
        EXPECT_EQ(master(QStringLiteral("SELECT Ulica FROM tbZakladParam")).toString(),
                  c.saved ? QStringLiteral("Nová 2") : QStringLiteral("Hlavná 1"));
    }
}

TEST_F(ZakladneNastaveniaTest, OpenModalReportsWhetherItSaved)
{
    // Closed without a save.
    messages.service().pushDialogHandler([](QDialog& dialog) {
        auto& d = dynamic_cast<TFZakladneNastavenia&>(dialog);
        d.BitBtn_Cancel->click();
        return d.result();
    });
    EXPECT_FALSE(TFZakladneNastavenia::openModal(nullptr));
    // A dialog nobody touched saves nothing either.
    EXPECT_FALSE(TFZakladneNastavenia::openModal(nullptr));
}

} // namespace

namespace {

// A left click on the middle of a tree node, as the mouse gives it.
void klikNaUzol(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QPoint at = tree->visualItemRect(item).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const bool down = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, QPointF(at), QPointF(tree->viewport()->mapToGlobal(at)), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
    }
}

} // namespace

// One click on a node shows its page, and so do the arrow keys; going back to
// a node already chosen shows its page again.
TEST_F(ZakladneNastaveniaTest, OneClickOnANodeShowsItsPage)
{
    TFZakladneNastavenia d;
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    for (int i : {6, 2, 7, 0, 3}) {
        klikNaUzol(d.TV, d.TV->topLevelItem(i));
        QCoreApplication::processEvents();
        EXPECT_EQ(d.PageControl1->currentIndex(), i) << d.TV->topLevelItem(i)->text(0).toStdString();
    }
    d.TV->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(d.TV, &down);
    QCoreApplication::processEvents();
    EXPECT_EQ(d.PageControl1->currentIndex(), 4);
    EXPECT_FALSE(d.isChanged());
}

// At 1280 × 800 (less the title bar and a panel) no page needs a horizontal
// scroll bar.
TEST_F(ZakladneNastaveniaTest, NoPageScrollsSidewaysAt1280By800)
{
    TFZakladneNastavenia d;
    d.resize(1240, 740);
    d.show();
    for (int i = 0; i < d.PageControl1->count(); ++i) {
        d.PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        auto* scroll = qobject_cast<QScrollArea*>(d.PageControl1->widget(i));
        ASSERT_NE(scroll, nullptr) << i;
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width()) << i;
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << i;
    }
}

// "Penažný ústav" is a working box and looks like one; only "Kód krajiny" is off.
TEST_F(ZakladneNastaveniaTest, TheBankBoxLooksEnabledAndTheCountryBoxDisabled)
{
    TFZakladneNastavenia d;
    d.show();
    EXPECT_TRUE(d.ComboBox_BankUst->isEnabled());
    EXPECT_FALSE(d.ComboBox_KodKrajiny->isEnabled());
    // Filled like the edits beside it, not grey as a button.
    const QPalette bank = d.ComboBox_BankUst->palette();
    EXPECT_EQ(bank.color(QPalette::Active, QPalette::Button), d.Edit_Nazov->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_NE(bank.color(QPalette::Active, QPalette::Button),
              d.ComboBox_KodKrajiny->palette().color(QPalette::Disabled, QPalette::Button));
    // Its list still shows the names whole.
    EXPECT_GE(d.ComboBox_BankUst->count(), 1);
}

// The bank list of a new year: one row per bank code, and no two rows that
// read alike (a bank's name comes with its code), each row keeping its bank.
TEST_F(ZakladneNastaveniaTest, TheBankListShowsEachBankCodeOnce)
{
    TFZakladneNastavenia d;
    const int banky = yearValue(2024, QStringLiteral("SELECT count(*) FROM tbBankUstav")).toInt();
    ASSERT_GT(banky, 0);
    EXPECT_EQ(yearValue(2024, QStringLiteral("SELECT count(DISTINCT trim(Kod)) FROM tbBankUstav")).toInt(), banky);
    ASSERT_EQ(d.ComboBox_BankUst->count(), banky);
    QStringList texty;
    for (int i = 0; i < d.ComboBox_BankUst->count(); ++i)
        texty << d.ComboBox_BankUst->itemText(i);
    QStringList dvakrat;
    for (const QString& t : texty)
        if (texty.count(t) > 1 && !dvakrat.contains(t))
            dvakrat << t;
    EXPECT_TRUE(dvakrat.isEmpty()) << dvakrat.join(QLatin1Char('|')).toStdString();
    const int prima = d.ComboBox_BankUst->findText(QStringLiteral("Prima banka Slovensko, a.s. (5600)"));
    ASSERT_GE(prima, 0);
    EXPECT_EQ(d.ComboBox_BankUst->itemData(prima).toInt(),
              yearValue(2024, QStringLiteral("SELECT ID FROM tbBankUstav WHERE Kod = '5600'")).toInt());
}

// A bank picked in the list brings its code and BIC into their boxes.
TEST_F(ZakladneNastaveniaTest, APickedBankFillsItsCodeAndBic)
{
    TFZakladneNastavenia d;
    d.Edit_Code->setText(QStringLiteral("0900"));
    d.Edit_Bic->setText(QStringLiteral("GIBASKBX"));
    const int tatra = d.ComboBox_BankUst->findText(QStringLiteral("Tatra banka, a.s. (1100)"));
    ASSERT_GE(tatra, 0);
    d.ComboBox_BankUst->setCurrentIndex(tatra);
    emit d.ComboBox_BankUst->activated(tatra);
    EXPECT_EQ(d.Edit_Code->text(), QStringLiteral("1100"));
    EXPECT_EQ(d.Edit_Bic->text(), QStringLiteral("TATRSKBX"));
    // A bank without a BIC keeps no other bank's BIC.
    const int bezBic = d.ComboBox_BankUst->findText(QStringLiteral("SIA Central Europe, a.s. (9950)"));
    ASSERT_GE(bezBic, 0);
    emit d.ComboBox_BankUst->activated(bezBic);
    EXPECT_EQ(d.Edit_Code->text(), QStringLiteral("9950"));
    EXPECT_TRUE(d.Edit_Bic->text().isEmpty());
}

// A node clicked while a field holds a refused value: the box, and the field's
// page is shown again with the focus back in the field.
TEST_F(ZakladneNastaveniaTest, ARefusedFieldBringsItsPageBackAfterAClickInTheTree)
{
    TFZakladneNastavenia d;
    d.show();
    QApplication::setActiveWindow(&d);
    d.Edit_Ico->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    d.Edit_Ico->setText(QStringLiteral("12A"));
    d.TV->setFocus(Qt::MouseFocusReason);
    klikNaUzol(d.TV, d.TV->topLevelItem(3));
    QCoreApplication::processEvents();
    ASSERT_EQ(errorBoxes().size(), 1);
    EXPECT_TRUE(d.Edit_Ico->hasFocus());
    EXPECT_EQ(d.PageControl1->currentIndex(), 0);
    EXPECT_EQ(d.TV->currentItem(), d.TV->topLevelItem(0));
}

namespace {

// "Spustiť" of the year-progress check follows the registration of its form
// and opens it modally over this dialog.
TEST_F(ZakladneNastaveniaTest, TheYearProgressCheckButtonOpensItsDialogOnceRegistered)
{
    const QString name = QStringLiteral("TFKontrolaPriebehuRoka");
    ui::FormOpeners& openers = ui::FormOpeners::instance();
    ASSERT_FALSE(openers.has(name));
    TFZakladneNastavenia d;
    EXPECT_FALSE(d.Button_KontrolaPriebehuRoka->isEnabled());

    openers.set(name, [](QWidget* owner, const QStringList&) {
        TFKontrolaPriebehuRoka::otvorit(owner);
        return ui::FormResult();
    });
    EXPECT_TRUE(d.Button_KontrolaPriebehuRoka->isEnabled());
    QString title;
    QWidget* owner = nullptr;
    messages.service().pushDialogHandler([&](QDialog& dialog) {
        title = dialog.windowTitle();
        owner = dialog.parentWidget();
        return int(QDialog::Rejected);
    });
    d.Button_KontrolaPriebehuRoka->click();
    EXPECT_EQ(shownOf("TFKontrolaPriebehuRoka").size(), 1);
    EXPECT_EQ(title, QStringLiteral("Kontrola priebehu roka"));
    EXPECT_EQ(owner, &d);

    openers.remove(name);
    EXPECT_FALSE(d.Button_KontrolaPriebehuRoka->isEnabled());
}

} // namespace
