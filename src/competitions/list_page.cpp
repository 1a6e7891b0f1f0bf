/*
 * Fills a page's panel from top to bottom when a `ListPage` is constructed: title and scrolling
 * area first, then the row of buttons. The caller gets back only the two places that it fills
 * itself, the content of the scrolling area and the footer.
 */
#include "competitions/list_page.h"

#include <utility>

#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

SceneObject& CreateTitledList(OverlayFrame& frame, Caption title, std::string scrollName) {
    CreateTitle(frame.Panel(), "Title", std::move(title), frame.Metrics());
    SceneObject& host = frame.Panel().AddChild("ScrollHost");
    // Takes the height that the title and the footer leave over.
    host.Add<LayoutSizes>().SetFlexibleHeight(1);
    return CreateScrollArea(host, frame.Metrics(), std::move(scrollName), ScrollPadding::Bare, &frame.Scope()).Content;
}

SceneObject& CreateFooter(OverlayFrame& frame) {
    SceneObject& footer = CreateButtonRow(frame.Panel(), "Footer", frame.Metrics());
    FollowMetrics(footer, frame.Metrics(), [&footer](const DialogLayoutMetrics& metrics) {
        SetLayoutHeight(footer, metrics.ButtonHeight);
        footer.Get<HorizontalLayout>()->SetSpacing(metrics.Spacing);
    });
    return footer;
}

}  // namespace

// Members are initialized in the order of their declaration, so `rows` has to stay declared before
// `footer` for the list to be created above the buttons.
ListPage::ListPage(OverlayFrame& frame, Caption title, std::string scrollName)
    : rows(CreateTitledList(frame, std::move(title), std::move(scrollName))), footer(CreateFooter(frame)) {}

}  // namespace vintaro
