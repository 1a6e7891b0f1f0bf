#include "localserver/http/limit_log.h"

#include "base/log.h"
#include "localserver/http/client_address.h"

namespace vintaro::localserver {

void LimitLog::Note(std::string_view limit, std::string_view address) {
    // As the limits count it, so that an IPv6 client cannot fill the log by changing its address within its /64.
    const std::string client = LimitKey(address);
    if (Due(limit, client)) Log::Warning("Server: limit \"{}\" refused or cut a request from {}", limit, client);
}

void LimitLog::NoteForAll(std::string_view limit) {
    // No client's key is empty.
    if (Due(limit, {})) Log::Warning("Server: limit \"{}\" refused or cut requests, whoever sent them", limit);
}

bool LimitLog::Due(std::string_view limit, std::string client) {
    const Clock::time_point now = now_();
    const std::lock_guard lock(mutex_);
    if (lastLogged_.size() >= kSweepAt) {
        std::erase_if(lastLogged_, [&](const auto& entry) { return now - entry.second >= kQuietTime; });
    }
    auto key = std::make_pair(std::string(limit), std::move(client));
    const auto found = lastLogged_.find(key);
    if (found != lastLogged_.end() && now - found->second < kQuietTime) return false;
    lastLogged_.insert_or_assign(std::move(key), now);
    return true;
}

std::size_t LimitLog::Entries() const {
    const std::lock_guard lock(mutex_);
    return lastLogged_.size();
}

}  // namespace vintaro::localserver
