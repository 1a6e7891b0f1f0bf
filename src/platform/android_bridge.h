// The services of a phone that sharing, the clipboard and credential autofill call. Any call may throw.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vintaro {

/// A request to send a file or a text to another app.
struct SendIntent {
    std::string type;
    std::string subject;
    std::optional<std::string> streamUri;
    std::optional<std::string> text;
    /// The address of the intent's clip, through which a read grant travels.
    std::optional<std::string> clipUri;
    int flags = 0;

    bool operator==(const SendIntent&) const = default;
};

struct ClipItem {
    /// Absent for an item without a text form.
    std::optional<std::string> text;
};

using PluginArgument = std::variant<int, bool, std::string>;

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    virtual bool HasActivity() const = 0;
    virtual std::string PackageName() const = 0;
    /// Ends the app.
    virtual void FinishAndRemoveTask() = 0;

    /// The content address under which the file provider serves a file.
    virtual std::optional<std::string> GetUriForFile(const std::string& authority, const std::string& path) = 0;
    /// The packages that can receive the intent.
    virtual std::vector<std::string> QueryIntentActivities(const SendIntent& intent, int matchFlags) = 0;
    virtual void GrantUriPermission(const std::string& package, const std::string& uri, int mode) = 0;
    virtual void StartChooser(const SendIntent& intent, const std::string& title) = 0;

    virtual bool HasClipboardService() const = 0;
    /// The first item of the primary clip; nothing when the clipboard is empty.
    virtual std::optional<ClipItem> GetPrimaryClip() = 0;
    /// False when no clip could be made of the address.
    virtual bool SetPrimaryClipUri(const std::string& label, const std::string& uri) = 0;

    virtual bool SupportsAutofill() const = 0;
    /// Calls a static method of a plug-in class; a method without a result gives 0.
    /// Plug-ins answer through DeviceEvents::pluginMessage.
    virtual int CallStatic(const std::string& className, const std::string& method,
                           const std::vector<PluginArgument>& arguments) = 0;
};

}  // namespace vintaro
