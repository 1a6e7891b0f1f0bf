/*
 * Checks what happens when listeners, handles and tickets outlive or destroy what they depend on:
 * an event changed or deleted by its own handler, a weak handle whose target is gone, and a ticket
 * whose round has passed.
 */
#include "base/event.h"

#include <optional>

#include <gtest/gtest.h>

#include "base/ticket.h"
#include "support/log_capture.h"

namespace vintaro::test {
namespace {

TEST(Event, ToleratesChangesAndFailuresOfItsListenersWhileItFires) {
    const LogCapture log;
    Event<> event;
    std::string trace;
    std::optional<Trackable> owner(std::in_place);
    event.Listen([&] {
        trace += "first ";
        // The owner dies before its listener's turn, so "orphan" is skipped even in the round
        // already under way.
        owner.reset();
        // A listener added while firing waits for the next round. The second round adds another
        // one, which is why "added" appears once and not twice.
        event.Listen([&] { trace += "added "; });
        throw std::runtime_error("boom");
    });
    event.Listen(*owner, [&] { trace += "orphan "; });
    event.Listen([&] { trace += "last "; });

    event.Fire();
    EXPECT_EQ(trace, "first last ");
    EXPECT_TRUE(log.Contains("boom"));
    event.Fire();
    EXPECT_EQ(trace, "first last first last added ");
}

TEST(Event, MayBeDestroyedByItsOwnHandler) {
    auto event = std::make_unique<Event<int>>();
    int sum = 0;
    event->Listen([&](int value) {
        // The handler goes on using its captures after the event is gone. The second listener is
        // no longer called, so the sum is 5 and not 10.
        event.reset();
        sum += value;
    });
    event->Listen([&](int value) { sum += value; });
    event->Fire(5);
    EXPECT_EQ(sum, 5);
}

TEST(Weak, ThrowsInsteadOfDangling) {
    struct Row : Trackable {
        int height = 3;
    };
    auto row = std::make_unique<Row>();
    const Weak<Row> handle = *row;
    // The copy outlives the original and must not keep the handle alive, which tracks the original
    // alone.
    const Row copy = *row;
    EXPECT_EQ(handle->height, 3);
    row.reset();
    EXPECT_FALSE(handle);
    EXPECT_THROW(*handle, std::logic_error);
}

TEST(Ticket, GoesStaleWithANewRoundOrWithoutItsSource) {
    std::optional<TicketSource> source(std::in_place);
    const Ticket first = source->Current();
    const Ticket second = source->Renew();
    EXPECT_FALSE(first.IsCurrent());
    EXPECT_TRUE(second.IsCurrent());
    source.reset();
    EXPECT_FALSE(second.IsCurrent());
}

}  // namespace
}  // namespace vintaro::test
