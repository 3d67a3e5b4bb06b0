// protocol — the protocol's structure and its opening (see protocol.h).
#include "frame/protocol.h"

#include "frame/protocol_definition.h"
#include "frame/tabledef.h"
#include "platform/workarea.h"

namespace frame {

namespace {

constexpr const char* kFile = "tproto.omb";
constexpr const char* kAlias = "tproto";

}  // namespace

const std::vector<platform::dbf::FieldDef>& protocolFields() {
    // A function-local static, built once from the built-in definition on the first call and then
    // shared by every caller.
    static const std::vector<platform::dbf::FieldDef> fields = definedFields(kProtocolDefinition);
    return fields;
}

void openProtocol(Program& p) {
    auto& rt = p.rt;
    platform::dbusearea(rt, false, kFile, kAlias);
    // Stops when opening left the area empty or the table already has the check field; fieldpos
    // gives 0 for a missing field, so only an older table is recreated.
    if (!platform::used(rt) || platform::fieldpos(rt, kProtocolCheckField) > 0) return;
    platform::dbclosearea(rt);
    platform::dbcreate(rt, kFile, protocolFields());
    platform::dbusearea(rt, false, kFile, kAlias);
}

}  // namespace frame
