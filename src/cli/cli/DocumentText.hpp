#pragma once
// The document's text form: the same document always gives the same bytes.
// Members keep the order they were added in; a record in a list (a species,
// an enemy, a door line) and a short object of plain values stand on one
// line each, so that a line-by-line diff of two exports shows one changed
// line per changed record.
#include <string>

#include <nlohmann/json.hpp>

namespace kelt::cli {

using Json = nlohmann::ordered_json;

std::string DocumentText(const Json& doc);

// A JSON Pointer to a member of `parent`, for messages.
std::string PointerTo(const std::string& parent, const std::string& member);
std::string PointerTo(const std::string& parent, std::size_t element);

}  // namespace kelt::cli
