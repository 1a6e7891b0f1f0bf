/*
 * Keeps the active dialog scopes in a stack on one hub component, which a runtime service refers
 * to weakly. Push creates the hub when needed, while Pop and HasActiveScope only look for an
 * existing one. Each tick serves the top entry alone.
 */
#include "ui/input/tarvo_dialog_input_hub.h"

#include <algorithm>

#include "base/runtime.h"
#include "scene/scene.h"
#include "ui/input/tarvo_dialog_input_scope.h"

namespace vintaro {

namespace {

struct HubSlot {
    Weak<TarvoDialogInputHub> instance;
};

TarvoDialogInputHub* ExistingHub() {
    const auto* slot = Runtime::FindService<HubSlot>();
    return slot != nullptr ? slot->instance.Get() : nullptr;
}

}  // namespace

TarvoDialogInputHub& TarvoDialogInputHub::EnsureExists() {
    Weak<TarvoDialogInputHub>& instance = Runtime::Service<HubSlot>().instance;
    if (!instance) instance = Scene::Get().Root().AddChild("DialogInputHub").Add<TarvoDialogInputHub>();
    return *instance;
}

bool TarvoDialogInputHub::HasActiveScope() {
    const TarvoDialogInputHub* hub = ExistingHub();
    return hub != nullptr && !hub->scopeStack_.empty();
}

void TarvoDialogInputHub::Push(TarvoDialogInputScope& scope) {
    auto& stack = EnsureExists().scopeStack_;
    // Done before the new scope goes on top, so the covered one can note its focus and ask for it
    // back later.
    if (!stack.empty() && stack.back()) stack.back()->Suspend();
    stack.emplace_back(scope);
}

void TarvoDialogInputHub::Pop(TarvoDialogInputScope& scope) {
    if (TarvoDialogInputHub* hub = ExistingHub()) {
        // Scopes may close in any order, so the entry is removed wherever it stands, along with
        // those whose scope is gone.
        std::erase_if(hub->scopeStack_, [&scope](const auto& entry) { return !entry || entry.Get() == &scope; });
    }
}

void TarvoDialogInputHub::Tick() {
    if (scopeStack_.empty()) return;
    TarvoDialogInputScope* top = scopeStack_.back().Get();
    if (top == nullptr) {
        // Only one dead entry goes per tick; the scope beneath is served from the next.
        scopeStack_.pop_back();
    } else if (!top->IsLive()) {
        // It was activated while hidden, so it got no notice to deactivate itself.
        top->Deactivate();
    } else {
        top->Route();
    }
}

}  // namespace vintaro
