#pragma once
// Sounds of the splice scene, through the game's audio front end.

void splicePlayEffect(const char* file);
