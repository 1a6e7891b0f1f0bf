// The times that the documents promise players and operators, which the tests of the code compute from the code's own.
#include <gmock/gmock.h>

#include "server/auth_session.h"
#include "server/halden_api_config.h"
#include "support/documents.h"

namespace vintaro::test {
namespace {

using testing::HasSubstr;

TEST(DocumentedTimes, AnAnswerIsAwaitedAsLongAsTheProxyIsToldToWait) {
    const std::string manual = DocumentText(VINTARO_SOURCE_FOLDER, "docs/server.md");
    const int seconds = HaldenAPIConfig::DefaultTimeoutSeconds;
    EXPECT_THAT(manual, HasSubstr(fmt::format("The game gives up on an answer after {} s.", seconds)));
    EXPECT_THAT(manual, HasSubstr(fmt::format("proxy_read_timeout {}s;", seconds)));
    EXPECT_EQ(HaldenAPIConfig::LoadFromResources().timeoutSeconds.value_or(seconds), seconds)
        << "the game as shipped waits no other time";
}

TEST(DocumentedTimes, ALoginThatCannotBeStoredIsTriedAgainAsOftenAsTheReadmeSays) {
    EXPECT_THAT(
        DocumentText(VINTARO_SOURCE_FOLDER, "README.md"),
        HasSubstr(fmt::format("the game tries to store it again every {:g} s.", AuthSession::StoreRetrySeconds)));
}

}  // namespace
}  // namespace vintaro::test
