// workarea_expr — filter and locate with conditions held in text.
#include "platform/workarea_expr.h"

#include <string>

#include "platform/expr.h"
#include "platform/runtime.h"

namespace platform {

void dbsetfilte(Runtime& rt, std::string_view condition) {
    dbsetfilter(rt, exprPredicate(rt, condition), std::string(condition));
}

void dblocate(Runtime& rt, std::string_view condition) {
    dblocate(rt, exprPredicate(rt, condition));
}

}  // namespace platform
