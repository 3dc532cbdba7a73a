#pragma once
// Called by the host (the desktop program, the JNI initialisation) when it brings up the
// native side: logs under the tag "main" and creates the one GameApp. Calling it again keeps
// the existing instance.
void gameEntryHook();

// Ends the game for a host whose process goes on or exits normally (a phone's process is simply
// killed, so the JNI side never calls it). Whatever is still pending is dropped without running:
// rewarded videos and sign-in requests awaiting their outcome, HTTP exchanges, queued host
// callbacks, actions and timelines. Then, in this order: the scenes, the main puzzle's
// process-wide pieces, the cell pools, the application (which ends the sound), the settings
// store. Saving is not part of it: the host runs the background step first.
void gameExitHook();
