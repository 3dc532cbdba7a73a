/*
 * Calls per-frame callbacks and keyed timers for targets known only by pointer. Each update runs
 * the per-frame entries in priority order, then the timers, and passes over targets in the paused
 * set. While it runs, removal only marks an entry and new ones go to the end, so indices stay
 * valid; compact erases and sorts once the loops are done.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame steps do not add up exactly: three steps of 1/60 must make an interval of 0.05.
constexpr double kEpsilon = 1e-6;
}  // namespace

// Held through unique_ptr, so a Timer keeps its address when a callback schedules more and the
// vector grows.
struct Scheduler::Timer {
    Callback callback;
    void* target = nullptr;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = REPEAT_FOREVER;
    unsigned fired = 0;
    double elapsed = 0.0;
    // True until the first firing, which is measured against delay instead of interval.
    bool waitingForDelay = false;
    bool removed = false;
};

struct Scheduler::UpdateEntry {
    Callback callback;
    void* target = nullptr;
    int priority = 0;
    bool removed = false;
};

// Defined here, where Timer and UpdateEntry are complete, as their unique_ptr members need.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& t : _timers)
        if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // Pausing belongs to the target, not the timer: true pauses everything it has, and false does
    // not resume a target that is already paused.
    if (paused) _paused.insert(target);
    Timer* t = findTimer(key, target);
    if (!t) {
        _timers.push_back(std::make_unique<Timer>());
        t = _timers.back().get();
        t->target = target;
        t->key = key;
    }
    // An existing timer with this key is overwritten and starts over, so a target has at most one
    // live timer per key.
    t->callback = std::move(callback);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->waitingForDelay = delay > 0.0f;
    t->fired = 0;
    t->elapsed = 0.0;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(key, target)) {
        t->removed = true;
        if (!_updating) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
    if (paused) _paused.insert(target);
    for (auto& u : _updates)
        if (!u->removed && u->target == target) u->removed = true;  // one update per target
    auto entry = std::make_unique<UpdateEntry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    if (_updating) {
        // runs from the next frame; sorted in then
        _updates.push_back(std::move(entry));
        _needsSort = true;
        return;
    }
    // Clears out the entry marked above before the search. upper_bound then places the new one
    // after equal priorities: adding 0 to 0, 0, 5 gives index 2.
    compact();
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->removed = true;
    if (!_updating) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->removed = true;
    for (auto& t : _timers)
        if (t->target == target) t->removed = true;
    // The set holds bare pointers, so a mark left behind would pause a later object created at the
    // same address.
    _paused.erase(target);
    if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& u : _updates) u->removed = true;
    for (auto& t : _timers) t->removed = true;
    _paused.clear();
    if (!_updating) compact();
}

void Scheduler::pauseTarget(const void* target) {
    _paused.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    _paused.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return _paused.count(target) != 0;
}

void Scheduler::fire(Timer& t) {
    double since = t.elapsed;
    ++t.fired;
    // The first call is not a repeat: with repeat 2, fired reaches 3 on the third call and the
    // timer ends. Marking before the callback lets isScheduled already answer false inside it.
    if (t.repeat != REPEAT_FOREVER && t.fired > t.repeat) t.removed = true;
    // copy: the call-back may reschedule this key and replace the stored function
    Callback cb = t.callback;
    cb(static_cast<float>(since));
}

void Scheduler::update(float dt) {
    _updating = true;
    // The count is taken up front, so entries added by callbacks wait for the next frame.
    std::size_t updateCount = _updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& u = *_updates[i];
        // Checked at each entry's turn, so a callback can stop or pause targets that come later in
        // the same frame.
        if (u.removed || _paused.count(u.target)) continue;
        Callback cb = u.callback;
        cb(dt);
    }
    std::size_t timerCount = _timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* t = _timers[i].get();
        if (t->removed || _paused.count(t->target)) continue;
        t->elapsed += dt;
        if (t->waitingForDelay) {
            if (t->elapsed + kEpsilon < t->delay) continue;
            t->waitingForDelay = false;
            // Time beyond the delay counts toward the first interval. With delay 1.0 and elapsed
            // 1.2, the callback gets 1.0 and 0.2 is carried over.
            double left = t->elapsed - t->delay;
            t->elapsed = t->delay;
            fire(*t);
            t->elapsed = std::max(0.0, left);
            if (t->removed || t->interval <= 0.0) continue;
        }
        if (t->interval <= 0.0) {
            // every frame: once per frame
            if (t->elapsed > 0.0) {
                fire(*t);
                t->elapsed = 0.0;
            }
            continue;
        }
        // catch up on every interval that passed, keeping the phase
        while (!t->removed && t->elapsed + kEpsilon >= t->interval) {
            // With interval 0.1 and elapsed 0.25, this fires twice with 0.1 each and keeps 0.05. A
            // firing let through by kEpsilon can leave a tiny negative rest, which is clamped to
            // 0.
            double left = t->elapsed - t->interval;
            t->elapsed = t->interval;
            fire(*t);
            if (t->elapsed != t->interval) break;  // rescheduled from its own call-back
            t->elapsed = std::max(0.0, left);
        }
    }
    _updating = false;
    compact();
}

void Scheduler::compact() {
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](auto& t) { return t->removed; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](auto& u) { return u->removed; }),
                   _updates.end());
    if (_needsSort) {
        // A stable sort keeps entries of equal priority in the order they were added, matching the
        // direct insert in scheduleUpdate.
        std::stable_sort(_updates.begin(), _updates.end(),
                         [](const auto& a, const auto& b) { return a->priority < b->priority; });
        _needsSort = false;
    }
}

}  // namespace engine
