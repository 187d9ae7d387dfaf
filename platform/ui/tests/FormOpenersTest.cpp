/*
 * Checks a process-wide table of named openers: setting, replacing, removing and opening by name,
 * and the changed signal that goes with them. The tests share the single registry, so the fixture
 * hands out prefixed names and takes them out again after each test. A ChangeLog, created at the
 * point where counting should begin, gathers the names carried by changed. A test then compares
 * the whole list at its end, so that a missing and an extra announcement both fail.
 */
#include "FormOpeners.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// The registry is one per process: each test uses its own names and leaves
// none behind.
class FormOpenersTest : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone. Openers that captured them by reference are
    // still registered until here, so nothing may open them in between. Names never set or already
    // removed are harmless, as removing an absent name does nothing.
    void TearDown() override
    {
        for (const QString& name : names)
            registry.remove(name);
    }

    // Notes the name for TearDown as well as building it: name("a") gives "FormOpenersTest.a". A
    // name put into the registry without this call would stay for the tests that follow.
    QString name(const char* n)
    {
        const QString full = QStringLiteral("FormOpenersTest.") + QLatin1String(n);
        names << full;
        return full;
    }

    FormOpeners& registry = FormOpeners::instance();
    QStringList names;
};

// The names announced by changed while it lives.
class ChangeLog {
public:
    explicit ChangeLog(FormOpeners& registry)
        : connection_(QObject::connect(&registry, &FormOpeners::changed,
                                       [this](const QString& name) { names_ << name; }))
    {
    }
    // The connection captures this and has no context object, so Qt would not end it by itself.
    // TearDown's removals emit changed after the log is gone and would then write into a dead
    // object.
    ~ChangeLog() { QObject::disconnect(connection_); }
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    const QStringList& names() const { return names_; }

private:
    // Declared before connection_ so that the list exists before the slot can append to it.
    QStringList names_;
    QMetaObject::Connection connection_;
};

} // namespace

TEST_F(FormOpenersTest, OneRegistryPerProcess)
{
    EXPECT_EQ(&FormOpeners::instance(), &registry);
}

TEST_F(FormOpenersTest, SetReplaceAndRemoveAreEachAnnouncedOnce)
{
    const QString a = name("a");
    ChangeLog spy(registry);

    EXPECT_FALSE(registry.has(a));
    EXPECT_FALSE(registry.opener(a));

    registry.set(a, [](QWidget*, const QStringList&) { return FormResult{{QStringLiteral("v"), 1}}; });
    EXPECT_TRUE(registry.has(a));
    EXPECT_EQ(registry.open(a, nullptr).value(QStringLiteral("v")).toInt(), 1);

    // A second set replaces the first.
    registry.set(a, [](QWidget*, const QStringList&) { return FormResult{{QStringLiteral("v"), 2}}; });
    EXPECT_TRUE(registry.has(a));
    // Fatal, because the next line calls the opener and an empty one cannot be called.
    ASSERT_TRUE(registry.opener(a));
    EXPECT_EQ(registry.opener(a)(nullptr, {}).value(QStringLiteral("v")).toInt(), 2);

    registry.remove(a);
    EXPECT_FALSE(registry.has(a));
    // Removing what is not there changes nothing and says nothing.
    registry.remove(a);

    // One entry each for the first set, the replacing set and the first remove.
    EXPECT_EQ(spy.names(), (QStringList{a, a, a}));
}

TEST_F(FormOpenersTest, AnEmptyOpenerRemovesTheName)
{
    const QString a = name("empty");
    registry.set(a, [](QWidget*, const QStringList&) { return FormResult{}; });
    // Begun after the first set, so the one entry expected below comes from the empty opener.
    ChangeLog spy(registry);

    registry.set(a, FormOpener());
    EXPECT_FALSE(registry.has(a));
    registry.set(a, nullptr); // nothing to remove any more
    EXPECT_EQ(spy.names(), QStringList{a});
}

TEST_F(FormOpenersTest, OpenPassesOwnerAndArgsAndReturnsTheOpenersResult)
{
    const QString picker = name("picker");
    QWidget owner;
    QWidget* seenOwner = nullptr;
    QStringList seenArgs;
    registry.set(picker, [&](QWidget* o, const QStringList& args) {
        seenOwner = o;
        seenArgs = args;
        return FormResult{{QStringLiteral("VarSymb"), QStringLiteral("2024010")}, {QStringLiteral("ID"), 10}};
    });

    const FormResult result = registry.open(picker, &owner, {QStringLiteral("50"), QStringLiteral("7")});
    EXPECT_EQ(seenOwner, &owner);
    EXPECT_EQ(seenArgs, (QStringList{QStringLiteral("50"), QStringLiteral("7")}));
    EXPECT_EQ(result.value(QStringLiteral("VarSymb")).toString(), QStringLiteral("2024010"));
    EXPECT_EQ(result.value(QStringLiteral("ID")).toInt(), 10);

    // No args: an empty list.
    registry.open(picker, nullptr);
    // seenOwner still held &owner from the first call, so a null here shows that the opener ran
    // again.
    EXPECT_EQ(seenOwner, nullptr);
    EXPECT_TRUE(seenArgs.isEmpty());
}

TEST_F(FormOpenersTest, OpenOfAnUnknownNameReturnsEmptyAndCallsNothing)
{
    const QString known = name("known");
    const QString unknown = name("unknown");
    int calls = 0;
    registry.set(known, [&](QWidget*, const QStringList&) {
        ++calls;
        return FormResult{{QStringLiteral("x"), 1}};
    });
    ChangeLog spy(registry);

    EXPECT_TRUE(registry.open(unknown, nullptr, {QStringLiteral("a")}).isEmpty());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(registry.has(unknown));
    EXPECT_TRUE(spy.names().isEmpty());
}

TEST_F(FormOpenersTest, AnOpenerMayRemoveItselfWhileItRuns)
{
    const QString once = name("once");
    int calls = 0;
    // The name is captured by value, while calls refers to the test's local. The remove drops the
    // registered opener while this body is still running, and the result must still reach the
    // caller of open.
    registry.set(once, [&, once](QWidget*, const QStringList&) {
        ++calls;
        FormOpeners::instance().remove(once);
        return FormResult{{QStringLiteral("done"), true}};
    });
    EXPECT_TRUE(registry.open(once, nullptr).value(QStringLiteral("done")).toBool());
    EXPECT_FALSE(registry.has(once));
    EXPECT_TRUE(registry.open(once, nullptr).isEmpty());
    EXPECT_EQ(calls, 1);
}
