#pragma once
// The creatives the simulated network's campaigns carry. An ad names its creative by an identifier
// ("cr-12"); AdCreativeOf turns that into one of the campaigns the game can draw, the same for every
// frame of that ad. Successive ads take the campaigns in turn, so a player sees them all.
#include <string>

inline constexpr int kAdCreativeCount = 4;

// 0 .. kAdCreativeCount-1 for any identifier, the empty one included.
int AdCreativeOf(const std::string& creativeIdentifier);
