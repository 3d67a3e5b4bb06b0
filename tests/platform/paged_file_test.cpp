// Tests of the paged_file unit: the window over the file and the rule of the held byte.
#include "platform/paged_file.h"

#include <functional>
#include <vector>

#include "tests/support/tabletest.h"

using namespace platform;
using support::slurp;
using support::spit;

namespace {

constexpr size_t kFile = 2 * PagedFile::kLarge + 100;
constexpr uint64_t kHeld = PagedFile::kLarge + 7;  // inside the file, beyond the first window
constexpr char kStandIn = 0x1A;

// The file's bytes before every case: no two neighbours alike, none the stand-in.
std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char('A' + i % 23);
    return s;
}

// What a case does to the file, and what it leaves: the bytes on disk afterwards and the
// bytes a read then sees (both from the pattern and the changes the case names).
struct Case {
    const char* name;
    std::function<void(PagedFile&, FileSystem&)> act;
    std::vector<std::pair<uint64_t, std::string>> onDisk;  // changes to the pattern
    std::vector<std::pair<uint64_t, std::string>> seen;    // changes to the pattern
};

std::string changed(std::string s, const std::vector<std::pair<uint64_t, std::string>>& at) {
    for (const auto& [off, bytes] : at) {
        if (s.size() < off + bytes.size()) s.resize(off + bytes.size(), '\0');
        s.replace(off, bytes.size(), bytes);
    }
    return s;
}

std::string readBack(PagedFile& f) {
    std::string out(f.size(), '\0');
    for (uint64_t off = 0; off < f.size(); off += 1000) {
        size_t n = size_t(std::min<uint64_t>(1000, f.size() - off));
        f.read(off, &out[off], n);
    }
    return out;
}

const std::string kBig(PagedFile::kDirect + 10, 'd');

const Case kCases[] = {
    {"ReadAcrossTheWindow",
     [](PagedFile& f, FileSystem&) {
         std::string got(300, '\0');
         f.read(PagedFile::kSmall - 150, got.data(), got.size());  // across the first window
         EXPECT_EQ(got, pattern(kFile).substr(PagedFile::kSmall - 150, 300));
         EXPECT_EQ(std::string(f.at(kFile - 3, 3), 3), pattern(kFile).substr(kFile - 3));
     },
     {},
     {}},
    {"WritePastTheEnd",
     [](PagedFile& f, FileSystem&) {
         f.write(kFile + 5, "tail", 4);
         EXPECT_EQ(f.size(), kFile + 9);
         f.flush();
     },
     {{kFile, std::string(5, '\0') + "tail"}},
     {{kFile, std::string(5, '\0') + "tail"}}},
    {"FlushWithTheByteHeld",
     [](PagedFile& f, FileSystem&) {
         f.hold(kHeld, kStandIn);
         f.write(kHeld - 2, "xyz", 3);
         f.flush();
     },
     {{kHeld - 2, std::string("xy") + kStandIn}},
     {{kHeld - 2, "xyz"}}},
    {"ReleaseWritesTheTrueByte",
     [](PagedFile& f, FileSystem&) {
         f.hold(kHeld, kStandIn);
         f.write(kHeld - 2, "xyz", 3);
         f.flush();
         f.release();
         EXPECT_FALSE(f.holding());
     },
     {{kHeld - 2, "xyz"}},
     {{kHeld - 2, "xyz"}}},
    {"DirectWriteOverTheHeldOffset",
     [](PagedFile& f, FileSystem&) {
         f.hold(kHeld, kStandIn);
         f.write(kHeld - 5, kBig.data(), kBig.size());
     },
     {{kHeld - 5, kBig}, {kHeld, std::string(1, kStandIn)}},
     {{kHeld - 5, kBig}}},
    {"FailedFlushKeepsTheTrueByte",
     [](PagedFile& f, FileSystem& fs) {
         f.hold(kHeld, kStandIn);
         f.write(kHeld, "q", 1);
         fs.failAfter(0);
         EXPECT_THROW(f.flush(), Fault);
         fs.failAfter(-1);
         EXPECT_EQ(*f.at(kHeld, 1), 'q');
         f.flush();  // the stand-in again, not the true byte
     },
     {{kHeld, std::string(1, kStandIn)}},
     {{kHeld, "q"}}},
    {"RewritingTheBytesItHoldsWritesNothing",
     [](PagedFile& f, FileSystem& fs) {
         f.write(10, pattern(kFile).data() + 10, 5);
         fs.failAfter(0);
         EXPECT_NO_THROW(f.flush());  // a write would fail
         fs.failAfter(-1);
     },
     {},
     {}},
};

class PagedFileCase : public support::InWorkDir, public ::testing::WithParamInterface<Case> {};

TEST_P(PagedFileCase, LeavesTheFileAndTheWindowAsTheRuleSays) {
    spit("f.bin", pattern(kFile));
    FileSystem fs;
    PagedFile f(DiskFile(fs, "f.bin", DiskFile::Mode::ReadWrite));
    GetParam().act(f, fs);
    EXPECT_EQ(slurp("f.bin"), changed(pattern(kFile), GetParam().onDisk));
    EXPECT_EQ(readBack(f), changed(pattern(kFile), GetParam().seen));
}

INSTANTIATE_TEST_SUITE_P(Cases, PagedFileCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PagedFileEnd : public support::InWorkDir {};

TEST_F(PagedFileEnd, ReadPastTheEndIsCorruption) {
    spit("f.bin", "short");
    FileSystem fs;
    PagedFile f(DiskFile(fs, "f.bin", DiskFile::Mode::Read));
    try {
        f.at(3, 5);
        FAIL() << "no fault";
    } catch (const Fault& e) {
        EXPECT_EQ(e.info.gencode, eg::Corruption);
        EXPECT_EQ(e.info.filename, "f.bin");
    }
}

// --- Forward walks over several windows ----------------------------------------------------

// Several windows of kLarge, so that a walk moves its full window many times.
constexpr size_t kWalkFile = 6 * PagedFile::kLarge + 333;
constexpr uint64_t kWalkHeld = 4 * PagedFile::kLarge + 1234;

// Writes `bytes` at `off` into the file and into `model`, the bytes a read must see.
void change(PagedFile& f, std::string& model, uint64_t off, const std::string& bytes) {
    if (off + bytes.size() > model.size()) return;  // the walks keep the file's size
    f.write(off, bytes.data(), bytes.size());
    model.replace(off, bytes.size(), bytes);
}

// What a walk does before it reads the record at `off`: may change the file and the model.
using Before = std::function<void(PagedFile&, std::string& model, uint64_t off)>;

// A walk from the start in reads of `n` bytes `step` apart, each checked against the model.
void walkChecking(PagedFile& f, std::string& model, size_t step, size_t n, const Before& before) {
    for (uint64_t off = 0; off + n <= model.size(); off += step) {
        if (before) before(f, model, off);
        std::string_view got(f.at(off, n), n);
        ASSERT_EQ(got, std::string_view(model).substr(off, n)) << "at " << off;
    }
}

// Every `every`-th record of 1000 bytes, a write of `bytes` `ahead` bytes past it.
Before writing(uint64_t every, uint64_t ahead, std::string bytes) {
    return [=](PagedFile& f, std::string& model, uint64_t off) {
        if (off / 1000 % every == every - 1) change(f, model, off + ahead, bytes);
    };
}

// At the start the byte at kWalkHeld is held, written ('q') and flushed: the file shows the
// stand-in, reads the true byte. The walk releases it (writing 'q') `releaseBefore` bytes
// before it reaches it, if at all.
Before holding(uint64_t releaseBefore) {
    return [=](PagedFile& f, std::string& model, uint64_t off) {
        if (off == 0) {
            f.hold(kWalkHeld, kStandIn);
            change(f, model, kWalkHeld, "q");
            f.flush();
        }
        if (off + releaseBefore >= kWalkHeld && f.holding()) f.release();
    };
}

struct WalkCase {
    const char* name;
    size_t step, n;  // reads of n bytes, step bytes apart
    Before before;
};

const WalkCase kWalks[] = {
    {"Records", 1000, 1000, {}},
    {"SmallRecords", 37, 37, {}},
    // a span as large as a read in the window may be, straddling every window end
    {"LargeSpans", 50000, PagedFile::kDirect, {}},
    {"WritesIntoTheWindow", 1000, 1000, writing(37, 2000, "window")},
    {"WritesPastTheWindow", 1000, 1000, writing(29, PagedFile::kLarge / 2 + 11, "halfway")},
    {"WritesAWindowAhead", 1000, 1000, writing(31, PagedFile::kLarge + 13, "ahead")},
    {"RewritesEveryRecord", 1000, 1000, writing(1, 0, "back")},
    {"DirectWritesAcrossTheWindowEnd", 1000, 1000, writing(101, 3000, kBig)},
    {"DirectWritesAWindowAhead", 1000, 1000, writing(101, PagedFile::kLarge + 5, kBig)},
    {"HeldByteFarAhead", 1000, 1000, holding(0)},
    {"HeldByteReleasedHalfAWindowBefore", 1000, 1000, holding(PagedFile::kLarge / 2)},
    {"HeldByteReleasedAWindowBefore", 1000, 1000, holding(PagedFile::kLarge)},
};

class PagedFileWalk : public support::InWorkDir, public ::testing::WithParamInterface<WalkCase> {};

// Every read of a forward walk sees the file's bytes with the changes made so far.
TEST_P(PagedFileWalk, SeesTheBytesOfTheFile) {
    std::string model = pattern(kWalkFile);
    spit("f.bin", model);
    FileSystem fs;
    {
        PagedFile f(DiskFile(fs, "f.bin", DiskFile::Mode::ReadWrite));
        walkChecking(f, model, GetParam().step, GetParam().n, GetParam().before);
        f.flush();
        f.release();
    }
    EXPECT_EQ(slurp("f.bin"), model);
}

INSTANTIATE_TEST_SUITE_P(Cases, PagedFileWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
