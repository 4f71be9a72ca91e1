/*
 * Tests Base64 in both directions: the standard vectors, optional line wrapping with CRLF, and a
 * decoder that skips whitespace and accepts missing padding. The decoder must reject bad
 * characters, impossible lengths and misplaced padding with a non-empty message.
 */
#include "common/base64.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\0\0", 3), "AAAA"},
        {"\xFB\xFF\xBF", "+/+/"},  // the two characters beyond letters and digits
        {"\x89PNG\r\n\x1A\n", "iVBORw0KGgo="},
    };
    // Each vector is encoded and then decoded back, so both directions must agree.
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text);
        const auto back = base64Decode(c.text);
        ASSERT_TRUE(back.ok()) << c.text << ": " << back.error();
        EXPECT_EQ(*back, c.bytes) << c.text;
    }
}

TEST(Base64, LinesOfSeventySixCharactersSeparatedByCrLf)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i * 7);
    // 300 bytes give 400 characters, wrapped as five lines of 76 and a last line of 20, with CRLF
    // only between lines.
    const std::string text = base64Encode(bytes, 76);
    const std::string plain = base64Encode(bytes);
    ASSERT_EQ(plain.size(), 400u);
    EXPECT_EQ(text, plain.substr(0, 76) + "\r\n" + plain.substr(76, 76) + "\r\n" + plain.substr(152, 76) + "\r\n" +
                        plain.substr(228, 76) + "\r\n" + plain.substr(304, 76) + "\r\n" + plain.substr(380));
    EXPECT_EQ(base64Decode(text).value(), bytes);
    // 57 bytes encode to exactly 76 characters, so no break follows a full last line.
    EXPECT_EQ(base64Encode(std::string(57, 'x'), 76).find('\r'), std::string::npos);  // exactly one line
}

TEST(Base64, DecodingIgnoresWhitespaceAndToleratesMissingPadding)
{
    for (const char* text : {"Zm9v\r\nYmE=", " Zm9v YmE= ", "Zm\t9vYm\nE=\r\n", "Zm9vYmE"})
        EXPECT_EQ(base64Decode(text).value(), "fooba") << text;
    EXPECT_EQ(base64Decode("Zg").value(), "f");
}

TEST(Base64, DecodingRejectsInvalidText)
{
    // One or five characters cannot form whole bytes. Padding must be complete, come last and end
    // the text.
    for (const char* text : {"Zm9v!", "Zm-9", "Zm_9", "Z", "Zm9vY", "Zg=", "Zg===", "=Zg=", "Zm9v=", "Zg==Zg==",
                             "Zg==x", "\xC3\xA4\xC3\xA4"}) {
        const auto r = base64Decode(text);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_FALSE(r.error().empty());
    }
    // The explicit length keeps the NUL inside the text, where it must count neither as whitespace
    // nor as the end.
    EXPECT_FALSE(base64Decode(std::string("Zm9v\0YmE=", 9)).ok());
}

}  // namespace
}  // namespace hw
