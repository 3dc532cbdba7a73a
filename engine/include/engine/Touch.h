#pragma once
// One finger on the screen, in design (world) coordinates.

#include "engine/Ref.h"
#include "engine/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id, const Vec2& location)
        : _id(id), _start(location), _previous(location), _location(location) {}

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    // Movement since the previous event of this touch.
    Vec2 getDelta() const { return _location - _previous; }

    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _start, _previous, _location;
};

}  // namespace engine
