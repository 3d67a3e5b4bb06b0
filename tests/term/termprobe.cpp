// termprobe — a small program for the real-terminal test: draws frames, umlauts and the
// colour table through the curses terminal, then reads keys and writes the code of each
// to the log file named by its argument ("ready" first, once the screen is shown).
// The key "~" ends it.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/cp850.h"
#include "platform/runtime.h"
#include "platform/screen_ops.h"

using namespace platform;

namespace {

const char* const kColors[] = {
    "W+/B,N/W,B",      "N/W", "G+/B,N/W,B", "W+/B,,,,W+/B",     "N/G,W+/R,,,B+/G",
    "W+/B, B/B, X",    "N/N", "W+/N",       "N/BG,BG/N,,,N/BG", "GR+/RB,RB/GR+,,,GR+/RB",
    "N/RB,RB/N,,,N/RB"};

void draw(Runtime& rt) {
    setcolor(rt, "W+/B");
    scroll(rt, 0, 0, 24, 79);
    dispbox(rt, 0, 0, 24, 79, 2);
    dispbox(rt, 2, 2, 4, 40, 1);
    devpos(rt, 3, 4);
    devout(rt, cp850(u8"Umlaute: äöüß ÄÖÜ"));
    for (int i = 0; i < 11; ++i) {
        devpos(rt, 6 + i, 4);
        devout(rt, kColors[i], kColors[i]);
    }
    devpos(rt, 6, 40);
    devout(rt, cp850(u8"Pfeile: ↑↓←→ Schatten:"));
    devpos(rt, 6, 63);
    devout(rt, std::string(3, '\xFF'), "N/N");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::FILE* log = std::fopen(argv[1], "w");
    if (!log) return 2;
    Runtime rt(std::make_unique<SystemClock>(), makeCursesTerminal());
    draw(rt);
    rt.terminal().flush(rt.screen);
    std::fprintf(log, "ready\n");
    std::fflush(log);
    for (;;) {
        int k = waitKey(rt);
        std::fprintf(log, "%d\n", k);
        std::fflush(log);
        if (k == '~') break;
        devpos(rt, 22, 4);
        devout(rt, "Taste: " + std::to_string(k) + "      ");
    }
    std::fclose(log);
    return 0;
}
