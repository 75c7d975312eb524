/*
 * Scans a stored creation body with a small tokenizer that only moves a position through the text.
 * It finds the top-level "backup_data" list and takes each entry's "table_name" string token and
 * "data" value as views into that text. spliceRestoreBody then joins them into
 * {"data":{name:rows,...}} with no unescaping or re-encoding. Any layout the scanner does not
 * expect gives no result, so the caller can decode the body instead.
 */
#include "restore_body.h"

#include <vector>

namespace velmora::server {

namespace {

// Reads a JSON text that is known to be well formed.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {
    }

    // Only the four JSON whitespace characters are skipped.
    void skipSpace()
    {
        while (m_pos < m_text.size()
            && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool take(char c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool at(char c)
    {
        skipSpace();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }
    // A string token, quotes included.
    std::optional<std::string_view> string()
    {
        skipSpace();
        if (m_pos >= m_text.size() || m_text[m_pos] != '"')
            return std::nullopt;
        // A backslash steps over two bytes, so an escaped quote does not end the token. A step
        // past the end is caught by the size check that follows.
        const size_t start = m_pos++;
        while (m_pos < m_text.size() && m_text[m_pos] != '"')
            m_pos += m_text[m_pos] == '\\' ? 2 : 1;
        if (m_pos >= m_text.size())
            return std::nullopt;
        ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    // Any value, as written.
    std::optional<std::string_view> value()
    {
        skipSpace();
        const size_t start = m_pos;
        if (m_pos >= m_text.size())
            return std::nullopt;
        const char first = m_text[m_pos];
        if (first == '"')
            return string();
        // Nesting is followed by depth alone. Quotes start string tokens, so brackets inside
        // strings are not counted. Bracket kinds are not paired, because the body is taken as
        // already valid JSON.
        if (first == '{' || first == '[') {
            int depth = 0;
            while (m_pos < m_text.size()) {
                const char c = m_text[m_pos];
                if (c == '"') {
                    if (!string())
                        return std::nullopt;
                    continue;
                }
                ++m_pos;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return m_text.substr(start, m_pos - start);
            }
            return std::nullopt;
        }
        // Numbers, true, false and null run up to a delimiter or whitespace; reading nothing means
        // there is no value.
        while (m_pos < m_text.size() && std::string_view(",]} \n\r\t").find(m_text[m_pos]) == std::string_view::npos)
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.substr(start, m_pos - start);
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// Both views point into the body given to spliceRestoreBody, so that body must outlive them.
struct Table {
    std::string_view name; // the string token
    std::string_view rows;
};

// The entries of the "backup_data" list; the scanner stands at its "[".
std::optional<std::vector<Table>> tables(Scanner& s)
{
    std::vector<Table> out;
    if (!s.take('['))
        return std::nullopt;
    // An empty list is accepted and later yields {"data":{}}.
    if (s.take(']'))
        return out;
    do {
        if (!s.take('{'))
            return std::nullopt;
        Table t;
        if (!s.at('}')) {
            do {
                const auto key = s.string();
                if (!key || !s.take(':'))
                    return std::nullopt;
                const auto value = s.value();
                if (!value)
                    return std::nullopt;
                // Keys are compared as raw tokens with their quotes, so a key written with escapes
                // does not match. Other keys are skipped, and a repeated key keeps its last value.
                if (*key == "\"table_name\"")
                    t.name = *value;
                else if (*key == "\"data\"")
                    t.rows = *value;
            } while (s.take(','));
        }
        // Each entry needs a string name and a list of rows; one entry without them rejects the
        // whole body.
        if (!s.take('}') || t.name.empty() || t.name.front() != '"' || t.rows.empty() || t.rows.front() != '[')
            return std::nullopt;
        out.push_back(t);
    } while (s.take(','));
    if (!s.take(']'))
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> spliceRestoreBody(std::string_view body)
{
    Scanner s(body);
    if (!s.take('{'))
        return std::nullopt;
    std::optional<std::vector<Table>> found;
    if (!s.at('}')) {
        do {
            const auto key = s.string();
            if (!key || !s.take(':'))
                return std::nullopt;
            // Other top-level keys are skipped by reading their values; a repeated "backup_data"
            // keeps the last list.
            if (*key == "\"backup_data\"") {
                found = tables(s);
                if (!found)
                    return std::nullopt;
            } else if (!s.value()) {
                return std::nullopt;
            }
        } while (s.take(','));
    }
    // Text after the closing brace is not checked.
    if (!s.take('}') || !found)
        return std::nullopt;

    // 16 covers the 11 fixed bytes, and each table adds 2 for its colon and comma. One table "t"
    // with rows [] reserves 23 bytes for the 17 bytes of {"data":{"t":[]}}.
    size_t size = 16;
    for (const Table& t : *found)
        size += t.name.size() + t.rows.size() + 2;
    std::string out;
    out.reserve(size);
    out += "{\"data\":{";
    for (size_t i = 0; i < found->size(); ++i) {
        if (i > 0)
            out += ',';
        out += (*found)[i].name;
        out += ':';
        out += (*found)[i].rows;
    }
    out += "}}";
    return out;
}

} // namespace velmora::server
