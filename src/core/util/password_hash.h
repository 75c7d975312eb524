#pragma once

#include <QString>

#include <cstddef>

// Desktop password digests. New digests are Argon2id strings (salted, slow, with their own
// parameters); a plain SHA-256 digest in lower-case hexadecimal, as older files and restored
// backups hold, is still accepted and replaced at the account's next successful login.
namespace velmora::password_hash {

struct Cost {
    unsigned long long ops = 0;
    std::size_t memoryBytes = 0;
};

// Two passes over 19 MiB: the smallest Argon2id setting commonly recommended for passwords.
Cost defaultCost();
Cost cost();
// Tests lower the cost so that making accounts stays fast; resetCost() goes back to the default.
void setCost(const Cost& cost);
void resetCost();

// An Argon2id string for password, with a new random salt. Throws std::runtime_error when the
// hashing fails (not enough memory).
QString hash(const QString& password);
// Whether password matches stored, in either form; false for anything else.
bool verify(const QString& stored, const QString& password);

bool isArgon2id(const QString& text);
bool isLegacyDigest(const QString& text); // 64 lower-case hexadecimal characters
bool isStoredForm(const QString& text); // either of the two
// The older form: the SHA-256 of the UTF-8 bytes, lower-case hexadecimal.
QString legacyDigest(const QString& password);

} // namespace velmora::password_hash
