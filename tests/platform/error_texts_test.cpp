// Tests that the runtime's errors read as the program's own German messages, naming the
// file, and that the operating system's reason is given in German too.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/workarea.h"
#include "tests/support/tabletest.h"

using namespace platform;

namespace {

// Each test runs inside a working directory set up by the fixture, so tables it creates stay
// local.
class ErrorTexts : public support::InWorkDir {};

TEST_F(ErrorTexts, RuntimeErrorsReadInGerman) {
    struct Case {
        const char* what;
        std::function<void(Runtime&)> op;
        const char8_t* description;
        const char* file;
    } cases[] = {
        {"no table", [](Runtime& rt) { dbselectarea(rt, 7), fieldget(rt, "X"); },
         u8"Keine Tabelle geöffnet im Arbeitsbereich 7", ""},
        {"alias", [](Runtime& rt) { alias_field(rt, "tproto", "X"); },
         u8"Alias nicht gefunden: tproto", ""},
        {"too wide", [](Runtime& rt) { fieldput(rt, "NR", Value(123456.0)); },
         u8"Zahl zu breit für Feld NR", "kb.dbf"},
        {"field", [](Runtime& rt) { fieldget(rt, "NIX"); }, u8"Feld nicht gefunden: NIX", "kb.dbf"},
    };
    // Every case gets a fresh quiet runtime with the program's settings and a kb table, so one
    // case's errors or open areas cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::QuietRuntime rt;
        tabletest::programSettings(rt);
        tabletest::makeKb(rt, 1);
        std::vector<ErrorInfo> seen;
        // The callback records each error and answers false, so the operation carries on with its
        // default and exactly one error must have been seen.
        rt.err.errorblock([&](ErrorInfo& e) {
            seen.push_back(e);
            return Value(false);
        });
        c.op(rt);
        ASSERT_EQ(seen.size(), 1u);
        // Expected texts are written in UTF-8 and converted with cp850, the encoding the runtime's
        // descriptions are compared in.
        EXPECT_EQ(seen[0].descriptio, cp850(c.description));
        // Errors without an open table (no table, unknown alias) carry an empty filename; the
        // field errors name kb.dbf.
        EXPECT_EQ(seen[0].filename, c.file);
    }
}

TEST_F(ErrorTexts, ReasonOfTheOperatingSystemInGerman) {
    struct Case {
        int oscode;
        const char8_t* description;
    } cases[] = {
        {ENOSPC, u8"Schreibfehler (Stelle 512): Kein Platz mehr auf dem Datenträger"},
        {EACCES, u8"Schreibfehler (Stelle 512): Zugriff verweigert"},
        {ENOENT, u8"Schreibfehler (Stelle 512): Datei oder Verzeichnis nicht vorhanden"},
    };
    for (const auto& c : cases) {
        try {
            // fault builds the description as the given prefix, the position in brackets, then the
            // German wording of the errno, and throws it as a Fault.
            fault(eg::Write, "Schreibfehler", "terv.dbt", 512, c.oscode);
        } catch (const Fault& f) {
            EXPECT_EQ(f.info.descriptio, cp850(c.description)) << c.oscode;
            EXPECT_EQ(f.info.filename, "terv.dbt");
        }
    }
}

}  // namespace
