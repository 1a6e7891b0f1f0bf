// Random library edits and wins through lost answers, outages and restarts. The model knows only paths: no ids, no
// operations and no queue.
#include <algorithm>

#include "client_fixture.h"
#include "server/anonymous_user_service.h"
#include "server/player_score.h"

namespace vintaro::test {
namespace {

// Plays 300 random steps on the real library and on a plain map of paths, and compares the two
// after each, so the first step that goes wrong is named. Edits change both sides alike, while
// weather, relaunches, reconnects and passing time touch the game alone and must leave the listing
// as it was. Once the faults are lifted, a reconnect has to empty the queue, and the server's
// nodes, turned back into paths, must give the same map. The score is kept beside it as a running
// sum.
constexpr std::string_view kFolder = "<folder>";
// Move holds it against the slashes in the new path of the moved item itself. What lies below a
// moved folder may end deeper.
constexpr int kMaxFolderDepth = 4;

/// Each path with its text, or with kFolder.
using Listing = std::map<std::string, std::string>;

// "A/B/x" gives "A/B", and a path without a slash gives the root.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string Below(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// The added slash keeps "AB" from counting as within "A". A path is within itself.
bool IsWithin(const std::string& path, const std::string& top) {
    return path == top || path.starts_with(top + "/");
}

void List(const StringStoreNode& folder, const std::string& path, Listing& listing) {
    for (const auto& node : folder.Children) {
        listing[Below(path, node->Name)] = node->Content.value_or(std::string(kFolder));
        List(*node, Below(path, node->Name), listing);
    }
}

Listing PlayersListing() {
    Listing listing;
    List(Library().Root, "", listing);
    return listing;
}

/// A live node below a deleted folder shows up under "?".
Listing ServersListing(const Json& answer) {
    std::map<std::string, Json> live;
    for (const Json& node : answer["nodes"].Items()) {
        if (node["deleted"] != Json(true)) live[node["node_id"].Text()] = node;
    }
    // Climbs from a node to the root through its parents: a file x in a top folder A becomes
    // "A/x". It is a std::function because a lambda cannot call itself by name.
    const std::function<std::string(const std::string&)> pathOf = [&](const std::string& id) -> std::string {
        if (id.empty()) return "";
        if (!live.contains(id)) return "?";
        return Below(pathOf(live.at(id)["parent_id"].Text()), live.at(id)["name"].Text());
    };
    Listing listing;
    for (const auto& [id, node] : live) {
        const std::string text = node["is_folder"] == Json(true) ? std::string(kFolder) : node["content"].Text();
        // emplace refuses a second node at the same path, which a plain assignment would hide by
        // overwriting the first.
        EXPECT_TRUE(listing.emplace(pathOf(id), text).second) << pathOf(id) << " is there twice";
    }
    return listing;
}

class RandomSync : public ::testing::TestWithParam<int> {
protected:
    void Act(int step) {
        // Rolls 0 to 99, and each branch gets the distance to the limit before it: 25 in 100 are
        // writes, 25 moves, 10 deletions, and the last 14 let time pass.
        const int roll = random.Range(0, 100);
        if (roll < 25) return Write(step);
        if (roll < 50) return Move();
        if (roll < 60) return Delete();
        if (roll < 68) return Win();
        if (roll < 78) return ChangeWeather();
        if (roll < 82) return game.Relaunch();
        if (roll < 86) return game.Await(UserPrefsSyncService::ReconnectRoutine());
        game.RunFor(random.Between(0, 3));
    }

    TestServer server;
    Installation game{server.Url(), static_cast<uint64_t>(GetParam())};
    // A generator apart from the game's, so the choice of steps does not shift with the numbers
    // that the game draws.
    Random random{static_cast<uint64_t>(GetParam())};
    Listing model;
    int64_t modelScore = 0;

private:
    /// Few names, so that the same paths are deleted and made again.
    std::string RandomName(bool folder) {
        // Folders are A to C and files x to z, so a file and a folder cannot claim the same path.
        return std::string(1, static_cast<char>((folder ? 'A' : 'x') + random.Range(0, 3)));
    }

    const std::string& RandomPath() {
        // Needs a model that is not empty, which Move and Delete check first. The reference points
        // into the model, so callers copy it before they change the map.
        return std::next(model.begin(), random.Range(0, static_cast<int>(model.size())))->first;
    }

    // The path must exist. The node leaves the tree with everything below it, and the caller has
    // to save the library afterwards.
    static std::unique_ptr<StringStoreNode> Detach(const std::string& path) {
        auto& siblings = Library().Find(ParentOf(path))->Children;
        const auto slot =
            std::ranges::find(siblings, Library().Find(path), [](const auto& node) { return node.get(); });
        std::unique_ptr<StringStoreNode> node = std::move(*slot);
        siblings.erase(slot);
        return node;
    }

    void Write(int step) {
        std::string folder;
        for (int depth = random.Range(0, kMaxFolderDepth); depth > 0; --depth) {
            folder = Below(folder, RandomName(true));
            // Saving a file also makes the folders above it, so the model lists them too.
            model[folder] = kFolder;
        }
        const std::string path = Below(folder, RandomName(false));
        model[path] = std::to_string(step);
        SaveFile(path, model[path]);
    }

    /// Also renames.
    void Move() {
        if (model.empty()) return;
        const std::string from = RandomPath();
        // The parent of an existing path is a folder that exists, or the root.
        const std::string folder = ParentOf(RandomPath());
        const std::string name = RandomName(model[from] == kFolder);
        const std::string to = Below(folder, name);
        // Skips a taken path, which includes the item's own, a folder moved into itself, and a
        // path that is too deep.
        if (model.contains(to) || IsWithin(folder, from) || std::ranges::count(to, '/') > kMaxFolderDepth) return;

        Listing moved;
        // Moving "A" to "B/C" turns "A/x" into "B/C/x", since the tail after the old path is kept.
        for (const auto& [path, text] : model)
            moved[IsWithin(path, from) ? to + path.substr(from.size()) : path] = text;
        model = std::move(moved);

        std::unique_ptr<StringStoreNode> node = Detach(from);
        node->Name = name;
        Library().Find(folder)->Children.push_back(std::move(node));
        UserConf::Instance().SaveUserGames();
    }

    void Delete() {
        if (model.empty()) return;
        const std::string top = RandomPath();
        std::erase_if(model, [&](const auto& entry) { return IsWithin(entry.first, top); });
        Detach(top);
        UserConf::Instance().SaveUserGames();
    }

    void Win() {
        const int points = random.Range(1, 50);
        modelScore += points;
        PlayerScore::AwardPoints(points);
    }

    void ChangeWeather() {
        const std::map<std::string, HttpFate> weathers[]{
            {},
            {{"/sync", HttpFate::Forward().After(2)}},
            {{"/sync", HttpFate::LoseAnswer()}},
            {{"/sync", HttpFate::Answer(503, "<html>")}},
            {{"", HttpFate::Fail()}},
        };
        // Replaces the former weather as a whole; the empty entry is fair weather.
        game.fates = weathers[random.Range(0, std::size(weathers))];
    }
};

TEST_P(RandomSync, ServerAndPlayerEndWithWhatWasEdited) {
    server.CreateAccount("ann");
    game.LogIn("ann");
    for (int step = 0; step < 300; ++step) {
        Act(step);
        ASSERT_EQ(PlayersListing(), model) << "after step " << step;
    }
    game.fates.clear();
    // The last steps may have left the session offline, where clearing the fates alone would send
    // nothing.
    game.Await(UserPrefsSyncService::ReconnectRoutine());

    ASSERT_EQ(UserSyncService::PendingCount(), 0);
    EXPECT_EQ(PlayersListing(), model);
    EXPECT_EQ(TotalScore(), modelScore);
    const Json everything = Json::Object(
        {{"device_id", AnonymousUserService::InstallationId()}, {"since_version", 0}, {"ops", Json::Array()}});
    const Json answer = server.Send("POST", "/users/me/sync?app=vintaro", everything, Session().AccessToken()).json;
    EXPECT_EQ(ServersListing(answer), model);
    EXPECT_EQ(answer["total_score"].AsInt64(), modelScore);
}

// The upper end is left out, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSync, ::testing::Range(1, 9));

}  // namespace
}  // namespace vintaro::test
