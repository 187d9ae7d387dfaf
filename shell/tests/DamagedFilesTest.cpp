// A damaged, read-only or locked users, master or year database at start-up:
// the program ends signed out or refused, never usable over a file it could
// not read, and the file keeps every byte it had.
#include "StartUpSupport.h"

#include "GlobalVarU.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <ostream>

using namespace startup;

namespace {

// Users serves the sign-in, Master and Year belong to the organisation; the test expects a
// different end state for the two groups.
enum class Target { Users, Master, Year };
// The first four change the file's bytes, ReadOnly and Locked only restrict access to it.
enum class Damage { ZeroBytes, Truncated, RandomBytes, OverwrittenPages, ReadOnly, Locked };

struct Case {
    Target target;
    Damage damage;
};

// The text becomes part of a test name, so it may hold only letters, digits and underscores.
const char* targetName(Target t)
{
    switch (t) {
    case Target::Users: return "Users";
    case Target::Master: return "Master";
    case Target::Year: return "Year";
    }
    return "?";
}

const char* damageName(Damage d)
{
    switch (d) {
    case Damage::ZeroBytes: return "ZeroBytes";
    case Damage::Truncated: return "Truncated";
    case Damage::RandomBytes: return "RandomBytes";
    case Damage::OverwrittenPages: return "ThreeOverwrittenPages";
    case Damage::ReadOnly: return "ReadOnly";
    case Damage::Locked: return "Locked";
    }
    return "?";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// failures then print the names instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << targetName(c.target) << ' ' << damageName(c.damage);
}

// A file that can't be opened gives a fixed text, so one that becomes unreadable during start-up
// compares unequal to its earlier hash.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// The same seed gives the same bytes, so a failing case can be repeated exactly.
QByteArray noise(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// SQLite keeps the page size big-endian in header bytes 16 and 17: 0x10 0x00 gives 4096. The value
// 1 stands for 65536, which doesn't fit into two bytes. The header must hold at least 18 bytes.
int pageSizeOf(const QByteArray& header)
{
    const int size = (quint8(header.at(16)) << 8) | quint8(header.at(17));
    return size == 1 ? 65536 : size;
}

// A failed ASSERT leaves only this function; the caller goes on, with the test already marked as
// failed.
void rewrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class DamagedFilesTest : public StartUpTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        // The timeout is shared by the whole process, so the old value is kept for TearDown.
        previousTimeout = db::Connection::busyTimeoutMs();
        // A locked file is given up after a short wait, not the program's ten seconds.
        db::Connection::setBusyTimeoutMs(200);
    }

    void TearDown() override
    {
        // Closing the second connection ends its lock before the base fixture cleans up.
        locker.reset();
        db::Connection::setBusyTimeoutMs(previousTimeout);
        // Gives write access back after the ReadOnly case. The path is empty when the test stopped
        // before damage().
        if (!damaged.isEmpty())
            QFile::setPermissions(damaged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        StartUpTest::TearDown();
    }

    QString pathOf(Target t) const
    {
        switch (t) {
        case Target::Users: return root() + QStringLiteral("/DBUsers/DBUsers.add");
        case Target::Master: return masterPath(kIco);
        case Target::Year: return yearPath(kIco, kYear);
        }
        return {};
    }

    void damage(const QString& path, Damage d)
    {
        // Noted before the first assertion, so TearDown restores the permissions even if this
        // method leaves early.
        damaged = path;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        f.close();
        // The SQLite header takes 100 bytes; a longer file has content after it and lets
        // pageSizeOf read its two bytes.
        ASSERT_GT(original.size(), 100);
        switch (d) {
        case Damage::ZeroBytes:
            rewrite(path, QByteArray());
            break;
        case Damage::Truncated:
            // The header survives, as the smallest SQLite page is 512 bytes, but the second half
            // of the content is gone.
            rewrite(path, original.left(original.size() / 2));
            break;
        case Damage::RandomBytes:
            // The length stays the same, so only the content gives the damage away, header
            // included.
            rewrite(path, noise(original.size(), 7));
            break;
        case Damage::OverwrittenPages: {
            const int page = pageSizeOf(original);
            const qsizetype pages = original.size() / page;
            ASSERT_GE(pages, 2);
            // Pages in use, past the first one that holds the header.
            const qsizetype first = qMax<qsizetype>(1, pages / 2 - 1);
            QByteArray bytes = original;
            // Pages count from 0. Ten pages give first = 4 and overwrite 4, 5 and 6; two pages
            // give first = 1 and overwrite only page 1. The page number is the seed, so the pages
            // get different noise.
            for (qsizetype p = first; p < qMin<qsizetype>(first + 3, pages); ++p)
                bytes.replace(p * page, page, noise(page, quint32(p)));
            rewrite(path, bytes);
            break;
        }
        case Damage::ReadOnly:
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser
                                                        | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            break;
        case Damage::Locked:
            // The connection is a member because the lock has to outlast this method. Its
            // transaction is never committed here and ends when TearDown drops the connection.
            locker.emplace(path);
            // Exclusive locking keeps the lock for as long as the connection lives.
            locker->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            locker->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            locker->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
            break;
        }
    }

    // Looks for the bare file name, such as DBUsers.add, in messages of whatever kind, not only in
    // error boxes.
    bool shownNaming(const QString& path) const
    {
        const QString name = QFileInfo(path).fileName();
        for (const ui::ShownMessage& m : messages.shown())
            if (m.text.contains(name))
                return true;
        return false;
    }

    static inline const QString kIco = QStringLiteral("12345678");
    static constexpr int kYear = 2025;
    int previousTimeout = 0;
    QString damaged;
    std::optional<db::Connection> locker;
};

TEST_P(DamagedFilesTest, StartUpEndsClosedAndLeavesTheFileAsItWas)
{
    const Case c = GetParam();
    addUser(QStringLiteral("admin"), kHeslo);
    addOrganisation(kIco, QStringLiteral("Firma"), kYear);
    storeConnectPath(masterPath(kIco));
    const QString path = pathOf(c.target);
    // The users and the organisation have to be set up first: damage() needs an existing file of
    // more than 100 bytes.
    damage(path, c.damage);
    // Hashed after the damage, so the comparison is with the damaged file and not with the sound
    // one.
    const QByteArray before = fileHash(path);
    script(Answers{});

    TForm1 form;
    form.FormActivate();

    EXPECT_EQ(fileHash(path), before) << "the damaged file was changed";
    EXPECT_TRUE(shownNaming(path)) << "no message names " << path.toStdString();
    // One box: the refusal's sentence with its code and, for a file of the
    // organisation, the way back; never the data module's trail.
    const QStringList boxes = errorBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    for (const char* internal : {"???", ">>", "EDatabaseError", "setConnectToDefDB", "TForm1"})
        EXPECT_FALSE(boxes[0].contains(QLatin1String(internal))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("Kód riešenia:081"))) << boxes[0].toStdString();
    // The users database belongs to no organisation, so its refusal isn't expected to offer
    // restoring or choosing one.
    if (c.target != Target::Users)
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("(Služby / Obnova údajov)"))
                    && boxes[0].contains(QStringLiteral("(Služby / Výber organizácie)")))
            << boxes[0].toStdString();
    // One bad file is enough to leave all three connections closed, including those whose files
    // are sound.
    EXPECT_FALSE(DM_AdsConn().getAdsConnection().isOpen());
    EXPECT_FALSE(DM_AdsMaster().getAdsConnection().isOpen());
    EXPECT_FALSE(DM_AdsUsers().getAdsConnection().isOpen());
    // Without the users database nobody is signed in. With a bad master or year database admin
    // stays signed in, and only the menus show the refusal.
    if (c.target == Target::Users) {
        EXPECT_TRUE(CGlobalVar::instance().getprogUserName().isEmpty());
        EXPECT_EQ(menuMask(form), kNotSignedIn);
        EXPECT_FALSE(form.Vyberorganizacie1->isEnabled());
    } else {
        EXPECT_EQ(CGlobalVar::instance().getprogUserName(), QStringLiteral("admin"));
        EXPECT_EQ(menuMask(form), kRefused);
    }
    // No data item works.
    EXPECT_FALSE(form.CategoryButtons1->isEnabled());
    EXPECT_FALSE(form.Operacie1->menuAction()->isEnabled());
    EXPECT_FALSE(form.Parametre1->menuAction()->isEnabled());

    // The parameter timer never opens the menus over a refused connect.
    form.Timer_ZakladNastavenTimer();
    EXPECT_FALSE(form.CategoryButtons1->isEnabled());
}

// Three targets times six kinds of damage give 18 cases. A new enumerator has to be added here and
// in the name functions above.
std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (Target t : {Target::Users, Target::Master, Target::Year})
        for (Damage d : {Damage::ZeroBytes, Damage::Truncated, Damage::RandomBytes, Damage::OverwrittenPages,
                         Damage::ReadOnly, Damage::Locked})
            cases.push_back({t, d});
    return cases;
}

// The generator gives names such as Users_ZeroBytes or Year_Locked; GoogleTest requires them to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFilesTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(targetName(info.param.target)) + "_"
                                 + damageName(info.param.damage);
                         });

} // namespace
