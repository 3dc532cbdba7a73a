/*
 * Joins the score records to the overlay for one local player: scores and unlocks go into the
 * records, and what the player should see goes to the overlay. Construction also publishes a state
 * dump section that reads the overlay whenever a dump is made.
 */
#include "PlayGamesStandIn.h"

#include <rapidjson/document.h>

#include "engine/Log.h"
#include "engine/debug/StateReport.h"

namespace desktop {

PlayGamesStandIn::PlayGamesStandIn(const std::string& dataDir, const std::string& profile)
    : records_(dataDir + "/playgames.json") {
    // The callback holds `this`, so the destructor has to unregister the section before the object
    // goes.
    engine::registerStateSection("playGames", [this](rapidjson::Value& out, rapidjson::Document::AllocatorType& a) {
        out.SetObject();
        out.AddMember("boardShowing", overlay_.isBoardShowing(), a);
        rapidjson::Value rows(rapidjson::kArrayType);
        // With the card closed "rows" is still written, as an empty array.
        if (overlay_.isBoardShowing())
            for (const BoardRow& r : overlay_.rows()) {
                rapidjson::Value row(rapidjson::kObjectType);
                row.AddMember("rank", r.rank, a);
                row.AddMember("name", rapidjson::Value(r.name.c_str(), a), a);
                row.AddMember("score", static_cast<int64_t>(r.score), a);
                row.AddMember("mine", r.mine, a);
                rows.PushBack(row, a);
            }
        out.AddMember("rows", rows, a);
        out.AddMember("achievement", rapidjson::Value(overlay_.shownAchievement().c_str(), a), a);
    });
    rapidjson::Document doc;
    doc.Parse(profile.c_str(), profile.size());
    // A profile that is no JSON object leaves "local" and "You" in place; an empty id or name
    // keeps its own default.
    if (doc.HasParseError() || !doc.IsObject()) return;
    if (doc.HasMember("id") && doc["id"].IsString() && doc["id"].GetStringLength() > 0) playerId_ = doc["id"].GetString();
    if (doc.HasMember("name") && doc["name"].IsString() && doc["name"].GetStringLength() > 0)
        playerName_ = doc["name"].GetString();
}

PlayGamesStandIn::~PlayGamesStandIn() {
    engine::unregisterStateSection("playGames");
}

void PlayGamesStandIn::submitScore(const std::string& board, long long score) {
    // Records are keyed by id, so a new name relabels the same row while a new id starts another.
    records_.recordScore(board, playerId_, playerName_, score);
}

void PlayGamesStandIn::unlockAchievement(const std::string& name) {
    if (records_.unlock(name)) overlay_.showAchievement(name);
}

void PlayGamesStandIn::showBoard(const std::string& board) {
    engine::log("host: leaderboard \"%s\" shown", board.c_str());
    // The board's own name is the game's ("全球排行"); the overlay's font has Latin letters only.
    overlay_.showBoard("Leaderboard", records_.bestScores(board, playerId_, kRowsShown));
}

}  // namespace desktop
