/*
 * Decides whether a key may make one more request, refilling its bucket from the time passed since
 * its last call, so no timer is needed. The key's hash picks a shard with its own lock, and calls
 * for keys in different shards do not wait for each other. A new key in a full shard first
 * triggers trim(), which runs under the lock allow() already holds.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace pbserver {

// A burst below 1 is raised, since a bucket could then never hold the whole token allow() takes.
// The default 200000 keys give 12500 per shard.
RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxKeys)
    : rate_(perSecond), burst_(std::max(1.0, burst)), maxPerShard_(std::max<std::size_t>(1, maxKeys / kShards)) {}

bool RateLimiter::allow(const std::string& key, double now) {
    if (rate_ <= 0) return true;
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.buckets.find(key);
    if (it == shard.buckets.end()) {
        if (shard.buckets.size() >= maxPerShard_) trim(shard, now);
        it = shard.buckets.emplace(key, Bucket{burst_, now}).first;
    }
    Bucket& b = it->second;
    // At rate 2 and burst 10, an empty bucket holds 3 tokens after 1.5 seconds. Refused calls keep
    // their fractional refill.
    b.tokens = std::min(burst_, b.tokens + (now - b.last) * rate_);
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

void RateLimiter::trim(Shard& shard, double now) {
    // A full bucket is the same as no bucket.
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();)
        if (it->second.tokens + (now - it->second.last) * rate_ >= burst_)
            it = shard.buckets.erase(it);
        else
            ++it;
    // Still full of busy keys: forget the half that has been quiet longest.
    if (shard.buckets.size() >= maxPerShard_) {
        std::vector<double> lasts;
        lasts.reserve(shard.buckets.size());
        for (const auto& [k, b] : shard.buckets) lasts.push_back(b.last);
        std::nth_element(lasts.begin(), lasts.begin() + lasts.size() / 2, lasts.end());
        // The median time; ties are erased too, so equal times empty the shard.
        const double cut = lasts[lasts.size() / 2];
        for (auto it = shard.buckets.begin(); it != shard.buckets.end();)
            it = it->second.last <= cut ? shard.buckets.erase(it) : std::next(it);
    }
}

}  // namespace pbserver
