/*
 * Holds the installed renderer as a plain, unowned pointer and hands out off-screen target ids
 * counting up from 1.
 */
#include "engine/RenderBackend.h"

namespace engine {
namespace {
RenderBackend* gBackend = nullptr;
unsigned int gNextTarget = 1;
}  // namespace

void setRenderBackend(RenderBackend* backend) {
    gBackend = backend;
}

RenderBackend* renderBackend() {
    return gBackend;
}

unsigned int newRenderTargetId() {
    return gNextTarget++;
}

}  // namespace engine
