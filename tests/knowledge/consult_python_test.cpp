// A knowledge base written by python3-dbf, an independent DBF writer, consulted end to end:
// the program reads bases made elsewhere.
#include <cstdlib>

#include "tests/knowledge/consult_fixture.h"

namespace consult_test {
namespace {

// The field list of a knowledge base in python3-dbf's notation.
std::string pythonSpec() {
    std::string layout;
    for (const auto& f : knowledge::kbFields()) {
        if (!layout.empty()) layout += "; ";
        layout += f.name + " " + f.type;
        if (f.type == 'C') layout += "(" + std::to_string(f.len) + ")";
        if (f.type == 'N') layout += "(" + std::to_string(f.len) + ",0)";
    }
    return layout;
}

TEST_F(Consultation, BaseWrittenByPythonDbf) {
    std::string cmd = std::string("/usr/bin/python3 ") + TERVAN_TEST_SOURCE_DIR +
                      "/knowledge/pybase.py terv '" + pythonSpec() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    keys({'J', key::Enter, key::Esc, key::F1, key::Esc, 'N', key::Enter, key::Esc});
    consult();
    EXPECT_TRUE(term().faults.empty());
    EXPECT_EQ(term().pending(), 0u);
    EXPECT_TRUE(seen("Ist es groß?"));
    EXPECT_TRUE(seen("Gut, dann weiter."));
    EXPECT_TRUE(seen("Hilfe zur zweiten Frage"));
    EXPECT_TRUE(seen("[FRAGE 2 / JA-Zweig]"));
    EXPECT_TRUE(shown("Das Ende des Kontextbaumes ist erreicht worden."));
    EXPECT_EQ(protocol,
              (std::vector<Entry>{{"TERV", 1, 1, true, false}, {"TERV", 1, 2, false, true}}));
    EXPECT_EQ(fieldOf("TERV", 2, "ANEIN"), Value(true));
}

}  // namespace
}  // namespace consult_test
