#pragma once
// The quest files and rules over plain data: parsing "quest.json" / "quest-detail.json",
// description text, progress, and the reward draw of a dealt shape.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "puzzle/features/QuestTypes.h"

namespace features {

// One element of "quest.json"; progress comes from the settings store later.
struct QuestRecord {
    int id = 0;
    int max = 0;
    int type = 0;
    std::string name;
    Reward reward;
};

// Templates of types 1 and 2 (elements 0 and 1); both empty when the text does not parse.
std::array<std::string, 2> parseQuestTemplates(const std::string& json);
// Quests in file order; none when the text does not parse or is not an array.
std::vector<QuestRecord> parseQuests(const std::string& json);

std::string questKey(int id);

// Each cell index sets bit (index mod 32); bits above 15 are lost.
std::uint16_t diamondMaskFrom(const std::vector<int>& indices);

// The template is data: it is formatted with `max` only when it holds exactly one integer
// conversion (and otherwise shown as it stands). At most 127 bytes, cut on a character boundary.
std::string formatQuestDescription(const std::string& tmpl, int max);

// Progress after n collection events.
int advanceQuestProgress(int progress, int max, int n);

// The reward chosen for a dealt shape among its unlocked rewards, or -1 for the plain piece.
// `unit` gives draws in [0, 1) (the shared twister).
int chooseReward(const std::vector<Reward>& rewards, const std::function<float()>& unit);

}  // namespace features
