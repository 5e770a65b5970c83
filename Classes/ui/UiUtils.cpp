/*
 * Reads short comma-separated texts into colours and points, and applies shared effects to nodes,
 * button images, shader programs and sprite sheets. The text readers split with one helper, which
 * pads to a fixed count, and then turn each part into a number on its own, so a bad part becomes 0
 * and the others survive. No state is kept here; what lasts goes into the objects passed in or the
 * engine's shared caches. Silhouettes depend on order: their programs must be cached and linked
 * before a node asks for one.
 */
#include "ui/UiUtils.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <vector>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "bridge/Quorix.h"
#include "data/GameConfig.h"
#include "data/TaskReader.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/GeometryText.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/MenuItemSprite.h"
#include "engine/ShaderCache.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/CustomShaderHandler.h"
#include "ui/TouchSwallower.h"

namespace {

// The texts between the commas: the first component before the first comma, the last after
// the last one that counts.
std::vector<std::string> components(const std::string& text, size_t wanted) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The loop stops one part short of wanted, so the last part keeps any further commas:
    // "1,2,3,4,5" with wanted 4 gives "1", "2", "3" and "4,5", whose leading number is 4.
    while (parts.size() + 1 < wanted) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            break;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (start <= text.size()) {
        parts.push_back(text.substr(start));
    }
    // Pads a short text with empty parts, so callers can index up to wanted - 1 without a check:
    // "7,8" with wanted 4 ends in two empty parts.
    parts.resize(wanted);
    return parts;
}

// A decimal number at the start of the text (strtod's rules); 0 when there is none or it is
// not finite.
double leadingNumber(const std::string& text) {
    if (text.empty()) {
        return 0.0;
    }
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // An unmoved end means no number was found; the finite test also turns away "inf", "nan" and
    // overflowing input such as "1e999".
    if (end == text.c_str() || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

// Going through unsigned makes a negative value wrap by rule instead of clamping: -1 gives 255,
// and 256 gives 0.
uint8_t lowByte(long long value) {
    return static_cast<uint8_t>(static_cast<unsigned long long>(value) & 0xFFu);
}

}  // namespace

engine::Color4B UiUtils::colorFromConfig(const std::string& text) {
    std::vector<std::string> c = components(text, 4);
    return engine::Color4B(lowByte(TaskReader::toInt(c[0])), lowByte(TaskReader::toInt(c[1])),
                           lowByte(TaskReader::toInt(c[2])), lowByte(TaskReader::toInt(c[3])));
}

engine::Color4B UiUtils::colorFromString(const std::string& text) {
    std::vector<std::string> c = components(text, 4);
    auto channel = [](const std::string& part) {
        // Halves round away from zero, so "0.5" gives 127.5 and then 128. Nothing clamps: "2.0"
        // gives 510, whose low byte is 254. A finite number can still overflow to infinity in this
        // product, and the range test below turns that into 0.
        double scaled = std::round(leadingNumber(part) * 255.0);
        // Keep the conversion defined for any number the text may hold.
        if (!(scaled > -1e15 && scaled < 1e15)) {
            return static_cast<uint8_t>(0);
        }
        return lowByte(static_cast<long long>(scaled));
    };
    return engine::Color4B(channel(c[0]), channel(c[1]), channel(c[2]), channel(c[3]));
}

engine::Point UiUtils::ccpointFromString(const std::string& text) {
    if (text.empty()) {
        return engine::Point(0.0f, 0.0f);
    }
    std::vector<std::string> c = components(text, 2);
    auto coordinate = [](const std::string& part) {
        double v = leadingNumber(part);
        // A float ends near 3.4e38 and converting a larger double is undefined, so values past
        // 3.0e38 read as 0.
        if (v > 3.0e38 || v < -3.0e38) {
            return 0.0f;
        }
        return static_cast<float>(v);
    };
    return engine::Point(coordinate(c[0]), coordinate(c[1]));
}

void UiUtils::handleScale(engine::Node* node) {
    handleScale(node, GameConfig::ScaleFactorForUI);
}

void UiUtils::handleScale(engine::Node* node, float factor) {
    if (node == nullptr) {
        engine::log("UiUtils::handleScale: no node");
        return;
    }
    // Multiplies what is there, so calls add up: two calls with 0.5 leave a child at a quarter of
    // its scale. The node's own scale stays as it is.
    for (engine::Node* child : node->getChildren()) {
        child->setScaleX(child->getScaleX() * factor);
        child->setScaleY(child->getScaleY() * factor);
    }
}

void UiUtils::setSelectedAndDisabledImgs(engine::MenuItemSprite* item) {
    if (item == nullptr) {
        engine::log("UiUtils::setSelectedAndDisabledImgs: no item");
        return;
    }
    auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
    if (normal == nullptr) {
        engine::log("UiUtils::setSelectedAndDisabledImgs: the normal image is not a sprite");
        return;
    }
    engine::Sprite* selected = engine::Sprite::createWithTexture(
        normal->getTexture(), normal->getTextureRect(), normal->isTextureRectRotated());
    engine::Sprite* disabled = engine::Sprite::createWithTexture(
        normal->getTexture(), normal->getTextureRect(), normal->isTextureRectRotated());
    // Tested before the item is touched, so a failure leaves its present images in place.
    if (selected == nullptr || disabled == nullptr) {
        engine::log("UiUtils::setSelectedAndDisabledImgs: the normal image has no texture");
        return;
    }
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);

    selected->ignoreAnchorPointForPosition(true);
    selected->setAnchorPoint(item->getAnchorPoint());
    selected->setScaleX(normal->getScaleX() * 0.9f);
    selected->setScaleY(normal->getScaleY() * 0.9f);
    selected->setFlipX(normal->isFlipX());
    selected->setFlipY(normal->isFlipY());

    disabled->ignoreAnchorPointForPosition(true);
    disabled->setScaleX(normal->getScaleX());
    disabled->setScaleY(normal->getScaleY());
    disabled->setAnchorPoint(item->getAnchorPoint());
    disabled->setFlipX(normal->isFlipX());
    disabled->setFlipY(normal->isFlipY());
    disabled->setColor(engine::Color3B(128, 128, 128));
}

bool UiUtils::checkAndDisplayToastMsgForNetConnection() {
    if (Quorix::isNetworkConnected()) {
        return true;
    }
    Quorix::showToastWithMsg("No Active Net Connection!!");
    return false;
}

void UiUtils::convertFloatToString(std::string& out, float value) {
    std::ostringstream text;
    // The classic locale keeps the decimal point a dot; a global locale with decimal commas would
    // write 1.5 as "1,5".
    text.imbue(std::locale::classic());
    // Six significant digits hide the float's widening: 0.1f prints as "0.1" though the double is
    // about 0.10000000149, and 1234567 prints as "1.23457e+06".
    text << static_cast<double>(value);
    out = text.str();
}

void UiUtils::setFragmentShader(engine::GLProgram* program, const std::string& fragmentShaderPath) {
    std::string source;
    // A failed read is logged but does not end the call: a given program is still reset below, so
    // it does not go on with the shader it had before.
    if (!engine::FileUtils::readFile(fragmentShaderPath, &source)) {
        engine::log("UiUtils::setFragmentShader: cannot read %s", fragmentShaderPath.c_str());
    }
    if (program == nullptr) {
        return;
    }
    program->reset();
    if (!program->initWithByteArrays(engine::GLProgram::kPositionTextureColorVert,
                                     source.c_str())) {
        engine::log("UiUtils::setFragmentShader: %s does not make a program",
                    fragmentShaderPath.c_str());
        return;
    }
    // Attribute locations take effect at link time in OpenGL, so these bindings must come before
    // link().
    program->addAttribute(engine::GLProgram::kAttributeNamePosition,
                          engine::GLProgram::kVertexAttribPosition);
    program->addAttribute(engine::GLProgram::kAttributeNameColor,
                          engine::GLProgram::kVertexAttribColor);
    program->addAttribute(engine::GLProgram::kAttributeNameTexCoord,
                          engine::GLProgram::kVertexAttribTexCoords);
    if (!program->link()) {
        engine::log("UiUtils::setFragmentShader: %s does not link", fragmentShaderPath.c_str());
        return;
    }
    program->updateUniforms();
}

void UiUtils::makeAsSilhoutte(engine::Node* node, const engine::Color3B& color) {
    engine::log("+UiUtils::makeAsSilhoutte");
    // The match is exact: (254, 255, 255) already takes the black program.
    const bool white = color == engine::Color3B(255, 255, 255);
    const char* key =
        white ? CustomShaderHandler::kWhiteSilhouette : CustomShaderHandler::kBlackSilhouette;
    engine::GLProgram* program = engine::ShaderCache::getInstance()->getProgram(key);
    if (node == nullptr || program == nullptr || !program->isLinked()) {
        // An unlinked program would draw nothing: the node keeps the one it has.
        engine::log("UiUtils::makeAsSilhoutte: %s; the node keeps its own program",
                    node == nullptr      ? "no node"
                    : program == nullptr ? "no silhouette program"
                                         : "the silhouette program is not built");
    } else {
        node->setShaderProgram(program);
        // The colour goes to the cached program, which nodes with the same silhouette share, not
        // to the node; white and black have separate keys, so each is coloured on its own.
        CustomShaderHandler::applySilhouetteColor(program, white);
    }
    engine::log("-UiUtils::makeAsSilhoutte");
}

void UiUtils::addFrameFromPlist(const std::string& frameName, const std::string& plistPath) {
    engine::log("+addFrameFromPlist(%s, %s)", frameName.c_str(), plistPath.c_str());
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (cache->hasSpriteFrame(frameName)) {
        return;
    }
    const std::string fullPath = engine::FileUtils::fullPathForFilename(plistPath);
    const engine::ValueMap sheet = engine::PropertyList::dictionaryFromFile(fullPath);
    // The conditional yields a copy, and binding it to a const reference keeps it alive to the end
    // of the function; frames below works the same way, so entry stays valid.
    const engine::Value& metadata =
        sheet.count("metadata") != 0 ? sheet.at("metadata") : engine::Value();
    std::string texturePath;
    const std::string textureName =
        metadata.isMap() && metadata.asValueMap().count("textureFileName") != 0
            ? metadata.asValueMap().at("textureFileName").asString()
            : std::string();
    // A named texture is looked for in the sheet's own folder: "ui/a.plist" with "b.png" gives
    // "ui/b.png". Without a name the sheet's path is used, here "ui/a.png".
    if (!textureName.empty()) {
        size_t slash = fullPath.find_last_of('/');
        texturePath = (slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1)) +
                      textureName;
    } else {
        size_t dot = fullPath.find_last_of('.');
        size_t slash = fullPath.find_last_of('/');
        // A dot counts as an extension only after the last slash: "v1.2/sheet" has none and
        // becomes "v1.2/sheet.png" rather than "v1.png".
        bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        texturePath = (hasExtension ? fullPath.substr(0, dot) : fullPath) + ".png";
    }
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(texturePath);
    const engine::ValueMap& frames =
        sheet.count("frames") != 0 ? sheet.at("frames").asValueMap() : engine::ValueMap();
    auto entry = frames.find(frameName);
    if (texture == nullptr || entry == frames.end() || !entry->second.isMap()) {
        engine::log("addFrameFromPlist: %s has no frame %s with a texture", fullPath.c_str(),
                    frameName.c_str());
    } else {
        const engine::ValueMap& f = entry->second.asValueMap();
        auto text = [&f](const char* key) {
            return f.count(key) != 0 ? f.at(key).asString() : std::string();
        };
        int format = 0;
        if (metadata.isMap() && metadata.asValueMap().count("format") != 0) {
            format = metadata.asValueMap().at("format").asInt();
        }
        engine::Rect rect;
        if (!engine::parseRect(text("frame"), &rect)) {
            engine::log("addFrameFromPlist: the frame %s of %s has no rectangle", frameName.c_str(),
                        fullPath.c_str());
        } else {
            // The rotated key is honoured for format 2 only; a sheet without a format counts as 0
            // and so has upright frames.
            bool rotated = format == 2 && f.count("rotated") != 0 && f.at("rotated").asBool();
            engine::Vec2 offset = engine::PointFromString(text("offset"));
            engine::Size original =
                f.count("sourceSize") != 0 ? engine::SizeFromString(text("sourceSize")) : rect.size;
            engine::SpriteFrame* frame =
                engine::SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
            if (frame != nullptr) {
                cache->addSpriteFrame(frame, frameName);
            }
        }
    }
    engine::log("-addFrameFromPlist(%s, %s)", frameName.c_str(), plistPath.c_str());
}

void UiUtils::placeAtScreenCenter(engine::Node* node) {
    if (node == nullptr) {
        engine::log("UiUtils::placeAtScreenCenter: no node");
        return;
    }
    engine::Size window = engine::Director::getInstance()->getWinSize();
    // The position is in the parent's space, so the node lands in the middle of the window only
    // when that space lines up with the window's.
    node->setPosition(window.width / 2, window.height / 2);
}

engine::LayerColor* UiUtils::disableEverythingExcept(engine::Node* node) {
    if (node == nullptr) {
        engine::log("UiUtils::disableEverythingExcept: no node");
        return nullptr;
    }
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 180));
    // This box is in the space of the node's parent. The returned layer has to go into that same
    // parent and stay at its origin, or the hole no longer lies over the node; a node that moves
    // later leaves its hole behind.
    engine::Rect box = node->boundingBox();
    engine::log("%f, %f, %f, %f, W:%f, H:%f", box.getMinX(), box.getMinY(), box.getMaxX(),
                box.getMaxY(), box.size.width, box.size.height);
    TouchSwallower* swallower = TouchSwallower::create();
    engine::Layer* hole = engine::Layer::create();
    if (dim == nullptr || swallower == nullptr || hole == nullptr) {
        engine::log("UiUtils::disableEverythingExcept: the overlay cannot be made");
        return nullptr;
    }
    hole->setContentSize(box.size);
    hole->setPosition(box.origin);
    swallower->addChild(hole);
    dim->addChild(swallower);
    // Above the layer the node stays bright, while siblings below 19 are dimmed. The old z order
    // is not kept, so a caller that wants it back must note it before the call.
    node->setZOrder(20);
    dim->setZOrder(19);
    return dim;
}

engine::AffineTransform getCommonTransform(engine::Node* a, engine::Node* b) {
    if (a == nullptr || b == nullptr) {
        return engine::AffineTransform::identity();
    }
    engine::AffineTransform t = b->nodeToParentTransform();
    // Walks outward from b, one ancestor per pass. For b in a panel and the panel in a's parent,
    // it combines b's and the panel's transforms; siblings need no pass. When a's parent is not
    // above b, the walk ends after the root.
    for (engine::Node* p = b->getParent(); p != nullptr && p != a->getParent();
         p = p->getParent()) {
        t = p->nodeToParentTransform().concat(t);
    }
    return t;
}
