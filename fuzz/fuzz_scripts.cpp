// The quest files ("quest.json", "quest-detail.json") and the video-mode script
// ("video-mode.json"). The first byte chooses; what reads is used as a round would use it.
#include "FuzzSupport.h"
#include "puzzle/features/QuestRules.h"
#include "puzzle/features/VideoScript.h"

namespace {

void readQuestTemplates(const std::string& text) {
    const auto templates = features::parseQuestTemplates(text);
    // The limits go past what a quest should hold: zero, a negative and the largest int must all
    // format without trouble.
    for (const auto& t : templates)
        for (int max : {0, 1, 25, -7, 2147483647}) features::formatQuestDescription(t, max);
}

void readQuests(const std::string& text) {
    std::vector<Reward> rewards;
    for (const auto& quest : features::parseQuests(text)) {
        rewards.push_back(quest.reward);
        features::questKey(quest.id);
        features::advanceQuestProgress(0, quest.max, 1);
        // Starts at the quest's own limit and adds the largest int, so for a positive max a plain
        // int sum would overflow.
        features::advanceQuestProgress(quest.max, quest.max, 2147483647);
        features::formatQuestDescription(quest.name, quest.max);
    }
    // The draws cover the bottom, middle and near-top of the range below 1. A text that yields no
    // quests still gets here, with an empty reward list.
    for (float draw : {0.f, 0.5f, 0.999f}) features::chooseReward(rewards, [draw] { return draw; });
}

void readVideoScript(const std::string& text) {
    features::VideoScript script;
    if (!features::loadVideoScript(script, text)) return;
    script.on = true;
    // Ends when the script stops holding the deal or has no next step, whichever comes first. Each
    // step is asked for its cells on both an 8 and a 10 board.
    while (features::videoDealHeld(script)) {
        const features::VideoStep* step = features::nextVideoStep(script);
        if (!step) break;
        for (int side : {8, 10})
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c) step->cellAt(r, c, side);
    }
    features::endVideoScript(script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzsupport::readWithChosen(data, size, {readQuestTemplates, readQuests, readVideoScript});
}
