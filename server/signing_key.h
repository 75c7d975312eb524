#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora::server {

// The publisher's Ed25519 key pair that signs published installers: the secret key, owner-only,
// in {data}/update-signing.key and the public key in {data}/update-signing.pub, both as
// hexadecimal text. Programs are built with the public key and refuse installers it does not
// verify. libsodium must be initialised (Credentials::initialize).
class SigningKey {
public:
    static QString secretPath(const QString& dataDir);
    static QString publicPath(const QString& dataDir);

    // Makes a new pair in dataDir (created owner-only when missing). Never replaces an existing
    // key: programs built with it would refuse every later update. Returns the error text, or
    // nothing with publicHex filled.
    static std::optional<QString> generate(const QString& dataDir, QString* publicHex);

    // The key of dataDir; nothing with error filled when there is none or it cannot be read.
    static std::optional<SigningKey> load(const QString& dataDir, QString* error);

    SigningKey(const SigningKey& other);
    SigningKey& operator=(const SigningKey& other);
    ~SigningKey();

    // The detached signature of the installer's raw 32-byte SHA-256 digest, hexadecimal.
    QString sign(const QByteArray& digest) const;
    QString publicKeyHex() const;

private:
    explicit SigningKey(const QByteArray& secret);
    QByteArray m_secret;
};

} // namespace velmora::server
