#pragma once
// Reference counting for every engine object.
//
// An object starts with one reference owned by whoever created it. Factories hand out objects
// through autorelease(): the pending release runs when the current autorelease pool is drained,
// which the director does at the end of every frame. Whoever keeps an object past the frame
// retains it and releases it when done.

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when the last one goes.
    void release();
    // Queues one release in the current autorelease pool and returns this object.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

  protected:
    Ref() = default;

  private:
    unsigned int referenceCount_ = 1;
};

// Holds the releases queued by autorelease() until clear().
class AutoreleasePool {
  public:
    // The pool that autorelease() adds to. There is one for the whole process.
    static AutoreleasePool& current();

    void addObject(Ref* object);
    // Runs every queued release. Objects autoreleased while clearing wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

// Retains a new value before releasing the old one, so assigning an object to itself is safe.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (value != nullptr) {
        value->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

}  // namespace engine
