#include "play/bars/upper_menu/upper_menu_controller_script.h"

#include <functional>
#include <string>
#include <utility>

#include "board/rules/game_app.h"
#include "competitions/mailbox/competition_mailbox_service.h"
#include "play/bars/upper_menu/upper_menu_layout.h"
#include "scene/button.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_object.h"
#include "server/anonymous_user_service.h"
#include "server/auth_session.h"
#include "server/bundled_server_supervisor.h"
#include "server/halden_connectivity_service.h"
#include "server/sync/user_sync_service.h"
#include "server/user_prefs_sync_service.h"
#include "settings/field_background_config.h"
#include "settings/game_settings.h"
#include "ui/metrics/virtual_screen_layout.h"
#include "ui/theme/tarvo_ui_theme.h"
#include "ui/widgets/tooltip.h"

namespace vintaro {
namespace {

constexpr float kBottomOfScreenHeight = GameSettings::AwardsBarToYPercent / 100;
/// Of the bar's height, both. The second keeps the name about as high as the icons in the tall bar of an upright
/// screen.
constexpr float kLogoMargin = 0.1F;
constexpr float kUserTextMargin = 0.14F;

struct UserDisplay {
    std::string name;
    bool isAnonymous = false;
};

UserDisplay ResolveUserDisplay() {
    const AuthSession& session = AuthSession::Instance();
    if (session.IsLoggedIn()) return {.name = session.CurrentUser() ? session.CurrentUser()->username : ""};
    if (!AnonymousUserService::IsAnonymousActive()) return {};

    const std::string longName = AnonymousUserService::LongName();
    return {.name = longName.empty() ? AnonymousUserService::ShortName() : longName, .isAnonymous = true};
}

Image& AddTappablePicture(SceneObject& bar, std::string name, std::function<void()> onClick) {
    SceneObject& object = bar.AddChild(std::move(name));
    auto& picture = object.Add<Image>().SetKeepAspect(true);
    object.Add<Button>(std::move(onClick)).SetTints(Tints::None());
    return picture;
}

}  // namespace

UpperMenuControllerScript::UpperMenuControllerScript(SceneObject& bar, BarsHost& host)
    : Component(bar),
      host_(host),
      background_(bar.Add<Image>()),
      logo_(AddTappablePicture(bar, "GameLogoButton", [this] { OnGameLogoClicked(); })),
      onlineStatusIcon_(AddTappablePicture(bar, "OnlineStatusIcon", [this] { OnConnectionClicked(); })),
      userLabel_(bar.AddChild("UserInfo").Add<Label>()),
      tooltip_(Tooltip::Create(*bar.Parent(), "GameLogoTooltip")),
      actions_(bar, [this](UpperMenuAction action) { OnAction(action); }) {
    logo_.SetSprite(Sprite::Load("Branding/Icon"));
    userLabel_.SetColor(TarvoUiTheme::PanelBackground)
        .SetAlignment(Align::Right)
        .SetWrapping(false)
        .SetOverflow(TextOverflow::Ellipsis);
    ApplyVirtualScreenLayout();

    HaldenConnectivityService::OnlineStateChanged().Listen(*this, [this](bool /*online*/) { RefreshStatusIcons(); });
    CompetitionMailboxService::Changed().Listen(*this, [this] { RefreshStatusIcons(); });
    UserSyncService::HeldBackChanged().Listen(*this, [this] { RefreshStatusIcons(); });
    UserPrefsSyncService::WaitingChanged().Listen(*this, [this] { RefreshStatusIcons(); });
    BundledServerSupervisor::FailureChanged().Listen(*this, [this] { RefreshStatusIcons(); });
    HaldenConnectivityService::DamageReportChanged().Listen(*this, [this] { RefreshStatusIcons(); });
}

void UpperMenuControllerScript::ApplyVirtualScreenLayout() {
    using namespace UpperMenuLevelLayout;
    VirtualScreenUiLayout::ApplyHorizontalBounds(Object(), kBottomOfScreenHeight, 1);
    const Vec2 bar = Object().Rect().Size();
    const bool portrait = UpperMenuPortraitLayout::ShouldUsePortraitDropdownNow();

    PlaceInSlot(logo_.Object(), UpperMenuGameLogoLayout::Slot(bar), Insets::All(kLogoMargin * bar.y));
    PlaceInSlot(onlineStatusIcon_.Object(), OnlineSlot(bar),
                Insets::Of(0, (1 - ConnectionIconHeightFraction) / 2 * bar.y));
    PlaceInSlot(userLabel_.Object(), UserSlot(bar, portrait), Insets::Of(0, UserLabelVerticalInset * bar.y));
    userLabel_.SetMargins(Insets::Of(0, portrait ? kUserTextMargin * bar.y : 0))
        .SetAutoSize(InfoLabelFontSizeMin, portrait ? PortraitUserFontSizeMax(bar.y) : InfoLabelFontSizeMax);
    actions_.Layout();
}

void UpperMenuControllerScript::RefreshLevelInfo() {
    background_.SetColor(FieldBackgroundConfig::UpperMenuBar());
    actions_.RefreshColor();
    RefreshUserLabel();
    RefreshStatusIcons();
}

void UpperMenuControllerScript::RefreshUserLabel() {
    const UserDisplay user = ResolveUserDisplay();
    userLabel_.SetItalic(user.isAnonymous).SetText(user.name.empty() ? "-" : user.name);
}

namespace {

/// What the device keeps while the server can be reached: a session that still waits to go online sends nothing, and
/// changes that the server refused for now stay.
std::optional<TextKey> HeldBackText() {
    if (std::optional<TextKey> waiting = UserPrefsSyncService::WaitingText()) return waiting;
    return UserSyncService::HeldBackText();
}

/// Why the server cannot be used, where the player can read it and trying again may help; empty otherwise.
std::string_view OfflineReason() {
    return HaldenConnectivityService::IsOnline() ? std::string_view() : BundledServerSupervisor::FailureTextKey();
}

TextKey ConnectionText() {
    const bool online = HaldenConnectivityService::IsOnline();
    if (std::optional<TextKey> heldBack = online ? HeldBackText() : std::nullopt) return *std::move(heldBack);
    const std::string_view why = OfflineReason();
    if (why.empty()) return TextKey(online ? "connection.online" : "connection.offline");
    // The reason is shared with forms that have a button to try again; here the mark itself is that button.
    const std::string reason = Caption(TextKey(why, BundledServerSupervisor::FailureTextPlaceholders())).Resolve();
    return TextKey("connection.tap_to_retry", {{"reason", reason}});
}

}  // namespace

void UpperMenuControllerScript::RefreshStatusIcons() {
    const bool online = HaldenConnectivityService::IsOnline();
    const bool heldBack = HeldBackText().has_value();
    onlineStatusIcon_.SetSprite(Sprite::Load(!online    ? "UpperMenu/offline"
                                             : heldBack ? "UpperMenu/online_held"
                                                        : "UpperMenu/online"));
    // A note that stands beside the mark says what the mark now shows, such as after a tap that tried again.
    if (tooltip_.IsShownFor(onlineStatusIcon_.Object())) tooltip_.Show(ConnectionText(), onlineStatusIcon_.Object());
    actions_.RefreshMailboxIcon();
}

void UpperMenuControllerScript::OnGameLogoClicked() {
    tooltip_.Toggle(GameLogicKindInfo::LogoCaption(GameApp::Current()), logo_.Object());
}

void UpperMenuControllerScript::OnConnectionClicked() {
    // Offline for a reason that the player can read: each tap tries again at once.
    if (!OfflineReason().empty()) {
        BundledServerSupervisor::RestartNow();
        HaldenConnectivityService::ProbeNow();
    }
    tooltip_.Toggle(ConnectionText(), onlineStatusIcon_.Object());
}

void UpperMenuControllerScript::OnAction(UpperMenuAction action) {
    tooltip_.Hide();
    host_.RunUpperMenuAction(action);
}

}  // namespace vintaro
