// The way a label shows a number: a leading blank for 0 and above, a minus sign below.
#pragma once

#include <cstdint>
#include <string>

namespace strawlot {

std::string number(std::int64_t value);

} // namespace strawlot
