/*
 * Loads or creates the secret key that signs stored sessions. get accepts only exactly 64
 * lowercase hex digits; a file holding anything else is replaced by a fresh random key, so every
 * session signed with the old key stops verifying. discard deletes the file, so the next get
 * creates a new key.
 */
#include "accounts/session_key.h"

#include "util/paths.h"

#include <QFile>
#include <QRandomGenerator>

#include <array>
#include <stdexcept>

namespace velmora {

namespace {
constexpr int kKeyBytes = 32;

bool isHexKey(const QByteArray& text)
{
    if (text.size() != 2 * kKeyBytes)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }
} // namespace

QString SessionKey::path() { return Paths::appSupportDir() + QStringLiteral("/session.key"); }

QByteArray SessionKey::get()
{
    const QString file = path();
    {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly)) {
            // Reading 64 digits plus one byte lets a trailing newline pass trimming, while a 65th
            // digit makes the size check fail.
            const QByteArray text = in.read(2 * kKeyBytes + 1).trimmed();
            if (isHexKey(text))
                return QByteArray::fromHex(text);
        } else if (in.exists()) {
            fail(QStringLiteral("clé de session illisible (%1)").arg(in.errorString()));
        }
    }

    std::array<quint32, kKeyBytes / sizeof(quint32)> words;
    QRandomGenerator::system()->generate(words.begin(), words.end());
    const QByteArray key(reinterpret_cast<const char*>(words.data()), kKeyBytes);
    if (QFile::exists(file) && !QFile::remove(file))
        fail(QStringLiteral("clé de session impossible à remplacer"));
    QFile out(file);
    // NewOnly fails if the file reappeared after the removal, rather than writing into it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("clé de session impossible à créer (%1)").arg(out.errorString()));
    const QByteArray text = key.toHex();
    if (out.write(text) != text.size() || !out.flush()) {
        out.close();
        // The partial file is removed so that no short key is left behind.
        QFile::remove(file);
        fail(QStringLiteral("clé de session impossible à écrire"));
    }
    return key;
}

// True as well when there was no file to remove.
bool SessionKey::discard() { return !QFile::exists(path()) || QFile::remove(path()); }

} // namespace velmora
