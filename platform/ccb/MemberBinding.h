#pragma once
// The member-binding role of a scene file's root: the reader hands it every node of the file
// that carries a "member" name.

#include <string>

#include "base/Ref.h"

namespace engine {
class Node;

namespace ccb {

class MemberBinding {
  public:
    virtual ~MemberBinding() = default;

    // Called once per named node, in file order, with the file's root as target (an
    // implementation checks that the target is itself). node is the node just built, with its
    // properties set and its children not read yet. The result tells whether the name was
    // taken; the reader only logs names nobody took.
    virtual bool onAssignMember(Ref* target, const std::string& memberName, Node* node) = 0;
};

}  // namespace ccb
}  // namespace engine
