#pragma once
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace mail {

// Where the SMTP passwords are kept: one secret per server and user name,
// never in a file.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;

    // False when no keyring answers; nothing is kept then.
    virtual bool available() = 0;
    // The stored password; none when nothing is stored or no keyring answers.
    virtual std::optional<QString> read(const QString& host, const QString& user) = 0;
    // Throws mail::Error when the keyring refuses it.
    virtual void write(const QString& host, const QString& user, const QString& password) = 0;
    // Nothing when there is none.
    virtual void remove(const QString& host, const QString& user) = 0;
};

// Kept in this process only: the session's memory where no keyring answers,
// and the tests' stand-in for a keyring.
class MemoryPasswordStore : public PasswordStore {
public:
    explicit MemoryPasswordStore(bool available = true) : available_(available) {}

    bool available() override { return available_; }
    std::optional<QString> read(const QString& host, const QString& user) override;
    void write(const QString& host, const QString& user, const QString& password) override;
    void remove(const QString& host, const QString& user) override;
    void clear() { secrets_.clear(); }
    int size() const { return static_cast<int>(secrets_.size()); }

private:
    bool available_;
    QHash<QString, QString> secrets_;
};

// The desktop keyring through QtKeychain (the Secret Service on Linux).
// Never falls back to a file. Main thread only: it waits for the keyring in
// a local event loop.
class KeychainPasswordStore : public PasswordStore {
public:
    explicit KeychainPasswordStore(const QString& service = QStringLiteral("Marlit2014"));

    bool available() override;
    std::optional<QString> read(const QString& host, const QString& user) override;
    void write(const QString& host, const QString& user, const QString& password) override;
    void remove(const QString& host, const QString& user) override;

private:
    QString service_;
    std::optional<bool> available_;
};

// The key of a secret: the user name and the server, lower-cased server.
QString secretKey(const QString& host, const QString& user);

// The store the program uses: the keyring unless another was set.
PasswordStore& passwordStore();
// Replaces it (tests); null puts the keyring back. Returns the previous one.
std::unique_ptr<PasswordStore> setPasswordStore(std::unique_ptr<PasswordStore> store);
// Passwords typed in this session where no keyring answers; gone with the
// process.
MemoryPasswordStore& sessionPasswords();

} // namespace mail
