/*
 * The tests shoot the library panel with its menus, prompts and forms, mostly reached by dragging
 * a row or the field onto another row or a zone. Each test gets a fresh fixture with the same
 * small library, so moves made in one don't reach the next. Within a test, a prompt is cancelled
 * or declined before the following step. The tests that need server answers point the game at a
 * server of their own and may script its replies.
 */
#include <gtest/gtest.h>

#include "base/app_constants.h"
#include "library/panel/user_games_tree_panel_controller.h"
#include "localization/hex_localization.h"
#include "server/halden_api_config.h"
#include "settings/game_settings.h"
#include "support/library_driver.h"
#include "support/test_server.h"

namespace vintaro::test {
namespace {

class LibraryScreens : public testing::Test {
protected:
    // The language is set and the entries are stored before the panel opens, so that it shows them
    // from the start. Favourites is expanded because the tests drag the Tricky row inside it.
    LibraryScreens() {
        HexLocalization::Initialize(ScreensLanguage());
        Game begun = ChainGame();
        // One filled cell makes this the game already begun.
        begun.st = CellList{{4, 4, 7}};
        PutInLibrary("Vintaro/Favourites/Five easy ones", ChainList({1, 2, 3, 4, 5}).ToJson());
        PutInLibrary("Vintaro/Favourites/Tricky", ChainGame().ToJson());
        PutInLibrary("Vintaro/From friends/Ada", ChainGame().ToJson());
        PutInLibrary("Vintaro/20300114_183012", ChainGame().ToJson());
        PutInLibrary("Vintaro/Half done", begun.ToJson());
        ui.Open();
        ui.Tap("TreeRow_Favourites/Expand");
    }

    LibraryDriver ui;
};

TEST_F(LibraryScreens, Panel) {
    ui.Drop("TreeRow_Tricky", "TreeRow_Vintaro");
    ui.Shoot("library-panel");
    // Picked up but not dropped, so the picture shows the drag under way.
    PickUp(ui, "TreeRow_Half done", "TreeRow_From friends");
    ui.Screenshot("library-drag-portrait");
}

TEST_F(LibraryScreens, MenuAndPrompts) {
    ui.Tap("TreeRow_Favourites");
    ui.Shoot("library-menu");
    ui.Tap("panel_rename");
    ui.Shoot("library-rename");
    ui.Tap("ContextBox/Cancel");
    ui.Tap("TreeRow_Favourites");
    ui.Tap("panel_delete");
    ui.Shoot("library-delete");
    // Declining keeps the folder, and with it the Tricky row that is dragged next.
    ui.Tap("No");
    ui.Drop("TreeRow_Tricky", "TreeRow_Half done");
    ui.Shoot("library-unite");
}

TEST_F(LibraryScreens, Forms) {
    ui.Drop("TreeRow_Half done", "FieldZone");
    ui.Shoot("library-load");
    ui.Tap("ContextBox/Cancel");
    ui.Drop("TreeRow_Half done", "SharingZone");
    ui.Shoot("library-share");
    ui.Tap("ContextBox/Cancel");
    // Puts a list in play, so that dragging the field onto a folder has something to save.
    ui.host.listPlay.Begin(ChainList({1, 2}), std::nullopt);
    ui.Drop("FieldZone", "TreeRow_Vintaro");
    ui.Shoot("library-save");
    // A slash separates folders in library paths, as in "Vintaro/Favourites/Tricky", so this name
    // is refused.
    ui.Enter("NameField", "Round 1/2");
    ui.Tap("ContextBox/Ok");
    ui.Shoot("library-save-refused");
}

TEST_F(LibraryScreens, QrCode) {
    const TestServer server;
    // The API and the website are two separate settings, and both have to point at this test's
    // server.
    HaldenAPIConfig::SetServerAddress(server.Url());
    ApplicationSettings::SetWebsiteAddress(server.Url());
    ui.DropAndAccept("FieldZone", "QrZone");
    ASSERT_TRUE(ui.RunUntil([this] { return ui.IsShown("UserGamesQrOverlay"); }));
    ui.Shoot("library-qr");
}

TEST_F(LibraryScreens, QrCodeWhileTheServerIsBusy) {
    const TestServer server;
    HaldenAPIConfig::SetServerAddress(server.Url());
    ApplicationSettings::SetWebsiteAddress(server.Url());
    ui.platform.http.script = [](const HttpRequest&) {
        return HttpFate::Answer(503, R"({"detail":"The server is busy; try again in a minute"})");
    };
    ui.Drop("TreeRow_Half done", "QrZone");
    ui.Enter("MsgField", "For the train");
    ui.Tap("ContextBox/Ok");
    // The same label first shows that work is going on, so the test waits until its text is a
    // different one.
    ASSERT_TRUE(
        ui.RunUntil([this] { return ui.TextOf("ContextBox/Refusal") != HexLocalization::Get("auth.status_working"); }));
    ui.Shoot("library-qr-busy");
}

TEST_F(LibraryScreens, ShareWhileTheServerHasNoRoomForAShortLink) {
    const TestServer server;
    HaldenAPIConfig::SetServerAddress(server.Url());
    ApplicationSettings::SetWebsiteAddress(server.Url());
    // Chosen before the drop, so that the sharing uses this format when it meets the 507.
    GameSettings::Standard().ShareFormat = GameShareFormat::Base64Url;
    ui.platform.http.script = [](const HttpRequest&) {
        return HttpFate::Answer(507, R"({"detail":"The server has no room to store more"})");
    };
    ui.DropAndAccept("TreeRow_Half done", "SharingZone");
    ASSERT_TRUE(ui.RunUntil([this] { return !ui.Message().empty(); }));
    ui.Shoot("library-share-no-short-link");
}

}  // namespace
}  // namespace vintaro::test
