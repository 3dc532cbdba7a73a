#pragma once
// The release pool: holds the references handed over by autorelease() and drops them when
// the director drains it, once per frame after the scheduler and the actions ran.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases everything added so far. Objects autoreleased while draining stay for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
