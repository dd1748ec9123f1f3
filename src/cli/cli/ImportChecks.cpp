// The document's shape checks and the wording its refusals share.
#include <algorithm>
#include <cctype>

#include "cli/ImportPlanner.hpp"
#include "core/image/HexText.hpp"

namespace kelt::cli::importer {

// Always throws, so a caller may use it where a value or a return would otherwise be needed. An
// empty where stands for the whole document.
[[noreturn]] void Refuse(const std::string& where, const std::string& rule) { throw DocumentError(where, rule); }

std::string Str(std::int64_t v) { return std::to_string(v); }
std::string OffsetText(std::int64_t offset) { return "0x" + HexDigits(offset); }

// Joins the names with ", "; an empty list gives empty text.
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out;
}

// Refuses the first key of j, in j's iteration order, that is not in allowed, naming that member's
// own pointer and listing the allowed names.
void OnlyMembers(const Json& j, const std::string& path, const std::vector<std::string>& allowed) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Refuse(PointerTo(path, it.key()), "unknown member; the members here are " + Listed(allowed));
}

void ExpectObject(const Json& j, const std::string& path, const std::string& what) {
    if (!j.is_object()) Refuse(path, "is " + std::string(j.type_name()) + ", but " + what + " is a JSON object");
}

void ExpectArray(const Json& j, const std::string& path, const std::string& what) {
    if (!j.is_array()) Refuse(path, "is " + std::string(j.type_name()) + ", but " + what + " is a JSON array");
}

bool HexDigitsOnly(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Reads hex text of 1 to digits characters, in either case. The message's example follows digits:
// "0020" for 4 and "20" otherwise. With digits 4, "12345" is refused for its length and "2g" for
// its g.
int HexValue(const Json& j, const std::string& path, int digits) {
    const std::string example = digits == 4 ? "\"0020\"" : "\"20\"";
    if (!j.is_string())
        Refuse(path, "is " + std::string(j.type_name()) + ", but hex text of 1 to " + Str(digits) +
                         " digits belongs here, like " + example);
    const std::string s = j.get<std::string>();
    if (s.empty() || static_cast<int>(s.size()) > digits || !HexDigitsOnly(s))
        Refuse(path, "\"" + s + "\" is not hex text of 1 to " + Str(digits) + " digits, like " + example);
    return HexTextValue(s);
}

}  // namespace kelt::cli::importer
