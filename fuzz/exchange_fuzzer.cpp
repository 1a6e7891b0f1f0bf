// Feeds pasted texts and launch links to the readers. Whatever reads must also write, and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/log.h"
#include "exchange/game_payload.h"
#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"
#include "exchange/launch_link.h"

namespace vintaro {
namespace {

std::string Write(const GameOrList& record, const ShareOptions& share) {
    if (const auto* list = std::get_if<GameList>(&record)) return GameRecordIo::SerializeList(*list, share);
    const Game& game = std::get<Game>(record);
    GamePayload::ComputeGameId(game);
    for (const CellValue& cell : game.s) game.FormatValue(cell.value);
    const GameSaveKind kind = game.st ? GameSaveKind::WithState : GameSaveKind::WithSolution;
    return GameRecordIo::Serialize(game, kind, game.st, std::nullopt, share);
}

void CheckRoundTrip(const GameOrList& record, const ShareOptions& share) {
    const ExchangeResult<GameOrList> again = GameRecordIo::TryDeserializeRecord(Write(record, share));
    if (!again || again->index() != record.index()) std::abort();
}

void Check(std::string_view input) {
    LaunchLink::Parse(input);
    LaunchLink::ParseResolvedTarget(input);
    if (const ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(input)) {
        CheckRoundTrip(*record, {});
        CheckRoundTrip(*record, {GameShareFormat::Base64Url, "https://example.org/play"});
    }
    // Mutations rarely survive base64 and gzip, so the input also arrives as the content of a link.
    if (!input.empty()) LaunchLink::Parse(GameShareCodec::BuildShareUrl("https://example.org/play", input));
}

}  // namespace
}  // namespace vintaro

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vintaro::Log::Redirect([](vintaro::Log::Level, std::string_view) {});
    vintaro::Check({reinterpret_cast<const char*>(data), size});
    return 0;
}
