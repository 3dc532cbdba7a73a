/*
 * Builds the quest list from the two JSON assets and the stored progress, and keeps both up to
 * date as things are collected. The first shared() call does the loading, and quests already
 * complete at that point register their rewards. collect then raises the total and the progress of
 * type 1 quests, writing each change to Settings.
 */
#include "puzzle/features/QuestMaster.h"

#include <memory>

#include "puzzle/features/QuestRules.h"
#include "state/EngineGlue.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"

using namespace features;

namespace {

std::unique_ptr<QuestMaster>& instance() {
    static std::unique_ptr<QuestMaster> master;
    return master;
}

std::string readAsset(const char* name) {
    std::string text;
    if (!glue::readFile(name, text)) {
        glue::log("json file is not find [%s]", name);
        return {};
    }
    return text;
}

}  // namespace

QuestMaster* QuestMaster::shared() {
    auto& m = instance();
    if (!m) m.reset(new QuestMaster());
    return m.get();
}

void QuestMaster::purgeShared() {
    instance().reset();
}

QuestMaster::QuestMaster() {
    // The default equals the offset, so an empty store gives a total of 0; a stored 7924 gives 5.
    collected_ = Settings::getInt(SettingsKeys::kQuestMaster, kStoredOffset) - kStoredOffset;

    const auto templates = parseQuestTemplates(readAsset("quest-detail.json"));
    templates_[0] = templates[0];
    templates_[1] = templates[1];

    for (const QuestRecord& r : parseQuests(readAsset("quest.json"))) {
        auto* q = new Quest();
        q->key = questKey(r.id);
        q->max = r.max;
        q->type = r.type;
        q->name = r.name;
        q->reward = r.reward;
        q->progress = Settings::getInt(q->key, 0);
        if (r.type == 1 || r.type == 2)
            q->description = formatQuestDescription(templates_[r.type - 1], r.max);
        // Both containers hold the same pointers; quests_ is the one the destructor deletes
        // through.
        questsByType_[q->type].push_back(q);
        quests_.push_back(q);
        if (q->progress >= q->max) onReward(q);
    }
}

QuestMaster::~QuestMaster() {
    for (Quest* q : quests_) delete q;
}

void QuestMaster::collect(int n) {
    // The total grows and is stored even when no quest of type 1 exists or all are finished.
    collected_ += n;
    Settings::setInt(SettingsKeys::kQuestMaster, collected_ + kStoredOffset);
    auto it = questsByType_.find(1);
    if (it == questsByType_.end()) return;
    for (Quest* q : it->second) {
        if (q->progress >= q->max) continue;
        q->progress = advanceQuestProgress(q->progress, q->max, n);
        Settings::setInt(q->key, q->progress);
    }
}

void QuestMaster::onReward(Quest* quest) {
    if (!quest) return;
    rewards_.push_back(quest->reward);
    rewardsByBlock_[quest->reward.block].push_back(quest->reward);
}

const std::vector<Quest*>& QuestMaster::getQuestsOfType(int type) const {
    // Static because a reference is returned and must outlive the call.
    static const std::vector<Quest*> kNone;
    auto it = questsByType_.find(type);
    return it == questsByType_.end() ? kNone : it->second;
}

const std::vector<Reward>* QuestMaster::rewardsOfBlock(int block) const {
    auto it = rewardsByBlock_.find(block);
    return it == rewardsByBlock_.end() ? nullptr : &it->second;
}

const std::string& QuestMaster::descriptionTemplate(int type) const {
    static const std::string kNone;
    return type == 1 || type == 2 ? templates_[type - 1] : kNone;
}
