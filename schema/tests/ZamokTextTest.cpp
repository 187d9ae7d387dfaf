#include "OrganizacieU.h"

#include "SharedFileLock.h"

#include <gtest/gtest.h>

#include <cerrno>

// What the user reads of a lock file that cannot be used: a link met on
// the way to it is told by the rule's own sentence and code, whatever
// the lock file's own errno; the lock file itself by its sentence, the
// consequence and the way to mend it, with 076.
TEST(ZamokText, ALinkOnTheWayIsToldByTheRulesSentenceTheFileItselfByItsOwn)
{
    const QString zamok = QStringLiteral("/srv/ucto/Database/Ver10/12345678.zamok");
    const platform::LockFileError odkaz(QStringLiteral("/srv/ucto/Database/Ver10 je odkaz na iné miesto. Odstráňte ho."),
                                        QStringLiteral("078"), zamok, ELOOP, QStringLiteral("/srv/ucto/Database/Ver10"));
    EXPECT_EQ(organizacie::textZamku(odkaz, QStringLiteral("organizácia sa preto neotvorila")),
              QStringLiteral("/srv/ucto/Database/Ver10 je odkaz na iné miesto. Odstráňte ho. Organizácia sa preto "
                             "neotvorila."));
    EXPECT_EQ(organizacie::kodZamku(odkaz), QStringLiteral("078"));

    const platform::LockFileError vlastny(QStringLiteral("Cannot open"), zamok, ELOOP);
    const QString text = organizacie::textZamku(vlastny, QStringLiteral("organizácia sa preto neotvorila"));
    EXPECT_TRUE(text.startsWith(organizacie::zamokSaNedaOtvorit(vlastny)
                                + QStringLiteral(", organizácia sa preto neotvorila. ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(organizacie::opravaZamku(ELOOP))) << text.toStdString();
    EXPECT_EQ(organizacie::kodZamku(vlastny), QStringLiteral("076"));
}
