#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The random secret that keys the proof of the stored session: 32 bytes from the system's
// secure generator, kept as hexadecimal text in "session.key" of the application support
// folder, readable and writable by its owner only. Without it the preferences cannot be
// checked against a guessed password, nor a session be written by hand.
class SessionKey {
public:
    // The secret, created on first use (or when the file does not hold one). Throws
    // std::runtime_error when the file can be neither read nor written.
    static QByteArray get();
    // Deletes the file: every stored session stops verifying. False when it stays.
    static bool discard();
    static QString path();
};

} // namespace velmora
