/*
 * Converts between numbers and their hex or decimal text, with no shared state. Parsing runs
 * through TextNumber: it drops every blank, sends an "&H" text to HexTextValue, and otherwise
 * copies a well-formed sign, digits, fraction and exponent into a clean string for DecimalValue.
 * DecimalValue uses std::from_chars, so the locale never matters, and it works out infinity or
 * zero itself when the value is out of range. Hex formatting builds digits from HexDigits, and the
 * fixed-width forms mask the value and then pad or cut it with LastDigits. The narrowing helpers
 * all round half to even, then either refuse (RoundInto) or pin (RoundSaturating) a value out of
 * range.
 */
#include "core/image/HexText.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>
#include <limits>

namespace kelt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Blanks are removed everywhere, not only at the ends, so "1 2" is read as 12.
std::string Squeeze(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) s.push_back(c);
    return s;
}

// Infinity fails the range test, so it gives nullopt like any other overflow.
template <typename T>
std::optional<T> RoundInto(double value) {
    if (std::isnan(value)) return std::nullopt;
    const double r = std::nearbyint(value);  // default rounding: half to even
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

// With std::int64_t the max converts to 2^63, so the >= test catches every value the final cast
// could not hold.
template <typename T>
T RoundSaturating(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value);
    if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

// The value of [sign] digits [. digits] [e [sign] digits], as written, in
// any locale: a decimal comma set by the user's locale never changes what a
// typed "1.5" means. Beyond a double's range: infinity or zero, as the C
// library's conversion gives.
double DecimalValue(const std::string& num) {
    const bool negative = !num.empty() && num[0] == '-';
    // std::from_chars does not accept a leading '+', so the sign is taken off here and put back on
    // the result.
    const std::size_t from = !num.empty() && (num[0] == '-' || num[0] == '+') ? 1 : 0;
    double value = 0;
    const char* first = num.data() + from;
    const char* last = num.data() + num.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc()) return negative ? -value : value;
    // Any other error gives 0; TextNumber passes only strings that hold at least one digit.
    if (ec != std::errc::result_out_of_range) return 0.0;
    // Too large or too small: which, from where the first significant digit
    // stands and the exponent.
    const std::size_t e = num.find_first_of("eE");
    // Example: for "123.4e400" the mantissa is "123.4", the point is at 3 and the first digit at
    // 0, so magnitude is 3 and 3 + 400 > 0 gives infinity. For "0.0012e-400", magnitude is -(4 - 1
    // - 1) = -2, the sum is negative, and the result is zero.
    const std::string mantissa = num.substr(from, e == std::string::npos ? std::string::npos : e - from);
    std::int64_t exponent = 0;
    if (e != std::string::npos) {
        const char* x = num.data() + e + 1;
        if (x < last && *x == '+') ++x;
        // An exponent too long for 64 bits is pinned by its sign, and the clamp below then brings
        // it into 32 bits.
        if (std::from_chars(x, last, exponent).ec == std::errc::result_out_of_range)
            exponent = x < last && *x == '-' ? std::numeric_limits<std::int32_t>::min()
                                             : std::numeric_limits<std::int32_t>::max();
        // An exponent near the ends of 64 bits would overflow the sum
        // below; beyond 32 bits the answer is the same.
        exponent = std::clamp<std::int64_t>(exponent, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max());
    }
    // With no '.', find returns npos and min turns it into the mantissa's length.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstDigit = mantissa.find_first_of("123456789");
    // A mantissa of zeros is zero whatever its exponent; the sign is kept.
    if (firstDigit == std::string::npos) return negative ? -0.0 : 0.0;
    const std::int64_t magnitude = firstDigit < point ? static_cast<std::int64_t>(point - firstDigit)
                                                      : -static_cast<std::int64_t>(firstDigit - point - 1);
    const double big = std::numeric_limits<double>::infinity();
    if (magnitude + exponent > 0) return negative ? -big : big;
    return negative ? -0.0 : 0.0;
}

}  // namespace

std::string HexDigits(std::int64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // A negative value keeps only its low 32 bits: -1 becomes 0xFFFFFFFF and gives "FFFFFFFF".
    std::uint64_t v =
        value < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) : static_cast<std::uint64_t>(value);
    if (v == 0) return "0";
    std::string out;
    while (v != 0) {
        // Digits come lowest first and are inserted at the front: 0x1A gives 'A', then "1A".
        out.insert(out.begin(), kDigits[v & 0xF]);
        v >>= 4;
    }
    return out;
}

std::string HexDigits(double value) {
    if (!std::isfinite(value)) return "0";
    // Beyond 64 bits a cast would be undefined; such a number has no digits
    // the boxes could show anyway.
    return HexDigits(RoundSaturating<std::int64_t>(value));
}

// The mask turns any value into a non-negative one, so -1 gives 0xFF and "FF", never the 32-bit
// form.
std::string HexByteText(std::int64_t value) { return LastDigits(HexDigits(value & 0xFF), 2); }
std::string HexWordText(std::int64_t value) { return LastDigits(HexDigits(value & 0xFFFF), 4); }

char HexDigitChar(int value) { return "0123456789ABCDEF"[value & 0xF]; }

std::string HexBytesText(std::span<const std::uint8_t> bytes) {
    std::string text(2 * bytes.size(), '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = HexDigitChar(bytes[i] >> 4);
        text[2 * i + 1] = HexDigitChar(bytes[i]);
    }
    return text;
}

std::string HexWordTextOf(double value) {
    if (!std::isfinite(value)) return "0000";
    const double r = std::nearbyint(value);
    // Keep only the lowest 16 bits, as the boxes do with any coordinate.
    const double m = std::fmod(r, 65536.0);
    return HexWordText(static_cast<std::int64_t>(m < 0 ? m + 65536.0 : m));
}

std::int32_t HexTextValue(std::string_view text) {
    std::uint32_t v = 0;
    int digits = 0;
    for (char c : text) {
        if (IsBlank(c)) continue;
        const int d = HexDigitValue(c);
        // Reading stops at the first other character or after eight digits: "123456789" gives
        // 0x12345678.
        if (d < 0 || digits == 8) break;
        v = (v << 4) | static_cast<std::uint32_t>(d);
        ++digits;
    }
    // The top bit becomes the sign: "80000000" gives -2147483648.
    return static_cast<std::int32_t>(v);
}

double TextNumber(std::string_view text) {
    const std::string s = Squeeze(text);
    // The test comes after squeezing, so "& H1F" is also read as hex. A trailing "&" ends the
    // digit loop.
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h'))
        return HexTextValue(std::string_view(s).substr(2));
    std::size_t i = 0;
    std::string num;
    // Anything after the number is ignored: "12abc" gives 12, and "-." gives 0 because it has no
    // digit.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
    bool anyDigit = false;
    while (i < s.size() && IsDigit(s[i])) {
        num.push_back(s[i++]);
        anyDigit = true;
    }
    if (i < s.size() && s[i] == '.') {
        num.push_back(s[i++]);
        while (i < s.size() && IsDigit(s[i])) {
            num.push_back(s[i++]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0.0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        bool expDigit = false;
        while (j < s.size() && IsDigit(s[j])) {
            exp.push_back(s[j++]);
            expDigit = true;
        }
        // An 'e' with no digits after it is not part of the number: "3e+" reads as 3.
        if (expDigit) num += exp;
    }
    return DecimalValue(num);
}

std::optional<std::uint8_t> ToByte(double value) { return RoundInto<std::uint8_t>(value); }
std::optional<std::int16_t> ToInt16(double value) { return RoundInto<std::int16_t>(value); }
std::optional<std::int32_t> ToInt32(double value) { return RoundInto<std::int32_t>(value); }
std::int16_t ToInt16Saturating(double value) { return RoundSaturating<std::int16_t>(value); }
std::int32_t ToInt32Saturating(double value) { return RoundSaturating<std::int32_t>(value); }

std::string DecimalText(std::int64_t value) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // 24 chars hold any int64, sign included; if the conversion failed, the result is an empty
    // string.
    return std::string(buf, ec == std::errc() ? end : buf);
}

std::string_view LastChars(std::string_view text, std::size_t n) {
    return text.substr(text.size() - std::min(n, text.size()));
}

std::string LastDigits(std::string_view text, std::size_t n) {
    // Example: "1A" with n = 4 gives "001A", and "12345" with n = 4 gives "2345".
    return text.size() >= n ? std::string(text.substr(text.size() - n))
                            : std::string(n - text.size(), '0') + std::string(text);
}

}  // namespace kelt
