/*
 * Holds the current game kind as a service of the Runtime; reading answers `Hex` while no such
 * service is found.
 */
#include "board/rules/game_app.h"

#include "base/runtime.h"

namespace vintaro::GameApp {
namespace {

struct CurrentKind {
    GameLogicKind kind = GameLogicKind::Hex;
};

}  // namespace

GameLogicKind Current() {
    const CurrentKind* current = Runtime::FindService<CurrentKind>();
    return current ? current->kind : GameLogicKind::Hex;
}

void SetCurrent(GameLogicKind kind) {
    Runtime::Service<CurrentKind>().kind = kind;
}

}  // namespace vintaro::GameApp
