#include "cli/StrictDocument.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/image/FileSystem.hpp"

namespace kelt::cli {
namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::string TooLarge() {
    return "is larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MiB; a document is never that large";
}

class OpenDocument {
public:
    explicit OpenDocument(const std::string& name)
        : name_(name), handle_(SystemFiles().Open(name, FileSystem::Mode::ReadOnly)) {
        if (handle_ < 0)
            throw DocumentFileError(
                Quoted(name) + ": cannot open the document: " + SystemFiles().ErrorText(static_cast<int>(handle_)));
    }
    ~OpenDocument() { SystemFiles().Close(handle_); }
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;

    std::string ReadAll() {
        FileInfo info;
        if (const int rc = SystemFiles().Stat(handle_, info); rc < 0)
            throw DocumentFileError(Quoted(name_) + ": cannot read the document: " + SystemFiles().ErrorText(rc));
        // A FIFO would wait for a writer and a device may never end: only
        // the bytes a regular file holds are a document.
        if (!info.regular)
            throw DocumentFileError(Quoted(name_) +
                                    ": is not a regular file (a folder, FIFO or device); give a file or - for "
                                    "standard input");
        if (info.size > kMaxDocumentBytes) throw DocumentError("", TooLarge());
        std::string text;
        text.resize(static_cast<std::size_t>(info.size));
        std::size_t got = 0;
        // Read until the end rather than to the size seen above: a file that
        // grows meanwhile is read whole, or refused, never cut.
        for (;;) {
            if (got == text.size()) {
                if (static_cast<std::int64_t>(got) > kMaxDocumentBytes) throw DocumentError("", TooLarge());
                text.resize(got + 4096);
            }
            const std::int64_t n =
                SystemFiles().ReadAt(handle_, text.data() + got, text.size() - got, static_cast<std::int64_t>(got));
            if (n < 0)
                throw DocumentFileError(Quoted(name_) +
                                        ": cannot read the document: " + SystemFiles().ErrorText(static_cast<int>(n)));
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (static_cast<std::int64_t>(got) > kMaxDocumentBytes) throw DocumentError("", TooLarge());
        return text;
    }

private:
    std::string name_;
    FileSystem::Handle handle_;
};

// Where a byte lies, as an editor shows it.
std::string LineAndColumn(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    const std::size_t lineStart = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const std::size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first byte that does not belong to valid UTF-8 (an
// overlong form, a surrogate, past U+10FFFF, a cut sequence), if any.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        std::size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else
            return i;
        if (i + n >= text.size()) return i;  // cut short
        if (byte(i + 1) < lo || byte(i + 1) > hi) return i;
        for (std::size_t k = 2; k <= n; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return i;
        i += n + 1;
    }
    return std::nullopt;
}

// A number as JSON writes it, read exactly: its value when it is a whole
// number from INT64_MIN to UINT64_MAX, however it is written (40, 4e1,
// 40.0), and nothing otherwise.
struct ExactWhole {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

std::optional<ExactWhole> ExactWholeOf(const std::string& raw) {
    std::size_t i = 0;
    ExactWhole w;
    if (i < raw.size() && raw[i] == '-') {
        w.negative = true;
        ++i;
    }
    std::string digits;
    std::int64_t exponent = 0;
    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i) digits += raw[i];
    if (i < raw.size() && raw[i] == '.')
        for (++i; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i) {
            digits += raw[i];
            --exponent;
        }
    if (i < raw.size() && (raw[i] == 'e' || raw[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) minus = raw[i++] == '-';
        std::int64_t e = 0;
        for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i)
            e = std::min<std::int64_t>(e * 10 + (raw[i] - '0'), 1'000'000'000);
        exponent += minus ? -e : e;
    }
    if (i != raw.size()) return std::nullopt;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) return w;  // zero, however written
    if (exponent < 0 || static_cast<std::int64_t>(digits.size()) + exponent > 20) return std::nullopt;
    digits.append(static_cast<std::size_t>(exponent), '0');
    unsigned __int128 v = 0;
    for (const char c : digits) v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    w.magnitude = static_cast<std::uint64_t>(v);
    if (w.negative && w.magnitude > std::uint64_t{1} << 63) return std::nullopt;
    return w;
}

// Builds the tree from nlohmann-json's SAX events, refusing on the event a
// repeated key or one level too many, so that no deep or ambiguous input
// is ever built or walked.
class StrictBuilder {
public:
    StrictBuilder(StrictDocument& doc, const std::map<std::size_t, std::string>& overflowing)
        : doc_(doc), overflowing_(overflowing) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool b) { return Put(Json(b)); }
    bool number_integer(Json::number_integer_t v) {
        ++numbers_;
        return Put(Json(v));
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        ++numbers_;
        return Put(Json(v));
    }
    bool number_float(Json::number_float_t v, const Json::string_t& token) {
        const auto original = overflowing_.find(numbers_++);
        const std::string& raw = original != overflowing_.end() ? original->second : token;
        doc_.numbersAsWritten[Here()] = raw;
        if (const auto w = ExactWholeOf(raw)) {
            if (!w->negative) return Put(Json(w->magnitude));
            return Put(Json(static_cast<std::int64_t>(0 - w->magnitude)));
        }
        return Put(Json(v));
    }
    bool string(Json::string_t& s) { return Put(Json(std::move(s))); }
    bool binary(Json::binary_t&) { return Refused(Here(), "binary data is not JSON text"); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& k) {
        Level& top = levels_.back();
        if (top.node->contains(k))
            return Refused(PointerTo(Pointer(), k), "\"" + k + "\" is given twice in one object; give each key once");
        top.key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        syntaxAt = position;
        return false;
    }

    std::optional<std::pair<std::string, std::string>> refusal;  // where, rule
    std::optional<std::size_t> syntaxAt;
    bool complete = false;  // the document's value has ended

private:
    struct Level {
        Json* node;
        std::string key;
    };

    // The pointer to the container being filled.
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i + 1 < levels_.size(); ++i)
            p = levels_[i].node->is_array() ? PointerTo(p, levels_[i].node->size() - 1) : PointerTo(p, levels_[i].key);
        return p;
    }
    // The pointer to the value about to be put.
    std::string Here() const {
        if (levels_.empty()) return "";
        const Level& top = levels_.back();
        return top.node->is_array() ? PointerTo(Pointer(), top.node->size()) : PointerTo(Pointer(), top.key);
    }

    bool Refused(std::string where, std::string rule) {
        refusal.emplace(std::move(where), std::move(rule));
        return false;
    }

    Json* Place(Json&& value) {
        if (levels_.empty()) {
            doc_.json = std::move(value);
            return &doc_.json;
        }
        Level& top = levels_.back();
        if (top.node->is_array()) {
            top.node->push_back(std::move(value));
            return &top.node->back();
        }
        Json& slot = (*top.node)[top.key];
        slot = std::move(value);
        return &slot;
    }
    bool Put(Json&& value) {
        Place(std::move(value));
        complete = levels_.empty();
        return true;
    }
    bool Open(Json&& container) {
        if (static_cast<int>(levels_.size()) >= kMaxDocumentDepth)
            return Refused(Here(), "nests deeper than " + std::to_string(kMaxDocumentDepth) +
                                       " levels; a document is never that deep");
        Json* node = Place(std::move(container));
        levels_.push_back(Level{node, {}});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        complete = levels_.empty();
        return true;
    }

    StrictDocument& doc_;
    const std::map<std::size_t, std::string>& overflowing_;
    std::size_t numbers_ = 0;  // number values seen so far, in the order they are written
    std::vector<Level> levels_;
};

// JSON's grammar for a number, and nothing a C library would also take.
bool IsJsonNumber(const std::string& t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// nlohmann-json stops at a number past a double's range (1e400) as at a
// syntax error, which would leave it without its path and its field's
// range. Such numbers are put in as a fraction of the same length (so every
// other byte keeps its line and column), and kept as written, by their
// place among the document's numbers.
std::map<std::size_t, std::string> OverflowingNumbers(std::string& text) {
    std::map<std::size_t, std::string> found;
    std::size_t count = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        const auto wordChar = [](char w) {
            return std::isalnum(static_cast<unsigned char>(w)) || w == '-' || w == '+' || w == '.';
        };
        if (!wordChar(c)) continue;
        std::size_t end = i;
        while (end < text.size() && wordChar(text[end])) ++end;
        if (c == '-' || (c >= '0' && c <= '9')) {
            const std::string token = text.substr(i, end - i);
            if (IsJsonNumber(token) && std::isinf(std::strtod(token.c_str(), nullptr))) {
                found.emplace(count, token);
                text.replace(i, token.size(), "0.5" + std::string(token.size() - 3, '0'));
            }
            ++count;
        }
        i = end - 1;
    }
    return found;
}

}  // namespace

std::string ReadDocument(const std::string& name, std::istream& standardInput) {
    if (name != "-") return OpenDocument(name).ReadAll();
    std::string text;
    std::vector<char> chunk(1 << 16);
    while (standardInput) {
        standardInput.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk.data(), static_cast<std::size_t>(standardInput.gcount()));
        // An endless input (/dev/zero) stops here, not when memory runs out.
        if (static_cast<std::int64_t>(text.size()) > kMaxDocumentBytes) throw DocumentError("", TooLarge());
    }
    if (standardInput.bad()) throw DocumentFileError("standard input: cannot read the document");
    return text;
}

StrictDocument ParseStrictDocument(std::string_view text) {
    if (static_cast<std::int64_t>(text.size()) > kMaxDocumentBytes) throw DocumentError("", TooLarge());
    if (const auto bad = FirstInvalidUtf8(text))
        throw DocumentError(LineAndColumn(text, *bad), "not valid UTF-8 here; a document is UTF-8 text");
    // The JSON reader takes a NUL for the end of its input, which would let
    // anything after it pass unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw DocumentError(LineAndColumn(text, nul), "a NUL byte; a document holds none");
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw DocumentError("", "is empty; a document is one JSON object, as the export writes it");
    std::string readable(text);
    const auto overflowing = OverflowingNumbers(readable);
    StrictDocument doc;
    StrictBuilder builder(doc, overflowing);
    const bool read =
        Json::sax_parse(readable.begin(), readable.end(), &builder, nlohmann::detail::input_format_t::json, true);
    if (builder.refusal) throw DocumentError(builder.refusal->first, builder.refusal->second);
    if (!read || builder.syntaxAt) {
        // nlohmann-json counts the byte it stopped at from 1.
        const std::size_t at = builder.syntaxAt.value_or(text.size());
        const std::size_t byte = at == 0 ? 0 : at - 1;
        const bool ended = byte >= text.size() || text.find_first_not_of(" \t\r\n", byte) == std::string_view::npos;
        throw DocumentError(LineAndColumn(text, byte), ended
                                                           ? "the text ends before the JSON document does (cut short?)"
                                                       : builder.complete ? "only white space may follow the document"
                                                                          : "not JSON here");
    }
    return doc;
}

std::int64_t WholeNumber(const StrictDocument& doc, const Json& value, const std::string& path, std::int64_t lo,
                         std::int64_t hi) {
    const std::string range = "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!value.is_number()) throw DocumentError(path, "is " + std::string(value.type_name()) + ", but it " + range);
    std::optional<std::int64_t> v;
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            v = static_cast<std::int64_t>(value.get<std::uint64_t>());
    } else if (value.is_number_integer())
        v = value.get<std::int64_t>();
    if (v && *v >= lo && *v <= hi) return *v;
    const auto written = doc.numbersAsWritten.find(path);
    const std::string text = written != doc.numbersAsWritten.end() ? written->second : value.dump();
    throw DocumentError(path, text + " " + range);
}

}  // namespace kelt::cli
