/*
 * Limits logins by two kinds of tally, one for a subject paired with a device or address key, one
 * for the address key alone. TryAdmit checks both and reserves a pending place in each; the
 * Attempt it returns gives those places back through Settle once, as failed, succeeded or neither.
 * One mutex guards both maps, and old tallies are swept as new attempts arrive.
 */
#include "localserver/accounts/login_attempts.h"

#include <algorithm>

#include "localserver/http/client_address.h"
#include "localserver/http/limit_log.h"
#include "localserver/http/message.h"

namespace vintaro::localserver {
namespace {

constexpr std::size_t kLeastSweep = 1024;

}  // namespace

// Keeps a plain pointer to its owner, which must therefore outlive it. The time of admission, not
// of settling, later stamps the outcome.
LoginAttempts::Attempt::Attempt(LoginAttempts& owner, std::string subject, std::string counted, std::string client,
                                UnixMs now)
    : owner_(&owner),
      subject_(std::move(subject)),
      counted_(std::move(counted)),
      client_(std::move(client)),
      now_(now) {}

// The source loses its owner, so its destructor settles nothing and the pending places are given
// back just once.
LoginAttempts::Attempt::Attempt(Attempt&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      subject_(std::move(other.subject_)),
      counted_(std::move(other.counted_)),
      client_(std::move(other.client_)),
      now_(other.now_) {}

// Reached with an owner when neither outcome was reported, such as after an exception; the places
// are freed and nothing is counted.
LoginAttempts::Attempt::~Attempt() {
    if (owner_) owner_->Settle(*this, Outcome::None);
}

void LoginAttempts::Attempt::Failed() {
    if (owner_) owner_->Settle(*this, Outcome::Failed);
    owner_ = nullptr;
}

void LoginAttempts::Attempt::Succeeded() {
    if (owner_) owner_->Settle(*this, Outcome::Succeeded);
    owner_ = nullptr;
}

// A time exactly kWindow old is dropped here, and Idle likewise no longer counts it as recent.
void LoginAttempts::Tally::ForgetBefore(UnixMs now) {
    const auto old = [&](UnixMs time) { return time <= now - kWindow; };
    std::erase_if(failures, old);
    std::erase_if(successes, old);
}

bool LoginAttempts::Tally::Idle(UnixMs now) const {
    const auto recent = [&](UnixMs time) { return time > now - kWindow; };
    return pending == 0 && barredUntil <= now && std::none_of(failures.begin(), failures.end(), recent) &&
           std::none_of(successes.begin(), successes.end(), recent);
}

std::optional<LoginAttempts::Attempt> LoginAttempts::TryAdmit(std::string_view subject, std::string_view address,
                                                              UnixMs now, std::string_view device) {
    std::string client = LimitKey(address);
    // Never an address's key, which holds no space.
    std::string counted = device.empty() ? client : "device " + std::string(device);
    const char* limit = nullptr;
    {
        const std::lock_guard lock(mutex_);
        ForgetOld(now);
        // Looked up before anything is added, so that refused attempts add nothing.
        auto pair = pairs_.find(Key{subject, counted});
        if (pair != pairs_.end()) {
            Tally& tally = pair->second;
            tally.ForgetBefore(now);
            // Pending attempts count as if they had already failed or succeeded, so parallel ones
            // cannot overshoot: with kMaxFailures - 1 failures and one attempt pending, the next
            // is refused.
            if (now < tally.barredUntil || tally.failures.size() + tally.pending >= kMaxFailures ||
                tally.successes.size() + tally.pending >= kMaxSuccesses) {
                limit = "login attempts on one account";
            }
        }
        auto from = clients_.find(client);
        // A known device skips the address limit, though its own failures are still added to the
        // address's tally in Settle.
        if (!limit && device.empty() && from != clients_.end()) {
            from->second.ForgetBefore(now);
            if (from->second.failures.size() + from->second.pending >= kMaxAddressFailures) {
                limit = "failed logins per address";
            }
        }
        if (!limit) {
            // Reserved under the same lock as the checks, so that two threads cannot both take the
            // last place.
            ++pairs_[Key{subject, counted}].pending;
            ++clients_[client].pending;
        }
    }
    if (limit) {
        if (limitLog_) limitLog_->Note(limit, address);
        return std::nullopt;
    }
    return Attempt(*this, std::string(subject), std::move(counted), std::move(client), now);
}

LoginAttempts::Attempt LoginAttempts::Admit(std::string_view subject, std::string_view address, UnixMs now,
                                            std::string_view device) {
    std::optional<Attempt> attempt = TryAdmit(subject, address, now, device);
    if (!attempt) throw Refusal(Status::TooManyRequests, "Too many attempts");
    return std::move(*attempt);
}

void LoginAttempts::Settle(const Attempt& attempt, Outcome outcome) {
    const std::lock_guard lock(mutex_);
    // Neither is swept while it has an attempt pending.
    Tally& pair = pairs_.at(Key{attempt.subject_, attempt.counted_});
    Tally& from = clients_.at(attempt.client_);
    --pair.pending;
    --from.pending;
    // Success clears the pair's failures and bar but not the address's failures, so logging in to
    // one account does not reset the count for others.
    if (outcome == Outcome::Succeeded) {
        pair.failures.clear();
        pair.barredUntil = 0;
        pair.successes.push_back(attempt.now_);
    }
    if (outcome != Outcome::Failed) return;
    from.failures.push_back(attempt.now_);
    pair.failures.push_back(attempt.now_);
    // The bar replaces the failures that led to it: once it ends, the pair starts again from zero.
    if (pair.failures.size() >= kMaxFailures) {
        pair.failures.clear();
        pair.barredUntil = attempt.now_ + kWindow;
    }
}

// The caller holds mutex_. The threshold follows what is left after a sweep, so full scans stay
// rare: 3000 entries left put the next one at 6000, while 100 left put it at 1024.
void LoginAttempts::ForgetOld(UnixMs now) {
    if (pairs_.size() + clients_.size() < sweepAt_) return;
    std::erase_if(pairs_, [&](const auto& entry) { return entry.second.Idle(now); });
    std::erase_if(clients_, [&](const auto& entry) { return entry.second.Idle(now); });
    sweepAt_ = std::max(kLeastSweep, 2 * (pairs_.size() + clients_.size()));
}

}  // namespace vintaro::localserver
