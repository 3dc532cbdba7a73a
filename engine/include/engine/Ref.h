#pragma once
// Intrusive reference counting. An object starts with one reference owned by whoever made it;
// `autorelease()` hands that reference to the per-frame release pool, so a freshly created
// node lives until the end of the frame unless someone (a parent, a RefPtr) retains it.

#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Gives one reference to the release pool, which drops it once per frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// The usual factory: construct, init(args...), autorelease; nullptr when init fails.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
