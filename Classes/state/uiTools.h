#pragma once
// Date helpers and device-shape tests.

#include <string>

#include "engine/Vec2.h"

namespace engine {
class Node;
class LayoutTimeline;
}  // namespace engine

struct MyDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

class uiTools {
public:
    // Today's local date.
    static MyDate getcurrTime();
    // Days since 1 January of year 1 (day 0), Gregorian.
    static int GetAbsDays(MyDate date);

    // By the screen ratio width / height of host configuration items 4 and 5.
    static bool isandroidPad();          // 0.62 .. 0.65
    static bool isFullScreenPhone();     // 0.45 .. 0.55
    static bool isandroidNormalPhone();  // 0.70 .. 0.80

    // Runs the timeline of layout `file` on `node` and plays it from frame 0 (looping when
    // asked); null when the file has no layout.
    static engine::LayoutTimeline* playTimeLineAni(engine::Node* node, const std::string& file,
                                                   bool loop);
    // The same, held at frame id x 5 (the cell looks).
    static engine::LayoutTimeline* playTimeLineAni(engine::Node* node, const std::string& file,
                                                   int id);
    // A one-shot particle effect of `file` beside `node`: in the node's parent at z-order 1,
    // at the node's position + offset, gone when it is finished.
    static void playPaticePosTo(engine::Node* node, const std::string& file,
                                const engine::Vec2& offset);
};
