#pragma once
// The weapon's projectiles in flight, each retained while listed.
//
// A projectile whose flight has ended turns invisible (Cannon::projectileEnded). The play
// layer calls removeFinished every frame, whether or not a creature is on the field, so
// finished projectiles never pile up; hits remove theirs with remove.

#include <cstddef>
#include <vector>

namespace engine {
class Node;
}

class ProjectileList {
  public:
    ProjectileList() = default;
    ~ProjectileList();
    ProjectileList(const ProjectileList&) = delete;
    ProjectileList& operator=(const ProjectileList&) = delete;

    // Appends the projectile (retained); null and one already listed are ignored.
    void add(engine::Node* projectile);
    // Stops the projectile's actions, removes it from its parent and drops it; one not listed
    // is ignored.
    void remove(engine::Node* projectile);
    // Does the same for every invisible projectile; returns how many went.
    size_t removeFinished();
    // Drops every projectile as remove does.
    void clear();

    // In the order they were added. Valid until the list changes.
    const std::vector<engine::Node*>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

  private:
    static void discard(engine::Node* projectile);

    std::vector<engine::Node*> items_;  // retained
};
