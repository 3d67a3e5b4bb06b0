// Tests of the printer device: port files, the exact byte stream of positioned and
// unpositioned output, routing by the settings, and port errors.
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/cp850.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"
#include "platform/setting.h"
#include "tests/support/screen_text.h"
#include "tests/support/setup.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh temporary directory: the port files live in the current one.
class PrinterTest : public support::InWorkDir {
  protected:
    // Reads the whole port file as it is on disk now, so a check sees only what the printer has
    // actually written and not what it still holds back.
    static std::string bytes(const char* name) { return support::slurp(name); }
    // Routes all output to the printer as the report printing does.
    static void toPrinter(Runtime& rt, const char* port) {
        // The port is set first and then the other three settings. With Console OFF, nothing of
        // the output reaches the screen, which the positioned-output cases check on row 0.
        set_(rt, Set::PrinterPort, port);
        set_(rt, Set::Console, "OFF");
        set_(rt, Set::Printer, "ON");
        set_(rt, Set::Device, "PRINTER");
    }
};

// Setting a port creates a file in the current directory named after the port in lower case plus
// ".prn", even when the name is given in lower case. Reading the setting back returns the name as
// it was given, e.g. "LPT1" and "lpt9".
TEST_F(PrinterTest, PortNameGivesLowerCaseFile) {
    struct {
        const char* port;
        const char* file;
    } cases[] = {{"LPT1", "lpt1.prn"}, {"LPT3", "lpt3.prn"}, {"lpt9", "lpt9.prn"}};
    for (auto c : cases) {
        Runtime rt;
        set_(rt, Set::PrinterPort, c.port);
        EXPECT_TRUE(fs::exists(c.file)) << c.port;
        EXPECT_EQ(set_(rt, Set::PrinterPort), Value(c.port));
    }
}

// Each move is a devpos followed by devout of "x". Rows are reached by "\r\n" per row and columns
// by spaces. Going back in a column gives "\r" and new padding: {0,5},{0,2} gives "     x" (column
// now 6), then "\r" and two spaces. Going back in a row ejects first: after three rows, {1,2}
// gives "\f\r", then one "\r\n" and two spaces.
TEST_F(PrinterTest, PositionedOutputByteRules) {
    struct {
        std::vector<std::pair<int, int>> moves;  // devpos, then devout "x"
        const char* bytes;
    } cases[] = {
        {{{0, 0}}, "x"},
        {{{0, 3}}, "   x"},
        {{{2, 1}}, "\r\n\r\n x"},
        {{{0, 5}, {0, 2}}, "     x\r  x"},               // column goes back
        {{{0, 5}, {0, 6}}, "     xx"},                   // column just behind the text
        {{{3, 0}, {1, 2}}, "\r\n\r\n\r\nx\f\r\r\n  x"},  // row goes back
        {{{1, 4}, {2, 0}}, "\r\n    x\r\nx"},
    };
    for (const auto& c : cases) {
        // The port file is appended to and never truncated, so each case deletes it to compare
        // against its own bytes only.
        fs::remove("lpt2.prn");
        Runtime rt;
        toPrinter(rt, "LPT2");
        for (auto [r, col] : c.moves) {
            devpos(rt, r, col);
            devout(rt, "x");
        }
        // The bytes stay buffered until an eject, a close or this flush, so the file is compared
        // only after it.
        printerFlush(rt);
        EXPECT_EQ(bytes("lpt2.prn"), c.bytes) << c.moves.size();
        // With Device PRINTER, positioned output goes only to the port, so the screen's first row
        // keeps its blanks.
        EXPECT_EQ(tervan_test::rowText(rt.screen, 0, 0, 3), "   ") << "nothing on the screen";
    }
}

// The printer counters follow positioned output: devpos(2,4) then "abc" leaves the row at 2 and
// the column at 4+3=7. An eject writes "\f\r" and puts both counters back to 0, so the final
// devpos(0,1) adds a single space.
TEST_F(PrinterTest, CountersEjectAndSetprc) {
    Runtime rt;
    toPrinter(rt, "LPT1");
    devpos(rt, 2, 4);
    devout(rt, "abc");
    EXPECT_EQ(prow(rt), 2);
    EXPECT_EQ(pcol(rt), 7);
    // This raw carriage return reaches the port because Printer is ON. setprc then sets the
    // counters to the current row and column 0, and devpos to the next row emits just "\r\n"
    // before "d".
    qqout6(rt, "\r");
    setprc(rt, prow(rt), 0);
    devpos(rt, prow(rt) + 1, 0);
    devout(rt, "d");
    eject(rt);
    EXPECT_EQ(prow(rt), 0);
    EXPECT_EQ(pcol(rt), 0);
    devpos(rt, 0, 1);
    printerFlush(rt);
    EXPECT_EQ(bytes("lpt1.prn"), "\r\n\r\n    abc\r\r\nd\f\r ");
}

// Text written before the runtime opens the port survives: output goes after it, not over it.
TEST_F(PrinterTest, PortFileIsAppendedTo) {
    { std::ofstream("lpt1.prn") << "old"; }
    Runtime rt;
    toPrinter(rt, "LPT1");
    qqout6(rt, "new");
    printerFlush(rt);
    EXPECT_EQ(bytes("lpt1.prn"), "oldnew");
}

// The Console and Printer settings decide independently where unpositioned output goes. qout6
// begins a new line, which is "\r\n" in the port file and row 1 on the screen, and qqout6
// continues it. With both off, nothing goes anywhere.
TEST_F(PrinterTest, ConsoleOutputRoutedBySettings17And23) {
    struct {
        bool console, printer;
        const char* file;
        const char* screen;
    } cases[] = {{true, false, "", "ab"},
                 {false, true, "\r\nab", "  "},
                 {true, true, "\r\nab", "ab"},
                 {false, false, "", "  "}};
    for (auto c : cases) {
        fs::remove("lpt1.prn");
        Runtime rt;
        set_(rt, Set::PrinterPort, "LPT1");
        set_(rt, Set::Console, c.console);
        set_(rt, Set::Printer, c.printer);
        // The cursor starts at 0,0, so the new line of qout6 lands on screen row 1, the row that
        // is checked.
        setpos(rt, 0, 0);
        qout6(rt, "a");
        qqout6(rt, "b");
        printerFlush(rt);
        EXPECT_EQ(bytes("lpt1.prn"), c.file) << c.console << c.printer;
        EXPECT_EQ(tervan_test::rowText(rt.screen, 1, 0, 2), c.screen) << c.console << c.printer;
    }
}

// set_ returns the previous value: the default device is "SCREEN", and the second call returns
// "PRINTER". Once the device is back to SCREEN, positioned output goes to the screen even with
// Printer on. The port file, created when the port was set, stays empty.
TEST_F(PrinterTest, DeviceScreenSendsPositionedOutputToScreen) {
    Runtime rt;
    set_(rt, Set::PrinterPort, "LPT1");
    set_(rt, Set::Printer, true);
    EXPECT_EQ(set_(rt, Set::Device, "PRINTER"), Value("SCREEN"));
    EXPECT_EQ(set_(rt, Set::Device, "SCREEN"), Value("PRINTER"));
    devpos(rt, 3, 3);
    devout(rt, "s");
    EXPECT_EQ(tervan_test::rowText(rt.screen, 3, 3, 1), "s");
    EXPECT_EQ(bytes("lpt1.prn"), "");
}

// A failed write names the operating system's reason, in words and as its code, so the
// message reads as one sentence with its cause (and not as a guess at the printer).
TEST_F(PrinterTest, WriteFailureRaisesIoErrorWithTheReason) {
    // Writes to /dev/full fail with ENOSPC, so the link makes the port file open but fail to take
    // any bytes.
    fs::create_symlink("/dev/full", "lpt1.prn");
    Runtime rt;
    std::vector<ErrorInfo> seen;
    rt.err.errorblock([&](ErrorInfo& e) {
        seen.push_back(e);
        return Value(false);  // "Ignorieren": drop the bytes
    });
    toPrinter(rt, "LPT1");
    // devout only buffers, so the write, and with it the single error, happens at printerFlush.
    devout(rt, "x");
    printerFlush(rt);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].gencode, eg::Io);
    EXPECT_EQ(seen[0].oscode, ENOSPC);
    EXPECT_EQ(seen[0].descriptio,
              cp850(u8"Schreibfehler am Drucker: Kein Platz mehr auf dem Datenträger"));
    EXPECT_EQ(seen[0].filename, "lpt1.prn");
    EXPECT_TRUE(seen[0].canretry);
}

// The handler returns true to retry. Its first call retries against /dev/full and fails again. On
// its second call it replaces the link, so the retry writes "ok" into a regular file, and exactly
// two errors are raised.
TEST_F(PrinterTest, RetryAfterWriteFailureWritesAgain) {
    fs::create_symlink("/dev/full", "lpt1.prn");
    Runtime rt;
    int calls = 0;
    rt.err.errorblock([&](ErrorInfo&) {
        if (++calls == 2) {  // the port becomes writable: point the file elsewhere
            fs::remove("lpt1.prn");
            // Setting the port again reopens it, and because the link is gone, this creates a
            // regular lpt1.prn.
            setPrinterPort(rt, "LPT1");
        }
        return Value(true);
    });
    toPrinter(rt, "LPT1");
    qqout6(rt, "ok");
    printerFlush(rt);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(bytes("lpt1.prn"), "ok");
}

// A directory in place of the port file makes the open fail with EISDIR. Without a handler, set_
// throws ErrorException. With a handler that returns false, set_ returns normally and the handler
// sees the Io error with the reason in German.
TEST_F(PrinterTest, PortThatCannotBeOpenedRaisesIoError) {
    fs::create_directory("lpt4.prn");
    Runtime rt;
    EXPECT_THROW(set_(rt, Set::PrinterPort, "LPT4"), ErrorException);
    int oscode = -1, gencode = 0;
    std::string text;
    rt.err.errorblock([&](ErrorInfo& e) {
        gencode = e.gencode, oscode = e.oscode, text = e.descriptio;
        return Value(false);
    });
    set_(rt, Set::PrinterPort, "LPT4");
    EXPECT_EQ(gencode, eg::Io);
    EXPECT_EQ(oscode, EISDIR);
    EXPECT_EQ(text, cp850(u8"Drucker kann nicht geöffnet werden: ist ein Verzeichnis"));
}

// The port may be a link to a device; a FIFO that no spooler reads fails at once instead of
// stopping the program.
TEST_F(PrinterTest, PortLinkedToADeviceWorksAndAnUnreadFifoFailsAtOnce) {
    // Writes to /dev/null succeed, so a port linked to a device leaves the printer without a
    // failure.
    fs::create_symlink("/dev/null", "lpt1.prn");
    Runtime rt;
    toPrinter(rt, "LPT1");
    qqout6(rt, "text");
    printerFlush(rt);
    EXPECT_FALSE(rt.printer.failed());
    ASSERT_EQ(::mkfifo("lpt2.prn", 0666), 0);
    ::alarm(60);  // an open that waits ends the run instead of hanging it
    int gencode = 0;
    rt.err.errorblock([&](ErrorInfo& e) {
        gencode = e.gencode;
        return Value(false);
    });
    // The FIFO has no reader, so this open must report an Io error through the handler rather than
    // wait. The alarm set before it ends the process if the open does wait.
    set_(rt, Set::PrinterPort, "LPT2");
    ::alarm(0);
    EXPECT_EQ(gencode, eg::Io);
}

// Each setting is written and then read back through set_. Strings "ON", "OFF" and "off" read back
// as logicals, so the words are not case-sensitive, and the runtime's own fields change with them.
TEST_F(PrinterTest, NumberedSettings) {
    Runtime rt;
    struct {
        Set n;
        Value set, read;
    } cases[] = {
        {Set::Decimals, Value(0), Value(0)},
        {Set::DateFormat, Value("dd.mm.yyyy"), Value("dd.mm.yyyy")},
        {Set::Epoch, Value(1951), Value(1951)},
        {Set::DeletedHidden, Value("ON"), Value(true)},
        {Set::Console, Value("off"), Value(false)},
        {Set::Printer, Value(true), Value(true)},
        {Set::Scoreboard, Value(false), Value(false)},
        {Set::Delimiters, Value("OFF"), Value(false)},
        {Set::DelimiterChars, Value("[]"), Value("[]")},
        {Set::Ansi, Value(false), Value(false)},
        {Set::OpenErrorReport, Value("OFF"), Value(false)},
    };
    for (const auto& c : cases) {
        set_(rt, c.n, c.set);
        EXPECT_EQ(set_(rt, c.n), c.read) << int(c.n);
    }
    EXPECT_EQ(rt.set.epoch, 1951);
    EXPECT_TRUE(rt.set.deletedHidden);
    EXPECT_FALSE(rt.set.openErrorReport);
    EXPECT_EQ(rt.set.delimiterChars, "[]");
}

// A number where a logical is expected, and a setting number that does not exist, both throw. The
// first leaves deletedHidden at its default false.
TEST_F(PrinterTest, BadSettingArgumentsRaiseAndChangeNothing) {
    Runtime rt;
    EXPECT_THROW(set_(rt, Set::DeletedHidden, Value(3)), ErrorException);
    EXPECT_THROW(set_(rt, Set{999}), ErrorException);  // a number no setting has
    EXPECT_FALSE(rt.set.deletedHidden);
}

// 100 outputs of "zeile" are 500 bytes, all still held back. The eject writes them together with
// "\f\r", making 502 bytes. Setting the port to an empty name closes it, which writes "rest" from
// offset 502 on.
TEST_F(PrinterTest, OutputIsWrittenAtAnEjectAndAtClose) {
    Runtime rt;
    toPrinter(rt, "LPT1");
    std::string page;
    for (int i = 0; i < 100; ++i) devout(rt, "zeile"), page += "zeile";
    EXPECT_EQ(bytes("lpt1.prn"), "") << "written before an eject";
    eject(rt);
    EXPECT_EQ(bytes("lpt1.prn"), page + "\f\r");
    devout(rt, "rest");
    setPrinterPort(rt, "");
    EXPECT_EQ(bytes("lpt1.prn").substr(502), "rest");
}

// The buffered "gedruckt" must be in the file when the handler runs. The handler's QuitException
// then passes out of set_.
TEST_F(PrinterTest, OutputIsWrittenBeforeAnErrorIsReported) {
    Runtime rt;
    toPrinter(rt, "LPT1");
    devout(rt, "gedruckt");
    std::string atError;
    rt.err.errorblock([&](ErrorInfo&) -> Value {
        atError = bytes("lpt1.prn");
        throw QuitException{1};  // the handler ends the program
    });
    EXPECT_THROW(set_(rt, Set::DeletedHidden, Value(3)), QuitException);
    EXPECT_EQ(atError, "gedruckt");
}

// After the first port error that the user skips, the port takes no more output and
// raises no more errors until it is set again.
TEST_F(PrinterTest, SkippedPortErrorSilencesThePortUntilItIsSetAgain) {
    // Each case damages the port in one way: it cannot be opened, or it cannot be written. Three
    // pages of output and ejects must then raise exactly one error. Setting the port again after
    // the damage is removed clears the failed state, and output works again without a new error.
    struct Case {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"cannot be opened", [] { fs::create_directory("lpt1.prn"); }},
        {"cannot be written", [] { fs::create_symlink("/dev/full", "lpt1.prn"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all is used because the first case leaves a directory, which remove would not
        // delete when it is not empty.
        fs::remove_all("lpt1.prn");
        c.damage();
        Runtime rt;
        int errors = 0;
        rt.err.errorblock([&](ErrorInfo& e) {
            ++errors;
            EXPECT_EQ(e.gencode, eg::Io);
            return Value(false);  // "Ignorieren"
        });
        toPrinter(rt, "LPT1");
        for (int page = 0; page < 3; ++page) {
            for (int i = 0; i < 50; ++i) devout(rt, "x");
            eject(rt);
        }
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(rt.printer.failed());
        // With the damage removed first, setting the port again opens a regular file.
        fs::remove_all("lpt1.prn");
        set_(rt, Set::PrinterPort, "LPT1");
        EXPECT_FALSE(rt.printer.failed());
        devout(rt, "neu");
        eject(rt);
        EXPECT_EQ(bytes("lpt1.prn"), "neu\f\r");
        EXPECT_EQ(errors, 1);
    }
}

}  // namespace
