/*
 * Moves texts and pictures to and from the clipboard and turns failures into false or an error for
 * the player. Reading goes through the Android bridge first and falls back to the device's plain
 * clipboard text when the bridge throws. A picture travels as the address of a file in the cache,
 * not as bytes.
 */
#include "library/sharing/platform_game_io.h"

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "exchange/exchange_json.h"
#include "library/sharing/native_file_share.h"
#include "platform/android_bridge.h"
#include "platform/device.h"

namespace vintaro::PlatformGameIO {
namespace {

using ExchangeJson::LocalizedError;

bool CopyImageToClipboardAndroid(std::string_view pngBytes) {
    // A fixed name, so each new picture replaces the last and the folder does not grow.
    const std::string path = JoinPath(JoinPath(Device::Get().CacheFolder(), "qr-clipboard"), "qr.png");
    WriteFileAtomically(path, pngBytes);

    AndroidBridge& android = Device::Get().Android();
    if (!android.HasActivity()) return false;
    const std::optional<std::string> uri = android.GetUriForFile(NativeFileShare::FileProviderAuthority(), path);
    // A missing address or clipboard service gives false without an exception.
    return uri && android.HasClipboardService() && android.SetPrimaryClipUri("QR", *uri);
}

ExchangeResult<std::string> TrimmedUnlessBlank(std::string_view text) {
    if (IsBlank(text)) return LocalizedError("clipboard.empty");
    return Trim(text);
}

ExchangeResult<std::string> TryReadClipboardAndroid() {
    AndroidBridge& android = Device::Get().Android();
    if (!android.HasActivity() || !android.HasClipboardService()) return LocalizedError("io.clipboard_denied");
    const std::optional<ClipItem> item = android.GetPrimaryClip();
    if (!item) return LocalizedError("clipboard.empty");
    // Something was copied, but it holds no text, as with a picture; an empty clipboard gets
    // another message above.
    if (!item->text) return LocalizedError("clipboard.no_sevrin");
    return TrimmedUnlessBlank(*item->text);
}

ExchangeResult<std::string> TryReadClipboardFallback() {
    try {
        return TrimmedUnlessBlank(Device::Get().ClipboardText());
    } catch (const std::exception& error) {
        Log::Warning("TryReadClipboard fallback failed: {}", error.what());
        return LocalizedError("io.clipboard_denied");
    }
}

}  // namespace

bool CopyPayloadToClipboard(const std::string& text) {
    // The empty text is stopped first, so it cannot wipe what the clipboard holds.
    return !text.empty() && Device::CopyText(text);
}

bool CopyImageToClipboard(std::string_view pngBytes) {
    if (pngBytes.empty()) return false;
    try {
        return CopyImageToClipboardAndroid(pngBytes);
    } catch (const std::exception& error) {
        Log::Warning("CopyImageToClipboard failed: {}", error.what());
        return false;
    }
}

ExchangeResult<std::string> TryReadClipboard() {
    try {
        // An error returned from here is final. An exception leads to the fallback, which catches
        // standard exceptions itself.
        return TryReadClipboardAndroid();
    } catch (const std::exception& error) {
        Log::Warning("TryReadClipboard Android failed: {}", error.what());
        return TryReadClipboardFallback();
    }
}

}  // namespace vintaro::PlatformGameIO
