// Bounds what expanding one program may cost. A few lines of macros could otherwise fill the stack or the memory.
#pragma once

#include <cstddef>

namespace vintaro {

/// Each function throws TutorialParseError once its limit is passed.
class ExpansionBudget {
public:
    static constexpr size_t kMaxNesting = 256;
    static constexpr size_t kMaxNodes = 1'000'000;
    static constexpr size_t kMaxTextBytes = size_t{16} << 20;

    /// One level of nesting, for as long as it exists.
    class [[nodiscard]] Level {
    public:
        explicit Level(ExpansionBudget& budget);
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        ~Level() { --budget_.nesting_; }

    private:
        ExpansionBudget& budget_;
    };

    void SpendNode();
    void SpendText(size_t bytes);

private:
    size_t nesting_ = 0;
    size_t nodes_ = 0;
    size_t textBytes_ = 0;
};

}  // namespace vintaro
