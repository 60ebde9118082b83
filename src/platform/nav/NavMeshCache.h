#pragma once
// NavMeshCache: the tiles of a built navigation mesh kept in a file, so that the next start of the
// same gym takes them instead of building them again. A file is used only when it was written for
// exactly the same input (the floors, every obstacle, the build settings and Detour's tile format
// are stored in full and compared byte for byte, not by a hash) and passes a checksum and a check of
// every tile's layout and indices; anything else is ignored, and the mesh is built as before and
// written anew (to a temporary file, then renamed over the old one, so that a crash leaves either
// the old file or the new one).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct NavCachedTile {
  int tx = 0, tz = 0;
  std::vector<unsigned char> data;  // a Detour tile as dtCreateNavMeshData made it; empty: nothing walkable
};

namespace NavMeshCache {
// The tiles stored for `key` in `path`; nothing when the file is missing, is for another input or
// fails a check (why, for the log, in `why`; empty when the file is simply not there).
std::optional<std::vector<NavCachedTile>> Read(const std::string& path, const std::string& key, std::string& why);
// Writes the tiles for `key`; false (with the reason) when the file could not be written.
bool Write(const std::string& path, const std::string& key, const std::vector<NavCachedTile>& tiles, std::string& why);
// Whether `data` is a Detour tile for grid cell (tx, tz) whose counts match its size and whose
// indices all stay inside it: what Detour needs to hold before it may be handed the bytes.
bool TileIsSound(const std::vector<unsigned char>& data, int tx, int tz);
// FNV-1a, 64 bits.
std::uint64_t Hash(const void* data, size_t size, std::uint64_t seed = 14695981039346656037ull);
}  // namespace NavMeshCache
