/*
 * Hands a sound file to the shared MusicHelper instance's playEffect.
 */
#include "splice/SpliceSound.h"

#include "state/MusicHelper.h"

void splicePlayEffect(const char* file) {
    MusicHelper::shared()->playEffect(file, false);
}
