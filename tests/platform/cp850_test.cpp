// Tests of the CP850 table and the UTF-8 conversions.
#include "platform/cp850.h"

#include <gtest/gtest.h>

using platform::cp850;

namespace {

struct ByteCase {
    const char8_t* utf8;
    const char* bytes;
};

// The German letters and the box lines the program writes, by their code-page values.
const ByteCase kBytes[] = {
    {u8"ä", "\x84"},
    {u8"ö", "\x94"},
    {u8"ü", "\x81"},
    {u8"ß", "\xE1"},
    {u8"Ä", "\x8E"},
    {u8"Ö", "\x99"},
    {u8"Ü", "\x9A"},
    {u8"é", "\x82"},
    {u8"┌─┐│┘─└│", "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3"},
    {u8"╔═╗║╝═╚║", "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA"},
    {u8"┤├", "\xB4\xC3"},
    {u8"Weiter mit <ESC>.", "Weiter mit <ESC>."},
    {u8"Größe\r\n",
     "Gr\x94\xE1"
     "e\r\n"},
    {u8"§¶", "\xF5\xF4"},
    {u8"\u00A0", "\xFF"},
    {u8"€", "?"},  // not in the code page
};

TEST(Cp850, LiteralsConvertToCodePageBytes) {
    for (const auto& c : kBytes)
        EXPECT_EQ(cp850(c.utf8), std::string(c.bytes)) << reinterpret_cast<const char*>(c.utf8);
}

TEST(Cp850, EveryHighByteRoundTrips) {
    for (int b = 128; b < 256; ++b) {
        char32_t u = platform::cp850ToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(platform::unicodeToCp850(u), b) << b;
    }
}

TEST(Cp850, DisplayGlyphsOfControlCodes) {
    struct {
        unsigned char b;
        char32_t u;
    } cases[] = {{0, U' '},    {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'},
                 {0x1B, U'←'}, {0x10, U'►'}, {0x7F, U'⌂'}, {0xFF, 0xA0}};
    for (auto c : cases) EXPECT_EQ(platform::cp850ToUnicode(c.b), c.u) << int(c.b);
    EXPECT_EQ(platform::unicodeToCp850(U'↑'), 0x18);
    EXPECT_EQ(platform::unicodeToCp850(U'\x0D'), 13);
    EXPECT_EQ(platform::unicodeToCp850(U'€'), -1);
}

TEST(Cp850, BytesToUtf8) {
    EXPECT_EQ(platform::cp850ToUtf8("\x84\x94\x81\xE1"),
              std::string(reinterpret_cast<const char*>(u8"äöüß")));
    EXPECT_EQ(platform::cp850ToUtf8("\xC9\xCD\xBB"),
              std::string(reinterpret_cast<const char*>(u8"╔═╗")));
}

TEST(Cp850, DecodeUtf8AcceptsOnlyWellFormedText) {
    std::u32string out;
    EXPECT_TRUE(platform::decodeUtf8(reinterpret_cast<const char*>(u8"äx€"), out));
    EXPECT_EQ(out, U"äx€");
    for (const char* bad :
         {"\x84", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x81"})
        EXPECT_FALSE(platform::decodeUtf8(bad, out)) << bad;
}

// The conversion to CP850 decodes as decodeUtf8 does; each malformed sequence stands for
// U+FFFD, which the code page lacks, and so becomes "?".
TEST(Cp850, MalformedUtf8BecomesAQuestionMark) {
    struct {
        const char* utf8;
        const char* cp850;
    } cases[] = {
        {"a\x84z", "a?z"},            // a continuation byte without a lead
        {"x\xC3", "x?"},              // a cut sequence
        {"\xC3\xA4\xC3(", "\x84?("},  // a lead byte without its continuation
        {"\xE0\x80\xAFz", "?z"},      // an overlong form
        {"\xED\xA0\x80", "?"},        // a surrogate
        {"\xF4\x90\x80\x80", "?"},    // beyond Unicode
    };
    for (const auto& c : cases) {
        std::string bytes(c.utf8);
        std::u8string text(bytes.begin(), bytes.end());
        EXPECT_EQ(platform::cp850(text), c.cp850) << c.utf8;
    }
}

}  // namespace
