#pragma once
// The features' part of the headless state dump ("features"): props, diamonds, spin mode and
// slot angles, the tutorial step, quests with their progress, unlocked rewards, video mode.

#include <rapidjson/document.h>

namespace features {
void writeFeatureState(rapidjson::Value& out, rapidjson::Document::AllocatorType& a);
void registerFeatureState();
}  // namespace features
