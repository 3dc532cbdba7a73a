#pragma once
// The loader's and the timeline's link to the drawing nodes: images by name (a sprite frame
// when the cache has one, else a file), sheets, particles and skeletons.
#include <string>

namespace engine {
class Node;
class Sprite;

// A sprite showing the image; an empty sprite (and a log line) when it cannot be found.
Sprite* createImageSprite(const std::string& image);
// Points an existing sprite at another image; false (sprite unchanged) when it is missing.
bool setSpriteImage(Sprite* sprite, const std::string& image);
// Changes what a Sprite, ImageView or Button (normal image) shows; false for other nodes.
bool setNodeImage(Node* node, const std::string& image);
// The image name a node shows, "" when none (Sprite, ImageView, Button, LoadingBar, Panel).
std::string nodeImageName(const Node* node);
void addSpriteSheet(const std::string& plist);
Node* createParticle(const std::string& plist);
Node* createSkeleton(const std::string& json, const std::string& atlas, float scale,
                     const std::string& animation, bool loop);
}  // namespace engine

namespace engine {
// Labels: whether a node shows text, and the text.
bool isTextNode(const Node* node);
std::string nodeText(const Node* node);
}  // namespace engine
