// Graphics through an SDL renderer: a window's, or a software one on a picture in memory.
#pragma once

#include "platform/graphics.h"

struct SDL_Renderer;

namespace vintaro {

class SdlGraphics : public Graphics {
public:
    explicit SdlGraphics(SDL_Renderer* renderer) : renderer_(renderer) {}

    PixelSize OutputSize() const override;
    std::unique_ptr<Texture> CreateTexture(const Bitmap& bitmap, TextureFilter filter) override;
    void Clear(Color color) override;
    void SetClip(std::optional<PixelRect> clip) override;
    void Fill(PixelRect area, Color color) override;
    void Draw(const Texture& texture, PixelRect area, Color tint, float degrees) override;
    void Present() override;
    Bitmap ReadPixels() override;

protected:
    SDL_Renderer* renderer_;

private:
    void SetDrawColor(Color color);

    /// SDL takes an empty clip for none at all.
    bool clipIsEmpty_ = false;
};

/// Needs no display. It can be resized as a window can, and its textures stay valid.
class OffscreenGraphics final : public SdlGraphics {
public:
    explicit OffscreenGraphics(PixelSize size);
    OffscreenGraphics(const OffscreenGraphics&) = delete;
    OffscreenGraphics& operator=(const OffscreenGraphics&) = delete;
    ~OffscreenGraphics() override;

    void Resize(PixelSize size) { size_ = size; }

    PixelSize OutputSize() const override { return size_; }
    void Clear(Color color) override;

private:
    struct Canvas;

    PixelSize size_;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace vintaro
