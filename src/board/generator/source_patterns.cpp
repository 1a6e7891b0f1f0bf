/*
 * Draws a few starting cells by rejection: a pattern, its placement and its values are drawn
 * together, and the whole draw is repeated until the result passes both tests. The pattern is
 * mirrored and turned about its own middle first and then moved into the grid. Values come from
 * the finite set itself or from the range in the settings. Nothing is kept between attempts except
 * the state of the random generator, so the order of the draws decides which puzzle a given
 * generator state yields.
 */
#include "board/generator/source_patterns.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <vector>

#include "base/random.h"
#include "board/grid/grid_links.h"
#include "board/grid/grid_transformer.h"

namespace vintaro {
namespace {

struct Pattern {
    // Tells how many entries of the array are real. In a pattern of three the fourth is a
    // zero-filled {0, 0}, which must not be read as a cell.
    size_t size;
    std::array<CellIndex, 4> points;

    std::span<const CellIndex> Points() const { return std::span(points).first(size); }
};

constexpr std::array kHexSourceGeoPatterns{
    Pattern{3, {{{0, 0}, {0, 1}, {1, 0}}}},         Pattern{3, {{{0, 0}, {0, 2}, {1, 0}}}},
    Pattern{3, {{{0, 1}, {0, 2}, {1, 0}}}},         Pattern{3, {{{0, 1}, {0, 3}, {1, 0}}}},
    Pattern{3, {{{0, 0}, {0, 2}, {2, 1}}}},         Pattern{3, {{{0, 1}, {0, 3}, {2, 0}}}},
    Pattern{4, {{{0, 0}, {1, 0}, {4, 1}, {5, 1}}}},
};

constexpr std::array kSquareSourceGeoPatterns{
    Pattern{3, {{{0, 0}, {1, 0}, {0, 1}}}}, Pattern{3, {{{0, 0}, {1, 0}, {0, 2}}}},
    Pattern{3, {{{0, 0}, {2, 0}, {0, 2}}}}, Pattern{3, {{{0, 0}, {1, 0}, {2, 2}}}},
    Pattern{3, {{{0, 0}, {2, 0}, {1, 1}}}}, Pattern{3, {{{1, 0}, {2, 0}, {0, 1}}}},
    Pattern{3, {{{1, 0}, {3, 0}, {0, 1}}}}, Pattern{3, {{{2, 0}, {3, 0}, {0, 2}}}},
    Pattern{3, {{{2, 0}, {4, 0}, {0, 2}}}}, Pattern{3, {{{0, 0}, {4, 0}, {2, 2}}}},
    Pattern{3, {{{3, 0}, {0, 1}, {1, 2}}}},
};

std::span<const CellIndex> DrawPattern(GridShape shape, Random& random) {
    std::span<const Pattern> patterns = kHexSourceGeoPatterns;
    if (shape == GridShape::Square) patterns = kSquareSourceGeoPatterns;
    // The span points into a table of static storage, so it stays valid after the return.
    return patterns[random.Range(0, static_cast<int>(patterns.size()))].Points();
}

// The middle of the bounding box, rounded to a cell by integer division. The hexagonal pattern of
// four cells spans columns 0 to 5 and rows 0 to 1, which gives {2, 0}. The points must not be
// empty.
CellIndex MiddleOf(std::span<const CellIndex> points) {
    const auto [left, right] = std::ranges::minmax(points, {}, &CellIndex::x);
    const auto [bottom, top] = std::ranges::minmax(points, {}, &CellIndex::y);
    return {(left.x + right.x) / 2, (bottom.y + top.y) / 2};
}

GridTransformer DrawPlacement(CellIndex middle, int level, const CellGrid& grid, Random& random) {
    const bool mirrored = random.Range(0, 2) == 0;
    // Higher levels allow more orientations: level 1 makes no turn or one, while level 3 makes up
    // to five, which covers all six on the hexagonal grid.
    const int turns = random.Range(0, 2 * level);
    GridTransformer placement(grid.Shape());
    if (mirrored) placement.AddTransformElement(GridTransformType::FlipAroundHorizontalAxis, middle);
    for (int turn = 0; turn < turns; ++turn)
        placement.AddTransformElement(GridTransformType::RotateAroundPoint, middle);
    // Has to come last, because the mirror axis and the centre of rotation are given in the
    // coordinates of the unmoved pattern. A hexagonal column has about half of HalfRowCount()
    // rows, so a quarter of it is near mid-height.
    placement.AddTransformElement(GridTransformType::MoveByVector,
                                  {grid.GetColumnCount() / 2, grid.HalfRowCount() / 4});
    return placement;
}

int DrawValue(const GameRequest& request, Random& random) {
    const NumberSystem& numbers = request.numbers;
    if (numbers.Set().IsFinite()) return numbers.Set().SampleRandom(random);
    const int lowest = request.settings.EffectiveMinSourceValue(numbers);
    const int highest = request.settings.EffectiveMaxSourceValue(numbers);
    // Both ends of the range can be drawn: for 1 to 9 the offset runs from 0 to 8.
    return lowest + random.Range(0, highest - lowest + 1);
}

/// A common factor would only scale the whole puzzle. Values may fall below the minimum of the settings by this.
void RemoveCommonFactor(CellList& sources) {
    // Zero is the neutral start, as gcd(0, n) is |n|. Values 4, 6 and 8 give 2 and become 2, 3 and
    // 4. If all values are zero the factor stays 0, and the test below prevents a division by it.
    int factor = 0;
    for (const CellValue& source : sources) factor = std::gcd(factor, source.value);
    if (factor <= 1) return;
    for (CellValue& source : sources) source.value /= factor;
}

CellList DrawSources(const GameRequest& request, const CellGrid& grid, Random& random) {
    const std::span<const CellIndex> pattern = DrawPattern(grid.Shape(), random);
    const GridTransformer placement = DrawPlacement(MiddleOf(pattern), request.level, grid, random);
    const int identity = request.numbers.Set().IdentityElement();

    CellList sources;
    // The first neutral element is kept and later ones are redrawn, so the possible values must
    // include another one besides it.
    bool hasIdentity = false;
    for (const CellIndex point : pattern) {
        int value = DrawValue(request, random);
        while (hasIdentity && value == identity) value = DrawValue(request, random);
        hasIdentity = hasIdentity || value == identity;
        const CellIndex position = placement.DoTransform(point);
        sources.push_back({position.x, position.y, value});
    }
    if (!request.numbers.Set().IsFinite()) RemoveCommonFactor(sources);
    return sources;
}

/// Two linked pairs at least, and not all on one line: there must be more than one way to begin.
bool CheckSourcePlausibility(const CellList& sources, GridShape shape) {
    std::vector<LinkValueType> links;
    // The start of the first link found, from which the last test looks for cells that it cannot
    // reach.
    CellIndex firstLinked;
    for (size_t i = 0; i < sources.size(); ++i) {
        for (size_t j = i + 1; j < sources.size(); ++j) {
            const LinkValueType link = GridLinks::GetLinkValueType(shape, sources[i].Index(), sources[j].Index());
            if (link == LinkValueType::None) continue;
            if (links.empty()) firstLinked = sources[i].Index();
            links.push_back(link);
        }
    }
    if (links.size() < 2) return false;

    const auto crosses = [&](LinkValueType link) {
        return !GridLinks::LinkValuesAreParallel(shape, links.front(), link);
    };
    // Accepts patterns whose links are all parallel but lie on separate lines. In {0, 0}, {1, 0},
    // {4, 1}, {5, 1} on the hexagonal grid both links point up-right, yet {4, 1} has no link to
    // {0, 0}.
    const auto standsApart = [&](const CellValue& source) {
        return source.Index() != firstLinked &&
               GridLinks::GetLinkValueType(shape, firstLinked, source.Index()) == LinkValueType::None;
    };
    return std::ranges::any_of(links, crosses) || std::ranges::any_of(sources, standsApart);
}

}  // namespace

CellList GenerateRandomSourceInCenter(const GameRequest& request, const CellGrid& grid, Random& random) {
    const auto isOnField = [&](const CellValue& source) { return grid.IndexExists(source.Index()); };
    // Turning and moving may push cells over the edge, and such a draw is discarded whole, not
    // clipped. The loop ends only with a draw that passes, so the grid needs room for at least one
    // placed pattern.
    while (true) {
        CellList sources = DrawSources(request, grid, random);
        if (CheckSourcePlausibility(sources, grid.Shape()) && std::ranges::all_of(sources, isOnField)) return sources;
    }
}

}  // namespace vintaro
