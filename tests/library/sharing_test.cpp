/*
 * Shares games as files, links and QR codes and pastes them back, with a local test server in
 * place of the real one. A drop on the sharing or QR zone asks the server for a short link, except
 * in the classic file format; a pasted link is resolved through the server before the game is
 * loaded. Tests stop the server or script its answers to see what the player is told. The last
 * ones call the export, share and clipboard functions directly, without the panel.
 */
#include <gmock/gmock.h>

#include "base/app_constants.h"
#include "base/files.h"
#include "exchange/game_record_io.h"
#include "library/operations/library_storage.h"
#include "library/panel/user_games_tree_panel_controller.h"
#include "library/sharing/game_payload_file.h"
#include "library/sharing/native_file_share.h"
#include "library/sharing/platform_game_io.h"
#include "localization/hex_localization.h"
#include "scene/control.h"
#include "server/halden_api_config.h"
#include "settings/game_settings.h"
#include "support/library_driver.h"
#include "support/qr_reader.h"
#include "support/test_server.h"

namespace vintaro::test {
namespace {

using HexLocalization::Format;
using HexLocalization::Get;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Sharing : public testing::Test {
protected:
    // Both members exist when this body runs, and the addresses are set before the panel opens. As
    // server is declared first, it outlives ui.
    Sharing() {
        HaldenAPIConfig::SetServerAddress(server.Url());
        ApplicationSettings::SetWebsiteAddress(server.Url());
        PutInLibrary("Vintaro/pair", ChainList({5, 6}).ToJson());
        ui.Open();
    }

    // Without this the standard format applies, which sends a file and needs no server.
    static void ShareAsLinks() { GameSettings::Standard().ShareFormat = GameShareFormat::Base64Url; }
    static std::string Link(std::string_view query) {
        return ApplicationSettings::GameWebGlShareBaseUrl().append(query);
    }

    /// The message that the operation ends with.
    std::string Outcome() {
        ui.RunUntil([this] { return !ui.Message().empty(); });
        return ui.Message();
    }

    /// Why the share form of a QR code stays open, once the server has answered.
    std::string QrFormSays() {
        ui.RunUntil(
            [this] { return ui.IsShown("ContextBox/Ok") && ui.Get<Control>("ContextBox/Ok").IsInteractable(); });
        return ui.TextOf("ContextBox/Refusal");
    }

    // The text is taken by value, since callers also pass the clipboard itself. What was loaded
    // before is forgotten, so that a failed paste cannot pass for a success.
    std::string PasteOntoBoard(std::string text) {
        ui.loaded.reset();
        ui.platform.clipboard = std::move(text);
        ui.Drop("SharingZone", "FieldZone");
        return Outcome();
    }

    TestServer server;
    LibraryDriver ui;
};

TEST_F(Sharing, TheClassicFormatGoesOutAsAFileWithoutTheServer) {
    ui.Drop("TreeRow_pair", "SharingZone");
    ui.Enter("MsgField", "for you");
    ui.Tap("ContextBox/Ok");
    EXPECT_EQ(Outcome(), Format("msg.choose_app_share", {{"filename", "pair.vintaro.json"}}));
    EXPECT_EQ(GameList::TryParse(ui.platform.clipboard)->msg, "for you");
    // The exported file and the clipboard carry the same text, and no request was made.
    EXPECT_EQ(ReadFile(ui.platform.DataFolder() + "/SharedGames/pair.vintaro.json"), ui.platform.clipboard);
    EXPECT_TRUE(ui.platform.http.requests.empty());
}

TEST_F(Sharing, AShortLinkIsSharedAndOpensAgain) {
    ShareAsLinks();
    ui.DropAndAccept("FieldZone", "SharingZone");
    Outcome();
    EXPECT_THAT(ui.platform.clipboard, StartsWith(Link("?s=")));
    EXPECT_EQ(PasteOntoBoard(ui.platform.clipboard), Get("msg.pasted_successfully"));
    EXPECT_EQ(ui.loaded, GameOrList(ChainGame()));
    EXPECT_EQ(ui.loadedPath, "clipboard");

    // Without the server, the link is not taken for one that leads nowhere.
    const std::string link = ui.platform.clipboard;
    // Being offline must be told apart from a link that is unknown, both for short ids and for
    // hosted lists.
    server.Stop();
    EXPECT_EQ(PasteOntoBoard(link), Get("auth.error_offline"));
    EXPECT_EQ(PasteOntoBoard(Link("?gl=first-steps")), Get("auth.error_offline"));
}

TEST_F(Sharing, WithoutTheServerTheLongLinkIsSharedButNoQrCodeIsMade) {
    ShareAsLinks();
    server.Stop();
    ui.DropAndAccept("TreeRow_pair", "SharingZone");
    // The long link carries the list itself, so it can be pasted while the server is down. For a
    // QR code there is no such fallback: the form stays open with the reason.
    EXPECT_EQ(Outcome(), Get("gamelist.host_failed_fallback"));
    PasteOntoBoard(ui.platform.clipboard);
    EXPECT_EQ(ui.loaded, GameOrList(ChainList({5, 6})));

    ui.DropAndAccept("TreeRow_pair", "QrZone");
    EXPECT_EQ(QrFormSays(), Get("msg.qr_shorten_failed"));
    EXPECT_FALSE(ui.IsShown("UserGamesQrOverlay"));
}

TEST_F(Sharing, ALinkThatGetsNoShortOneSaysWhyAsTheQrCodeDoesAndSharesTheLongOne) {
    ShareAsLinks();
    // The server's English sentence is not shown; the answer is turned into a text of the game
    // that can be translated.
    ui.platform.http.script = [](const HttpRequest&) {
        return HttpFate::Answer(507, R"({"detail":"The server has no room to store more"})");
    };
    ui.DropAndAccept("TreeRow_pair", "SharingZone");
    EXPECT_EQ(Outcome(), Format("gamelist.host_failed_fallback_detail", {{"detail", Get("server.out_of_room")}}));
    // Without a script, requests reach the test server again.
    ui.platform.http.script = nullptr;
    PasteOntoBoard(ui.platform.clipboard);
    EXPECT_EQ(ui.loaded, GameOrList(ChainList({5, 6})));
}

TEST_F(Sharing, AQrCodeSaysInTheGamesWordsWhyItWasNotMade) {
    ui.platform.http.script = [](const HttpRequest&) {
        return HttpFate::Answer(413, R"({"detail":"Request too large"})");
    };
    ui.DropAndAccept("FieldZone", "QrZone");
    EXPECT_EQ(QrFormSays(), Format("msg.qr_shorten_failed_detail", {{"detail", Get("server.request_too_large")}}));
    ui.Tap("ContextBox/Cancel");

    ui.platform.http.script = [](const HttpRequest&) {
        // The server does shorten here, but an id of 3000 letters is beyond the 2953 bytes that
        // the largest QR code can hold.
        return HttpFate::Answer(200, R"({"short_id":")" + std::string(3000, 'x') + R"("})");
    };
    ui.DropAndAccept("FieldZone", "QrZone");
    EXPECT_EQ(Outcome(), Get("msg.qr_too_large"));
    EXPECT_FALSE(ui.IsShown("UserGamesQrOverlay"));
}

// No QR code is made of a link that the server did not shorten, but the form waits with the message typed in it.
TEST_F(Sharing, AQrCodeThatTheServerCannotShortenYetKeepsItsFormAndTheMessageTyped) {
    // The second answer is not JSON, so there is no detail to read and the status has to do. Both
    // lead to the same words.
    const std::pair<std::string, HttpFate> answers[] = {
        {"busy", HttpFate::Answer(503, R"({"detail":"The server is busy; try again in a minute"})")},
        {"a proxy's page", HttpFate::Answer(502, "<html><body>Bad Gateway</body></html>")},
    };
    for (const auto& [name, fate] : answers) {
        SCOPED_TRACE(name);
        ui.platform.http.script = [fate](const HttpRequest&) { return fate; };
        ui.Drop("FieldZone", "QrZone");
        ui.Enter("MsgField", "for you");
        ui.Tap("ContextBox/Ok");
        EXPECT_EQ(QrFormSays(), Format("msg.qr_shorten_failed_detail", {{"detail", Get("server.busy")}}));
        EXPECT_EQ(ui.TextOf("MsgField"), "for you");
        EXPECT_FALSE(ui.IsShown("UserGamesQrOverlay"));

        // The server answers again, and a second Ok in the same form is enough. The message typed
        // before the failure must travel with the link.
        ui.platform.http.script = nullptr;
        ui.Tap("ContextBox/Ok");
        ASSERT_TRUE(ui.RunUntil([this] { return ui.IsShown("UserGamesQrOverlay"); }));
        EXPECT_FALSE(ui.IsShown("ContextBox"));
        const std::string link = ui.TextOf("UrlLabel");
        ui.Tap("UserGamesQrOverlay");
        PasteOntoBoard(link);
        // Checked first because std::get throws if a list was loaded.
        ASSERT_TRUE(ui.loaded && std::holds_alternative<Game>(*ui.loaded));
        EXPECT_EQ(std::get<Game>(*ui.loaded).msg, "for you");
    }
}

TEST_F(Sharing, AFailedShareIsNotReportedAsShared) {
    ShareAsLinks();
    server.Stop();
    // With the server stopped and no activity to share from, both ways out are closed. The path of
    // the exported file is left on the clipboard, with .txt because it holds a link and not JSON.
    ui.platform.android.hasActivity = false;
    ui.DropAndAccept("TreeRow_pair", "SharingZone");
    EXPECT_EQ(Outcome(), Format("msg.share_failed_reason", {{"reason", "No Android activity"}}));
    EXPECT_EQ(ui.platform.clipboard, ui.platform.DataFolder() + "/SharedGames/pair.txt");
}

TEST_F(Sharing, PastingSaysWhatIsWrong) {
    const std::pair<std::string, std::string> textAndKey[] = {
        {" ", "clipboard.empty"},
        {Link("?s=unknown"), "clipboard.no_sevrin"},
        {Link("?gl=unknown"), "clipboard.no_sevrin"},
        {R"({"t":[]})", "clipboard.not_valid"},
        {R"({"t":[],"s":[]})", "clipboard.missing_target"},
    };
    for (const auto& [text, key] : textAndKey) {
        EXPECT_THAT(PasteOntoBoard(text), HasSubstr(Get(key))) << text;
        EXPECT_FALSE(ui.loaded);
    }
}

TEST_F(Sharing, PastesIntoAFolderAlsoThroughAShortLinkButNothingThatTheBoardCannotHold) {
    // The short link leads to a hosted list and not to a game, so it takes two steps to reach the
    // content.
    const ServerAnswer made =
        server.Send("POST", "/url-shorts?app=vintaro", Json::Object({{"target", "gl=first-steps"}}));
    ui.platform.clipboard = Link("?s=" + made.json["short_id"].Text());
    ui.DropAndName("SharingZone", "TreeRow_Vintaro", "hosted");
    // The list comes from the server after the name is given, so the row appears later.
    ASSERT_TRUE(ui.RunUntil([this] { return ui.IsShown("TreeRow_hosted"); })) << ui.Message();
    EXPECT_TRUE(GameList::TryParse(LibraryStorage::TextAt("Vintaro/hosted"))->IsPlayable());

    // A folder takes a game without targets, which the board would refuse. Of solution and cells
    // together only the cells are kept, and gl comes out as "hex" although the text has none.
    ui.platform.clipboard = R"({"t":[],"s":[],"sol":[[1,1,1]],"st":[[2,2,2]],"msg":"m"})";
    ui.DropAndName("SharingZone", "TreeRow_Vintaro", "draft");
    EXPECT_EQ(*GameRecordIo::TryDeserialize(LibraryStorage::TextAt("Vintaro/draft")),
              (Game{.st = CellList{{2, 2, 2}}, .msg = "m", .gl = "hex"}));

    // Refused before a name is asked for.
    ui.platform.clipboard = R"({"t":[],"s":[[4,2,3],[4,11,4]]})";
    ui.Drop("SharingZone", "TreeRow_Vintaro");
    EXPECT_THAT(ui.Message(), HasSubstr(Get("clipboard.off_board")));
    EXPECT_FALSE(ui.IsShown("NameField"));
}

TEST_F(Sharing, ALinkPastedIntoAFolderWhileTheServerCannotAnswerAsksForNoNameThatWouldBeLost) {
    const ServerAnswer made =
        server.Send("POST", "/url-shorts?app=vintaro", Json::Object({{"target", "gl=first-steps"}}));
    ui.platform.clipboard = Link("?s=" + made.json["short_id"].Text());
    ui.platform.http.script = [](const HttpRequest&) {
        return HttpFate::Answer(503, R"({"detail":"The server is busy; try again in a minute"})");
    };
    // The link is resolved before the form opens, so a busy server is reported while nothing has
    // been typed yet.
    ui.Drop("SharingZone", "TreeRow_Vintaro");
    EXPECT_EQ(Outcome(), Get("auth.error_offline"));
    EXPECT_FALSE(ui.IsShown("NameField"));

    ui.platform.http.script = nullptr;
    ui.DropAndName("SharingZone", "TreeRow_Vintaro", "hosted");
    EXPECT_TRUE(ui.RunUntil([this] { return ui.IsShown("TreeRow_hosted"); })) << ui.Message();
}

TEST_F(Sharing, TheQrCodeOnScreenAndOnTheClipboardHoldsALinkToTheGame) {
    ui.DropAndAccept("FieldZone", "QrZone");
    EXPECT_EQ(Outcome(), Get("msg.qr_copied_clipboard"));
    const std::string link = ui.TextOf("UrlLabel");
    // One wide and one tall screen: the code is read from a picture of the whole screen, so it has
    // to be large and clear enough on both.
    for (const PixelSize size : {PixelSize{3840, 2160}, PixelSize{540, 960}}) {
        ui.Resize(size);
        EXPECT_EQ(ReadQrCode(ui.Picture()), link) << size.width;
    }
    // The clipboard gets its own picture file, which has to hold the same link as the screen.
    EXPECT_EQ(ReadQrCode(DecodePicture(ReadFile(ui.platform.CacheFolder() + "/qr-clipboard/qr.png")).value()), link);

    ui.Tap("UserGamesQrOverlay");
    PasteOntoBoard(link);
    EXPECT_EQ(ui.loaded, GameOrList(ChainGame()));
}

TEST_F(Sharing, AQrCodeThatArrivesAfterClosingIsNotShownLater) {
    // The answer arrives two seconds later, when both the form and the panel are closed. It must
    // be dropped, not kept for the next opening.
    ui.platform.http.script = [](const HttpRequest&) { return HttpFate::Forward().After(2); };
    ui.DropAndAccept("FieldZone", "QrZone");
    ui.Tap("ContextBox/Cancel");
    ui.Tap("UserGamesScroll/Cancel");
    ui.RunFor(3);
    ui.Open();
    EXPECT_FALSE(ui.IsShown("UserGamesQrOverlay"));
}

TEST(ExportedFiles, NeverLeaveTheirFolder) {
    TestRuntime runtime;
    // One hour ahead, so the name made for a blank one shows 13:00 when the clock stands at 12:00.
    runtime.platform.clock.localOffset = kMsPerHour;
    const std::pair<std::string, std::string> nameAndFile[] = {
        {" ../..\\up ", ".._.._up.txt"},
        {std::string("..\0", 3), ".._.txt"},
        {std::string(100, 'x'), std::string(80, 'x') + ".txt"},
        {" ", "20300115_130000.txt"},
    };
    for (const auto& [name, file] : nameAndFile) {
        // The payload counts as a link in spite of the blank and the capitals, hence .txt, and it
        // is written unchanged.
        const std::string path = GamePayloadFile::ExportPayloadJsonToShareFolder(" HTTP://x", name);
        EXPECT_EQ(path, runtime.platform.DataFolder() + "/SharedGames/" + file);
        EXPECT_EQ(ReadFile(path), " HTTP://x");
    }
}

TEST(ShareSheet, GrantsEveryReceiverAccessBeforeTheChooserAndFallsBackToText) {
    TestRuntime runtime;
    RecordingAndroid& android = runtime.platform.android;
    android.providesAllFiles = true;
    android.receivingPackages = {"mail", "chat"};
    const std::string path = GamePayloadFile::ExportPayloadJsonToShareFolder("{}", "game");

    EXPECT_TRUE(NativeFileShare::TryShareFile(path).started);
    // Both packages have their grant, and the chooser is the last call, so no receiver can be
    // picked before it may read the file.
    EXPECT_THAT(android.grantedPackages, ElementsAre("mail", "chat"));
    EXPECT_EQ(android.calls.back(), "StartChooser");
    const SendIntent file = android.choosers.back().intent;
    EXPECT_THAT(file.streamUri.value(), HasSubstr("vintaro.fileprovider" + runtime.platform.CacheFolder()));
    EXPECT_EQ(file,
              (SendIntent{"application/octet-stream", "game.vintaro.json", file.streamUri, {}, file.streamUri, 1}));

    // If a grant fails, the content of the file is sent as text instead. The share still counts as
    // started, and the log keeps the reason.
    android.failing = {"GrantUriPermission"};
    EXPECT_TRUE(NativeFileShare::TryShareFile(path).started);
    EXPECT_EQ(android.choosers.back().intent, (SendIntent{"text/plain", "VINTARO game.vintaro.json", {}, "{}"}));
    EXPECT_TRUE(runtime.log.Contains("file share failed (File share: GrantUriPermission failed)"));

    // As on the desktop, whose file provider serves only pictures: the text is the way, and nothing failed.
    android.failing.clear();
    android.providesAllFiles = false;
    const int failuresBefore = runtime.log.Count("file share failed");
    EXPECT_TRUE(NativeFileShare::TryShareFile(path).started);
    EXPECT_EQ(android.choosers.back().intent, (SendIntent{"text/plain", "VINTARO game.vintaro.json", {}, "{}"}));
    EXPECT_EQ(runtime.log.Count("file share failed"), failuresBefore);

    WriteFileAtomically(path, "");
    EXPECT_EQ(NativeFileShare::TryShareFile(path).LastError, "File is empty");
    EXPECT_EQ(NativeFileShare::TryShareFile(path + "x").LastError, "File not found");
    // Three shares reached the chooser; the empty and the absent file were turned down before it.
    EXPECT_EQ(android.choosers.size(), 3);
}

TEST(Clipboard, FallsBackToThePlainBufferOnlyAfterAnError) {
    TestRuntime runtime;
    RecordingAndroid& android = runtime.platform.android;
    EXPECT_TRUE(PlatformGameIO::CopyImageToClipboard("png"));
    // Reading works but finds a picture instead of text. That is an answer and not an error, so
    // the plain buffer is not consulted.
    EXPECT_EQ(PlatformGameIO::TryReadClipboard().Error(), Get("clipboard.no_sevrin"));

    runtime.platform.clipboard = " link\n";
    android.hasClipboardService = false;
    // A denied clipboard is reported as such, although the plain buffer does hold a text.
    EXPECT_EQ(PlatformGameIO::TryReadClipboard().Error(), Get("io.clipboard_denied"));
    EXPECT_FALSE(PlatformGameIO::CopyImageToClipboard("png"));

    android.hasClipboardService = true;
    // The service is there but the read itself fails. Only then is the plain buffer used, with the
    // blanks around its text removed.
    android.failing = {"GetPrimaryClip"};
    EXPECT_EQ(*PlatformGameIO::TryReadClipboard(), "link");
}

}  // namespace
}  // namespace vintaro::test
