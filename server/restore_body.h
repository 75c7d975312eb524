#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::server {

// The restore answer {"data": {table name: rows, ...}} cut straight out of a stored creation
// body (already checked as JSON when it was received): the table names and row lists are copied
// byte for byte, without decoding the document. Nothing when the body is not laid out as
// expected (keys written with escapes, for instance); the caller then decodes it.
std::optional<std::string> spliceRestoreBody(std::string_view body);

} // namespace velmora::server
