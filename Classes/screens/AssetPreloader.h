#pragma once
// Decodes, during the loading screen, what the game will show and play later: every picture of
// the assets (the interface pictures packed into sheets, one layout's together), the skeletons
// and the sound effects. One item at a time, as
// many as fit in a time budget per frame, so no loading frame stalls and the bar keeps moving;
// afterwards a scene that opens finds its pictures, skeletons and sounds ready.

#include <functional>
#include <string>
#include <vector>

class AssetPreloader {
public:
    // One piece of work. A heavy one (a large picture or sound to decode, a sheet to make) is
    // started only at the beginning of a step, so that it never runs on top of a spent budget.
    struct Item {
        template <class F>
        Item(F f, bool heavyItem = false) : run(std::move(f)), heavy(heavyItem) {}
        std::function<void()> run;
        bool heavy;
    };

    explicit AssetPreloader(std::vector<Item> items) : items_(std::move(items)) {}
    // Every item the game's assets call for, found under the asset root.
    static AssetPreloader forGameAssets();

    // Runs items until `budgetMs` has passed (at least one while any is left, and a heavy one
    // only first); true when all are done.
    bool step(double budgetMs);
    // Runs every item left; true.
    bool finish();
    bool done() const { return next_ >= items_.size(); }
    std::size_t itemCount() const { return items_.size(); }
    std::size_t itemsDone() const { return next_; }

private:
    std::vector<Item> items_;
    std::size_t next_ = 0;
};
