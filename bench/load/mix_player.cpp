#include "load/mix_player.h"

#include <array>
#include <stdexcept>
#include <vector>

#include <fmt/core.h>

namespace vintaro::test {
namespace {

using Kind = RequestKind;

/// How often a player looks for the code that it was mailed.
constexpr double kMailCheckSeconds = 0.01;
constexpr std::string_view kPassword = "correct horse battery";
/// A stored game of typical size.
constexpr std::size_t kGameBytes = 300;
constexpr std::int64_t kChangedAt = 1'900'000'000'000;
/// A large sync: as many games as the game sends at most in one request, some 2 MiB with their members.
constexpr int kLargeSyncGames = 500;
constexpr std::size_t kLargeGameBytes = 4000;

/// One pass of a player. The requests of one group depend on each other: after a failure the rest of its group is
/// left out, and counted nowhere. Players begin their passes at different groups, so that they do not all hash their
/// passwords at the same moment.
constexpr std::array kCycle{
    Kind::AnonymousRegister, Kind::ScorePush,   Kind::ScorePush, Kind::ScorePush, Kind::ScorePush, Kind::ScorePush,
    Kind::Register,          Kind::Verify,      Kind::Login,     Kind::Sync,      Kind::Sync,      Kind::Sync,
    Kind::LargeSync,         Kind::LibraryPull, Kind::ShareLink, Kind::OpenLink,
};

int GroupOf(Kind kind) {
    switch (kind) {
        case Kind::AnonymousRegister:
        case Kind::ScorePush:
            return 0;
        case Kind::ShareLink:
        case Kind::OpenLink:
            return 2;
        default:
            return 1;
    }
}

/// Where a pass can begin.
std::vector<std::size_t> GroupStarts() {
    std::vector<std::size_t> starts{0};
    for (std::size_t step = 1; step < kCycle.size(); ++step) {
        if (GroupOf(kCycle.at(step)) != GroupOf(kCycle.at(step - 1))) starts.push_back(step);
    }
    return starts;
}

Json Upsert(std::string_view id, std::string_view parent, bool isFolder, std::size_t contentBytes) {
    Json op = Json::Object({{"op_id", fmt::format("upsert {}", id)},
                            {"kind", "upsert_node"},
                            {"changed_at", kChangedAt},
                            {"node_id", id},
                            {"parent_id", parent},
                            {"name", id},
                            {"is_folder", isFolder}});
    if (!isFolder) op.Set("content", std::string(contentBytes, 'x'));
    return op;
}

Json LargeOperations() {
    Json ops = Json::Array();
    for (int game = 0; game < kLargeSyncGames; ++game) {
        ops.Push(Upsert(fmt::format("large {}", game), "folder", false, kLargeGameBytes));
    }
    return ops;
}

}  // namespace

LoadRequest Post(std::string path, const Json& body, std::string accessToken) {
    return {"POST", "/api/v1" + path, body.Dump(), std::move(accessToken)};
}

LoadRequest Register(const std::string& username) {
    return Post("/auth/register",
                Json::Object({{"username", username}, {"email", username + "@example.org"}, {"password", kPassword}}));
}

LoadRequest Login(const std::string& username, int device) {
    return Post(
        "/auth/login",
        Json::Object({{"login", username}, {"password", kPassword}, {"device_id", fmt::format("device-{}", device)}}));
}

std::optional<std::string> TokenIn(const LoadAnswer& answer) {
    const Json json = Json::TryParse(answer.body).value_or(Json());
    if (!answer.Ok() || !json["access_token"].IsString()) return std::nullopt;
    return json["access_token"].Text();
}

void AwaitCode(LoadClient& client, OutboxCodes& outbox, std::string address, double since,
               std::function<void(std::optional<std::string>)> then) {
    outbox.Collect();
    if (std::optional<std::string> code = outbox.CodeFor(address)) {
        then(std::move(code));
    } else if (client.Now() - since > static_cast<double>(LoadClient::kTimeoutMs) / 1000) {
        then(std::nullopt);
    } else {
        client.After(kMailCheckSeconds, [&client, &outbox, address = std::move(address), since,
                                         then = std::move(then)] { AwaitCode(client, outbox, address, since, then); });
    }
}

LoadRequest Verify(const std::string& code) {
    return Post("/auth/verify-email", Json::Object({{"token", code}}));
}

MixPlayer::MixPlayer(Level& level, int number)
    : level_(level), number_(number), firstStep_(GroupStarts().at(number % GroupStarts().size())) {
    if (number < 0 || number >= kMostPlayers) throw std::out_of_range("Too many players of the mix");
}

void MixPlayer::BeginCycle() {
    ++cycle_;
    step_ = 0;
    name_ = fmt::format("player{}x{}", number_, cycle_);
    Perform();
}

void MixPlayer::Perform() {
    if (level_.client.Now() >= level_.end) return;
    if (step_ == kCycle.size()) {
        BeginCycle();
        return;
    }
    const Kind kind = KindOfStep();
    if ((kind == Kind::LargeSync || kind == Kind::LibraryPull) && !LargePass()) {
        ++step_;
        Perform();
        return;
    }
    if (kind == Kind::Verify) {
        const double since = level_.client.Now();
        AwaitCode(level_.client, level_.outbox, name_ + "@example.org", since,
                  [this, since](std::optional<std::string> code) {
                      if (code) {
                          Send(Kind::Verify, Verify(*code));
                      } else {
                          level_.figures.Add(Kind::Verify, level_.client.Now() - since, false);
                          Advance(false);
                      }
                  });
        return;
    }
    Send(kind, RequestFor(kind));
}

LoadRequest MixPlayer::RequestFor(Kind kind) {
    const std::string installation = fmt::format("installation-{}", name_);
    switch (kind) {
        case Kind::AnonymousRegister:
            return Post("/anonymous/register",
                        Json::Object({{"installation_id", installation}, {"short_name", name_}}));
        case Kind::ScorePush:
            score_ += 10;
            return {"PUT", "/api/v1/anonymous/me/score",
                    Json::Object({{"installation_id", installation}, {"total_score", score_}}).Dump()};
        case Kind::Register:
            return Register(name_);
        case Kind::Login:
            return Login(name_, number_);
        case Kind::Sync:
            return Post("/users/me/sync", Json::Object({{"since_version", version_}, {"ops", SyncOperations()}}),
                        accessToken_);
        case Kind::LargeSync:
            return Post("/users/me/sync", Json::Object({{"since_version", version_}, {"ops", LargeOperations()}}),
                        accessToken_);
        case Kind::LibraryPull:
            return Post("/users/me/sync", Json::Object({{"since_version", 0}, {"ops", Json::Array()}}), accessToken_);
        case Kind::ShareLink:
            return Post(
                "/url-shorts",
                Json::Object({{"target", fmt::format("{}/vintaro/play/current?gl={}", level_.address, name_)}}));
        case Kind::OpenLink:
            return {"GET", "/api/v1/url-shorts/" + shortId_};
        default:
            throw std::logic_error("Not a request of the mix");
    }
}

/// The first pass of an account brings a folder, two games and a setting, the second a score, the third nothing.
Json MixPlayer::SyncOperations() const {
    const auto node = [](std::string_view id, std::string_view parent, bool isFolder) {
        return Upsert(id, parent, isFolder, kGameBytes);
    };
    if (syncPass_ == 0) {
        return Json::Array({
            node("folder", "", true),
            node("game 1", "folder", false),
            node("game 2", "folder", false),
            Json::Object({{"op_id", "sound"},
                          {"kind", "set_setting"},
                          {"changed_at", kChangedAt},
                          {"key", "sound"},
                          {"value", 50}}),
        });
    }
    if (syncPass_ == 1) return Json::Array({Json::Object({{"op_id", "score"}, {"kind", "add_score"}, {"delta", 10}})});
    return Json::Array();
}

bool MixPlayer::LargePass() const {
    return level_.largeEvery > 0 && (cycle_ + number_) % level_.largeEvery == 0;
}

Kind MixPlayer::KindOfStep() const {
    return kCycle.at((firstStep_ + step_) % kCycle.size());
}

void MixPlayer::Send(Kind kind, LoadRequest request) {
    level_.client.Send(cycle_ * kMostPlayers + number_, std::move(request), [this, kind](const LoadAnswer& answer) {
        const bool succeeded = answer.Ok() && Take(kind, answer);
        level_.figures.Add(kind, answer.seconds, succeeded, answer.status);
        Advance(succeeded);
    });
}

/// Keeps what later requests need; false when it is missing.
bool MixPlayer::Take(Kind kind, const LoadAnswer& answer) {
    const Json json = Json::TryParse(answer.body).value_or(Json());
    switch (kind) {
        case Kind::Login:
            accessToken_ = TokenIn(answer).value_or("");
            version_ = 0;
            syncPass_ = 0;
            return !accessToken_.empty();
        case Kind::Sync:
            ++syncPass_;
            version_ = json["version"].AsInt64().value_or(-1);
            return version_ >= 0;
        case Kind::LargeSync:
            version_ = json["version"].AsInt64().value_or(-1);
            return version_ >= 0 && json["applied"].AsInt64() == kLargeSyncGames;
        case Kind::LibraryPull:
            return json["nodes"].IsArray() && json["nodes"].Items().size() >= kLargeSyncGames;
        case Kind::ShareLink:
            shortId_ = json["short_id"].IsString() ? json["short_id"].Text() : "";
            return !shortId_.empty();
        default:
            return true;
    }
}

void MixPlayer::Advance(bool succeeded) {
    const int group = GroupOf(KindOfStep());
    ++step_;
    while (!succeeded && step_ < kCycle.size() && GroupOf(KindOfStep()) == group) ++step_;
    Perform();
}

}  // namespace vintaro::test
