/*
 * Counts references to engine objects and delays some releases through one process-wide pool.
 * autorelease leaves the count alone and only queues the object; clear later calls release once
 * per entry, so an object queued twice loses two references.
 */
#include "base/Ref.h"

#include <algorithm>

#include "base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    if (referenceCount_ == 0) {
        log("Ref::release: object %p released more often than retained", static_cast<void*>(this));
        return;
    }
    --referenceCount_;
    if (referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object == nullptr) {
        return;
    }
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    std::vector<Ref*> pending;
    // A destructor run by release may autorelease more objects, and adding to the vector being
    // walked could invalidate the loop.
    pending.swap(objects_);
    for (Ref* object : pending) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
