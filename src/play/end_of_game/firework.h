// Rockets that rise from a cell of the board and burst around it, for as long as the firework's object is shown.
#pragma once

#include <vector>

#include "base/geometry.h"
#include "base/random.h"
#include "board/grid/cell_index.h"
#include "scene/component.h"

namespace vintaro {

class FieldView;
class WorldSprite;

class Firework final : public Component {
public:
    /// The object must be a child of the field's, and hidden.
    Firework(SceneObject& object, const FieldView& field);

    void Show(CellIndex cell);
    void Hide();

private:
    /// Lengths are cell widths, from the cell that the rockets rise from.
    struct Spark {
        WorldSprite* sprite;
        /// How far it flies from the burst.
        Vec2 reach;
    };
    struct Rocket {
        double launchSeconds = 0;
        Vec2 burstAt;
        std::vector<Spark> sparks;
    };

    void Tick() override;

    void Build();
    void Launch(Rocket& rocket, double atSeconds);
    static void Animate(const Rocket& rocket, float age);

    const FieldView& field_;
    CellIndex cell_;
    std::vector<Rocket> rockets_;
    int launches_ = 0;
    /// Its own, so that how long a player watches has no bearing on the next puzzle.
    Random random_{1};
};

}  // namespace vintaro
