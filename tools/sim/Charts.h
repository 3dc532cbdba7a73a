#pragma once
// Bar charts as PNG files: one group of bars per category, one bar per series.

#include <string>
#include <vector>

namespace sim {

struct Series {
    std::string name;
    std::vector<double> values;  // one per category
};

struct BarChart {
    std::string title;
    std::string yLabel;
    std::vector<std::string> categories;
    std::vector<Series> series;
};

// Draws with the font at `font` (labels are left out when it cannot be opened).
bool writeBarChart(const std::string& path, const BarChart& chart, const std::string& font);

}  // namespace sim
