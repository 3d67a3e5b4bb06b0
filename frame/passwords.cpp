// passwords — the two user passwords: the entry (`pass`) and how they are kept.
//
// Owns: `pass` (the hidden entry on row 23 and the gating rules of the two levels), and the
// stored form of a password in `upass.mem`, the only file a password reaches:
//   - ten blanks (or any all-blank or empty text, or no text at all): not set;
//   - a text of more than ten characters beginning with "$": a salted yescrypt hash of the
//     ten-character entry, blanks and letter case included (libcrypt);
//   - anything else: a plain value from an older file, still accepted.
// An unset password matches an entry of blanks only, so "password 2 not set" still opens
// level 1 to an empty entry (or Esc) and to nothing else.
// The typed entry is held in a local value of `pass`, not in the public `mfrage`: every
// save of "mf*" to udat.mem would otherwise write the last typed password in the clear.
// Does not own: changing or saving the passwords (installation menu), the main menu's
// decision whether to ask (start, through passwordSet).
// Calls below: libcrypt (crypt_gensalt_rn, crypt_r), platform get (form input), funcs, files
// (fault);
// dialogs (readEntry), messages (meldung 0 and 8), state (syscolor).
#include "frame/passwords.h"

#include <crypt.h>

#include <cerrno>
#include <memory>

#include "frame/dialogs.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "platform/files.h"
#include "platform/funcs.h"
#include "platform/get.h"
#include "platform/screen_ops.h"

namespace frame {

namespace {

constexpr size_t kLength = 10;

bool isHash(const std::string& s) { return s.size() > kLength && s[0] == '$'; }

// The hash of `entry` under `setting` (a salt, or a stored hash); "" when libcrypt refuses
// the setting (a damaged stored value then matches nothing).
std::string hashWith(std::string_view entry, const std::string& setting) {
    auto data = std::make_unique<crypt_data>();
    const char* h = crypt_r(std::string(entry).c_str(), setting.c_str(), data.get());
    if (h == nullptr || h[0] == '*') return {};
    return h;
}

// A fresh yescrypt salt from the system's random source.
std::string newSalt() {
    char out[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn("$y$", 0, nullptr, 0, out, sizeof out) == nullptr)
        platform::fault(platform::eg::Write, "Keine Zufallsquelle, um ein Passwort zu speichern",
                        "upass.mem", -1, errno);
    return out;
}

// The entry field of `pass`: ten places at (23, 14) in colour 6. The field never draws what
// is typed (only the cursor moves), whatever colours the terminal has; a full field waits,
// so only Enter, F10 or Esc end it. The entry lands in `entry`, held by the caller: never in
// a public variable, where a memory file saving "mf*" would write it out.
void readHidden(Program& p, Value& entry) {
    platform::GetList list;
    list.aadd(platform::qrget(p.rt, 23, 14, platform::Accessor::of(entry), "mfrage").hidden());
    readEntry(p, list);
}

// Whether the entry grants level `stufe`; a refused entry gets message 8.
bool grants(Program& p, int stufe, const std::string& entry) {
    bool ok = passwordMatches(p.v.m2pass2.get(), entry) ||
              (stufe == 1 && passwordMatches(p.v.m2pass1.get(), entry));
    if (!ok) meldung(p, msg::AccessDenied);
    return ok;
}

}  // namespace

bool passwordSet(const Value& stored) {
    return stored.isChar() && !platform::trim(stored.str()).empty();
}

bool passwordMatches(const Value& stored, std::string_view entry) {
    if (!passwordSet(stored)) return platform::trim(entry).empty();
    const std::string& s = stored.str();
    if (isHash(s)) return hashWith(entry, s) == s;
    // The plain form compares as `=` does: the entry begins with the whole stored value.
    return entry.substr(0, s.size()) == s;
}

std::string passwordStore(std::string_view entry) {
    if (platform::trim(entry).empty()) return platform::space(kLength);
    std::string h = hashWith(entry, newSalt());
    if (h.empty())
        platform::fault(platform::eg::Write, "Bilden des Passwort-Hashes fehlgeschlagen",
                        "upass.mem");
    return h;
}

bool pass(Program& p, int stufe) {
    syscolor(p, colour::Password);
    Value entry(platform::space(kLength));
    say(p, 23, 3, "PASSWORT :");
    readHidden(p, entry);
    syscolor(p, colour::Normal);
    meldung(p, msg::Show, "");
    bool granted = (stufe == 1 || stufe == 2) && grants(p, stufe, entry.str());
    entry = Value(platform::space(kLength));  // blanked once it has served
    return granted;
}

}  // namespace frame
