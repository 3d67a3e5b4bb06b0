// Tests of memo_text: layout and word wrap, soft breaks, editing with incremental re-wrap,
// places of offsets, word movement and hardcr.
#include "platform/memo_text.h"

#include <gtest/gtest.h>

#include <random>

using namespace platform;

namespace {

// The layout as one string: each line's bytes followed by its end:
// "~" soft, "/" CR LF, "\" lone LF, "$" end of text.
std::string render(const MemoText& t) {
    std::string out;
    for (size_t i = 0; i < t.lineCount(); ++i) {
        const MemoLine& l = t.line(i);
        out.append(t.text(), l.start, l.len);
        const char* ends[] = {"$", "~", "/", "\\"};
        out += ends[int(l.end)];
    }
    return out;
}

// The incrementally kept layout must equal a fresh layout of the same text.
void expectFreshLayout(const MemoText& t, int width) {
    MemoText fresh(t.text(), width, t.wrap());
    ASSERT_EQ(render(t), render(fresh)) << "text: " << t.text();
}

struct LayoutCase {
    const char* name;
    const char* text;
    int width;
    bool wrap;
    const char* lines;
};

const LayoutCase kLayout[] = {
    {"empty", "", 10, true, "$"},
    {"short", "abc", 10, true, "abc$"},
    {"exact width", "abcdefghij", 10, true, "abcdefghij$"},
    {"wrap after blank", "hello big world", 10, true, "hello big ~world$"},
    {"hard cut long word", "abcdefghijklm", 5, true, "abcde~fghij~klm$"},
    {"crlf kept", "ab\r\ncd", 10, true, "ab/cd$"},
    {"final crlf gives empty line", "ab\r\n", 10, true, "ab/$"},
    {"lone lf", "ab\ncd", 10, true, "ab\\cd$"},
    {"lone cr is a character", "a\rb", 10, true, "a\rb$"},
    {"empty paragraphs", "\r\n\r\n", 10, true, "//$"},
    {"soft breaks dropped then rewrapped", "one two\x8D\nthree", 20, true, "one twothree$"},
    {"soft break re-cut at width", "aaa \x8D\nbbb ccc", 8, true, "aaa bbb ~ccc$"},
    {"lone 0x8D stays",
     "a\x8D"
     "b",
     10, true,
     "a\x8D"
     "b$"},
    {"wrap off", "hello big world", 10, false, "hello big world$"},
    {"wrap per paragraph", "aa bb cc\r\ndd ee ff", 5, true, "aa ~bb cc/dd ~ee ff$"},
};

TEST(MemoText, LayoutCases) {
    for (const LayoutCase& c : kLayout) {
        MemoText t(c.text, c.width, c.wrap);
        EXPECT_EQ(render(t), c.lines) << c.name;
    }
}

TEST(MemoText, SoftBreaksOnOutputOnly) {
    MemoText t("hello big world\r\nx", 10, true);
    EXPECT_EQ(t.text(), "hello big world\r\nx");
    EXPECT_EQ(t.withSoftBreaks(), "hello big \x8D\nworld\r\nx");
    EXPECT_EQ(hardcr(t.withSoftBreaks()), "hello big \r\nworld\r\nx");
    t.setWrap(false);
    EXPECT_EQ(t.withSoftBreaks(), "hello big world\r\nx");
}

TEST(MemoText, HardcrCases) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"a\x8D\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\x8D"
         "b",
         "a\x8D"
         "b"},
        {"\x8D", "\x8D"},
        {"\x8D\n\x8D\n", "\r\n\r\n"},
    };
    for (auto& c : cases) EXPECT_EQ(hardcr(c.in), c.out) << c.in;
}

struct EditCase {
    const char* name;
    const char* text;
    size_t pos, n;
    const char* bytes;
    const char* lines;
    bool countChanged;
};

const EditCase kEdits[] = {
    {"insert in short line", "abc", 1, 0, "X", "aXbc$", false},
    {"insert wraps", "hello big", 9, 0, " world", "hello ~big ~world$", true},
    {"delete unwraps", "hello big world", 5, 4, "", "hello ~world$", true},
    {"insert hard break", "abcd", 2, 0, "\r\n", "ab/cd$", true},
    {"delete hard break joins", "ab\r\ncd", 2, 2, "", "abcd$", true},
    {"join rewraps", "aaa bbb\r\nccc", 7, 2, "", "aaa ~bbbccc$", false},
    {"edit second paragraph only", "aa\r\nbb cc dd", 4, 0, "x", "aa/xbb cc ~dd$", true},
    {"last byte", "abc", 2, 1, "", "ab$", false},
};

TEST(MemoText, EditCases) {
    for (const EditCase& c : kEdits) {
        MemoText t(c.text, 8, true);
        MemoChange ch = t.replace(c.pos, c.n, c.bytes);
        EXPECT_EQ(render(t), c.lines) << c.name;
        EXPECT_EQ(ch.countChanged, c.countChanged) << c.name;
        expectFreshLayout(t, 8);
    }
}

TEST(MemoText, ChangeNamesOnlyTouchedParagraphs) {
    MemoText t("p1 p1 p1\r\np2 p2 p2 p2\r\np3", 6, true);
    ASSERT_EQ(render(t), "p1 p1 ~p1/p2 p2 ~p2 p2/p3$");
    MemoChange ch = t.insert(t.offset({1, 0}), "x");
    EXPECT_EQ(render(t), "p1 p1 ~xp1/p2 p2 ~p2 p2/p3$");
    EXPECT_EQ(ch.firstLine, 0u);
    EXPECT_EQ(ch.lastLine, 1u);
    EXPECT_FALSE(ch.countChanged);
}

// Many random edits: the incremental layout always equals a fresh one.
TEST(MemoText, RandomEditsKeepLayoutExact) {
    std::mt19937 rng(7);
    const char* pieces[] = {"a", "bb ", " ", "\r\n", "\n", "word ", "longerwordthanwidth", "\r"};
    MemoText t("start of the text\r\nsecond line here", 9, true);
    for (int i = 0; i < 2000; ++i) {
        size_t size = t.text().size();
        size_t pos = size ? rng() % (size + 1) : 0;
        if (rng() % 3 == 0 && pos < size) {
            size_t n = 1 + rng() % std::min<size_t>(4, size - pos);
            t.erase(pos, n);
        } else {
            t.insert(pos, pieces[rng() % 8]);
        }
        if (t.text().size() > 400) t.erase(0, 200);
        SCOPED_TRACE(i);
        expectFreshLayout(t, 9);
        if (HasFatalFailure()) return;
    }
}

TEST(MemoText, PlacesAndOffsets) {
    MemoText t("aaa bbb ccc", 8, true);  // "aaa bbb " soft, "ccc"
    ASSERT_EQ(render(t), "aaa bbb ~ccc$");
    EXPECT_EQ(t.offset({1, 2}), 10u);
    EXPECT_EQ(t.offset({1, 99}), 11u);  // column clamped to the line
    EXPECT_EQ(t.place(10), (MemoPlace{1, 2}));
    EXPECT_EQ(t.place(8), (MemoPlace{1, 0}));     // upper line is full
    MemoText u("aaa bbbbbbb", 8, true);           // "aaa " soft, "bbbbbbb"
    EXPECT_EQ(u.place(4, 0), (MemoPlace{0, 4}));  // upper line has room: its end
    EXPECT_EQ(u.place(4, 1), (MemoPlace{1, 0}));  // cursor was below: the lower start
}

TEST(MemoText, HardEnds) {
    MemoText t("a\r\nb\nc", 10, true);
    EXPECT_EQ(t.hardEndAt(1), 2u);
    EXPECT_EQ(t.hardEndAt(4), 1u);
    EXPECT_EQ(t.hardEndAt(0), 0u);
    EXPECT_EQ(t.hardEndBefore(3), 2u);
    EXPECT_EQ(t.hardEndBefore(5), 1u);
    EXPECT_EQ(t.hardEndBefore(0), 0u);
}

TEST(MemoText, Words) {
    MemoText t("one  two\r\nthree", 40, true);
    EXPECT_EQ(t.wordRight(0), 5u);
    EXPECT_EQ(t.wordRight(5), 10u);   // across the line end
    EXPECT_EQ(t.wordRight(10), 15u);  // text end
    EXPECT_EQ(t.wordLeft(10), 5u);
    EXPECT_EQ(t.wordLeft(5), 0u);
    EXPECT_EQ(t.wordLeft(0), 0u);
    EXPECT_EQ(t.wordRightInParagraph(0), 5u);
    EXPECT_EQ(t.wordRightInParagraph(5), 3u);  // stops at the hard line end
    EXPECT_EQ(t.wordRightInParagraph(8), 0u);
}

// A 64 KB text: every keystroke re-lays one paragraph only, so thousands of edits stay
// cheap; the check is that the layout is still exact afterwards.
TEST(MemoText, LargeTextEdits) {
    std::string big;
    while (big.size() < 65000) big += "Ein Absatz mit einigen Worten darin, der umbricht.\r\n";
    MemoText t(big, 60, true);
    size_t pos = t.offset({t.lineCount() / 2, 3});
    for (int i = 0; i < 3000; ++i) t.insert(pos + size_t(i), "x");
    expectFreshLayout(t, 60);
}

}  // namespace
