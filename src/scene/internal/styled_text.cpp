/*
 * Turns a string into characters that each point at a look. Rich text is scanned once: a tag that
 * is accepted changes the set of open tags and appends a new look, and whatever is not accepted
 * goes through the same path as plain text. Characters take the look appended last, so a look must
 * exist before the first character is added.
 */
#include "scene/internal/styled_text.h"

#include <algorithm>

#include "base/text.h"

namespace vintaro::detail {

namespace {

constexpr double kLargestTagSize = 1000;
constexpr size_t kMaxOpenTags = 32;

// A percentage clears the fixed size and a plain number resets the factor, so the innermost size
// tag wins outright. Factors do not multiply: 50% inside 50% is still 0.5. The negated range test
// also rejects NaN.
bool ApplySize(std::string_view value, TextLook& look) {
    const bool isPercent = value.ends_with('%');
    const std::optional<double> number = ParseDouble(value.substr(0, value.size() - (isPercent ? 1 : 0)));
    if (!number || !(*number > 0 && *number <= kLargestTagSize)) return false;
    look.fixedSize = isPercent ? std::nullopt : std::optional(static_cast<float>(*number));
    look.sizeFactor = isPercent ? static_cast<float>(*number) / 100 : 1;
    return true;
}

struct Tag {
    std::string name;
    std::string value;
};

/// False when the tag is not one of ours.
bool Apply(const Tag& tag, TextLook& look) {
    // The assignment yields true, which reports the tag as known.
    if (tag.name == "b") return look.style.bold = true;
    if (tag.name == "i") return look.style.italic = true;
    if (tag.name == "u") return look.style.underline = true;
    if (tag.name == "s") return look.style.strikethrough = true;
    if (tag.name == "color") return (look.color = ParseHtmlColor(tag.value)).has_value();
    if (tag.name == "mark") return (look.mark = ParseHtmlColor(tag.value)).has_value();
    if (tag.name == "size") return ApplySize(tag.value, look);
    if (tag.name == "link") look.link = tag.value;
    return tag.name == "link";
}

Tag ParseTag(std::string_view body) {
    const size_t equals = body.find('=');
    std::string_view value = equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
    // Quotes go only as a pair; the length check keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return {ToLower(body.substr(0, equals)), std::string(value)};
}

/// The tags in force. They need not be closed in the order they were opened.
class OpenTags {
public:
    explicit OpenTags(TextStyle style) { base_.style = style; }

    /// Takes what stands between "<" and ">"; false when that is ordinary text.
    bool Read(std::string_view body) {
        if (body.starts_with('/')) return Close(ToLower(body.substr(1)));
        // Further tags stay in the text. The limit also bounds the work of Look, which replays
        // every open tag.
        if (tags_.size() == kMaxOpenTags) return false;
        Tag tag = ParseTag(body);
        // Tried on a scratch look first, so that a tag with a bad value is never kept.
        if (TextLook trial; !Apply(tag, trial)) return false;
        tags_.push_back(std::move(tag));
        return true;
    }

    // Replays the tags in opening order, so later ones win and closing one brings back what it
    // covered: after a size of 20, then 30, then one closing tag, the size is 20 again.
    TextLook Look() const {
        TextLook look = base_;
        for (const Tag& tag : tags_) Apply(tag, look);
        return look;
    }

private:
    bool Close(const std::string& name) {
        const auto latest =
            std::find_if(tags_.rbegin(), tags_.rend(), [&](const Tag& tag) { return tag.name == name; });
        if (latest == tags_.rend()) return false;
        // The base of a reverse iterator lies one past its element, hence the step back.
        tags_.erase(std::prev(latest.base()));
        return true;
    }

    TextLook base_;
    std::vector<Tag> tags_;
};

void AppendNext(std::string_view text, size_t& offset, StyledText& styled) {
    char32_t character = NextCodePoint(text, offset);
    if (character == '\t') character = ' ';
    // Other control characters are dropped. The index refers to the newest look.
    if (character == '\n' || !IsControl(character)) styled.characters.push_back({character, styled.looks.size() - 1});
}

}  // namespace

StyledText PlainText(std::string_view text, TextStyle style) {
    StyledText styled;
    styled.looks.emplace_back().style = style;
    for (size_t offset = 0; offset < text.size();) AppendNext(text, offset, styled);
    return styled;
}

StyledText RichText(std::string_view text, TextStyle style) {
    OpenTags tags(style);
    StyledText styled;
    styled.looks.push_back(tags.Look());
    for (size_t offset = 0; offset < text.size();) {
        // Stopping at a second "<" leaves the first one as text, so in "a < b <i>" the tag is
        // still found.
        const size_t end = text[offset] == '<' ? text.find_first_of("<>", offset + 1) : std::string_view::npos;
        if (end != std::string_view::npos && text[end] == '>' && tags.Read(text.substr(offset + 1, end - offset - 1))) {
            styled.looks.push_back(tags.Look());
            offset = end + 1;
        } else {
            AppendNext(text, offset, styled);
        }
    }
    return styled;
}

}  // namespace vintaro::detail
