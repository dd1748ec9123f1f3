#pragma once
// The one way a document's text becomes JSON: a document must mean exactly
// one thing, so everything a lenient reader would guess at is refused before
// anything is planned from it.
#include <cstdint>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/DocumentText.hpp"
#include "cli/ImportDocument.hpp"

namespace kelt::cli {

inline constexpr std::int64_t kMaxDocumentBytes = std::int64_t{64} << 20;
inline constexpr int kMaxDocumentDepth = 64;

// A document file that cannot be read at all (missing, a folder, a FIFO or
// device, a read error), as opposed to a document that was read and refused.
class DocumentFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole document: "-" is standard input, any other name a regular file,
// opened without blocking and checked before a byte is read. Throws
// DocumentFileError when it cannot be read and DocumentError when it is
// larger than kMaxDocumentBytes.
std::string ReadDocument(const std::string& name, std::istream& standardInput);

struct StrictDocument {
    Json json;
    // Every number that is not a whole number a 64-bit integer holds (a
    // fraction, 1e400, 1e-400, 18446744073709551616), as it was written, by
    // its JSON pointer: a refusal quotes it, not what a double made of it.
    std::map<std::string, std::string> numbersAsWritten;
};

// Refuses (DocumentError) input that is not valid UTF-8, holds a NUL byte,
// repeats a key within an object, nests deeper than kMaxDocumentDepth, has
// anything but white space after the document, or is larger than
// kMaxDocumentBytes.
StrictDocument ParseStrictDocument(std::string_view text);

// The number at `path` as an exact whole number from lo to hi; anything else
// is refused naming the path, the value as written and the range.
std::int64_t WholeNumber(const StrictDocument& doc, const Json& value, const std::string& path, std::int64_t lo,
                         std::int64_t hi);

}  // namespace kelt::cli
