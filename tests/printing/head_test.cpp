// Tests of the report head: every kind of head line, the keywords, the font flags and
// their sequences, positions (lines out of order), and bad format data.
#include "printing/head.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "printing/controls.h"
#include "printing/report.h"
#include "tests/printing/print_fixture.h"

namespace {

using platform::Value;
using print_test::Head;
using printing::ReportKind;

const std::string kIni = "[I][L][Z]";  // set-up sequences: the printer is at row 0, column 9
// Each copy ends with a form feed and a carriage return after its head.
const std::string kEject = "\f\r";

class HeadTest : public print_test::PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        makeSetup();
        makeBase("START", {});
        makeProtocol({});
    }
    // The bytes of a report of kind A with an empty protocol and this head.
    std::string printHead(const std::vector<Head>& lines) {
        makeFormat("GAFMT", lines);
        openForReport();
        // answer() gives J and one copy, so gdruck prints the head exactly once.
        answer();
        printing::gdruck(*p, ReportKind::A);
        std::string out = printed();
        // Removes the port file, closes every area and makes the setup again, so a later call in
        // the same test starts from an empty printer file and a fresh setup.
        std::filesystem::remove("lpt1.prn");
        platform::dbcloseall(*rt);
        makeSetup();
        return out;
    }
    void setLines(const char* z1, const char* z3, const char* z4) {
        p->v.mfzeile[1].set(Value(std::string(z1)));
        p->v.mfzeile[3].set(Value(std::string(z3)));
        p->v.mfzeile[4].set(Value(std::string(z4)));
    }

    // Head lines: a text, an expression, a keyword (members, so that `text` names this one
    // rather than the program's key script).
    static Head text(int z, int s, const char* t, std::vector<std::string> flags = {}) {
        Head h;
        h.zeile = z, h.spalte = s, h.text = t, h.flags = std::move(flags);
        return h;
    }
    static Head feldvar(int z, int s, const char* e) {
        Head h;
        h.zeile = z, h.spalte = s, h.feldvar = e;
        return h;
    }
    // A keyword goes into FELDTEXT; the Keywords cases show that it matches regardless of case and
    // of trailing text.
    static Head keyword(int z, int s, const char* k, std::vector<std::string> flags = {}) {
        Head h;
        h.zeile = z, h.spalte = s, h.feldtext = k, h.flags = std::move(flags);
        return h;
    }
};

struct HeadCase {
    const char* name;
    std::vector<Head> lines;
    std::string bytes;  // after the set-up sequences, before the form feed
};

TEST_F(HeadTest, LinesAndFlags) {
    Head both = text(0, 0, "FEST");
    both.feldvar = "\"VAR\"";
    // STATUS 0 and STATUS -1 are both left out, so only positive values print.
    Head hidden = text(0, 0, "NIE"), negative = text(1, 0, "NIE");
    hidden.status = 0, negative.status = -1;
    // An empty keyword with flags set, no TEXT and no FELDVAR: no font sequence may be sent for
    // such a line.
    Head nothing = keyword(0, 0, "", {"FETT", "ROT"});
    // FELDVAR can read a field of the same format record; NAME_1 is filled with Meier for this
    // line only.
    Head fieldOfFormat = feldvar(0, 0, "TRIM(NAME_1)+\"!\"");
    fieldOfFormat.address = {{"NAME_1", "Meier"}};
    // Rows are reached with one \r\n each and columns with blanks, as "\r\n\r\n     KOPF" for row
    // 2, column 5; a line above the current row costs a form feed: after A at row 3, \f\r goes
    // back to row 0, then \r\n and two blanks reach row 1, column 2.
    const HeadCase cases[] = {
        {"fixed text at row 0", {text(0, 0, "KOPF  ")}, "\rKOPF"},
        {"fixed text further down and right", {text(2, 5, "KOPF")}, "\r\n\r\n     KOPF"},
        {"text wins over FELDVAR", {both}, "\rFEST"},
        {"FELDVAR number: STR(n, 10, 2)", {feldvar(1, 0, "2+3")}, "\r\n      5.00"},
        {"FELDVAR date: DTOC", {feldvar(0, 0, "day")}, "\r09.03.26"},
        {"FELDVAR text, trailing blanks cut", {feldvar(0, 0, "UPPER(\"abc\")+\"  \"")}, "\rABC"},
        {"FELDVAR reads a field of the format table", {fieldOfFormat}, "\rMeier!"},
        {"STATUS 0 and below not printed", {hidden, negative}, ""},
        {"all three sources empty: nothing, not even sequences", {nothing}, ""},
        {"unknown keyword: nothing", {keyword(0, 0, "ANDERES")}, ""},
        {"bold and italic", {text(0, 0, "X", {"FETT", "KURSIV"})}, "\r[B+][K+]X[B-][K-]"},
        {"red and blue end with one black", {text(0, 0, "X", {"ROT", "BLAU"})}, "\r[rt][bl]X[sw]"},
        {"black alone: no reset", {text(0, 0, "X", {"SCHWAR"})}, "\r[sw]X"},
        {"flag whose on field is empty", {text(0, 0, "X", {"HOCH", "FETT"})}, "\r[B+]X[B-][O-]"},
        {"every flag",
         {text(0, 0, "X",
               {"LETTER", "FETT", "KURSIV", "UNTERSTR", "SCHMAL", "SCHATTIG", "HOCH", "BREIT",
                "INDIZES", "TIEF", "SCHWAR", "GRUEN", "ROT", "BLAU", "MAGENT", "CYAN"})},
         "\r[Q+][B+][K+][U+][S+][H+][W+][N+][T+][sw][gr][rt][bl][mg][cy]X"
         "[Q-][B-][K-][U-][S-][H-][O-][W-][N-][T-][sw]"},
        {"second line on the same row reached by a carriage return",
         {text(0, 0, "AB", {"FETT"}), text(0, 5, "CD")},
         "\r[B+]AB[B-]\r     CD"},
        {"lines out of order: a form feed",
         {text(3, 0, "A"), text(1, 2, "B")},
         "\r\n\r\n\r\nA\f\r\r\n  B"},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printHead(c.lines), kIni + c.bytes + kEject);
    }
}

TEST_F(HeadTest, Keywords) {
    Head bare = keyword(1, 4, "ADRESSATFORMAT", {"FETT"});
    bare.address = {
        {"NAME_1", "Firma"}, {"NAME_2", "Meier"}, {"STRASSE", "Weg 1"}, {"ORT", "12345 Ort"}};
    Head full = keyword(0, 2, "adressatformat");
    full.address = {{"NAME_1", "Firma"},    {"VORNAME", "Anna"},  {"NAME_2", "Meier"},
                    {"NAME_3", "c/o Post"}, {"STRASSE", "Weg 1"}, {"ORT", "12345 Ort"}};
    struct Case {
        const char* name;
        const char *z1, *z3, *z4;
        Head line;
        std::string bytes;
    };
    // The address puts NAME_1 first, then VORNAME's initial and a dot before NAME_2, then NAME_3
    // when set, the street, a blank row and the place; without NAME_3 the lines below move up one,
    // so at row 1 they land on rows 1, 2, 3 and 5, each wrapped in its own flag sequences.
    const Case cases[] = {
        {"date with a long place: its first 20 characters", "", "", "Neustadt an der Weinstrasse",
         keyword(0, 0, "DATUMSFORMAT"), "\rNeustadt an der Wein, 09.03.26"},
        {"date with a short place", "", "", "Ort", keyword(0, 0, "DATUMSFORMAT"),
         "\rOrt, 09.03.26"},
        {"date without a place", "", "", "", keyword(0, 0, "DATUMSFORMAT"), "\r09.03.26"},
        {"keyword in lower case with trailing blanks", "", "", "", keyword(0, 0, "datumsformat  "),
         "\r09.03.26"},
        {"keyword followed by more text", "", "", "", keyword(0, 0, "DATUMSFORMATXY"),
         "\r09.03.26"},
        {"sender line", "Dr. A. Muster  ", "Weg 1", "Ort",
         keyword(0, 0, "ABSENDERFORMAT", {"FETT"}), "\r[B+]Dr. A. Muster - Weg 1 - Ort[B-]"},
        {"sender line with a blank head line: nothing", "Dr. A", "", "Ort",
         keyword(0, 0, "ABSENDERFORMAT"), ""},
        {"address without first name and third line: rows 1, 2, 3, 5", "", "", "", bare,
         "\r\n    [B+]Firma[B-]\r\n    [B+]Meier[B-]\r\n    [B+]Weg 1[B-]\r\n\r\n    "
         "[B+]12345 Ort[B-]"},
        {"address with first initial and third line", "", "", "", full,
         "\r  Firma\r\n  A. Meier\r\n  c/o Post\r\n  Weg 1\r\n\r\n  12345 Ort"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLines(c.z1, c.z3, c.z4);
        EXPECT_EQ(printHead({c.line}), kIni + c.bytes + kEject);
    }
}

// With three copies, the set-up sequences, the head and the form feed repeat once per copy.
TEST_F(HeadTest, SetUpSequencesAtEveryCopy) {
    makeFormat("GAFMT", {text(0, 0, "K")});
    openForReport();
    answer("3");
    printing::gdruck(*p, ReportKind::A);
    EXPECT_EQ(printed(), "[I][L][Z]\rK\f\r[I][L][Z]\rK\f\r[I][L][Z]\rK\f\r");
}

TEST_F(HeadTest, EscapeCodesOfARealPrinter) {
    auto controls = print_test::tokenControls();
    // Every token is set to an empty expression and three fields to real escape expressions, so
    // the output holds only those bytes; 'F' in single quotes evaluates as a string too.
    for (auto& [name, expr] : controls) expr = "";
    controls["P_INIT"] = "CHR(27)+\"@\"";
    controls["P_FE_AN"] = "CHR(27)+\"E\"";
    controls["P_FE_AUS"] = "CHR(27)+'F'";
    // Closes every area so that DRUART.OMB, still open from SetUp, can be made again.
    platform::dbcloseall(*rt);
    makeSetup(controls);
    makeFormat("GAFMT", {text(1, 3, "Gutachten", {"FETT"})});
    openForReport();
    answer();
    printing::gdruck(*p, ReportKind::A);
    // The literal is split after each \x1b because E and F are hex digits and would otherwise
    // become part of the escape.
    EXPECT_EQ(printed(),
              "\x1b@\r\n   \x1b"
              "EGutachten\x1b"
              "F\f\r");
}

// --- bad format data ------------------------------------------------------------------

struct Raised {
    int gencode;
    std::string description, file;
};

class HeadErrors : public HeadTest {
  protected:
    std::vector<Raised> raised;
    void SetUp() override {
        HeadTest::SetUp();
        // Records the code, description and file of each error and returns false; the tests show
        // that printing goes on past each recorded error.
        rt->err.errorblock([this](platform::ErrorInfo& e) {
            raised.push_back({e.gencode, e.descriptio, e.filename});
            return Value(false);
        });
    }
};

TEST_F(HeadErrors, BadFeldvarIsNamedAndTheLineSkipped) {
    // A syntax error in FELDVAR skips only that line, and the next line still prints at column 4;
    // rfind from position 0 tests only for a prefix.
    EXPECT_EQ(printHead({feldvar(0, 0, "1 +"), text(0, 4, "OK")}), kIni + "\r    OK" + kEject);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].gencode, platform::eg::Syntax);
    EXPECT_EQ(raised[0].description.rfind("FELDVAR 1 +: ", 0), 0u) << raised[0].description;
}

TEST_F(HeadErrors, FeldvarOfAnotherTypeIsAnError) {
    // .T. is a logical value, neither number, date nor text, so it raises an argument error.
    printHead({feldvar(0, 0, ".T.")});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].gencode, platform::eg::Arg);
}

TEST_F(HeadErrors, AddressNameNeitherFieldNorVariable) {
    // A format table without the address fields.
    std::vector<platform::dbf::FieldDef> fields{{"STATUS", 'N', 3, 0},   {"ZEILE", 'N', 3, 0},
                                                {"SPALTE", 'N', 3, 0},   {"TEXT", 'C', 10, 0},
                                                {"FELDVAR", 'C', 10, 0}, {"FELDTEXT", 'C', 20, 0}};
    // The font flag columns are one-byte logicals named as in kFontFlags, as the code under test
    // expects.
    for (const auto& f : printing::kFontFlags) fields.push_back({f.flag, 'L', 1, 0});
    select(9);
    platform::dbcreate(*rt, "GAFMT.OMB", fields);
    platform::dbusearea(*rt, false, "GAFMT.OMB");
    platform::dbappend(*rt);
    platform::fieldput(*rt, "STATUS", Value(1));
    platform::fieldput(*rt, "FELDTEXT", Value("ADRESSATFORMAT"));
    platform::dbclosearea(*rt);
    openForReport();
    answer();
    printing::gdruck(*p, ReportKind::A);
    // Only the first error is checked: NAME_1 is looked up first, and more errors may follow for
    // the other address names.
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised[0].gencode, platform::eg::NoVar);
    EXPECT_EQ(raised[0].description.rfind("ADRESSATFORMAT NAME_1: ", 0), 0u)
        << raised[0].description;
}

TEST_F(HeadErrors, MissingFormatTableIsNamedAndTheHeadSkipped) {
    openForReport();
    answer();
    printing::gdruck(*p, ReportKind::A);  // GAFMT.OMB was never made
    // Without the table, the copy still gets its set-up sequences and form feed but no head, and
    // the open error names the file once.
    EXPECT_EQ(printed(), kIni + kEject);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].gencode, platform::eg::Open);
    EXPECT_EQ(raised[0].file, "GAFMT.OMB");
}

// --- pure parts -----------------------------------------------------------------------

// A control field of the printer setup and a head line naming the password variables
// find no such names: nothing of the stored passwords reaches the printer file.
TEST_F(HeadErrors, PasswordVariablesAreUnknownToTableExpressions) {
    const std::string hash1 = "$y$j9T$salt1$hash-of-password-one";
    const std::string hash2 = "$y$j9T$salt2$hash-of-password-two";
    p->v.m2pass1.set(Value(hash1));
    p->v.m2pass2.set(Value(hash2));
    auto controls = print_test::tokenControls();
    controls["P_INIT"] = "m2pass1";
    platform::dbcloseall(*rt);
    makeSetup(controls);
    // Two errors are expected, one for the P_INIT expression naming m2pass1 and one for the
    // FELDVAR naming m2pass2, and neither value may appear in the output.
    std::string out = printHead({feldvar(0, 0, "m2pass2"), text(0, 4, "OK")});
    EXPECT_EQ(out.find("hash-of"), std::string::npos) << out;
    EXPECT_NE(out.find("OK"), std::string::npos) << out;
    ASSERT_EQ(raised.size(), 2u);
    for (const Raised& r : raised) {
        EXPECT_EQ(r.gencode, platform::eg::NoVar) << r.description;
        EXPECT_NE(r.description.find("ist weder Feld noch Variable"), std::string::npos)
            << r.description;
    }
    EXPECT_EQ(p->v.m2pass1.get(), Value(hash1));  // the program still holds them
}

TEST(JoinFonts, LooksUpOnlyTheFieldsOfSetFlags) {
    // Index 1 is FETT and index 12 is ROT; the on sequences follow flag order, and the colour's
    // off sequence is P_SCHWAR.
    std::array<bool, 16> flags{};
    flags[1] = flags[12] = true;  // FETT, ROT
    std::vector<std::string> asked;
    printing::FontSeq f = printing::joinFonts(flags, [&](std::string_view field) {
        asked.emplace_back(field);
        return "<" + std::string(field) + ">";
    });
    EXPECT_EQ(f.an, "<P_FE_AN><P_ROT>");
    EXPECT_EQ(f.aus, "<P_FE_AUS><P_SCHWAR>");
    EXPECT_EQ(asked, (std::vector<std::string>{"P_FE_AN", "P_ROT", "P_FE_AUS", "P_SCHWAR"}));
}

// dateLine trims the place and leaves out the comma when the place is blank; senderLine trims each
// part and returns empty when any part is blank.
TEST(HeadLines, DateAndSender) {
    EXPECT_EQ(printing::dateLine(std::string(70, ' '), "01.02.03"), "01.02.03");
    EXPECT_EQ(printing::dateLine("Berlin" + std::string(64, ' '), "01.02.03"), "Berlin, 01.02.03");
    EXPECT_EQ(printing::senderLine("A ", "B", "C  "), "A - B - C");
    EXPECT_EQ(printing::senderLine("A", "", "C"), "");
    EXPECT_EQ(printing::senderLine("   ", "B", "C"), "");
}

}  // namespace
