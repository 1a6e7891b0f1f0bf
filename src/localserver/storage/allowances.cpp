/*
 * Keeps, per allowance and client address, how many requests and bytes are left, and refuses a
 * request that would overdraw either. Both SpendAllowance forms take the address and the time from
 * their call and go through one helper to the site's AddressAllowances, whose map is touched only
 * under its mutex. No timer refills anything: an entry holds the figures as of its last use, and
 * At works them forward when it is next looked at.
 */
#include "localserver/storage/allowances.h"

#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include "localserver/http/client_address.h"
#include "localserver/router.h"

namespace vintaro::localserver {

// The elapsed share of `refill` is given back, up to the allowance. With 60 requests an hour and
// 10 left, six minutes give a share of 0.1, so 6 more and 16 in all. A refill of 0 fills up at
// once.
AddressAllowances::Left AddressAllowances::Left::At(UnixMs now) const {
    // A clock set back refills nothing.
    const double share =
        allowance.refill > 0 ? static_cast<double>(std::max<UnixMs>(0, now - at)) / allowance.refill : 1;
    Left left = *this;
    left.requests = std::min<double>(allowance.requests, requests + share * allowance.requests);
    left.bytes =
        std::min<double>(static_cast<double>(allowance.bytes), bytes + share * static_cast<double>(allowance.bytes));
    // Never moves back, or a clock set back and then forward would refill the same stretch twice.
    left.at = std::max(at, now);
    return left;
}

// A full entry equals the fresh one that Spend would create, so dropping it changes no answer.
bool AddressAllowances::Left::IsFull() const {
    return requests >= allowance.requests && bytes >= static_cast<double>(allowance.bytes);
}

Spent AddressAllowances::Spend(const Allowance& allowance, std::string_view key, std::int64_t bytes, UnixMs now) {
    const std::lock_guard lock(mutex_);
    std::string entry = fmt::format("{}\n{}", allowance.name, key);
    auto found = left_.find(entry);
    if (found == left_.end()) {
        if (left_.size() >= kMaxEntries) MakeRoom(now);
        const Left fresh{allowance, static_cast<double>(allowance.requests), static_cast<double>(allowance.bytes), now};
        found = left_.emplace(std::move(entry), fresh).first;
    }
    Left& left = found->second;
    left.allowance = allowance;
    // The refill is kept even when the request is then refused, but a refusal takes nothing.
    left = left.At(now);
    if (left.requests < 1) return Spent::TooOften;
    if (left.bytes < static_cast<double>(bytes)) return Spent::TooMuch;
    left.requests -= 1;
    left.bytes -= static_cast<double>(bytes);
    return Spent::Yes;
}

std::size_t AddressAllowances::Entries() const {
    const std::lock_guard lock(mutex_);
    return left_.size();
}

/// Frees an eighth at least, so that a flood of new addresses sweeps once in so many requests.
void AddressAllowances::MakeRoom(UnixMs now) {
    std::erase_if(left_, [&](const auto& entry) { return entry.second.At(now).IsFull(); });
    // 65536 less an eighth is 57344. If no entry is full, the 8192 longest untouched go.
    const std::size_t target = kMaxEntries - kMaxEntries / 8;
    if (left_.size() <= target) return;

    using Entry = decltype(left_)::iterator;
    std::vector<Entry> entries;
    entries.reserve(left_.size());
    for (auto entry = left_.begin(); entry != left_.end(); ++entry) entries.push_back(entry);
    const auto cut = entries.begin() + static_cast<std::ptrdiff_t>(left_.size() - target);
    // Puts the oldest entries before `cut` without sorting the rest. Erasing from a map leaves the
    // other iterators valid, so the loop below may use them.
    std::nth_element(entries.begin(), cut, entries.end(), [](Entry a, Entry b) { return a->second.at < b->second.at; });
    for (auto entry = entries.begin(); entry != cut; ++entry) left_.erase(*entry);
}

namespace {

void Spend(const Request& request, const Site& site, UnixMs now, const Allowance& allowance, std::size_t bytes) {
    const std::string key = LimitKey(request.clientAddress);
    const Spent spent = site.allowances->Spend(allowance, key, static_cast<std::int64_t>(bytes), now);
    if (spent == Spent::Yes) return;
    if (site.limitLog != nullptr) site.limitLog->Note(allowance.name, request.clientAddress);
    if (spent == Spent::TooOften) throw Refusal(Status::TooManyRequests, "Too many requests from your address");
    throw Refusal(Status::TooManyRequests, "Too much from your address");
}

}  // namespace

void SpendAllowance(const Call& call, const Allowance& allowance, std::size_t bytes) {
    Spend(call.request, call.site, call.now, allowance, bytes);
}

void SpendAllowance(const Outside& call, const Allowance& allowance, std::size_t bytes) {
    Spend(call.request, call.site, call.Now(), allowance, bytes);
}

}  // namespace vintaro::localserver
