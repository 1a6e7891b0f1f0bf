#include "load/load_figures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/core.h>

namespace vintaro::test {
namespace {

constexpr std::array<std::string_view, kRequestKinds> kKindNames{
    "anonymous registration", "score push",    "register",   "verify",    "log in",  "sync pass",
    "sync of 2 MiB",          "whole library", "share link", "open link", "/health",
};

}  // namespace

bool HashesPassword(RequestKind kind) {
    return kind == RequestKind::Register || kind == RequestKind::Login;
}

void Tally::Add(double seconds, bool succeeded, int status) {
    seconds_.push_back(seconds);
    if (succeeded) return;
    ++failed_;
    ++failedStatuses_[status];
}

void Tally::Merge(const Tally& other) {
    seconds_.insert(seconds_.end(), other.seconds_.begin(), other.seconds_.end());
    failed_ += other.failed_;
    for (const auto& [status, count] : other.failedStatuses_) failedStatuses_[status] += count;
}

double Tally::PercentileMs(double percent) const {
    if (seconds_.empty()) return 0;
    std::vector<double> sorted = seconds_;
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100 * static_cast<double>(sorted.size())));
    const auto nth = sorted.begin() + static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(rank, 1, sorted.size()) - 1);
    std::nth_element(sorted.begin(), nth, sorted.end());
    return *nth * 1000;
}

Tally LoadFigures::Hashing(bool hashes) const {
    Tally group;
    for (std::size_t kind = 0; kind < kRequestKinds; ++kind) {
        if (HashesPassword(static_cast<RequestKind>(kind)) == hashes) group.Merge(kinds_[kind]);
    }
    return group;
}

Tally LoadFigures::All() const {
    Tally all = Hashing(true);
    all.Merge(Hashing(false));
    return all;
}

void LoadFigures::Print(std::FILE* to, std::string_view title) const {
    fmt::print(to, "{}\n  {:<24}{:>9}{:>8}{:>10}{:>10}{:>10}  failed with\n", title, "request", "sent", "failed",
               "p50 ms", "p99 ms", "max ms");
    for (std::size_t kind = 0; kind < kRequestKinds; ++kind) {
        const Tally& tally = kinds_[kind];
        if (tally.Count() == 0) continue;
        std::string statuses;
        for (const auto& [status, count] : tally.FailedStatuses()) statuses += fmt::format(" {} × {}", count, status);
        fmt::print(to, "  {:<24}{:>9}{:>8}{:>10.0f}{:>10.0f}{:>10.0f} {}\n", kKindNames[kind], tally.Count(),
                   tally.Failed(), tally.PercentileMs(50), tally.PercentileMs(99), tally.PercentileMs(100), statuses);
    }
    std::fflush(to);
}

}  // namespace vintaro::test
