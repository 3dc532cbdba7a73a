#pragma once
// Video mode: a scripted round from "video-mode.json" (loaded by the pause dialog's restart),
// and the main puzzle's start hook.

namespace engine {
class Node;
}
class MainScene;

namespace features {
struct VideoScript;
// The process-wide script (it outlives the main scene; nothing of it is saved).
VideoScript& videoScript();
}  // namespace features

// Called right after switching to the main scene: the ready sound.
void onGameStart(engine::Node* scene);
// Loads the script; a missing or unreadable file changes nothing.
void initVideoMode();
// Applies the next step to the scene, or ends the script when it has run out.
void applyVideoMode(MainScene* layer);
// The deal gate: true while a running script holds the deal back.
bool videoModeHoldsDeal();
// The round of a running script is over (game over, a round reset, a new main scene).
void endVideoMode();
