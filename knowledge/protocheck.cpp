// protocheck — check values of protocol records (see protocheck.h).
#include "knowledge/protocheck.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "frame/areas.h"
#include "frame/protocol.h"
#include "platform/funcs.h"
#include "platform/workarea.h"

namespace knowledge {

namespace {

// The texts covered, in this order.
constexpr const char* kTexts[] = {"FRAGE", "HILFEF", "ANTWJA", "ANTWNEIN"};

// CRC-32 (the polynomial of zip and PNG, reflected), one table entry per byte value.
constexpr std::array<uint32_t, 256> crcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kCrc = crcTable();

uint32_t crc(uint32_t c, const std::string& bytes) {
    for (unsigned char b : bytes) c = kCrc[(c ^ b) & 0xFF] ^ (c >> 8);
    return c;
}

// The protocol selected while it lives; the area selected before is selected again after.
class InProtocol {
  public:
    explicit InProtocol(platform::Runtime& rt) : rt_(rt), keep_(platform::select(rt)) {
        platform::dbselectarea(rt, frame::area::Protocol);
    }
    ~InProtocol() { platform::dbselectarea(rt_, keep_); }
    InProtocol(const InProtocol&) = delete;
    InProtocol& operator=(const InProtocol&) = delete;

  private:
    platform::Runtime& rt_;
    int keep_;
};

}  // namespace

std::string questionCheck(Program& p) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char* field : kTexts) {
        c = crc(c, platform::fieldget(p.rt, field).strOr());
        c = crc(c, std::string(1, '\0'));  // "ab" + "" differs from "a" + "b"
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(c ^ 0xFFFFFFFFu));
    return hex;
}

void stampProtocol(Program& p) {
    std::string check = questionCheck(p);
    InProtocol protocol(p.rt);
    if (platform::fieldpos(p.rt, frame::kProtocolCheckField) > 0)
        platform::fieldput(p.rt, frame::kProtocolCheckField, platform::Value(check));
}

std::string protocolCheck(Program& p) {
    InProtocol protocol(p.rt);
    if (platform::fieldpos(p.rt, frame::kProtocolCheckField) == 0) return {};
    return platform::alltrim(platform::fieldget(p.rt, frame::kProtocolCheckField).strOr());
}

}  // namespace knowledge
