// The phone's services as a desktop can give them. Only the QR picture gets a content address, so sharing takes its
// text route, and the chooser puts that text on the clipboard.
#pragma once

#include "platform/android_bridge.h"

namespace vintaro {

class Platform;

class DesktopBridge final : public AndroidBridge {
public:
    explicit DesktopBridge(Platform& platform) : platform_(platform) {}

    bool HasActivity() const override { return true; }
    std::string PackageName() const override { return "com.kelvora.vintaro"; }
    void FinishAndRemoveTask() override;

    std::optional<std::string> GetUriForFile(const std::string& authority, const std::string& path) override;
    std::vector<std::string> QueryIntentActivities(const SendIntent& intent, int matchFlags) override;
    void GrantUriPermission(const std::string& package, const std::string& uri, int mode) override;
    void StartChooser(const SendIntent& intent, const std::string& title) override;

    bool HasClipboardService() const override { return true; }
    std::optional<ClipItem> GetPrimaryClip() override;
    bool SetPrimaryClipUri(const std::string& label, const std::string& uri) override;

    bool SupportsAutofill() const override { return false; }
    int CallStatic(const std::string& className, const std::string& method,
                   const std::vector<PluginArgument>& arguments) override;

private:
    Platform& platform_;
};

}  // namespace vintaro
