/*
 * Writes JSON tokens straight into a caller-owned byte buffer in the order the calls arrive. Every
 * key and value first calls separate, which uses m_first and m_afterKey to decide whether a comma
 * is due: none right after a key, none before the first item of an object or array, and one before
 * each later sibling. Keys, cached keys and strings all go through appendString, which escapes
 * only the bytes that JSON requires.
 */
#include "util/json_writer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace velmora {

JsonWriter::JsonWriter(QByteArray* out)
    : m_out(out)
{
}

void JsonWriter::separate()
{
    // A value right after its key is joined by the colon already written, so it gets no comma and
    // m_first stays as it is.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first)
        m_out->append(',');
    m_first = false;
}

void JsonWriter::beginObject()
{
    separate();
    m_out->append('{');
    m_first = true;
}

void JsonWriter::endObject()
{
    // The closed container counts as one value at its parent's level, so the next sibling gets a
    // comma: beginObject, key a, integer 1, endObject, then beginObject gives {"a":1},{.
    m_out->append('}');
    m_first = false;
}

void JsonWriter::beginArray()
{
    separate();
    m_out->append('[');
    m_first = true;
}

void JsonWriter::endArray()
{
    m_out->append(']');
    m_first = false;
}

void JsonWriter::key(const QString& name)
{
    separate();
    appendString(*m_out, name);
    m_out->append(':');
    // The colon is written now; the flag tells the next value not to add a comma.
    m_afterKey = true;
}

void JsonWriter::key(const char* latin1Name) { key(QString::fromLatin1(latin1Name)); }

void JsonWriter::rawKey(const QByteArray& encoded)
{
    separate();
    m_out->append(encoded);
    m_afterKey = true;
}

void JsonWriter::null()
{
    separate();
    m_out->append("null", 4);
}

void JsonWriter::boolean(bool value)
{
    separate();
    if (value)
        m_out->append("true", 4);
    else
        m_out->append("false", 5);
}

void JsonWriter::integer(qint64 value)
{
    separate();
    char buf[24];
    // 24 bytes hold the longest qint64 text, which is 20 characters with its sign.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    m_out->append(buf, res.ptr - buf);
}

void JsonWriter::real(double value)
{
    if (!std::isfinite(value)) {
        null();
        return;
    }
    separate();
    char buf[40];
    // to_chars without a format gives the shortest text that reads back exactly, which for 3.0 is
    // just 3.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const qsizetype n = res.ptr - buf;
    m_out->append(buf, n);
    // Scans for a point or an exponent, either of which already makes the text read as a real.
    bool plain = true;
    for (qsizetype i = 0; i < n; ++i)
        if (buf[i] == '.' || buf[i] == 'e')
            plain = false;
    if (plain)
        m_out->append(".0", 2); // stays a real when read back
}

void JsonWriter::string(const QString& value)
{
    separate();
    appendString(*m_out, value);
}

void JsonWriter::value(const QVariant& value)
{
    if (value.isNull()) {
        null();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        integer(value.toLongLong());
        return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Unsigned values above the qint64 maximum are written as reals, so they keep their
        // magnitude but may lose their lowest digits.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            real(value.toDouble());
        else
            integer(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        real(value.toDouble());
        return;
    case QMetaType::Bool:
        boolean(value.toBool());
        return;
    case QMetaType::QByteArray:
        // Byte arrays are decoded as UTF-8 and written as strings.
        string(QString::fromUtf8(value.toByteArray()));
        return;
    default:
        // Any other type, such as a date or a string, is written as its QVariant text form.
        string(value.toString());
        return;
    }
}

void JsonWriter::rawValue(const QByteArray& json)
{
    separate();
    m_out->append(json);
}

QByteArray JsonWriter::encodedKey(const QString& name)
{
    QByteArray out;
    appendString(out, name);
    out.append(':');
    return out;
}

void JsonWriter::appendString(QByteArray& out, const QString& value)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = value.toUtf8();
    out.reserve(out.size() + utf8.size() + 2);
    out.append('"');
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    const char* run = p; // start of the bytes not yet copied
    for (; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes at or above 0x20 other than quote and backslash, including every byte of a
        // multi-byte UTF-8 character, are copied in runs rather than one at a time.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default: {
            const char esc[6] = { '\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF] };
            out.append(esc, 6);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

} // namespace velmora
