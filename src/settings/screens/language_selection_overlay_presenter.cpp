/*
 * Builds one button for each language code and lets a coroutine wait for the click. The button's
 * handler stores the choice, puts it into use and then sets `resolved_`, the flag on which
 * `RunUntilSelected` waits before it hides the picker.
 */
#include "settings/screens/language_selection_overlay_presenter.h"

#include "settings/first_run_language_service.h"
#include "settings/user_conf.h"
#include "ui/tarvo_dialog_scaffold.h"

namespace vintaro {
namespace {

using namespace TarvoDialogScaffold;

OverlayFrame& CreateFrame(SceneObject& parent) {
    return OverlayFrame::Create(parent, "LanguageSelectionRoot",
                                {.kind = OverlayKind::StackedPage,
                                 .panelName = "LanguageSelectionPanel",
                                 .backdrop = TarvoUiStyleProvider::Current().PanelBackground});
}

}  // namespace

LanguageSelectionOverlayPresenter::LanguageSelectionOverlayPresenter(SceneObject& parent, SettingsHost& host)
    : host_(host), frame_(CreateFrame(parent)) {
    const DialogLayoutMetrics& metrics = frame_.Metrics();
    CreateTitle(frame_.Panel(), "Title", TextKey("language_select.title"), metrics);
    CreateDimLabel(frame_.Panel(), "Hint", TextKey("language_select.hint"), metrics);

    const ScrollAreaResult list =
        CreateScrollArea(frame_.Panel(), metrics, "LanguageListScroll", ScrollPadding::Bare, &frame_.Scope());
    list.ScrollRoot.Ensure<LayoutSizes>().SetFlexibleHeight(1);
    for (const std::string_view code : kLanguageCodes) {
        // Every dictionary gives a language its own name.
        const std::string name = HexLocalization::Get("settings.lang." + std::string(code));
        // Captures `code` by value, because the loop variable is gone when the button is clicked.
        const auto choose = [this, code] { OnLanguageChosen(code); };
        CreateActionButton(list.Content, "Lang_" + name, name, choose, metrics, &frame_.Scope());
    }
}

Routine<> LanguageSelectionOverlayPresenter::RunUntilSelected() {
    // Without this reset, a second run would end at once on the earlier choice.
    resolved_ = false;
    frame_.Show();
    co_await WaitUntil([this] { return resolved_; });
    frame_.Hide();
}

void LanguageSelectionOverlayPresenter::OnLanguageChosen(std::string_view languageCode) {
    UserConf::Instance().MyGameSettings.LanguageCode = languageCode;
    UserConf::Instance().SaveGameSettings();
    FirstRunLanguageService::MarkSelected();
    host_.ShowLanguage(languageCode);
    // Set last, so that the waiting caller goes on only when the language is saved, marked as
    // selected and shown.
    resolved_ = true;
}

}  // namespace vintaro
