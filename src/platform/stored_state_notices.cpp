#include "platform/stored_state_notices.h"

#include <algorithm>
#include <utility>

#include "base/runtime.h"

namespace vintaro::StoredStateNotices {
namespace {

struct State {
    std::vector<Notice> waiting;
    Event<> added;
};

}  // namespace

void Add(Notice notice) {
    // A store used on a thread without a runtime has no player to tell.
    if (!Runtime::Exists()) return;
    State& state = Runtime::Service<State>();
    if (std::ranges::find(state.waiting, notice) != state.waiting.end()) return;
    state.waiting.push_back(std::move(notice));
    state.added.Fire();
}

std::vector<Notice> Take() {
    State* state = Runtime::FindService<State>();
    return state != nullptr ? std::exchange(state->waiting, {}) : std::vector<Notice>{};
}

Event<>& Added() {
    return Runtime::Service<State>().added;
}

}  // namespace vintaro::StoredStateNotices
