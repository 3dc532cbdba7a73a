#pragma once
// Per-frame updates and interval timers, keyed by (target, key). Targets can be paused as a
// whole (a node off the running scene is). Timers added while the scheduler is updating run
// from the next frame on; removal at any time is safe.

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls back every `interval` seconds (0: every frame), first after `delay` if it is > 0,
    // `repeat` more times after the first call (REPEAT_FOREVER for ever). The callback gets the
    // time since its previous call. Scheduling an existing key again changes its timing.
    // `paused` pauses the whole target (never un-pauses it).
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame updates run before timers, lower priority first, then in order of scheduling.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    Timer* findTimer(const std::string& key, const void* target) const;
    void fire(Timer& timer);
    void compact();

    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<Timer>> _timers;
    std::unordered_set<const void*> _paused;
    bool _updating = false;
    bool _needsSort = false;
};

}  // namespace engine
