#pragma once
// Long-running quests read from "quest.json" and "quest-detail.json". Progress of each quest
// and the collected total live in the settings store; a finished quest unlocks its reward, a
// special variant of one shape that the deal may hand out instead of the plain piece.

#include <map>
#include <string>
#include <vector>

#include "puzzle/features/QuestTypes.h"

class QuestMaster {
public:
    static QuestMaster* shared();
    // Drops the object; the next shared() builds it again from the files and the settings.
    static void purgeShared();

    // n collection events for the quests of type 1.
    void collect(int n);
    void onReward(Quest* quest);

    const std::vector<Quest*>& getQuests() const { return quests_; }
    const std::vector<Quest*>& getQuestsOfType(int type) const;
    const std::map<int, std::vector<Reward>>& getRewardsByBlock() const { return rewardsByBlock_; }
    // The unlocked rewards of one shape, or null.
    const std::vector<Reward>* rewardsOfBlock(int block) const;
    const std::vector<Reward>& getRewards() const { return rewards_; }
    int getCollectedTotal() const { return collected_; }
    const std::string& descriptionTemplate(int type) const;

    // Added to the collected total in the stored "QUEST_MASTER".
    static constexpr int kStoredOffset = 7919;

    ~QuestMaster();
    QuestMaster(const QuestMaster&) = delete;
    QuestMaster& operator=(const QuestMaster&) = delete;

private:
    QuestMaster();

    int collected_ = 0;
    std::string templates_[2];
    std::map<int, std::vector<Quest*>> questsByType_;
    std::vector<Quest*> quests_;
    std::map<int, std::vector<Reward>> rewardsByBlock_;
    std::vector<Reward> rewards_;
};
