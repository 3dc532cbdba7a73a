#pragma once
// Called by the host (the desktop program, the JNI initialisation) when it brings up the
// native side: logs under the tag "main" and creates the one GameApp. Calling it again keeps
// the existing instance.
void gameEntryHook();
