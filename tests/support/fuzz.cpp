/*
 * Damages a JSON text with one to four random edits. Every choice comes from the caller's
 * generator, so a given seed reproduces the same bytes.
 */
#include "support/fuzz.h"

namespace velmora::test {

namespace {
// Spliced in by edit 3: JSON punctuation and literals, numbers beyond double and 64-bit integer
// range, escapes and common keys.
const char* const kTokens[] = { "{", "}", "[", "]", ",", ":", "\"", "null", "true", "false", "0", "-1", "1e999", "1.5",
    "9223372036854775808", "\"\\u0000\"", "\"\\ud800\"", "\"x\"", "{}", "[]", "\"id\"", "\"data\"", "\"nom\"", "\xff\xfe", "\\" };
} // namespace

QByteArray mutateJson(const QByteArray& valid, QRandomGenerator& random)
{
    QByteArray out = valid;
    const int edits = 1 + random.bounded(4);
    for (int e = 0; e < edits; ++e) {
        // After a cut to length 0 the position falls back to 0, so inserts still work and byte
        // edits are skipped.
        const qsizetype at = out.isEmpty() ? 0 : random.bounded(int(out.size()));
        switch (random.bounded(7)) {
        case 0: // flip a byte
            if (!out.isEmpty())
                out[at] = char(random.bounded(256));
            break;
        case 1: // cut
            out.truncate(at);
            break;
        case 2: // drop a stretch
            // Removes up to 15 bytes; remove() stops at the end of the data.
            out.remove(at, random.bounded(16));
            break;
        case 3: // splice a token
            out.insert(at, kTokens[random.bounded(int(std::size(kTokens)))]);
            break;
        case 4: // repeat a stretch
            // Copies up to 63 bytes starting at the position and inserts them there, doubling that
            // stretch.
            out.insert(at, out.mid(at, random.bounded(64)));
            break;
        case 5: // deep nesting
            // Up to 2999 opening brackets in one edit.
            out.insert(at, QByteArray(random.bounded(3000), '['));
            break;
        default: // swap two bytes
            if (out.size() > 1)
                std::swap(out[at], out[random.bounded(int(out.size()))]);
        }
    }
    return out;
}

} // namespace velmora::test
