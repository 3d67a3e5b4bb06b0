// Tests of the variable table: publics, privates hiding publics, handles, skeletons.
#include "platform/vars.h"

#include <gtest/gtest.h>

#include "tests/support/quiet_runtime.h"

using namespace platform;

namespace {

// A new public starts as false. Declaring it again under another case finds the same variable and
// keeps its value, so the handle still reads "TERV".
TEST(Vars, NewPublicHoldsFalseAndKeepsAnExistingValue) {
    Vars v;
    Var a = v.declarePublic("mfdatei");
    ASSERT_TRUE(a.defined());
    EXPECT_EQ(a.get(), Value(false));
    a.set("TERV");
    v.declarePublic("MFDATEI");
    EXPECT_EQ(a.get(), Value("TERV"));
}

// Names compare without case and only on their first ten characters: "line_length" and
// "line_lengt" are the same name, while "abc" and "abcd" differ within those ten.
TEST(Vars, NamesAreCaseInsensitiveOnTheirFirstTenCharacters) {
    struct Case {
        const char* declared;
        const char* looked;
        bool found;
    } cases[] = {
        {"line_lengt", "LINE_LENGTH", true},
        {"line_length", "line_lengt", true},
        {"mfZeile1", "MFZEILE1", true},
        {"mfzeile1", "mfzeile2", false},
        {"abc", "abcd", false},
        {"DESCRIPTIO", "description", true},
    };
    for (const auto& c : cases) {
        Vars v;
        v.declarePublic(c.declared).set(1);
        EXPECT_EQ(v.find(c.looked) != nullptr, c.found) << c.declared << " / " << c.looked;
    }
}

TEST(Vars, PrivateHidesPublicAndIsSeenByCalledProcedures) {
    Vars v;
    Var mart = v.declarePublic("mart");
    mart.set("memo state");
    // Stands for a called procedure: it looks the name up anew on each call, so it sees whatever
    // binding is visible at that moment.
    auto called = [&] { return v.find("MART") ? *v.find("MART") : Value(); };
    {
        PrivateFrame dm(v);
        dm.declare("mart", 2);
        EXPECT_EQ(called(), Value(2));
        EXPECT_EQ(mart.get(), Value(2));  // a handle sees the visible binding
        {
            PrivateFrame inner(v);
            inner.declare("mart", 3);
            EXPECT_EQ(called(), Value(3));
            // The handle writes the innermost private, not the public. After the inner frame ends,
            // dm's 2 shows again, and after both frames end the public still holds "memo state".
            mart.set(4);
            EXPECT_EQ(called(), Value(4));
        }
        EXPECT_EQ(called(), Value(2));
    }
    EXPECT_EQ(mart.get(), Value("memo state"));
}

// A private declared where no public exists is gone with its frame. A handle taken afterwards is
// undefined and reads as nil, while p stays defined inside the frame.
TEST(Vars, PrivateWithoutPublicVanishesWithItsFrame) {
    support::QuietRuntime rt;
    {
        PrivateFrame f(rt);
        Var p = f.declare("p_escape", "CHR(27)");
        f.declare("p_escape", "again");  // a second declaration in one frame assigns
        EXPECT_EQ(rt.vars.find("p_escape")->str(), "again");
        EXPECT_TRUE(p.defined());
    }
    EXPECT_EQ(rt.vars.find("p_escape"), nullptr);
    EXPECT_FALSE(rt.vars.handle("p_escape").defined());
    EXPECT_TRUE(rt.vars.handle("p_escape").get().isNil());
}

// Assigning a name that no one declared creates a public, not a private of the open frame, so it
// outlives the frame.
TEST(Vars, AssignUndefinedMakesAPublic) {
    Vars v;
    {
        PrivateFrame f(v);
        v.assign("neu", 5);
    }
    ASSERT_NE(v.find("NEU"), nullptr);
    EXPECT_EQ(*v.find("neu"), Value(5));
}

TEST(Vars, AssignPublicWritesUnderAPrivate) {
    Vars v;
    PrivateFrame f(v);
    f.declare("mfok", true);
    // assignPublic writes the public binding hidden under the private, so the visible mfok still
    // reads true.
    v.assignPublic("mfok", false);
    EXPECT_EQ(*v.find("mfok"), Value(true));
}

// Here '*' matches any rest, even an empty one, and '?' matches exactly one character. A skeleton
// without wildcards must match the whole key, so "mf" misses MFOK, and an empty skeleton matches
// an empty key.
TEST(Vars, SkeletonMatch) {
    struct Case {
        const char* skeleton;
        const char* key;
        bool match;
    } cases[] = {
        {"mf*", "MFDATEI", true}, {"MF*", "MFOK", true},   {"mf*", "MDATEI", false},
        {"m2*", "M2PASS1", true}, {"d1*", "D1KOPF", true}, {"d1*", "D2KOPF", false},
        {"*", "X", true},         {"m?ok", "MFOK", true},  {"m?ok", "MFOKX", false},
        {"*ok", "MFOK", true},    {"mf", "MFOK", false},   {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skeletonMatch(c.skeleton, c.key), c.match) << c.skeleton << " ~ " << c.key;
}

// Names come back in upper case. A private is listed only while its frame lives, a bare handle is
// never listed, and false lists the defined names that do not match.
TEST(Vars, NamesMatchingListsDefinedVariablesInOrder) {
    Vars v;
    v.declarePublic("mfdatei");
    v.declarePublic("mtaste");
    v.declarePublic("mfok");
    v.handle("mfundef");  // a handle alone defines nothing
    {
        PrivateFrame f(v);
        f.declare("mfpriv", 1);
        EXPECT_EQ(v.namesMatching("mf*"), (std::vector<std::string>{"MFDATEI", "MFOK", "MFPRIV"}));
    }
    EXPECT_EQ(v.namesMatching("mf*"), (std::vector<std::string>{"MFDATEI", "MFOK"}));
    EXPECT_EQ(v.namesMatching("mf*", false), (std::vector<std::string>{"MTASTE"}));
}

TEST(Vars, Valtype) {
    struct Case {
        Value v;
        const char* letter;
    } cases[] = {{Value(), "U"},    {Value(true), "L"},          {Value(1.5), "N"},
                 {Value("x"), "C"}, {Value(Date{2451545}), "D"}, {Value::array(2), "A"}};
    // valtype gives the same letters as typeLetter, as one-character strings.
    for (const auto& c : cases) EXPECT_EQ(valtype(c.v), c.letter);
}

}  // namespace
