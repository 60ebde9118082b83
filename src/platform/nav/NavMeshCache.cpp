/*
 * Saves the Detour tiles of a built navigation mesh to one file and loads them back only if
 * nothing about them has changed or broken. Write lays out magic, format, Detour version, key,
 * tile count, tiles and a closing checksum, and Read takes them in that same order, so the two
 * must change together. Read checks from cheap to costly: file size, magic, checksum, versions,
 * key, then each non-empty tile through TileIsSound. One failure rejects the whole file, so a
 * caller never gets part of a mesh.
 */
#include "platform/nav/NavMeshCache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
constexpr char kMagic[8] = {'P', 'U', 'M', 'P', 'N', 'A', 'V', '1'};
constexpr std::uint32_t kFormat = 1;
// Far above the gym's few hundred kilobytes: a bigger file is no cache of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr std::uint32_t kMaxTiles = 1u << 14;
constexpr int kMaxCount = 1 << 20;  // of any one kind of item in a tile

// Reads forward through a byte range without passing its end. A failed read leaves the position
// where it was but keeps ok false for good, so several reads can be made in a row and checked
// once.
struct Cursor {
  const unsigned char* at;
  const unsigned char* end;
  bool ok = true;
  template <class T>
  T Take() {
    T v{};
    // Comparing with the bytes left, instead of moving the pointer first, keeps a huge n from
    // forming a pointer outside the buffer.
    if (size_t(end - at) < sizeof v) {
      ok = false;
      return v;
    }
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return v;
  }
  const unsigned char* Bytes(size_t n) {
    if (size_t(end - at) < n) {
      ok = false;
      return nullptr;
    }
    const unsigned char* p = at;
    at += n;
    return p;
  }
};

// Copies the raw bytes of the value, so field width and byte order are those of the machine;
// callers cast to fixed-width types for that reason.
template <class T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Copies instead of casting a pointer, since the offset may not be aligned for T. There is no
// bounds check: the caller must have proved that offset plus sizeof(T) fits.
template <class T>
T At(const std::vector<unsigned char>& data, size_t offset) {
  T v;
  std::memcpy(&v, data.data() + offset, sizeof v);
  return v;
}
}  // namespace

// FNV-1a over the bytes. Passing an earlier result as the seed continues that hash, and zero bytes
// return the seed unchanged.
std::uint64_t NavMeshCache::Hash(const void* data, size_t size, std::uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = seed;
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

bool NavMeshCache::TileIsSound(const std::vector<unsigned char>& data, int tx, int tz) {
  if (data.size() < sizeof(dtMeshHeader)) return false;
  const dtMeshHeader h = At<dtMeshHeader>(data, 0);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.x != tx || h.y != tz || h.layer != 0)
    return false;
  // Must come before the size sums below, which multiply in int: at the limit, 3 floats per vertex
  // make 12,582,912 bytes, well within range.
  for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                h.bvNodeCount})
    if (n < 0 || n > kMaxCount) return false;
  if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount) return false;  // the gym has no off-mesh links
  // The layout Detour reads the bytes with (dtNavMesh::addTile): each part after the last, padded to 4.
  size_t offset = size_t(dtAlign4(sizeof(dtMeshHeader)));
  const size_t verts = offset;
  offset += size_t(dtAlign4(int(sizeof(float)) * 3 * h.vertCount));
  const size_t polys = offset;
  offset += size_t(dtAlign4(int(sizeof(dtPoly)) * h.polyCount));
  offset += size_t(dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount));
  const size_t details = offset;
  offset += size_t(dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount));
  offset += size_t(dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount));
  const size_t detailTris = offset;
  offset += size_t(dtAlign4(4 * h.detailTriCount));
  const size_t nodes = offset;
  offset += size_t(dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount));
  // An exact match proves that every section lies inside the data, which the unchecked At calls
  // below depend on.
  if (offset != data.size()) return false;
  (void)verts;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly p = At<dtPoly>(data, polys + size_t(i) * sizeof(dtPoly));
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return false;
      const unsigned short nei = p.neis[j];
      // Zero is an edge without a neighbour, and other internal values are the polygon index plus
      // one: with 5 polygons, 5 names the last and 6 is rejected. Edges flagged DT_EXT_LINK lead
      // to another tile and hold no index.
      if (!(nei & DT_EXT_LINK) && nei != 0 && nei - 1 >= h.polyCount) return false;
    }
    const dtPolyDetail d = At<dtPolyDetail>(data, details + size_t(i) * sizeof(dtPolyDetail));
    // Summed in 64 bits because a 32-bit base of 4294967295 plus 2 would wrap to 1 and pass.
    if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h.detailVertCount) ||
        std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h.detailTriCount))
      return false;
    // Corner indices run through the polygon's own vertices first, then its detail vertices: 4 and
    // 2 of them allow 0 to 5. The fourth byte of each triangle is not an index.
    for (int t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (data[detailTris + (size_t(d.triBase) + size_t(t)) * 4 + size_t(k)] >= p.vertCount + d.vertCount) return false;
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const dtBVNode n = At<dtBVNode>(data, nodes + size_t(i) * sizeof(dtBVNode));
    // A leaf holds a polygon index; a negative value is how far to skip when the node's box is
    // missed. At node 5 of 8, -3 lands exactly on the end and -4 is refused.
    if (n.i >= 0 ? n.i >= h.polyCount : -n.i > h.bvNodeCount - i) return false;
  }
  return true;
}

std::optional<std::vector<NavCachedTile>> NavMeshCache::Read(const std::string& path, const std::string& key,
                                                            std::string& why) {
  why.clear();
  std::error_code ec;
  // With nothing at the path, why stays empty, which tells a plain first start from a rejected
  // file.
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (std::filesystem::exists(path, ec)) why = "it is not a file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    why = "it is larger than a cache of ours";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) {
    why = "it cannot be read";
    return std::nullopt;
  }
  if (bytes.size() < sizeof(kMagic) + sizeof(std::uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "it is not a navigation mesh cache";
    return std::nullopt;
  }
  const size_t body = bytes.size() - sizeof(std::uint64_t);
  std::uint64_t stored;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (Hash(bytes.data(), body) != stored) {
    why = "it is damaged (its checksum does not match)";
    return std::nullopt;
  }
  Cursor c{bytes.data() + sizeof kMagic, bytes.data() + body};
  const auto format = c.Take<std::uint32_t>();
  const auto detour = c.Take<std::uint32_t>();
  const auto keySize = c.Take<std::uint64_t>();
  if (!c.ok || format != kFormat || detour != std::uint32_t(DT_NAVMESH_VERSION)) {
    why = "it was written by another version of the game";
    return std::nullopt;
  }
  // The stored length is only compared, never used to read, and the key is matched byte for byte.
  const unsigned char* storedKey = keySize == key.size() ? c.Bytes(key.size()) : nullptr;
  if (!storedKey || std::memcmp(storedKey, key.data(), key.size()) != 0) {
    why = "it was made for another layout of the gym";
    return std::nullopt;
  }
  const auto count = c.Take<std::uint32_t>();
  if (!c.ok || count > kMaxTiles) {
    why = "it is damaged";
    return std::nullopt;
  }
  std::vector<NavCachedTile> tiles(count);
  for (NavCachedTile& t : tiles) {
    t.tx = c.Take<std::int32_t>();
    t.tz = c.Take<std::int32_t>();
    const auto n = c.Take<std::uint32_t>();
    const unsigned char* p = c.ok ? c.Bytes(n) : nullptr;
    if (!c.ok || (n > 0 && !p)) {
      why = "it is damaged";
      return std::nullopt;
    }
    // A tile of size 0 is kept as an empty entry, so its grid position is still reported.
    t.data.assign(p, p + n);
    if (n > 0 && !TileIsSound(t.data, t.tx, t.tz)) {
      why = "a tile in it is not sound";
      return std::nullopt;
    }
  }
  if (c.at != c.end) {
    why = "it is damaged";
    return std::nullopt;
  }
  return tiles;
}

bool NavMeshCache::Write(const std::string& path, const std::string& key, const std::vector<NavCachedTile>& tiles,
                         std::string& why) {
  std::string out(kMagic, sizeof kMagic);
  Put(out, kFormat);
  Put(out, std::uint32_t(DT_NAVMESH_VERSION));
  Put(out, std::uint64_t(key.size()));
  out += key;
  Put(out, std::uint32_t(tiles.size()));
  for (const NavCachedTile& t : tiles) {
    Put(out, std::int32_t(t.tx));
    Put(out, std::int32_t(t.tz));
    Put(out, std::uint32_t(t.data.size()));
    out.append(reinterpret_cast<const char*>(t.data.data()), t.data.size());
  }
  // The hash is computed before Put appends it, so it covers everything but itself, as Read
  // expects.
  Put(out, Hash(out.data(), out.size()));
  // Written beside the target and then renamed over it, so a reader never sees a half-written
  // cache. The process id keeps two running processes off the same temporary file.
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    // Closing flushes the buffer, so a full disk shows in the stream state tested next.
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      why = "it could not be written";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    why = ec.message();
    return false;
  }
  return true;
}
