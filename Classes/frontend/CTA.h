#pragma once
// A call to action: what the promotion box's button does before the box closes its host. The
// handler is called on the target with the argument; without a target, a handler or an
// argument nothing is called.

#include <string>

#include "base/Ref.h"

struct CTA {
    using Handler = void (engine::Ref::*)(const std::string& argument);

    engine::Ref* target = nullptr;
    Handler handler = nullptr;
    bool hasArgument = false;
    std::string argument;

    void call() const {
        if (target != nullptr && handler != nullptr && hasArgument) {
            (target->*handler)(argument);
        }
    }
};
