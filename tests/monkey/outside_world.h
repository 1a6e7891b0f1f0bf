// All that the monkey's game meets outside itself: a connection that comes and goes, other players, and the texts and
// links that people hand to it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/rules/game.h"
#include "monkey/dice.h"
#include "support/test_http.h"
#include "support/test_server.h"

namespace vintaro::test {

class OutsideWorld {
public:
    static constexpr std::string_view kAccount = "ann";

    /// The server knows kAccount and one more player, and each of them owns tournaments.
    explicit OutsideWorld(uint64_t seed);

    HttpFate FateOf(const HttpRequest& request);
    void ChangeConnection();
    void RestoreConnection() { connection_ = Connection::Good; }
    /// Displaces the game's session, unless the monkey has changed or deleted the account.
    void LogInElsewhere() const;

    /// The id of one that kAccount owns.
    int OwnTournament() { return dice_.Pick(accountsTournaments_); }

    /// What a sensible player would type into the input at that path.
    std::string FittingText(std::string_view inputPath);
    std::string HostileText();
    /// A link or record, now and then a damaged one.
    std::string SharedText();
    /// Among them is the solution of any task that came from a link or from the competition started last.
    std::vector<CellList> KnownSolutions(const Game& task) const;

    const std::shared_ptr<TestServer> server = std::make_shared<TestServer>();

private:
    enum class Connection { Good, Down, Stalling, Slow, Erratic };

    void FoundTournaments(const std::string& owner);
    HttpFate ErraticFate();
    std::string SoundSharedText();
    std::string Damage(std::string text);

    Dice dice_;
    Connection connection_ = Connection::Good;
    std::vector<std::string> inviteCodes_{"NOSUCH"};
    std::vector<int> accountsTournaments_;
    std::string shortLinkId_;
    int startedCompetition_ = 0;
};

}  // namespace vintaro::test
