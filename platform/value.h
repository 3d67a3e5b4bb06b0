// value — the dynamic value of the runtime: nil, logical, number, character, date, array.
//
// Owns: the tagged value and its type letter. Character values are byte strings in the
// DOS code page; they are never converted here. Dates are day numbers (see dates.h);
// day 0 is the empty date. Arrays have reference semantics: copying a Value that holds an
// array shares the elements, as the procedures that pass arrays to each other expect.
// Does not own: variable names (vars), formatting of numbers and dates (expr, dates).
// Calls below: nothing.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

enum class Type { Nil, Logical, Number, Character, Date, Array };

struct Date {
    long day = 0;  // day number; 0 is the empty date
    bool operator==(const Date&) const = default;
};

class Value;
using Array = std::vector<Value>;

class Value {
  public:
    Value() = default;                                     // nil
    Value(bool b) : v_(b) {}                               // logical
    Value(int n) : v_(double(n)) {}                        // number
    Value(long n) : v_(double(n)) {}                       // number
    Value(double n) : v_(n) {}                             // number
    Value(const char* s) : v_(std::string(s)) {}           // character
    Value(std::string s) : v_(std::move(s)) {}             // character
    Value(Date d) : v_(d) {}                               // date
    Value(std::shared_ptr<Array> a) : v_(std::move(a)) {}  // array (shared)

    static Value array(size_t n = 0) { return Value(std::make_shared<Array>(n)); }

    Type type() const { return Type(v_.index()); }
    bool isNil() const { return type() == Type::Nil; }
    bool isLogical() const { return type() == Type::Logical; }
    bool isNumber() const { return type() == Type::Number; }
    bool isChar() const { return type() == Type::Character; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }

    // Accessors: the caller checks the type first; a wrong type is a bug in our own code.
    bool logical() const { return std::get<bool>(v_); }
    double number() const { return std::get<double>(v_); }
    const std::string& str() const { return std::get<std::string>(v_); }
    Date date() const { return std::get<Date>(v_); }
    Array& arr() const { return *std::get<std::shared_ptr<Array>>(v_); }
    const std::shared_ptr<Array>& arrPtr() const { return std::get<std::shared_ptr<Array>>(v_); }

    // The text, number or truth of a value that may be of another type (a new public is
    // false, an empty table field or a skipped expression is nil): the content when the
    // value is of that type, else `otherwise`.
    std::string strOr(std::string otherwise = {}) const { return isChar() ? str() : otherwise; }
    double numberOr(double otherwise = 0) const { return isNumber() ? number() : otherwise; }
    bool logicalOr(bool otherwise = false) const { return isLogical() ? logical() : otherwise; }

    // The type letter of VALTYPE: "U" nil, "L", "N", "C", "D", "A".
    char typeLetter() const;

    // Same type and same content (texts compared exactly, arrays by identity).
    bool operator==(const Value& o) const;

  private:
    // ORDER: the alternatives follow enum Type.
    std::variant<std::monostate, bool, double, std::string, Date, std::shared_ptr<Array>> v_;
};

// Helper for building arrays of values in code: arrayOf({"a", "b"}).
Value arrayOf(std::initializer_list<Value> items);

}  // namespace platform
