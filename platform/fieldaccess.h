// fieldaccess — how expressions and TYPE() reach the fields of the work areas.
//
// Owns: only the interface. The work areas implement it; the expression evaluator calls it,
// so the evaluator does not depend on how tables are stored.
// Calls below: platform value.
#pragma once

#include <string_view>

#include "platform/value.h"

namespace platform {

class FieldAccess {
  public:
    virtual ~FieldAccess() = default;
    // Looks up field `name` in the current work area (alias empty) or in the area opened
    // under `alias`. Returns false when there is no such field (or no such area/table);
    // the caller then tries a variable. On success `out` holds the value and `fieldType`
    // the field's type letter ('C', 'N', 'L', 'D', 'M'; a memo field reads as its text).
    virtual bool getField(std::string_view alias, std::string_view name, Value& out,
                          char& fieldType) = 0;
    // Writes a field (assignment in an expression is not supported; this serves `replace`).
    // Returns false when there is no such field.
    virtual bool putField(std::string_view alias, std::string_view name, const Value& v) = 0;
    // True when `alias` names an open work area.
    virtual bool hasAlias(std::string_view alias) = 0;
};

}  // namespace platform
