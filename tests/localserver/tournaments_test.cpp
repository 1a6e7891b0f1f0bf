/*
 * Plays the server's tournaments through its API, from the calendar that cuts them into periods to
 * the award at the end, and checks who may see, manage or join them and what becomes of prize
 * pictures. A player finds a competition in the mailbox, starts it and solves its games in order;
 * the right rows come from the test server or are written out in the test. Moving the server's
 * clock ends one period and opens the next. State builds up on the server within a test, so later
 * steps depend on earlier ones.
 */
#include <filesystem>

#include "base/bytes.h"
#include "base/files.h"
#include "localserver/http/listener.h"
#include "localserver/server_test.h"
#include "localserver/tournaments/periods.h"

namespace vintaro::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The static helpers need just the caller they are given. The shorter Solve, and Win through it,
// ask the fixture's server for the right solution.
class ServerTournaments : public ServerTest {
protected:
    static Json Mailbox(const Caller& player) { return player.Get("/competitions/active").json["items"]; }
    static Json Awards(const Caller& player) { return player.Get("/collectibles").json["items"]; }
    // Takes the last item, so the mailbox must not be empty. Tests with a club rely on the club's
    // competition standing after the daily one.
    static int64_t NewestCompetition(const Caller& player) {
        return Mailbox(player).Items().back()["id"].AsInt64().value();
    }

    static ServerAnswer Act(const Caller& player, int64_t competition, std::string_view action) {
        return player.Post(fmt::format("/competitions/{}/{}", competition, action));
    }
    // Takes the rows from the test, for wrong solutions and for hand-made tasks.
    static ServerAnswer Solve(const Caller& player, int64_t competition, int seq, const Json& rows) {
        return player.Post(fmt::format("/competitions/{}/games/{}/solve", competition, seq),
                           J("{{'solution':{{'sol':{}}}}}", rows.Dump()));
    }
    ServerAnswer Solve(const Caller& player, int64_t competition, int seq) {
        return Solve(player, competition, seq, server.SolutionOf(competition, seq));
    }
    /// Returns the answer to the last solve.
    Json Win(const Caller& player, int64_t competition) {
        // Starting also resumes: the answer names the next unsolved game, so Win finishes a
        // competition that is half played. A refused request has no next_seq, which ends the loop;
        // the caller's own check then fails on the returned answer.
        Json answer = Act(player, competition, "start").json;
        while (answer.Has("next_seq") && answer["completed"] != true) {
            answer = Solve(player, competition, answer["next_seq"].AsInt().value()).json;
        }
        return answer;
    }

    static ServerAnswer TryCreate(const Caller& owner, std::string_view members) {
        // One task makes the shortest possible competition, and prize 9 is the one a later test
        // sees awarded as "cup".
        Json draft = J("{'name':'Club','prize_name':'Club cup','prize_collectible_id':9,'gen_task_count':1}");
        const Json changes = J("{{{}}}", members);
        // Members passed in replace those of the draft or add to it: "'prize_name':' '" blanks the
        // prize name and leaves the rest usable, so a refusal can be put down to that one change.
        for (const auto& [name, value] : changes.Members()) draft.Set(name, value);
        return owner.Post("/tournaments", draft);
    }
    /// Returns the tournament's path.
    static std::string Create(const Caller& owner, std::string_view members = "") {
        const ServerAnswer answer = TryCreate(owner, members);
        EXPECT_TRUE(answer.Ok()) << answer.body;
        return "/tournaments/" + answer.json["id"].Dump();
    }
    // Has to be asked of the owner, since other members get null for the code. It holds the code
    // of this moment; once the owner makes a new one, an invitation kept from before no longer
    // works.
    static Json Invitation(const Caller& owner, const std::string& tournament) {
        return Json::Object({{"code", owner.Get(tournament).json["tournament"]["invite_code"]}});
    }
    static std::vector<std::string> Names(const Caller& player, const std::string& filter) {
        return Column(player.Get("/tournaments?filter=" + filter).json["items"], "name");
    }
    // One status per period, the newest first.
    static std::vector<std::string> Statuses(const Caller& player, const std::string& tournament) {
        return Column(player.Get(tournament).json["history"], "status");
    }

    // The server's own tournament. Players have it in their mailbox from the start, without
    // joining.
    const std::string daily = "/tournaments/1";
};

TEST(Periods, FollowTheCalendarInUtc) {
    // The end is exclusive: a period ends at the instant the next one starts. The rows sit on the
    // edges: a leap day, the first moment of a Monday, and weeks across New Year. A week belongs
    // to the year that holds its Thursday, so Sunday 2027-01-03 is still in 2026-W53, and Monday
    // 2029-12-31 is already in 2030-W01.
    const struct {
        std::string_view kind, time, key, start, end;
    } cases[] = {
        {"daily", "2028-02-29T23:59:59Z", "2028-02-29", "2028-02-29", "2028-03-01"},
        {"weekly", "2030-01-14T00:00:00Z", "2030-W03", "2030-01-14", "2030-01-21"},
        {"weekly", "2027-01-03T23:00:00Z", "2026-W53", "2026-12-28", "2027-01-04"},
        {"weekly", "2029-12-31T01:00:00Z", "2030-W01", "2029-12-31", "2030-01-07"},
        {"monthly", "2030-12-31T12:00:00Z", "2030-12", "2030-12-01", "2031-01-01"},
        {"quarterly", "2030-06-30T12:00:00Z", "2030-Q2", "2030-04-01", "2030-07-01"},
        {"yearly", "2030-06-30T12:00:00Z", "2030", "2030-01-01", "2031-01-01"},
    };
    for (const auto& [kind, time, key, start, end] : cases) {
        const localserver::Period period = localserver::PeriodAt(kind, ParseIsoTime(time)->Utc());
        EXPECT_EQ(period.key, key);
        EXPECT_EQ(period.start, ParseIsoTime(start)->Utc()) << key;
        EXPECT_EQ(period.end, ParseIsoTime(end)->Utc()) << key;
    }
}

TEST_F(ServerTournaments, ANewPlayerPlaysTodaysCompetitionWithABreakAndWinsOnce) {
    const Caller ann = Anonymous("Ann");
    // The test clock stands at 2030-01-15 12:00 UTC, as the award's time further down shows, so
    // today's competition ends at the coming midnight.
    const Json mailbox = Mailbox(ann);
    EXPECT_THAT(Column(mailbox, "period_key"), ElementsAre("2030-01-15"));
    EXPECT_THAT(Column(mailbox, "ends_at"), ElementsAre("2030-01-16T00:00:00Z"));
    EXPECT_THAT(Column(mailbox, "started_at"), ElementsAre("null"));
    const int64_t id = NewestCompetition(ann);

    // A game can't be solved before the start, nor out of turn as with game 2 below. Both are
    // conflicts with the state, 409, while wrong rows for the right game give 422.
    EXPECT_EQ(Solve(ann, id, 1).status, 409);
    const Json first = Act(ann, id, "start").json["game"];
    // The player's copy of the task comes without the solution.
    EXPECT_FALSE(first["task"].Has("sol"));
    EXPECT_EQ(Solve(ann, id, 2).status, 409);
    Json::ItemList wrong = server.SolutionOf(id, 1).Items();
    // Keeps the last row alone. The solution must have more than one row for this, or what remains
    // would still be the right answer.
    wrong.erase(wrong.begin(), wrong.end() - 1);
    EXPECT_THAT(Solve(ann, id, 1, Json::Array(wrong)), IsRefused(422, "Wrong solution"));
    // Neither the wrong try nor a second start moves the player on or changes the task.
    EXPECT_EQ(Act(ann, id, "start").json["game"], first);

    const Json second = Solve(ann, id, 1).json["next_game"];
    EXPECT_EQ(second["seq"], 2);
    // Sending a solved game again returns the same next game, so a client that lost the answer can
    // repeat its request.
    EXPECT_EQ(Solve(ann, id, 1).json["next_game"], second);
    // Progress must come from the stored database and not from the server's memory.
    server.Stop();
    server.Start();
    EXPECT_EQ(Act(ann, id, "start").json["game"], second);
    EXPECT_THAT(Statuses(ann, daily), ElementsAre("in_progress"));

    // Continues at game 2, since game 1 is solved, and ends with game 3.
    const Json last = Win(ann, id);
    EXPECT_EQ(last["awarded_collectible_code"], "sun");
    EXPECT_EQ(last["awarded_quantity"], 1);
    // The repeat is accepted as completed but grants 0, so the award listed below still has a
    // quantity of 1.
    const Json repeated = Solve(ann, id, 3).json;
    EXPECT_EQ(repeated["completed"], true);
    EXPECT_EQ(repeated["awarded_quantity"], 0);
    EXPECT_THAT(Mailbox(ann).Items(), IsEmpty());
    EXPECT_EQ(Awards(ann), J("[{'id':1,'code':'sun','name':'Sun','rating':1,'image_url':'/static/collectibles/sun.png',"
                             "'quantity':1,'last_granted_at':'2030-01-15T12:00:00Z','sources':[{'tournament_id':1,"
                             "'tournament_name':'Vintaro Daily','prize_name':'Daily Sun','quantity':1,"
                             "'last_granted_at':'2030-01-15T12:00:00Z'}]}]"));
    EXPECT_THAT(Awards(Anonymous("Bob")).Items(), IsEmpty());
}

TEST_F(ServerTournaments, TheServersOwnWordsComeInThePlayersLanguageAndAnOwnersAsWritten) {
    Caller ann = Anonymous("Ann");
    // There is no text for Austria in particular; the expected words show that de-AT is served
    // with German ahead of the less preferred English.
    ann.language = "de-AT, en;q=0.5";
    EXPECT_THAT(Column(Mailbox(ann), "prize_collectible_name"), ElementsAre("Sonne"));
    const Json tournament = ann.Get(daily).json["tournament"];
    EXPECT_EQ(tournament["description"], "Jeden Tag drei neue Rätsel.");
    EXPECT_EQ(tournament["prize_name"], "Tagessonne");
    EXPECT_EQ(tournament["prize_collectible_name"], "Sonne");
    EXPECT_THAT(Column(ann.Get("/prize-images").json["items"], "name"),
                ElementsAre("Sonne", "Stern", "Bronzemedaille", "Silbermedaille", "Goldmedaille", "Lorbeerkranz",
                            "Saphir", "Rubin", "Pokal", "Krone"));

    Win(ann, NewestCompetition(ann));
    EXPECT_THAT(Column(Awards(ann), "name"), ElementsAre("Sonne"));
    EXPECT_THAT(Column(Awards(ann).Items().at(0)["sources"], "prize_name"), ElementsAre("Tagessonne"));
    // The same award now reads in English. What was won is not stored in the language it was won
    // in; the words are chosen when the award is read.
    ann.language.clear();
    EXPECT_THAT(Column(Awards(ann).Items().at(0)["sources"], "prize_name"), ElementsAre("Daily Sun"));

    Caller owner = Account("olga");
    owner.language = "fr";
    // The owner types exactly the server's own English words. They must still come back
    // untranslated to a French reader, so translation cannot go by matching text. The name of the
    // built-in prize picture is the server's and does become "Soleil".
    const std::string club =
        Create(owner, "'description':'Three new puzzles every day.','prize_name':'Daily Sun','prize_collectible_id':1");
    const Json written = owner.Get(club).json["tournament"];
    EXPECT_EQ(written["description"], "Three new puzzles every day.");
    EXPECT_EQ(written["prize_name"], "Daily Sun");
    EXPECT_EQ(written["prize_collectible_name"], "Soleil");
}

TEST_F(ServerTournaments, TheNextPeriodEndsTheOldTasksAndBringsNewOnes) {
    const Caller ann = Anonymous("Ann");
    const int64_t today = NewestCompetition(ann);
    Act(ann, today, "start");
    // From noon to exactly midnight, the first instant at which yesterday's competition is over.
    server.Advance(12 * kMsPerHour);

    EXPECT_THAT(Solve(ann, today, 1), IsRefused(409, "The competition is over"));
    EXPECT_THAT(Column(Mailbox(ann), "period_key"), ElementsAre("2030-01-16"));
    const int64_t tomorrow = NewestCompetition(ann);
    // Compares the first two games of both days, since a single pair could be alike by chance.
    const auto solutions = [&](int64_t id) {
        return Json::Array({server.SolutionOf(id, 1), server.SolutionOf(id, 2)});
    };
    EXPECT_NE(solutions(tomorrow), solutions(today));
    Win(ann, tomorrow);
    // Newest first. Yesterday's competition was started but not finished, and that counts as
    // missed.
    EXPECT_THAT(Statuses(ann, daily), ElementsAre("completed", "missed"));
}

TEST_F(ServerTournaments, CancellingAndUnsubscribingEmptyTheMailboxUntilTakenBack) {
    const Caller ann = Anonymous("Ann");
    const int64_t id = NewestCompetition(ann);
    ASSERT_TRUE(Act(ann, id, "cancel").Ok());
    EXPECT_THAT(Mailbox(ann).Items(), IsEmpty());
    EXPECT_EQ(Act(ann, id, "start").status, 409);
    EXPECT_THAT(Statuses(ann, daily), ElementsAre("cancelled"));
    // Cancelling hides the tournament until the current period ends, not for good.
    EXPECT_EQ(ann.Get(daily).json["tournament"]["hidden_until"], "2030-01-16T00:00:00Z");

    // Taking it back restores the same competition as open, so a cancelled one can still be played
    // within its period.
    const Json shown = ann.Post(daily + "/unhide").json;
    EXPECT_TRUE(shown["hidden_until"].IsNull());
    EXPECT_EQ(shown["current_competition_id"], id);
    EXPECT_THAT(Statuses(ann, daily), ElementsAre("open"));

    ann.Post(daily + "/unsubscribe");
    EXPECT_THAT(Mailbox(ann).Items(), IsEmpty());
    EXPECT_THAT(Names(ann, "subscribed"), IsEmpty());
    EXPECT_THAT(Names(ann, "unsubscribed"), ElementsAre("Vintaro Daily"));
    ann.Post(daily + "/subscribe");
    // The competition keeps its id across leaving and returning; subscribing does not make a new
    // one.
    EXPECT_EQ(NewestCompetition(ann), id);
}

TEST_F(ServerTournaments, AwardsProgressAndInvitationsFollowAMerge) {
    const Caller owner = Account("owner");
    // In manual mode no competition comes by itself, so NewestCompetition keeps returning the
    // daily one for the rest of this test. The club is there to show that a membership moves too.
    const std::string club = Create(owner, "'visibility':'private','generation_mode':'manual'");
    const Caller anonymous = Anonymous("Ann");
    const Caller account = Account("ann");
    anonymous.Post("/tournaments/join", Invitation(owner, club));
    // Both players get the same daily competition under one id, which lets both win it.
    const int64_t wonByBoth = NewestCompetition(account);
    Win(account, wonByBoth);
    Win(anonymous, wonByBoth);
    server.Advance(kMsPerDay);
    Win(anonymous, NewestCompetition(anonymous));
    server.Advance(kMsPerDay);
    const int64_t begun = NewestCompetition(anonymous);
    Act(anonymous, begun, "start");
    // The third day is left half played, with game 1 solved, to see whether progress moves along.
    Solve(anonymous, begun, 1);

    const Caller merged = Device("ann", "phone");
    ASSERT_TRUE(merged.Post("/anonymous/merge", J("{'installation_id':'Ann'}")).Ok());
    // The account won the first day, the anonymous player the first and the second. The shared day
    // counts once, so the merged quantity is 2 and not 3.
    EXPECT_THAT(Column(Awards(merged), "quantity"), ElementsAre("2"));
    EXPECT_EQ(Act(merged, begun, "start").json["game"]["seq"], 2);
    EXPECT_THAT(Names(merged, "subscribed"), ElementsAre("Vintaro Daily", "Club"));
    EXPECT_THAT(Awards(anonymous).Items(), IsEmpty());
    // The anonymous player is left as if new: no awards and no club, just the server's own
    // tournament.
    EXPECT_THAT(Names(anonymous, "subscribed"), ElementsAre("Vintaro Daily"));
}

TEST_F(ServerTournaments, AnInvitedPlayerPlaysAManualCompetitionOfAllKinds) {
    const Caller owner = Account("owner");
    const Caller guest = Anonymous("Guest");
    const std::string club = Create(owner, "'visibility':'private','generation_mode':'manual'");
    // The tasks are pasted into the list as text, so one string can hold several of them, and the
    // empty string gives an empty list.
    const auto add = [&](std::string_view tasks) {
        return owner.Post(club + "/competitions", J("{{'title':'Mix','duration_hours':48,'tasks':[{}]}}", tasks));
    };
    for (const std::string_view bad : {"", "7", "{'t':[],'s':[[4,2,3]]}", "{'t':[[40,4,7]],'s':[[4,2,3]]}",
                                       "{'t':[[9]],'s':[[4,2,3]],'n':'Z5'}", "{'t':[[1]],'s':[[4,2,3]],'gl':'cube'}"}) {
        EXPECT_EQ(add(bad).status, 422) << bad;
    }
    ASSERT_TRUE(add("{'t':[[4,4,13]],'s':[[4,2,3],[4,3,10]],'sol':[[4,4,13]],'r':'16','tm':1},"
                    "{'t':[[5,5,7]],'s':[[3,3,3],[4,4,4]],'gl':'tet'},"
                    "{'t':[[12]],'s':[[3,3,3],[4,4,4]],'tm':2,'gl':'ring'}")
                    .Ok());

    const Json invitation = Invitation(owner, club);
    // The code is accepted in lower case, and its preview names the owner to someone who has not
    // joined yet.
    const Json preview = guest.Get("/tournaments/invite/" + ToLower(invitation["code"].Text())).json;
    EXPECT_EQ(preview["owner_name"], "owner");
    EXPECT_EQ(preview["subscribed"], false);
    EXPECT_TRUE(guest.Post("/tournaments/join", invitation).json["invite_code"].IsNull());

    const int64_t id = NewestCompetition(guest);
    // The task was posted without 'n' and 'gl' and comes back with 'Z' and 'hex' filled in. What
    // would give the answer away is held back: 'sol' is gone, and the row [4,4,13] arrives as
    // [4,4].
    EXPECT_EQ(Act(guest, id, "start").json["game"]["task"],
              J("{'t':[[4,4]],'s':[[4,2,3],[4,3,10]],'r':'16','n':'Z','tm':1,'gl':'hex'}"));
    EXPECT_EQ(Solve(guest, id, 1, J("[[4,4,13]]")).json["next_game"]["task"]["gl"], "tet");
    // These rows are wrong for game 2, which wants 7 at the end, and right for game 3, which asks
    // for 12. The refusal therefore depends on the task and not on the form of the rows.
    EXPECT_EQ(Solve(guest, id, 2, J("[[5,5,12]]")).status, 422);
    EXPECT_EQ(Solve(guest, id, 2, J("[[5,5,7]]")).json["next_game"]["task"]["gl"], "ring");
    EXPECT_EQ(Solve(guest, id, 3, J("[[5,5,12]]")).json["awarded_collectible_code"], "cup");

    const Json members = owner.Get(club).json["members"];
    // The number after the guest's name is added by the server; the test posted none.
    EXPECT_THAT(Column(members, "name"), ElementsAre("owner", "Guest#0002"));
    EXPECT_THAT(Column(members, "completed_competition_ids"), ElementsAre("[]", fmt::format("[{}]", id)));
    EXPECT_TRUE(guest.Get(club).json["members"].IsNull());
    // The first member is the owner, who cannot be removed. The second is the guest, whose removal
    // makes the private club vanish for them with 404.
    EXPECT_EQ(owner.Send("DELETE", club + "/members/" + Column(members, "app_player_id")[0]).status, 400);
    EXPECT_TRUE(owner.Send("DELETE", club + "/members/" + Column(members, "app_player_id")[1]).Ok());
    EXPECT_EQ(guest.Get(club).status, 404);

    owner.Post(club + "/invite-code");
    // A new code voids the old one, so the removed guest cannot come back with the invitation kept
    // above.
    EXPECT_EQ(guest.Post("/tournaments/join", invitation).status, 404);
    ASSERT_TRUE(owner.Send("DELETE", "/users/me").Ok());
    // The award keeps the prize name after the owner's account is deleted.
    EXPECT_THAT(Column(Awards(guest).Items().at(0)["sources"], "prize_name"), ElementsAre("Club cup"));
}

TEST_F(ServerTournaments, OnlyTheOwnerManagesAndOnlyMembersSeeAPrivateTournament) {
    const Caller owner = Account("owner");
    const Caller member = Account("member");
    const Caller stranger = Account("stranger");
    const std::string club = Create(owner, "'visibility':'private'");
    member.Post("/tournaments/join", Invitation(owner, club));

    // Each call below is refused, the DELETE included, so the club is still intact for the second
    // half of the test.
    const std::pair<std::string_view, std::string> management[] = {
        {"PATCH", ""}, {"DELETE", ""}, {"POST", "/invite-code"}, {"POST", "/competitions"}, {"DELETE", "/members/2"}};
    for (const auto& [method, path] : management) {
        const Json body = J("{'name':'Mine'}");
        // Who asks decides the status. A member knows the club and gets 403; a stranger gets 404,
        // which does not admit that it exists. On the server's own tournament even a club owner
        // gets 403, and a caller without a login gets 401 first.
        EXPECT_EQ(member.Send(method, club + path, body).status, 403) << path;
        EXPECT_EQ(stranger.Send(method, club + path, body).status, 404) << path;
        EXPECT_EQ(owner.Send(method, daily + path, body).status, 403) << path;
        EXPECT_EQ(nobody.Send(method, club + path, body).status, 401) << path;
    }
    EXPECT_THAT(Names(stranger, "all"), ElementsAre("Vintaro Daily"));
    EXPECT_EQ(stranger.Get(club).status, 404);
    EXPECT_EQ(stranger.Post(club + "/subscribe").status, 404);
    // Knowing the competition's id does not help: it is hidden just as the club is.
    EXPECT_EQ(Act(stranger, NewestCompetition(member), "start").status, 404);
    EXPECT_EQ(TryCreate(Anonymous("Ann"), "").status, 401);
    EXPECT_THAT(Names(owner, "mine"), ElementsAre("Club"));
    EXPECT_THAT(Names(member, "mine"), IsEmpty());

    const int64_t id = NewestCompetition(member);
    // Deleting a tournament switches it off and keeps it. Its competition leaves the member's
    // mailbox, where the daily one remains, and cannot be started.
    EXPECT_EQ(owner.Send("DELETE", club).json["active"], false);
    EXPECT_EQ(Mailbox(member).Items().size(), 1u);
    EXPECT_EQ(Act(member, id, "start").status, 409);
    // Switched on again, the club still has the same competition, and the id taken before the
    // delete can be started.
    owner.Send("PATCH", club, J("{'active':true,'visibility':'open'}"));
    EXPECT_TRUE(Act(member, id, "start").Ok());
    // Now that the club is open there is nothing to hide, so the stranger gets 403 instead of 404,
    // until subscribing lifts that as well.
    EXPECT_EQ(Act(stranger, id, "start").status, 403);
    EXPECT_TRUE(stranger.Post(club + "/subscribe").Ok());
    EXPECT_TRUE(Act(stranger, id, "start").Ok());
}

TEST_F(ServerTournaments, TasksFollowTheSettingsAndAStartedCompetitionKeepsThem) {
    const Caller owner = Account("owner");
    const std::string club = Create(owner);
    // Changed before anyone has started, so the first task already follows these settings. The
    // number set is given as 'z7' and comes back as 'Z7'.
    ASSERT_TRUE(owner
                    .Send("PATCH", club,
                          J("{'gen_logic':'ring','gen_number_set':'z7','gen_targeting_mode':2,'gen_task_count':2}"))
                    .Ok());
    const int64_t id = NewestCompetition(owner);
    const Json task = Act(owner, id, "start").json["game"]["task"];
    EXPECT_EQ(task["gl"], "ring");
    EXPECT_EQ(task["n"], "Z7");
    EXPECT_EQ(task["t"].Items().at(0).Items().size(), 1u);

    // Changed after the start. The running competition must keep its task and also its two games,
    // which is what a solved_seq of 2 confirms.
    ASSERT_TRUE(owner
                    .Send("PATCH", club,
                          J("{'gen_logic':'tet','gen_number_set':'N','gen_representation':'16','gen_targeting_mode':0,"
                            "'gen_min_target':8,'gen_max_target':15}"))
                    .Ok());
    EXPECT_EQ(Act(owner, id, "start").json["game"]["task"], task);
    EXPECT_EQ(Win(owner, id)["solved_seq"], 2);

    server.Advance(7 * kMsPerDay);
    const Caller later = Device("owner", "phone");
    const Json next = Act(later, NewestCompetition(later), "start").json["game"]["task"];
    EXPECT_EQ(next["r"], "16");
    // In the earlier task this row had a single number; under the new settings it has a third one,
    // which must lie within gen_min_target and gen_max_target, both ends included.
    EXPECT_THAT(next["t"].Items().at(0).Items().at(2).AsInt().value(), testing::AllOf(testing::Ge(8), testing::Le(15)));
}

TEST_F(ServerTournaments, UnusableDraftsAreRefusedAndLeaveNothing) {
    const Caller owner = Account("owner");
    // One unusable choice per draft. Some values fail in combination: a minimum above its maximum,
    // or a number set that the chosen logic does not take.
    for (const std::string_view draft :
         {"'name':' '", "'name':null", "'prize_collectible_id':99", "'gen_level':11", "'period_kind':'once'",
          "'gen_number_set':'Q'", "'gen_number_set':'P3','gen_logic':'ring'", "'gen_min_source':5,'gen_max_source':4",
          "'gen_level':1,'gen_min_target':90000,'gen_max_target':90001"}) {
        // Any 4xx status will do, as the drafts may be refused for different reasons with
        // different codes.
        EXPECT_EQ(TryCreate(owner, draft).status / 100, 4) << draft;
    }
    EXPECT_THAT(TryCreate(owner, "'prize_name':' '"), IsRefused(400, "prize name is required"));
    EXPECT_THAT(Names(owner, "mine"), IsEmpty());

    const std::string club = Create(owner);
    // Prize names are compared without regard to case, so this one collides with the club's "Club
    // cup".
    EXPECT_THAT(TryCreate(owner, "'prize_name':'CLUB CUP'"), IsRefused(409, "prize name already used"));
    // Giving the club the name it already has is no collision with itself.
    EXPECT_TRUE(owner.Send("PATCH", club, J("{'prize_name':'Club cup'}")).Ok());
}

TEST_F(ServerTournaments, PrizePicturesAreServedAndUploadsBelongToTheirOwner) {
    const Caller owner = Account("owner");
    const Caller other = Account("other");
    const auto builtIn = Column(owner.Get("/prize-images").json["items"], "image_url");
    ASSERT_FALSE(builtIn.empty());
    // The four bytes are the start of the PNG signature. The escape \x89 ends by itself there, as
    // P is not a hexadecimal digit.
    for (const std::string& url : builtIn) EXPECT_TRUE(server.SendText("GET", url).body.starts_with("\x89PNG")) << url;

    const auto upload = [&](const std::string& bytes) {
        return owner.Post("/prize-images", J("{{'name':'Mine','data_base64':'{}'}}", EncodeBase64(bytes)));
    };
    const std::string png = server.SendText("GET", builtIn[0]).body;
    EXPECT_EQ(upload("GIF89a").status, 422);
    // A PNG stores its width as four bytes from offset 16, the highest first. Byte 18 set to 0x11
    // gives 17 * 256 = 4352 when the last byte is 0.
    EXPECT_EQ(upload(std::string(png).replace(18, 1, "\x11")).status, 422) << "4352 pixels wide";
    // A picture that no game could draw is read whole and refused, and nothing of it is stored.
    EXPECT_EQ(upload(png.substr(0, png.size() / 2)).status, 422);
    EXPECT_EQ(owner.Get("/prize-images").json["items"].Items().size(), builtIn.size());
    const Json image = upload(png).json;
    const std::string path = "/prize-images/" + image["id"].Dump();
    const std::string asPrize = "'prize_collectible_id':" + image["id"].Dump();
    const auto download = [&] { return server.SendText("GET", image["image_url"].Text()); };
    // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of the picture.
    EXPECT_TRUE(download().body == png);
    // Every picture goes out from a file, so that many slow readers of a large one hold no copy of it in memory.
    for (const std::string& url : {builtIn[0], image["image_url"].Text()}) {
        // Handled directly to see the Response itself: over the wire, a body sent from a file
        // looks the same as one held in memory.
        localserver::Request request{.method = "GET", .path = url, .target = url, .clientAddress = "10.0.0.1"};
        const localserver::Response sent = server.Direct().Handle(request);
        EXPECT_TRUE(sent.body.empty() && ReadFile(sent.filePath) == png) << url;
    }

    EXPECT_EQ(other.Get("/prize-images").json["items"].Items().size(), builtIn.size());
    EXPECT_EQ(other.Send("PATCH", path, J("{'name':'Theirs'}")).status, 403);
    EXPECT_EQ(other.Send("DELETE", path).status, 403);
    // Another account's upload is not accepted as a prize, just as it is missing from that
    // account's list.
    EXPECT_EQ(TryCreate(other, asPrize).status, 400);
    // The built-in pictures belong to no player, so an owner of uploads cannot delete them either.
    EXPECT_EQ(owner.Send("DELETE", "/prize-images/1").status, 403);

    const std::string club = Create(owner, asPrize);
    const Json renamed = owner.Send("PATCH", path, J("{'name':'Ours'}")).json;
    EXPECT_EQ(renamed["name"], "Ours");
    EXPECT_EQ(renamed["in_use"], true);
    // A picture that serves as a prize cannot be deleted, though it can still be renamed.
    EXPECT_EQ(owner.Send("DELETE", path).status, 409);

    // The win gives the picture a second use. It outlives its owner's account as long as this
    // award exists, and goes, file included, once the winner's account is deleted too.
    other.Post(club + "/subscribe");
    Win(other, NewestCompetition(other));
    ASSERT_TRUE(owner.Send("DELETE", "/users/me").Ok());
    EXPECT_EQ(download().status, 200) << "it is on an award";
    ASSERT_TRUE(other.Send("DELETE", "/users/me").Ok());
    EXPECT_EQ(download().status, 404);
    EXPECT_FALSE(
        std::filesystem::exists(JoinPath(JoinPath(server.DataFolder(), "pictures"), image["code"].Text() + ".png")))
        << "its file is gone with it";
}

TEST_F(ServerTournaments, WhatAnAccountKeepsOfUploadedPicturesIsBounded) {
    const Caller owner = Account("owner");
    const std::string builtIn = owner.Get("/prize-images").json["items"].Items().front()["image_url"].Text();
    // A picture of the largest size: a built-in one, and after its end what no decoder reads.
    std::string large = server.SendText("GET", builtIn).body;
    // Fills up to 8 MiB. The built-in picture must be smaller than that, or resize would cut it
    // short.
    large.resize(std::size_t{8} << 20, 'x');
    const auto upload = [&] {
        return owner.Post("/prize-images", J("{{'name':'Large','data_base64':'{}'}}", EncodeBase64(large)));
    };
    std::vector<std::string> kept;
    // Four uploads of 8 MiB, 32 MiB together, are accepted and the fifth is refused. Their bytes
    // are identical, so equal pictures count separately.
    for (int i = 0; i < 4; ++i) kept.push_back("/prize-images/" + upload().json["id"].Dump());
    EXPECT_THAT(upload(), IsRefused(413, "Too many pictures"));
    EXPECT_TRUE(log.Contains("\"pictures per account\" refused"));
    ASSERT_TRUE(owner.Send("DELETE", kept.back()).Ok());
    EXPECT_EQ(upload().status, 201) << "room again once one is deleted";
    // The bound is per account: another one can still upload while the first is full.
    EXPECT_EQ(
        Account("other").Post("/prize-images", J("{{'name':'Theirs','data_base64':'{}'}}", EncodeBase64(large))).status,
        201);
}

}  // namespace
}  // namespace vintaro::test
