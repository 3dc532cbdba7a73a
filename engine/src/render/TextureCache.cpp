/*
 * Keeps decoded textures under a key, so asking again for the same image returns the same
 * Texture2D instead of decoding the file twice. Loading by filename goes from resolved path to map
 * lookup, file bytes, decoded Image and finally a texture that is stored and returned. Callers
 * that hand over an Image choose the key themselves, and an entry already under that key is
 * replaced.
 */
#include "engine/render/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

// The resolved full path is the key, so two spellings that resolve to one file share one texture;
// a name that does not resolve is its own key.
std::string TextureCache::keyFor(const std::string& filename) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    return full.empty() ? filename : full;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) return nullptr;
    const std::string key = keyFor(filename);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(filename);
    if (bytes.empty()) {
        log("texture: image not found: %s", filename.c_str());
        return nullptr;
    }
    Image image;
    if (!image.loadMemory(bytes.data(), bytes.size())) {
        log("texture: cannot decode image: %s", filename.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (!texture) return nullptr;
    texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (!texture) return nullptr;
    texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filenameOrKey) const {
    auto it = textures_.find(filenameOrKey);
    // The text is tried as a literal key first, because textures added from an Image are stored
    // without path resolution.
    if (it == textures_.end()) it = textures_.find(keyFor(filenameOrKey));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& filenameOrKey) {
    if (textures_.erase(filenameOrKey) == 0) textures_.erase(keyFor(filenameOrKey));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means only the cache's own reference is left.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
