// The server below its floor of free disk or past its bound on the data folder: nothing new is stored, and all else
// goes on.
#include "localserver/storage/storage_room.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sched.h>
#include <sys/mount.h>

#include "base/bytes.h"
#include "base/files.h"
#include "localserver/server_test.h"

namespace vintaro::test {
namespace {

using localserver::BytesAt;

constexpr std::string_view kNoRoom = "The server has no room to store more";

class StorageRoom : public ServerTest {
protected:
    /// A PNG that the server takes, of about `bytes`: a built-in picture with padding after its end.
    std::string Picture(std::size_t bytes = 0) const {
        const Json images = ann.Get("/prize-images").json["items"];
        std::string png = server.SendText("GET", images.Items().front()["image_url"].Text()).body;
        return png.append(bytes > png.size() ? bytes - png.size() : 0, '\0');
    }
    ServerAnswer Upload(const std::string& png) const {
        return ann.Post("/prize-images", J("{{'name':'Mine','data_base64':'{}'}}", EncodeBase64(png)));
    }
    ServerAnswer Sync(std::string_view op) const {
        return ann.Post("/users/me/sync", J("{{'since_version':0,'ops':[{}]}}", op));
    }
    static std::string Upsert(int id, std::string_view content) {
        return fmt::format(
            "{{'op_id':'u{0}','kind':'upsert_node','node_id':'n{0}','name':'n{0}','content':'{1}',"
            "'changed_at':{0}}}",
            id, content);
    }
    static std::string Remove(int id) {
        return fmt::format("{{'op_id':'d{0}','kind':'delete_node','node_id':'n{0}','changed_at':{1}}}", id, id + 100);
    }

    Caller ann = Account("ann");
};

/// Each shortage in turn, with what must be refused and what must go on, and nothing stored lost.
TEST_F(StorageRoom, PastTheFloorOrTheBoundNothingNewIsStoredWhileDeletesAndLoginsWork) {
    const Caller guest = Anonymous("Guest");
    const std::string png = Picture();
    std::vector<std::string> pictures;
    for (int i = 0; i < 3; ++i) pictures.push_back("/prize-images/" + Upload(png).json["id"].Dump());
    for (int node = 1; node <= 3; ++node) ASSERT_TRUE(Sync(Upsert(node, "kept")).Ok());
    const Json tournament = ann.Post("/tournaments", J("{'name':'Club','prize_name':'Cup','prize_collectible_id':9,"
                                                       "'gen_task_count':1,'generation_mode':'manual'}"))
                                .json;
    const std::string club = "/tournaments/" + tournament["id"].Dump();
    const Json link = ann.Post("/url-shorts", J("{'target':'g=1'}")).json;
    ASSERT_TRUE(link["short_id"].IsString()) << link.Dump();

    struct Shortage {
        std::string_view limit;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const Shortage shortages[] = {
        {"free disk floor", [&] { server.SetFreeDisk((std::uint64_t{512} << 20) - 1); },
         [&] { server.SetFreeDisk(std::uint64_t{1} << 40); }},
        {"storage bound",
         [&] {
             server.Stop();
             server.SetMaxStorage(1);
             server.Start();
         },
         [&] {
             server.Stop();
             server.SetMaxStorage(std::nullopt);
             server.Start();
         }},
    };
    int round = 0;
    for (const Shortage& shortage : shortages) {
        ++round;
        shortage.begin();
        struct Storing {
            const Caller* caller;
            std::string path;
            Json body;
        };
        const Storing storing[] = {
            {&ann, "/users/me/sync", J("{{'since_version':0,'ops':[{}]}}", Upsert(10 + round, "new"))},
            {&ann, "/prize-images", J("{{'name':'More','data_base64':'{}'}}", EncodeBase64(png))},
            {&ann, "/url-shorts", J("{'target':'g=2'}")},
            {&ann, "/tournaments", J("{'name':'Other','prize_name':'Cup','prize_collectible_id':9}")},
            {&ann, club + "/competitions",
             J("{'title':'Mix','duration_hours':48,'tasks':[{'t':[[5,5,7]],'s':[[3,3,3],[4,4,4]],'gl':'tet'}]}")},
            {&guest, "/games/archive/solve",
             J("{'game_id':'g','task':{'t':[],'s':[]},'solution':{'sol':[]},'solution_value':1}")},
            {&nobody, "/anonymous/register", J("{'installation_id':'other','short_name':'Other'}")},
            {&nobody, "/auth/register", J("{'username':'bob','email':'bob@example.org','password':'12345678'}")},
        };
        for (const Storing& request : storing) {
            EXPECT_THAT(request.caller->Post(request.path, request.body), IsRefused(507, kNoRoom))
                << shortage.limit << " " << request.path;
        }
        EXPECT_EQ(log.Count(fmt::format("limit \"{}\" refused or cut requests, whoever sent them", shortage.limit)), 1);
        EXPECT_EQ(ann.Post("/url-shorts", J("{'target':'g=1'}")).json.Dump(), link.Dump())
            << "a known target stores nothing";

        const ServerAnswer removed = Sync(Remove(round));
        EXPECT_TRUE(removed.Ok()) << removed.body;
        EXPECT_EQ(removed.json["applied"], 1);
        EXPECT_TRUE(ann.Send("DELETE", pictures[round - 1]).Ok()) << shortage.limit;
        EXPECT_TRUE(ann.Send("PATCH", pictures[2], J("{'name':'Renamed'}")).Ok());
        EXPECT_TRUE(
            server.Send("POST", "/auth/login", J("{'login':'ann','password':'correct horse','device_id':'tab'}")).Ok());
        ann = Device("ann", "phone");
        EXPECT_TRUE(ann.Get("/users/me").Ok());
        shortage.end();
    }

    std::map<std::string, std::string> library;
    const ServerAnswer synced = Sync("");
    ASSERT_TRUE(synced.Ok()) << synced.body;
    for (const Json& node : synced.json["nodes"].Items()) library[node["node_id"].Text()] = node["content"].Dump();
    EXPECT_EQ(library, (std::map<std::string, std::string>{{"n1", "null"}, {"n2", "null"}, {"n3", "\"kept\""}}));
    EXPECT_EQ(ann.Get(club).json["tournament"]["name"], "Club");
    EXPECT_TRUE(Upload(png).Ok()) << "with room again, it stores";
    EXPECT_TRUE(
        nobody.Post("/auth/register", J("{'username':'bob','email':'bob@example.org','password':'12345678'}")).Ok());
}

/// The bytes below the data folder but those of the bodies and answers that wait, which are bounded apart.
std::uint64_t HeldBytes(const TestServer& server) {
    return BytesAt(server.DataFolder()) - BytesAt(JoinPath(server.DataFolder(), "bodies"));
}

/// All that the folder holds, as it grows: the database with its write-ahead log, and the picture files as a download
/// writes them, with the mail and all else that was there at the start.
TEST_F(StorageRoom, TheBoundCountsAllThatTheFolderHolds) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    const std::string png = Picture(kMiB);
    ASSERT_FALSE(server.Outbox().empty());
    server.Stop();
    const std::uint64_t bound = HeldBytes(server) + 6 * kMiB;
    server.SetMaxStorage(bound);
    server.Start();

    const std::string url = Upload(png).json["image_url"].Text();
    ASSERT_EQ(server.SendText("GET", url).body, png);
    ASSERT_TRUE(FileExists(JoinPath(JoinPath(server.DataFolder(), "pictures"), url.substr(url.rfind('/') + 1))));
    int uploads = 1;
    while (Upload(png).Ok()) ASSERT_LT(++uploads, 6);
    EXPECT_THAT(Upload(png), IsRefused(507, kNoRoom));
    // Refused once the count reached the bound: the last upload let in adds its pages twice, to the log and then to the
    // database, and a few of the tables'.
    EXPECT_LE(HeldBytes(server), bound + 2 * png.size() + 64 * 1024);
    EXPECT_GE(uploads, 2);
}

/// What the folder held at the start counts, wherever it lies, such as mail from a former run.
TEST_F(StorageRoom, WhatTheFolderHoldsAtTheStartCounts) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::string png = Picture();
    server.Stop();
    server.SetMaxStorage(HeldBytes(server) + kMiB);
    server.Start();
    EXPECT_TRUE(Upload(png).Ok());

    server.Stop();
    WriteFileAtomically(JoinPath(JoinPath(server.DataFolder(), "outbox"), "kept.txt"), std::string(kMiB, 'x'));
    server.Start();
    EXPECT_THAT(Upload(png), IsRefused(507, kNoRoom));
}

/// The floor counts the pages that the database's log holds beyond the end of its file as taken already, since its
/// next checkpoint writes them there at once: writes that each found room could otherwise take the disk that far
/// below the floor.
TEST_F(StorageRoom, TheFloorCountsWhatTheLogIsStillToWriteBack) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    const std::string png = Picture(kMiB);
    server.SetFreeDisk((std::uint64_t{512} << 20) + 2 * kMiB);
    // The log holds them until it reaches its checkpoint, at 1,000 pages of 4 KiB.
    EXPECT_TRUE(Upload(png).Ok());
    EXPECT_TRUE(Upload(png).Ok());
    EXPECT_THAT(Upload(png), IsRefused(507, kNoRoom));
    EXPECT_EQ(log.Count("limit \"free disk floor\" refused or cut requests, whoever sent them"), 1);
}

/// A sync refused for want of room, whose pages the database had begun to write to its log before it was refused,
/// leaves the folder as it found it, so that a refusal cannot take the folder far past its bound or the disk below
/// its floor.
TEST_F(StorageRoom, ARefusedSyncLeavesTheFolderAsItFoundIt) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    server.Stop();
    server.SetMaxStorage(HeldBytes(server));
    server.Start();
    const std::uint64_t before = HeldBytes(server);
    std::string ops;
    for (int node = 1; node <= 8; ++node) {
        ops += (ops.empty() ? "" : ",") + Upsert(node, std::string(kMiB, static_cast<char>('a' + node)));
    }
    EXPECT_THAT(Sync(ops), IsRefused(507, kNoRoom));
    EXPECT_LE(HeldBytes(server), before + 64 * 1024);
}

/// A download stores no picture file that would take the disk below its floor or the folder past its bound, and the
/// picture goes out from the database all the same.
TEST_F(StorageRoom, AReadStoresItsPictureOnlyWithinTheFloorAndTheBound) {
    const std::string png = Picture(std::size_t{1} << 20);
    const std::string url = Upload(png).json["image_url"].Text();
    const std::string file = JoinPath(JoinPath(server.DataFolder(), "pictures"), url.substr(url.rfind('/') + 1));
    const auto download = [&](std::string_view shortage) {
        const ServerAnswer answer = server.SendText("GET", url);
        EXPECT_EQ(answer.status, 200) << shortage;
        EXPECT_TRUE(answer.body == png) << shortage;
    };
    constexpr std::uint64_t kFloor = std::uint64_t{512} << 20;
    server.SetFreeDisk(kFloor + png.size() - 1);
    download("just above the floor");
    EXPECT_FALSE(FileExists(file));
    server.SetFreeDisk(kFloor - 1);
    download("below the floor");
    EXPECT_FALSE(FileExists(file));

    server.SetFreeDisk(std::uint64_t{1} << 40);
    server.Stop();
    server.SetMaxStorage(HeldBytes(server) + png.size() - 1);
    server.Start();
    download("just within the bound");
    EXPECT_FALSE(FileExists(file));

    server.Stop();
    server.SetMaxStorage(std::nullopt);
    server.Start();
    download("with room");
    EXPECT_TRUE(FileExists(file)) << "with room, the picture goes out from its file";
    EXPECT_EQ(log.Count("refused or cut requests"), 0) << "a read refuses nothing";
}

/// A real disk of a few MiB under the data folder, in a mount namespace of this process alone. Only root may make one,
/// so the test is skipped elsewhere.
class TinyDisk {
public:
    explicit TinyDisk(const std::string& folder) : folder_(folder) {
        mounted_ = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tinydisk", folder.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    TinyDisk(const TinyDisk&) = delete;
    ~TinyDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }

    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

TEST_F(StorageRoom, AReallyFullDiskAnswers507AndLogsItOnce) {
    server.Stop();
    const TinyDisk disk(server.DataFolder());
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs of our own here";
    server.Start();
    ann = Account("ann");
    const std::string png = Picture(std::size_t{1} << 20);

    std::vector<ServerAnswer> answers;
    for (int i = 0; i < 12; ++i) answers.push_back(Upload(png));
    const auto full =
        std::find_if(answers.begin(), answers.end(), [](const ServerAnswer& answer) { return !answer.Ok(); });
    ASSERT_NE(full, answers.begin());
    ASSERT_NE(full, answers.end()) << "the disk took twelve MiB";
    for (auto answer = full; answer != answers.end(); ++answer) EXPECT_THAT(*answer, IsRefused(507, kNoRoom));
    // A picture that has no file yet, and cannot be given one, goes out from the database.
    const std::string url = ann.Get("/prize-images").json["items"].Items().back()["image_url"].Text();
    const ServerAnswer picture = server.SendText("GET", url);
    EXPECT_EQ(picture.status, 200);
    EXPECT_TRUE(picture.body == png);

    // Through the limit log, which writes a full disk once a minute in all, in place of a line for each request.
    EXPECT_EQ(log.Count("limit \"disk full\" refused or cut requests, whoever sent them"), 1);
    EXPECT_EQ(log.Count("request failed"), 0);
    EXPECT_TRUE(ann.Get("/users/me").Ok()) << "what is stored can be read";
    server.Stop();
}

/// The errors of a disk that is really full, told apart from all others.
TEST(StorageRoomErrors, AFullDiskIsToldByItsErrorAndNoOther) {
    const TempDir folder;
    SQLite::Database sqlite(folder.PathOf("full.db"), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    sqlite.exec("CREATE TABLE t (x BLOB)");
    // As though the disk ended past the pages that it has.
    sqlite.exec("PRAGMA max_page_count = " + std::to_string(sqlite.execAndGet("PRAGMA page_count").getInt()));
    int failures = 0;
    for (const char* statement : {"INSERT INTO t VALUES (zeroblob(100000))", "INSERT INTO nowhere VALUES (1)"}) {
        try {
            sqlite.exec(statement);
        } catch (const SQLite::Exception& error) {
            ++failures;
            EXPECT_EQ(localserver::IsOutOfRoom(error), failures == 1) << error.what();
        }
    }
    EXPECT_EQ(failures, 2);

    EXPECT_TRUE(
        localserver::IsOutOfRoom(FileError("Cannot write", std::make_error_code(std::errc::no_space_on_device))));
    EXPECT_FALSE(
        localserver::IsOutOfRoom(FileError("Cannot write", std::make_error_code(std::errc::permission_denied))));
    EXPECT_FALSE(localserver::IsOutOfRoom(std::runtime_error("Cannot write: No space left on device")));
}

}  // namespace
}  // namespace vintaro::test
