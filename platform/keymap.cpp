// keymap — escape-sequence and character decoding tables.
#include "platform/keymap.h"

#include <cctype>
#include <optional>

#include "platform/cp850.h"
#include "platform/keyboard.h"

namespace platform {

namespace {

constexpr char32_t kEsc = 0x1B;

// The keys that escape sequences name, before modifiers.
// clang-format off
enum class Named { Up, Down, Right, Left, Home, End, PgUp, PgDn, Ins, Del, BackTab,
                   F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, None };
// clang-format on

// ORDER: rows follow enum Named. Codes with no modifier, Shift, Ctrl, Alt.
struct KeyRow {
    int plain, shift, ctrl, alt;
};
constexpr KeyRow kKeys[] = {
    {key::Up, key::Up, key::Up, key::Up},
    {key::Down, key::Down, key::Down, key::Down},
    {key::Right, key::Right, key::CtrlRight, key::Right},
    {key::Left, key::Left, key::CtrlLeft, key::Left},
    {key::Home, key::Home, key::CtrlHome, key::Home},
    {key::End, key::End, key::CtrlEnd, key::End},
    {key::PgUp, key::PgUp, key::CtrlPgUp, key::PgUp},
    {key::PgDn, key::PgDn, key::CtrlPgDn, key::PgDn},
    {key::Ins, key::Ins, key::Ins, key::Ins},
    {key::Del, key::Del, key::Del, key::Del},
    {key::ShiftTab, key::ShiftTab, key::ShiftTab, key::ShiftTab},
    {key::F1, -10, -20, -30},
    {-1, -11, -21, -31},
    {-2, -12, -22, -32},
    {-3, -13, -23, -33},
    {-4, -14, -24, -34},
    {-5, -15, -25, -35},
    {-6, -16, -26, -36},
    {-7, -17, -27, -37},
    {-8, -18, -28, -38},
    {-9, -19, -29, -39},
};
static_assert(sizeof kKeys / sizeof kKeys[0] == size_t(Named::None));

// Alt+letter: 256 + the PC keyboard's scan code of the letter (Alt+W 273, Alt+X 301).
constexpr int kAltLetter[26] = {
    286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,  // A-M
    305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300,  // N-Z
};

// The key of a modifier parameter (1 none, 2 Shift, 3 Alt, 5 Ctrl; combinations pick Ctrl,
// then Alt, then Shift); `alt` adds Alt from an ESC prefix.
int withModifier(Named k, int mod, bool alt) {
    if (k == Named::None) return 0;
    const KeyRow& row = kKeys[int(k)];
    int bits = mod > 1 ? mod - 1 : 0;
    if (bits & 4) return row.ctrl;
    if ((bits & 2) || alt) return row.alt;
    return bits & 1 ? row.shift : row.plain;
}

// "ESC [ n ~": the number names the key.
Named tildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return Named::Home;
        case 2:
            return Named::Ins;
        case 3:
            return Named::Del;
        case 4:
        case 8:
            return Named::End;
        case 5:
            return Named::PgUp;
        case 6:
            return Named::PgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return Named(int(Named::F1) + n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return Named(int(Named::F6) + n - 17);
        default:
            return Named::None;
    }
}

// "ESC [ 1 ; m X" and "ESC O X": the final letter names the key.
Named letterKey(char32_t c) {
    switch (c) {
        case 'A':
            return Named::Up;
        case 'B':
            return Named::Down;
        case 'C':
            return Named::Right;
        case 'D':
            return Named::Left;
        case 'H':
            return Named::Home;
        case 'F':
            return Named::End;
        case 'P':
            return Named::F1;
        case 'Q':
            return Named::F2;
        case 'R':
            return Named::F3;
        case 'S':
            return Named::F4;
        case 'Z':
            return Named::BackTab;
        default:
            return Named::None;
    }
}

// A typed character: ASCII and control codes as they are, DEL as Backspace, other
// characters by the code page; 0 when the code page lacks it.
int charKey(char32_t c) {
    if (c == 0x7F) return key::Backspace;
    int b = unicodeToCp850(c);
    return b < 0 ? 0 : b;
}

// "ESC [" params final, starting at in[2]. `alt` when an ESC prefix came before.
Decoded csi(std::u32string_view in, bool more, bool alt) {
    if (in.size() > 2 && in[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
        if (in.size() < 4) return {0, more ? 0 : in.size()};
        bool f = in[3] >= 'A' && in[3] <= 'E';
        return {f ? withModifier(Named(int(Named::F1) + int(in[3] - 'A')), 1, alt) : 0, 4};
    }
    int params[2] = {0, 0}, count = 0;
    for (size_t i = 2; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c >= '0' && c <= '9') {
            if (count < 2) params[count] = params[count] * 10 + int(c - '0');
        } else if (c == ';') {
            ++count;
        } else if (c >= 0x40 && c <= 0x7E) {
            Named k = c == '~' ? tildeKey(params[0]) : letterKey(c);
            return {withModifier(k, params[1], alt), i + 1};
        } else {
            return {0, i + 1};  // not a sequence we know: drop what was read
        }
    }
    return {0, more ? 0 : in.size()};
}

// "ESC O X" (SS3); "ESC O" with nothing after it is Alt+O.
Decoded ss3(std::u32string_view in, bool more, bool alt) {
    if (in.size() < 3) return more ? Decoded{0, 0} : Decoded{kAltLetter['O' - 'A'], 2};
    return {withModifier(letterKey(in[2]), 1, alt), 3};
}

// A function key by the terminal's description at the start of `in`: {F, its length}; used 0
// while `in` may still grow into one (`more`); nothing when none fits.
std::optional<Decoded> described(std::u32string_view in, bool more, bool alt,
                                 const FunctionKeys& fkeys) {
    for (size_t i = 0; i < fkeys.size(); ++i) {
        std::u32string_view seq = fkeys[i];
        if (seq.size() < 2 || seq[0] != kEsc) continue;
        if (in.starts_with(seq))
            return Decoded{withModifier(Named(int(Named::F1) + int(i)), 1, alt), seq.size()};
        if (more && seq.starts_with(in)) return Decoded{0, 0};
    }
    return std::nullopt;
}

Decoded escape(std::u32string_view in, bool more, bool alt, const FunctionKeys& fkeys) {
    if (auto d = described(in, more, alt, fkeys)) return *d;
    if (in.size() < 2) return more ? Decoded{0, 0} : Decoded{key::Esc, 1};
    char32_t c = in[1];
    if (c == '[') return csi(in, more, alt);
    if (c == 'O') return ss3(in, more, alt);
    if (c == kEsc && !alt) {  // ESC ESC ...: Alt on the key that follows, or Esc twice
        Decoded d = escape(in.substr(1), more, true, fkeys);
        if (d.used == 0) return d;
        return d.key == key::Esc ? Decoded{key::Esc, 1} : Decoded{d.key, d.used + 1};
    }
    if (c < 128 && std::isalpha(int(c))) return {kAltLetter[std::toupper(int(c)) - 'A'], 2};
    return {charKey(c), 2};  // Alt on other characters is ignored
}

}  // namespace

Decoded decodeInput(std::u32string_view in, bool more, const FunctionKeys& fkeys) {
    if (in.empty()) return {0, 0};
    if (in[0] == kEsc) return escape(in, more, false, fkeys);
    return {charKey(in[0]), 1};
}

}  // namespace platform
