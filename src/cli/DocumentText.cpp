/*
 * Writes a JSON document as indented text and builds JSON Pointer paths into it. Put walks the
 * value recursively, writing each scalar as the library's compact dump. Each container goes either
 * on one line or one member per line, two spaces deeper a level; OneLine chooses by its contents
 * and by whether it sits in an array.
 */
#include "cli/DocumentText.hpp"

#include <algorithm>

namespace kelt::cli {
namespace {

bool Plain(const Json& j) { return !j.is_structured(); }

bool PlainArray(const Json& j) { return j.is_array() && std::all_of(j.begin(), j.end(), Plain); }

// An array goes on one line when every element is a scalar. An object inside an array may also
// hold plain arrays; elsewhere an object needs at most two scalar members, so a third member
// spreads it over lines.
bool OneLine(const Json& j, bool inArray) {
    if (j.is_array()) return std::all_of(j.begin(), j.end(), Plain);
    if (!j.is_object()) return true;
    if (inArray) return std::all_of(j.begin(), j.end(), [](const Json& v) { return Plain(v) || PlainArray(v); });
    return j.size() <= 2 && std::all_of(j.begin(), j.end(), Plain);
}

// Invalid UTF-8 in a string is replaced instead of throwing.
std::string Scalar(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Put(const Json& j, bool inArray, int indent, std::string& out) {
    if (!j.is_structured()) {
        out += Scalar(j);
        return;
    }
    const bool object = j.is_object();
    const char open = object ? '{' : '[', close = object ? '}' : ']';
    // Empty containers are always [] or {}. Children here get indent 0, which is enough because
    // OneLine admits only scalars and plain arrays.
    if (j.empty() || OneLine(j, inArray)) {
        out += open;
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            if (object) out += Scalar(it.key()) + ": ";
            Put(*it, !object, 0, out);
        }
        out += close;
        return;
    }
    out += open;
    out += '\n';
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        if (object) out += Scalar(it.key()) + ": ";
        Put(*it, !object, indent + 2, out);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(indent), ' ');
    out += close;
}

// Escapes one character at a time, so nothing is escaped twice: "a/b~" becomes "a~1b~0".
std::string Escaped(const std::string& token) {
    std::string out;
    for (const char c : token) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

std::string DocumentText(const Json& doc) {
    std::string out;
    // Reserving 256 KiB up front means a large document grows the text in fewer steps.
    out.reserve(1 << 18);
    Put(doc, false, 0, out);
    out += '\n';
    return out;
}

std::string PointerTo(const std::string& parent, const std::string& member) { return parent + "/" + Escaped(member); }

std::string PointerTo(const std::string& parent, std::size_t element) { return parent + "/" + std::to_string(element); }

}  // namespace kelt::cli
