// Tests of form input: pictures and the edit buffer (pure), then READMODAL driven headless.
#include "platform/get.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "tests/support/screen_text.h"

using namespace platform;
using tervan_test::cellColor;
using tervan_test::rowText;

namespace {

// --- the edit buffer ---------------------------------------------------------------------

getedit::Picture pictureFor(std::string_view picture, const Value& v, Settings set = {}) {
    // compilePicture gives an empty optional when no field can be made for the value. The failed
    // expectation names the picture, and an empty Picture is returned so the case can go on.
    auto p = getedit::compilePicture(picture, v, set);
    EXPECT_TRUE(p.has_value()) << picture;
    return p.value_or(getedit::Picture{});
}

// Keys for the pure buffer: bytes are typed, these stand for the moving keys.
constexpr char kLeft = '<', kRight = '>', kHome = '^', kEnd = '$', kBack = '#', kDel = '~';

// Replays a key string on the pure buffer without a terminal. The six marker characters call the
// moving methods, and every other char is typed as its unsigned byte, so "\x84" reaches type as
// 0x84 and not as a negative value.
void apply(getedit::Buffer& b, const getedit::Picture& p, std::string_view keys, bool insert) {
    for (char c : keys) {
        switch (c) {
            case kLeft:
                b.left(p);
                break;
            case kRight:
                b.right(p);
                break;
            case kHome:
                b.home(p);
                break;
            case kEnd:
                b.end(p);
                break;
            case kBack:
                b.backspace(p);
                break;
            case kDel:
                b.del(p);
                break;
            default:
                b.type(p, std::uint8_t(c), insert);
        }
    }
}

// Each case compiles the picture, formats the value into a fresh buffer, replays the keys and
// checks the text and the 0-based cursor. In "backspace", two Rights put the cursor at 2, and
// Backspace removes "b", shifts "cde" left and pads with a blank: "acde " with the cursor at 1. In
// "date delete keeps dots", "0101" gives "01.01.  ". Home and Del then shift only the digit
// places, giving "10.1 .  ".
TEST(GetEdit, EditingCases) {
    struct Case {
        const char* name;
        const char* picture;
        Value value;
        const char* keys;
        bool insert;
        const char* text;
        int pos;
    };
    const Case cases[] = {
        {"overwrite", "", "abcde", "xy", false, "xycde", 2},
        {"insert", "", "abcde", "xy", true, "xyabc", 2},
        {"left-right", "", "abcde", ">>x<<y", false, "ayxde", 2},
        {"home-end", "", "abcde", "$x^y", false, "ybcdx", 1},
        {"backspace", "", "abcde", ">>#", false, "acde ", 1},
        {"del", "", "abcde", ">~", false, "acde ", 1},
        {"backspace at start", "", "abcde", "#", false, "abcde", 0},
        {"full", "", "abc", "xyzw", false, "xyz", 3},
        {"upper", "!", "N", "j", false, "J", 1},
        {"upper umlaut", "!", "N", "\x84", false, "\x8E", 1},
        {"number clears", "999", 1, "42", false, "42 ", 2},
        {"number refuses letters", "999", 7, "a", false, "  7", 0},
        {"number after move", "999", 12, ">>5", false, " 15", 3},
        {"number with places", "99.9", 1.5, "12.5", false, "12.5", 4},
        {"date skips dots", "", Value(Date{0}), "010160", false, "01.01.60", 8},
        {"date delete keeps dots", "", Value(Date{0}), "0101^~", false, "10.1 .  ", 0},
    };
    // On a number the first typed byte clears the field: "42" over "  1" gives "42 ". After a move
    // nothing is cleared: ">>5" on " 12" overwrites the last place, giving " 15".
    for (const Case& c : cases) {
        getedit::Picture p = pictureFor(c.picture, c.value);
        getedit::Buffer b;
        b.reset(p, getedit::format(p, c.value, Settings{}));
        apply(b, p, c.keys, c.insert);
        EXPECT_EQ(b.text, c.text) << c.name;
        EXPECT_EQ(b.pos, c.pos) << c.name;
    }
}

// Width is the number of screen places the field takes, and -1 marks a pair compilePicture
// refuses. Refused pairs include a nil value, a digit picture on text, a "!" picture on a number,
// and a point with no digit on one side or two points. Without a picture a number takes 13 places
// and a date 8, or 10 with the century setting.
TEST(GetEdit, PictureWidths) {
    struct Case {
        const char* picture;
        Value value;
        int width;  // -1: no field possible
    };
    const Case cases[] = {
        {"", "1234567", 7}, {"!", "N", 1},           {"999", 1, 3},
        {"", 5, 13},        {"", Value(Date{0}), 8}, {"", true, 1},
        {"", Value(), -1},  {"999", "x", -1},        {"!", 3, -1},
        {"99.9", 1, 4},     {"999.99", 1, 6},        {"9.", 1, -1},
        {".9", 1, -1},      {"9.9.9", 1, -1},
    };
    for (const Case& c : cases) {
        auto p = getedit::compilePicture(c.picture, c.value, Settings{});
        EXPECT_EQ(p ? p->width() : -1, c.width) << c.picture << " " << c.value.typeLetter();
    }
    Settings century;
    century.century = true;
    EXPECT_EQ(pictureFor("", Value(Date{0}), century).width(), 10);
}

// A two-digit year is read in the hundred years starting at the epoch setting. Text that names no
// day (29.02.97, day 32, a blank month) parses to nothing, and a parsed date is checked by
// formatting it again. The blank in "1 .01.60" is read as a leading zero, and an all-blank entry
// is the empty date, which formats back to blanks.
TEST(GetEdit, DatesReadInTheEpochWindow) {
    Settings set;
    set.epoch = 1951;
    getedit::Picture p = pictureFor("", Value(Date{0}), set);
    struct Case {
        const char* text;
        const char* shown;  // the date formatted again; nullptr: no valid entry
    };
    const Case cases[] = {
        {"01.01.60", "01.01.60"}, {"31.12.50", "31.12.50"}, {"29.02.96", "29.02.96"},
        {"29.02.97", nullptr},    {"32.01.60", nullptr},    {"01.  .60", nullptr},
        {"1 .01.60", "01.01.60"}, {"  .  .  ", "  .  .  "},
    };
    for (const Case& c : cases) {
        auto v = getedit::parse(p, c.text, set);
        ASSERT_EQ(v.has_value(), c.shown != nullptr) << c.text;
        if (v) {
            EXPECT_EQ(getedit::format(p, *v, set), c.shown) << c.text;
        }
    }
    // 01.01.40 lies in 1940 for the default epoch and in 2040 for the epoch 1951.
    auto late = getedit::parse(p, "01.01.40", set);
    auto early = getedit::parse(p, "01.01.40", Settings{});
    ASSERT_TRUE(late && early);
    // day is a running count of days, so the two readings differ by a hundred years of days. That
    // is 36525 here, since 1940 to 2040 holds 25 leap days.
    EXPECT_EQ(late->date().day - early->date().day, 36525);
    EXPECT_EQ(getedit::parse(p, "01.01.00", set)->date().day, 2451545);  // 1 Jan 2000
}

// upperByte maps ASCII letters and the listed code-page-850 lower-case bytes to their upper-case
// bytes. Upper-case letters, digits and 0xE1 come back unchanged.
TEST(GetEdit, UpperCaseOfCodePage850) {
    const std::pair<int, int> cases[] = {{'a', 'A'},   {'z', 'Z'}, {0x84, 0x8E}, {0x94, 0x99},
                                         {0x81, 0x9A}, {'A', 'A'}, {'1', '1'},   {0xE1, 0xE1}};
    for (auto [in, out] : cases) EXPECT_EQ(getedit::upperByte(std::uint8_t(in)), out) << in;
}

// --- the read ----------------------------------------------------------------------------

// A form on a few local variables, read with a key script.
struct Form {
    // The default Runtime has the headless terminal, and the keys pushed on it drive readmodal.
    Runtime rt;
    GetList list;
    // The Accessors made in field reach these elements by reference, since a read changes them, so
    // vars must not reallocate once a field exists. The constructor reserves room for eight for
    // that reason.
    std::vector<Value> vars;

    explicit Form(std::vector<Value> v) : vars(std::move(v)) { vars.reserve(8); }
    // qrget makes the Get for vars[i] at row and column and draws it at once, as the display test
    // checks before any read. It is named "v" plus the index, the name a key procedure receives.
    // The Get is appended and returned by reference, so a test can call hidden() on it or ask its
    // width.
    Get& field(size_t i, int row, int col, std::string_view picture = "", Valid valid = {}) {
        list.aadd(qrget(rt, row, col, Accessor::of(vars[i]), "v" + std::to_string(i), picture,
                        std::move(valid)));
        return list.atail();
    }
    // One readmodal over the whole script. A key left over means the read ended before the script
    // did, which the check reports.
    void read(std::vector<int> keys) {
        rt.headless()->pushKeys(keys);
        readmodal(rt, list);
        EXPECT_EQ(rt.headless()->pending(), 0u) << "the read ended before the script";
    }
};

// The keys typing `s` (bytes as key codes 0..255), then `then`.
std::vector<int> text(std::string_view s, std::vector<int> then = {}) {
    // Bytes go in as unsigned, so codes 128..255 stay positive key codes.
    std::vector<int> k;
    for (unsigned char c : s) k.push_back(c);
    k.insert(k.end(), then.begin(), then.end());
    return k;
}

// Both fields are typed over from their first place. Enter after the last field, Esc, Ctrl+W,
// PgDn, PgUp and Up in the first field each end the read. Esc drops only the edit of the current
// field, so "enter then esc" keeps "xbc". In the last case the first field is full after "uvw",
// refuses "r" and stays open until Enter. The last key of each script must be what lastkey
// reports.
TEST(ReadModal, EveryEndingKey) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* first;   // the first field's value afterwards
        const char* second;  // the second field's value afterwards
    };
    const Case cases[] = {
        {"enter, enter", text("x", {key::Enter, key::Enter}), "xbc", "def"},
        {"enter then esc", text("x", {key::Enter, 'y', key::Esc}), "xbc", "def"},
        {"esc at once", text("x", {key::Esc}), "abc", "def"},
        {"ctrl+w", text("x", {key::CtrlW}), "xbc", "def"},
        {"pgdn", text("x", {key::PgDn}), "xbc", "def"},
        {"pgup", text("x", {key::PgUp}), "xbc", "def"},
        {"up at the first field", text("x", {key::Up}), "xbc", "def"},
        {"down, down", text("x", {key::Down, 'y', key::Down}), "xbc", "yef"},
        {"down, up, enter", text("x", {key::Down, 'y', key::Up, 'z', key::Enter, key::Enter}),
         "zbc", "yef"},
        {"a full field waits for enter", text("uvwr", {key::Enter, 's', key::Enter}), "uvw", "sef"},
    };
    for (const Case& c : cases) {
        Form f({"abc", "def"});
        f.field(0, 5, 10);
        f.field(1, 6, 10);
        f.read(c.keys);
        EXPECT_EQ(f.vars[0].str(), c.first) << c.name;
        EXPECT_EQ(f.vars[1].str(), c.second) << c.name;
        EXPECT_EQ(lastkey(f.rt), c.keys.back()) << c.name;
    }
}

// The second colour of setcolor is the one a Get is drawn in, both when it is made and after the
// read, though the standard colour changed in between.
TEST(ReadModal, DisplaysAtOnceInTheEnhancedColour) {
    Form f({"abc"});
    f.rt.screen.setcolor("W/B, GR+/R");
    f.field(0, 3, 7);
    EXPECT_EQ(rowText(f.rt.screen, 3, 7, 3), "abc");
    EXPECT_EQ(cellColor(f.rt.screen, 3, 7), "GR+/R");
    f.rt.screen.setcolor("W/N");
    f.read(text("X", {key::Enter}));
    EXPECT_EQ(rowText(f.rt.screen, 3, 7, 3), "Xbc");
    EXPECT_EQ(cellColor(f.rt.screen, 3, 8), "GR+/R");
}

// In each scheme the second colour entry (B/B, or X) is the colour of all ten cells after the
// read. The stored value is the six typed bytes padded with blanks to the original ten places.
TEST(ReadModal, HiddenEntry) {
    const std::pair<const char*, const char*> schemes[] = {{"W+/B, B/B, X", "B/B"},
                                                           {"W/N, X, X", "X"}};
    for (auto [colour, shown] : schemes) {
        Form f({std::string(10, ' ')});
        f.rt.screen.setcolor(colour);
        f.field(0, 23, 14);
        f.read(text("geheim", {key::Enter}));
        EXPECT_EQ(f.vars[0].str(), "geheim    ");
        for (int c = 14; c < 24; ++c) EXPECT_EQ(cellColor(f.rt.screen, 23, c), shown) << colour;
    }
}

// The drawn forms come from the pictures before any key: "999" on 1 shows "  1", and the empty
// date shows blanks between its dots. With epoch 1951, "60" is read as 1960.
TEST(ReadModal, PicturesAndNumbers) {
    Form f({"N", 1, Value(Date{0})});
    f.rt.set.epoch = 1951;
    f.field(0, 1, 0, "!");
    f.field(1, 2, 0, "999");
    f.field(2, 3, 0);
    EXPECT_EQ(rowText(f.rt.screen, 2, 0, 3), "  1");
    EXPECT_EQ(rowText(f.rt.screen, 3, 0, 8), "  .  .  ");
    // "j" and Enter fill the first field, "42" and Enter the second, six digits and Enter the
    // date, which ends the read.
    f.read(text("j\r42\r010160\r"));
    EXPECT_EQ(f.vars[0].str(), "J");
    EXPECT_EQ(f.vars[1].number(), 42);
    EXPECT_EQ(rowText(f.rt.screen, 2, 0, 3), " 42");
    EXPECT_EQ(rowText(f.rt.screen, 3, 0, 8), "01.01.60");
    EXPECT_EQ(f.vars[2].date().day, 2436935);  // 1 Jan 1960
}

}  // namespace

namespace {

// Accepts only "J" or "N". The "!" picture has already upper-cased the typed byte when this runs.
bool isJorN(const Value& v) { return v.str() == "J" || v.str() == "N"; }

// A refused value keeps the cursor in the field, and even Ctrl+W does not leave it. Esc does end
// the read, and the variable then keeps its starting "N", not the refused "X". Enter on the
// untouched preset passes, as "N" satisfies isJorN.
TEST(ReadModal, ValidationKeepsTheFieldOpenExceptForEsc) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* value;
        int last;
    };
    const Case cases[] = {
        {"valid letter", {'j', key::Enter}, "J", key::Enter},
        {"refused, then valid", {'x', key::Enter, 'n', key::Enter}, "N", key::Enter},
        {"refused, ctrl+w stays, then valid",
         {'x', key::Enter, key::CtrlW, 'j', key::Enter},
         "J",
         key::Enter},
        {"refused, then esc", {'x', key::Esc}, "N", key::Esc},
        {"enter keeps the preset", {key::Enter}, "N", key::Enter},
    };
    for (const Case& c : cases) {
        Form f({"N"});
        f.field(0, 16, 47, "!", isJorN);
        f.read(c.keys);
        EXPECT_EQ(f.vars[0].str(), c.value) << c.name;
        EXPECT_EQ(lastkey(f.rt), c.last) << c.name;
    }
}

// "310299" forms 31.02.99, which names no day, so Enter is refused. Esc ends the read with the
// variable still at day 0.
TEST(ReadModal, InvalidDateCannotBeLeft) {
    Form f({Value(Date{0})});
    f.field(0, 13, 45);
    f.read(text("310299", {key::Enter, key::Esc}));
    EXPECT_EQ(f.vars[0].date().day, 0);
    EXPECT_EQ(lastkey(f.rt), key::Esc);
}

// End goes to the last place, not past the text, so "x" there gives "abcdx". Backspace and Del
// shift the rest left and pad with a blank. Ins switches to insert mode, so "x" and then "y" after
// two Lefts give "yxabc", pushing "e" and then "d" out.
TEST(ReadModal, MovingKeysInsideTheField) {
    struct Case {
        std::vector<int> keys;
        const char* value;
    };
    const Case cases[] = {
        {{key::End, key::Left, 'x', key::Enter}, "abcxe"},
        {{key::End, 'x', key::Enter}, "abcdx"},
        {{key::Right, key::Right, key::Backspace, key::Enter}, "acde "},
        {{key::Right, key::Del, key::Home, 'z', key::Enter}, "zcde "},
        {{key::Ins, 'x', key::Left, key::Left, 'y', key::Enter}, "yxabc"},
    };
    for (const Case& c : cases) {
        Form f({"abcde"});
        f.field(0, 0, 0);
        f.read(c.keys);
        EXPECT_EQ(f.vars[0].str(), c.value);
    }
}

// Ins inside a read toggles the insert mode, which is kept in the settings' insert flag. Given a
// value, readinsert sets the mode and returns the one before: true, then false on the next call.
TEST(ReadModal, InsertModeIsToggledByInsAndReported) {
    Form f({"abc"});
    EXPECT_FALSE(readinsert(f.rt));
    f.field(0, 0, 0);
    f.read({key::Ins, key::Enter});
    EXPECT_TRUE(readinsert(f.rt));
    EXPECT_TRUE(f.rt.set.insert);
    EXPECT_TRUE(readinsert(f.rt, false));
    EXPECT_FALSE(readinsert(f.rt));
}

// updated turns true only when a stored value differs from the one before. Retyping "a" over "abc"
// changes nothing, and Esc stores nothing.
TEST(ReadModal, UpdatedWhenAValueChanged) {
    struct Case {
        std::vector<int> keys;
        bool updated;
    };
    const Case cases[] = {
        {{key::Enter}, false},
        {{'a', key::Enter}, false},
        {{'x', key::Enter}, true},
        {{'x', key::Esc}, false},
    };
    for (const Case& c : cases) {
        Form f({"abc"});
        f.field(0, 0, 0);
        f.read(c.keys);
        EXPECT_EQ(updated(f.rt), c.updated);
    }
}

// A setkey procedure runs inside the read when its key is pressed. It receives the procedure name
// READMODAL and the name of the current Get, and the field's typed text survives the call.
TEST(ReadModal, KeyProcedureRunsInsideTheRead) {
    Form f({"abc", "def"});
    f.field(0, 0, 0);
    f.field(1, 1, 0);
    std::vector<std::string> calls;
    setkey(f.rt, key::F2, [&](Runtime& rt, const std::string& proc, int, const std::string& var) {
        calls.push_back(proc + ":" + var);
        rt.screen.put(20, 0, "help", 0x07);
    });
    // F10 ends the read as Ctrl+W does: its procedure puts code 23 into the buffer.
    setkey(f.rt, key::F10, [](Runtime& rt, const std::string&, int, const std::string&) {
        rt.kbd.stuff(std::vector<int>{key::CtrlW});
    });
    // "x" and F2 in the first field, "y" and Enter move on, then F2 and "z" in the second. F10's
    // stuffed Ctrl+W ends the read with both edits stored.
    f.read({'x', key::F2, 'y', key::Enter, key::F2, 'z', key::F10});
    EXPECT_EQ(calls, (std::vector<std::string>{"READMODAL:v0", "READMODAL:v1"}));
    EXPECT_EQ(f.vars[0].str(), "xyc");  // the typed text survived the key procedure
    EXPECT_EQ(f.vars[1].str(), "zef");
    EXPECT_EQ(lastkey(f.rt), key::CtrlW);
    // What the key procedure drew stays on the screen after the read.
    EXPECT_EQ(rowText(f.rt.screen, 20, 0, 4), "help");
}

// The key procedure writes the variable while "ab" is typed in the field. The read then shows the
// new value and not the typed bytes, and Enter stores "LIST.TXT".
TEST(ReadModal, FieldShowsTheValueAKeyProcedureSet) {
    Form f({std::string(8, ' ')});
    f.field(0, 0, 20);
    setkey(f.rt, key::F7, [&](Runtime&, const std::string&, int, const std::string&) {
        f.vars[0] = Value("LIST.TXT");
    });
    f.rt.headless()->pushKeys({'a', 'b', key::F7});
    f.rt.headless()->pushKeys({key::Enter});
    readmodal(f.rt, f.list);
    EXPECT_EQ(f.vars[0].str(), "LIST.TXT");
    EXPECT_EQ(rowText(f.rt.screen, 0, 20, 8), "LIST.TXT");
}

// readkill(rt, true) marks the running read to end and returns the mark before, 0 here. The inner
// read takes "TERV" and Enter and stores them padded to seven places, and the outer mark survives
// it. When the procedure returns, the outer read ends without storing its typed "x", and its list
// is emptied.
TEST(ReadModal, ReadkillEndsTheReadWhenTheKeyProcedureReturns) {
    Form f({"abc", std::string(7, ' ')});
    f.field(0, 16, 47);
    int killedBefore = -1;
    setkey(f.rt, key::F7, [&](Runtime& rt, const std::string&, int, const std::string&) {
        killedBefore = readkill(rt, true);
        // A read of its own inside the key procedure, as a name prompt does.
        GetList inner;
        inner.aadd(qrget(rt, 0, 17, Accessor::of(f.vars[1]), "mdatei"));
        readmodal(rt, inner);
        EXPECT_TRUE(readkill(rt));  // the outer read is still marked
    });
    f.read({'x', key::F7, 'T', 'E', 'R', 'V', key::Enter});
    EXPECT_EQ(killedBefore, 0);
    EXPECT_EQ(f.vars[0].str(), "abc");  // the typed "x" was not stored
    EXPECT_EQ(f.vars[1].str(), "TERV   ");
    EXPECT_TRUE(f.list.empty());
    EXPECT_FALSE(readkill(f.rt));  // no read is running any more
}

// readsave sets a flag and returns the one before: false, false, then true. A read over an empty
// list returns with no key pushed and leaves no kill mark.
TEST(ReadModal, ReadsaveAndEmptyList) {
    Runtime rt;
    EXPECT_FALSE(readsave(rt));
    EXPECT_FALSE(readsave(rt, true));
    EXPECT_TRUE(readsave(rt));
    GetList empty;
    readmodal(rt, empty);  // returns at once without waiting for a key
    EXPECT_EQ(readkill(rt, true), false);
}

// A logical field is one place: T, J or Y (either case) store true, F or N false; it shows
// "T" or "F"; any other letter is refused and a blanked place is no entry.
TEST(ReadModal, LogicalFields) {
    // Each case checks the width, the letter drawn before the read, the stored value and the
    // letter drawn after. In "blank refused", Del empties the place, so the first Enter is refused
    // and the field stays open for "N".
    struct Case {
        const char* name;
        bool start;
        std::vector<int> keys;
        bool stored;
        const char* shown;
    } cases[] = {
        {"untouched", true, {key::Enter}, true, "T"},
        {"T", false, {'T', key::Enter}, true, "T"},
        {"t", false, {'t', key::Enter}, true, "T"},
        {"J", false, {'J', key::Enter}, true, "T"},
        {"j", false, {'j', key::Enter}, true, "T"},
        {"Y", false, {'Y', key::Enter}, true, "T"},
        {"F", true, {'F', key::Enter}, false, "F"},
        {"n", true, {'n', key::Enter}, false, "F"},
        {"refused letter", true, {'x', key::Enter}, true, "T"},
        {"blank refused", true, {key::Del, key::Enter, 'N', key::Enter}, false, "F"},
        {"Esc keeps", false, {'x', key::Esc}, false, "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form f({Value(c.start)});
        EXPECT_EQ(f.field(0, 3, 7).width(), 1);
        EXPECT_EQ(rowText(f.rt.screen, 3, 7, 1), c.start ? "T" : "F");
        f.read(c.keys);
        EXPECT_EQ(f.vars[0], Value(c.stored));
        EXPECT_EQ(rowText(f.rt.screen, 3, 7, 1), c.shown);
    }
}

// A value no field can edit raises an error that can be skipped: the error names the
// entry's label, and the read passes over the field, so the user is back at once.
TEST(ReadModal, AFieldThatCannotBeMadeIsSkipped) {
    // qrget raises the error while the list is built, before any key. Only the second field takes
    // keys: "x" overwrites its "a", and the script is used up by Enter. The nil variable is never
    // written.
    Runtime rt;
    Value nothing, text("ab");
    std::vector<ErrorInfo> seen;
    // Each ErrorInfo is recorded, so the count shows exactly one error. Returning false, unlike
    // the true in the next test, has qrget go on without trying again.
    rt.err.errorblock([&](ErrorInfo& e) {
        seen.push_back(e);
        return Value(false);
    });
    GetList list;
    // The last argument is the label that the error reports as its operation.
    list.aadd(qrget(rt, 0, 0, Accessor::of(nothing), "get_data", "", {}, "Spalte STATUS"));
    list.aadd(qrget(rt, 1, 0, Accessor::of(text), "t"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].operation, "Spalte STATUS");
    EXPECT_TRUE(seen[0].canretry);
    EXPECT_TRUE(seen[0].candefault);
    rt.headless()->pushKeys({'x', key::Up, key::Enter});
    readmodal(rt, list);
    EXPECT_EQ(rt.headless()->pending(), 0u);
    EXPECT_EQ(text, Value("xb"));
    EXPECT_TRUE(nothing.isNil());
}

// Without an error block, a nil value makes qrget throw ErrorException. With a block that sets the
// variable to "N" and returns true, qrget tries again and succeeds. The block is called once, and
// the one-letter value gives width 1.
TEST(ReadModal, ValueAFieldCannotEditRaisesAnError) {
    Runtime rt;
    Value flag;  // nil
    EXPECT_THROW(qrget(rt, 0, 0, Accessor::of(flag), "flag"), ErrorException);
    int calls = 0;
    rt.err.errorblock([&](ErrorInfo& e) {
        ++calls;
        EXPECT_EQ(e.gencode, eg::DataType);
        flag = Value("N");  // corrected: the field can be made
        return Value(true);
    });
    Get g = qrget(rt, 0, 0, Accessor::of(flag), "flag");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g.width(), 1);
}

}  // namespace

namespace {

// A number left unchanged keeps its full value even when drawn rounded or as stars: 1000 in "999"
// shows "***" and stays 1000, and 1.234 shows two decimals and stays 1.234. Once a digit is typed,
// the field's text is what gets stored: Home and "2" give 2.
TEST(ReadModal, UntouchedNumbersKeepTheirValue) {
    struct Case {
        const char* picture;
        double value;
        std::vector<int> keys;
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        {"999", 1000, {key::Enter}, "***", 1000},
        {"999", 1000, {'7', key::Enter}, "  7", 7},
        {"", 1.234, {key::Enter}, "         1.23", 1.234},
        {"", 1.234, {key::Home, '2', key::Enter}, "         2.00", 2},
        {"999999999999", -3, {key::Enter}, "          -3", -3},
    };
    for (const Case& c : cases) {
        Form f({c.value});
        f.field(0, 0, 0, c.picture);
        f.read(c.keys);
        EXPECT_EQ(f.vars[0].number(), c.stored) << c.picture << " " << c.value;
        EXPECT_EQ(rowText(f.rt.screen, 0, 0, int(std::string(c.shown).size())), c.shown);
    }
}

// The check refuses -1, so the field stays open. Home and "11" then give a value it accepts.
TEST(ReadModal, NegativeNumberCannotBeConfirmed) {
    Form f({5});
    f.field(0, 0, 31, "999999999999", [](const Value& v) { return v.number() >= 0; });
    f.read({'-', '1', key::Enter, key::Home, '1', '1', key::Enter});
    EXPECT_EQ(f.vars[0].number(), 11);
}

// A stand-in field: the first edit clears it, and only an edited field stores; whether it
// was edited shows in the calls of the setter, never in the bytes (typing the stand-in's
// own bytes is an entry like any other).
TEST(ReadModal, StandInFieldStoresOnlyWhatWasTyped) {
    // mask is six 0xFA bytes, and dotted puts one such byte between "a" and "b".
    const std::string mask(6, '\xFA'), dotted = std::string("a") + '\xFA' + "b";
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::optional<std::string> stored;  // nullopt: the setter was never called
    };
    const Case cases[] = {
        {"enter untouched", {key::Enter}, std::nullopt},
        {"moved, then enter", {key::Right, key::End, key::Home, key::Enter}, std::nullopt},
        {"esc after typing", text("ab", {key::Esc}), std::nullopt},
        {"typed over the stand-in", text("ab", {key::Enter}), "ab    "},
        {"typed after moving", {key::Right, 'a', key::Enter}, "a     "},
        {"a middle dot kept", text(dotted, {key::Enter}), dotted + "   "},
        {"the stand-in's own bytes", text(mask, {key::Enter}), mask},
        {"del empties it", {key::Del, key::Enter}, "      "},
        {"backspace empties it", {key::End, key::Backspace, key::Enter}, "      "},
        {"ctrl+w ends it", text("x", {key::CtrlW}), "x     "},
    };
    for (const Case& c : cases) {
        Runtime rt;
        std::optional<std::string> stored;
        // The getter always returns the mask, and the setter records what is stored. A store is
        // seen this way even when its bytes equal the mask.
        Accessor acc{[&] { return Value(mask); }, [&](const Value& v) { stored = v.str(); }};
        GetList list;
        list.aadd(qrget(rt, 5, 10, acc, "pass").standIn());
        EXPECT_EQ(rowText(rt.screen, 5, 10, 6), "······") << c.name;
        rt.headless()->pushKeys(c.keys);
        readmodal(rt, list);
        EXPECT_EQ(stored, c.stored) << c.name;
        // A read that stored nothing must not report an update.
        EXPECT_FALSE(updated(rt) && !c.stored) << c.name;
    }
}

}  // namespace

namespace {

// A form of two text fields read with options; the values afterwards.
struct OptionCase {
    const char* name;
    std::vector<int> keys;
    const char* first;
    const char* second;
};

// Builds the same two-field form as Form and passes the options to readmodal, naming the procedure
// explicitly. Like Form::read, it checks that the script was used up.
void readWithOptions(const OptionCase& c, ReadOptions opt) {
    Form f({"abc", "def"});
    f.field(0, 5, 10);
    f.field(1, 6, 10);
    f.rt.headless()->pushKeys(c.keys);
    readmodal(f.rt, f.list, "READMODAL", opt);
    EXPECT_EQ(f.rt.headless()->pending(), 0u) << c.name << ": the read ended before the script";
    EXPECT_EQ(f.vars[0].str(), c.first) << c.name;
    EXPECT_EQ(f.vars[1].str(), c.second) << c.name;
}

}  // namespace

// With keepAtEnds, Up in the first field, Down in the last and PgUp/PgDn stay in the form;
// Enter in the last field, Ctrl+W and Esc still end it.
TEST(ReadModal, KeepAtEndsStaysInTheForm) {
    // In "pgup and pgdn stay", x, PgUp, PgDn and y all land in the first field, and Esc then drops
    // that edit, leaving "abc". "esc abandons" keeps "xbc", because Down had already left that
    // field.
    const OptionCase cases[] = {
        {"up in the first stays", text("x", {key::Up, 'y', key::CtrlW}), "xyc", "def"},
        {"down in the last stays", text("x", {key::Down, 'y', key::Down, 'z', key::Enter}), "xbc",
         "yzf"},
        {"pgup and pgdn stay", text("x", {key::PgUp, key::PgDn, 'y', key::Esc}), "abc", "def"},
        {"up and down move", text("x", {key::Down, 'y', key::Up, 'z', key::CtrlW}), "zbc", "yef"},
        {"enter after the last ends", text("x", {key::Enter, 'y', key::Enter}), "xbc", "yef"},
        {"esc abandons", text("x", {key::Down, 'y', key::Esc}), "xbc", "def"},
    };
    for (const OptionCase& c : cases) readWithOptions(c, {.keepAtEnds = true});
}

// A full field stays open: further bytes are refused until a key leaves it.
TEST(ReadModal, AFullFieldStaysOpen) {
    const OptionCase cases[] = {
        {"full field stays", text("uvwxy", {key::Enter, key::Enter}), "uvw", "def"},
        {"then the next field", text("uvw", {key::Enter, 'r', key::CtrlW}), "uvw", "ref"},
    };
    for (const OptionCase& c : cases) readWithOptions(c, {});
    // A one-place "9" field takes "2" and refuses "3" as a byte past its end. Only Enter ends the
    // read.
    Form f({1});
    f.field(0, 0, 0, "9");
    f.rt.headless()->pushKeys({'2', '3', key::Enter});
    readmodal(f.rt, f.list);
    EXPECT_EQ(f.vars[0], Value(2)) << "the second digit is refused";
    EXPECT_EQ(lastkey(f.rt), key::Enter);
}

// A hidden field draws blanks in every place, whatever its colour shows: while the entry is
// typed and after it is stored.
TEST(ReadModal, HiddenFieldNeverDrawsItsText) {
    Form f({std::string(10, ' ')});
    f.rt.screen.setcolor("W/N, W+/N");  // a colour that would show any text
    f.field(0, 23, 14).hidden();
    f.rt.headless()->pushKeys(text("geh"));
    // The script runs out before any ending key, so readmodal throws ScriptExhausted and the
    // screen stays as it was mid-entry. Three bytes typed from column 14 move the cursor to 17
    // while every cell shows a blank. The "geh" was never stored, and a second read on the same
    // form types the whole entry.
    EXPECT_THROW(readmodal(f.rt, f.list), ScriptExhausted);
    EXPECT_EQ(rowText(f.rt.screen, 23, 14, 10), std::string(10, ' ')) << "while typed";
    EXPECT_EQ(col(f.rt), 17) << "the cursor moves";
    f.read(text("geheim", {key::Enter}));
    EXPECT_EQ(f.vars[0].str(), "geheim    ");
    EXPECT_EQ(rowText(f.rt.screen, 23, 14, 10), std::string(10, ' ')) << "after the read";
}

// What a read reports to its refusal hook; the refused field stays as it was.
TEST(ReadModal, RefusalsAreReported) {
    // Each case lists the refusals the hook receives, in order, and the value afterwards. "3102"
    // leaves the year blank, and "290225" asks for a 29 February its year lacks. "x" is past the
    // three places, "a" is a letter in a digit field, and "X" fails the J/N check.
    struct Case {
        const char* name;
        Value value;
        const char* picture;
        std::vector<int> keys;
        std::vector<Refusal> refused;
        Value after;
    };
    // Given only to the "!" case, and it also demands a character value.
    const Valid jn = [](const Value& v) {
        return v.isChar() && (v.str() == "J" || v.str() == "N");
    };
    const Case cases[] = {
        {"a date with no such day",
         Value(Date{}),
         "",
         text("3102", {key::Enter, key::Esc}),
         {Refusal::Date},
         Value(Date{})},
        {"a full date",
         Value(Date{}),
         "",
         text("290225", {key::Enter, key::Esc}),
         {Refusal::Date},
         Value(Date{})},
        {"a byte past the end",
         Value("abc"),
         "",
         text("uvwx", {key::Enter}),
         {Refusal::Full},
         Value("uvw")},
        {"a letter in a number",
         Value(1),
         "9",
         text("a2", {key::Enter}),
         {Refusal::Byte},
         Value(2)},
        {"a value the condition refuses",
         Value("N"),
         "!",
         text("X", {key::Enter, 'J', key::Enter}),
         {Refusal::Invalid},
         Value("J")},
    };
    for (const Case& c : cases) {
        Form f({c.value});
        f.field(0, 5, 10, c.picture, std::string(c.picture) == "!" ? jn : Valid{});
        std::vector<Refusal> seen;
        f.rt.headless()->pushKeys(c.keys);
        // The hook goes in through ReadOptions and records each refusal.
        readmodal(f.rt, f.list, "READMODAL",
                  {.refused = [&seen](Refusal r) { seen.push_back(r); }});
        EXPECT_EQ(f.rt.headless()->pending(), 0u) << c.name;
        EXPECT_EQ(seen, c.refused) << c.name;
        EXPECT_EQ(f.vars[0], c.after) << c.name;
    }
}
