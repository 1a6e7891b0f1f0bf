// The words of a scene as they are drawn: no English where the language has words of its own, and the spaces that
// French and German put before some signs, which a text glued together in code loses.
#pragma once

#include <string>
#include <vector>

namespace vintaro {
class SceneObject;
}

namespace vintaro::test {

/// The shown labels below `root` whose words are wrong for the game's language, each with what is wrong.
std::vector<std::string> MiswordedLabels(const SceneObject& root);

}  // namespace vintaro::test
