/*
 * Creates, stores and loads the Ed25519 key pair that signs installers, through libsodium.
 * generate writes the secret key first, owner-only, then the public key, each through writeNew,
 * which never overwrites and deletes a partly written file; when the public key fails, the secret
 * file is removed too. load turns the hex secret back into bytes held in m_secret. Temporary
 * copies and the object's own buffer are wiped on destruction and assignment. sign and
 * publicKeyHex both work from that one secret, so the public key comes from it rather than from
 * the .pub file.
 */
#include "signing_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::server {

namespace {
// Reads errno, so it must run before any later system call that can change errno; the write error
// text is built before close and unlink for that reason.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Writes text into a new file created with the given rights; fails when the file exists.
std::optional<QString> writeNew(const QString& path, const QByteArray& text, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the open itself fail on an existing path, even one created after the caller's
    // check. O_CLOEXEC keeps the descriptor out of child processes. The mode applies only at
    // creation, minus the umask.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return QStringLiteral("écriture impossible de %1: %2").arg(path, systemError());
    qsizetype written = 0;
    // write may accept fewer bytes than asked, so the loop resumes at the offset it has reached,
    // and retries a call cut short by a signal.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write also counts as a failure, so the loop cannot spin. The partial file is
        // unlinked so that a later O_EXCL create of the same path can succeed.
        if (n <= 0) {
            const QString error = QStringLiteral("écriture impossible de %1: %2").arg(path, systemError());
            ::close(fd);
            ::unlink(native.constData());
            return error;
        }
        written += n;
    }
    // fsync makes the key reach the disk before success is reported.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        return QStringLiteral("écriture impossible de %1: %2").arg(path, systemError());
    return std::nullopt;
}

QString hex(const unsigned char* bytes, size_t size)
{
    // Lowercase hex, two characters per byte: a 32-byte public key gives 64 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)).toHex());
}
} // namespace

QString SigningKey::secretPath(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("update-signing.key")); }

QString SigningKey::publicPath(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("update-signing.pub")); }

std::optional<QString> SigningKey::generate(const QString& dataDir, QString* publicHex)
{
    const QString secretFile = secretPath(dataDir);
    // Either file alone blocks generation, so a leftover half of a pair is never paired with a new
    // other half.
    if (QFileInfo::exists(secretFile) || QFileInfo::exists(publicPath(dataDir)))
        return QStringLiteral("une clé de signature existe déjà dans %1; elle n'est jamais remplacée (les postes compilés "
                              "avec elle refuseraient les mises à jour signées par une autre)")
            .arg(dataDir);
    if (!QFileInfo::exists(dataDir)) {
        if (!QDir().mkpath(dataDir))
            return QStringLiteral("impossible de créer le dossier %1").arg(dataDir);
        // Only a folder created here is made owner-only; an existing folder keeps its rights, and
        // parents made by mkpath keep the defaults.
        QFile::setPermissions(dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    // The 64-byte secret becomes 128 hex characters plus a newline; the raw bytes are wiped as
    // soon as this text exists.
    QByteArray secretText = QByteArray(reinterpret_cast<const char*>(sk), sizeof sk).toHex() + '\n';
    sodium_memzero(sk, sizeof sk);
    const std::optional<QString> secretError = writeNew(secretFile, secretText, S_IRUSR | S_IWUSR);
    sodium_memzero(secretText.data(), size_t(secretText.size()));
    if (secretError)
        return secretError;
    const QString pub = hex(pk, sizeof pk);
    if (const std::optional<QString> error
        = writeNew(publicPath(dataDir), pub.toLatin1() + '\n', S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH)) {
        // Without this, the secret file left behind would make every later generate refuse with
        // "exists", yet there would be no public key.
        QFile::remove(secretFile);
        return error;
    }
    *publicHex = pub;
    return std::nullopt;
}

std::optional<SigningKey> SigningKey::load(const QString& dataDir, QString* error)
{
    QFile file(secretPath(dataDir));
    if (!file.exists()) {
        *error = QStringLiteral("aucune clé de signature dans %1: créez-en une avec « velmora-server keygen »").arg(dataDir);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("lecture impossible de %1: %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    // Reads at most 4096 bytes. trimmed drops the newline written by generate, so a valid file
    // decodes to exactly the 64 bytes checked below.
    QByteArray text = file.read(4096).trimmed();
    QByteArray secret = QByteArray::fromHex(text);
    sodium_memzero(text.data(), size_t(text.size()));
    if (secret.size() != qsizetype(crypto_sign_SECRETKEYBYTES)) {
        sodium_memzero(secret.data(), size_t(secret.size()));
        *error = QStringLiteral("clé de signature illisible: %1").arg(file.fileName());
        return std::nullopt;
    }
    // The key takes its own copy, so the local buffer can be wiped before returning.
    SigningKey key(secret);
    sodium_memzero(secret.data(), size_t(secret.size()));
    return key;
}

// Building from constData and size gives each key its own buffer rather than Qt's shared one, so
// the wipe in the destructor clears memory held by this object alone.
SigningKey::SigningKey(const QByteArray& secret)
    : m_secret(secret.constData(), secret.size())
{
}

SigningKey::SigningKey(const SigningKey& other)
    : m_secret(other.m_secret.constData(), other.m_secret.size())
{
}

SigningKey& SigningKey::operator=(const SigningKey& other)
{
    if (this != &other) {
        // The old secret is zeroed before its buffer is released.
        sodium_memzero(m_secret.data(), size_t(m_secret.size()));
        m_secret = QByteArray(other.m_secret.constData(), other.m_secret.size());
    }
    return *this;
}

SigningKey::~SigningKey() { sodium_memzero(m_secret.data(), size_t(m_secret.size())); }

QString SigningKey::sign(const QByteArray& digest) const
{
    unsigned char signature[crypto_sign_BYTES];
    // The digest is signed exactly as given, with no hashing of its own; the 64-byte signature
    // becomes 128 hex characters.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(digest.constData()),
        static_cast<unsigned long long>(digest.size()), reinterpret_cast<const unsigned char*>(m_secret.constData()));
    return hex(signature, sizeof signature);
}

QString SigningKey::publicKeyHex() const
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    // An Ed25519 secret key in libsodium holds its public key, which this call extracts.
    crypto_sign_ed25519_sk_to_pk(pk, reinterpret_cast<const unsigned char*>(m_secret.constData()));
    return hex(pk, sizeof pk);
}

} // namespace velmora::server
