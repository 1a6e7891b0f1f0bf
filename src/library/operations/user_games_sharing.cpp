/*
 * Turns the board's content or a stored record into text, asks the server for a short link where
 * one is possible, and passes the outcome to the share sheet or to a QR code on screen and
 * clipboard. Pasted text takes the opposite way: links are resolved to a record's text, which is
 * parsed, checked and handed to the board or to a callback. Sharing and pasting run as routines
 * that this object starts and holds, while the QR routines are returned for the caller to await.
 * Failures mostly end as a message in the view.
 */
#include "library/operations/user_games_sharing.h"

#include "base/app_constants.h"
#include "base/files.h"
#include "base/log.h"
#include "exchange/game_record_io.h"
#include "exchange/game_share_codec.h"
#include "exchange/qr/qr_code_encoder.h"
#include "exchange/qr/qr_code_texture_factory.h"
#include "exchange/qr/qr_share_url_builder.h"
#include "library/operations/library_storage.h"
#include "library/sharing/game_payload_file.h"
#include "library/sharing/native_file_share.h"
#include "library/sharing/platform_game_io.h"
#include "library/sharing/qr_caption_image_builder.h"
#include "server/game_list_api.h"
#include "server/refusal_texts.h"
#include "server/url_shorts_api.h"

namespace vintaro {
namespace {

using ApplicationSettings::GameWebGlShareBaseUrl;

// Used for the copied image and the overlay alike, so that both show the code at the same scale.
constexpr int kQrPixelsPerModule = 12;
/// What the load callbacks get as the path of a pasted record.
constexpr const char* kPastedPath = "clipboard";

// Used for QR codes, which need a link even when the settings ask for another share format.
ShareOptions AsLink() {
    return {GameShareFormat::Base64Url, GameWebGlShareBaseUrl()};
}

// The record is taken by value because applying the kind changes it; the caller's own record keeps
// what it had.
std::string SerializeAs(GameOrList record, GameSaveKind kind, const ShareOptions& share) {
    std::visit([kind](auto& content) { content.ApplyLoadSaveKind(kind); }, record);
    if (const auto* list = std::get_if<GameList>(&record)) return GameRecordIo::SerializeList(*list, share);
    const Game& game = std::get<Game>(record);
    return GameRecordIo::Serialize(game, kind, game.st, std::nullopt, share);
}

/// The board's text as a link, whatever the share format.
std::string ForceBase64UrlPayload(const std::string& text, GameSaveKind kind) {
    // A web address skips parsing. Text that is neither an address nor a readable record also ends
    // at the last line, unchanged until then.
    if (!QrShareUrlBuilder::IsWebAddress(text)) {
        if (const auto record = GameRecordIo::TryDeserializeRecord(text)) return SerializeAs(*record, kind, AsLink());
    }
    return QrShareUrlBuilder::EnsurePlayableUrl(GameWebGlShareBaseUrl(), text);
}

/// The query of a link that the server can give a short id.
std::optional<std::string> ShortenableTargetOf(const std::string& link) {
    std::string target = GameShareCodec::ExtractQueryTarget(link).value_or("");
    // A link that already carries a short id is left out, so it is not shortened a second time. A
    // query such as "g=abc" qualifies, while one with any other start does not.
    if (GameShareCodec::ExtractShortParam(link) || !(target.starts_with("g=") || target.starts_with("gl="))) {
        return std::nullopt;
    }
    return target;
}

std::string ShortLinkOf(const UrlShortsApi::CreateResult& created) {
    return GameShareCodec::BuildShortShareUrl(GameWebGlShareBaseUrl(), created.short_id);
}

std::string OrUnknownError(std::string reason) {
    return reason.empty() ? HexLocalization::Get("msg.unknown_error") : std::move(reason);
}

/// The text that a short link or a link to a hosted list stands for; any other text is itself.
/// The text behind a link, or what the player is told instead.
struct PastedText {
    std::optional<std::string> text;
    // Matters only when `text` is absent. It is a view that owns nothing, so give it a string
    // literal or something else that outlives the routine.
    std::string_view refusalKey;
};

/// A link that the server could not be asked about is not one that leads nowhere.
PastedText Unresolved(const ApiResult& result) {
    return {.refusalKey = result.IsRefused() ? "clipboard.no_sevrin" : "auth.error_offline"};
}

// Text without a short id or list id comes back as it is, without a call to the server. A short id
// costs one request, and a second one if its target is a hosted list.
Routine<PastedText> ResolveShareClipboardRoutine(std::string text) {
    std::optional<std::string> listId = GameShareCodec::ExtractGameListIdParam(text);
    // A short id takes precedence: what its target names replaces a list id read from the text
    // itself.
    if (const auto shortId = GameShareCodec::ExtractShortParam(text)) {
        const auto answer = co_await UrlShortsApi::Get(*shortId);
        if (!answer.record) co_return Unresolved(answer.result);
        const std::string target = GameShareCodec::NormalizeTarget(answer.record->target);
        // A game's target already holds the game, so it only has to become a full link again for
        // the parser.
        if (target.starts_with("g=")) co_return {GameShareCodec::BuildTargetUrl(GameWebGlShareBaseUrl(), target)};
        listId = GameShareCodec::HostedListIdOfTarget(target);
        if (!listId) co_return {.refusalKey = "clipboard.no_sevrin"};
    }
    if (!listId) co_return {std::move(text)};

    const auto answer = co_await GameListApi::Get(*listId);
    if (!answer.record) co_return Unresolved(answer.result);
    // Given back as JSON, so that a hosted list goes through the same parser as any other pasted
    // text.
    co_return {answer.record->list.ToJson()};
}

/// With everything that it came with.
std::string TextToStore(const GameOrList& record) {
    // A list is stored as JSON whatever the share format is; a game follows the format of the
    // settings, in the kind inferred from its content.
    if (const auto* list = std::get_if<GameList>(&record)) return list->ToJson();
    return SerializeAs(record, GameSaveKindSupport::InferPreferredKind(std::get<Game>(record)), CurrentShareOptions());
}

}  // namespace

void UserGamesSharing::ShareFieldContent(const SaveChoice& choice) {
    if (const auto text = FieldText(choice)) routines_.Start(SharePayload(*text, GamePayloadFile::DefaultBaseName()));
}

void UserGamesSharing::ShareStoredGame(const std::string& filePath, const SaveChoice& choice) {
    if (const auto text = BuildStoredSharePayload(filePath, choice, CurrentShareOptions())) {
        // The exported file takes its name from the stored one, whereas the board's content gets a
        // default name.
        routines_.Start(SharePayload(*text, FileNameOf(filePath)));
    }
}

// The choice is taken by value, because the routine may still need it after the caller's own has
// gone.
Routine<std::optional<Caption>> UserGamesSharing::GenerateQrFromField(SaveChoice choice) {
    const std::optional<std::string> text = FieldText(choice);
    if (!text) co_return std::nullopt;
    co_return co_await BeginQrFromLink(ForceBase64UrlPayload(*text, choice.kind));
}

Routine<std::optional<Caption>> UserGamesSharing::GenerateQrFromStoredFile(std::string filePath, SaveChoice choice) {
    // The record is serialized as a link from the start, so it needs no conversion like the
    // board's text, which comes in the format of the provider.
    const std::optional<std::string> link = BuildStoredSharePayload(filePath, choice, AsLink());
    if (!link) co_return std::nullopt;
    co_return co_await BeginQrFromLink(*link);
}

void UserGamesSharing::HandlePastedGameJson(std::string text) {
    routines_.Start(PasteToField(std::move(text)));
}

void UserGamesSharing::ReadPastedForFolder(std::string text, std::function<void(GameOrList)> then) {
    routines_.Start(ReadForFolder(std::move(text), std::move(then)));
}

void UserGamesSharing::StoreInFolder(const std::string& folderPath, const std::string& name, const GameOrList& record) {
    // The lambda refers to the caller's record and must not be kept beyond this call.
    presenter_.WriteJsonToFolder(folderPath, name, [&] { return TextToStore(record); });
}

std::optional<std::string> UserGamesSharing::FieldText(const SaveChoice& choice) {
    if (presenter_.CanSave()) return presenter_.GetJsonForKind(choice);
    Report("msg.nothing_to_share_no_serializer");
    return std::nullopt;
}

std::optional<std::string> UserGamesSharing::BuildStoredSharePayload(const std::string& path, const SaveChoice& choice,
                                                                     const ShareOptions& share) {
    ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(LibraryStorage::TextAt(path));
    if (!record) {
        presenter_.ReportNothingToSave(choice.kind);
        return std::nullopt;
    }
    // An empty field removes a game's message, but leaves a list's.
    const std::string typed = choice.msg.value_or("");
    // With nothing typed, a game's message is overwritten by the clamped empty text, while a list
    // skips this step. With "hi" typed, both get "hi".
    if (!typed.empty() || std::holds_alternative<Game>(*record)) {
        std::visit([&](auto& content) { content.msg = GameMessage::Clamp(typed); }, *record);
    }
    return SerializeAs(std::move(*record), choice.kind, share);
}

Routine<> UserGamesSharing::SharePayload(std::string text, std::string baseName) {
    const ShareOptions share = CurrentShareOptions();
    const std::string link = QrShareUrlBuilder::EnsurePlayableUrl(share.sharePage, text);
    const std::optional<std::string> target = ShortenableTargetOf(link);
    // Unless links are the chosen format and this one can be shortened, the text goes out as it
    // came, not as the link built above, and the server is not asked.
    if (share.format != GameShareFormat::Base64Url || !target) {
        SharePayloadImmediate(text, baseName);
        co_return;
    }

    const auto answer = co_await UrlShortsApi::Create(*target);
    if (answer.record) {
        SharePayloadImmediate(ShortLinkOf(*answer.record), baseName);
        co_return;
    }
    Log::Warning("Share url-short create failed: {}", OrUnknownError(answer.result.DetailText()));
    // The long link stands in for the short one. If the share sheet did not open, that has been
    // reported already, and a note on the missing short link would only hide the more important
    // news.
    if (!SharePayloadImmediate(link, baseName)) co_return;
    // As with the QR code, the player reads why there is no short link when the server said why.
    if (const std::string detail = RefusalTexts::ShownDetail(answer.result); !detail.empty()) {
        Report("gamelist.host_failed_fallback_detail", {{"detail", detail}});
    } else {
        Report("gamelist.host_failed_fallback");
    }
}

// The text is first written to a file, which is what the share sheet is offered. If the sheet does
// not start, the payload goes to the clipboard and the reason is shown. Standard exceptions become
// a message here, so they do not escape into the waiting routine; the result is then false too.
bool UserGamesSharing::SharePayloadImmediate(const std::string& text, const std::string& baseName) {
    try {
        const std::string path = GamePayloadFile::ExportPayloadJsonToShareFolder(text, baseName);
        const NativeFileShare::Result result = NativeFileShare::TryShareFile(path);
        if (result.started) {
            Report("msg.choose_app_share", {{"filename", FileNameOf(path)}});
            return true;
        }
        PlatformGameIO::CopyPayloadToClipboard(path);
        Report("msg.share_failed_reason", {{"reason", OrUnknownError(result.LastError)}});
    } catch (const std::exception& error) {
        Report("msg.share_failed", {{"detail", error.what()}});
    }
    return false;
}

// A link that cannot be shortened is drawn as it is. If shortening was possible but failed, no
// code is drawn, unlike in sharing, where the long link is used instead; the caption returned
// tells the form why.
Routine<std::optional<Caption>> UserGamesSharing::BeginQrFromLink(std::string link) {
    const std::optional<std::string> target = ShortenableTargetOf(link);
    if (!target) {
        ShowQrFromUrl(link);
        co_return std::nullopt;
    }

    const auto answer = co_await UrlShortsApi::Create(*target);
    if (answer.record) {
        ShowQrFromUrl(ShortLinkOf(*answer.record));
        co_return std::nullopt;
    }
    Log::Warning("QR url-short create failed: {}", OrUnknownError(answer.result.DetailText()));
    const std::string detail = RefusalTexts::ShownDetail(answer.result);
    // Without a detail meant for the player, the general text is used; the technical reason is
    // only in the log.
    if (detail.empty()) co_return TextKey("msg.qr_shorten_failed");
    co_return TextKey("msg.qr_shorten_failed_detail", {{"detail", detail}});
}

void UserGamesSharing::ShowQrFromUrl(const std::string& url) {
    const ExchangeResult<QrMatrix> matrix = QrCodeEncoder::TryEncode(url);
    if (!matrix) {
        // The encoder's reasons are for the log; the only one a link can meet is its length.
        Log::Warning("QR encoding failed: {}", matrix.Error());
        return Report("msg.qr_too_large");
    }

    const bool copied = PlatformGameIO::CopyImageToClipboard(
        EncodePng(QrCaptionImageBuilder::Create(*matrix, url, kQrPixelsPerModule)));
    // Shown even when copying failed, so the code can still be scanned from the screen; the
    // message then tells which of the two happened.
    view_.ShowQrOverlay(QrCodeTextureFactory::Create(*matrix, kQrPixelsPerModule), url);
    Report(copied ? "msg.qr_copied_clipboard" : "msg.could_not_copy_qr_clipboard");
}

Routine<std::optional<GameOrList>> UserGamesSharing::ReadPasted(std::string text) {
    const PastedText resolved = co_await ResolveShareClipboardRoutine(std::move(text));
    // There are two kinds of failure: a link that led to no text is reported by key, and text that
    // is no record by the parser's own words. In both cases callers get nothing and need not
    // report again.
    if (!resolved.text) {
        Report(resolved.refusalKey);
        co_return std::nullopt;
    }
    ExchangeResult<GameOrList> record = GameRecordIo::TryDeserializeRecord(*resolved.text);
    if (record) co_return std::move(*record);
    view_.ShowMessage(record.Error());
    co_return std::nullopt;
}

Routine<> UserGamesSharing::PasteToField(std::string text) {
    std::optional<GameOrList> record = co_await ReadPasted(std::move(text));
    // A record refused here never reaches the load callbacks.
    if (!record || presenter_.RejectUnplayableOutsideEditor(*record)) co_return;
    try {
        view_.RequestTreeRefresh();
        // Moves the record out of the optional, which must not be read afterwards. A standard
        // exception thrown while handing over ends in the message below instead of leaving the
        // routine.
        presenter_.HandOver(*std::move(record), kPastedPath);
        Report("msg.pasted_successfully");
    } catch (const std::exception& error) {
        Log::Warning("HandlePastedGameJson failed: {}", error.what());
        Report("msg.no_valid_game_clipboard");
    }
}

Routine<> UserGamesSharing::ReadForFolder(std::string text, std::function<void(GameOrList)> then) {
    std::optional<GameOrList> record = co_await ReadPasted(std::move(text));
    if (!record) co_return;
    // A draft without targets may be stored, but no game that the board cannot hold.
    if (const std::optional<RecordRefusal> refusal = FindRefusalToOpen(*record, TargetRule::Optional)) {
        co_return view_.ShowMessage(RefusalText(*refusal));
    }
    // The panel was closed while the server was asked: the player has turned to something else.
    if (view_.IsOpen()) then(std::move(*record));
}

// The placeholders live only as long as the caller's expression, so the text is formatted at once
// rather than kept for later.
void UserGamesSharing::Report(std::string_view key, std::initializer_list<HexLocalization::Placeholder> placeholders) {
    view_.ShowMessage(HexLocalization::Format(key, placeholders));
}

}  // namespace vintaro
