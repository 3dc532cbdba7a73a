/*
 * Follows showLeaderBoard through its chain of host requests: sign in if needed, upload the best
 * score, then open the board. Each step waits for the host's report on the one before, so the
 * tests answer with hostReports and check that the next call appears only then. A failed sign-in
 * ends the chain with a toast, whereas a failed upload does not stop it.
 */
#include "LeaderBoardFixture.h"
#include "state/uiData.h"

using engine::HostValue;

class ShowLeaderBoardTest : public LeaderBoardTest {
protected:
    void SetUp() override {
        LeaderBoardTest::SetUp();
        hostHas("track", "(Ljava/lang/String;)V");
        hostHas("toast", "(Ljava/lang/String;)V");
        hostHas("loginGoogle", "(I)V");
        hostHas("updateGoogleLeaderBoard", "(ILjava/lang/String;J)V");
        hostHas("showGoogleLeaderBoard", "(Ljava/lang/String;)V");
    }
    // Works for methods whose first argument is the request id, and needs at least one recorded
    // call, as back() on an empty list is undefined.
    int lastRequestId(const std::string& method) const {
        return std::get<int>(host->callsTo(method).back().args.at(0));
    }
};

TEST_F(ShowLeaderBoardTest, SignedInUploadsTheBestScoreThenShowsTheBoard) {
    googleSignedIn(true);
    uiData::highScore = 4321;
    zelk::LeaderBoard::showLeaderBoard();
    // The score is a global, so it is put back before the first ASSERT can leave the test early.
    // The upload was already sent with 4321.
    uiData::highScore = 0;
    EXPECT_EQ(host->callsTo("track").at(0).args, std::vector<HostValue>{"show_leaderboard"});
    EXPECT_TRUE(host->callsTo("loginGoogle").empty());
    ASSERT_EQ(host->callsTo("updateGoogleLeaderBoard").size(), 1u);
    EXPECT_EQ(
        host->callsTo("updateGoogleLeaderBoard")[0].args,
        (std::vector<HostValue>{lastRequestId("updateGoogleLeaderBoard"), "全球排行", std::int64_t{4321}}));
    EXPECT_TRUE(host->callsTo("showGoogleLeaderBoard").empty()) << "the board waits for the upload's outcome";

    hostReports(lastRequestId("updateGoogleLeaderBoard"), false);  // whatever the outcome
    ASSERT_EQ(host->callsTo("showGoogleLeaderBoard").size(), 1u);
    EXPECT_EQ(host->callsTo("showGoogleLeaderBoard")[0].args, std::vector<HostValue>{"全球排行"});
}

TEST_F(ShowLeaderBoardTest, SignedOutSignsInFirst) {
    googleSignedIn(false);
    zelk::LeaderBoard::showLeaderBoard();
    ASSERT_EQ(host->callsTo("loginGoogle").size(), 1u);
    EXPECT_TRUE(host->callsTo("updateGoogleLeaderBoard").empty());

    hostReports(lastRequestId("loginGoogle"), true);
    ASSERT_EQ(host->callsTo("updateGoogleLeaderBoard").size(), 1u);
    hostReports(lastRequestId("updateGoogleLeaderBoard"), true);
    EXPECT_EQ(host->callsTo("showGoogleLeaderBoard").size(), 1u);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(ShowLeaderBoardTest, FailedSignInShowsNotLogin) {
    googleSignedIn(false);
    zelk::LeaderBoard::showLeaderBoard();
    const int id = lastRequestId("loginGoogle");
    hostReports(id, false);
    // If this late success were accepted, an upload would follow; the checks below expect one
    // toast and no upload.
    hostReports(id, true);  // a second report for the same request is ignored
    EXPECT_EQ(toasts(), std::vector<std::string>{"not login"});
    EXPECT_TRUE(host->callsTo("updateGoogleLeaderBoard").empty());

    // A host that cannot sign in at all fails the same way.
    host->remove("loginGoogle", "(I)V");
    zelk::LeaderBoard::showLeaderBoard();
    // There is no request to answer this time, so the queue is run directly. The second toast
    // joins the first in the list.
    queue.runQueued();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"not login", "not login"}));
}
