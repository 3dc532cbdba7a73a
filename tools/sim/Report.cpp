/*
 * Turns the raw rounds of simulator runs into figures, then into a JSON report, five bar charts
 * and a text table. A Summary first goes through figuresOf, which folds its rounds into one
 * Figures; summaryTable reads only those, while writeReport also goes back to the rounds for the
 * score list and the histograms. The caller therefore passes runs and figures as parallel vectors,
 * with figures[i] computed from runs[i]. Ratios are guarded against a zero divisor, so a run
 * without rounds or deals reads as 0.
 */
#include "Report.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Charts.h"

namespace sim {

namespace {

int percentile(std::vector<int> v, double q) {
    // Must come first: size() - 1 is unsigned and would wrap around for an empty vector.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = static_cast<size_t>(std::floor(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[std::min(k, v.size() - 1)];
}

// A zero whole yields 0 rather than NaN, which rapidjson's writer rejects by default.
double share(long part, long whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0;
}

// A round-number bin width that gives about `bins` bins up to `top`.
int binWidth(int top, int bins) {
    // The floor of 1 keeps the width from reaching 0, which histogram divides by.
    const double raw = std::max(1.0, static_cast<double>(top) / bins);
    // p is the power of ten at or below raw, and the first of 1, 2, 5 or 10 times p that reaches
    // raw wins. For top 730 and 20 bins, raw is 36.5 and p is 10, so 10 and 20 are too small and
    // the width is 50.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * p) return static_cast<int>(m * p);
    // Reached only if rounding in log10 or pow leaves p too low for the loop.
    return static_cast<int>(10 * p);
}

// The format must consume exactly one double; text beyond 31 characters is cut off.
std::string formatted(const char* format, double v) {
    char b[32];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

// Each count as a share of their sum.
Series sharesOf(const std::string& name, const std::vector<long>& counts) {
    long total = 0;
    for (long v : counts) total += v;
    Series s{name, {}};
    for (long v : counts) s.values.push_back(share(v, total));
    return s;
}

// Every run shares one set of bins, sized by the largest value in any of them, so bars in a
// category compare directly. The value function must not return negatives, as its result becomes
// an index.
BarChart histogram(const std::string& title, const std::string& axis, const std::vector<Summary>& runs,
                   const std::vector<Figures>& figures, int (*value)(const RoundStats&)) {
    int top = 1;
    for (const Summary& s : runs)
        for (const RoundStats& r : s.rounds) top = std::max(top, value(r));
    const int width = binWidth(top, 20);
    // The extra bin holds top itself: top 40 with width 2 needs index 20, hence 21 bins.
    // Categories are labelled with each bin's lower edge.
    const int bins = top / width + 1;
    BarChart chart{title, "share of rounds", {}, {}};
    for (int b = 0; b < bins; ++b) chart.categories.push_back(std::to_string(b * width));
    for (size_t i = 0; i < runs.size(); ++i) {
        Series s{figures[i].name, std::vector<double>(bins, 0)};
        for (const RoundStats& r : runs[i].rounds) s.values[value(r) / width] += 1;
        // Dividing by the run's own round count lets runs of different length be compared; the
        // minimum of 1 leaves an empty run's bars at 0.
        for (double& v : s.values) v /= std::max<size_t>(1, runs[i].rounds.size());
        chart.series.push_back(s);
    }
    chart.title += " (bins of " + std::to_string(width) + " " + axis + ")";
    return chart;
}

}  // namespace

Figures figuresOf(const Summary& s) {
    Figures f;
    f.name = s.remoteName;
    f.rounds = static_cast<int>(s.rounds.size());
    f.seconds = s.seconds;
    std::vector<int> scores, lengths;
    long clears = 0, lines = 0;
    for (const RoundStats& r : s.rounds) {
        scores.push_back(r.score);
        lengths.push_back(r.placements);
        f.capped += r.capped ? 1 : 0;
        f.revived += r.revived ? 1 : 0;
        f.deals += r.deals;
        f.policyDeals += r.policyDeals;
        f.bonusDeals += r.bonusDeals;
        f.nothingFitsSlots += r.nothingFitsSlots;
        // Grows to the longest list seen, so rounds may report different numbers of shapes.
        if (f.shapesDealt.size() < r.shapesDealt.size()) f.shapesDealt.resize(r.shapesDealt.size());
        for (size_t k = 0; k < r.shapesDealt.size(); ++k) f.shapesDealt[k] += r.shapesDealt[k];
        // Index 0 is unused, and index 7 stands for 7 or more lines but is weighted as 7, so
        // linesPerClear is a lower bound when such clears occur. Three single clears and one
        // double give 5 / 4 = 1.25.
        for (int k = 1; k < 8; ++k) {
            f.clearsByLines[k] += r.clearsByLines[k];
            clears += r.clearsByLines[k];
            lines += static_cast<long>(k) * r.clearsByLines[k];
        }
    }
    // The extreme searches return end() for an empty vector, which must not be dereferenced;
    // percentile handles that case itself.
    if (!scores.empty()) {
        double sum = 0, len = 0;
        for (int v : scores) sum += v;
        for (int v : lengths) len += v;
        f.meanScore = sum / static_cast<double>(scores.size());
        f.meanPlacements = len / static_cast<double>(lengths.size());
        f.bestScore = *std::max_element(scores.begin(), scores.end());
        f.worstScore = *std::min_element(scores.begin(), scores.end());
        f.maxPlacements = *std::max_element(lengths.begin(), lengths.end());
    }
    f.medianScore = percentile(scores, 0.5);
    f.p10Score = percentile(scores, 0.1);
    f.p90Score = percentile(scores, 0.9);
    f.medianPlacements = percentile(lengths, 0.5);
    f.linesPerClear = clears > 0 ? static_cast<double>(lines) / static_cast<double>(clears) : 0;
    return f;
}

// The directory must already exist, since opening an output stream does not create it. A failed
// JSON file ends the call before any chart is drawn.
bool writeReport(const std::string& dir, const std::vector<Summary>& runs,
                 const std::vector<Figures>& figures, const std::string& font) {
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("runs");
    w.StartArray();
    for (size_t i = 0; i < runs.size(); ++i) {
        const Settings& st = runs[i].settings;
        const Figures& f = figures[i];
        w.StartObject();
        w.Key("remote"), w.String(f.name.c_str());
        w.Key("settings");
        w.StartObject();
        w.Key("bot"), w.String(st.bot.c_str());
        w.Key("rounds"), w.Int(st.rounds);
        w.Key("seed"), w.Uint(st.seed);
        w.Key("board"), w.Int(st.boardSize);
        w.Key("policy"), w.Bool(st.policy);
        w.Key("revive"), w.Bool(st.revive);
        w.Key("rewards"), w.Bool(st.rewards);
        w.Key("maxPlacements"), w.Int(st.maxPlacements);
        w.EndObject();
        w.Key("seconds"), w.Double(f.seconds);
        w.Key("score");
        w.StartObject();
        w.Key("mean"), w.Double(f.meanScore);
        w.Key("median"), w.Int(f.medianScore);
        w.Key("p10"), w.Int(f.p10Score);
        w.Key("p90"), w.Int(f.p90Score);
        w.Key("best"), w.Int(f.bestScore);
        w.Key("worst"), w.Int(f.worstScore);
        w.EndObject();
        w.Key("placements");
        w.StartObject();
        w.Key("mean"), w.Double(f.meanPlacements);
        w.Key("median"), w.Int(f.medianPlacements);
        w.Key("max"), w.Int(f.maxPlacements);
        w.Key("capped"), w.Int(f.capped);
        w.EndObject();
        w.Key("revived"), w.Int(f.revived);
        w.Key("deals");
        w.StartObject();
        w.Key("total"), w.Int64(f.deals);
        w.Key("policy"), w.Int64(f.policyDeals);
        w.Key("policyRate"), w.Double(share(f.policyDeals, f.deals));
        w.Key("reviveBonus"), w.Int64(f.bonusDeals);
        w.Key("reviveBonusRate"), w.Double(share(f.bonusDeals, f.deals));
        w.Key("nothingFitsSlots"), w.Int64(f.nothingFitsSlots);
        w.EndObject();
        w.Key("shapesDealt");
        w.StartArray();
        for (long v : f.shapesDealt) w.Int64(v);
        w.EndArray();
        w.Key("clearsByLines");
        w.StartObject();
        // The temporary from to_string lives until the end of the whole expression, so its pointer
        // stays valid during the Key call.
        for (int k = 1; k < 8; ++k)
            w.Key(k == 7 ? "7+" : std::to_string(k).c_str()), w.Int64(f.clearsByLines[k]);
        w.EndObject();
        w.Key("linesPerClear"), w.Double(f.linesPerClear);
        w.Key("roundScores");
        w.StartArray();
        for (const RoundStats& r : runs[i].rounds) w.Int(r.score);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    const std::string path = dir + "/report.json";
    std::ofstream out(path, std::ios::binary);
    out << buf.GetString() << "\n";
    if (!out) {
        std::fprintf(stderr, "polyblock-sim: cannot write %s\n", path.c_str());
        return false;
    }

    // The &= does not short-circuit, so one failed chart still lets the rest be drawn.
    bool ok = true;
    ok &= writeBarChart(
        dir + "/score.png",
        histogram("Score distribution", "points", runs, figures, [](const RoundStats& r) { return r.score; }),
        font);
    ok &= writeBarChart(dir + "/length.png",
                        histogram("Round length", "placements", runs, figures,
                                  [](const RoundStats& r) { return r.placements; }),
                        font);
    // Values pushed for each run below must follow the order of these categories.
    BarChart policy{"Generation policy per deal",
                    "share of deals",
                    {"policy deal", "forced by revive bonus", "slot with no fitting shape"},
                    {}};
    BarChart shapes{"Shapes dealt", "share of pieces", {}, {}};
    BarChart lines{"Lines per clear", "share of clears", {"1", "2", "3", "4", "5", "6", "7+"}, {}};
    size_t shapeCount = 0;
    // The longest list across runs sets the category count, and shorter ones are padded to it.
    for (const Figures& f : figures) shapeCount = std::max(shapeCount, f.shapesDealt.size());
    for (size_t k = 0; k < shapeCount; ++k) shapes.categories.push_back(std::to_string(k));
    for (const Figures& f : figures) {
        policy.series.push_back({f.name,
                                 {share(f.policyDeals, f.deals), share(f.bonusDeals, f.deals),
                                  share(f.nothingFitsSlots, 3 * f.deals)}});
        std::vector<long> dealt = f.shapesDealt;
        dealt.resize(shapeCount, 0);  // a shape this run never dealt
        shapes.series.push_back(sharesOf(f.name, dealt));
        // Skipping the unused index 0 leaves seven counts for the seven labels.
        lines.series.push_back(sharesOf(f.name, {f.clearsByLines.begin() + 1, f.clearsByLines.end()}));
    }
    ok &= writeBarChart(dir + "/policy.png", policy, font);
    ok &= writeBarChart(dir + "/shapes.png", shapes, font);
    ok &= writeBarChart(dir + "/lines.png", lines, font);
    return ok;
}

std::string summaryTable(const std::vector<Figures>& figures) {
    struct Row {
        const char* label;
        std::string (*cell)(const Figures&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers; a new table row
    // needs only an entry here.
    static const Row rows[] = {
        {"rounds", [](const Figures& f) { return std::to_string(f.rounds); }},
        {"seconds", [](const Figures& f) { return formatted("%.1f", f.seconds); }},
        {"score mean", [](const Figures& f) { return formatted("%.0f", f.meanScore); }},
        {"score median", [](const Figures& f) { return std::to_string(f.medianScore); }},
        {"score p10 / p90",
         [](const Figures& f) { return std::to_string(f.p10Score) + " / " + std::to_string(f.p90Score); }},
        {"score best", [](const Figures& f) { return std::to_string(f.bestScore); }},
        {"placements median", [](const Figures& f) { return std::to_string(f.medianPlacements); }},
        {"placements max", [](const Figures& f) { return std::to_string(f.maxPlacements); }},
        {"rounds capped", [](const Figures& f) { return std::to_string(f.capped); }},
        {"rounds revived", [](const Figures& f) { return std::to_string(f.revived); }},
        {"policy deals",
         [](const Figures& f) { return formatted("%.1f%%", 100 * share(f.policyDeals, f.deals)); }},
        {"revive-bonus deals",
         [](const Figures& f) { return formatted("%.1f%%", 100 * share(f.bonusDeals, f.deals)); }},
        {"no-fit policy slots", [](const Figures& f) { return std::to_string(f.nothingFitsSlots); }},
        {"lines per clear", [](const Figures& f) { return formatted("%.2f", f.linesPerClear); }},
    };
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "%-22s", "");
    out += line;
    for (const Figures& f : figures) {
        // Names are cut to 18 bytes because %18s sets only a minimum width and a longer one would
        // push the columns out of line.
        std::snprintf(line, sizeof line, " | %18s", f.name.substr(0, 18).c_str());
        out += line;
    }
    out += "\n";
    for (const Row& r : rows) {
        std::snprintf(line, sizeof line, "%-22s", r.label);
        out += line;
        for (const Figures& f : figures) {
            std::snprintf(line, sizeof line, " | %18s", r.cell(f).c_str());
            out += line;
        }
        out += "\n";
    }
    return out;
}

}  // namespace sim
