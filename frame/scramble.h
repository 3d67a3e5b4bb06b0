// scramble — random numbers and the text scrambling of knowledge-base texts.
//
// Owns: `random`, `random2int`, `zufall`, `encrypt`, `decrypt`.
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

double random(Program& p, double n);
int random2int(Program& p, double n);
int zufall(Program& p, double lo, double hi);
std::string encrypt(std::string_view p_string, int p_pass);
std::string decrypt(std::string_view p_string, int p_pass);

}  // namespace frame
