// What the parts of the rules engine work on. `GameLogic` hands it to them; nothing outside the engine needs it.
#pragma once

#include "board/cell/field_script.h"
#include "board/rules/puzzle.h"
#include "board/rules/rules_host.h"

namespace vintaro {

struct RulesContext {
    FieldScript& field;
    Puzzle& puzzle;
    RulesHost& host;
};

}  // namespace vintaro
