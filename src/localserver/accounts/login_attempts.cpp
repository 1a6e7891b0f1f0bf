#include "localserver/accounts/login_attempts.h"

#include <algorithm>

namespace vintaro::localserver {
namespace {

constexpr std::size_t kLeastSweep = 1024;

}  // namespace

bool LoginAttempts::Admit(std::string_view account, std::string_view address, UnixMs now) {
    const std::lock_guard lock(mutex_);
    ForgetOld(now);
    Record& record = records_[{std::string(account), std::string(address)}];
    if (now < record.barredUntil) return false;

    std::erase_if(record.failures, [&](UnixMs failure) { return failure <= now - kWindow; });
    record.failures.push_back(now);
    if (record.failures.size() >= kMaxFailures) {
        record.failures.clear();
        record.barredUntil = now + kWindow;
    }
    return true;
}

void LoginAttempts::Forgive(std::string_view account, std::string_view address) {
    const std::lock_guard lock(mutex_);
    records_.erase(Key{account, address});
}

void LoginAttempts::ForgetOld(UnixMs now) {
    if (records_.size() < sweepAt_) return;
    std::erase_if(records_, [&](const auto& entry) {
        const Record& record = entry.second;
        return record.barredUntil <= now && (record.failures.empty() || record.failures.back() <= now - kWindow);
    });
    sweepAt_ = std::max(kLeastSweep, 2 * records_.size());
}

}  // namespace vintaro::localserver
