/*
 * Wraps libsodium for Argon2id password hashes and their checks, random session tokens with the
 * digests that are stored in their place, and generated passwords. Every function here calls into
 * libsodium, so initialize has to succeed before any of them is used. prepareDecoy computes the
 * decoy hash once before serving, so the first login under an unknown name does not also pay for
 * building it.
 */
#include "credentials.h"

#include <sodium.h>

#include <stdexcept>

namespace velmora::server {

namespace {

std::string toHex(const unsigned char* bytes, size_t size)
{
    // sodium_bin2hex writes a terminating NUL, so the buffer gets one extra byte, which the resize
    // then drops: 32 bytes give exactly 64 characters.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.resize(size * 2);
    return out;
}

const std::string& decoyHash()
{
    static const std::string hash = Credentials::hashPassword(QStringLiteral("velmora-decoy"));
    return hash;
}

} // namespace

void Credentials::initialize()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium ne peut pas démarrer");
}

void Credentials::prepareDecoy() { decoyHash(); }

std::string Credentials::hashPassword(const QString& password)
{
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The output string holds the algorithm, its parameters and a fresh salt along with the hash,
    // which is why verifyPassword needs nothing but that string.
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("mémoire insuffisante pour le calcul du mot de passe");
    return out;
}

bool Credentials::verifyPassword(const std::string& hash, const QString& password)
{
    const QByteArray bytes = password.toUtf8();
    // Any non-zero result counts as a mismatch, so a malformed stored hash fails the check the
    // same way a wrong password does.
    return crypto_pwhash_str_verify(hash.c_str(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) == 0;
}

void Credentials::verifyAgainstNothing(const QString& password) { verifyPassword(decoyHash(), password); }

std::string Credentials::newToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return toHex(bytes, sizeof bytes);
}

std::string Credentials::tokenDigest(const std::string& token)
{
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    return toHex(digest, sizeof digest);
}

QString Credentials::newPassword(int length)
{
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return out;
}

} // namespace velmora::server
