/*
 * Serves each call with what the desktop offers: quitting and text go through the Platform,
 * pictures through a detached clipboard program. GetUriForFile builds the address that
 * SetPrimaryClipUri takes apart again, so both must keep to the same scheme. Requests without a
 * counterpart here return nothing or throw.
 */
#include "platform/desktop/desktop_bridge.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/desktop/process.h"
#include "platform/platform.h"

namespace vintaro {
namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

void DesktopBridge::FinishAndRemoveTask() {
    platform_.RequestQuit();
}

std::optional<std::string> DesktopBridge::GetUriForFile(const std::string& /*authority*/, const std::string& path) {
    if (!path.ends_with(".png")) return std::nullopt;
    return std::string(kFileScheme) + path;
}

std::vector<std::string> DesktopBridge::QueryIntentActivities(const SendIntent& /*intent*/, int /*matchFlags*/) {
    return {};
}

void DesktopBridge::GrantUriPermission(const std::string& package, const std::string& /*uri*/, int /*mode*/) {
    throw std::runtime_error("No such app: " + package);
}

void DesktopBridge::StartChooser(const SendIntent& intent, const std::string& /*title*/) {
    if (!intent.text) throw std::runtime_error("Only text can be shared");
    platform_.SetClipboardText(*intent.text);
}

std::optional<ClipItem> DesktopBridge::GetPrimaryClip() {
    std::string text = platform_.ClipboardText();
    if (text.empty()) return std::nullopt;
    return ClipItem{std::move(text)};
}

bool DesktopBridge::SetPrimaryClipUri(const std::string& /*label*/, const std::string& uri) {
    if (!uri.starts_with(kFileScheme)) return false;
    const std::string picture = uri.substr(kFileScheme.size());
    // A Wayland session often sets DISPLAY as well, so wl-copy goes first and xclip follows if it
    // cannot be started. The picture is the program's standard input. With no failure wait, true
    // means only that the program was started.
    if (std::getenv("WAYLAND_DISPLAY") != nullptr && StartDetached({"wl-copy", "--type", "image/png"}, picture)) {
        return true;
    }
    return std::getenv("DISPLAY") != nullptr &&
           StartDetached({"xclip", "-selection", "clipboard", "-target", "image/png"}, picture);
}

int DesktopBridge::CallStatic(const std::string& className, const std::string& /*method*/,
                              const std::vector<PluginArgument>& /*arguments*/) {
    throw std::runtime_error("No such plug-in: " + className);
}

}  // namespace vintaro
