/*
 * Each non-null pointer accounts for one reference: copies and raw-pointer assignments add one,
 * moves hand it over with the count unchanged, and reset or destruction gives it back.
 */
#pragma once
// An owning pointer to a Ref: retains while it holds the object.

#include <cstddef>
#include <utility>

#include "engine/Ref.h"

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference and does not adopt the caller's: an object fresh from new goes from 1 to 2,
    // so its creator must still give up the first.
    RefPtr(T* object) : _ptr(object) {
        if (_ptr) _ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._ptr) {}
    RefPtr(RefPtr&& o) noexcept : _ptr(std::exchange(o._ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        assign(o._ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        // Without this check a self-move would release the object and end up null.
        if (this != &o) {
            reset();
            _ptr = std::exchange(o._ptr, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        assign(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        // Nulls the member before releasing, so a destructor that reaches back here finds null.
        if (_ptr) std::exchange(_ptr, nullptr)->release();
    }
    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    // The converted pointer is borrowed, with no retain.
    operator T*() const { return _ptr; }

private:
    void assign(T* object) {
        // retain first: assigning the object we already hold must not free it
        if (object) object->retain();
        T* old = std::exchange(_ptr, object);
        if (old) old->release();
    }
    T* _ptr = nullptr;
};

}  // namespace engine
