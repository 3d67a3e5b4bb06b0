// passfile — upass.mem at start and the password gates. See passfile.h for what it owns.
#include "frame/passfile.h"

#include "frame/messages.h"
#include "frame/passwords.h"
#include "platform/cp850.h"
#include "platform/error.h"
#include "platform/filename.h"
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

// A file that follows the layout but lacks the passwords as texts is damaged all the same: it
// is reported through the error handler like any damaged memory file. True after "Wiederholen".
bool reportWithoutPasswords(Program& p) {
    platform::ErrorInfo e = platform::makeError(
        platform::eg::Io, platform::eg::Io,
        platform::cp850(
            u8"Speicherdatei beschädigt: M2PASS1 und M2PASS2 fehlen oder sind keine Texte"),
        platform::diskName(p.rt.set, "upass", "mem"), "__mrestore", 13);
    e.canretry = true;
    e.candefault = true;
    return p.rt.err.raise(std::move(e)) == platform::Outcome::Retry;
}

}  // namespace

void restorePasswords(Program& p) {
    for (;;) {
        platform::MemRead read = platform::mrestore(p.rt, "upass", true);
        p.passwordFileFault = faultOf(p, read);
        if (read != platform::MemRead::Read || p.passwordFileFault.empty()) return;
        if (!reportWithoutPasswords(p)) return;
    }
}

bool passwordGate(Program& p, const Var& stored, int level) {
    if (!p.passwordFileFault.empty()) {
        meldung(p, msg::ShowAndWait, "upass.mem " + p.passwordFileFault + ": kein Zugang!");
        return false;
    }
    return !passwordSet(stored.get()) || pass(p, level);
}

}  // namespace frame
