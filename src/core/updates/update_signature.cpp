/*
 * Verifies a libsodium Ed25519 detached signature over a 32-byte digest. The key is the build's
 * public key unless setPublicKey replaced it. Every hex input is first converted to bytes of its
 * exact expected length, and any mismatch returns false.
 */
#include "updates/update_signature.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

#include <optional>

namespace velmora::update_signature {

namespace {
// Holds the key given to setPublicKey. With no value, publicKey() falls back to the key the
// program was built with.
std::optional<QString>& overridden()
{
    static std::optional<QString> value;
    return value;
}

// The bytes of a hexadecimal text of exactly size bytes; empty otherwise.
QByteArray bytes(const QString& hex, int size)
{
    static const QRegularExpression re(QStringLiteral("\\A[0-9A-Fa-f]*\\z"));
    // A 64-character key or digest and a 128-character signature pass this check. Any other length
    // or a non-hex character yields an empty array, which verify refuses.
    if (hex.size() != 2 * size || !re.match(hex).hasMatch())
        return {};
    return QByteArray::fromHex(hex.toLatin1());
}
} // namespace

QString publicKey() { return overridden().value_or(QStringLiteral(VELMORA_UPDATE_PUBLIC_KEY)); }

void setPublicKey(const QString& hex) { overridden() = hex; }

void resetPublicKey() { overridden().reset(); }

bool isConfigured() { return !publicKey().isEmpty(); }

bool verify(const QString& sha256Hex, const QString& signatureHex)
{
    const QByteArray key = bytes(publicKey(), crypto_sign_PUBLICKEYBYTES);
    const QByteArray digest = bytes(sha256Hex, 32);
    const QByteArray signature = bytes(signatureHex, crypto_sign_BYTES);
    // The library is initialised before the check. A negative result from sodium_init fails the
    // verification.
    if (key.isEmpty() || digest.isEmpty() || signature.isEmpty() || sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(digest.constData()), std::size_t(digest.size()),
               reinterpret_cast<const unsigned char*>(key.constData()))
        == 0;
}

} // namespace velmora::update_signature
