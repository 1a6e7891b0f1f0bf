// Accounts and sync as the user state sees them: switches to set, and a record of what was handed over.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "settings/store/string_store.h"
#include "settings/user_conf_host.h"

namespace vintaro::test {

// Both switches are off until a test sets them. Settings, score and games keep the latest
// hand-over, while snapshots collects each one in call order. Trees are taken with Clone, so a
// test reads the tree as it stood at the call.
struct RecordingUserConfHost final : UserConfHost {
    struct Snapshot {
        int userId;
        StringStore tree;
        Json settings;
        int64_t changedAt;
    };

    bool HasSyncSession() const override { return hasSyncSession; }
    bool IsAnonymousActive() const override { return isAnonymous; }
    void RecordSettings(const std::string& settingsJson) override { settings = Json::Parse(settingsJson); }
    void RecordScore(int64_t totalScore) override { score = totalScore; }
    bool RecordUserGames(StringStore& tree) override {
        games = tree.Clone();
        return true;
    }
    void QueueSnapshot(int userId, const std::string& /*appCode*/, const StringStore& tree, const Json& object,
                       int64_t changedAt) override {
        snapshots.push_back({userId, tree.Clone(), object, changedAt});
    }

    bool hasSyncSession = false;
    bool isAnonymous = false;
    Json settings;
    // Stays at -1 until a score is handed over, which keeps "not called" apart from a total of 0.
    int64_t score = -1;
    StringStore games;
    std::vector<Snapshot> snapshots;
};

}  // namespace vintaro::test
