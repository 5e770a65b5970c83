#pragma once
// The selector role of a scene file's root: maps a menu item's handler name to a member
// function that receives the item as its sender.

#include <string>

#include "base/Ref.h"
#include "engine/MenuItem.h"

namespace engine {
namespace ccb {

class MenuSelectorResolver {
  public:
    virtual ~MenuSelectorResolver() = default;

    // The handler for the name, with the file's root as target, or null when there is none; an
    // item whose selector resolves to null does nothing when pressed.
    virtual SEL_MenuHandler onResolveMenuSelector(Ref* target, const std::string& name) = 0;
};

}  // namespace ccb
}  // namespace engine
