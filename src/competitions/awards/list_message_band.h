// The message of a game list, at the left end of the awards bar: read-only while the list is played, and a text field
// for the working list in the editor. At other times the band is hidden.
#pragma once

#include <optional>
#include <string>

namespace vintaro {

class LibraryHost;
class SceneObject;
class ScrollingLine;
class TextInput;

class ListMessageBand {
public:
    /// Adds "ListMessage" to the bar, hidden.
    ListMessageBand(SceneObject& bar, LibraryHost& lists);
    ListMessageBand(const ListMessageBand&) = delete;
    ListMessageBand& operator=(const ListMessageBand&) = delete;

    /// Reads the message again and fits the band to it. Costs next to nothing while nothing has changed, and leaves
    /// what is being typed alone.
    void SyncListMessage();
    /// 0 while hidden.
    float Width() const;

private:
    /// All that the band's look depends on.
    struct Content {
        std::optional<std::string> message;
        bool editable = false;
        std::string placeholder;
        float barWidth = 0;

        bool operator==(const Content&) const = default;
    };

    Content ReadContent() const;
    void FitReadOnly();
    void FitEditor();
    /// Adds the margins, and keeps to the band's share of the bar.
    void SetTextWidth(float width);
    void OnListMessageInputChanged(const std::string& value);

    LibraryHost& lists_;
    SceneObject& band_;
    ScrollingLine& line_;
    TextInput& input_;
    Content shown_;
};

}  // namespace vintaro
