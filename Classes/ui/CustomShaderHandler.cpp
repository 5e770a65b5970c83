/*
 * Keeps two silhouette programs, one white and one black, in the shared shader cache. Both use the
 * same fragment shader and differ only in the value of a colour uniform. The shared handler makes
 * sure they exist when it is created and rebuilds them on each return to the foreground until it
 * is purged.
 */
#include "ui/CustomShaderHandler.h"

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "engine/Application.h"
#include "engine/GLProgram.h"
#include "engine/ShaderCache.h"
#include "ui/UiUtils.h"

CustomShaderHandler* CustomShaderHandler::pShaderHandler = nullptr;

CustomShaderHandler* CustomShaderHandler::sharedCustomShaderHandler() {
    if (pShaderHandler == nullptr) {
        pShaderHandler = new CustomShaderHandler();
    }
    return pShaderHandler;
}

void CustomShaderHandler::purgeCustomShaderHandler() {
    if (pShaderHandler == nullptr) {
        return;
    }
    engine::NotificationCenter::getInstance().removeObserver(pShaderHandler,
                                                             engine::APP_FOREGROUND);
    CustomShaderHandler* handler = pShaderHandler;
    pShaderHandler = nullptr;
    handler->release();
}

CustomShaderHandler::CustomShaderHandler() {
    // The two are built as a pair, so finding the white one is enough. They stay in the cache
    // after a purge, and a handler created later does not build them again.
    if (engine::ShaderCache::getInstance()->getProgram(kWhiteSilhouette) == nullptr) {
        buildProgram(kWhiteSilhouette, true);
        buildProgram(kBlackSilhouette, false);
    }
    engine::NotificationCenter::getInstance().addObserverFunction(
        this, engine::APP_FOREGROUND, [this](engine::Ref*) { reloadCustomShaders(); });
}

CustomShaderHandler::~CustomShaderHandler() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void CustomShaderHandler::reloadCustomShaders() {
    engine::log("+CustomShaderHandler::reloadCustomShaders");
    buildProgram(kWhiteSilhouette, true);
    buildProgram(kBlackSilhouette, false);
    engine::log("-CustomShaderHandler::reloadCustomShaders");
}

void CustomShaderHandler::buildProgram(const char* key, bool white) {
    engine::ShaderCache* cache = engine::ShaderCache::getInstance();
    // A cached program is rebuilt in place, so whatever holds a pointer to it goes on with the
    // rebuilt one.
    engine::GLProgram* program = cache->getProgram(key);
    if (program == nullptr) {
        program = engine::GLProgram::create();
        cache->addProgram(program, key);
    }
    UiUtils::setFragmentShader(program, engine::FileUtils::fullPathForFilename(kFragmentShader));
    // Relinking forgets every uniform value; a silhouette drawn after the reload must keep its
    // colour, so each program gets it back here.
    if (program->isLinked()) {
        applySilhouetteColor(program, white);
    }
}

void CustomShaderHandler::applySilhouetteColor(engine::GLProgram* program, bool white) {
    if (program == nullptr || !program->isLinked()) {
        engine::log("CustomShaderHandler: the silhouette program is not built");
        return;
    }
    // Uniforms are set on the program in use, so this comes first. White gives 1, 1, 1, 1 and
    // black 0, 0, 0, 1; alpha is full in both.
    program->use();
    const float level = white ? 1.0f : 0.0f;
    program->setUniformLocationWith4f(program->getUniformLocationForName(kColorUniform), level,
                                      level, level, 1.0f);
}
