// expr — placeholder; the unit's owner replaces this file.
#pragma once

namespace platform {

class ExprCache {};

}  // namespace platform
