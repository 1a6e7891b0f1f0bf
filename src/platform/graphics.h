// Drawing on the window or an off-screen picture, in real pixels from the top left.
#pragma once

#include <memory>
#include <optional>

#include "base/color.h"
#include "platform/bitmap.h"

namespace vintaro {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

enum class TextureFilter { Nearest, Linear };

/// Must not outlive the Graphics that made it.
class Texture {
public:
    virtual ~Texture() = default;

    virtual PixelSize Size() const = 0;
};

class Graphics {
public:
    virtual ~Graphics() = default;

    virtual PixelSize OutputSize() const = 0;
    /// The bitmap must not be empty.
    virtual std::unique_ptr<Texture> CreateTexture(const Bitmap& bitmap, TextureFilter filter) = 0;

    /// Begins a picture, without a clip.
    virtual void Clear(Color color) = 0;
    virtual void SetClip(std::optional<PixelRect> clip) = 0;
    virtual void Fill(PixelRect area, Color color) = 0;
    /// Fastest when `area` has the texture's size and nothing is turned. Turns anticlockwise about the centre.
    /// A stretched texture is clipped only to whole texels, so flat colours are better filled.
    virtual void Draw(const Texture& texture, PixelRect area, Color tint, float degrees) = 0;
    virtual void Present() = 0;

    /// What has been drawn since Clear.
    virtual Bitmap ReadPixels() = 0;
};

}  // namespace vintaro
