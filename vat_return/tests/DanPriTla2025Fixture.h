// What the tests of the 2025 VAT return form share: the page images, the
// organisation of the settings, posted documents and the form shown.
#pragma once
#include "TFDanPriTla2025.h"

#include "DataModule_AdsMaster.h"
#include "ErrorTextU.h"
#include "FormOpeners.h"
#include "FormTestFixture.h"
#include "GlobalVarU.h"
#include "IniFile.h"
#include "MasterSchemaU.h"
#include "MessageService.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::FormDb;

// Builds the surroundings a form test needs: SetUp fixes the posting period at July 2026 and the
// clock at 14 August 2026, writes the page images and stores the organisation, so a form opened
// later finds them all. Tests insert documents straight into the tables with faktura and prijata,
// open the form with otvorit and drive it with napisat and zvolit. Documents have to be in the
// tables before the form is opened or refilled, because the fill is what reads them. Shown
// messages collect in db until chyby or a takeShown call takes them.
constexpr const char* kDic = "2020123456";

// Three page images of a year, all of one colour.
inline void obrazky(const testsupport::TempProgramFolder& folder, int rok, QColor farba, QList<int> strany = {1, 2, 3})
{
    // The picture is encoded once in memory and the same bytes are written under each page number
    // in strany.
    QImage image(1014, 1433, QImage::Format_RGB32);
    image.fill(farba);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    for (int s : strany)
        folder.writeFile(QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str%2.jpg").arg(rok).arg(s), bytes);
}

// Must build the same name as obrazky writes: year 2025 and page 2 give
// Images/dpdph/2025/2025_DanPrizn-Str2.jpg.
inline QString obrazokCesta(const testsupport::TempProgramFolder& folder, int rok, int strana)
{
    return folder.filePath(QStringLiteral("Images/dpdph/%1/%1_DanPrizn-Str%2.jpg").arg(rok).arg(strana));
}

// A character typed into a widget, as the keyboard gives it.
inline void napisat(QWidget* target, const QString& ch)
{
    const QChar c = ch.at(0);
    // Qt numbers letter keys by their capitals: "a" is 0x61, but its key is 0x41. The text passed
    // in the event keeps the case that was typed.
    const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    QApplication::sendEvent(target, &release);
}

// The user's choice of an item of a combo box.
inline void zvolit(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    // A missing item leaves only this function, so the calling test goes on with the failure
    // recorded.
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand.
    emit combo->activated(i);
}

inline QString chybaPravidla(const QString& label)
{
    return QStringLiteral("ErrorBox: ") + label + CErrorText::instance().getErrorMsg(1)
        + QStringLiteral("!!! Kód riešenia:001");
}

class DanPriTla2025Test : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        CGlobalVar& gv = CGlobalVar::instance();
        gv.setUctovanyRok(QStringLiteral("2026"));
        gv.setUctovanyMesiacID(7);
        // A fixed day keeps results that depend on today's date the same whenever the tests run.
        gv.setClock([] { return QDate(2026, 8, 14); });
        obrazky(db.folder(), 2025, Qt::white);
        organizacia(QStringLiteral("Firma s.r.o."), QStringLiteral("12"));
    }

    void TearDown() override
    {
        // The openers live in a singleton that outlasts the test, so names a test registered would
        // otherwise still be there for the next one.
        ui::FormOpeners::instance().remove(QStringLiteral("TFTlacoveZostavy"));
        ui::FormOpeners::instance().remove(QStringLiteral("tlac:DanPriznanieVedlaDanNaVstupe"));
        ui::FormOpeners::instance().remove(QStringLiteral("tlac:DanPrikazProtokol"));
        DM_AdsMaster().adsDisconnect();
    }

    // The organisation record of the master database.
    void organizacia(const QString& nazov, const QString& orientacne, const QVariant& supisne = 1540)
    {
        const QString path = db.folder().filePath(QStringLiteral("Master/Master.add"));
        // The database is created only when absent, so a test may call this again to save other
        // organisation values.
        if (!QFile::exists(path))
            ASSERT_TRUE(createMasterDatabase(path));
        ASSERT_TRUE(DM_AdsMaster().setConnectToDefDB(path, stADS_LOCAL, QString(), QString()));
        DM_AdsMaster().saveZakladParam({{QStringLiteral("Dic"), QString::fromLatin1(kDic)},
                                        {QStringLiteral("Nazov"), nazov},
                                        {QStringLiteral("Ulica"), QStringLiteral("Hlavná")},
                                        {QStringLiteral("SupisneCislo"), supisne},
                                        {QStringLiteral("OrientacneCislo"), orientacne},
                                        {QStringLiteral("Psc"), QStringLiteral("81101")},
                                        {QStringLiteral("Obec"), QStringLiteral("Bratislava")}});
    }

    // A posted issued invoice with one VAT breakdown row (issued documents
    // pass the VAT-type checks whatever their type).
    void faktura(int id, const QString& zauct, const QString& danTyp, double zaklad, double dan)
    {
        // Issue and posting date both get zauct. Book 51 here has to match TableID 51 in the
        // breakdown row, which ties the two together with the id.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct, Zalohova,"
                               " Storno, OldYear) VALUES (?, 51, ?, ?, ?, 0, 0, 0)"),
                {id, QString::number(id), zauct, zauct});
        // The new ID is one above the highest, or 1 in an empty table, so calls of faktura and
        // prijata can be mixed. The rate column SadzdbaDane is left unset; tests that need it
        // update it afterwards.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH, OdpDan)"
                               " VALUES ((SELECT coalesce(MAX(ID), 0) + 1 FROM tbRozpisDPH), 51, ?, ?, ?, ?, 0)"),
                {id, danTyp, zaklad, dan});
    }

    // A received document (book 50 invoice, 52 credit note) with one VAT
    // breakdown row; a null prenes leaves the reverse-charge flag empty.
    void prijata(int id, int kniha, bool zahranicne, const QString& vystav, const QString& zauct,
                 const QString& danTyp, double dan, const QVariant& prenes = QVariant())
    {
        // The number is padded to three digits: id 6 becomes P006.
        db.exec(QStringLiteral("INSERT INTO tbKnihFaktur (ID, DennikCislo, Cislo, DatumVystav, DatumZauct, Zahranicne,"
                               " Zalohova, Storno, OldYear) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                {id, kniha, QStringLiteral("P%1").arg(id, 3, 10, QLatin1Char('0')), vystav, zauct, zahranicne ? 1 : 0});
        // The tax base is 100 whatever VAT amount is passed.
        db.exec(QStringLiteral("INSERT INTO tbRozpisDPH (ID, TableID, TableInID, DanTyp, ZakladDane, SumaDPH, OdpDan,"
                               " PrenesDanPov) VALUES ((SELECT coalesce(MAX(ID), 0) + 1 FROM tbRozpisDPH), ?, ?, ?,"
                               " 100, ?, 0, ?)"),
                {kniha, id, danTyp, dan, prenes});
    }

    // The form shown and activated (page 1, the fill, the INI file).
    std::unique_ptr<TFDanPriTla2025> otvorit()
    {
        auto form = std::make_unique<TFDanPriTla2025>();
        testsupport::showActive(form.get());
        // Handles the events still queued after showing, so the caller gets a form that has
        // settled.
        QCoreApplication::processEvents();
        return form;
    }

    ini::IniFile iniSubor() const { return ini::IniFile(TFDanPriTla2025::iniFileName()); }

    // Takes the messages out of db, so a second call sees just the newer ones; lines of other
    // kinds are dropped.
    QStringList chyby()
    {
        QStringList out;
        for (const QString& line : db.takeShown())
            if (line.startsWith(QLatin1String("ErrorBox: ")) || line.startsWith(QLatin1String("error: ")))
                out << line;
        return out;
    }

    QStringList druhy()
    {
        QStringList out;
        for (const ui::ShownMessage& m : db.messages().shown())
            out << m.kind;
        return out;
    }
};

} // namespace
