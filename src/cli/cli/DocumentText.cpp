/*
 * Writes a JSON document as indented text in a fixed, compact layout, and builds JSON Pointer
 * strings for messages. Put walks the tree recursively. Each container either goes on one line, as
 * OneLine decides, or breaks into one member per line, two spaces deeper. Scalars go through
 * PutScalar. The inArray flag tells a value whether it is an element of an array, which is how a
 * record in a list stays on one line.
 */
#include "cli/DocumentText.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace kelt::cli {
namespace {

bool Plain(const Json& j) { return !j.is_structured(); }

bool PlainArray(const Json& j) { return j.is_array() && std::all_of(j.begin(), j.end(), Plain); }

// An array goes on one line when all its elements are plain. An object inside an array does when
// each member is plain or a plain array, e.g. an enemy record. Any other object does only with at
// most two plain members, e.g. {minutes, seconds}.
bool OneLine(const Json& j, bool inArray) {
    if (j.is_array()) return std::all_of(j.begin(), j.end(), Plain);
    if (!j.is_object()) return true;
    if (inArray) return std::all_of(j.begin(), j.end(), [](const Json& v) { return Plain(v) || PlainArray(v); });
    return j.size() <= 2 && std::all_of(j.begin(), j.end(), Plain);
}

void PutString(const std::string& s, std::string& out) {
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Numbers and strings written here rather than by the library's dump(): an
// export has some ten thousand of them.
void PutScalar(const Json& j, std::string& out) {
    char buf[32];
    if (j.is_string()) {
        PutString(j.get_ref<const std::string&>(), out);
    } else if (j.is_number_integer()) {
        // Unsigned and signed values are read separately, so numbers above INT64_MAX keep their
        // digits. Twenty digits fit easily in buf.
        const auto end = j.is_number_unsigned() ? std::to_chars(buf, buf + sizeof buf, j.get<std::uint64_t>())
                                                : std::to_chars(buf, buf + sizeof buf, j.get<std::int64_t>());
        out.append(buf, end.ptr);
    } else {
        // Booleans, null and floating values.
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

void Put(const Json& j, bool inArray, int indent, std::string& out) {
    if (!j.is_structured()) {
        PutScalar(j, out);
        return;
    }
    const bool object = j.is_object();
    const char open = object ? '{' : '[', close = object ? '}' : ']';
    // An empty container gives {} or [] with no line break.
    if (j.empty() || OneLine(j, inArray)) {
        out += open;
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            if (object) {
                PutString(it.key(), out);
                out += ": ";
            }
            // A one-line container's members are all plain or plain arrays, so they never break
            // lines and need no indent.
            Put(*it, !object, 0, out);
        }
        out += close;
        return;
    }
    out += open;
    out += '\n';
    // Members stand two spaces deeper than their container's closing bracket.
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        if (object) {
            PutString(it.key(), out);
            out += ": ";
        }
        Put(*it, !object, indent + 2, out);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += close;
}

// Each character is mapped once, so "a/b~" becomes "a~1b~0" with no double escaping.
std::string Escaped(const std::string& token) {
    std::string out;
    for (const char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string DocumentText(const Json& doc) {
    std::string out;
    // Room is reserved up front, so appending seldom has to grow the string.
    out.reserve(1 << 18);
    Put(doc, false, 0, out);
    out += '\n';
    return out;
}

std::string PointerTo(const std::string& parent, const std::string& member) { return parent + "/" + Escaped(member); }

std::string PointerTo(const std::string& parent, std::size_t element) { return parent + "/" + std::to_string(element); }

}  // namespace kelt::cli
