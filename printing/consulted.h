// consulted — the report head names the consulted base while a report prints.
//
// Owns: ConsultedHead, which for the time a report prints makes `mfdatei` name the base the
// consultation ran in (the base of the protocol's first record) and `d1kopf`, `d1autor`,
// `d1autoradr` hold that base's head from its memory file, and gives the current base's values
// back afterwards. The report heads print these variables (FELDVAR), so a protocol printed
// after another base was loaded still names the base its questions come from. When that
// base is gone and its title cannot be read, the title says so ("Kontextbaum N fehlt").
// Does not own: the head itself (head), walking the protocol (report), the memory-file layout
// (platform memfile).
// Calls below: printing body (gapNote); frame basename; platform memfile (decodeMemFile), files
// (memoread), funcs.
#pragma once

#include <array>
#include <string>

#include "frame/program.h"
#include "platform/value.h"

namespace printing {

using frame::Program;

class ConsultedHead {
  public:
    // `base`: the consulted base; "" (an empty protocol) or the current base change nothing.
    // A head that cannot be read (no memory file, a damaged one) is empty, except the title of
    // a base that is gone.
    ConsultedHead(Program& p, const std::string& base);
    ~ConsultedHead();
    ConsultedHead(const ConsultedHead&) = delete;
    ConsultedHead& operator=(const ConsultedHead&) = delete;

  private:
    Program& p_;
    bool changed_ = false;
    std::array<platform::Value, 4> saved_;  // mfdatei, d1kopf, d1autor, d1autoradr
};

}  // namespace printing
