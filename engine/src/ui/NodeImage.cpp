/*
 * Connects image names and resource files to the nodes that draw them. Image lookups try the
 * sprite frame cache first and then a file, so a frame in a loaded sheet wins over a file of the
 * same name. The node helpers find the concrete type by dynamic_cast, so a null node or an
 * unsupported type gives false or an empty string. The particle and skeleton creators log a
 * failure and return a plain node in place of the effect.
 */
#include "ui/NodeImage.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"

namespace engine {

Sprite* createImageSprite(const std::string& image) {
    // An empty name asks for an empty sprite on purpose, so it is not logged as missing.
    if (image.empty()) return Sprite::create();
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image))
        return Sprite::createWithSpriteFrame(frame);
    if (Sprite* s = Sprite::create(image)) return s;
    log("image not found [%s]", image.c_str());
    return Sprite::create();
}

bool setSpriteImage(Sprite* sprite, const std::string& image) {
    // An empty name does not clear the picture: the sprite keeps what it shows.
    if (!sprite || image.empty()) return false;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image)) {
        sprite->setSpriteFrame(frame);
        return true;
    }
    if (sprite->setTexture(image)) return true;
    log("image not found [%s]", image.c_str());
    return false;
}

bool setNodeImage(Node* node, const std::string& image) {
    if (auto* s = dynamic_cast<Sprite*>(node)) return setSpriteImage(s, image);
    if (auto* iv = dynamic_cast<ui::ImageView*>(node)) return iv->loadTexture(image);
    if (auto* b = dynamic_cast<ui::Button*>(node)) {
        // For a button, true says that the node type was handled, not that the image was found.
        b->loadTextureNormal(image);
        return true;
    }
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(node)) return bar->loadTexture(image);
    return false;
}

std::string nodeImageName(const Node* node) {
    if (auto* s = dynamic_cast<const Sprite*>(node)) return s->getResourceName();
    // Sprites are not widgets here, so every widget type is answered by its own getShownContent.
    if (auto* w = dynamic_cast<const ui::Widget*>(node)) return w->getShownContent();
    return {};
}

void addSpriteSheet(const std::string& plist) { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist); }

Node* createParticle(const std::string& plist) {
    if (Node* p = ParticleSystem::create(plist)) return p;
    log("layout: particle file unusable [%s]", plist.c_str());
    return Node::create();
}

Node* createSkeleton(const std::string& json, const std::string& atlas, float scale, const std::string& animation,
                     bool loop) {
    SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile(json, atlas, scale);
    if (!s) {
        log("layout: skeleton unusable [%s]", json.c_str());
        return Node::create();
    }
    // The animation goes on track 0; without a name the skeleton is returned with none started.
    if (!animation.empty()) s->setAnimation(0, animation, loop);
    return s;
}

bool isTextNode(const Node* node) { return dynamic_cast<const Label*>(node) != nullptr; }

std::string nodeText(const Node* node) {
    auto* l = dynamic_cast<const Label*>(node);
    return l ? l->getString() : std::string();
}

}  // namespace engine
