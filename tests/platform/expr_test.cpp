// Tests of the expression language: case tables by group, errors, TYPE, the cache,
// compiled predicates and macro expansion.
#include "platform/expr.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/cp850.h"
#include "platform/dates.h"
#include "platform/expr_parse.h"
#include "platform/funcs.h"
#include "tests/support/quiet_runtime.h"

using namespace platform;

namespace {

// Work areas for the tests: the current area and one aliased area, each a map of fields.
class FakeFields : public FieldAccess {
  public:
    // A stored field value together with the type letter handed back to the evaluator.
    struct Field {
        Value v;
        char type;
    };
    std::map<std::string, std::map<std::string, Field>> areas;  // "" = current area
    // Counts every field lookup, so a test can check how many reads one evaluation makes.
    int reads = 0;

    // Alias and field name are both looked up upper-cased, so expressions match them in any case;
    // returning false means no such field, which lets the evaluator fall back to variables.
    bool getField(std::string_view alias, std::string_view name, Value& out, char& type) override {
        ++reads;
        auto a = areas.find(upper(alias));
        if (a == areas.end()) return false;
        auto f = a->second.find(upper(name));
        if (f == a->second.end()) return false;
        out = f->second.v;
        type = f->second.type;
        return true;
    }
    // Every write is refused; the expression tests only read fields.
    bool putField(std::string_view, std::string_view, const Value&) override { return false; }
    bool hasAlias(std::string_view alias) override { return areas.count(upper(alias)) > 0; }
};

class ExprTest : public ::testing::Test {
  protected:
    // Two decimals and epoch 1951 fix number formatting and two-digit years (49 becomes 2049, 51
    // becomes 1951); the clock is frozen at 13:04:05.5, i.e. 47045.5 seconds, so DATE, TIME and
    // SECONDS are predictable.
    void SetUp() override {
        rt.set.decimals = 2;
        rt.set.epoch = 1951;
        rt.fixedClock()->set({2061, 3, 5, 13 * 3600 + 4 * 60 + 5.5});
        rt.vars.declarePublic("n").set(5);
        rt.vars.declarePublic("s").set("abc  ");
        rt.vars.declarePublic("d").set(dateFromYmd(2024, 2, 28));
        rt.vars.declarePublic("l").set(true);
        rt.vars.declarePublic("status").set("variable");  // hidden by the field STATUS
        // Padded to 70 characters so the report-head case must trim a long field-like value.
        rt.vars.declarePublic("mfzeile4").set(padr("Musterstadt", 70));
        fields.areas[""] = {{"STATUS", {Value(3), 'N'}},
                            {"TEXT", {Value("Hallo     "), 'C'}},
                            {"NOTIZ", {Value("memo text"), 'M'}},
                            {"DATUM", {Value(Date{}), 'D'}}};
        // P_INIT holds expression text, not its result, so reading it yields the unevaluated
        // string.
        fields.areas["DRUART"] = {{"P_INIT", {Value("CHR(27)+'@'"), 'C'}},
                                  {"P_PORT", {Value(1), 'N'}}};
        rt.fields = &fields;
    }

    // Evaluates with a callback that records the error and answers default.
    Value eval(const std::string& text) {
        // Reset before each evaluation so errors and lastError describe only this text.
        lastError = ErrorInfo{};
        errors = 0;
        // Answering false asks for the default, so a failing evaluation returns NIL instead of
        // throwing.
        rt.err.errorblock([this](ErrorInfo& e) {
            lastError = e;
            ++errors;
            return Value(false);
        });
        return exp_eval(rt, text);
    }

    support::QuietRuntime rt;
    FakeFields fields;
    ErrorInfo lastError;
    int errors = 0;
};

struct Case {
    const char* name;
    const char* text;
    Value want;
};

// errors is taken by reference so each check reads the count left by the eval call just made.
void runCases(const std::vector<Case>& cases, std::function<Value(const std::string&)> eval,
              const int& errors) {
    for (const auto& c : cases) {
        Value got = eval(c.text);
        EXPECT_EQ(errors, 0) << c.name << ": " << c.text;
        EXPECT_TRUE(got == c.want) << c.name << ": " << c.text << " gave type " << got.typeLetter()
                                   << (got.isChar() ? " \"" + got.str() + "\"" : "")
                                   << (got.isNumber() ? " " + std::to_string(got.number()) : "");
    }
}

// Variadic because the braced case list contains commas the preprocessor would otherwise split on.
#define RUN(...) \
    runCases(    \
        __VA_ARGS__, [this](const std::string& s) { return eval(s); }, errors)

// Power is right-associative and binds tighter than unary minus (2 ** 3 ** 2 = 2 ** 9 = 512, -2 **
// 2 = -4); % keeps the dividend's sign, so -7 % 3 is -1; arith.9 is 5 * 2 + STATUS 3 = 13.
TEST_F(ExprTest, Arithmetic) {
    RUN({
        {"arith.1", "1 + 2 * 3", Value(7)},
        {"arith.2", "(1 + 2) * 3", Value(9)},
        {"arith.3", "7 / 2", Value(3.5)},
        {"arith.4", "7 % 3", Value(1)},
        {"arith.5", "2 ** 3 ** 2", Value(512)},
        {"arith.6", "-2 ** 2", Value(-4)},
        {"arith.7", "2 ^ 10", Value(1024)},
        {"arith.8", "10 - 2 - 3", Value(5)},
        {"arith.9", "n * 2 + STATUS", Value(13)},
        {"arith.10", "- - n", Value(5)},
        {"arith.11", ".5 + 1.25", Value(1.75)},
        {"arith.12", "-7 % 3", Value(-1)},
        {"arith.13", "+n", Value(5)},
    });
}

// Minus on texts moves the left side's trailing blanks to the end ("abc  " - "x" gives "abcx  ");
// date minus date gives days, 31 in January plus 27 makes 58; an empty or impossible date shows as
// blanks with dots; CR LF inside the text counts as white space.
TEST_F(ExprTest, TextsAndDates) {
    Date d = dateFromYmd(2024, 2, 28);
    RUN({
        {"string.1", "'ab' + \"cd\"", Value("abcd")},
        {"string.2", "s + 'x'", Value("abc  x")},
        {"string.3", "s - 'x'", Value("abcx  ")},
        {"string.4", "'' + ''", Value("")},
        {"string.5", "CHR(27) + '@'", Value("\x1b@")},
        {"string.6", "\"it's\"", Value("it's")},
        {"string.7", "CHR(27) +\r\n '@'", Value("\x1b@")},
        {"date.1", "d + 1", Value(dateAdd(d, 1))},
        {"date.2", "1 + d", Value(dateAdd(d, 1))},
        {"date.3", "d - 28", Value(dateFromYmd(2024, 1, 31))},
        {"date.4", "d - CTOD('01.01.24')", Value(58)},
        {"date.5", "DTOC(d + 2)", Value("01.03.24")},
        {"date.6", "DTOC(DATUM)", Value("  .  .  ")},
        {"date.7", "DTOC(CTOD('31.02.24'))", Value("  .  .  ")},
        {"date.8", "YEAR(CTOD('01.01.49'))", Value(2049)},
        {"date.9", "YEAR(CTOD('01.01.51'))", Value(1951)},
        {"date.10", "DTOS(DATE())", Value("20610305")},
        {"date.11", "TIME()", Value("13:04:05")},
        {"date.12", "SECONDS()", Value(47045.5)},
        {"date.13", "DAY(d) + MONTH(d)", Value(30)},
    });
}

// Without exact, = compares only as many characters as the right side has, so 'ABC' = 'AB' and
// anything = '' are true but 'AB' = 'ABC' is false; == compares whole texts; != is the negation of
// =, so it is false for 'ABC' and 'AB'; texts order by byte value.
TEST_F(ExprTest, Comparisons) {
    RUN({
        {"compare.1", "'ABC' = 'AB'", Value(true)},
        {"compare.2", "'AB' = 'ABC'", Value(false)},
        {"compare.3", "'ABC' = ''", Value(true)},
        {"compare.4", "'ABC' == 'AB'", Value(false)},
        {"compare.5", "'AB' == 'AB'", Value(true)},
        {"compare.6", "'ABC' != 'AB'", Value(false)},
        {"compare.7", "'ABC' <> 'X'", Value(true)},
        {"compare.8", "'ABC' # 'ABD'", Value(true)},
        {"compare.9", "'a' < 'b'", Value(true)},
        {"compare.10", "'\x84' > 'z'", Value(true)},
        {"compare.11", "STATUS > 0", Value(true)},
        {"compare.12", "STATUS >= 3 .AND. STATUS <= 3", Value(true)},
        {"compare.13", "d < d + 1", Value(true)},
        {"compare.14", ".F. < .T.", Value(true)},
        {"compare.15", "'bc' $ 'abcd'", Value(true)},
        {"compare.16", "'x' $ 'abcd'", Value(false)},
        {"compare.17", "UPPER('weiter    ') = 'WEITER'", Value(true)},
        {"compare.18", "'WEITERMACH' = 'WEITER'", Value(true)},
        {"compare.19", "'  WEITER' = 'WEITER'", Value(false)},
        {"compare.20", "n = 5", Value(true)},
        {"compare.21", "n != 5", Value(false)},
        {"compare.22", "l == .T.", Value(true)},
    });
}

// With exact set, = compares the whole texts apart from trailing blanks, so a shorter right side
// no longer matches as a prefix.
TEST_F(ExprTest, ExactSettingMakesEqualsCompareWithoutTrailingBlanks) {
    rt.set.exact = true;
    RUN({
        {"exact.1", "'ABC' = 'AB'", Value(false)},
        {"exact.2", "'ABC  ' = 'ABC'", Value(true)},
        {"exact.3", "'ABC' = ''", Value(false)},
    });
}

// Right operands that would fail (an unknown name, 1/0) are never evaluated once the left side
// decides; .AND. binds tighter than .OR.; .Y. and .N. read as true and false; IIF and IF evaluate
// only the chosen branch.
TEST_F(ExprTest, LogicalsShortCircuit) {
    RUN({
        {"logic.1", ".T. .AND. .F.", Value(false)},
        {"logic.2", ".t. .or. .f.", Value(true)},
        {"logic.3", ".NOT. .F.", Value(true)},
        {"logic.4", "!l", Value(false)},
        {"logic.5", ".NOT. n = 4", Value(true)},
        {"logic.6", ".F. .AND. undefinedname", Value(false)},
        {"logic.7", ".T. .OR. 1/0 = 1", Value(true)},
        {"logic.8", ".T. .OR. .F. .AND. .F.", Value(true)},
        {"logic.9", ".Y. .AND. !.N.", Value(true)},
        {"logic.10", "IIF(n > 3, 'big', 1/0)", Value("big")},
        {"logic.11", "IF(n > 9, 1/0, 'small')", Value("small")},
    });
}

// A field of the current area wins over a variable of the same name, so status gives the field's
// 3; alias->field resolves in any case.
TEST_F(ExprTest, NamesFieldsFirstThenVariables) {
    RUN({
        {"name.1", "status", Value(3)},
        {"name.2", "TEXT", Value("Hallo     ")},
        {"name.3", "druart->p_port", Value(1)},
        {"name.4", "DRUART->P_INIT", Value("CHR(27)+'@'")},
        {"name.5", "S", Value("abc  ")},
        {"name.6", "NOTIZ", Value("memo text")},
    });
    rt.fields = nullptr;  // no work areas: variables only
    RUN({{"name.7", "status", Value("variable")}});
}

// Out-of-range CHR codes give an empty text; a negative SUBSTR start counts from the end; STR
// defaults to width 10 and fills with '*' when the number does not fit; ROUND rounds halves away
// from zero; MOD takes the divisor's sign (MOD(-1, 3) = 2) unlike %; func.32 is 2 * 10 + 4; 65535
// is the longest text allowed.
TEST_F(ExprTest, Functions) {
    RUN({
        {"func.1", "CHR(65)", Value("A")},
        {"func.2", "CHR(256)", Value("")},
        {"func.3", "ASC('a')", Value(97)},
        {"func.4", "ASC('')", Value(0)},
        {"func.5", "SUBSTR('abcdef', 2, 3)", Value("bcd")},
        {"func.6", "SUBSTR('abcdef', 4)", Value("def")},
        {"func.7", "SUBSTR('abcdef', -2)", Value("ef")},
        {"func.8", "SUBSTR('abc', 9, 2)", Value("")},
        {"func.9", "LEFT('abc', 2) + RIGHT('abc', 2)", Value("abbc")},
        {"func.10", "UPPER('a\x84\x94\x81\xe1z')", Value("A\x8e\x99\x9a\xe1Z")},
        {"func.11", "LOWER('A\x8e\x99\x9aZ')", Value("a\x84\x94\x81z")},
        {"func.12", "TRIM('  a  ') + '|'", Value("  a|")},
        {"func.13", "RTRIM('a  ') + LTRIM('  b') + ALLTRIM('  c  ')", Value("abc")},
        {"func.14", "SPACE(3)", Value("   ")},
        {"func.15", "REPLICATE('ab', 3)", Value("ababab")},
        {"func.16", "LEN('abcd')", Value(4)},
        {"func.17", "STR(5)", Value("         5")},
        {"func.18", "STR(5, 10, 2)", Value("      5.00")},
        {"func.19", "STR(7 / 2)", Value("         3.50")},
        {"func.20", "STR(123456, 3)", Value("***")},
        {"func.21", "STR(-1.5, 4)", Value("  -2")},
        {"func.22", "VAL('  12.50abc')", Value(12.5)},
        {"func.23", "VAL('-3')", Value(-3)},
        {"func.24", "VAL('x')", Value(0)},
        {"func.25", "EMPTY('  ') .AND. EMPTY(0) .AND. EMPTY(DATUM) .AND. !EMPTY('a')", Value(true)},
        {"func.26", "ROUND(2.675, 2)", Value(2.68)},
        {"func.27", "ROUND(-2.5, 0)", Value(-3)},
        {"func.28", "INT(-3.7)", Value(-3)},
        {"func.29", "MOD(-1, 3)", Value(2)},
        {"func.30", "MOD(7.5, 2)", Value(1.5)},
        {"func.31", "ABS(-4) + MAX(1, 2) + MIN(1, 2)", Value(7)},
        {"func.32", "AT('b', 'abcb') * 10 + RAT('b', 'abcb')", Value(24)},
        {"func.33", "AT('', 'abc')", Value(0)},
        {"func.34", "PADR('ab', 4) + '|'", Value("ab  |")},
        {"func.35", "PADL('ab', 4, '*')", Value("**ab")},
        {"func.36", "PADC('ab', 5)", Value(" ab  ")},
        {"func.37", "PADL(123, 6, '0')", Value("000123")},
        {"func.38", "PADR('abcdef', 3)", Value("abc")},
        {"func.39", "TRANSFORM('ja', '@!')", Value("JA")},
        {"func.40", "TRANSFORM('ja', '!')", Value("J")},
        {"func.41", "TRANSFORM(5.5, '99.99')", Value(" 5.50")},
        {"func.42", "TRANSFORM(7, '999')", Value("  7")},
        {"func.43", "TRANSFORM(0, '@Z 999')", Value("   ")},
        {"func.44", "TRANSFORM(1234, '99')", Value("**")},
        {"func.45", "TRANSFORM('abc', 'X-X')", Value("a-b")},
        {"func.46", "VALTYPE(d) + VALTYPE(n) + VALTYPE(s) + VALTYPE(l)", Value("DNCL")},
        {"func.47", "TYPE('n') + TYPE('NOTIZ') + TYPE('nix') + TYPE('1 +')", Value("NMUU")},
        {"func.48", "upper('x') + Upper('y')", Value("XY")},
        {"func.49", "CHR(-1)", Value("")},
        {"func.50", "DTOC(MAX(d, d + 1))", Value("29.02.24")},
        {"func.51", "LEN(REPLICATE('x', 65535))", Value(65535)},
        {"func.52", "STR(1234567890123)", Value("**********")},
    });
}

// With no decimals STR(7 / 2) rounds 3.5 up to 4 at width 10, while an explicit decimals argument
// is still honoured.
TEST_F(ExprTest, PrinterControlAndReportHeadExpressions) {
    rt.set.decimals = 0;
    RUN({
        {"print.1", "CHR(27)+CHR(69)",
         Value("\x1b"
               "E")},
        {"print.2", "CHR(27)+'x'+CHR(1)", Value("\x1bx\x01")},
        {"print.3", "STR(5, 10, 2)", Value("      5.00")},
        {"print.4", "TRIM(SUBSTR(mfzeile4, 1, 20)) + ', ' + DTOC(d)",
         Value("Musterstadt, 28.02.24")},
        {"print.5", "STR(7 / 2)", Value("         4")},
    });
}

struct ErrCase {
    const char* name;
    const char* text;
    int gencode;
    std::string fragment;  // part of the description
};

// Every failing text must raise exactly one error that allows defaulting, carry the whole text as
// operation, and yield NIL after the default answer; columns count from 1, so column 4 in "1 +" is
// just past its end.
TEST_F(ExprTest, ErrorsAreRaisedWithPositionAndDefaultToNil) {
    const ErrCase cases[] = {
        {"error.1", "1 +", eg::Syntax, "Spalte 4: Wert erwartet statt Ende des Ausdrucks"},
        {"error.2", "(1 + 2", eg::Syntax, "')' erwartet (zu '(' an Stelle 1)"},
        {"error.3", "SUBSTR('a', 1", eg::Syntax, "')' erwartet (zu '(' an Stelle 7)"},
        {"error.4", "'abc", eg::Syntax,
         cp850(u8"Spalte 1: Text ohne schließendes Anführungszeichen")},
        {"error.5", "1 2", eg::Syntax, "Spalte 3: Operator oder Ende des Ausdrucks erwartet"},
        {"error.6", "a @ b", eg::Syntax, "unerwartetes Zeichen '@'"},
        {"error.7", "nix + 1", eg::NoVar, "Spalte 1: nix ist weder Feld noch Variable"},
        {"error.8", "FOO(1)", eg::NoFunc, "unbekannte Funktion FOO"},
        {"error.9", "1 + 'a'", eg::Arg, "Operator + auf N und C nicht anwendbar"},
        {"error.10", "SUBSTR(1, 2)", eg::Arg, "SUBSTR: Argument 1 muss ein Text sein"},
        {"error.11", "LEFT('a')", eg::Arg, "LEFT braucht 2 Argumente, nicht 1"},
        {"error.12", "1 / 0", eg::ZeroDiv, "Division durch Null"},
        {"error.13", "MOD(1, 0)", eg::ZeroDiv, "MOD: Division durch Null"},
        {"error.14", "x->y", eg::NoAlias, "Alias x ist nicht in Gebrauch"},
        {"error.15", "druart->nofield", eg::NoVar, "Feld druart->nofield existiert nicht"},
        {"error.16", "REPLICATE('ab', 40000)", eg::Arg, cp850(u8"länger als 65535")},
        {"error.17", "SPACE(1000000000)", eg::Arg, cp850(u8"über 65535")},
        {"error.18", "IIF(1, 2, 3)", eg::Arg, "IIF braucht einen logischen Wert"},
        {"error.19", "'a' .AND. .T.", eg::Arg, ".AND. braucht einen logischen"},
        {"error.20", "10 ** 400", eg::Arg, cp850(u8"Zahlenüberlauf")},
        {"error.21", "REPLICATE('x', 65535) + 'y'", eg::Arg, cp850(u8"länger als 65535")},
        {"error.22", "", eg::Syntax, "Wert erwartet"},
        {"error.23", "-'a'", eg::Arg, "Vorzeichen vor C"},
        {"error.24", "d + d", eg::Arg, "Operator + auf D und D nicht anwendbar"},
        {"error.25", "1 < .T.", eg::Arg, "Operator < auf N und L nicht anwendbar"},
    };
    for (const auto& c : cases) {
        Value v = eval(c.text);
        EXPECT_TRUE(v.isNil()) << c.name << ": " << c.text;
        EXPECT_EQ(errors, 1) << c.name << ": " << c.text;
        EXPECT_EQ(lastError.gencode, c.gencode)
            << c.name << ": " << c.text << " -> " << lastError.descriptio;
        EXPECT_NE(lastError.descriptio.find(c.fragment), std::string::npos)
            << c.name << ": " << c.text << " -> " << lastError.descriptio;
        EXPECT_EQ(lastError.operation, c.text) << c.name;
        EXPECT_TRUE(lastError.candefault) << c.name;
    }
}

// The fixture's eval is bypassed, so no callback is installed and the error surfaces as an
// exception.
TEST_F(ExprTest, WithoutCallbackTheErrorIsThrown) {
    EXPECT_THROW(exp_eval(rt, "1 +"), ErrorException);
}

// 5000-deep parentheses, a run of unary minuses and a 5000-term sum must each end in an error or a
// value, never in unbounded recursion.
TEST_F(ExprTest, HostileTextNeverCrashes) {
    std::string deep(5000, '(');
    std::string minus(5000, '-');
    std::string chain = "1";
    for (int i = 0; i < 5000; ++i) chain += "+1";
    std::string types = "TYPE(TYPE(TYPE('1')))";
    for (const std::string& text : {deep + "1", minus + "1", chain, types}) {
        Value v = eval(text);
        EXPECT_TRUE(v.isNil() || v.isChar()) << text.substr(0, 20);
    }
    // eval resets lastError, and the TYPE text raises nothing.
    EXPECT_EQ(lastError.gencode, 0);  // the last text is valid
    eval(chain);
    // The long sum fails because its nesting is too deep, not because of its value.
    EXPECT_NE(lastError.descriptio.find("zu tief verschachtelt"), std::string::npos);
    // A variable whose text calls TYPE() on itself ends in "U", not in an endless recursion.
    rt.vars.declarePublic("self").set("TYPE(self)");
    EXPECT_EQ(type_(rt, "TYPE(self)"), "C");
}

// The callback counts any error raised, and the final check demands none: TYPE reports "U" for
// unknown names, syntax errors, type clashes, unknown functions and division by zero alike.
TEST_F(ExprTest, TypeNeverRaises) {
    rt.err.errorblock([this](ErrorInfo&) {
        ++errors;
        return Value(false);
    });
    struct TypeCase {
        const char* text;
        const char* letter;
    } cases[] = {
        {"n", "N"},          {"s", "C"},
        {"d", "D"},          {"l", "L"},
        {"NOTIZ", "M"},      {"TEXT", "C"},
        {"NOTIZ + ''", "C"}, {"nix", "U"},
        {"1 +", "U"},        {"1 + 'a'", "U"},
        {"FOO()", "U"},      {"1/0", "U"},
        {"param1", "U"},     {"druart->p_port", "N"},
        {"STATUS > 0", "L"}, {"", "U"},
    };
    for (const auto& c : cases) EXPECT_EQ(type_(rt, c.text), c.letter) << c.text;
    // Arrays give "A", while a variable holding NIL counts as undefined.
    rt.vars.declarePublic("arr").set(Value::array(2));
    rt.vars.declarePublic("nothing").set(Value());
    EXPECT_EQ(type_(rt, "arr"), "A");
    EXPECT_EQ(type_(rt, "nothing"), "U");
    EXPECT_EQ(errors, 0);
}

// exprValid only parses: unknown names pass because they are looked up at evaluation, while
// unknown functions and incomplete text fail already.
TEST_F(ExprTest, ExprValidParsesWithoutRaising) {
    EXPECT_TRUE(exprValid(rt, "STATUS > 0"));
    EXPECT_TRUE(exprValid(rt, "nix + 1"));  // names are resolved when evaluated
    EXPECT_FALSE(exprValid(rt, "STATUS >"));
    EXPECT_FALSE(exprValid(rt, "FOO(1)"));
}

// The same text returns the same shared tree; the cache never grows past kCapacity, and a tree
// still held by a caller stays usable after eviction, as a's kind check shows.
TEST_F(ExprTest, CacheParsesEachTextOnce) {
    size_t before = rt.expr.size();
    auto a = rt.expr.tree("STATUS > 0");
    auto b = rt.expr.tree("STATUS > 0");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(rt.expr.size(), before + 1);
    for (size_t i = 0; i < ExprCache::kCapacity + 5; ++i) rt.expr.tree(std::to_string(i));
    EXPECT_LE(rt.expr.size(), ExprCache::kCapacity);
    EXPECT_EQ(exp_eval(rt, "STATUS > 0"), Value(true));  // a tree in use stays valid
    EXPECT_EQ(a->kind, expr::Kind::Binary);
}

// The predicate reads the field anew on each call, exactly once per call: 1000 calls make 1000
// reads.
TEST_F(ExprTest, PredicateEvaluatesPerRecord) {
    auto pred = exprPredicate(rt, "STATUS > 0");
    EXPECT_TRUE(pred());
    fields.areas[""]["STATUS"].v = Value(0);
    EXPECT_FALSE(pred());
    fields.areas[""]["STATUS"].v = Value(-1);
    EXPECT_FALSE(pred());
    int reads = fields.reads;
    for (int i = 0; i < 1000; ++i) pred();
    EXPECT_EQ(fields.reads - reads, 1000);
}

// A non-logical result raises an Arg error and counts as false; a syntax error is raised when the
// predicate is built, before it is ever called, and that predicate then always answers false.
TEST_F(ExprTest, PredicateErrorsRaiseAndDefaultToFalse) {
    eval("1");  // installs the recording callback
    auto notLogical = exprPredicate(rt, "STATUS + 1");
    EXPECT_FALSE(notLogical());
    EXPECT_EQ(lastError.gencode, eg::Arg);
    auto broken = exprPredicate(rt, "STATUS >");
    EXPECT_EQ(lastError.gencode, eg::Syntax);
    EXPECT_FALSE(broken());
    CompiledExpr c = exprCompile(rt, "n * 2");
    EXPECT_TRUE(c.valid());
    EXPECT_EQ(exprEval(rt, c), Value(10));
    // A default CompiledExpr is invalid and evaluates to NIL.
    EXPECT_TRUE(exprEval(rt, CompiledExpr()).isNil());
}

TEST_F(ExprTest, PrivatesAreSeenByEvaluation) {
    {
        // Privates declared in the frame hide publics of the same name until the frame is
        // destroyed, after which n is the public 5 again.
        PrivateFrame f(rt);
        f.declare("p_escape", "CHR(27)+'E'");
        // Evaluating p_escape yields its text, and evaluating that text yields the control
        // sequence.
        EXPECT_EQ(exp_eval(rt, exp_eval(rt, "p_escape").str()), Value("\x1b"
                                                                      "E"));
        f.declare("n", 1);
        EXPECT_EQ(exp_eval(rt, "n + 1"), Value(2));
    }
    EXPECT_EQ(exp_eval(rt, "n + 1"), Value(6));
}

// A name after & ends at a '.', which is dropped, so ".." leaves one dot; names that are unknown
// or hold no text (n is a number) stay unexpanded, as does a lone &.
TEST_F(ExprTest, MacroExpandStr) {
    rt.vars.declarePublic("mp_fmt").set("GAFMT");
    struct MacroCase {
        const char* text;
        const char* want;
    } cases[] = {
        {"&mp_fmt..OMB", "GAFMT.OMB"},
        {"&mp_fmt.OMB", "GAFMTOMB"},
        {"&mp_fmt", "GAFMT"},
        {"x&mp_fmt y", "xGAFMT y"},
        {"&nix.OMB", "&nix.OMB"},
        {"&n", "&n"},
        {"a & b", "a & b"},
        {"&", "&"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(macro_expand_str(rt, c.text), c.want) << c.text;
}

// A hidden variable is unknown to every expression, as if no variable had its name; the
// program still holds it, and the other variables stay readable.
TEST_F(ExprTest, HiddenVariablesAreUnknownToExpressions) {
    rt.vars.declarePublic("geheim").set("$y$hash");
    rt.vars.declarePublic("offen").set("sichtbar");
    // Hiding is by the upper-case name, and it applies whatever case the expression uses.
    rt.expr.hide("GEHEIM");
    struct HiddenCase {
        const char* text;
        int gencode;  // 0: no error
    } cases[] = {
        {"geheim", eg::NoVar},
        {"Geheim + 'x'", eg::NoVar},
        {"IIF(.T., geheim, '')", eg::NoVar},
        {"LEN(geheim)", eg::NoVar},
        {"offen", 0},
    };
    for (const auto& c : cases) {
        Value got = eval(c.text);
        EXPECT_EQ(errors, c.gencode ? 1 : 0) << c.text;
        if (c.gencode) {
            EXPECT_EQ(lastError.gencode, c.gencode) << c.text;
            EXPECT_NE(lastError.descriptio.find("ist weder Feld noch Variable"), std::string::npos)
                << c.text;
            EXPECT_TRUE(got.isNil()) << c.text;
        }
    }
    // The outer TYPE sees a call that returns text and so gives "C", while evaluating that call
    // gives "U"; macros leave the hidden name alone, and the variable itself keeps its value.
    EXPECT_EQ(type_(rt, "geheim"), "U");
    EXPECT_EQ(type_(rt, "TYPE('geheim')"), "C");
    EXPECT_EQ(exp_eval(rt, "TYPE('geheim')"), Value("U"));
    EXPECT_EQ(macro_expand_str(rt, "&geheim."), "&geheim.");
    EXPECT_EQ(macro_expand_str(rt, "&offen."), "sichtbar");
    EXPECT_EQ(*rt.vars.find("geheim"), Value("$y$hash"));
}

}  // namespace
