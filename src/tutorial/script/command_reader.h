// The parser's second step: reads one expanded command array and checks its arguments.
#pragma once

#include "tutorial/script/tutorial_program.h"

namespace vintaro {

class Json;

/// `index` only serves the error texts. Throws TutorialParseError.
TutorialCommand ReadTutorialCommand(const Json& node, size_t index);

}  // namespace vintaro
