/*
 * Draws filled rectangles and tinted textures through an SDL renderer, either one handed in or a
 * software one that needs no window. A bitmap is converted once, in CreateTexture, and Draw sets
 * the tint on the resulting texture before each copy. SetClip remembers whether the clip is empty,
 * and Fill and Draw ask for that before they touch the renderer. Offscreen, Clear also makes the
 * target texture and binds it, so it has to come before drawing and reading, and again after a
 * resize.
 */
#include "platform/desktop/sdl_graphics.h"

#include "platform/desktop/sdl_handles.h"

namespace vintaro {
namespace {

/// The format that SDL's software renderer has its fast paths for.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_Rect ToSdl(PixelRect area) {
    return {area.x, area.y, area.width, area.height};
}

class SdlTexture final : public Texture {
public:
    SdlTexture(SdlPtr<SDL_Texture> handle, PixelSize size) : handle_(std::move(handle)), size_(size) {}

    PixelSize Size() const override { return size_; }
    SDL_Texture* Handle() const { return handle_.get(); }

private:
    // SDL frees a renderer's textures along with it, so this handle has to go before its renderer
    // does.
    SdlPtr<SDL_Texture> handle_;
    PixelSize size_;
};

}  // namespace

PixelSize SdlGraphics::OutputSize() const {
    PixelSize size;
    SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
    return size;
}

std::unique_ptr<Texture> SdlGraphics::CreateTexture(const Bitmap& bitmap, TextureFilter filter) {
    const auto [width, height] = bitmap.size;
    const int pitch = width * static_cast<int>(sizeof(Rgba));
    std::vector<Uint32> converted(bitmap.pixels.size());
    // Both formats take four bytes a pixel, so one pitch serves source and result: a bitmap 100
    // wide has rows of 400 bytes.
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(), pitch, kTextureFormat,
                      converted.data(), pitch);

    // The software renderer run-length encodes static textures, and decodes them again at every change of tint.
    auto handle = SdlChecked(SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, width, height));
    SDL_UpdateTexture(handle.get(), nullptr, converted.data(), pitch);
    // Without blending, neither the picture's own alpha nor the tint's would let the background
    // through.
    SDL_SetTextureBlendMode(handle.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle.get(), filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return std::make_unique<SdlTexture>(std::move(handle), bitmap.size);
}

void SdlGraphics::Clear(Color color) {
    // SDL clears the whole target whatever the clip is. This is for the drawing that follows,
    // which must not inherit the last frame's clip.
    SetClip(std::nullopt);
    SetDrawColor(color);
    SDL_RenderClear(renderer_);
}

void SdlGraphics::SetClip(std::optional<PixelRect> clip) {
    const SDL_Rect area = ToSdl(clip.value_or(PixelRect()));
    // A missing clip also gets a rectangle above, just to have something to convert, so emptiness
    // counts only when a clip was given.
    clipIsEmpty_ = clip && SDL_RectEmpty(&area);
    SDL_RenderSetClipRect(renderer_, clip ? &area : nullptr);
}

void SdlGraphics::Fill(PixelRect area, Color color) {
    const SDL_Rect target = ToSdl(area);
    if (clipIsEmpty_ || SDL_RectEmpty(&target) || color.a <= 0) return;
    SetDrawColor(color);
    // An opaque colour replaces what lies beneath, so blending is needed only below 1. The mode
    // stays set in the renderer, hence it is chosen anew for each fill.
    SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRect(renderer_, &target);
}

void SdlGraphics::Draw(const Texture& texture, PixelRect area, Color tint, float degrees) {
    const SDL_Rect target = ToSdl(area);
    if (clipIsEmpty_ || SDL_RectEmpty(&target) || tint.a <= 0) return;
    // The cast is unchecked: the texture must come from CreateTexture of the same renderer.
    SDL_Texture* handle = static_cast<const SdlTexture&>(texture).Handle();
    // The tint is state of the texture, not of the call, so a texture shared by several draws
    // needs it set every time.
    SDL_SetTextureColorMod(handle, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
    SDL_SetTextureAlphaMod(handle, ColorByte(tint.a));
    if (degrees == 0) {
        SDL_RenderCopy(renderer_, handle, nullptr, &target);
    } else {
        // SDL turns clockwise, so the minus makes positive degrees turn counterclockwise. The null
        // centre means the middle of the target.
        SDL_RenderCopyEx(renderer_, handle, nullptr, &target, -degrees, nullptr, SDL_FLIP_NONE);
    }
}

void SdlGraphics::Present() {
    SDL_RenderPresent(renderer_);
}

Bitmap SdlGraphics::ReadPixels() {
    Bitmap picture(OutputSize());
    // In a window this belongs before Present, after which the back buffer's contents are
    // undefined.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture.pixels.data(),
                         picture.size.width * static_cast<int>(sizeof(Rgba)));
    return picture;
}

void SdlGraphics::SetDrawColor(Color color) {
    SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a));
}

/// A software renderer is tied to its surface, so the picture is a target texture, which can be replaced.
struct OffscreenGraphics::Canvas {
    // Members are destroyed in reverse order: the target first, then its renderer, then the
    // surface that the renderer draws on.
    SdlPtr<SDL_Surface> surface = SdlChecked(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGB888));
    SdlPtr<SDL_Renderer> renderer = SdlChecked(SDL_CreateSoftwareRenderer(surface.get()));
    SdlPtr<SDL_Texture> target;
    PixelSize targetSize;
};

OffscreenGraphics::OffscreenGraphics(PixelSize size)
    : SdlGraphics(nullptr), size_(size), canvas_(std::make_unique<Canvas>()) {
    // The canvas does not exist yet when the base class is constructed, so the base starts with
    // null and gets its renderer here.
    renderer_ = canvas_->renderer.get();
}

// Defaulted here, where Canvas is complete, because unique_ptr cannot delete an incomplete type.
OffscreenGraphics::~OffscreenGraphics() = default;

void OffscreenGraphics::Clear(Color color) {
    if (canvas_->targetSize != size_) {
        // Only the target is replaced, and the renderer that owns the other textures stays. If
        // creation throws, targetSize is still the old one and the next Clear tries again.
        canvas_->target = SdlChecked(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, size_.width, size_.height));
        canvas_->targetSize = size_;
        SDL_SetRenderTarget(renderer_, canvas_->target.get());
    }
    SdlGraphics::Clear(color);
}

}  // namespace vintaro
