// Tests of import_export: the import and export modes with their labels, the 65,535-byte
// limit, every message, the overwrite question, the prompt's ways out, and the file picker.
#include "frame/import_export.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frame/out.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen_ops.h"
#include "tests/frame/memo_fixture.h"
#include "tests/support/as_user.h"

namespace {

using memo_test::cp;
using memo_test::MemoProg;
using memo_test::utf8;
using platform::Value;
using support::slurp;
using support::spit;
namespace key = platform::key;

class ImportExport : public MemoProg {
  protected:
    void SetUp() override {
        MemoProg::SetUp();
        platform::setpos(*rt, 9, 30);  // where the editor left the cursor
    }
    void name(const std::string& n) {
        text(n);
        keys({key::Enter});
    }
    std::string memofile() { return frame::textOf(v().memofile); }
    void importWith(int mart, const std::string& memo) {
        v().mart.set(mart);
        v().memofile.set(memo);
        frame::datei_l(p());
    }
    void exportWith(int mart, const std::string& memo) {
        v().mart.set(mart);
        v().memofile.set("unchanged");
        frame::datei_s(p(), memo);
    }
    // Both procedures leave rows 0 and 23 blank, the cursor where it was, eresume true, and
    // F7/F8 unbound.
    void expectDone() {
        EXPECT_EQ(row(0), std::string(80, ' '));
        EXPECT_EQ(row(23), std::string(80, ' '));
        EXPECT_EQ(rt->screen.row(), 9);
        EXPECT_EQ(rt->screen.col(), 30);
        EXPECT_EQ(v().eresume.get(), Value(true));
        EXPECT_EQ(platform::setkey(*rt, key::F7), nullptr);
        EXPECT_EQ(platform::setkey(*rt, key::F8), nullptr);
        EXPECT_EQ(term->pending(), 0u) << "every scripted key was read";
    }
    // The message row from column 3, without trailing blanks, as it stood when key number i
    // of the script was awaited.
    std::string messageAt(int i) {
        std::string s = row(term->before(i), 23, 3, 77);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

// A text of n bytes.
std::string bytes(size_t n) { return std::string(n, 'x'); }

// The name as the prompt takes it and shows it: a name of the current directory upper-cased,
// a path as typed.
std::string typedNameOf(std::string n) {
    if (n.find('/') != std::string::npos) return n;
    for (char& ch : n) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return n;
}

// --- import ------------------------------------------------------------------------------

struct ModeCase {
    int mart;
    const char* label;     // UTF-8
    const char* imported;  // memo text after the import of "FILE" into "memo"
    const char* exported;  // file after the export of "memo" into "FILE"
};

const ModeCase kModes[] = {
    {1, "Laden ............:", "FILE", "memo"},
    {2, "Lad. u. anhängen  :", "memoFILE", "FILEmemo"},
    {3, "Lad. u. einfügen  :", "FILEmemo", "memoFILE"},
};

TEST_F(ImportExport, ImportModes) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mart);
        spit("daten.txt", "FILE");
        int first = term->consumed();
        name("Daten.txt  ");
        importWith(c.mart, "memo");
        EXPECT_EQ(memofile(), c.imported);
        EXPECT_EQ(frame::textOf(v().mdatei), "DATEN.TXT");
        const platform::Screen& prompt = term->before(first);
        EXPECT_EQ(row(prompt, 0, 0, 19), c.label);
        EXPECT_EQ(color(prompt, 0, 0), "G+/B");
        EXPECT_EQ(row(prompt, 0, 20, 40), std::string(40, ' '));
        EXPECT_EQ(color(prompt, 0, 20), "N/W") << "the field in the enhanced colour";
        EXPECT_EQ(row(prompt, 23, 20, 39), ">>> <F7>=Dateiliste │ <ESC>=Abbruch <<<");
        expectDone();
    }
}

// A DOS text file ends at its end-of-file byte 0x1A: what follows it is not imported, in
// every mode, so the text can be stored. Where more than end marks follows, the user is told
// at which byte the text ended; the text before it is taken.
TEST_F(ImportExport, ImportEndsAtTheFirstEndOfFileByte) {
    std::string kb(1024, 'k');
    kb[26] = '\x1A';
    struct Case {
        std::string file;
        const char* told;  // "" when nothing was left out
        std::string taken;
    } cases[] = {
        {std::string("DOS\x1A") + "Rest\x1A\x1A",
         "Dateiendezeichen bei Byte 4, Rest nicht übernommen.", "DOS"},
        {kb, "Dateiendezeichen bei Byte 27, Rest nicht übernommen.", kb.substr(0, 26)},
        {"DOS\x1A\x1A", "", "DOS"},
    };
    for (const Case& c : cases) {
        for (int mart = 1; mart <= 3; ++mart) {
            SCOPED_TRACE(std::to_string(mart) + " " + std::to_string(c.file.size()));
            spit("dos.txt", c.file);
            int first = term->consumed();
            name("dos.txt");
            if (*c.told) keys({key::Esc});
            importWith(mart, "memo");
            std::string expected[] = {"", c.taken, "memo" + c.taken, c.taken + "memo"};
            EXPECT_EQ(memofile(), expected[mart]);
            if (*c.told) {
                EXPECT_EQ(messageAt(first + 8), c.told + std::string(" Weiter mit <ESC>."));
            }
            expectDone();
        }
    }
}

TEST_F(ImportExport, ExportLabels) {
    const char* labels[] = {"Speichern ........:", "Spei. u. anhängen :", "Spei. u. einfügen :"};
    for (int mart = 1; mart <= 3; ++mart) {
        int first = term->consumed();
        keys({key::Esc});
        exportWith(mart, "memo");
        EXPECT_EQ(row(term->before(first), 0, 0, 19), labels[mart - 1]);
    }
}

struct LimitCase {
    int mart;
    size_t memoLen, fileLen;
    bool passes;
};

TEST_F(ImportExport, ImportLimit) {
    const LimitCase cases[] = {
        {1, 10, 65535, true},   {1, 10, 65536, false}, {2, 100, 65435, true},
        {2, 100, 65436, false}, {3, 100, 65435, true}, {3, 100, 65436, false},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.mart) + " " + std::to_string(c.fileLen));
        spit("gross.txt", std::string(c.fileLen, 'f'));
        int first = term->consumed();
        name("gross.txt");
        if (!c.passes) keys({key::Enter, key::Esc, key::Esc});  // Enter does not end the message
        importWith(c.mart, bytes(c.memoLen));
        if (c.passes) {
            EXPECT_EQ(memofile().size(), (c.mart == 1 ? 0 : c.memoLen) + c.fileLen);
        } else {
            EXPECT_EQ(memofile(), bytes(c.memoLen));
            EXPECT_EQ(messageAt(first + 10), "Datei zu groß! Weiter mit <ESC>.");
            EXPECT_EQ(row(term->before(first + 12), 0, 20, 40), std::string(40, ' '))
                << "asked again with an empty name";
        }
        expectDone();
    }
}

TEST_F(ImportExport, ImportOfAMissingFile) {
    name("fehlt.txt");
    keys({key::Esc, key::Esc});
    importWith(1, "memo");
    EXPECT_EQ(messageAt(10), "FEHLT.TXT ist nicht vorhanden! Weiter mit <ESC>.");
    EXPECT_EQ(term->before(10).cursor(), 0) << "cursor off during the message";
    EXPECT_EQ(memofile(), "memo");
    expectDone();
}

// A name with wildcards names no one file: refused with the reason, in both directions and
// every mode; no file of that name is made.
TEST_F(ImportExport, AWildcardNameIsNoFileToReadOrWrite) {
    spit("a.txt", "abc");
    const std::string refused = "* und ? sind im Dateinamen nicht erlaubt. Weiter mit <ESC>.";
    for (const char* n : {"*.txt", "a?txt"}) {
        for (int mart = 1; mart <= 3; ++mart) {
            SCOPED_TRACE(std::string(n) + " " + std::to_string(mart));
            int first = term->consumed();
            name(n);
            keys({key::Esc, key::Esc});
            importWith(mart, "memo");
            EXPECT_EQ(messageAt(first + 6), typedNameOf(n) + ": " + refused);
            EXPECT_EQ(memofile(), "memo") << "not replaced by an empty text";
            expectDone();
            first = term->consumed();
            name(n);
            keys({key::Esc, key::Esc});
            exportWith(mart, "memo");
            EXPECT_EQ(messageAt(first + 6), typedNameOf(n) + ": " + refused);
            expectDone();
        }
    }
    EXPECT_EQ(slurp("a.txt"), "abc");
    EXPECT_FALSE(std::filesystem::exists("*.txt"));
    EXPECT_FALSE(std::filesystem::exists("a?txt"));
}

TEST_F(ImportExport, FilesElsewhereCanBeNamed) {
    std::filesystem::create_directory("sub");
    spit("sub/x.txt", "woanders");
    name("SUB/X.TXT");
    importWith(1, "");
    EXPECT_EQ(memofile(), "woanders");
    expectDone();
}

struct LeaveCase {
    const char* name;
    std::vector<int> keys;
};

TEST_F(ImportExport, EscOrAnEmptyNameLeavesWithoutTransfer) {
    const LeaveCase cases[] = {
        {"Esc", {key::Esc}},
        {"Esc after typing", {'a', 'b', key::Esc}},
        {"empty name", {key::Enter}},
        {"blanks only", {' ', ' ', key::Enter}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        spit("ab", "FILE");
        term->pushKeys(c.keys);
        importWith(1, "memo");
        EXPECT_EQ(memofile(), "memo");
        expectDone();
        term->pushKeys(c.keys);
        exportWith(1, "memo");
        EXPECT_EQ(slurp("ab"), "FILE");
        expectDone();
    }
}

TEST_F(ImportExport, EscDropsTheTypedAheadKeys) {
    rt->kbd.stuff(std::vector<int>{key::Esc, 'x', 'y'});
    importWith(1, "memo");
    EXPECT_FALSE(rt->kbd.hasTypeahead());
    EXPECT_EQ(v().eresume.get(), Value(true));
}

// --- export ------------------------------------------------------------------------------

TEST_F(ImportExport, ExportModesToAnExistingFile) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mart);
        spit("ziel.txt", "FILE");
        name("ziel.txt");
        if (c.mart == 1) keys({'j'});
        exportWith(c.mart, "memo");
        EXPECT_EQ(slurp("ziel.txt"), c.exported);
        EXPECT_EQ(memofile(), "unchanged");
        expectDone();
    }
}

TEST_F(ImportExport, ExportToANewFileAsksNothing) {
    name("neu.txt");
    exportWith(1, "Inhalt");
    EXPECT_EQ(slurp("neu.txt"), "Inhalt");
    EXPECT_EQ(term->consumed(), 8) << "no key read after Enter";
    expectDone();
}

TEST_F(ImportExport, OverwriteQuestion) {
    spit("alt.txt", "ALT");
    name("alt.txt");
    keys({key::Esc, 'x', 'n'});  // only J and N answer
    name("alt.txt");
    keys({'J'});
    int asked = 8;
    exportWith(1, "neu");
    EXPECT_EQ(row(term->before(asked), 23, 3, 52),
              "ALT.TXT ist bereits vorhanden! Überschreiben [JN] ? ");
    EXPECT_EQ(row(term->before(asked + 3), 0, 20, 40), std::string(40, ' '))
        << "after N the prompt asks again";
    EXPECT_EQ(row(term->before(asked + 3), 23, 20, 7), ">>> <F7") << "hint again";
    EXPECT_EQ(slurp("alt.txt"), "neu");
    EXPECT_EQ(frame::textOf(v().mfrage), "J");
    expectDone();
}

TEST_F(ImportExport, OverwriteAnsweredNLeavesTheFile) {
    spit("alt.txt", "ALT");
    name("alt.txt");
    keys({'N', key::Esc});
    exportWith(1, "neu");
    EXPECT_EQ(slurp("alt.txt"), "ALT");
    EXPECT_EQ(frame::textOf(v().mfrage), "N");
    expectDone();
}

TEST_F(ImportExport, JoiningExportsNeedTheFile) {
    for (int mart : {2, 3}) {
        SCOPED_TRACE(mart);
        int first = term->consumed();
        name("fehlt.txt");
        keys({key::Esc, key::Esc});
        exportWith(mart, "memo");
        EXPECT_EQ(messageAt(first + 10), "FEHLT.TXT ist nicht vorhanden! Weiter mit <ESC>.");
        EXPECT_FALSE(std::filesystem::exists("fehlt.txt"));
        expectDone();
    }
}

TEST_F(ImportExport, ExportLimit) {
    const LimitCase cases[] = {
        {2, 100, 65435, true},  {2, 100, 65436, false}, {3, 100, 65435, true},
        {3, 100, 65436, false}, {1, 70000, 10, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.mart) + " " + std::to_string(c.fileLen));
        spit("ziel.txt", std::string(c.fileLen, 'f'));
        int first = term->consumed();
        name("ziel.txt");
        if (c.mart == 1) keys({'J'});
        if (!c.passes) keys({key::Esc, key::Esc});
        exportWith(c.mart, bytes(c.memoLen));
        size_t expected = c.mart == 1 ? c.memoLen : c.passes ? c.memoLen + c.fileLen : c.fileLen;
        EXPECT_EQ(slurp("ziel.txt").size(), expected);
        if (!c.passes) {
            EXPECT_EQ(messageAt(first + 9), "Datei zu groß! Weiter mit <ESC>.");
        }
        expectDone();
    }
}

TEST_F(ImportExport, WriteErrorAsksAgain) {
    spit("ziel.txt", "FILE");
    rt->files.failAfter(0);
    name("ziel.txt");
    keys({key::Esc, key::Esc});
    exportWith(2, "memo");
    EXPECT_EQ(messageAt(9), "ZIEL.TXT: Kein Platz mehr auf dem Datenträger. Weiter mit <ESC>.");
    EXPECT_EQ(slurp("ziel.txt"), "FILE");
    expectDone();
}

TEST_F(ImportExport, RetryAfterAWriteErrorWritesTheTextOnce) {
    spit("ziel.txt", "FILE");
    rt->files.failAfter(0);
    name("ziel.txt");
    keys({key::Esc});
    // The key procedure lets the disk work again before the second try.
    platform::setkey(*rt, key::F9,
                     [](platform::Runtime& r, const std::string&, int, const std::string&) {
                         r.files.failAfter(-1);
                     });
    keys({key::F9});
    name("ziel.txt");
    exportWith(2, "memo");
    EXPECT_EQ(slurp("ziel.txt"), "FILEmemo");
}

// A joining export keeps every byte of the file it joins, its 0x1A bytes included; only one
// 0x1A that ends a DOS text goes where the memo text follows it.
TEST_F(ImportExport, JoiningExportsKeepEveryByteOfTheFile) {
    std::string binary = std::string("A\x1A") + "B" + '\0' + std::string(3000, 'b');
    binary[50] = '\x1A';
    const std::string dos = "Zeile\r\n\x1A", twice = "X\x1A\x1A";
    struct Case {
        int mart;
        std::string file, expect;
    } cases[] = {
        {2, binary, binary + "memo"},
        {3, binary, "memo" + binary},
        {2, dos, "Zeile\r\nmemo"},
        {3, dos, "memo" + dos},
        {2, twice, std::string("X\x1A") + "memo"},
        {3, twice, "memo" + twice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mart) + " " + std::to_string(c.file.size()));
        spit("ziel.bin", c.file);
        name("ziel.bin");
        exportWith(c.mart, "memo");
        EXPECT_EQ(slurp("ziel.bin"), c.expect);
        expectDone();
    }
}

// An import takes a file's text up to its first 0x1A, and only that counts for the limit.
TEST_F(ImportExport, ImportLimitCountsWhatIsTaken) {
    spit("gross.txt", "kurz\x1A" + std::string(70000, 'x'));
    name("gross.txt");
    keys({key::Esc});  // the end mark cut off the rest
    importWith(2, "memo ");
    EXPECT_EQ(memofile(), "memo kurz");
    expectDone();
}

// --- the program's own files --------------------------------------------------------------

// Every name that reaches one of the program's own files in its directory: the files by
// their names in any case, by a path through the directory, and by a link.
std::vector<std::string> ownFileNames() {
    std::string here = std::filesystem::current_path().filename().string();
    std::filesystem::create_symlink("upass.mem", "notiz.txt");
    std::vector<std::string> names;
    for (const char* n :
         {"upass.mem", "udat.mem", "terv.dbf", "strom.dbt", "strom.mem", "tproto.omb", "druart.omb",
          "treiber.omb", "gafmt.omb", "soril.omb", "p_nr.idx", "strom.tbk", "terv.dbf.tvtmp",
          "tind.neu.ok", "temp.ok", "$temp$.tmp", "lpt1.prn"}) {
        spit(n, std::string("eigen\x1A") + n);
        names.push_back(n);
    }
    names.insert(names.end(), {"./Upass.mem", "../" + here + "/TERV.DBF", "notiz.txt"});
    return names;
}

// Text import and export never write one of the program's own files, nor read one: both say
// that it is a file of the program, and nothing changes.
TEST_F(ImportExport, TheProgramsOwnFilesAreOutOfReach) {
    for (const std::string& n : ownFileNames()) {
        std::string before = slurp(n);
        for (int mart = 1; mart <= 3; ++mart) {
            SCOPED_TRACE(n + " " + std::to_string(mart));
            int first = term->consumed();
            name(n);
            keys({key::Esc, key::Esc});
            exportWith(mart, "memo");
            EXPECT_EQ(messageAt(first + int(n.size()) + 1),
                      typedNameOf(n) + ": Datei des Programms. Weiter mit <ESC>.");
            EXPECT_EQ(slurp(n), before);
            expectDone();
            first = term->consumed();
            name(n);
            keys({key::Esc, key::Esc});
            importWith(mart, "memo");
            EXPECT_EQ(messageAt(first + int(n.size()) + 1),
                      typedNameOf(n) + ": Datei des Programms. Weiter mit <ESC>.");
            EXPECT_EQ(memofile(), "memo");
            expectDone();
        }
    }
    EXPECT_EQ(std::filesystem::read_symlink("notiz.txt"), "upass.mem");
}

// --- files the user may not write or read (as an ordinary user) ---------------------------

// A file the user may not write is not written, whatever the mode; one he may not read is
// neither joined nor imported, and the message gives the reason.
TEST_F(ImportExport, FilesTheUserMayNotWriteOrReadAreLeftAlone) {
    SKIP_UNLESS_ROOT();
    struct Case {
        bool import;
        int mart;
        mode_t mode;
        const char* message;
    } cases[] = {
        {false, 1, 0444, "ZIEL.TXT: Zugriff verweigert. Weiter mit <ESC>."},
        {false, 1, 0000, "ZIEL.TXT: Zugriff verweigert. Weiter mit <ESC>."},
        {false, 2, 0444, "ZIEL.TXT: Zugriff verweigert. Weiter mit <ESC>."},
        {false, 3, 0444, "ZIEL.TXT: Zugriff verweigert. Weiter mit <ESC>."},
        {false, 2, 0000, "ZIEL.TXT: Zugriff verweigert. Weiter mit <ESC>."},
        {true, 1, 0000, "ZIEL.TXT: Zugriff verweigert. Weiter mit <ESC>."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mart) + " " + std::to_string(c.mode));
        spit("ziel.txt", "ALT");
        ::chmod("ziel.txt", c.mode);
        std::string seen = support::asOrdinaryUser([&] {
            int first = term->consumed();
            name("ziel.txt");
            bool asked = !c.import && c.mart == 1;
            if (asked) keys({'J'});
            keys({key::Esc, key::Esc});
            if (c.import)
                importWith(c.mart, "memo");
            else
                exportWith(c.mart, "memo");
            std::string memo = c.import ? memofile() : "memo";
            return messageAt(first + 9 + (asked ? 1 : 0)) + "|" + memo;
        });
        EXPECT_EQ(seen, c.message + std::string("|memo"));
        ::chmod("ziel.txt", 0644);
        EXPECT_EQ(slurp("ziel.txt"), "ALT");
        EXPECT_FALSE(std::filesystem::exists("ziel.txt.tvtmp"));
    }
}

// A FIFO, socket, device or directory in place of a text file is named with the reason,
// never read nor written, in every mode (also in another directory), and stays what it was.
TEST_F(ImportExport, AFifoSocketDeviceOrDirectoryIsNoTextFile) {
    std::filesystem::create_directory("ordner");
    ASSERT_EQ(::mkfifo("rohr", 0666), 0);
    ASSERT_EQ(::mkfifo("ordner/rohr2.txt", 0666), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, "dose");
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    struct Case {
        const char* name;
        const char* reason;
        std::filesystem::file_type type;
    } cases[] = {
        {"rohr", "ROHR: keine gewöhnliche Datei.", std::filesystem::file_type::fifo},
        {"ordner/rohr2.txt", "ordner/rohr2.txt: keine gewöhnliche Datei.",
         std::filesystem::file_type::fifo},
        {"dose", "DOSE: keine gewöhnliche Datei.", std::filesystem::file_type::socket},
        {"/dev/null", "/dev/null: keine gewöhnliche Datei.", std::filesystem::file_type::character},
        {"ordner", "ORDNER: ist ein Verzeichnis.", std::filesystem::file_type::directory},
    };
    for (const Case& c : cases) {
        int typed = int(std::string(c.name).size()) + 1;
        for (int mart = 1; mart <= 3; ++mart) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(mart));
            int first = term->consumed();
            name(c.name);
            keys({key::Esc, key::Esc});
            importWith(mart, "memo");
            EXPECT_EQ(messageAt(first + typed), c.reason + std::string(" Weiter mit <ESC>."));
            EXPECT_EQ(memofile(), "memo");
            expectDone();
            first = term->consumed();
            name(c.name);
            keys({key::Esc, key::Esc});
            exportWith(mart, "memo");
            EXPECT_EQ(messageAt(first + typed), c.reason + std::string(" Weiter mit <ESC>."));
            expectDone();
            EXPECT_EQ(std::filesystem::symlink_status(c.name).type(), c.type);
        }
    }
    ::close(sock);
}

// --- the user's own file stays his ---------------------------------------------------------

struct FileState {
    struct stat st;
    std::string bytes;
};
FileState stateOf(const char* path) {
    FileState f{};
    ::stat(path, &f.st);
    f.bytes = slurp(path);
    return f;
}

// The export after the file's text adds to the file itself: the same inode, owner, group,
// permission bits and links, the bytes before as they were (a closing 0x1A gives way).
TEST_F(ImportExport, AppendingGrowsTheFileItself) {
    SKIP_UNLESS_ROOT();
    for (const char* before : {"ALT", "ALT\x1A"}) {
        SCOPED_TRACE(before);
        std::filesystem::remove("alias.txt");
        spit("alice.txt", before);
        ::chmod("alice.txt", 0664);
        ASSERT_EQ(::chown("alice.txt", support::kOrdinaryUser, support::kOrdinaryUser), 0);
        std::filesystem::create_hard_link("alice.txt", "alias.txt");
        FileState old = stateOf("alice.txt");
        name("alice.txt");
        exportWith(2, "memo");
        FileState now = stateOf("alice.txt");
        EXPECT_EQ(now.bytes, "ALTmemo");
        EXPECT_EQ(slurp("alias.txt"), "ALTmemo") << "both names still reach the one file";
        EXPECT_EQ(now.st.st_ino, old.st.st_ino);
        EXPECT_EQ(now.st.st_uid, support::kOrdinaryUser);
        EXPECT_EQ(now.st.st_gid, support::kOrdinaryUser);
        EXPECT_EQ(now.st.st_mode & 07777, 0664u);
        EXPECT_EQ(now.st.st_nlink, 2u);
        expectDone();
    }
}

// Where the whole file is written anew (F8 after J, and the export before the file's text),
// the new file has the old one's permission bits but set-id and sticky, and its owner and group.
TEST_F(ImportExport, ARewrittenFileKeepsItsRightsAndOwner) {
    SKIP_UNLESS_ROOT();
    struct Case {
        int mart;
        mode_t mode, kept;
        const char* expect;
    } cases[] = {
        {1, 0664, 0664, "memo"},    {1, 0660, 0660, "memo"},     {1, 04755, 0755, "memo"},
        {3, 0664, 0664, "memoALT"}, {3, 03775, 0775, "memoALT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mart) + " " + std::to_string(c.mode));
        spit("ex.sh", "ALT");
        ASSERT_EQ(::chown("ex.sh", support::kOrdinaryUser, 100), 0);
        ::chmod("ex.sh", c.mode);
        name("ex.sh");
        if (c.mart == 1) keys({'J'});
        exportWith(c.mart, "memo");
        FileState now = stateOf("ex.sh");
        EXPECT_EQ(now.bytes, c.expect);
        EXPECT_EQ(now.st.st_mode & 07777, c.kept);
        EXPECT_EQ(now.st.st_uid, support::kOrdinaryUser);
        EXPECT_EQ(now.st.st_gid, 100u);
        expectDone();
    }
}

// As an ordinary user: a file he may write in a directory he may not write is written in
// every mode; a new file there is refused with the reason.
TEST_F(ImportExport, AWritableFileInAReadOnlyDirectoryIsWritten) {
    SKIP_UNLESS_ROOT();
    std::filesystem::create_directory("rodir");
    spit("rodir/f.txt", "ALT");
    ASSERT_TRUE(support::giveToOrdinaryUser("rodir"));
    ::chmod("rodir", 0555);
    std::string seen = support::asOrdinaryUser([&] {
        std::string out;
        const char* expect[] = {"", "memo", "memomemo", "memomemomemo"};
        for (int mart = 1; mart <= 3; ++mart) {
            name("rodir/f.txt");
            if (mart == 1) keys({'J'});
            exportWith(mart, "memo");
            if (slurp("rodir/f.txt") != expect[mart]) out += "mode " + std::to_string(mart) + " ";
        }
        int first = term->consumed();
        name("rodir/neu.txt");
        keys({key::Esc, key::Esc});
        exportWith(1, "memo");
        return out + messageAt(first + 14);
    });
    EXPECT_EQ(seen, "rodir/neu.txt: Zugriff verweigert. Weiter mit <ESC>.");
    EXPECT_FALSE(std::filesystem::exists("rodir/neu.txt"));
    ::chmod("rodir", 0755);
}

// --- names in other directories ------------------------------------------------------------

// A directory part is taken as typed; only the name of the file follows the program's rule.
TEST_F(ImportExport, ADirectoryPartIsTakenAsTyped) {
    std::filesystem::create_directory("MixDir");
    std::string dir = std::filesystem::current_path().string() + "/MixDir/";
    name(dir + "Neu.txt");
    exportWith(1, "memo");
    EXPECT_EQ(frame::textOf(v().mdatei), dir + "Neu.txt");
    EXPECT_EQ(slurp("MixDir/neu.txt"), "memo");
    expectDone();
    name(dir + "neu.TXT");
    importWith(1, "");
    EXPECT_EQ(memofile(), "memo");
    expectDone();
}

// --- the file picker -----------------------------------------------------------------------

class Picker : public ImportExport {
  protected:
    void SetUp() override {
        ImportExport::SetUp();
        spit("b.txt", "BBB");
        spit("a.txt", "AAA");
        spit("c", "CCC");
        spit(kLong, "LONG");
    }
    const std::string kLong = std::string(44, 'x') + ".txt";
};

TEST_F(Picker, ListsEveryFileSortedAndPicks) {
    keys({key::F7, key::Down, key::Enter, key::Enter});
    importWith(1, "");
    const platform::Screen& list = term->before(1);
    EXPECT_EQ(row(list, 8, 62, 5), "a.txt");
    EXPECT_EQ(row(list, 9, 62, 5), "b.txt");
    EXPECT_EQ(row(list, 10, 62, 1), "c");
    EXPECT_EQ(row(list, 11, 62, 13), std::string(13, 'x'));
    EXPECT_EQ(row(list, 7, 61, 1), "┌");
    EXPECT_EQ(color(list, 9, 62), "N/G");
    EXPECT_EQ(color(list, 8, 62), "W+/R") << "the current item";
    EXPECT_EQ(list.cursor(), 0);
    const platform::Screen& picked = term->before(3);
    EXPECT_EQ(row(picked, 0, 20, 40), "b.txt" + std::string(35, ' '));
    EXPECT_TRUE(row(picked, 8, 62, 13) != "a.txt" + std::string(8, ' ')) << "list closed";
    EXPECT_EQ(picked.cursor(), 1);
    EXPECT_EQ(memofile(), "BBB");
    expectDone();
}

// The picker offers only the files that may be picked there: none of the program's own.
TEST_F(Picker, OffersNoneOfTheProgramsOwnFiles) {
    ownFileNames();
    keys({key::F7, key::Esc, key::Esc});
    importWith(1, "");
    const platform::Screen& list = term->before(1);
    std::vector<std::string> rows;
    for (int r = 8; r <= 15; ++r) rows.push_back(row(list, r, 62, 13));
    std::vector<std::string> expected = {"a.txt", "b.txt", "c", std::string(13, 'x')};
    for (std::string& e : expected) e.resize(13, ' ');
    expected.resize(8, std::string(13, ' '));
    EXPECT_EQ(rows, expected);
}

TEST_F(Picker, ClosingRestoresTheScreenUnderTheList) {
    keys({'q', key::F8, key::Esc, key::Esc});
    exportWith(1, "memo");
    const platform::Screen& before = term->before(1);
    const platform::Screen& after = term->before(3);
    for (int r = 7; r <= 17; ++r) EXPECT_EQ(row(after, r, 61, 16), row(before, r, 61, 16)) << r;
    EXPECT_EQ(row(after, 0, 20, 3), "q  ") << "Esc in the list leaves the typed name";
    EXPECT_EQ(after.row(), before.row());
    EXPECT_EQ(after.col(), before.col());
}

TEST_F(Picker, ALongNameIsCutTo40) {
    keys({key::F7, key::End, key::Enter, key::Esc});
    importWith(1, "");
    EXPECT_EQ(frame::textOf(v().mdatei), kLong.substr(0, 40));
}

TEST_F(ImportExport, PickerWithoutFiles) {
    keys({key::F7, key::Esc, key::Esc});
    importWith(1, "memo");
    EXPECT_EQ(messageAt(1), "Keine Datei(en) vorhanden! Weiter mit <ESC>.");
    EXPECT_EQ(row(term->before(2), 23, 3, 20), std::string(20, ' ')) << "row cleared";
    expectDone();
}

TEST_F(Picker, NoSecondPickerFromInsideTheList) {
    keys({key::F7, key::F8, key::Esc});
    importWith(1, "");
    // F8 in the list ends it like Esc (the menu callback); a second list would wait for a
    // key of its own and find the script empty.
    EXPECT_EQ(term->consumed(), 3);
    expectDone();
}

}  // namespace
