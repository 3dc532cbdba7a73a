#pragma once
// The engine's reference drawing case: 300 sprites from one 512 x 512 sheet of 64 frames,
// rotated, scaled and faded, over a 720 x 1280 design. The screens are measured against it.

#include <string>

namespace engine {
class Scene;
}

namespace tour {

// Writes the sheet (PNG and plist) into `dir` and loads its frames; false when it cannot.
bool loadReferenceSheet(const std::string& dir);
// A scene of the 300 sprites (the sheet loaded first).
engine::Scene* createReferenceScene();

}  // namespace tour
