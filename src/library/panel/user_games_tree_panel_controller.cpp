/*
 * Builds the library panel once and wires its parts: list, zones and prompts report here, and the
 * presenter answers what is selected and whether the game can be saved. A tap on a row goes to the
 * presenter, then to the list, then to the row's menu, while a drop goes straight to the prompts.
 * Library operations come back through the private view interface as a message, a refresh, a
 * question or a QR picture. The page decides whether the panel counts as open, and the scene
 * object may be active without it. Changes to selection or open folders show after a list rebuild.
 */
#include "library/panel/user_games_tree_panel_controller.h"

#include "base/files.h"
#include "library/panel/user_games_drag_host.h"
#include "library/panel/user_games_prompts.h"
#include "library/panel/user_games_tree_list_view.h"
#include "library/sharing/user_games_qr_overlay.h"
#include "localization/hex_localization.h"
#include "scene/canvas.h"
#include "ui/overlays/confirm_dialog.h"
#include "ui/tarvo_dialog_scaffold.h"
#include "ui/widgets/status_line.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;
using SourceKind = UserGamesTransferSourceKind;
using TargetKind = UserGamesTransferTargetKind;

constexpr float kDimmedZoneAlpha = 0.45F;
// Shares of a zone's height: the caption is centred in its share, and the hint hangs from the top of its own.
constexpr float kCaptionShare = 0.64F;
// The shares add up to 1.1, so the two boxes overlap by a tenth of the height. In a zone 100 high
// the caption is centred at 68 from the foot and the hint starts at 46 and runs down.
constexpr float kHintShare = 0.46F;
constexpr float kHintSideInset = 12;
constexpr float kHintFontScale = 0.85F;
constexpr float kHintMinFontScale = 0.5F;

/// Looks like a button and takes the focus, but a tap does nothing: it is there to be held or dropped on. Nobody
/// guesses that, so a second line says it.
SceneObject& CreateZone(SceneObject& content, OverlayFrame& page, std::string name, TargetKind kind,
                        std::string_view captionKey, std::string_view hintKey) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    Button& button =
        CreateActionButton(content, std::move(name), TextKey(captionKey), {}, page.Metrics(), &page.Scope());
    button.SetTints(Tints::None());
    SceneObject& zone = button.Object();
    // Replaces the full-size text box that a plain action button has, to leave the foot of the
    // zone to the hint.
    zone.At("Text").Rect().Span({0, 1 - kCaptionShare}, {1, 1});
    zone.Add<UserGamesDropTarget>(UserGamesTransferTarget{kind}, palette.ButtonBackground, palette.ButtonText);

    Label& hint = zone.AddChild("Hint").Add<Label>();
    hint.SetColor(palette.ButtonText).SetAlignment(Align::Top).SetWrapping(false);
    hint.Object().Rect().Span({0, 0}, {1, kHintShare}, Insets::Of(kHintSideInset, 0));
    SetCaption(hint, TextKey(hintKey));
    FollowMetrics(zone, page.Metrics(), [&hint](const DialogLayoutMetrics& now) {
        // With a button font of 40 the hint may shrink from 34 to 20 to stay on its one line.
        hint.SetAutoSize(kHintMinFontScale * now.ButtonFontSize, kHintFontScale * now.ButtonFontSize);
    });
    return zone;
}

}  // namespace

// Members are built in the order the header declares them, and the order matters: the drag host
// sits on the page's panel and the prompts take the presenter. The view base is private, so the
// cast to it has to be made here, as make_unique could not convert by itself. The callbacks given
// away here read the members when they are called, not now.
UserGamesTreePanelController::UserGamesTreePanelController(SceneObject& object, LibraryHost& host)
    : Component(object),
      host_(host),
      presenter_(std::make_unique<UserGamesTreePresenter>(host, static_cast<UserGamesView&>(*this))),
      page_(OverlayFrame::Create(object, "UserGamesPage",
                                 {.kind = OverlayKind::StackedPage,
                                  .panelName = "VirtualScreenUserGamesContent",
                                  .onCancel = [this] { ClosePanel(); }})),
      dragHost_(page_.Panel().Add<UserGamesDragHost>(page_.Metrics(), [this] { return presenter_->CanSave(); })),
      prompts_(std::make_unique<UserGamesPrompts>(object, *presenter_, static_cast<UserGamesView&>(*this))),
      confirm_(ConfirmDialog::Create(object)),
      qrOverlay_(object.AddChild("UserGamesQrOverlay", Active::No).Add<UserGamesQrOverlay>()) {
    EnsureOverlayCanvas(object, kSortOrder);
    const DialogLayoutMetrics& metrics = page_.Metrics();
    // The message stays at the foot, outside what scrolls, so that it is seen wherever the player dropped and moves
    // nothing under the finger. All else scrolls, so that a wide window still shows a folder and the board's zone.
    const ScrollAreaResult scroll =
        CreateScrollArea(page_.Panel(), metrics, "UserGamesScroll", ScrollPadding::Bare, &page_.Scope());
    // Takes the height that the message line leaves over, which keeps that line at the foot.
    scroll.ScrollRoot.Ensure<LayoutSizes>().SetFlexibleHeight(1);
    CreateTitle(scroll.Content, "Header", TextKey("panel.manage_games"), metrics);
    BuildTreeList(scroll.Content);
    BuildZones(scroll.Content);
    CreateActionButton(
        scroll.Content, "Cancel", TextKey("panel.close"), [this] { ClosePanel(); }, metrics, &page_.Scope());
    messageLine_ = &StatusLine::Create(page_.Panel(), "Message", metrics);
    // A message is written out in the words of its moment and would stay in the old language. A reconnect leaves it.
    HexLocalization::LanguageChanged().Listen(*this, [this] { messageLine_->Clear(); });

    dragHost_.tapped.Listen([this](const UserGamesTransferSource& source) { OnRowTapped(source); });
    dragHost_.transferBegan.Listen([this] { messageLine_->Clear(); });
    dragHost_.dropped.Listen([this](const UserGamesTransferSource& source, const UserGamesTransferTarget& target) {
        prompts_->HandleTransferOp(source, target);
    });
    // The list reads the metrics when it is rebuilt, so a new layout needs a rebuild to reach the
    // rows.
    page_.laidOut.Listen([this](const DialogLayoutMetrics&) { RequestTreeRefresh(); });
    object.SetActive(false);
}

// Defined here because the header just declares the presenter and the prompts, and a unique_ptr
// needs the full type to delete its object.
UserGamesTreePanelController::~UserGamesTreePanelController() = default;

// Clears what an earlier opening left behind. The presenter gets the request before the page is
// shown, so that a refresh set off by the layout reads the new request's selection and saving
// state.
void UserGamesTreePanelController::Open(UserGamesRequest request) {
    host_.StopSfx();
    HideQuestions();
    messageLine_->Clear();
    presenter_->Open(std::move(request));
    Object().SetActive(true);
    page_.Show();
}

void UserGamesTreePanelController::ClosePanel() {
    // Read before hiding, which makes the answer false. A second close therefore fires no
    // callback, and since the callback comes last, a panel it opens again stays open.
    const bool wasOpen = IsPanelOpen();
    ForceHideForQuit();
    if (wasOpen) presenter_->FireClosedCallback();
}

bool UserGamesTreePanelController::IsPanelOpen() const {
    // The object's own active state would not do: a question asked while the panel is closed
    // switches the object on as well.
    return page_.IsShown();
}

void UserGamesTreePanelController::ForceHideForQuit() {
    HideQuestions();
    qrOverlay_.Hide();
    page_.Hide();
    Object().SetActive(false);
}

// The question lives on this object and shows only while that is active, so the object is switched
// on even if the page is hidden. Any transfer is ended first.
void UserGamesTreePanelController::RequestConfirm(Caption message, std::function<void()> onYes) {
    dragHost_.CleanupTransfer();
    Object().SetActive(true);
    // Looks at the panel when the answer comes, not when the question is put, since the panel may
    // have been opened or closed in between.
    const auto restore = [this] { Object().SetActive(IsPanelOpen()); };
    const auto answerYes = [restore, onYes = std::move(onYes)] {
        // Goes before the action. If the action asks a further question with the panel closed,
        // restoring afterwards would switch that question off again.
        restore();
        if (onYes) onYes();
    };
    confirm_.Ask(std::move(message), answerYes, restore);
}

void UserGamesTreePanelController::RefreshTreeIfOpen() {
    // A rebuild jumps to the top of the list, which would move the rows under the finger. A
    // refresh skipped here is not queued; the next rebuild reads the library anew anyway.
    if (IsPanelOpen() && !dragHost_.IsTransferActive()) RequestTreeRefresh();
}

void UserGamesTreePanelController::ShowMessage(const std::string& text) {
    messageLine_->Show(text, StatusTone::Warning);
}

void UserGamesTreePanelController::RequestTreeRefresh() {
    // The root and the selection are set before the rebuild because the rows are made from them.
    treeListView_->EnsureRootExpanded();
    // An empty path means that the presenter has no file selected, and the list then keeps its own
    // selection, such as a folder that was tapped.
    if (!presenter_->SelectedFilePath().empty()) treeListView_->SetSelectedPath(presenter_->SelectedFilePath());
    treeListView_->Rebuild();
    // Asked again at each refresh, as the drag host does through its own callback, so that the
    // look of the zone follows the current state.
    fieldZoneOpacity_->SetAlpha(presenter_->CanSave() ? 1 : kDimmedZoneAlpha);
}

void UserGamesTreePanelController::ShowQrOverlay(Bitmap picture, const std::string& url) {
    // A code that the server made possible only after the panel was closed must not greet the next opening.
    if (!IsPanelOpen()) return;
    dragHost_.CleanupTransfer();
    qrOverlay_.Show(std::move(picture), url);
}

void UserGamesTreePanelController::BuildTreeList(SceneObject& content) {
    const InsetScrollListResult list = CreateInsetScrollList(content, "TreeList", page_.Metrics(), &page_.Scope());
    treeListView_ = &list.Root.Add<UserGamesTreeListView>(list.ScrollView, dragHost_, page_.Metrics());
    treeListView_->SelectionChanged.Listen([this](const NodeInfo& node) { presenter_->OnTreeNodeSelected(node); });
    // The list has changed its set of open folders by now, and the refresh turns that into rows.
    treeListView_->ExpandToggled.Listen([this](const NodeInfo&) { RequestTreeRefresh(); });
    // An untinted button without an action makes the whole list one stop for the focus; the rows
    // are not stops of their own here.
    Button& focus = list.Root.Add<Button>();
    focus.SetTints(Tints::None());
    page_.Scope().RegisterFocusable(focus);
    // The rows take the arrows while the list holds the focus; elsewhere the arrows move the focus as in any dialog.
    page_.Scope().SetDirectionalKeyHandler([this, list = Weak<Control>(focus)](Key key) {
        // No focus at all counts as focus on the list. A key that the list does not use returns
        // false and is left to the dialog. The weak handle does not keep the button alive.
        const Control* focused = page_.Scope().FocusedSelectable();
        return (focused == nullptr || focused == list.Get()) && treeListView_->TryHandleDirectionalKey(key);
    });
}

// The clipboard and field zones can be dragged from as well as dropped on, while the QR zone just
// receives. Their sources carry no path, and OnRowTapped tells them from rows by that.
void UserGamesTreePanelController::BuildZones(SceneObject& content) {
    CreateZone(content, page_, "SharingZone", TargetKind::SharingClipboard, "panel.sharing_clipboard",
               "panel.sharing_clipboard_hint")
        .Add<UserGamesDragSource>(dragHost_, UserGamesTransferSource{SourceKind::SharingClipboard});
    CreateZone(content, page_, "QrZone", TargetKind::QrCode, "panel.qr_code", "panel.qr_code_hint");
    SceneObject& field = CreateZone(content, page_, "FieldZone", TargetKind::FieldContent, "panel.field_content",
                                    "panel.field_content_hint");
    field.Add<UserGamesDragSource>(dragHost_, UserGamesTransferSource{SourceKind::FieldContent});
    // Kept for this zone alone, as RequestTreeRefresh dims it when the game cannot be saved.
    fieldZoneOpacity_ = &field.Add<Opacity>();
}

void UserGamesTreePanelController::HideQuestions() {
    prompts_->Hide();
    confirm_.Hide();
}

void UserGamesTreePanelController::OnRowTapped(const UserGamesTransferSource& row) {
    const bool isZone = row.path.empty();
    // Zones report taps through the same drag host but have no file to select or open a menu for.
    if (isZone) return;
    const NodeInfo node{FileNameOf(row.path), row.kind == SourceKind::StorageFolder, row.path};
    presenter_->OnTreeNodeSelected(node);
    // Counts when the presenter has no file selected; otherwise the refresh below puts the
    // presenter's path in its place.
    treeListView_->SetSelectedPath(node.FullPath);
    RequestTreeRefresh();
    prompts_->ShowMenuFor(node);
}

}  // namespace vintaro
