// messages — numbered status messages on row 23, key bars and window titles.
//
// Owns: `meldung`, `meldung2`, `winmit` with its table of key-bar and title texts,
// `center`, `rechts`.
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

// `meldung`: writes message `nr` (with `text` where the number uses one) on row 23; the
// waiting numbers beep and wait for Esc, 12 and 13 ask J/N into `mfrage`.
void meldung(Program& p, int nr, std::string_view text = {});
// `meldung2`: the reduced variant; restores `currColor` after a waiting message.
void meldung2(Program& p, int nr, std::string_view text, std::string_view currColor);
// `winmit`: writes a key bar or title (a table name stands for its text) centred in
// `width` columns on `row`; width < 0 means the argument was not passed.
void winmit(Program& p, std::string_view text, int row, int width = -1);
// `center`, `rechts`: the column at which the text (without trailing blanks) is centred or
// right-aligned within `width`.
int center(std::string_view text, int width = 80);
int rechts(std::string_view text, int width = 80);

}  // namespace frame
