#pragma once

#include <QString>

// The publisher's signature of an installer: Ed25519 over the installer's raw 32-byte SHA-256
// digest, made by "velmora-server publish" with the key of "velmora-server keygen".
namespace velmora::update_signature {

// The publisher's public key as 64 hexadecimal characters: the one the program was built with
// (CMake option VELMORA_UPDATE_PUBLIC_KEY), unless one was set. Empty: updates are not signed.
QString publicKey();
void setPublicKey(const QString& hex);
void resetPublicKey();
bool isConfigured();

// Whether signatureHex (128 hexadecimal characters) is the publisher's signature of the digest
// sha256Hex (64 hexadecimal characters, either case). False for any malformed input and when no
// key is configured.
bool verify(const QString& sha256Hex, const QString& signatureHex);

} // namespace velmora::update_signature
