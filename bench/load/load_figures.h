// What a load run measured, by kind of request: how many, how many failed, and how long they took.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace vintaro::test {

enum class RequestKind {
    AnonymousRegister,
    ScorePush,
    Register,
    Verify,
    Login,
    Sync,
    LargeSync,
    LibraryPull,
    ShareLink,
    OpenLink,
    Health,
};

inline constexpr std::size_t kRequestKinds = 11;

/// Register and log in; the others hash none.
bool HashesPassword(RequestKind kind);

class Tally {
public:
    /// A failed request counts in the times too, so that failing fast cannot make a run look good. `status` is its
    /// answer's, 0 for none.
    void Add(double seconds, bool succeeded, int status = 0);
    void Merge(const Tally& other);

    std::size_t Count() const { return seconds_.size(); }
    std::size_t Succeeded() const { return Count() - failed_; }
    std::size_t Failed() const { return failed_; }
    /// How many failed with each status; a 2xx one is an answer that lacked what the next request needs.
    const std::map<int, std::size_t>& FailedStatuses() const { return failedStatuses_; }
    /// The nearest rank, in milliseconds; 0 for none.
    double PercentileMs(double percent) const;

private:
    std::vector<double> seconds_;
    std::size_t failed_ = 0;
    std::map<int, std::size_t> failedStatuses_;
};

class LoadFigures {
public:
    void Add(RequestKind kind, double seconds, bool succeeded, int status = 0) {
        Of(kind).Add(seconds, succeeded, status);
    }
    Tally& Of(RequestKind kind) { return kinds_.at(static_cast<std::size_t>(kind)); }
    /// All the requests that hash a password, or all that hash none.
    Tally Hashing(bool hashes) const;
    Tally All() const;

    /// A line for each kind that was sent, with the statuses of those that failed.
    void Print(std::FILE* to, std::string_view title) const;

private:
    std::array<Tally, kRequestKinds> kinds_;
};

}  // namespace vintaro::test
