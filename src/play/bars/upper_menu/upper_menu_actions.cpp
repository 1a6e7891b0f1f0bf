/*
 * Builds one set of action buttons and moves it between two parents, so each button keeps its
 * callback and its state when the screen turns. Layout() picks the parent from the shape of the
 * screen and places the buttons there. A tap on an action closes the dropdown and then reports to
 * the owner's callback. The toggle, the dropdown and the catcher for taps outside it share one
 * object beside the bar, which moves to the front while the dropdown is open.
 */
#include "play/bars/upper_menu/upper_menu_actions.h"

#include <array>
#include <string>
#include <utility>

#include "competitions/mailbox/competition_mailbox_service.h"
#include "play/bars/upper_menu/upper_menu_layout.h"
#include "scene/button.h"
#include "scene/image.h"
#include "scene/scene_object.h"
#include "server/halden_connectivity_service.h"
#include "settings/field_background_config.h"
#include "ui/theme/tarvo_ui_theme.h"

namespace vintaro {
namespace {

struct ActionRow {
    UpperMenuAction action;
    std::string_view name;
    std::string_view picture;
};

constexpr std::string_view kMailboxPicture = "UpperMenu/mailbox";
constexpr std::string_view kUnreadMailboxPicture = "UpperMenu/mailbox_unread";

/// From the top in the dropdown, and from the right in the bar.
constexpr std::array<ActionRow, UpperMenuActionLayout::ActionCount> kActions{{
    {UpperMenuAction::Menu, "MenuButton", "UpperMenu/menu"},
    {UpperMenuAction::GameManager, "GameManagerButton", "UpperMenu/game_manager"},
    {UpperMenuAction::Settings, "SettingsButton", "UpperMenu/settings"},
    {UpperMenuAction::LoginProfile, "LoginProfileButton", "UpperMenu/account"},
    {UpperMenuAction::Mailbox, "MailboxButton", kMailboxPicture},
}};

/// The face behind an icon shows only under the pointer.
constexpr Tints kFaceTints{.normal = kTransparent,
                           .highlighted = kWhite.WithAlpha(0.5F),
                           .pressed = kBlack.WithAlpha(0.15F),
                           .selected = kTransparent,
                           .disabled = kTransparent};
// On each side, which leaves the icon 76% of the button's width and height.
constexpr float kIconMargin = 0.12F;
constexpr Color kUnavailableIcon = kWhite.WithAlpha(0.4F);
constexpr Color kDropdownBorder = TarvoUiTheme::PanelBackground.WithAlpha(0.35F);

Button& AddIconButton(SceneObject& parent, std::string_view name, std::string_view picture,
                      std::function<void()> onClick) {
    SceneObject& object = parent.AddChild(std::string(name));
    object.Add<Image>(kWhite).SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge);
    auto& button = object.Add<Button>(std::move(onClick));
    button.SetTints(kFaceTints);

    SceneObject& icon = object.AddChild("Icon");
    icon.Rect().Span({kIconMargin, kIconMargin}, {1 - kIconMargin, 1 - kIconMargin});
    // The icon lets hits through, so that the button behind it gets the pointer.
    icon.Add<Image>(Sprite::Load(picture)).SetKeepAspect(true).SetTakesHits(false);
    return button;
}

}  // namespace

// Members are initialised in the order of the header, so `portraitChrome_` must stay declared
// before the catcher, the dropdown and the toggle, which are built inside it.
UpperMenuActions::UpperMenuActions(SceneObject& bar, std::function<void(UpperMenuAction)> onAction)
    : bar_(bar),
      onAction_(std::move(onAction)),
      portraitChrome_(bar.Parent()->AddChild("PortraitMenu")),
      outsideCatcher_(portraitChrome_.AddChild("PortraitMenuOutsideCatcher")),
      dropdown_(portraitChrome_.AddChild("PortraitMenuDropdown")),
      toggle_(AddIconButton(portraitChrome_, "PortraitMenuToggle", "UpperMenu/portrait_menu",
                            [this] { dropdown_.IsActive() ? ClosePortraitDropdown() : OpenPortraitDropdown(); })) {
    outsideCatcher_.Add<Image>(kTransparent);
    outsideCatcher_.Add<Button>([this] { ClosePortraitDropdown(); });
    dropdown_.Add<Image>()
        .SetCornerRadius(TarvoUiTheme::ButtonCornerRadiusLarge)
        .SetBorder(TarvoUiTheme::BorderWidthOverlay, kDropdownBorder);

    for (const ActionRow& row : kActions) {
        // The action is copied into the callback, as `row` ends with the loop. The dropdown closes
        // first, so it is already gone when the owner reacts.
        buttons_.push_back(&AddIconButton(bar_, row.name, row.picture, [this, action = row.action] {
            ClosePortraitDropdown();
            onAction_(action);
        }));
    }
    ClosePortraitDropdown();
}

// A dropdown that is open stays open when an upright screen is laid out again. A wide layout
// closes it, so it is also closed when the screen next turns upright.
void UpperMenuActions::Layout() {
    const bool portrait = UpperMenuPortraitLayout::ShouldUsePortraitDropdownNow();
    portraitChrome_.SetActive(portrait);
    if (portrait) {
        LayOutInDropdown();
    } else {
        ClosePortraitDropdown();
        LayOutInBar();
    }
}

// The first action gets the rightmost slot. Index 0 spans 0.94 to 1 of the bar's width, and index
// 1 spans 0.855 to 0.915, after a gap of 0.025.
void UpperMenuActions::LayOutInBar() {
    int index = 0;
    for (const Button* button : buttons_) {
        button->Object().SetParent(bar_);
        PlaceInSlot(button->Object(), UpperMenuActionLayout::SlotFromRight(index++));
    }
}

// Everything is derived from the bar's current size, so the bar has to be placed before. A bar of
// 1000 by 100 gives a toggle of 100 by 100 in its corner and, one bar height lower, a dropdown of
// 120 by 1000 with five rows of 200.
void UpperMenuActions::LayOutInDropdown() {
    const Vec2 bar = bar_.Rect().Size();
    const Vec2 corner = bar_.Rect().AnchorMax();
    const Vec2 topRight = AnchorOf(Align::TopRight);
    toggle_.Object().Rect().Place(corner, topRight, {}, {bar.y, bar.y});
    dropdown_.Rect().Place(corner, topRight, {0, -bar.y}, UpperMenuPortraitLayout::DropdownSize(bar));

    constexpr float kRowShare = 1.0F / UpperMenuActionLayout::ActionCount;
    // Counts down from the top edge: the first row spans 0.8 to 1, the second 0.6 to 0.8.
    float top = 1;
    for (const Button* button : buttons_) {
        button->Object().SetParent(dropdown_);
        button->Object().Rect().Span({0, top - kRowShare}, {1, top});
        top -= kRowShare;
    }
}

void UpperMenuActions::RefreshColor() {
    dropdown_.Get<Image>()->SetColor(FieldBackgroundConfig::UpperMenuBar());
}

// The picture follows the unread items and the tint follows the connection. Offline with unread
// items therefore shows the unread picture, dimmed, on a button that does not react.
void UpperMenuActions::RefreshMailboxIcon() {
    const bool online = HaldenConnectivityService::IsOnline();
    const bool unread = CompetitionMailboxService::HasUnreadMailboxItems();
    // The enum value serves as the index, so the rows of `kActions` must keep the order of the
    // enum. A row moved there alone would make this change another button.
    Button& mailbox = *buttons_.at(static_cast<size_t>(UpperMenuAction::Mailbox));
    mailbox.SetInteractable(online);

    Image& icon = *mailbox.Object().At("Icon").Get<Image>();
    icon.SetSprite(Sprite::Load(unread ? kUnreadMailboxPicture : kMailboxPicture));
    icon.SetColor(online ? kWhite : kUnavailableIcon);
}

void UpperMenuActions::OpenPortraitDropdown() {
    outsideCatcher_.SetActive(true);
    dropdown_.SetActive(true);
    portraitChrome_.BringToFront();
}

// May be called when nothing is open, as the constructor, each action and the wide layout do.
void UpperMenuActions::ClosePortraitDropdown() {
    outsideCatcher_.SetActive(false);
    dropdown_.SetActive(false);
    // Back beside the bar, so that whatever covers the one also covers the toggle.
    portraitChrome_.SetSiblingIndex(bar_.SiblingIndex() + 1);
}

}  // namespace vintaro
