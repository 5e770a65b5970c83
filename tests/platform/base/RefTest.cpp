/*
 * Checks reference counting through a type that counts its own destructions: when the autorelease
 * pool lets objects go, and how assignRetained moves ownership into a pointer.
 */
#include "base/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

}  // namespace

TEST(RefTest, AutoreleasedObjectsDieWhenThePoolDrainsUnlessRetained) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // The count is now 2, one for the pool and one for the test. Clearing the pool leaves 1 here
    // but destroys the other object.
    kept->retain();
    auto* dropped = new Counted(&deaths);
    dropped->autorelease();
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(dropped));
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, AssignRetainedHandlesSelfAssignment) {
    int deaths = 0;
    auto* a = new Counted(&deaths);
    Counted* slot = nullptr;
    engine::assignRetained(slot, a);
    // Assigning the same object again must leave the count at 2: the creator's reference and the
    // slot's.
    engine::assignRetained(slot, a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    a->release();
    // The slot holds the last reference by now, so storing null destroys the object.
    engine::assignRetained(slot, static_cast<Counted*>(nullptr));
    EXPECT_EQ(deaths, 1);
}
