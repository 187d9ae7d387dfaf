// What ships with the programs lies beside them and is used only where no
// other user could have changed it. Each shipped folder there that another
// user put in the place of root's (the error catalogue in CSV/, a schema in
// XSD/ and a file it includes, the templates in DefReporty/, the pictures
// in Images/, the help in Help/) is refused with the sentence naming it and
// code 080, and what would have used it gets nothing of it; root's own is
// used as before. An installation that left what ships in the program
// folder is told where it belongs.
#include "MainWindowSupport.h"
#include "StartUpSupport.h"

#include "ErrorTextU.h"
#include "FileModes.h"
#include "ProgramInfo.h"
#include "Report.h"
#include "ScriptedMain.h"
#include "TlacFormulara.h"
#include "XmlSchema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a use of a shipped file came to: its refusal's text and code; an
// empty code when the file was used.
struct Vysledok {
    QString text;
    QString kod;
};

Vysledok zachytit(const std::function<void()>& pouzitie)
{
    try {
        pouzitie();
        return {};
    } catch (const platform::PlainException& e) {
        return {e.message(), e.refusalCode().isEmpty() ? QStringLiteral("???") : e.refusalCode()};
    } catch (const std::exception& e) {
        return {QString::fromUtf8(e.what()), QStringLiteral("???")};
    }
}

void zapisat(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray citat(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A member's replacement of the folder: root's renamed away, a copy of it
// made by the member (his own, as his umask 022 leaves it) in its place.
void nahraditClenom(const QString& priecinok, uid_t clen)
{
    const QString povodny = priecinok + QStringLiteral(".root");
    ASSERT_TRUE(QDir().rename(priecinok, povodny));
    ASSERT_TRUE(QDir().mkpath(priecinok));
    QStringList vsetko{priecinok};
    QDirIterator it(povodny, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString zdroj = it.next();
        const QString ciel = priecinok + zdroj.mid(povodny.size());
        if (it.fileInfo().isDir())
            ASSERT_TRUE(QDir().mkpath(ciel));
        else
            ASSERT_TRUE(QFile::copy(zdroj, ciel));
        vsetko << ciel;
    }
    for (const QString& p : vsetko) {
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), clen, 0), 0) << p.toStdString();
        ASSERT_TRUE(testsupport::setMode(p, QFileInfo(p).isDir() ? 0755 : 0644)) << p.toStdString();
    }
}

const QByteArray kHlavnaSchema = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:include schemaLocation="../Spolocne/typy.xsd"/>
  <xs:element name="dokument" type="Text"/>
</xs:schema>
)";
const QByteArray kTypy = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="Text"><xs:restriction base="xs:string"/></xs:simpleType>
</xs:schema>
)";

class DodaneSubory : public startup::StartUpTest {};

} // namespace

TEST_F(DodaneSubory, AMembersReplacementOfAShippedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a member's own folder needs another owner: root only";
    const uid_t clen = testsupport::unusedUid();
    const QString dist = QStringLiteral(MARLIT_SOURCE_DIR "/dist");
    const QString p = folder.path();
    ASSERT_TRUE(testsupport::setMode(p, 0755));

    QList<QUrl> otvorene;
    const struct {
        const char* nazov;
        QString nahradeny;               // the folder the member replaces
        std::function<void()> pripravit; // root's shipped files in place
        std::function<Vysledok()> pouzit;
    } pripady[] = {
        {"the error catalogue in CSV/", p + QStringLiteral("/CSV"), [] {},
         [] { return zachytit([] { EXPECT_FALSE(CErrorText().getErrorMsg(1).isEmpty()); }); }},
        {"a schema in XSD/", p + QStringLiteral("/XSD"),
         [&] {
             zapisat(p + QStringLiteral("/XSD/dph2020.xsd"), citat(dist + QStringLiteral("/XSD/dph2020.xsd")));
         },
         [] {
             return zachytit([] {
                 const xml::Schema schema(platform::programPath(QStringLiteral("XSD/dph2020.xsd")));
             });
         }},
        {"what a schema in XSD/ includes", p + QStringLiteral("/Spolocne"),
         [&] {
             zapisat(p + QStringLiteral("/XSD/hlavna.xsd"), kHlavnaSchema);
             zapisat(p + QStringLiteral("/Spolocne/typy.xsd"), kTypy);
         },
         [] {
             return zachytit([] {
                 const xml::Schema schema(platform::programPath(QStringLiteral("XSD/hlavna.xsd")));
                 EXPECT_FALSE(schema.validate("<dokument>áno</dokument>"));
             });
         }},
        {"the templates in DefReporty/", p + QStringLiteral("/DefReporty"),
         [&] {
             for (const char* f : {"FastReport.ini", "uctovaOsova.xml"})
                 zapisat(p + QStringLiteral("/DefReporty/") + QLatin1String(f),
                         citat(dist + QStringLiteral("/DefReporty/") + QLatin1String(f)));
         },
         [&] {
             // Each use takes the shipped one: no working copy yet.
             QDir(p + QStringLiteral("/Reporty")).removeRecursively();
             const Vysledok v = zachytit([&] {
                 EXPECT_EQ(citat(tlac::sablonaFormulara(QStringLiteral("uctovaOsova"), QString())),
                           citat(dist + QStringLiteral("/DefReporty/uctovaOsova.xml")));
             });
             if (!v.kod.isEmpty())
                 EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("/Reporty/uctovaOsova.xml")));
             return v;
         }},
        {"the pictures in Images/", p + QStringLiteral("/Images"),
         [&] {
             QImage strana(20, 30, QImage::Format_RGB32);
             strana.fill(Qt::white);
             QDir().mkpath(p + QStringLiteral("/Images/svh/2014"));
             ASSERT_TRUE(strana.save(p + QStringLiteral("/Images/svh/2014/2014_svh-str1.bmp"), "BMP"));
         },
         [] {
             return zachytit([] {
                 report::Report rep;
                 rep.loadFromText(R"(<report>
  <page background="Images/svh/2014/2014_svh-str1.bmp"/>
  <band type="title" height="10"><text x="0" y="0" w="40" h="5">Súvaha</text></band>
</report>)");
                 EXPECT_EQ(rep.layout()->page(0).background.size(), QSize(20, 30));
             });
         }},
        {"the help in Help/", p + QStringLiteral("/Help"),
         [&] { zapisat(p + QStringLiteral("/Help/Wivo.chm"), "ITSF pomoc"); },
         [&] {
             messages.service().clearShown();
             otvorene.clear();
             TForm1 form;
             TForm1TestAccess::pripojit(form);
             form.setUrlOpener([&](const QUrl& url) {
                 otvorene << url;
                 return true;
             });
             form.Napoveda1->trigger();
             const QStringList boxy = errorBoxes();
             if (boxy.isEmpty()) {
                 // What the opener gets is what root shipped, out of the
                 // group's reach.
                 EXPECT_EQ(otvorene.size(), 1);
                 const QString otvoreny = otvorene.value(0).toLocalFile();
                 EXPECT_EQ(citat(otvoreny), QByteArray("ITSF pomoc"));
                 EXPECT_FALSE(otvoreny.startsWith(p + QLatin1Char('/'))) << otvoreny.toStdString();
                 return Vysledok{};
             }
             EXPECT_TRUE(otvorene.isEmpty());
             EXPECT_EQ(boxy.size(), 1);
             const QString kod = QStringLiteral("Kód riešenia:");
             return Vysledok{boxy[0], boxy[0].mid(boxy[0].lastIndexOf(kod) + kod.size())};
         }},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazov);
        c.pripravit();
        // Root's own, as the README's set-up leaves it.
        const Vysledok korenov = c.pouzit();
        EXPECT_TRUE(korenov.kod.isEmpty()) << korenov.text.toStdString();

        nahraditClenom(c.nahradeny, clen);
        const Vysledok clenov = c.pouzit();
        EXPECT_EQ(clenov.kod, QStringLiteral("080")) << clenov.text.toStdString();
        EXPECT_TRUE(clenov.text.startsWith(QStringLiteral("Priečinok ") + c.nahradeny)) << clenov.text.toStdString();
        EXPECT_TRUE(clenov.text.contains(QStringLiteral("patrí používateľovi"))) << clenov.text.toStdString();
        EXPECT_TRUE(clenov.text.contains(QStringLiteral("nepoužije"))) << clenov.text.toStdString();

        // Root's put back for the next case.
        ASSERT_TRUE(QDir(c.nahradeny).removeRecursively());
        ASSERT_TRUE(QDir().rename(c.nahradeny + QStringLiteral(".root"), c.nahradeny));
    }
}

// An office laid out by an earlier README: what ships with the programs was
// copied into the program folder, and only the programs themselves lie in
// their folder. The start tells in one box (080) that the catalogue is
// missing beside the programs and where it belongs, reads nothing of the
// program folder's copies, and makes nothing there.
TEST(DodaneSuboryInde, AnEarlierLayOutIsToldWhereWhatShipsBelongs)
{
    QTemporaryDir program, programy;
    const QString p = program.path();
    const QString dist = QStringLiteral(MARLIT_SOURCE_DIR "/dist");
    zapisat(p + QStringLiteral("/CSV/ErroTextRiesenie.csv"), citat(dist + QStringLiteral("/CSV/ErroTextRiesenie.csv")));
    zapisat(p + QStringLiteral("/SQL/sql1.sql"), citat(dist + QStringLiteral("/SQL/sql1.sql")));
    for (const QString& f : {p, p + QStringLiteral("/CSV"), p + QStringLiteral("/SQL")})
        ASSERT_TRUE(testsupport::setMode(f, 0755));
    const QStringList pred = testsupport::folderListing(p);

    const testsupport::ScriptedRun run =
        testsupport::runScriptedMain(QStringLiteral(MARLIT2014_SCRIPTED), p, programy.path());

    EXPECT_TRUE(run.ended) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    ASSERT_EQ(run.texts.size(), 1) << run.output.toStdString();
    const QString box = run.shown(QStringLiteral("ErrorBox")).value(0);
    EXPECT_TRUE(box.startsWith(QStringLiteral("Súbor ") + programy.path()
                               + QStringLiteral("/CSV/ErroTextRiesenie.csv chýba vedľa programov")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("v priečinku programu ") + p + QStringLiteral(" nepoužije")))
        << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("Kód riešenia:080"))) << box.toStdString();
    EXPECT_EQ(testsupport::folderListing(p), pred);
}

// The build lays out what ships with the programs in its program folder with
// fixed modes, files 0644 and folders 0755, whatever the checkout's modes
// and the builder's umask (002 here, a checkout the group may write): the
// programs would refuse a shipped file the group may write (080). A copy
// left by an earlier build with other modes gets them too; the folder
// itself and what is not shipped keep theirs.
TEST(ProgramFolderLayOut, ShippedFilesGetFixedModesWhateverTheUmask)
{
    QTemporaryDir dir;
    const QString dist = dir.filePath(QStringLiteral("dist"));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(dist + QStringLiteral("/Images/svh/2014")));
    ASSERT_TRUE(QDir().mkpath(dist + QStringLiteral("/SQL")));
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Images/vzs/2014")));
    const auto zapisat = [](const QString& path, mode_t mode) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    zapisat(dist + QStringLiteral("/SQL/sql1.sql"), 0664);
    zapisat(dist + QStringLiteral("/Images/svh/2014/a.bmp"), 0666);
    // Drawn by the build before the lay-out, under the builder's umask.
    zapisat(bin + QStringLiteral("/Images/vzs/2014/b.bmp"), 0664);
    zapisat(bin + QStringLiteral("/Marlit2014"), 0775);
    for (const char* f : {"dist", "dist/Images", "dist/Images/svh", "dist/Images/svh/2014", "dist/SQL",
                          "bin/Images", "bin/Images/vzs", "bin/Images/vzs/2014"})
        ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QString::fromLatin1(f))).constData(), 02775), 0) << f;
    ASSERT_EQ(::chmod(QFile::encodeName(bin).constData(), 0775), 0);

    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList args{QStringLiteral("-DSOURCE=") + dist, QStringLiteral("-DDESTINATION=") + bin,
                           QStringLiteral("-P"), QStringLiteral(MARLIT_PROGRAM_FOLDER_SCRIPT)};
    cmake.setChildProcessModifier([] { ::umask(002); });
    cmake.start(QStringLiteral(MARLIT_CMAKE), args);
    ASSERT_TRUE(cmake.waitForFinished(60000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAll().toStdString();

    const auto mode = [&bin](const QString& relative) {
        struct stat st {};
        return ::lstat(QFile::encodeName(bin + QLatin1Char('/') + relative).constData(), &st) == 0
            ? mode_t(st.st_mode & 07777)
            : mode_t(-1);
    };
    const struct {
        const char* path;
        mode_t mode;
    } ocakavane[] = {
        {"SQL", 0755},         {"SQL/sql1.sql", 0644},       {"Images", 0755},
        {"Images/svh", 0755},  {"Images/svh/2014", 0755},    {"Images/svh/2014/a.bmp", 0644},
        {"Images/vzs", 0755},  {"Images/vzs/2014", 0755},    {"Images/vzs/2014/b.bmp", 0644},
        {"Marlit2014", 0775},  {"", 0775},
    };
    for (const auto& o : ocakavane)
        EXPECT_EQ(mode(QString::fromLatin1(o.path)), o.mode) << o.path;
}
