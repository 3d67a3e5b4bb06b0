// kbfiles_fixture — the knowledge-base file procedures and the file menu in a temporary copy
// of the delivered data: the program under test (support::TestProgram), udat.mem and the
// current base TERV restored, TERV open in area 1, and readers of the files and bases.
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
#include "tests/support/program.h"

namespace kbfiles_test {

using namespace platform;

class InData : public datadir::InDataCopy, public support::TestProgram {
  protected:
    // The key reads seen so far (cleared to forget what was shown).
    std::vector<support::Shot>& messages = term().shots;

    void SetUp() override {
        mrestore(*rt, "udat", true);
        mrestore(*rt, "TERV", true);
        dbselectarea(*rt, 1);
        dbusearea(*rt, false, "TERV");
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
