#include "platform/ads/AdCreatives.h"

#include <cstdint>

int AdCreativeOf(const std::string& creativeIdentifier) {
  // The network numbers its creatives from 1: the number after the last '-' takes the campaigns in
  // turn, the first creative the first campaign.
  const size_t dash = creativeIdentifier.rfind('-');
  const std::string digits = dash == std::string::npos ? std::string() : creativeIdentifier.substr(dash + 1);
  bool numbered = !digits.empty() && digits.size() <= 9;
  for (char c : digits) numbered = numbered && c >= '0' && c <= '9';
  if (numbered) return int((std::stoul(digits) + kAdCreativeCount - 1) % kAdCreativeCount);
  // Any other name: a hash of it (FNV-1a), still the same for the same ad.
  uint32_t hash = 2166136261u;
  for (unsigned char c : creativeIdentifier) hash = (hash ^ c) * 16777619u;
  return int(hash % kAdCreativeCount);
}
