// textio — `dgroesse`. See textio.h for what this unit owns.
#include "frame/textio.h"

#include "platform/files.h"

namespace frame {

Value dgroesse(Program& p, const std::string& name) {
    Value sizes = Value::array(1);
    platform::adir(p.rt, name, Value(""), sizes);
    return sizes.arr()[0];
}

}  // namespace frame
