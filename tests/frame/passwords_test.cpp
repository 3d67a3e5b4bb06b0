// Tests of the passwords: the stored forms (salted hash, old plain value, not set), the
// gating rules of the two levels through `pass`, and the hidden entry in both schemes.
#include "frame/passwords.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "tests/frame/frame_fixture.h"

using frame_test::blanks;
using frame_test::Prog;
using platform::Value;
namespace key = platform::key;

namespace {

// passwordStore turns a text entry into a value starting with "$y$" that never holds the clear
// text, and turns a blank or empty entry into ten blanks, the "not set" form. So storing an empty
// entry leaves the password unset rather than hashing blanks.
TEST(PasswordStore, SaltedHashNeverTheClearText) {
    std::string a = frame::passwordStore("geheim    ");
    std::string b = frame::passwordStore("geheim    ");
    EXPECT_EQ(a.substr(0, 3), "$y$");
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_EQ(a.find("geheim"), std::string::npos);
    EXPECT_EQ(frame::passwordStore(blanks(10)), blanks(10));
    EXPECT_EQ(frame::passwordStore(""), blanks(10));
}

TEST(PasswordMatches, StoredForms) {
    const std::string hashed = frame::passwordStore("Geheim 1  ");
    struct Case {
        const char* name;
        Value stored;
        std::string entry;
        bool set, match;
    };
    // There are three stored forms. A hash matches only the exact ten-place entry. An old plain
    // value is compared exactly, so case and extra characters count. The not-set forms (ten
    // blanks, empty text, false) report unset and match only a blank entry. A damaged hash still
    // counts as set but matches nothing.
    const Case cases[] = {
        {"hash, same entry", Value(hashed), "Geheim 1  ", true, true},
        {"hash, other case", Value(hashed), "GEHEIM 1  ", true, false},
        {"hash, more typed", Value(hashed), "Geheim 1x ", true, false},
        {"hash, blanks", Value(hashed), blanks(10), true, false},
        {"plain, same entry", Value("Geheim 1  "), "Geheim 1  ", true, true},
        {"plain, other case", Value("Geheim 1  "), "geheim 1  ", true, false},
        {"plain, more typed", Value("Geheim 1  "), "Geheim 12 ", true, false},
        {"plain, blanks", Value("Geheim 1  "), blanks(10), true, false},
        {"ten blanks, blanks", Value(blanks(10)), blanks(10), false, true},
        {"ten blanks, text", Value(blanks(10)), "a         ", false, false},
        {"empty, blanks", Value(""), blanks(10), false, true},
        {"empty, text", Value(""), "a         ", false, false},
        {"false, blanks", Value(false), blanks(10), false, true},
        {"damaged hash", Value("$y$kaputt-kaputt"), "Geheim 1  ", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame::passwordSet(c.stored), c.set) << c.name;
        EXPECT_EQ(frame::passwordMatches(c.stored, c.entry), c.match) << c.name;
    }
}

// The stored form of each password in a gating case.
enum class Form { Plain, Hashed };

// Builds the stored value for a gating case. nullptr gives ten blanks (not set). Otherwise the
// clear text is padded with blanks to ten places, as the entry field yields it. For example,
// "erster" (6 characters) gets 4 blanks. `clear` must be at most ten characters.
Value stored(const char* clear, Form f) {
    if (clear == nullptr) return Value(blanks(10));
    std::string ten = std::string(clear) + blanks(10 - int(std::string(clear).size()));
    return Value(f == Form::Hashed ? frame::passwordStore(ten) : ten);
}

// One row of the gating table: the two stored passwords, the level asked for, the keys typed, and
// whether pass grants access.
struct GateCase {
    const char* name;
    const char* pass1;  // nullptr: not set
    const char* pass2;
    int level;
    std::vector<int> keys;  // the entry; a refusal's Esc is added by the test
    bool granted;
};

// Key codes of `s` followed by Enter; typed("") is Enter alone, an empty entry.
std::vector<int> typed(const std::string& s) {
    std::vector<int> k(s.begin(), s.end());
    k.push_back(key::Enter);
    return k;
}

TEST(Pass, GatingTable) {
    // Level 1 accepts either password, while level 2 accepts only password 2. With password 2
    // unset, level 1 also opens on an empty entry or on Esc. The F10 case shows F10 ending the
    // entry like Enter.
    const GateCase cases[] = {
        {"1: password 1 opens", "erster", "zweiter", 1, typed("erster"), true},
        {"1: password 2 opens", "erster", "zweiter", 1, typed("zweiter"), true},
        {"2: password 2 opens", "erster", "zweiter", 2, typed("zweiter"), true},
        {"2: password 1 refused", "erster", "zweiter", 2, typed("erster"), false},
        {"1: more characters refused", "erster", "zweiter", 1, typed("ersterx"), false},
        {"1: other case refused", "erster", "zweiter", 1, typed("ERSTER"), false},
        {"1: empty refused while both set", "erster", "zweiter", 1, typed(""), false},
        {"1: all ten places", "abcdefghij", "zweiter", 1, typed("abcdefghij"), true},
        {"1: F10 ends the entry",
         "erster",
         "zweiter",
         1,
         {'e', 'r', 's', 't', 'e', 'r', key::F10},
         true},
        {"1: unset 2, empty entry", "erster", nullptr, 1, typed(""), true},
        {"1: unset 2, Esc", "erster", nullptr, 1, {'x', key::Esc}, true},
        {"1: unset 2, wrong text", "erster", nullptr, 1, typed("falsch"), false},
        {"2: unset 2 is never asked, but blanks match", nullptr, nullptr, 2, typed(""), true},
        {"2: Esc refused", "erster", "zweiter", 2, {key::Esc}, false},
    };
    // Every case runs with the passwords stored plain and again hashed, so both forms must gate
    // alike.
    for (Form f : {Form::Plain, Form::Hashed}) {
        for (const GateCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (f == Form::Hashed ? " (hashed)" : " (plain)"));
            Prog t;
            t.p.v.m2pass1.set(stored(c.pass1, f));
            t.p.v.m2pass2.set(stored(c.pass2, f));
            t.term().pushKeys(c.keys);
            // A refusal shows a message that waits for keys; these keys end it, so the script runs
            // out exactly as pass returns.
            if (!c.granted) t.term().pushKeys({key::Enter, key::Esc});
            EXPECT_EQ(frame::pass(t.p, c.level), c.granted);
            // After pass returns, all keys are read and only a refusal beeps, once. Row 23 is
            // blank again, cursor() is 0, and setcolor gives color[1].
            EXPECT_EQ(t.term().pending(), 0u);
            EXPECT_EQ(t.term().beeps(), c.granted ? 0 : 1);
            EXPECT_EQ(t.row(23, 1, 78), blanks(78));
            EXPECT_EQ(t.rt->screen.cursor(), 0);
            EXPECT_EQ(platform::setcolor(*t.rt), t.p.v.color[1].get().str());
        }
    }
}

// With no Esc in the script, pass stays on the refusal message and throws ScriptExhausted at its
// wait. This leaves row 23 readable while the message shows.
TEST(Pass, RefusalShowsTheMessageUntilEsc) {
    Prog t;
    t.p.v.m2pass1.set(Value(frame::passwordStore("erster    ")));
    t.p.v.m2pass2.set(Value(blanks(10)));
    t.term().pushKeys(typed("zweiter"));
    EXPECT_THROW(frame::pass(t.p, 1), platform::ScriptExhausted);
    EXPECT_EQ(t.row(23, 3, 37), "ZUGRIFF VERWEIGERT! Weiter mit <ESC>.");
}

// Levels other than 1 and 2 give false without a beep. The pending Enter is not checked, so pass
// need not read it.
TEST(Pass, OtherLevelsGiveFalseWithoutMessage) {
    for (int level : {0, 3}) {
        Prog t;
        t.term().pushKeys(typed(""));
        EXPECT_FALSE(frame::pass(t.p, level));
        EXPECT_EQ(t.term().beeps(), 0);
    }
}

// While the entry waits for keys, row 23 shows the prompt and the field hides what is typed.
TEST(Pass, EntryIsHiddenInBothSchemes) {
    // Each wait records the prompt and the colours of the ten field cells. The field is hidden in
    // colour as B/B, the same foreground as background, and in monochrome as X.
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        Prog t(colour);
        t.p.v.m2pass1.set(Value(frame::passwordStore("geheim    ")));
        std::vector<std::string> prompts, colours;
        t.term().onWait = [&] {
            prompts.push_back(t.row(23, 3, 10));
            std::string c;
            for (int col = 14; col < 24; ++col) c += t.color(23, col) + " ";
            colours.push_back(c);
        };
        t.term().pushKeys(typed("geheim"));
        EXPECT_TRUE(frame::pass(t.p, 1));
        // "geheim" plus Enter is seven keys, so there are seven waits.
        ASSERT_EQ(colours.size(), 7u);
        std::string hidden;
        for (int i = 0; i < 10; ++i) hidden += colour ? "B/B " : "X ";
        for (size_t i = 0; i < colours.size(); ++i) {
            EXPECT_EQ(prompts[i], "PASSWORT :") << i;
            EXPECT_EQ(colours[i], hidden) << i;
        }
        EXPECT_EQ(t.color(23, 3), colour ? "W+/B" : "W/N");  // cleared in colour 1
    }
}

// Nothing typed is ever drawn on row 23: not in either scheme, and not where the entry's
// colour would show text (a terminal without the hiding colour draws it in its own).
TEST(Pass, TypedTextIsNeverDrawn) {
    // The third case sets color[6] to a colour that would show text. The field must then stay
    // blank because typed characters are not drawn, not because of the colour alone.
    struct Case {
        const char* name;
        bool colour;
        const char* passwordColour;  // nullptr: the scheme's own
    } cases[] = {
        {"colour", true, nullptr},
        {"monochrome", false, nullptr},
        {"a colour that shows text", true, "W+/B,W+/N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prog t(c.colour);
        if (c.passwordColour) t.p.v.color[6].set(Value(c.passwordColour));
        t.p.v.m2pass1.set(Value(frame::passwordStore("geheim    ")));
        std::vector<std::string> fields;
        t.term().onWait = [&] { fields.push_back(t.row(23, 14, 10)); };
        t.term().pushKeys(typed("geheim"));
        EXPECT_TRUE(frame::pass(t.p, 1));
        // Each wait must find the ten field places blank.
        ASSERT_EQ(fields.size(), 7u);  // one wait per key
        for (const std::string& f : fields) EXPECT_EQ(f, blanks(10));
    }
}

}  // namespace
