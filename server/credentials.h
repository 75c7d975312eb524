#pragma once

#include <QString>

#include <string>

namespace velmora::server {

// Password hashing (Argon2id through libsodium) and session tokens.
class Credentials {
public:
    static void initialize(); // throws std::runtime_error when libsodium cannot start

    static std::string hashPassword(const QString& password); // salted, slow; throws on failure
    static bool verifyPassword(const std::string& hash, const QString& password);
    // Spends the time of one verification, so an unknown name answers as slowly as a known one.
    static void verifyAgainstNothing(const QString& password);
    static void prepareDecoy(); // computes the hash verifyAgainstNothing uses, before serving

    static std::string newToken(); // 256 random bits, hexadecimal
    static std::string tokenDigest(const std::string& token); // what the store keeps
    static QString newPassword(int length = 16); // for --generate-password
};

} // namespace velmora::server
