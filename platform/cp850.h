// cp850 — the DOS code page 850 and its mapping to Unicode.
//
// Owns: the one 256-entry table from CP850 bytes to Unicode code points, the reverse map
// (built once), and the conversions between CP850 byte strings and UTF-8.
// Does not own: where conversion happens. Every text of the program is a CP850 byte string;
// only the curses terminal (display and typed keys) and test helpers convert to Unicode.
// German literals in our UTF-8 sources go through cp850(u8"...") so that no raw non-ASCII
// byte ever lands in a byte string.
//
// Codes 1-31 and 127 map to the DOS display glyphs (arrows, smileys, house) so the screen
// shows them as a DOS screen would; code 0 shows as a blank. Code 255 is the no-break space,
// which the terminal shows as a blank (the shadow glyph).
// Calls below: nothing.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a CP850 byte.
char32_t cp850ToUnicode(unsigned char b);
// The CP850 byte of a code point; -1 when the code page has no such character.
// ASCII (below 128) maps to itself, control characters included.
int unicodeToCp850(char32_t c);

// Converts UTF-8 text (normally a u8"..." literal) to CP850 bytes. A character that the code
// page lacks becomes "?", and so does each malformed sequence (decoded as U+FFFD by the same
// decoder as decodeUtf8): our own literals never contain one (a test checks the byte values).
std::string cp850(std::u8string_view utf8);
// Converts CP850 bytes to UTF-8 (display glyphs for codes below 32, see above).
std::string cp850ToUtf8(std::string_view bytes);
// Appends the UTF-8 encoding of one code point.
void appendUtf8(std::string& out, char32_t c);
// Decodes `bytes` as UTF-8 into `out`; false (and `out` unspecified) when they are not
// well-formed UTF-8 (a bad lead or continuation byte, an overlong form, a cut sequence).
bool decodeUtf8(std::string_view bytes, std::u32string& out);

// `bytes` with the ASCII letters a-z in upper case and every other byte as it is: names of
// fields, aliases and settings are compared this way, whatever the locale and without
// touching the code page's own letters.
std::string asciiUpper(std::string_view bytes);
// The same with A-Z in lower case (file names on disk).
std::string asciiLower(std::string_view bytes);

}  // namespace platform
