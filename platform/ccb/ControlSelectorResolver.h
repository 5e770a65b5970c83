#pragma once
// The control-event role of a scene file's root. The engine has no control widgets, so no
// answer is ever used; screens implement it to answer none, and the reader logs any name it is
// asked about.

#include <string>

#include "base/Ref.h"

namespace engine {
class Node;

namespace ccb {

// A member function taking the sender and the control event.
using SEL_ControlHandler = void (Ref::*)(Ref*, unsigned int);

class ControlSelectorResolver {
  public:
    virtual ~ControlSelectorResolver() = default;

    virtual SEL_ControlHandler onResolveControlSelector(Ref* target, const std::string& name) = 0;
};

}  // namespace ccb
}  // namespace engine
