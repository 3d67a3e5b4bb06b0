// kbfiles_fixture — the knowledge-base file procedures and the file menu in a temporary copy
// of the delivered data: a program prepared by the start-up's own first step, udat.mem and the
// current base TERV restored, TERV open in area 1, and a terminal that keeps row 23 at every
// key read, so a test can ask which messages were shown.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/state.h"
#include "frame/tsh.h"
#include "platform/cp850.h"
#include "platform/funcs.h"
#include "platform/memfile.h"
#include "platform/workarea.h"
#include "tests/frame/datadir.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/setup.h"

namespace kbfiles_test {

using namespace platform;

class InData : public datadir::InDataCopy {
  protected:
    std::unique_ptr<Runtime> rt = support::makeRuntime();
    frame::Program p{*rt};
    std::vector<std::string> messages;  // row 23 at every key read

    void SetUp() override {
        InDataCopy::SetUp();
        frame::prepare(p, "", "");
        mrestore(*rt, "udat", true);
        mrestore(*rt, "TERV", true);
        dbselectarea(*rt, 1);
        dbusearea(*rt, false, "TERV");
        term().onWait = [this] { messages.push_back(row(23)); };
    }

    support::WatchTerminal& term() { return support::watchTerminal(*rt); }
    std::string row(int r, int col = 0, int len = 80) const {
        return tervan_test::rowText(rt->screen, r, col, len);
    }
    void keys(std::initializer_list<int> k) { term().pushKeys(k); }
    void text(const std::string& t) { term().pushText(t); }

    // Whether some key read happened with `utf8` on row 23.
    bool shown(const std::string& utf8) const {
        for (const auto& m : messages)
            if (m.find(utf8) != std::string::npos) return true;
        return false;
    }
    // The names of the files of the current directory.
    std::set<std::string> files() const {
        std::set<std::string> out;
        for (const auto& e : datadir::fs::directory_iterator(dir_)) out.insert(e.path().filename());
        return out;
    }
    bool exists(const std::string& f) const { return datadir::fs::exists(dir_ / f); }
    // The number of records of the base `name`, read in area 9.
    long records(const std::string& name) {
        int keep = select(*rt);
        dbselectarea(*rt, 9);
        dbusearea(*rt, false, name);
        long n = lastrec(*rt);
        dbclosearea(*rt);
        dbselectarea(*rt, keep);
        return n;
    }
    std::string mfdatei() const { return p.v.mfdatei.get().str(); }
    std::string memText(const std::string& file, const std::string& var) {
        Value v = datadir::memValue(file, var);
        return v.isChar() ? cp850ToUtf8(v.str()) : "<none>";
    }
};

}  // namespace kbfiles_test
