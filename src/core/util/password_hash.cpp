/*
 * Hashes passwords with libsodium's crypto_pwhash_str at a cost that tests may lower. It checks a
 * typed password against either that stored text or an older unsalted SHA-256 hex digest. verify
 * picks the check from the stored text's form alone, and any other form fails.
 */
#include "util/password_hash.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <sodium.h>

#include <optional>
#include <stdexcept>

namespace velmora::password_hash {

namespace {
void ensureSodium()
{
    // sodium_init runs only once and its outcome is kept, so after a failed start every later call
    // throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium n'a pas pu démarrer");
}

std::optional<Cost>& overridden()
{
    static std::optional<Cost> value;
    return value;
}
} // namespace

// Two passes over 19 MiB of memory.
Cost defaultCost() { return Cost { 2, std::size_t(19) << 20 }; }

Cost cost() { return overridden().value_or(defaultCost()); }

void setCost(const Cost& c) { overridden() = c; }

void resetCost() { overridden().reset(); }

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    const Cost c = cost();
    char out[crypto_pwhash_STRBYTES];
    // The text written into out ends with a zero byte, where fromLatin1 below stops.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), c.ops, c.memoryBytes) != 0)
        throw std::runtime_error("calcul de l'empreinte du mot de passe impossible (mémoire insuffisante)");
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& password)
{
    const QByteArray utf8 = password.toUtf8();
    if (isArgon2id(stored)) {
        ensureSodium();
        const QByteArray text = stored.toLatin1();
        // The cost is read from the stored text itself, so hashes made before setCost changed the
        // cost still verify.
        return crypto_pwhash_str_verify(text.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) == 0;
    }
    if (isLegacyDigest(stored)) {
        ensureSodium();
        const QByteArray expected = stored.toLatin1();
        const QByteArray actual = legacyDigest(password).toLatin1();
        // Both sides are 64 lowercase hex characters, so the constant-time comparison covers the
        // whole digest.
        return sodium_memcmp(expected.constData(), actual.constData(), std::size_t(expected.size())) == 0;
    }
    return false;
}

bool isArgon2id(const QString& text)
{
    // "$argon2id$v=19$m=...,t=...,p=...$salt$hash" as libsodium writes it: a 16-byte salt and a
    // 32-byte hash in unpadded base64.
    static const QRegularExpression re(
        QStringLiteral("\\A\\$argon2id\\$v=[0-9]+\\$m=[0-9]+,t=[0-9]+,p=[0-9]+\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}\\z"));
    // The length check keeps the text shorter than libsodium's buffer size for a stored hash.
    return text.size() < qsizetype(crypto_pwhash_STRBYTES) && re.match(text).hasMatch();
}

bool isLegacyDigest(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    return re.match(text).hasMatch();
}

bool isStoredForm(const QString& text) { return isArgon2id(text) || isLegacyDigest(text); }

QString legacyDigest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace velmora::password_hash
