// The way a label shows a number.
#include "Number.h"

namespace strawlot {

std::string number(std::int64_t value)
{
    // std::to_string already writes the minus sign; only the blank is ours.
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

} // namespace strawlot
