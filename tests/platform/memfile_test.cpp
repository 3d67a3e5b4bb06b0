// Tests of memory files: byte-exact layout, round trips through __msave/__mrestore, and a
// table of damaged files that restore nothing.
#include "platform/memfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cp850.h"
#include "platform/dates.h"
#include "tests/support/quiet_runtime.h"
#include "tests/support/setup.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A 32-byte header written out by hand, independent of the encoder.
std::string header(const char* name, unsigned char type, unsigned char len, unsigned char dec) {
    // The fields sit at fixed offsets in the zero-filled 32 bytes: the name from byte 0 up to the
    // first zero, the type at 11, the length at 16 and the decimals at 17.
    std::string h(32, '\0');
    for (size_t i = 0; name[i]; ++i) h[i] = name[i];
    h[11] = char(type);
    h[16] = char(len);
    h[17] = char(dec);
    return h;
}

// Turns a list of byte values into a string, so that expected file content can be spelled out
// literally.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += char(c);
    return s;
}

TEST(MemFile, LayoutIsByteExact) {
    std::vector<MemVar> vars = {{"MFDATEI", Value("TERV")}, {"MFOK", Value(true)},
                                {"MEXEMPL", Value(2)},      {"DAY", Value(dateFromYmd(2000, 1, 1))},
                                {"LEER", Value(Date{})},    {"RATE", Value(0.5)}};
    // Each variable is a header followed by its data. Text is type 0xC3 with length 5 for TERV
    // plus its NUL, and a logical is 0xCC with one byte 1. Numbers and dates are eight-byte
    // little-endian doubles, the empty date is all zeros, and 0x1A ends the file.
    std::string want = header("MFDATEI", 0xC3, 5, 0) + "TERV" + std::string(1, '\0') +
                       header("MFOK", 0xCC, 1, 0) + bytes({1}) + header("MEXEMPL", 0xCE, 10, 0) +
                       bytes({0, 0, 0, 0, 0, 0, 0, 0x40}) +
                       header("DAY", 0xC4, 8, 0) +  // 2451545.0 follows
                       bytes({0, 0, 0, 0x80, 0x2C, 0xB4, 0x42, 0x41}) + header("LEER", 0xC4, 8, 0) +
                       bytes({0, 0, 0, 0, 0, 0, 0, 0}) + header("RATE", 0xCE, 10, 2) +
                       bytes({0, 0, 0, 0, 0, 0, 0xE0, 0x3F}) + bytes({0x1A});
    // The integer 2 is written with 0 decimals, and 0.5 with the 2 passed to encodeMemFile.
    EXPECT_EQ(encodeMemFile(vars, 2), want);
}

TEST(MemFile, LongTextSpreadsItsLengthOverTwoBytes) {
    // The length byte at 16 takes the low part 0x2D and the decimals byte at 17 the high part
    // 0x01. The size is the header, the text with its NUL, and the end mark.
    std::string text(300, 'x');  // 301 with the NUL = 0x012D
    std::string b = encodeMemFile({{"MFZEILE1", Value(text)}}, 2);
    ASSERT_EQ(b.size(), 32u + 301 + 1);
    EXPECT_EQ((unsigned char)b[16], 0x2D);
    EXPECT_EQ((unsigned char)b[17], 0x01);
    std::vector<MemVar> back;
    std::string why;
    ASSERT_TRUE(decodeMemFile(b, back, why)) << why;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].value, Value(text));
}

TEST(MemFile, DecodeReadsWhatEncodeWrote) {
    std::vector<MemVar> vars = {{"A", Value("")},
                                {"B", Value(-12.25)},
                                {"C", Value(false)},
                                {"D", Value(dateFromYmd(2061, 3, 5))},
                                {"E", Value("\x84\x94\x81")}};
    std::vector<MemVar> back;
    std::string why;
    // The round trip keeps the empty string, a negative fraction, false, a date and high bytes
    // unchanged and in order.
    ASSERT_TRUE(decodeMemFile(encodeMemFile(vars, 2), back, why)) << why;
    ASSERT_EQ(back.size(), vars.size());
    for (size_t i = 0; i < vars.size(); ++i) {
        EXPECT_EQ(back[i].name, vars[i].name);
        EXPECT_EQ(back[i].value, vars[i].value) << vars[i].name;
    }
}

class MemFileDisk : public support::InWorkDir {
  protected:
    void SetUp() override {
        // Every raised error is recorded; answering false takes the default, which the tests
        // expect to leave variables as they were.
        rt.err.errorblock([this](ErrorInfo& e) {
            errors.push_back(e);
            return Value(false);  // default: skip the operation
        });
    }

    std::string path(const std::string& name) { return dir + "/" + name; }
    std::string read(const std::string& name) { return support::slurp(path(name)); }
    void write(const std::string& name, const std::string& content) {
        support::spit(path(name), content);
    }

    support::QuietRuntime rt;
    // dir_ comes from the base fixture; all file names below are built under it.
    std::string dir = dir_.string();
    std::vector<ErrorInfo> errors;
};

TEST_F(MemFileDisk, SaveSkeletonAndRestoreAdditively) {
    rt.vars.declarePublic("mfdatei").set("TERV");
    rt.vars.declarePublic("mfok").set(true);
    rt.vars.declarePublic("mfzeile1").set(std::string(70, ' '));
    rt.vars.declarePublic("m2pass1").set("geheim    ");
    rt.vars.declarePublic("mfarr").set(Value::array(1));  // arrays are not saved
    // The skeleton mf* picks the names beginning with MF, so m2pass1 is left out and mfarr is
    // skipped as an array, which leaves three entries.
    msave(rt, path("udat"), "mf*");
    ASSERT_TRUE(errors.empty());
    ASSERT_TRUE(fs::exists(path("udat.mem")));

    rt.vars.handle("mfdatei").set("OTHER");
    rt.vars.handle("mfok").set(false);
    rt.vars.handle("m2pass1").set("changed");
    // true restores additively: the variables the file holds are overwritten, and others such as
    // m2pass1 stay.
    mrestore(rt, path("udat"), true);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(*rt.vars.find("mfdatei"), Value("TERV"));
    EXPECT_EQ(*rt.vars.find("mfok"), Value(true));
    EXPECT_EQ(*rt.vars.find("mfzeile1"), Value(std::string(70, ' ')));
    EXPECT_EQ(*rt.vars.find("m2pass1"), Value("changed"));  // not in the file: kept
    EXPECT_TRUE(rt.vars.find("mfarr")->isArray());

    std::vector<MemVar> inFile;
    std::string why;
    ASSERT_TRUE(decodeMemFile(read("udat.mem"), inFile, why));
    ASSERT_EQ(inFile.size(), 3u);
    // Names are stored in upper case.
    EXPECT_EQ(inFile[0].name, "MFDATEI");
}

TEST_F(MemFileDisk, SaveExceptSkeletonAndRestoreReplacing) {
    rt.vars.declarePublic("d1kopf").set("Kopf");
    rt.vars.declarePublic("mtaste").set(27);
    msave(rt, path("base"), "d1*", false);  // everything but d1*
    rt.vars.handle("mtaste").set(0);
    // The name may already end in .mem; false restores non-additively and releases d1kopf, which
    // the file lacks.
    mrestore(rt, path("base.mem"), false);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(*rt.vars.find("mtaste"), Value(27));
    EXPECT_EQ(rt.vars.find("d1kopf"), nullptr);  // released: the restore was not additive
}

TEST_F(MemFileDisk, RestoredVariablesArePublicUnderAPrivate) {
    rt.vars.declarePublic("mfok").set(true);
    msave(rt, path("udat"), "mf*");
    rt.vars.handle("mfok").set(false);
    {
        PrivateFrame f(rt);
        f.declare("mfok", "private");
        // The file's value goes to the public mfok, which the private of the same name hides until
        // the frame is gone.
        mrestore(rt, path("udat"), true);
        EXPECT_EQ(*rt.vars.find("mfok"), Value("private"));
    }
    EXPECT_EQ(*rt.vars.find("mfok"), Value(true));
}

TEST_F(MemFileDisk, FileNamesFollowTheSettings) {
    rt.set.lowerfiles = true;
    rt.vars.declarePublic("m2pass1").set("x");
    // With lowerfiles set, UPASS is written as upass.mem, and the upper-case skeleton M2* still
    // matches m2pass1.
    msave(rt, path("UPASS"), "M2*");
    EXPECT_TRUE(fs::exists(path("upass.mem")));
    mrestore(rt, path("UPASS.MEM"), true);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MemFileDisk, MissingFileRaises101WithOscode2) {
    rt.vars.declarePublic("mfdatei").set("KEEP");
    // The missing file raises one Io error with OS code 2 on the name with .mem added; the default
    // answer leaves mfdatei alone.
    mrestore(rt, path("udat"), false);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].gencode, eg::Io);
    EXPECT_EQ(errors[0].oscode, 2);
    EXPECT_TRUE(errors[0].canretry);
    EXPECT_TRUE(errors[0].candefault);
    EXPECT_EQ(errors[0].filename, path("udat.mem"));
    EXPECT_EQ(*rt.vars.find("mfdatei"), Value("KEEP"));
}

TEST_F(MemFileDisk, RetryReadsTheFileOnceItIsThere) {
    rt.vars.declarePublic("mfok").set(true);
    msave(rt, path("keep"), "mf*");
    rt.vars.handle("mfok").set(false);
    // Answering true retries. The handler puts the file in place first, so the second attempt
    // reads it without another error.
    rt.err.errorblock([this](ErrorInfo& e) {
        errors.push_back(e);
        fs::copy_file(path("keep.mem"), path("udat.mem"));
        return Value(true);  // retry
    });
    mrestore(rt, path("udat"), true);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(*rt.vars.find("mfok"), Value(true));
}

TEST_F(MemFileDisk, DamagedFilesRestoreNothing) {
    // good is a complete first record, so each case also checks that a valid entry before the
    // fault is not restored.
    std::string good = header("MFOK", 0xCC, 1, 0) + bytes({1});
    std::string text = header("MFDATEI", 0xC3, 5, 0) + std::string("TERV") + '\0';
    std::string nan = bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x7F});
    std::string minusOne = bytes({0, 0, 0, 0, 0, 0, 0xF0, 0xBF});
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"damaged.1", ""},
        {"damaged.2", good},                                             // no end mark
        {"damaged.3", good + text.substr(0, 20) + "\x1a"},               // header cut short
        {"damaged.4", good + text.substr(0, 36)},                        // text cut short
        {"damaged.5", good + header("X", 0xC3, 5, 0) + "TERVX\x1a"},     // text without NUL
        {"damaged.6", good + header("X", 0x43, 1, 0) + "\x01\x1a"},      // type without high bit
        {"damaged.7", good + header("", 0xCC, 1, 0) + "\x01\x1a"},       // no name
        {"damaged.8", std::string(11, 'A') + good.substr(11) + "\x1a"},  // name without NUL
        {"damaged.9", good + "\x1a" + "junk"},                           // bytes after the end
        {"damaged.10", good + header("N", 0xCE, 10, 0) + nan + "\x1a"},  // not a number
        {"damaged.11", good + header("D", 0xC4, 8, 0) + minusOne + "\x1a"},  // date -1
        {"damaged.12", good + header("X", 0xC3, 0, 0) + "\x1a"},             // text length 0
        {"damaged.13", good + header("1X", 0xCC, 1, 0) + "\x01\x1a"},  // name starts with a digit
        {"damaged.14", good + header("X", 0xC3, 0xFF, 0xFF) + "abc\x1a"},  // length beyond the end
    };
    for (const auto& c : cases) {
        errors.clear();
        // mfok is reset to false before every case, so a half restore would show as true.
        rt.vars.declarePublic("mfok").set(false);
        write("bad.mem", c.content);
        mrestore(rt, path("bad"), true);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].gencode, eg::Io) << c.name;
        // Each damage raises Io with OS code 13 and a description holding the CP850 form of
        // beschädigt.
        EXPECT_EQ(errors[0].oscode, 13) << c.name;
        EXPECT_NE(errors[0].descriptio.find(cp850(u8"beschädigt")), std::string::npos) << c.name;
        EXPECT_EQ(*rt.vars.find("mfok"), Value(false)) << c.name << ": half restored";
    }
}

// What a restore found, after the default at its error; a file that is there but was not
// read is never replaced in the run (saving it raises and writes nothing) until a later
// restore reads it.
TEST_F(MemFileDisk, AFileThatWasNotReadIsNotReplaced) {
    rt.vars.declarePublic("mfok").set(true);
    // With no file, the default leaves the name unmarked, so the msave below writes it; the one
    // error counted is from this restore.
    EXPECT_EQ(mrestore(rt, path("udat"), true), MemRead::Missing);
    EXPECT_FALSE(memFileUnread(rt, path("udat")));
    msave(rt, path("udat"), "mf*");  // a missing file is written
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(mrestore(rt, path("udat"), true), MemRead::Read);

    const std::string damaged = "not a memory file";
    write("udat.mem", damaged);
    errors.clear();
    EXPECT_EQ(mrestore(rt, path("udat"), true), MemRead::Damaged);
    // The mark matches the name regardless of case and of the .mem ending.
    EXPECT_TRUE(memFileUnread(rt, path("UDAT.MEM")));
    msave(rt, path("udat"), "mf*");
    // Saving over the unread damaged file raises a Write error that cannot be retried, and the
    // file keeps its damaged content.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].gencode, eg::Write);
    EXPECT_FALSE(errors[1].canretry);
    EXPECT_TRUE(errors[1].candefault);
    EXPECT_EQ(errors[1].filename, path("udat.mem"));
    EXPECT_EQ(read("udat.mem"), damaged);

    fs::remove(path("udat.mem"));
    // The link points at its own name, so the entry exists but opening it fails.
    fs::create_symlink("udat.mem", path("udat.mem"));  // there, but it cannot be opened
    EXPECT_EQ(mrestore(rt, path("udat"), true), MemRead::Unreadable);
    fs::remove(path("udat.mem"));
    rt.vars.handle("mfok").set(false);
    msave(rt, path("keep"), "mf*");
    fs::copy_file(path("keep.mem"), path("udat.mem"));
    // Reading a good copy clears the mark, so the next save raises nothing.
    EXPECT_EQ(mrestore(rt, path("udat"), true), MemRead::Read);
    EXPECT_FALSE(memFileUnread(rt, path("udat")));
    errors.clear();
    msave(rt, path("udat"), "mf*");
    EXPECT_TRUE(errors.empty()) << "read again: saved as ever";
}

TEST_F(MemFileDisk, SaveFailuresRaiseAndKeepTheOldFile) {
    rt.vars.declarePublic("mfok").set(true);
    // A missing directory fails at creation with ENOENT.
    msave(rt, path("nodir/udat"), "mf*");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].gencode, eg::Create);
    EXPECT_EQ(errors[0].oscode, ENOENT);

    errors.clear();
    msave(rt, path("udat"), "mf*");
    std::string before = read("udat.mem");
    // 70000 characters plus the NUL exceed the 65535 that the two length bytes can hold, and this
    // save raises a Write error.
    rt.vars.declarePublic("mflong").set(std::string(70000, 'x'));
    msave(rt, path("udat"), "mf*");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].gencode, eg::Write);
    EXPECT_EQ(read("udat.mem"), before);
    // Only udat.mem may remain, so neither failed save created anything else in the directory,
    // including nodir.
    for (const auto& entry : fs::directory_iterator(dir))  // no temporary file left behind
        EXPECT_EQ(entry.path().filename(), "udat.mem");
}

}  // namespace
