// A four-step welcome panel. The main menu builds one, hidden; the scripted tutorial does the
// welcoming, so nothing opens it.
#pragma once

#include <cstddef>

namespace vintaro {

class Button;
class Label;
class SceneObject;

/// Must live as long as its parent's controls can be clicked. Its texts follow the language by themselves.
class TutorialOverlayPresenter {
public:
    explicit TutorialOverlayPresenter(SceneObject& parent) : parent_(parent) {}
    TutorialOverlayPresenter(const TutorialOverlayPresenter&) = delete;
    TutorialOverlayPresenter& operator=(const TutorialOverlayPresenter&) = delete;

    void EnsureBuilt();
    void Hide();

private:
    void BuildButtons();
    void Next();
    void UpdateStep();

    SceneObject& parent_;
    SceneObject* backdrop_ = nullptr;
    SceneObject* panel_ = nullptr;
    Label* bodyLabel_ = nullptr;
    Button* nextButton_ = nullptr;
    size_t stepIndex_ = 0;
};

}  // namespace vintaro
