/*
 * Gathers the live values of the features into one JSON object for the headless dump.
 * registerFeatureState hands writeFeatureState to the state report under "features", and the
 * report calls it with an output value and an allocator. The writer reads the puzzle globals, the
 * current main layer, the quest master and the video script, and changes none of their values. It
 * also works with no main scene running: the parts that need a layer then get default values.
 */
#include "puzzle/features/FeatureState.h"

#include <string>

#include "engine/debug/StateReport.h"
#include "puzzle/LayerMain.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/Tutorial.h"
#include "puzzle/features/VideoMode.h"
#include "puzzle/features/VideoScript.h"
#include "state/uiData.h"

namespace features {

namespace {

// Copies the bytes into the allocator, so the result stays valid after the source string is gone.
// The explicit length keeps text with a zero byte inside whole.
rapidjson::Value str(const std::string& s, rapidjson::Document::AllocatorType& a) {
    rapidjson::Value v;
    v.SetString(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
    return v;
}

// The mask is written as a plain number: diamonds in cells 0 and 2 give 1 + 4 = 5.
rapidjson::Value rewardValue(const Reward& r, rapidjson::Document::AllocatorType& a) {
    rapidjson::Value v(rapidjson::kObjectType);
    v.AddMember("block", r.block, a);
    v.AddMember("color", r.color, a);
    v.AddMember("diamondMask", static_cast<int>(r.diamondMask), a);
    v.AddMember("weight", static_cast<double>(r.weight), a);
    return v;
}

}  // namespace

void writeFeatureState(rapidjson::Value& out, rapidjson::Document::AllocatorType& a) {
    using namespace puzzle;
    // AddMember needs an object, so this comes first; it also drops whatever the caller's value
    // held.
    out.SetObject();
    // May be null outside the main scene; the tutorial part below then reports sub-step 0 and four
    // false guide flags.
    LayerMain* layer = LayerMain::current();

    rapidjson::Value props(rapidjson::kObjectType);
    props.AddMember("spinCount", spinCount, a);
    props.AddMember("refreshCount", refreshCount, a);
    props.AddMember("itemProgress", static_cast<double>(itemProgress), a);
    props.AddMember("diamondCollectedCount", diamondCollectedCount, a);
    props.AddMember("pendingDiamonds", pendingDiamonds, a);
    props.AddMember("spinMode", spinMode, a);
    rapidjson::Value angles(rapidjson::kArrayType);
    for (int i = 0; i < 3; ++i) angles.PushBack(slotAngle[i], a);
    props.AddMember("slotAngles", angles, a);
    // AddMember moves its argument and leaves the local null, so a section must be complete before
    // it is attached.
    out.AddMember("props", props, a);

    rapidjson::Value teach(rapidjson::kObjectType);
    teach.AddMember("teachIndex", uiData::teachIndex, a);
    teach.AddMember("subStep", layer ? layer->teachStep() : 0, a);
    teach.AddMember("isEnterNext1", uiData::isEnterNext1, a);
    const TeachView view = layer ? teachView(layer) : TeachView{};
    teach.AddMember("mask", view.mask, a);
    teach.AddMember("hand", view.hand, a);
    teach.AddMember("box", view.box, a);
    teach.AddMember("tapHint", view.tapHint, a);
    out.AddMember("tutorial", teach, a);

    QuestMaster* master = QuestMaster::shared();
    rapidjson::Value quests(rapidjson::kArrayType);
    // Empty lists still give empty arrays, so a reader of the dump finds the same keys whatever
    // the progress.
    for (const Quest* q : master->getQuests()) {
        rapidjson::Value v(rapidjson::kObjectType);
        v.AddMember("key", str(q->key, a), a);
        v.AddMember("name", str(q->name, a), a);
        v.AddMember("description", str(q->description, a), a);
        v.AddMember("type", q->type, a);
        v.AddMember("max", q->max, a);
        v.AddMember("progress", q->progress, a);
        v.AddMember("reward", rewardValue(q->reward, a), a);
        quests.PushBack(v, a);
    }
    out.AddMember("quests", quests, a);
    out.AddMember("questCollected", master->getCollectedTotal(), a);
    rapidjson::Value rewards(rapidjson::kArrayType);
    for (const Reward& r : master->getRewards()) rewards.PushBack(rewardValue(r, a), a);
    out.AddMember("unlockedRewards", rewards, a);

    const VideoScript& script = videoScript();
    rapidjson::Value video(rapidjson::kObjectType);
    video.AddMember("on", script.on, a);
    video.AddMember("running", script.running(), a);
    video.AddMember("stepIndex", script.stepIndex, a);
    video.AddMember("steps", static_cast<int>(script.steps.size()), a);
    out.AddMember("videoMode", video, a);
}

void registerFeatureState() {
    engine::registerStateSection("features", writeFeatureState);
}

}  // namespace features
