/*
 * Holds one reference to each projectile in flight; every way out of the list ends in discard,
 * which gives that reference back.
 */
#include "gameplay/ProjectileList.h"

#include <algorithm>

#include "engine/Node.h"

ProjectileList::~ProjectileList() {
    clear();
}

void ProjectileList::add(engine::Node* projectile) {
    if (projectile == nullptr ||
        std::find(items_.begin(), items_.end(), projectile) != items_.end()) {
        return;
    }
    projectile->retain();
    items_.push_back(projectile);
}

void ProjectileList::remove(engine::Node* projectile) {
    auto it = std::find(items_.begin(), items_.end(), projectile);
    if (it == items_.end()) {
        return;
    }
    items_.erase(it);
    discard(projectile);
}

size_t ProjectileList::removeFinished() {
    std::vector<engine::Node*> finished;
    // The stable form keeps the remaining projectiles in the order they were added.
    auto kept = std::stable_partition(items_.begin(), items_.end(),
                                      [](engine::Node* p) { return p->isVisible(); });
    finished.assign(kept, items_.end());
    items_.erase(kept, items_.end());
    for (engine::Node* projectile : finished) {
        discard(projectile);
    }
    return finished.size();
}

void ProjectileList::clear() {
    std::vector<engine::Node*> all;
    // The list is emptied before the first node is discarded, so nothing set off by a removal
    // meets a half-cleared list.
    all.swap(items_);
    for (engine::Node* projectile : all) {
        discard(projectile);
    }
}

// release comes last because it may destroy the node.
void ProjectileList::discard(engine::Node* projectile) {
    projectile->stopAllActions();
    projectile->removeFromParent();
    projectile->release();
}
