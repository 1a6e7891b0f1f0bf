// The library operations that send a game or list out, as a file, a link or a QR code, or bring one in from the
// clipboard. Those that need the server go on when the panel closes, and report whenever it has answered, but for a
// QR code, which is made only of the server's short link: its form waits for it, and is told why there is none.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/routine.h"
#include "library/operations/user_games_tree_presenter.h"
#include "ui/widgets/caption.h"

namespace vintaro {

class UserGamesSharing {
public:
    UserGamesSharing(UserGamesTreePresenter& presenter, UserGamesView& view) : presenter_(presenter), view_(view) {}

    void ShareFieldContent(const SaveChoice& choice);
    void ShareStoredGame(const std::string& filePath, const SaveChoice& choice);
    /// Nothing once the code is shown, or the reason is reported; else why the server gave no short link for it.
    Routine<std::optional<Caption>> GenerateQrFromField(SaveChoice choice);
    Routine<std::optional<Caption>> GenerateQrFromStoredFile(std::string filePath, SaveChoice choice);

    /// Both take a record's text or any link to one. A link is read before anything else is asked, so that a server
    /// that cannot answer yet costs the player nothing that they typed; `then` is given a record that a folder can
    /// hold, while the panel is open.
    void HandlePastedGameJson(std::string text);
    void ReadPastedForFolder(std::string text, std::function<void(GameOrList)> then);
    void StoreInFolder(const std::string& folderPath, const std::string& name, const GameOrList& record);

private:
    // Both say why when there is no text.
    std::optional<std::string> FieldText(const SaveChoice& choice);
    std::optional<std::string> BuildStoredSharePayload(const std::string& path, const SaveChoice& choice,
                                                       const ShareOptions& share);

    Routine<> SharePayload(std::string text, std::string baseName);
    /// True when the share sheet opened.
    bool SharePayloadImmediate(const std::string& text, const std::string& baseName);
    Routine<std::optional<Caption>> BeginQrFromLink(std::string link);
    void ShowQrFromUrl(const std::string& url);

    /// Asks the server about a short link or a hosted list. Says why when there is no record.
    Routine<std::optional<GameOrList>> ReadPasted(std::string text);
    Routine<> PasteToField(std::string text);
    Routine<> ReadForFolder(std::string text, std::function<void(GameOrList)> then);

    void Report(std::string_view key, std::initializer_list<HexLocalization::Placeholder> placeholders = {});

    UserGamesTreePresenter& presenter_;
    UserGamesView& view_;
    RoutineHost routines_;
};

}  // namespace vintaro
