// The looks that labels and world texts can take.
#pragma once

namespace vintaro {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace vintaro
