// value — type letters and equality of dynamic values.
#include "platform/value.h"

namespace platform {

static_assert(std::variant_size_v<std::variant<std::monostate, bool, double, std::string, Date,
                                               std::shared_ptr<Array>>> == int(Type::Array) + 1,
              "Value alternatives and enum Type must stay in the same order");

char Value::typeLetter() const {
    static const char letters[] = {'U', 'L', 'N', 'C', 'D', 'A'};  // ORDER: enum Type
    return letters[v_.index()];
}

bool Value::operator==(const Value& o) const { return v_ == o.v_; }

Value arrayOf(std::initializer_list<Value> items) { return Value(std::make_shared<Array>(items)); }

}  // namespace platform
