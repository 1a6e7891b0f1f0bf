/*
 * Wraps the font in a struct whose construction opens it, as Runtime::Service needs a type.
 */
#include "scene/internal/typeface.h"

#include "base/runtime.h"

namespace vintaro::detail {

namespace {

struct OpenFont {
    std::unique_ptr<Font> font = Font::Open();
};

}  // namespace

Font& Typeface() {
    return *Runtime::Service<OpenFont>().font;
}

}  // namespace vintaro::detail
