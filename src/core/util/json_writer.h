#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace velmora {

// Streams compact JSON into a byte buffer, keys in the order they are written. Used where the
// order of keys matters or where a document is too large to build as a QJsonObject first.
// The caller writes a well-formed sequence; the writer only places the commas.
class JsonWriter {
public:
    explicit JsonWriter(QByteArray* out);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const QString& name);
    void key(const char* latin1Name);
    // A key already encoded with encodedKey(): skips the escaping of repeated column names.
    void rawKey(const QByteArray& encoded);

    void null();
    void boolean(bool value);
    void integer(qint64 value);
    void real(double value); // always with a decimal point or an exponent; not finite: null
    void string(const QString& value);
    // A database value: integer, real, text, boolean, null; bytes are written as UTF-8 text.
    void value(const QVariant& value);
    // Bytes that are already one JSON value.
    void rawValue(const QByteArray& json);

    static QByteArray encodedKey(const QString& name); // "name":
    static void appendString(QByteArray& out, const QString& value);

private:
    void separate();

    QByteArray* m_out;
    bool m_first = true; // no value yet at the current level
    bool m_afterKey = false;
};

} // namespace velmora
