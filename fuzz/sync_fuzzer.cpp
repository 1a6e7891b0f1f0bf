// Three lines: an account's cache file, its queue file, and the server's answer. A session opens on the files, merges
// the answer and records a save; after a restart that save must still be there.
#include "base/text.h"
#include "fuzz_support.h"
#include "server/sync/user_sync_session.h"
#include "settings/user_conf.h"

namespace vintaro::test {
namespace {

constexpr int kUserId = 1;
constexpr std::string_view kAppCode = "vintaro";

// Run once under each runtime, before and after the restart, with the settings loaded before the
// session opens on them.
UserSyncSession& OpenSession() {
    UserConf::Instance().LoadGameSettings();
    return UserSyncSession::Open(UserConf::Instance(), kUserId, kAppCode, ImportLocalData::No);
}

// A JsonError, from the text or from its fields, only means that there is no answer. Any other
// exception escapes and ends the run as a finding.
std::optional<SyncResponseDto> ReadAnswer(std::string_view body) {
    try {
        return SyncResponseDto::FromJson(Json::Parse(body));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

void Merge(UserSyncSession& session, std::string_view body) {
    // The request is built and checked even when the answer turns out to be unreadable.
    // ApplyResponse gets this same request along with the answer.
    const SyncRequestDto request{.SinceVersion = session.SinceVersion(), .Ops = session.TakeBatch(2)};
    Require(Json::TryParse(request.ToJson().Dump()).has_value(), "a request is JSON");
    if (const std::optional<SyncResponseDto> answer = ReadAnswer(body)) session.ApplyResponse(*answer, request);
}

void Check(std::string_view input) {
    std::vector<std::string> lines = Split(input, "\n");
    // Makes it exactly three lines: missing ones become empty files or an empty answer, and any
    // beyond the third are dropped.
    lines.resize(3);
    TestPlatform& platform = FreshPlatform();
    {
        // The end of this block is the restart. The platform lives outside it, so the data folder
        // carries over to the second runtime; another FreshPlatform() there would empty it.
        const DeviceRuntime runtime(platform);
        const std::string folder = UserSyncStore(kUserId, kAppCode).Folder();
        // Both files must be in place before OpenSession, which is to find them as an earlier run
        // would have left them.
        WriteFileAtomically(JoinPath(folder, "cache.json"), lines[0]);
        WriteFileAtomically(JoinPath(folder, "pending_ops.json"), lines[1]);

        UserSyncSession& session = OpenSession();
        Merge(session, lines[2]);
        UserConf& conf = UserConf::Instance();
        conf.MyUserGames.Root.AddChild("saved", false).Content = "the saved game";
        session.RecordUserGames(conf.MyUserGames);
        session.RecordSettings(conf.GetGameSettingsJson());
        session.RecordScore(conf.GetTotalScoreValue() / 2);
    }
    const DeviceRuntime runtime(platform);
    OpenSession();
    Require(Contains(UserConf::Instance().GetUserGamesJson(), "the saved game"), "a save outlasts a restart");
}

}  // namespace
}  // namespace vintaro::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vintaro::test::Check(vintaro::test::AsText(data, size));
    return 0;
}
