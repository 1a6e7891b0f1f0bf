// A picture for images and world sprites: a cheap, shared handle that is drawn sharply at any size.
#pragma once

#include <memory>
#include <string_view>

#include "base/geometry.h"
#include "platform/bitmap.h"

namespace vintaro {

/// How a picture is enlarged. Crisp keeps the edges of its pixels, as a QR code needs.
enum class Scaling { Smooth, Crisp };

/// The pivot is the centre. A default-constructed sprite is empty.
class Sprite {
public:
    Sprite() = default;

    /// A resource picture such as "PlayField/target", cached for the life of the Runtime. Empty when it is missing.
    static Sprite Load(std::string_view resourcePath);
    /// From the bytes of a PNG, JPEG or SVG. Empty when they are none of these.
    static Sprite Decode(std::string_view bytes);
    static Sprite FromBitmap(Bitmap bitmap, Scaling scaling = Scaling::Smooth);

    explicit operator bool() const { return source_ != nullptr; }
    bool operator==(const Sprite&) const = default;

    /// In its own pixels.
    PixelSize Size() const;
    /// In world units at scale 1: the longer side is 1.
    Vec2 WorldSize() const;
    /// The picture stretched to a size.
    Bitmap Render(PixelSize size) const;
    /// Is shared by all copies and expires with the last, for caches.
    std::weak_ptr<const void> Identity() const;

private:
    struct Source;
    explicit Sprite(std::shared_ptr<const Source> source) : source_(std::move(source)) {}

    std::shared_ptr<const Source> source_;
};

}  // namespace vintaro
