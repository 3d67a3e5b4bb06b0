// passfile — upass.mem at start and the password gates. See passfile.h for what it owns.
#include "frame/passfile.h"

#include "frame/messages.h"
#include "frame/passwords.h"
#include "platform/cp850.h"
#include "platform/memfile.h"

namespace frame {

namespace {

// Why the password file cannot be used, after restoring it found `read`; "" when it can. A
// file that was read must hold both passwords as texts (ten blanks, a hash, or an old plain
// value): a password it does not supply would still hold the false of a new public, which
// no gate may take for "not set".
std::string faultOf(Program& p, platform::MemRead read) {
    using platform::MemRead;
    bool texts = p.v.m2pass1.get().isChar() && p.v.m2pass2.get().isChar();
    if (read == MemRead::Missing) return "fehlt";
    if (read == MemRead::Unreadable) return "kann nicht gelesen werden";
    if (read == MemRead::Damaged || !texts) return platform::cp850(u8"ist beschädigt");
    return {};
}

}  // namespace

void restorePasswords(Program& p) {
    p.passwordFileFault = faultOf(p, platform::mrestore(p.rt, "upass", true));
}

bool passwordGate(Program& p, const Var& stored, int level) {
    if (!p.passwordFileFault.empty()) {
        meldung(p, msg::ShowAndWait, "upass.mem " + p.passwordFileFault + ": kein Zugang!");
        return false;
    }
    return !passwordSet(stored.get()) || pass(p, level);
}

}  // namespace frame
