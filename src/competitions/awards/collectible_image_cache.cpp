#include "competitions/awards/collectible_image_cache.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/event.h"
#include "base/runtime.h"
#include "base/text.h"
#include "platform/http.h"
#include "server/halden_api_config.h"

namespace vintaro::CollectibleImageCache {
namespace {

/// No icon is larger. Pictures are never evicted, and one of the largest size would hold 64 MiB.
constexpr int kKeptSide = 512;

struct Entry {
    Sprite picture;
    bool isPending = true;
    Event<const Sprite&> ready;
};

struct Cache {
    std::map<std::string, Entry> entries;
    RoutineHost downloads;
};

Sprite Placeholder() {
    return Sprite::Load("Collectibles/placeholder_award");
}

Sprite Shrink(Sprite picture) {
    const auto [width, height] = picture.Size();
    const int longer = std::max(width, height);
    if (longer <= kKeptSide) return picture;
    const auto scaled = [longer](int side) { return std::max(1, side * kKeptSide / longer); };
    return Sprite::FromBitmap(picture.Render({scaled(width), scaled(height)}));
}

/// Empty for anything but a PNG or JPEG of a harmless size. A small file can declare an enormous one, and what an SVG
/// costs to draw has nothing to do with its size.
Sprite DecodeDownload(const HttpResponse& response) {
    if (!response.IsSuccess() || response.body.size() > kMaxDownloadBytes || IsSvg(response.body)) return {};
    const std::optional<PixelSize> size = ProbePictureSize(response.body);
    if (!size || std::max(size->width, size->height) > kMaxPictureSide) return {};
    return Shrink(Sprite::Decode(response.body));
}

Routine<> DownloadRoutine(std::string address, Entry* entry) {
    HttpRequest request;
    request.url = std::move(address);
    request.timeoutSeconds = HaldenAPIConfig::TimeoutSeconds();
    request.maxResponseBytes = kMaxDownloadBytes;
    if (Sprite picture = DecodeDownload(co_await Fetch(std::move(request)))) entry->picture = std::move(picture);

    entry->isPending = false;
    entry->ready.Fire(entry->picture);
    entry->ready.Clear();
}

}  // namespace

Sprite GetSprite(const std::string& imageUrl, const std::string& code, std::function<void(const Sprite&)> onReady) {
    const std::string& key = code.empty() ? imageUrl : code;
    if (key.empty()) return {};

    auto& cache = Runtime::Service<Cache>();
    if (!cache.entries.contains(key)) {
        const std::optional<std::string> address = ResolveImageUrl(imageUrl);
        // Not remembered: a prize that has just been granted gets its address with the next refresh.
        if (!address) return Placeholder();
        Entry& added = cache.entries[key];
        added.picture = Placeholder();
        cache.downloads.Start(DownloadRoutine(*address, &added));
    }

    Entry& entry = cache.entries.at(key);
    if (entry.isPending) {
        entry.ready.Listen(std::move(onReady));
    } else if (onReady) {
        onReady(entry.picture);
    }
    return entry.picture;
}

std::optional<std::string> ResolveImageUrl(std::string_view imageUrl) {
    if (imageUrl.empty()) return std::nullopt;
    if (StartsWithIgnoreCase(imageUrl, "http://") || StartsWithIgnoreCase(imageUrl, "https://")) {
        return std::string(imageUrl);
    }
    return HaldenAPIConfig::ServerRoot() + (imageUrl.starts_with('/') ? "" : "/") + std::string(imageUrl);
}

}  // namespace vintaro::CollectibleImageCache
