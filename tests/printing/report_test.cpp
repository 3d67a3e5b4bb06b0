// Tests of the report printing: the bytes of each report kind, changes of context tree,
// copies, the ways a report is not printed, the report menu, errors while printing, and the
// questions left out (and said) when their base is gone, replaced or edited.
#include "printing/report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frame/scramble.h"
#include "frame/tind.h"
#include "knowledge/kbfiles.h"
#include "knowledge/protocheck.h"
#include "platform/cp850.h"
#include "platform/error.h"
#include "platform/memfile.h"
#include "platform/screen_ops.h"
#include "platform/setting.h"
#include "tests/printing/print_fixture.h"

namespace {

using platform::Value;
using print_test::Head;
using print_test::Proto;
using print_test::Question;
using printing::ReportKind;

// The layout rules of a report body, spelled out as bytes.
std::string rows(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
}
std::string label(int gap, const std::string& text) { return "[W+]" + rows(gap) + text + "[W-]"; }
std::string memo(const std::string& text, const std::string& on = "", const std::string& off = "") {
    return on + "\r\n" + text + off + "\r";
}
std::string sentence(const std::string& text) { return "[B+]\r\n" + text + "[B-]"; }
std::string question(const std::string& q) { return label(3, "Frage:") + memo(q, "[K+]", "[K-]"); }
std::string help(const std::string& h) { return label(2, "Hilfetext:") + memo(h); }
std::string remark(const std::string& r) {
    return label(2, "Bemerkung:") + memo(r, "[B+]", "[B-]");
}
std::string yes() { return label(2, "Antwort:") + sentence("Es wurde mit <JA> geantwortet."); }
std::string no() { return label(2, "Antwort:") + sentence("Es wurde mit <NEIN> geantwortet."); }
std::string answerText(const std::string& t) { return label(2, "Antworttext:") + memo(t); }
// The note in place of questions left out.
std::string hint(const std::string& said) { return label(3, "Hinweis:") + sentence(said); }

const std::string kHead = "[I][L][Z]\rKOPF";  // set-up sequences, then "KOPF" at (0, 0)
const std::string kEject = "\f\r";

class Report : public print_test::PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        makeSetup();
        makeSimpleHeads();
    }
    // Prints kind `kind` of a one-record protocol over the question `q`.
    std::string printOne(ReportKind kind, const Question& q, bool aja, bool anein) {
        makeBase("START", {q});
        makeProtocol({{"START", 1, 1, aja, anein}});
        openForReport();
        answer();
        EXPECT_FALSE(printing::gdruck(*p, kind));
        return printed();
    }
    // Makes P_INIT of the printer setup a number ("1+1") and installs a callback that keeps
    // the description of every error raised in `errors` and skips it.
    void numericInitKeepingErrors() {
        auto controls = print_test::tokenControls();
        controls["P_INIT"] = "1+1";
        platform::dbcloseall(*rt);
        makeSetup(controls);
        rt->err.errorblock([this](platform::ErrorInfo& e) {
            errors.push_back(e.descriptio);
            return Value(false);
        });
    }
    std::vector<std::string> errors;
};

struct BodyCase {
    const char* name;
    ReportKind kind;
    Question q;
    bool aja, anein;
    std::string body;
};

const Question kFull{"Q", "H", "JA-TEXT", "NEIN-TEXT", "R"};
const Question kBare{"Q", "", "", "", ""};
const Question kHelpOnly{"Q", "H", "JA-TEXT", "NEIN-TEXT", ""};

TEST_F(Report, BodyOfEachKind) {
    const BodyCase cases[] = {
        {"A all texts, yes", ReportKind::A, kFull, true, false,
         question("Q") + help("H") + remark("R") + yes() + answerText("JA-TEXT")},
        {"A all texts, no", ReportKind::A, kFull, false, true,
         question("Q") + help("H") + remark("R") + no() + answerText("NEIN-TEXT")},
        {"A unanswered: no answer blocks", ReportKind::A, kFull, false, false,
         question("Q") + help("H") + remark("R")},
        {"A bare question, yes", ReportKind::A, kBare, true, false, question("Q") + yes()},
        {"A help without remark", ReportKind::A, kHelpOnly, false, true,
         question("Q") + help("H") + no() + answerText("NEIN-TEXT")},
        {"B: remark, never help", ReportKind::B, kFull, true, false,
         question("Q") + remark("R") + yes() + answerText("JA-TEXT")},
        {"B help without remark", ReportKind::B, kHelpOnly, true, false,
         question("Q") + yes() + answerText("JA-TEXT")},
        {"C help without remark: neither", ReportKind::C, kHelpOnly, true, false,
         question("Q") + yes() + answerText("JA-TEXT")},
        {"C help and remark: both, help first", ReportKind::C, kFull, false, true,
         question("Q") + help("H") + remark("R") + no() + answerText("NEIN-TEXT")},
        {"empty question: help from the current row",
         ReportKind::A,
         {"", "H", "", "", ""},
         true,
         false,
         help("H") + yes()},
        {"yes answered, only a no text",
         ReportKind::A,
         {"Q", "", "", "N", ""},
         true,
         false,
         question("Q") + yes()},
        {"blank texts count as empty",
         ReportKind::A,
         {"Q", "  \r\n ", "", "", "   "},
         false,
         false,
         question("Q")},
        {"own line breaks kept, soft ones made hard",
         ReportKind::A,
         {"Q1\r\nQ2\x8D\nQ3", "", "", "", ""},
         false,
         false,
         question("Q1\r\nQ2\r\nQ3")},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("lpt1.prn");
        EXPECT_EQ(printOne(c.kind, c.q, c.aja, c.anein), kHead + c.body + kEject);
        platform::dbcloseall(*rt);
        makeSetup();
    }
}

TEST_F(Report, FirstLabelLiterally) {
    EXPECT_EQ(printOne(ReportKind::A, kBare, true, false),
              "[I][L][Z]\rKOPF[W+]\r\n\r\n\r\nFrage:[W-][K+]\r\nQ[K-]\r"
              "[W+]\r\n\r\nAntwort:[W-][B+]\r\nEs wurde mit <JA> geantwortet.[B-]\f\r");
}

TEST_F(Report, ScrambledRecordsPrintedDescrambled) {
    Question q{frame::encrypt("Frage", 5), frame::encrypt("Hilfe", 5), frame::encrypt("Ja", 2),
               frame::encrypt("Nein", 4), "Bemerkung"};
    q.crypted = true;
    q.psf = 5, q.psh = 5, q.psj = 2, q.psn = 4;
    EXPECT_EQ(printOne(ReportKind::A, q, true, false), kHead + question("Frage") + help("Hilfe") +
                                                           remark("Bemerkung") + yes() +
                                                           answerText("Ja") + kEject);
}

// A consultation in START that jumped into OTHER and came back.
class Trees : public Report {
  protected:
    void SetUp() override {
        Report::SetUp();
        makeBase("START", {print_test::bare("S1"), print_test::bare("S2"), print_test::bare("S3")});
        makeBase("OTHER", {print_test::bare("O1"), print_test::bare("O2")});
        makeProtocol({{"START", 1, 1, true},
                      {"START", 1, 2, true},
                      {"OTHER", 2, 1, false, true},
                      {"OTHER", 2, 2, true},
                      {" START ", 1, 2, false, true},
                      {"START", 1, 3, true}});
    }
    static std::string body() {
        return question("S1") + yes() + question("S2") + yes() + label(2, "Neuer Kontextbaum:") +
               sentence("Es wurde der Kontextbaum \"OTHER\" konsultiert.") + question("O1") + no() +
               question("O2") + yes() + label(2, "Neuer Kontextbaum:") +
               sentence(platform::cp850(u8"Zurück zum Kontextbaum \"START\".")) + question("S2") +
               no() + question("S3") + yes();
    }
};

TEST_F(Trees, IntoAnotherBaseAndBack) {
    openForReport();
    answer();
    printing::gdruck(*p, ReportKind::B);
    EXPECT_EQ(printed(), kHead + body() + kEject);
    EXPECT_EQ(p->v.mt_nr.get(), Value(1));
    EXPECT_EQ(p->v.mt_help.get(), Value(false));
}

TEST_F(Trees, EveryCopyStartsInTheFirstRecordsBaseAndTheCurrentBaseComesBack) {
    // The protocol ends in OTHER, and the current base is a third one.
    makeProtocol({{"START", 1, 1, true}, {"OTHER", 2, 2, true}});
    makeBase("CURRENT", {print_test::bare("C1")});
    p->v.mfdatei.set(Value("CURRENT"));
    openForReport("CURRENT");
    answer("3");
    printing::gdruck(*p, ReportKind::B);
    std::string copy = kHead + question("S1") + yes() + label(2, "Neuer Kontextbaum:") +
                       sentence("Es wurde der Kontextbaum \"OTHER\" konsultiert.") +
                       question("O2") + yes() + kEject;
    EXPECT_EQ(printed(), copy + copy + copy);
    EXPECT_EQ(p->v.mexempl.get(), Value(0));
    EXPECT_EQ(platform::select(*rt), 2);
    select(1);
    EXPECT_EQ(platform::alias(*rt), "CURRENT");
}

TEST_F(Report, EmptyProtocolPrintsHeadAndFormFeedPerCopy) {
    makeBase("START", {});
    makeProtocol({});
    openForReport();
    answer("2");
    printing::gdruck(*p, ReportKind::A);
    EXPECT_EQ(printed(), kHead + kEject + kHead + kEject);
}

TEST_F(Report, StateAfterTheReport) {
    makeBase("START", {print_test::bare("Q")});
    makeProtocol({{"START", 1, 1, true}});
    openForReport();
    answer();
    printing::gdruck(*p, ReportKind::A);
    EXPECT_TRUE(rt->set.console);
    EXPECT_FALSE(rt->set.printer);
    EXPECT_FALSE(rt->set.deviceToPrinter);
    EXPECT_EQ(platform::set_(*rt, platform::Set::PrinterPort), Value("LPT1"));
    EXPECT_EQ(rt->printer.row(), 0);
    EXPECT_EQ(rt->printer.col(), 0);
    EXPECT_EQ(row(23), std::string(80, ' '));
}

struct NotPrinted {
    const char* name;
    ReportKind kind;
    int port;
    const char* keys;
    const char* fmt;  // mp_fmt afterwards
};

TEST_F(Report, NothingPrinted) {
    const NotPrinted cases[] = {
        {"no record for the kind", ReportKind{4}, 1, "", ""},  // no kind has 4
        {"port 0: no dialog", ReportKind::A, 0, "", "GAFMT"},
        {"answer N", ReportKind::A, 1, "N\r", "GAFMT"},
        {"another letter", ReportKind::B, 1, "X\r", "GBFMT"},
        {"Esc at the question", ReportKind::C, 1, "\x1b", "GCFMT"},
    };
    for (const NotPrinted& c : cases) {
        SCOPED_TRACE(c.name);
        platform::dbcloseall(*rt);
        makeSetup(print_test::tokenControls(), c.port);
        makeBase("START", {print_test::bare("Q")});
        makeProtocol({{"START", 1, 1, true}});
        openForReport();
        p->v.mp_fmt.set(Value(""));
        term().pushText(c.keys);
        EXPECT_FALSE(printing::gdruck(*p, c.kind));
        EXPECT_EQ(term().pending(), 0u);
        EXPECT_FALSE(std::filesystem::exists("lpt1.prn"));
        EXPECT_FALSE(rt->printer.isOpen());
        EXPECT_EQ(rt->set.printerFile, "");
        EXPECT_EQ(platform::select(*rt), 2);
        EXPECT_EQ(p->v.mp_fmt.get(), Value(c.fmt));
    }
}

TEST_F(Report, CopiesZeroEntersAndLeavesThePrintingState) {
    makeBase("START", {print_test::bare("Q")});
    makeProtocol({{"START", 1, 1, true}});
    openForReport();
    answer("0");
    printing::gdruck(*p, ReportKind::A);
    EXPECT_EQ(printed(), "");
    EXPECT_TRUE(rt->set.console);
    EXPECT_FALSE(rt->set.deviceToPrinter);
}

TEST_F(Report, MenuPrintsTheChosenKindAndEscClosesTheProtocol) {
    makeBase("START", {kFull});
    makeProtocol({{"START", 1, 1, true}});
    select(1);
    platform::dbusearea(*rt, false, "START");
    term().pushKeys({platform::key::Down, platform::key::Enter});  // B
    answer();
    term().pushKeys({platform::key::Esc});
    printing::treport(*p);
    EXPECT_EQ(printed(),
              kHead + question("Q") + remark("R") + yes() + answerText("JA-TEXT") + kEject);
    EXPECT_EQ(p->v.mzunter.get(), Value(0));
    EXPECT_EQ(platform::select(*rt), 1);
    EXPECT_EQ(platform::select(*rt, "tproto"), 0);
    EXPECT_EQ(platform::alias(*rt), "START");
}

// --- errors while printing ------------------------------------------------------------

struct Seen {
    std::string description;
    bool console, device;
};

TEST_F(Report, BadControlExpressionIsShownOnTheScreenAndSkipped) {
    auto controls = print_test::tokenControls();
    controls["P_KU_AN"] = "\"[K+\"+";
    platform::dbcloseall(*rt);
    makeSetup(controls);
    std::vector<Seen> seen;
    rt->err.errorblock([&](platform::ErrorInfo& e) {
        seen.push_back({e.descriptio, rt->set.console, rt->set.deviceToPrinter});
        return Value(false);
    });
    EXPECT_EQ(printOne(ReportKind::A, kBare, true, false),
              kHead + label(3, "Frage:") + memo("Q", "", "[K-]") + yes() + kEject);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].description.rfind("DRUART.OMB P_KU_AN: Syntaxfehler", 0), 0u)
        << seen[0].description;
    EXPECT_TRUE(seen[0].console);
    EXPECT_FALSE(seen[0].device);
}

TEST_F(Report, ControlExpressionThatIsNoText) {
    numericInitKeepingErrors();
    const std::vector<std::string>& seen = errors;
    EXPECT_EQ(printOne(ReportKind::A, kBare, false, false),
              "[L][Z]\rKOPF" + question("Q") + kEject);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("DRUART.OMB P_INIT"), std::string::npos);
}

TEST_F(Report, ErrorThatEndsTheProgramStillEjectsThePrintedPart) {
    auto controls = print_test::tokenControls();
    controls["P_FE_AN"] = "NOSUCHNAME";
    platform::dbcloseall(*rt);
    makeSetup(controls);
    rt->err.errorblock([&](platform::ErrorInfo&) -> Value { throw platform::QuitException{1}; });
    makeBase("START", {kFull});
    makeProtocol({{"START", 1, 1, true}});
    openForReport();
    answer();
    EXPECT_THROW(printing::gdruck(*p, ReportKind::A), platform::QuitException);
    EXPECT_EQ(printed(), kHead + question("Q") + help("H") + label(2, "Bemerkung:") + kEject);
    EXPECT_TRUE(rt->set.console);
    EXPECT_FALSE(rt->set.printer);
    EXPECT_FALSE(rt->set.deviceToPrinter);
}

// A protocol whose bases changed after the consultation: a record whose question is gone (its
// base is missing, or the base no longer holds the record, or holds it marked deleted) prints
// nothing, never an answer without its question; the paper says in their place how many
// questions of which base are missing, and so does row 23 once per base after the report; no
// alert is raised.
TEST_F(Report, QuestionsThatAreGoneAreLeftOutAndSaidOnce) {
    // The body around the records read from OTHER: START's first question, into OTHER, `other`,
    // back to START, its second question.
    auto around = [](const std::string& other) {
        return question("S1") + yes() + label(2, "Neuer Kontextbaum:") +
               sentence("Es wurde der Kontextbaum \"OTHER\" konsultiert.") + other +
               label(2, "Neuer Kontextbaum:") +
               sentence(platform::cp850(u8"Zurück zum Kontextbaum \"START\".")) + question("S2") +
               no();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string printed;  // of OTHER's questions
        std::string said;     // on the paper after them, and on row 23
    } cases[] = {
        {"base deleted",
         [] {
             std::filesystem::remove("other.dbf");
             std::filesystem::remove("other.dbt");
         },
         "", "Kontextbaum OTHER fehlt: 2 Fragen nicht gedruckt."},
        {"base replaced by an empty one", [this] { makeBase("OTHER", {}); }, "",
         "Kontextbaum OTHER ge\x84ndert: 2 Fragen nicht gedruckt."},
        {"record deleted",
         [this] {
             select(9);
             platform::dbusearea(*rt, false, "OTHER");
             platform::dbgoto(*rt, 2);
             platform::dbdelete(*rt);
             platform::dbclosearea(*rt);
         },
         question("O1") + no(), "Kontextbaum OTHER ge\x84ndert: 1 Frage nicht gedruckt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::dbcloseall(*rt);
        std::filesystem::remove("lpt1.prn");
        makeSetup();
        makeBase("START", {print_test::bare("S1"), print_test::bare("S2")});
        makeBase("OTHER", {print_test::bare("O1"), print_test::bare("O2")});
        makeProtocol({{"START", 1, 1, true},
                      {"OTHER", 2, 1, false, true},
                      {"OTHER", 2, 2, true},
                      {"START", 1, 2, false, true}});
        c.change();
        openForReport();
        answer("2");
        std::vector<std::string> said;  // row 23 whenever it names a base while a key is read
        term().onWait = [&] {
            if (row(23).find("Kontextbaum") != std::string::npos) said.push_back(row(23));
        };
        term().pushKeys({platform::key::Esc});  // the message waits for Esc
        int alerts = 0;
        rt->err.errorblock([&](platform::ErrorInfo&) {
            ++alerts;
            return Value(false);
        });
        printing::gdruck(*p, ReportKind::B);
        std::string body = around(c.printed + hint(c.said));
        EXPECT_EQ(printed(), kHead + body + kEject + kHead + body + kEject);
        EXPECT_EQ(alerts, 0);
        ASSERT_EQ(said.size(), 1u) << "said once";
        std::string utf8 = platform::cp850ToUtf8(c.said);
        EXPECT_EQ(said[0].substr(3, utf8.size()), utf8);
        EXPECT_EQ(term().pending(), 0u);
    }
}

// A base replaced under its name after the consultation. The consultation kept a check value
// of each question's texts in the protocol; a record whose question no longer gives it is
// left out and said, never printed with another base's question under this answer.
class Replaced : public Report {
  protected:
    // MEINE with eleven questions, consulted at 1, 6, 9 and 11 and current.
    void SetUp() override {
        Report::SetUp();
        makeBase("MEINE", questions("M", 11));
        makeProtocol({{"MEINE", 1, 1, true},
                      {"MEINE", 1, 6, false, true},
                      {"MEINE", 1, 9, true},
                      {"MEINE", 1, 11, true}});
        stampAsAsked();
        p->v.mfdatei.set(Value("MEINE"));
    }
    // Questions P1 .. Pn, each with a help text.
    static std::vector<Question> questions(const std::string& prefix, int n) {
        std::vector<Question> qs;
        for (int i = 1; i <= n; ++i)
            qs.push_back({prefix + std::to_string(i), "H" + std::to_string(i), "", "", ""});
        return qs;
    }
    // Each protocol record gets the check value of its question, as the consultation writes
    // it when it shows the question.
    void stampAsAsked() {
        select(1);
        platform::dbusearea(*rt, false, "MEINE");
        select(2);
        platform::dbusearea(*rt, false, "TPROTO.OMB", "tproto");
        for (platform::dbgotop(*rt); !platform::eof(*rt); platform::dbskip(*rt)) {
            select(1);
            platform::dbgoto(*rt, long(platform::alias_field(*rt, "tproto", "LRECNO").number()));
            knowledge::stampProtocol(*p);
            select(2);
        }
        closeBaseAndProtocol();
    }
    void closeBaseAndProtocol() {
        for (int area : {1, 2}) {
            select(area);
            platform::dbclosearea(*rt);
        }
    }
    // Changes field `field` of record `recno` of MEINE.
    void edit(long recno, const char* field, const std::string& text) {
        select(9);
        platform::dbusearea(*rt, false, "MEINE");
        platform::dbgoto(*rt, recno);
        platform::fieldput(*rt, field, Value(text));
        platform::dbclosearea(*rt);
    }
    // The report of kind A, with Esc for the message that may follow it.
    std::string printA() {
        openForReport("MEINE");
        answer();
        term().pushKeys({platform::key::Esc});
        printing::gdruck(*p, ReportKind::A);
        return printed();
    }
    static std::string asked(int n, const std::string& answerBlock) {
        return question("M" + std::to_string(n)) + help("H" + std::to_string(n)) + answerBlock;
    }
};

TEST_F(Replaced, QuestionsNoLongerThoseAskedAreLeftOutAndSaid) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string body;
    } cases[] = {
        {"unchanged", [] {}, asked(1, yes()) + asked(6, no()) + asked(9, yes()) + asked(11, yes())},
        {"another base copied over it", [this] { makeBase("MEINE", questions("T", 14)); },
         hint("Kontextbaum MEINE ge\x84ndert: 4 Fragen nicht gedruckt.")},
        {"TERV loaded and copied over it (Kopieren, J)",
         [this] {
             makeBase("TERV", questions("T", 14));
             platform::msave(*rt, "TERV", "d1*");
             knowledge::switchBase(*p, "TERV");
             term().pushText("meine");
             term().pushKeys({platform::key::Enter, 'J'});
             knowledge::dbf_ne(*p, false);
             ASSERT_EQ(p->v.mfdatei.get(), Value("MEINE"));
             closeBaseAndProtocol();
         },
         hint("Kontextbaum MEINE ge\x84ndert: 4 Fragen nicht gedruckt.")},
        {"one question edited", [this] { edit(6, "FRAGE", "M6 neu"); },
         asked(1, yes()) + hint("Kontextbaum MEINE ge\x84ndert: 1 Frage nicht gedruckt.") +
             asked(9, yes()) + asked(11, yes())},
        {"a help text edited", [this] { edit(9, "HILFEF", "H9 neu"); },
         asked(1, yes()) + asked(6, no()) +
             hint("Kontextbaum MEINE ge\x84ndert: 1 Frage nicht gedruckt.") + asked(11, yes())},
        {"renumbered by the reorganisation",
         [this] {
             select(9);
             platform::dbusearea(*rt, false, "MEINE");
             for (long r : {2, 7}) {
                 platform::dbgoto(*rt, r);
                 platform::dbdelete(*rt);
             }
             platform::dbclosearea(*rt);
             frame::tind(*p);  // the protocol moves to 1, 5, 7, 9 with its questions
             closeBaseAndProtocol();
         },
         asked(1, yes()) + asked(6, no()) + asked(9, yes()) + asked(11, yes())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();  // a fresh directory and program
        c.change();
        EXPECT_EQ(printA(), kHead + c.body + kEject);
    }
}

// A protocol that holds no check values (a table without the field, or records written
// before there was one) names its questions by record number only, and prints as it always
// did: the report cannot tell a replaced base there.
TEST_F(Replaced, ProtocolWithoutCheckValuesPrintsByRecordNumber) {
    makeBase("MEINE", questions("T", 14));
    select(9);
    platform::dbusearea(*rt, false, "TPROTO.OMB");
    platform::dbcopy(*rt, "OLD.OMB", {"LT_DBF", "LT_NR", "LRECNO", "AJA", "ANEIN"});
    platform::dbclosearea(*rt);
    std::filesystem::rename("old.omb", "tproto.omb");
    std::string out = printA();
    EXPECT_EQ(out, kHead + question("T1") + help("H1") + yes() + question("T6") + help("H6") +
                       no() + question("T9") + help("H9") + yes() + question("T11") + help("H11") +
                       yes() + kEject);
}

// The head names the consulted base, not the current one: a consultation of STROM printed
// while TERV is current shows "Kontextbaum: STROM" and STROM's title (both read by the head's
// FELDVAR expressions, as in the delivered heads); afterwards TERV and its title are back. With
// STROM deleted, the title line says that it is gone, and so does the body in place of its
// questions.
TEST_F(Report, TheHeadNamesTheConsultedBase) {
    struct Case {
        const char* name;
        bool stromMem;  // STROM's memory file exists
        bool stromTable;
        std::string title, body;
    } cases[] = {
        {"with its memory file", true, true, "Strom-Titel",
         question("S1") + yes() + question("S2") + no()},
        {"without a memory file: no title", false, true, "",
         question("S1") + yes() + question("S2") + no()},
        {"base deleted", false, false, "Kontextbaum STROM fehlt",
         hint("Kontextbaum STROM fehlt: 2 Fragen nicht gedruckt.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::dbcloseall(*rt);
        std::filesystem::remove("lpt1.prn");
        makeSetup();
        Head base, title;
        base.feldvar = "\"Kontextbaum: \" + TRIM(mfdatei)";
        title.zeile = 1;
        title.feldvar = "TRIM(d1kopf)";
        makeFormat("GBFMT", {base, title});
        makeBase("TERV", {print_test::bare("T1")});
        makeBase("STROM", {print_test::bare("S1"), print_test::bare("S2")});
        p->v.d1kopf.set(Value("Strom-Titel"));
        p->v.d1autor.set(Value("Autor"));
        platform::msave(*rt, "STROM", "d1*");
        if (!c.stromMem) std::filesystem::remove("strom.mem");
        if (!c.stromTable) std::filesystem::remove("strom.dbf");
        p->v.mfdatei.set(Value("TERV"));
        p->v.d1kopf.set(Value("Terv-Titel"));
        p->v.d1autor.set(Value("T-Autor"));
        makeProtocol({{"STROM", 1, 1, true}, {"STROM", 1, 2, false, true}});
        openForReport("TERV");
        answer();
        if (!c.stromTable) term().pushKeys({platform::key::Esc});  // the message after it
        printing::gdruck(*p, ReportKind::B);
        EXPECT_EQ(printed(), "[I][L][Z]\rKontextbaum: STROM\r\n" + c.title + c.body + kEject);
        EXPECT_EQ(p->v.mfdatei.get(), Value("TERV"));
        EXPECT_EQ(p->v.d1kopf.get(), Value("Terv-Titel"));
        EXPECT_EQ(p->v.d1autor.get(), Value("T-Autor"));
        select(1);
        EXPECT_EQ(platform::alias(*rt), "TERV");
    }
}

// A port that cannot be opened or written: one alert, "Ignorieren", and the run prints no
// more; message 5 waits for Esc on row 23 before the report menu comes back.
TEST_F(Report, FailedPortEndsTheRunWithMessage5) {
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"cannot be opened", [] { std::filesystem::create_directory("lpt1.prn"); }},
        {"cannot be written", [] { std::filesystem::create_symlink("/dev/full", "lpt1.prn"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::setPrinterPort(*rt, "");
        platform::dbcloseall(*rt);
        std::filesystem::remove_all("lpt1.prn");
        c.damage();
        makeSetup();
        makeBase("START", {kFull, kFull, kFull});
        makeProtocol({{"START", 1, 1, true}, {"START", 1, 2, true}, {"START", 1, 3, true}});
        openForReport();
        answer("3");
        int errors = 0;
        rt->err.errorblock([&](platform::ErrorInfo& e) {
            ++errors;
            EXPECT_EQ(e.gencode, platform::eg::Io);
            return Value(false);
        });
        EXPECT_THROW(printing::gdruck(*p, ReportKind::A),
                     platform::ScriptExhausted);  // waits for Esc
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(row(23).substr(0, 46), "   Drucker ist nicht bereit! Weiter mit <ESC>.");
        EXPECT_TRUE(rt->set.console);
        EXPECT_FALSE(rt->set.deviceToPrinter);
    }
}

TEST_F(Report, PrintedPartIsInTheFileWhenAnErrorIsReported) {
    auto controls = print_test::tokenControls();
    controls["P_FE_AN"] = "NOSUCHNAME";
    platform::dbcloseall(*rt);
    makeSetup(controls);
    std::string atError;
    rt->err.errorblock([&](platform::ErrorInfo&) -> Value {
        atError = support::slurp("lpt1.prn");
        throw platform::QuitException{1};
    });
    makeBase("START", {kFull});
    makeProtocol({{"START", 1, 1, true}});
    openForReport();
    answer();
    EXPECT_THROW(printing::gdruck(*p, ReportKind::A), platform::QuitException);
    EXPECT_EQ(atError, kHead + question("Q") + help("H") + label(2, "Bemerkung:"));
}

TEST_F(Report, ContextOfAnErrorIsSaidOnce) {
    numericInitKeepingErrors();
    const std::vector<std::string>& seen = errors;
    printOne(ReportKind::A, kBare, false, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].find("DRUART.OMB P_INIT"), 0u) << seen[0];
    EXPECT_EQ(seen[0].find("DRUART.OMB P_INIT", 1), std::string::npos) << seen[0];
}

}  // namespace
