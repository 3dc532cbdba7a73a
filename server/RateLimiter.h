#pragma once
// Token buckets by key (a player, an address): `perSecond` requests a second on average, up to
// `burst` at once. The table is bounded: buckets that have refilled are forgotten first.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace pbserver {

class RateLimiter {
public:
    // perSecond <= 0 lets everything through.
    RateLimiter(double perSecond, double burst, std::size_t maxKeys = 200000);

    // Takes one token for key at time now (seconds, any steady origin); false when none is left.
    bool allow(const std::string& key, double now);

private:
    struct Bucket {
        double tokens;
        double last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 16;

    void trim(Shard& shard, double now);

    double rate_;
    double burst_;
    std::size_t maxPerShard_;
    Shard shards_[kShards];
};

}  // namespace pbserver
