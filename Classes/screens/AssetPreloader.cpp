#include "screens/AssetPreloader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <iterator>
#include <set>

#include "engine/FileUtils.h"
#include "engine/RefPtr.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Image.h"
#include "engine/render/SheetPacker.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "state/EngineGlue.h"

namespace fs = std::filesystem;

namespace {

// The background music streams as it plays; decoding it whole as an effect would waste memory.
const std::string kMusic[] = {"sound/bgbird3.mp3"};

// Files under `dir` of the asset root ending in one of `endings`, as names relative to the
// root, sorted so that every run loads in the same order.
std::vector<std::string> assetFiles(const std::string& dir, std::initializer_list<const char*> endings) {
    std::vector<std::string> out;
    const fs::path root = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
    std::error_code ec;
    if (!fs::is_directory(root / dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root / dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = it->path().extension().string();
        if (std::any_of(endings.begin(), endings.end(), [&](const char* e) { return ext == e; }))
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Files past this size take several milliseconds to decode here.
constexpr std::uintmax_t kHeavyFileBytes = 32 * 1024;

bool isHeavyFile(const std::string& name) {
    std::error_code ec;
    const std::uintmax_t size =
        fs::file_size(fs::path(engine::FileUtils::getInstance()->getDefaultResourceRootPath()) / name, ec);
    return !ec && size > kHeavyFileBytes;
}

// The main puzzle's layouts and the dialogs over it first, then the splice and home screens: a
// dialog's pictures share a sheet with the screen below it as far as they fit.
std::vector<std::string> layoutsDrawnTogetherFirst(std::vector<std::string> layouts) {
    static const char* const kOrder[] = {
        "Scene_Main.csb",        "Scene_Main_8x8.csb",        "Node_Add_Score.csb", "Node_Click.csb",
        "Layer_Teach1.csb",      "Scene_Pause_Quest.csb",     "Scene_Pause.csb",    "Layer_rate.csb",
        "Layer_Continue_Revive.csb", "Scene_Win.csb",         "Scene_Win_CN.csb",   "Scene_Win_JP.csb",
        "Scene_Main_Block.csb",  "Layer_Block_Pass.csb",      "Scene_Home.csb"};
    auto rank = [](const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        for (size_t i = 0; i < std::size(kOrder); ++i)
            if (name == kOrder[i]) return i;
        return std::size(kOrder);
    };
    std::stable_sort(layouts.begin(), layouts.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    return layouts;
}

}  // namespace

AssetPreloader AssetPreloader::forGameAssets() {
    std::vector<Item> items;
    // A picture is decoded in one item and sent to GL in the next: either alone is a good part
    // of a frame's budget for a large one.
    auto addPicture = [&items](const std::string& picture) {
        auto texture = std::make_shared<engine::RefPtr<engine::Texture2D>>();
        const bool heavy = isHeavyFile(picture);
        items.emplace_back([picture, texture] { *texture = engine::TextureCache::getInstance()->addImage(picture); },
                           heavy);
        items.emplace_back(
            [texture] {
                if (*texture) (*texture)->getName();
            },
            heavy);
    };
    // the skeletons' atlas pages, so that the skeletons themselves are only parsed
    for (const std::string& picture : assetFiles("spine", {".png", ".jpg"})) addPicture(picture);
    for (const std::string& json : assetFiles("spine", {".json"})) {
        const std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
        items.push_back([json, atlas] {
            engine::RefPtr<engine::SkeletonAnimation> keep(engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f));
        });
    }
    // the interface pictures go onto sheets, each layout's together, so that a screen batches:
    // first the cells and icons every board draws, then the layouts shown over each other
    auto packer = std::make_shared<engine::SheetPacker>();
    std::set<std::string> sheeted;
    auto addToSheet = [&](const std::string& picture) {
        if (!sheeted.insert(picture).second) return;
        // what the game's own sheets hold was drawn from them, with clear pixels around
        const bool fromArtistSheet =
            picture.rfind("enginegame/ui/", 0) != 0 && picture.rfind("enginegame/num/", 0) != 0;
        items.emplace_back(
            [packer, picture, fromArtistSheet] {
                engine::Image image;
                const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(picture);
                if (bytes.empty() || !image.loadMemory(bytes.data(), bytes.size())) return;
                if (fromArtistSheet) packer->addWithClearBorder(picture, std::move(image));
                else packer->add(picture, std::move(image));
            },
            isHeavyFile(picture));
    };
    for (const char* dir : {"enginegame/cells", "enginegame/jewel", "enginegame/common"}) {
        for (const std::string& picture : assetFiles(dir, {".png"})) addToSheet(picture);
        items.push_back([packer] { packer->endGroup(); });
    }
    static const std::regex kSheetPicture("\"(enginegame/(ui|num|cells|jewel|common)/[^\"]+\\.png)\"");
    for (const std::string& layout : layoutsDrawnTogetherFirst(assetFiles("res", {".csb"}))) {
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(layout);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kSheetPicture); it != std::sregex_iterator(); ++it)
            addToSheet((*it)[1].str());
        items.push_back([packer] { packer->endGroup(); });
    }
    for (const char* dir : {"enginegame/ui", "enginegame/num"})
        for (const std::string& picture : assetFiles(dir, {".png"})) addToSheet(picture);
    items.push_back([packer] { packer->layOut(); });
    // one sheet a step; the interface pictures take three of 2048 x 2048
    for (int page = 0; page < 4; ++page) {
        items.emplace_back([packer, page] { packer->makeSheet(page); }, true);
        items.emplace_back([packer, page] { packer->uploadSheet(page); }, true);
    }

    // the other pictures decoded and sent to GL, so that no first frame of a scene uploads them
    for (const char* dir : {"enginegame", "res"})
        for (const std::string& picture : assetFiles(dir, {".png", ".jpg"}))
            if (!sheeted.count(picture)) addPicture(picture);
    for (const std::string& sound : assetFiles("sound", {".mp3", ".ogg", ".wav"})) {
        if (std::find(std::begin(kMusic), std::end(kMusic), sound) != std::end(kMusic)) continue;
        items.emplace_back(
            [sound] {
                const std::string full = glue::fullPathFor(sound);
                engine::AudioEngine::getInstance()->preloadEffect(full.empty() ? sound : full);
            },
            isHeavyFile(sound));
    }
    return AssetPreloader(std::move(items));
}

bool AssetPreloader::finish() {
    while (!done()) items_[next_++].run();
    return true;
}

bool AssetPreloader::step(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (bool first = true; !done(); first = false) {
        if (items_[next_].heavy && !first) break;
        items_[next_++].run();
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs) break;
    }
    return done();
}
