// polyblock-sim: plays main-puzzle rounds with a bot, without drawing, under the real rules,
// the generation policy and its remote values; writes a JSON report and charts and prints a
// summary. Two remote files side by side:
//   polyblock-sim --bot greedy --rounds 10000 --remote a.json --compare b.json --out /tmp/sim
#include <rapidjson/document.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Report.h"
#include "Simulator.h"
#include "puzzle/features/QuestRules.h"
#include "state/DataLoaders.h"

namespace {

const char* kUsage =
    "usage: polyblock-sim [--bot random|greedy|lookahead] [--rounds N] [--seed S] [--threads T]\n"
    "                     [--board 10|8] [--policy on|off] [--revive on|off] [--rewards on|off]\n"
    "                     [--max-placements N] [--seconds-per-placement S] [--today-rounds N]\n"
    "                     [--remote FILE] [--compare FILE] [--out DIR] [--assets DIR] [--quiet]\n"
    "A remote file is a JSON object of remote values, or a host file with them under \"remote\";\n"
    "booleans read as 1 and 0.\n";

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Adds the file's values to the table and names it after the file without folder or extension:
// /tmp/a.json becomes "a". Both failures return before the table is touched; a value of the wrong
// type is only reported and skipped.
bool loadRemote(const std::string& path, sim::RemoteTable& table) {
    std::string text;
    if (!readFile(path, text)) {
        std::fprintf(stderr, "polyblock-sim: cannot read %s\n", path.c_str());
        return false;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    // The object test must come first, as HasMember below may only be called on an object.
    if (doc.HasParseError() || !doc.IsObject()) {
        std::fprintf(stderr, "polyblock-sim: %s is not a JSON object\n", path.c_str());
        return false;
    }
    // Points at the whole document, or at its "remote" object if there is one; the other members
    // of a host file are then not read.
    const rapidjson::Value* values = &doc;
    if (doc.HasMember("remote") && doc["remote"].IsObject()) values = &doc["remote"];
    for (auto it = values->MemberBegin(); it != values->MemberEnd(); ++it) {
        const std::string key = it->name.GetString();
        const rapidjson::Value& v = it->value;
        // Order matters: GetInt is valid only after IsInt. Other numbers go through double and
        // lose their fraction, so 2.9 is stored as 2.
        if (v.IsBool())
            table.values[key] = v.GetBool() ? 1 : 0;
        else if (v.IsInt())
            table.values[key] = v.GetInt();
        else if (v.IsNumber())
            table.values[key] = static_cast<int>(v.GetDouble());
        else
            std::fprintf(stderr, "polyblock-sim: %s: \"%s\" is neither a number nor a boolean, left out\n",
                         path.c_str(), key.c_str());
    }
    table.name = std::filesystem::path(path).stem().string();
    return true;
}

// Takes exactly "on" or "off"; for other text it returns false and leaves out as it was. The comma
// in each return sets out first and then yields true.
bool onOff(const char* v, bool& out) {
    if (!std::strcmp(v, "on")) return out = true, true;
    if (!std::strcmp(v, "off")) return out = false, true;
    return false;
}

// Accepts 0 to 100000000 with nothing after the digits, and writes out only then. "12x" stops at
// the x and fails, "-1" fails the range, and an empty string fails on *v. A number too long for
// long comes back as its maximum and fails the upper limit.
bool toInt(const char* v, int& out) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (!*v || *end || n < 0 || n > 100000000) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

// Reads the options, loads shapes, rewards and remote tables, runs one simulation per table and
// prints the comparison. Exit codes: 0 for success or help, 2 for bad arguments or unusable input,
// 4 when the report cannot be written.
int main(int argc, char** argv) {
    sim::Settings settings;
    std::string remotePath, comparePath, outDir, assets = POLYBLOCK_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // False when nothing follows the option. The empty !ok branch below then keeps the value
        // options from reading a null v, and the shared error exit is taken.
        bool ok = v != nullptr;
        int n = 0;
        // Options without a value come before the missing-value test, so they may stand last. The
        // continue skips the ++i that steps over a value.
        if (a == "--quiet") {
            settings.progress = false;
            continue;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!ok) {
        } else if (a == "--bot") {
            settings.bot = v;
            ok = settings.bot == "random" || settings.bot == "greedy" || settings.bot == "lookahead";
        } else if (a == "--rounds") {
            ok = toInt(v, settings.rounds);
        } else if (a == "--seed") {
            // toInt works on an int, so the seed goes through n. After a failed parse the seed is
            // 0, but the run stops below.
            ok = toInt(v, n), settings.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--threads") {
            ok = toInt(v, settings.threads);
        } else if (a == "--board") {
            ok = toInt(v, settings.boardSize) && (settings.boardSize == 10 || settings.boardSize == 8);
        } else if (a == "--policy") {
            ok = onOff(v, settings.policy);
        } else if (a == "--revive") {
            ok = onOff(v, settings.revive);
        } else if (a == "--rewards") {
            ok = onOff(v, settings.rewards);
        } else if (a == "--max-placements") {
            ok = toInt(v, settings.maxPlacements);
        } else if (a == "--seconds-per-placement") {
            ok = toInt(v, settings.secondsPerPlacement);
        } else if (a == "--today-rounds") {
            ok = toInt(v, settings.todayPlayTimes);
        } else if (a == "--remote") {
            remotePath = v;
        } else if (a == "--compare") {
            comparePath = v;
        } else if (a == "--out") {
            outDir = v;
        } else if (a == "--assets") {
            assets = v;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "polyblock-sim: bad argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
        ++i;
    }

    std::string text;
    const std::string shapesPath = assets + "/data/ModesRowCol.json";
    ShapeTable table;
    if (!readFile(shapesPath, text) ||
        !DataLoaders::parseShapes(text, shapesPath, table, DataLoaders::RowSign::CountedUpward) ||
        table.empty()) {
        std::fprintf(stderr, "polyblock-sim: no shapes in %s\n", shapesPath.c_str());
        return 2;
    }
    puzzle::ShapeCatalogue shapes;
    // Keeps the file's order, because rewards and statistics refer to a shape by its index.
    for (const auto& cells : table) {
        puzzle::Shape s;
        for (const RowColData& c : cells) s.push({c.row, c.col});
        shapes.push_back(s);
    }
    // Stays empty without --rewards on, and quest.json is then not needed at all.
    std::vector<Reward> rewards;
    if (settings.rewards) {
        if (!readFile(assets + "/quest.json", text)) {
            std::fprintf(stderr, "polyblock-sim: cannot read %s/quest.json\n", assets.c_str());
            return 2;
        }
        for (const features::QuestRecord& q : features::parseQuests(text)) rewards.push_back(q.reward);
    }

    // There is always a first table. Without --remote it is empty and called "default", so its
    // keys read as false or 0; --compare alone sets a file against that.
    std::vector<sim::RemoteTable> remotes(1);
    if (!remotePath.empty() && !loadRemote(remotePath, remotes[0])) return 2;
    if (!comparePath.empty()) {
        remotes.emplace_back();
        if (!loadRemote(comparePath, remotes[1])) return 2;
        // Two files from different folders can share a name: x/a.json and y/a.json become "a" and
        // "a (2)", which keeps the runs apart.
        if (remotes[1].name == remotes[0].name) remotes[1].name += " (2)";
    }

    std::vector<sim::Summary> runs;
    std::vector<sim::Figures> figures;
    for (const sim::RemoteTable& remote : remotes) {
        // The carriage return redraws the count in place. It goes to stderr, so stdout carries
        // only the table.
        auto progress = [&](int done) {
            if (settings.progress)
                std::fprintf(stderr, "\r%s: %d / %d rounds", remote.name.c_str(), done, settings.rounds);
        };
        // Both runs use the same settings and seed, so round i starts from the same generator
        // states in each and the columns differ through the remote values.
        runs.push_back(sim::simulate(settings, remote, shapes, rewards, progress));
        if (settings.progress) std::fprintf(stderr, " (%.1f s)\n", runs.back().seconds);
        figures.push_back(sim::figuresOf(runs.back()));
    }
    std::fputs(sim::summaryTable(figures).c_str(), stdout);
    if (!outDir.empty()) {
        std::error_code ec;
        // The error_code form does not throw. Its result is not looked at, as writeReport gives a
        // message itself when a file cannot be written.
        std::filesystem::create_directories(outDir, ec);
        if (!sim::writeReport(outDir, runs, figures, assets + "/fonts/DejaVuSans-Bold.ttf")) return 4;
        std::fprintf(stderr, "report and charts in %s\n", outDir.c_str());
    }
    return 0;
}
