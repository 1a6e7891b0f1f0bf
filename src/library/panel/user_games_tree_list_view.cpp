/*
 * Shows the library tree as a scrolling column, with scene objects only for the rows near the
 * view. Rebuild turns the stored tree and `expandedFolders_` into `rows_`, works out each row's
 * top in `rowTops_`, and lets ShowRowsNearView create the objects. Selecting and expanding change
 * the state, tell the listeners and then rebuild. `rows_`, `rowTops_` and the keys of
 * `rowObjects_` share one index, so they must be renewed together.
 */
#include "library/panel/user_games_tree_list_view.h"

#include <algorithm>

#include "library/operations/library_storage.h"
#include "library/operations/string_store_ops.h"
#include "library/panel/user_games_drag_host.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

constexpr float kDepthIndent = 16;
constexpr float kLeftInset = 8;
constexpr float kRightInset = 6;
constexpr float kLabelGap = 12;
constexpr float kLabelVerticalInset = 4;
constexpr float kScrollEndPadding = 12;
constexpr float kRowSpacing = 2;
constexpr float kFontLineHeightFactor = 1.35F;
constexpr float kFolderFontSizeBoost = 1;
constexpr float kFolderHeightBoost = 2;
constexpr float kSelectionAlpha = 0.65F;

}  // namespace

UserGamesTreeListView::UserGamesTreeListView(SceneObject& object, ScrollView& scrollView, UserGamesDragHost& dragHost,
                                             const DialogLayoutMetrics& metrics)
    : Component(object),
      scrollView_(scrollView),
      dragHost_(dragHost),
      metrics_(metrics),
      rowParent_(scrollView.Content().AddChild("Rows")) {}

void UserGamesTreeListView::EnsureRootExpanded() {
    // Has no effect if the folder is already in the set, and shows only at the next Rebuild.
    // Without it the tree would be the top row alone.
    expandedFolders_.emplace(StringStoreOps::PROTECTED_ROOT);
}

void UserGamesTreeListView::Rebuild() {
    rowParent_.DestroyChildren();
    // The map holds pointers to the children just destroyed, so it is emptied before
    // ShowRowsNearView looks into it.
    rowObjects_.clear();
    rows_ = UserGamesTreeFlatRows::Build(LibraryStorage::Tree(), expandedFolders_);

    rowTops_.clear();
    float top = kScrollEndPadding;
    for (const TreeFlatRow& row : rows_) {
        rowTops_.push_back(top);
        top += HeightOf(row) + kRowSpacing;
    }
    // The last row's spacing is taken off again. Rows 40 and 38 high have their tops at 12 and 54,
    // the loop ends at 94, and the height is 94 - 2 + 12 = 104.
    TarvoDialogScaffold::SetLayoutHeight(rowParent_, top - kRowSpacing + kScrollEndPadding);

    scrollView_.StopMovement();
    scrollView_.SetOffset({});
    ShowRowsNearView();
}

bool UserGamesTreeListView::TryHandleDirectionalKey(Key key) {
    if (rows_.empty()) return false;
    // Without a selection the keys act on the top folder.
    const auto selected =
        std::ranges::find_if(rows_, [&](const auto& row) { return row.Node.FullPath == selectedPath_; });
    // A selected path that has no row, as when its folder was collapsed, also falls back to the
    // top folder.
    const auto current = selected != rows_.end() ? selected : rows_.begin();

    if (key == Key::Up && current != rows_.begin()) {
        Select(std::prev(current)->Node);
    } else if (key == Key::Down && std::next(current) != rows_.end()) {
        // Select takes its node by value, which matters here: it rebuilds `rows_`, and the
        // iterator is dead afterwards.
        Select(std::next(current)->Node);
    } else if (current->CanExpand && key == (current->IsExpanded ? Key::Left : Key::Right)) {
        ToggleExpanded(current->Node);
    } else {
        return false;
    }
    return true;
}

void UserGamesTreeListView::ShowRowsNearView() {
    const auto firstRowBelow = [this](float y) {
        return static_cast<size_t>(std::ranges::lower_bound(rowTops_, y) - rowTops_.begin());
    };
    // A view's height to spare on either side covers whatever one frame can scroll.
    const float viewTop = scrollView_.Offset().y;
    // Takes rows whose tops lie from one view height above the view to one below it. With a height
    // of 400 and an offset of 1000, that is from 600 up to, but not including, 1800.
    const size_t first = firstRowBelow(viewTop - metrics_.TreeViewportHeight);
    const size_t end = firstRowBelow(viewTop + 2 * metrics_.TreeViewportHeight);

    for (auto shown = rowObjects_.begin(); shown != rowObjects_.end();) {
        const bool isNear = shown->first >= first && shown->first < end;
        if (!isNear) shown->second->Destroy();
        // Erasing gives the next iterator; stepping on from an erased entry would not be valid.
        shown = isNear ? std::next(shown) : rowObjects_.erase(shown);
    }
    for (size_t index = first; index < end; ++index) {
        if (!rowObjects_.contains(index)) rowObjects_[index] = &CreateRow(index);
    }
}

SceneObject& UserGamesTreeListView::CreateRow(size_t index) {
    const TreeFlatRow& row = rows_[index];
    const NodeInfo& node = row.Node;
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    const float height = HeightOf(row);
    const float indent = static_cast<float>(row.Depth) * kDepthIndent + kLeftInset;

    SceneObject& object = rowParent_.AddChild("TreeRow_" + node.Name);
    // Tops are measured downwards and positions upwards, hence the minus sign.
    object.Rect().StretchTop().SetHeight(height).SetPosition({0, -rowTops_[index]});
    object.Add<Image>();

    const int gameCount = UserGamesEntryDisplay::TryCountGamesInList(LibraryStorage::TextAt(node.FullPath));
    SceneObject& label = object.AddChild("Label");
    // The space of the square expand button is kept free even without one, so names at one depth
    // line up between rows of equal height. At depth 2 with a height of 30, the indent is 40 and
    // the label starts at 82.
    label.Rect().Stretch({indent + height + kLabelGap, kRightInset, kLabelVerticalInset, kLabelVerticalInset});
    label.Add<Label>(UserGamesEntryDisplay::FormatRowLabel(node.Name, gameCount), FontSizeOf(row))
        .SetBold(node.IsFolder)
        .SetWrapping(false)
        .SetOverflow(TextOverflow::Ellipsis);

    const auto source =
        node.IsFolder ? UserGamesTransferSourceKind::StorageFolder : UserGamesTransferSourceKind::StorageFile;
    const auto target = node.IsFolder ? UserGamesTransferTargetKind::Folder : UserGamesTransferTargetKind::StorageFile;
    const Color fill =
        node.FullPath == selectedPath_ ? palette.FieldBorder.WithAlpha(kSelectionAlpha) : palette.FieldBackground;
    object.Add<UserGamesDragSource>(dragHost_, UserGamesTransferSource{source, node.FullPath});
    // Added after the image and the label, because its constructor colours both. It must sit on
    // the same object as the drag source, where the host looks for it when a press begins.
    object.Add<UserGamesDropTarget>(UserGamesTransferTarget{target, node.FullPath}, fill, palette.BodyText);

    if (row.CanExpand) CreateExpandButton(object, row, indent, height);
    return object;
}

void UserGamesTreeListView::CreateExpandButton(SceneObject& rowObject, const TreeFlatRow& row, float indent,
                                               float side) {
    const TarvoUiPalette palette = TarvoUiStyleProvider::Current();
    SceneObject& button = rowObject.AddChild("Expand");
    button.Rect().Place(Align::Left, {side, side}, {indent, 0});
    button.Add<Image>(palette.FieldBorder).SetCornerRadius(TarvoUiTheme::ButtonCornerRadius);
    button.AddChild("Sign").Add<Label>(row.IsExpanded ? "−" : "+", FontSizeOf(row), palette.BodyText, Align::Center);
    // The node is captured by value, since the row it comes from is replaced at each rebuild.
    button.Add<Button>([this, node = row.Node] { ToggleExpanded(node); });
}

float UserGamesTreeListView::FontSizeOf(const TreeFlatRow& row) const {
    return metrics_.TreeFontSize + (row.Node.IsFolder ? kFolderFontSizeBoost : 0);
}

float UserGamesTreeListView::HeightOf(const TreeFlatRow& row) const {
    // The row grows when its text needs more than the set height. With a font size of 20 and a row
    // height of 30, a file row is 20 * 1.35 + 8 = 35 high, and a folder row 21 * 1.35 + 8 = 36.35.
    return std::max(FontSizeOf(row) * kFontLineHeightFactor + 2 * kLabelVerticalInset,
                    metrics_.TreeRowHeight + (row.Node.IsFolder ? kFolderHeightBoost : 0));
}

// These two take a copy, since a listener may rebuild the rows that the node belongs to.
// NOLINTBEGIN(performance-unnecessary-value-param)
void UserGamesTreeListView::Select(NodeInfo node) {
    // Set before the event fires, so a listener that rebuilds already sees the new selection.
    selectedPath_ = node.FullPath;
    SelectionChanged.Fire(node);
    Rebuild();
}

void UserGamesTreeListView::ToggleExpanded(NodeInfo node) {
    // `erase` returns 0 when the folder was not expanded, and then it is added. Folders inside it
    // keep their own entries, so they come back as they were when it is expanded again.
    if (expandedFolders_.erase(node.FullPath) == 0) expandedFolders_.insert(node.FullPath);
    ExpandToggled.Fire(node);
    Rebuild();
}
// NOLINTEND(performance-unnecessary-value-param)

}  // namespace vintaro
