#pragma once
// Textures by file: each image file is decoded once and shared by everything that shows it.

#include <map>
#include <string>

#include "engine/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // Looked up through the search paths; nullptr (with a log line) when missing or undecodable.
    Texture2D* addImage(const std::string& filename);
    // Registers a texture made in memory under a key of the caller's choosing.
    Texture2D* addImage(Image image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& filenameOrKey) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filenameOrKey);
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

private:
    std::string keyFor(const std::string& filename) const;
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
