/*
 * Plays a few rockets in an endless loop, working out the place and opacity of their sparks from
 * the time since launch. Show builds the sparks on first use, staggers the launches and runs one
 * Tick; Tick then relaunches a rocket whose cycle is over and hands its age to Animate. Launch
 * fixes what holds for a whole flight, the burst point and the colour. Hide only switches the
 * object off, so the sparks are kept for the next Show.
 */
#include "play/end_of_game/firework.h"

#include <array>
#include <cmath>
#include <numbers>

#include "base/numeric.h"
#include "base/runtime.h"
#include "play/field/draw_order.h"
#include "play/field/field_view.h"
#include "scene/scene_object.h"
#include "scene/world.h"

namespace vintaro {

namespace {

constexpr int kRocketCount = 4;
constexpr float kRiseSeconds = 0.35F;
constexpr float kBurstSeconds = 1.35F;
constexpr float kCycleSeconds = kRiseSeconds + kBurstSeconds;
constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
/// How far the sparks have fallen when they go out.
constexpr float kFall = 0.8F;
/// The share of the burst during which they fade.
constexpr float kFadeShare = 0.4F;

/// A burst is made of rings, so that its rays taper towards the middle. A spark never changes its size, and is
/// therefore rasterised only once.
struct Ring {
    float radius;
    float sparkSize;
};
constexpr std::array kRings{Ring{2.1F, 0.46F}, Ring{1.6F, 0.33F}, Ring{1.15F, 0.22F}};
constexpr int kRays = 14;

/// Deep colours: the board is nearly white.
constexpr std::array kColors{Color::FromHex(0xFF2D87), Color::FromHex(0xFFA600), Color::FromHex(0x1E6BFF),
                             Color::FromHex(0xFF4A1C), Color::FromHex(0x9B30FF)};

Vec2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

float EaseOut(float progress) {
    const float left = 1 - Clamp01(progress);
    return 1 - left * left * left;
}

}  // namespace

Firework::Firework(SceneObject& object, const FieldView& field) : Component(object), field_(field) {}

void Firework::Show(CellIndex cell) {
    if (rockets_.empty()) Build();
    cell_ = cell;
    double launchSeconds = Now::Seconds();
    for (Rocket& rocket : rockets_) {
        Launch(rocket, launchSeconds);
        // Launches are spread evenly over one cycle, 1.7 / 4 = 0.425 seconds apart. Later rockets
        // thus start with a negative age, and Animate keeps their sparks disabled until it reaches
        // zero.
        launchSeconds += kCycleSeconds / kRocketCount;
    }
    Object().SetActive(true);
    Tick();
}

void Firework::Hide() {
    Object().SetActive(false);
}

void Firework::Tick() {
    const float cellWidth = field_.CellScale().x;
    Object().SetLocalPosition(field_.CellCenter(cell_)).SetLocalScale({cellWidth, cellWidth});

    for (Rocket& rocket : rockets_) {
        const double age = Now::Seconds() - rocket.launchSeconds;
        // The remainder keeps the rockets evenly spaced even after a long pause: an age of 3.5
        // seconds spans two cycles of 1.7, so the new launch is dated 0.1 seconds back.
        if (age >= kCycleSeconds) Launch(rocket, Now::Seconds() - std::fmod(age, kCycleSeconds));
        Animate(rocket, static_cast<float>(Now::Seconds() - rocket.launchSeconds));
    }
}

void Firework::Build() {
    const Sprite picture = Sprite::Load("PlayField/spark");
    rockets_.resize(kRocketCount);
    for (Rocket& rocket : rockets_) {
        for (const Ring& ring : kRings) {
            for (int ray = 0; ray < kRays; ++ray) {
                SceneObject& spark = Object().AddChild("Spark").SetLocalScale({ring.sparkSize, ring.sparkSize});
                rocket.sparks.push_back(
                    {.sprite = &spark.Add<WorldSprite>(picture, DrawOrder::kFirework),
                     .reach = Direction(kFullTurn * static_cast<float>(ray) / kRays) * ring.radius});
            }
        }
    }
}

void Firework::Launch(Rocket& rocket, double atSeconds) {
    // Successive rockets go to different sides.
    const float turn = 0.4F * static_cast<float>(launches_) + random_.Between(0, 0.15F);
    rocket.launchSeconds = atSeconds;
    // The burst starts higher than its aim by kFall, since Animate lowers it by that much before
    // it ends.
    rocket.burstAt = Direction(kFullTurn * turn) * random_.Between(1.2F, 2.2F) + Vec2{0, kFall};
    const Color color = kColors[launches_++ % kColors.size()];
    for (const Spark& spark : rocket.sparks) spark.sprite->SetColor(color);
}

void Firework::Animate(const Rocket& rocket, float age) {
    // Stays 0 during the rise, so the sparks travel as one point and spread only once the rocket
    // has arrived.
    const float burst = Clamp01((age - kRiseSeconds) / kBurstSeconds);
    const Vec2 center = rocket.burstAt * EaseOut(age / kRiseSeconds) - Vec2{0, kFall * burst * burst};
    // Opaque until the burst is 0.6 done, half faded at 0.8 and gone at 1, so the jump back to the
    // next launch is not seen.
    const float alpha = Clamp01((1 - burst) / kFadeShare);
    for (const Spark& spark : rocket.sparks) {
        spark.sprite->SetEnabled(age >= 0);
        spark.sprite->SetColor(spark.sprite->GetColor().WithAlpha(alpha));
        spark.sprite->Object().SetLocalPosition(center + spark.reach * EaseOut(burst));
    }
}

}  // namespace vintaro
