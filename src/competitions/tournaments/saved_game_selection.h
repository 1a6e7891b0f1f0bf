// The files of the player's library, and those of them that are chosen for a manual competition, in the order chosen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/rules/game.h"
#include "exchange/exchange_result.h"

namespace vintaro {

struct SavedItem {
    std::string Path;
    /// The path below the top folder.
    std::string Label;
    int TaskCount = 1;
    bool IsList = false;
};

class SavedGameSelection {
public:
    static constexpr int kMaxFiles = 20;

    /// Lists the library as it is now, and chooses nothing.
    void Reset();

    /// Depth first, in the library's own order. A file that holds no game is listed too.
    const std::vector<SavedItem>& Files() const { return files_; }
    int ChosenCount() const { return static_cast<int>(chosen_.size()); }
    /// Its place among the chosen files, counted from 1.
    std::optional<int> NumberOf(const std::string& path) const;
    /// False when the file cannot be added, because there are too many.
    bool Toggle(const std::string& path);

    /// The games of the chosen files, as these are now; never none. The error is a text for the player.
    ExchangeResult<std::vector<Game>> ReadGames() const;

private:
    void Collect(std::string_view folder, const std::string& labelPrefix);

    std::vector<SavedItem> files_;
    std::vector<std::string> chosen_;
};

}  // namespace vintaro
