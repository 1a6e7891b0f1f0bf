#include "ui/widgets/caption.h"

#include "base/text.h"

namespace vintaro {

std::string Caption::Resolve() const {
    if (!isKey_) return text_;
    std::string text = HexLocalization::Get(text_);
    for (const auto& placeholder : placeholders_) {
        text = ReplaceAll(text, "{" + placeholder.name + "}", placeholder.value);
    }
    return text;
}

std::string NameOfKey(std::string_view key) {
    return ReplaceAll(key, ".", "_");
}

}  // namespace vintaro
