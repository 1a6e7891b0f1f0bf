// Every picture is also checked for the words that it draws.
#include "scene/scene.h"
#include "support/scene_driver.h"
#include "support/scene_words.h"

namespace vintaro::test {
namespace {

const bool kChecksWords =
    AddPictureCheck("is worded wrongly for its language", [] { return MiswordedLabels(Scene::Get().Root()); });

}  // namespace
}  // namespace vintaro::test
