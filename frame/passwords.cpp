// passwords — the password entry `pass` and the stored form of a password. See passwords.h
// for what it owns.
#include "frame/passwords.h"

#include <crypt.h>

#include <cerrno>
#include <memory>

#include "frame/dialogs.h"
#include "frame/messages.h"
#include "frame/out.h"
#include "frame/state.h"
#include "platform/error.h"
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
