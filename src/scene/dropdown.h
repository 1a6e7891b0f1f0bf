// Chooses one of several texts. It builds its own parts, which the caller may restyle: an image on its object, the
// caption "Label" and "Arrow". The open "List" is made from a DropdownListStyle, with rows "Item 0", "Item 1", ...;
// it is drawn above everything, stays on the screen, scrolls when long and marks the current option.
#pragma once

#include <string>
#include <vector>

#include "scene/alignment.h"
#include "scene/control.h"

namespace vintaro {

class Image;
class Label;

struct DropdownListStyle {
    float itemHeight = 64;
    float fontSize = 32;
    Align textAlign = Align::Left;
    float textInset = 12;
    /// The list ends at the dropdown's right edge, and is as wide as the largest of `minWidth`, the dropdown plus
    /// `extraWidth`, and its longest option.
    float minWidth = 0;
    float extraWidth = 0;
    /// 0 shows as many as fit on the screen.
    int maxVisibleItems = 0;
    float cornerRadius = 6;
    Color background = kWhite;
    Color border{0.5F, 0.5F, 0.5F, 1};
    Color text = kBlack;
    /// Behind the option under the pointer or the arrow keys.
    Color highlight{0.8F, 0.86F, 0.96F, 1};
};

/// While open it takes Up, Down, Return and Esc.
class Dropdown final : public Control {
public:
    explicit Dropdown(SceneObject& object, const DropdownListStyle& listStyle = {});

    /// Only when another option becomes the current one.
    Event<int> changed;

    const std::vector<std::string>& Options() const { return options_; }
    /// Replaces the options and the current one without an event. An open list closes only when they differ.
    void SetOptions(std::vector<std::string> options, int value = 0);
    int Value() const { return value_; }
    /// Held within the options.
    void SetValue(int value, Notify notify = Notify::Yes);

    Image& Background() const { return background_; }
    Label& Caption() const { return caption_; }
    Label& Arrow() const { return arrow_; }
    const DropdownListStyle& ListStyle() const { return listStyle_; }
    /// Applies from the next opening.
    void SetListStyle(const DropdownListStyle& style) { listStyle_ = style; }

    bool IsOpen() const { return static_cast<bool>(list_); }
    void Open();
    void Close();
    bool Submit() override;

private:
    class List;

    void OnDeselect() override;
    void OnScreenResized() override;
    bool OnKey(const KeyStroke& stroke) override;
    void Choose(int value);

    Image& background_;
    Label& caption_;
    Label& arrow_;
    DropdownListStyle listStyle_;
    std::vector<std::string> options_;
    int value_ = 0;
    Weak<List> list_;
};

}  // namespace vintaro
