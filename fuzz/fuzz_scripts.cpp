// The quest files ("quest.json", "quest-detail.json") and the video-mode script
// ("video-mode.json"). The first byte chooses; what reads is used as a round would use it.
#include "FuzzSupport.h"
#include "puzzle/features/QuestRules.h"
#include "puzzle/features/VideoScript.h"

// The return values are dropped: each reader and each use of what it read is run only to see that
// it survives the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    fuzzsupport::Choice choice;
    if (!fuzzsupport::choose(data, size, 3, choice)) return 0;
    const std::string& text = choice.text;
    switch (choice.which) {
        case 0: {
            const auto templates = features::parseQuestTemplates(text);
            // Tries each template with zero, a negative number and the largest int beside ordinary
            // counts.
            for (const auto& t : templates)
                for (int max : {0, 1, 25, -7, 2147483647}) features::formatQuestDescription(t, max);
            break;
        }
        case 1: {
            std::vector<Reward> rewards;
            for (const auto& quest : features::parseQuests(text)) {
                rewards.push_back(quest.reward);
                features::questKey(quest.id);
                features::advanceQuestProgress(0, quest.max, 1);
                // Starts from a full count and adds the largest int: with a max of 25 the plain
                // sum would not fit in an int.
                features::advanceQuestProgress(quest.max, quest.max, 2147483647);
                features::formatQuestDescription(quest.name, quest.max);
            }
            // The draws cover the start, middle and near end of the range from 0 up to 1, also
            // when no quest gave a reward.
            for (float draw : {0.f, 0.5f, 0.999f}) features::chooseReward(rewards, [draw] { return draw; });
            break;
        }
        default: {
            features::VideoScript script;
            if (!features::loadVideoScript(script, text)) break;
            script.on = true;
            // Ends when the script no longer holds the deal or has no further step. Each step is
            // asked for every cell of both board sizes, 64 + 100 = 164 calls.
            while (features::videoDealHeld(script)) {
                const features::VideoStep* step = features::nextVideoStep(script);
                if (!step) break;
                for (int side : {8, 10})
                    for (int r = 0; r < side; ++r)
                        for (int c = 0; c < side; ++c) step->cellAt(r, c, side);
            }
            features::endVideoScript(script);
            break;
        }
    }
    return 0;
}
