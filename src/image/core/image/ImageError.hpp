#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kelt {

// Every failure of an image action: which file, where, and what went wrong.
// The window that started the action shows message() in a box titled "KELT".
class ImageError : public std::runtime_error {
public:
    ImageError(std::string file, std::int64_t offset, std::string what);

    const std::string& file() const { return file_; }
    std::int64_t offset() const { return offset_; }  // -1 when no offset is involved
    const std::string& failure() const { return failure_; }
    std::string message() const { return what(); }

private:
    std::string file_;
    std::int64_t offset_;
    std::string failure_;
};

}  // namespace kelt
