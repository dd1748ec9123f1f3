// Numbers read and written the same way whatever the user's locale: under a
// locale whose decimal mark is a comma, a typed "2.5" is still two and a
// half, and nothing written gains a comma or a thousands separator.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include "core/image/HexText.hpp"
#include "core/image/ImageError.hpp"

namespace kelt {
namespace {

// The process's locale, C and C++, as a window program sets it from the
// user's settings; put back afterwards.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "no de_DE.UTF-8 locale here (tools/setup.sh installs locales-all)";
        std::locale::global(std::locale("de_DE.UTF-8"));
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        std::locale::global(std::locale::classic());
    }

private:
    std::string saved_;
};

TEST_F(DecimalCommaLocale, TextAndNumbersIgnoreIt) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"2.5", 2.5}, {"-2.75E2", -275}, {"+.5", 0.5}, {"1.", 1}, {"2,5", 2}, {"&H1A", 26}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextNumber(c.text), c.value) << c.text;
    // Beyond a double, as the C library's conversion has it.
    EXPECT_EQ(TextNumber("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextNumber("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextNumber("1e-400"), 0.0);
    EXPECT_EQ(TextNumber("0.0000001e-400"), 0.0);
    EXPECT_EQ(TextNumber("1000000e99999999999999999999"), std::numeric_limits<double>::infinity());
    // Exponents at the very ends of 64 bits, with digits before the point.
    EXPECT_EQ(TextNumber("51.2E9223372036854775807"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextNumber("0.0001E-9223372036854775808"), 0.0);
    EXPECT_EQ(DecimalText(-1234567), "-1234567");
    EXPECT_EQ(HexDigits(2.5), "2");
    EXPECT_EQ(HexWordTextOf(65535.5), "0000");
    EXPECT_EQ(ImageError("X.SMC", 0x1234567, "failed").message(), "\"X.SMC\" at offset 0x1234567: failed");
}

}  // namespace
}  // namespace kelt
