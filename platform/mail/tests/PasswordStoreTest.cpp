/*
 * Checks the in-memory password store and the exchange of the store the program uses. Secrets are
 * written, read and removed by server and user, and a store made unavailable must refuse to write.
 * The exchange hands back the store used before, which has to be installed again because
 * passwordStore() is shared by whoever calls it.
 */
#include "MailSender.h"
#include "PasswordStore.h"

#include <gtest/gtest.h>

namespace {

// One secret per server and user; the server's name in any case is the same.
TEST(MemoryPasswordStore, KeepsOneSecretPerHostAndUser)
{
    mail::MemoryPasswordStore store;
    store.write(QStringLiteral("smtp.firma.sk"), QStringLiteral("a@firma.sk"), QStringLiteral("heslo A"));
    store.write(QStringLiteral("smtp.firma.sk"), QStringLiteral("b@firma.sk"), QStringLiteral("heslo B"));
    store.write(QStringLiteral("mail.iny.sk"), QStringLiteral("a@firma.sk"), QStringLiteral("heslo C"));

    // The space after the name is ignored as well as the case.
    EXPECT_EQ(store.read(QStringLiteral("SMTP.Firma.sk "), QStringLiteral("a@firma.sk")), QStringLiteral("heslo A"));
    EXPECT_EQ(store.read(QStringLiteral("smtp.firma.sk"), QStringLiteral("b@firma.sk")), QStringLiteral("heslo B"));
    EXPECT_EQ(store.read(QStringLiteral("mail.iny.sk"), QStringLiteral("a@firma.sk")), QStringLiteral("heslo C"));
    EXPECT_FALSE(store.read(QStringLiteral("mail.iny.sk"), QStringLiteral("b@firma.sk")).has_value());

    store.remove(QStringLiteral("smtp.firma.sk"), QStringLiteral("a@firma.sk"));
    EXPECT_FALSE(store.read(QStringLiteral("smtp.firma.sk"), QStringLiteral("a@firma.sk")).has_value());
    // Three were written and one removed; the same user's secret at the other server stays.
    EXPECT_EQ(store.size(), 2);
}

TEST(MemoryPasswordStore, AStoreThatIsNotThereKeepsNothing)
{
    mail::MemoryPasswordStore store(false);
    EXPECT_FALSE(store.available());
    // A write must fail loudly, or the caller would believe the password was kept; a read just
    // finds nothing.
    EXPECT_THROW(store.write(QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p")), mail::Error);
    EXPECT_FALSE(store.read(QStringLiteral("h"), QStringLiteral("u")).has_value());
    EXPECT_EQ(store.size(), 0);
}

TEST(PasswordStore, TheInstalledStoreIsUsedUntilTheKeyringIsPutBack)
{
    auto own = std::make_unique<mail::MemoryPasswordStore>();
    // Taken before the move, which leaves own null.
    mail::PasswordStore* raw = own.get();
    auto previous = mail::setPasswordStore(std::move(own));
    EXPECT_EQ(&mail::passwordStore(), raw);
    mail::setPasswordStore(std::move(previous));
    EXPECT_NE(&mail::passwordStore(), raw);
}

} // namespace
