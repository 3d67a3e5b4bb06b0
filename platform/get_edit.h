// get_edit — the edit buffer of one entry field: its picture, its text and its cursor.
//
// Owns: compiling a picture (and the value's type) once into a mask of positions, turning a
// value into the field's text and back, and the editing operations on that text (type a
// byte, move, delete). Pure functions: no screen, no keys, no variables.
// Does not own: showing the field or reading keys (get), the variable behind the field
// (the caller's accessor, through get), the text forms of dates and numbers and upper
// case (dates: DTOC, CTOD; funcs: STR, VAL, UPPER).
//
// Mask bytes, one per position of the field:
//   'X'  any data byte          '!'  any data byte, turned to upper case
//   '9'  a digit, '-', '.' or a blank (numbers)    'D'  a digit or a blank (dates)
//   'L'  a logical's letter: T, J or Y for true, F or N for false, in either case
//   any other byte: a literal (the dots of a date); the cursor never stops on it.
// Calls below: platform dates, funcs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings.h"
#include "platform/value.h"

namespace platform::getedit {

enum class Kind { Text, Number, Date, Logical };

struct Picture {
    Kind kind = Kind::Text;
    std::string mask;  // one byte per position, see the file header
    int decimals = 0;  // numbers: places after the point
    int width() const { return int(mask.size()); }
};

// The field's picture. `picture` is "" (the value decides: a text as wide as the value, a
// date in the date format, a number 10 digits wide), "!" (one byte, upper-cased) or a run of
// "9" (a number of that many places), optionally with a "." and more "9" ("999.99": six
// places, two of them after the point). A logical is one place, shown "T" or "F" as the
// browse shows it. Returns nullopt when the value's type cannot be edited (nil, array) or
// the picture does not fit it.
std::optional<Picture> compilePicture(std::string_view picture, const Value& v,
                                      const Settings& set);

// The text the field shows for a value.
std::string format(const Picture& p, const Value& v, const Settings& set);
// The value of a field's text; nullopt when the text is no valid entry (digits that make no
// date, a logical's place left blank). A text keeps the field's width; a number is read
// like VAL.
std::optional<Value> parse(const Picture& p, const std::string& text, const Settings& set);

// The upper case of one byte, as UPPER gives it (a-z and the umlauts).
std::uint8_t upperByte(std::uint8_t c);

// The text of a field being edited and the cursor in it. pos == width() means the cursor
// went past the last position (the field is full).
struct Buffer {
    std::string text;
    int pos = 0;
    bool fresh = true;  // nothing typed since the field was entered

    // Puts a new text and the cursor on the first editable position.
    void reset(const Picture& p, std::string t);
    // Types one byte (overwrite, or insert shifting the rest right). Returns false when
    // the mask refuses the byte. A number's first byte typed at its start clears it.
    bool type(const Picture& p, std::uint8_t c, bool insert);
    void left(const Picture& p);
    void right(const Picture& p);
    void home(const Picture& p);
    void end(const Picture& p);
    // Backspace: deletes the byte before the cursor; Del: the byte under it.
    void backspace(const Picture& p);
    void del(const Picture& p);
    bool full(const Picture& p) const { return pos >= p.width(); }
};

}  // namespace platform::getedit
