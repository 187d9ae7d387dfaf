/*
 * Keeps SMTP passwords either in the desktop keyring or in this process's memory, behind one
 * interface and under the same keys. The keyring store starts a QtKeychain job per operation and
 * waits for it through runJob, so its calls look synchronous. Its first call probes the keyring,
 * and the later ones rely on that answer.
 */
#include "PasswordStore.h"

#include "MailSender.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace mail {

namespace {

// A keyring that has not answered in this time counts as none.
constexpr int kKeyringWaitMs = 15000;

// Starts the job and waits for it in a local event loop; false when the
// keyring did not answer in time (the job then frees itself when it ends).
bool runJob(QKeychain::Job* job)
{
    // The job has to outlive its finished signal, as the callers read its error and data
    // afterwards.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finished inside start() has already called quit, which does nothing before exec;
    // entering the loop then would wait for the timer. User input is held back so that no click
    // starts something else meanwhile.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
    }
    return finished;
}

std::unique_ptr<PasswordStore>& installed()
{
    static std::unique_ptr<PasswordStore> store;
    return store;
}

} // namespace

QString secretKey(const QString& host, const QString& user)
{
    return QStringLiteral("smtp:") + user + QLatin1Char('@') + host.trimmed().toLower();
}

std::optional<QString> MemoryPasswordStore::read(const QString& host, const QString& user)
{
    const auto it = secrets_.constFind(secretKey(host, user));
    if (!available_ || it == secrets_.constEnd())
        return std::nullopt;
    return *it;
}

void MemoryPasswordStore::write(const QString& host, const QString& user, const QString& password)
{
    if (!available_)
        throw Error(QStringLiteral("Heslo nemožno uložiť: kľúčenka nie je dostupná."), Error::Kind::Other);
    secrets_.insert(secretKey(host, user), password);
}

void MemoryPasswordStore::remove(const QString& host, const QString& user)
{
    secrets_.remove(secretKey(host, user));
}

KeychainPasswordStore::KeychainPasswordStore(const QString& service) : service_(service) {}

bool KeychainPasswordStore::available()
{
    // Asked once per object, so a silent keyring costs one wait and not one per call; one that
    // starts later isn't noticed.
    if (!available_) {
        QKeychain::ReadPasswordJob job(service_);
        job.setKey(QStringLiteral("smtp:probe"));
        // EntryNotFound is as good as success here: the keyring did answer.
        available_ = runJob(&job)
            && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
    }
    return *available_;
}

std::optional<QString> KeychainPasswordStore::read(const QString& host, const QString& user)
{
    if (!available())
        return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(secretKey(host, user));
    if (!runJob(job))
        return std::nullopt;
    // Taken over only after runJob returned true; after a timeout the job frees itself.
    std::unique_ptr<QKeychain::ReadPasswordJob> owned(job);
    if (job->error() != QKeychain::NoError)
        return std::nullopt;
    return job->textData();
}

void KeychainPasswordStore::write(const QString& host, const QString& user, const QString& password)
{
    if (!available())
        throw Error(QStringLiteral("Heslo nemožno uložiť: kľúčenka nie je dostupná."), Error::Kind::Other);
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(secretKey(host, user));
    job->setTextData(password);
    if (!runJob(job))
        throw Error(QStringLiteral("Heslo nemožno uložiť: kľúčenka neodpovedá."), Error::Kind::Other);
    std::unique_ptr<QKeychain::WritePasswordJob> owned(job);
    if (job->error() != QKeychain::NoError)
        throw Error(QStringLiteral("Heslo nemožno uložiť do kľúčenky: ") + job->errorString(), Error::Kind::Other);
}

void KeychainPasswordStore::remove(const QString& host, const QString& user)
{
    if (!available())
        return;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(secretKey(host, user));
    if (runJob(job))
        delete job;
}

PasswordStore& passwordStore()
{
    // A reference into the unique_ptr, so the assignment below installs the store for later calls.
    auto& store = installed();
    if (!store)
        store = std::make_unique<KeychainPasswordStore>();
    return *store;
}

std::unique_ptr<PasswordStore> setPasswordStore(std::unique_ptr<PasswordStore> store)
{
    // The caller gets ownership, null if no store was in place. References from passwordStore()
    // stay valid only as long as that object lives.
    auto previous = std::move(installed());
    installed() = std::move(store);
    return previous;
}

MemoryPasswordStore& sessionPasswords()
{
    static MemoryPasswordStore store;
    return store;
}

} // namespace mail
