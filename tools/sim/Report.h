#pragma once
// What a batch of simulated rounds comes to: the figures, the JSON report, the charts and the
// side-by-side table of two sets of remote values.

#include <string>
#include <vector>

#include "Simulator.h"

namespace sim {

struct Figures {
    std::string name;
    int rounds = 0;
    double seconds = 0;
    double meanScore = 0;
    int medianScore = 0, p10Score = 0, p90Score = 0, bestScore = 0, worstScore = 0;
    double meanPlacements = 0;
    int medianPlacements = 0, maxPlacements = 0;
    int capped = 0, revived = 0;
    long deals = 0, policyDeals = 0, bonusDeals = 0, nothingFitsSlots = 0;
    std::vector<long> shapesDealt;
    std::array<long, 8> clearsByLines{};
    double linesPerClear = 0;
};

Figures figuresOf(const Summary& s);

// report.json and the charts (score.png, length.png, policy.png, shapes.png, lines.png) in
// `dir`; false with a message on stderr when a file cannot be written.
bool writeReport(const std::string& dir, const std::vector<Summary>& runs,
                 const std::vector<Figures>& figures, const std::string& font);

// The figures of each run side by side, one column per run.
std::string summaryTable(const std::vector<Figures>& figures);

}  // namespace sim
