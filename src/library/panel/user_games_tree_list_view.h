// Shows the library tree in the panel's inset list, and keeps which folders are open and which row is selected.
// Only the rows in and near the view exist as objects, so a large library opens and scrolls like a small one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/event.h"
#include "library/panel/user_games_tree_flat_rows.h"
#include "platform/input.h"
#include "scene/component.h"
#include "ui/metrics/dialog_layout_metrics.h"

namespace vintaro {

class ScrollView;
class UserGamesDragHost;

class UserGamesTreeListView final : public Component {
public:
    /// `metrics` are read at every rebuild.
    UserGamesTreeListView(SceneObject& object, ScrollView& scrollView, UserGamesDragHost& dragHost,
                          const DialogLayoutMetrics& metrics);

    /// By the arrow keys.
    Event<const NodeInfo&> SelectionChanged;
    Event<const NodeInfo&> ExpandToggled;

    void EnsureRootExpanded();
    /// Shows from the next rebuild on.
    void SetSelectedPath(std::string path) { selectedPath_ = std::move(path); }
    /// Reads the library anew and shows its top.
    void Rebuild();
    bool TryHandleDirectionalKey(Key key);

private:
    void LateTick() override { ShowRowsNearView(); }

    void ShowRowsNearView();
    SceneObject& CreateRow(size_t index);
    void CreateExpandButton(SceneObject& rowObject, const TreeFlatRow& row, float indent, float side);
    float FontSizeOf(const TreeFlatRow& row) const;
    float HeightOf(const TreeFlatRow& row) const;
    void Select(NodeInfo node);
    void ToggleExpanded(NodeInfo node);

    ScrollView& scrollView_;
    UserGamesDragHost& dragHost_;
    const DialogLayoutMetrics& metrics_;
    SceneObject& rowParent_;
    std::set<std::string> expandedFolders_;
    std::string selectedPath_;
    std::vector<TreeFlatRow> rows_;
    /// From the top of the content to the top of each row.
    std::vector<float> rowTops_;
    std::map<size_t, SceneObject*> rowObjects_;
};

}  // namespace vintaro
