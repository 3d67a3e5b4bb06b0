// druart — the printer setup with a usable index. See druart.h for what this unit owns.
#include "frame/druart.h"

#include "platform/workarea.h"

namespace frame {

void rebuildPrinterIndex(Program& p) {
    platform::dbclosearea(p.rt);
    platform::dbusearea(p.rt, false, "DRUART.OMB");
    platform::dbcreateindex(p.rt, "P_NR", "P_NR");
}

void setPrinterIndex(Program& p) {
    platform::dbsetindex(p.rt, "p_nr");
    if (platform::used(p.rt) && platform::indexcheck(p.rt, 1) > 0) rebuildPrinterIndex(p);
}

void openPrinterSetup(Program& p) {
    platform::dbusearea(p.rt, false, "druart.omb");
    platform::ordlistclear(p.rt);
    setPrinterIndex(p);
}

}  // namespace frame
