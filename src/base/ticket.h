// Tells code that comes back from a wait whether the run or dialog opening it belongs to is still the current one.
//
//     const Ticket ticket = openings_.Current();
//     const ApiResult result = co_await Save();
//     if (!ticket.IsCurrent()) co_return;
#pragma once

#include <memory>

namespace vintaro {

class Ticket {
public:
    /// Never current.
    Ticket() = default;

    bool IsCurrent() const { return !round_.expired(); }

private:
    friend class TicketSource;
    explicit Ticket(const std::shared_ptr<char>& round) : round_(round) {}

    std::weak_ptr<char> round_;
};

/// Destroying the source makes its tickets stale too.
class TicketSource {
public:
    TicketSource() = default;
    TicketSource(const TicketSource&) = delete;
    TicketSource& operator=(const TicketSource&) = delete;

    Ticket Current() const { return Ticket(round_); }

    /// Makes every ticket handed out so far stale and returns one of the new round.
    Ticket Renew() {
        round_ = std::make_shared<char>();
        return Current();
    }

private:
    std::shared_ptr<char> round_ = std::make_shared<char>();
};

}  // namespace vintaro
