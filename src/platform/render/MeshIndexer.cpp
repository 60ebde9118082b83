#include "platform/render/MeshIndexer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {
// Corners are matched by the bits of their floats: builders compute shared corners identically.
struct CornerKey {
  float v[8];
  bool operator==(const CornerKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};
struct CornerHash {
  size_t operator()(const CornerKey& k) const {
    uint32_t bits[8];
    std::memcpy(bits, k.v, sizeof bits);
    // FNV-1a over the corner's bits in 64 bits on every target (a 32-bit size_t would cut the
    // constants), folded into a size_t.
    uint64_t h = 1469598103934665603ull;
    for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
    return size_t(h ^ (h >> 32));
  }
};
CornerKey KeyOf(const MeshVertex& v) {
  return {{v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.blendPosition.x, v.blendPosition.y,
           v.blendPosition.z}};
}
bool SameNormals(const MeshVertex& a, const MeshVertex& b) {
  return a.normal == b.normal && a.blendNormal == b.blendNormal;
}
struct Corner {
  uint32_t first = 0;               // the vertex used where this corner does not lead
  bool firstLeads = false;          // that vertex carries some face's normals
  std::vector<uint32_t> provoking;  // vertices of this corner leading some face
};
}  // namespace

IndexedMesh IndexForFlatShading(const Mesh& mesh, int chunkIndices) {
  IndexedMesh out;
  // A triangle adds at most four vertices to its chunk; a chunk's vertices must fit 16 bits.
  chunkIndices = std::clamp(chunkIndices, 3, 0xffff / 4 * 3);
  const std::vector<MeshVertex>& in = mesh.vertices;
  const size_t count = in.size() - in.size() % 3;
  std::unordered_map<CornerKey, Corner, CornerHash> corners;
  IndexedMesh::Chunk chunk;
  auto close = [&] {
    if (chunk.indexCount == 0) return;
    chunk.vertexCount = int(out.vertices.size()) - chunk.baseVertex;
    out.chunks.push_back(chunk);
    chunk = {};
    chunk.firstIndex = int(out.indices.size());
    chunk.baseVertex = int(out.vertices.size());
    corners.clear();
  };
  for (size_t t = 0; t < count; t += 3) {
    if (chunk.indexCount + 3 > chunkIndices) close();
    Corner* c[3];
    for (int k = 0; k < 3; ++k) {
      auto [it, added] = corners.try_emplace(KeyOf(in[t + size_t(k)]));
      if (added) {
        it->second.first = uint32_t(out.vertices.size());
        out.vertices.push_back(in[t + size_t(k)]);
      }
      c[k] = &it->second;
    }
    // The leading corner: one already leading a face with these normals (the other half of a
    // quad), else one leading nothing yet, else a copy of the first corner.
    const MeshVertex& face = in[t];
    int lead = -1;
    uint32_t leadVertex = 0;
    for (int k = 0; k < 3 && lead < 0; ++k)
      for (uint32_t v : c[k]->provoking)
        if (SameNormals(out.vertices[v], face)) {
          lead = k, leadVertex = v;
          break;
        }
    for (int k = 0; k < 3 && lead < 0; ++k)
      if (!c[k]->firstLeads) {
        lead = k, leadVertex = c[k]->first;
        c[k]->firstLeads = true;
        out.vertices[leadVertex].normal = face.normal;
        out.vertices[leadVertex].blendNormal = face.blendNormal;
        c[k]->provoking.push_back(leadVertex);
      }
    if (lead < 0) {
      lead = 0;
      leadVertex = uint32_t(out.vertices.size());
      out.vertices.push_back(in[t]);
      c[0]->provoking.push_back(leadVertex);
    }
    // Turning the corners round keeps the winding; the leading corner goes last.
    for (int k = 1; k <= 3; ++k) {
      const int corner = (lead + k) % 3;
      const uint32_t v = corner == lead ? leadVertex : c[corner]->first;
      out.indices.push_back(uint16_t(v - uint32_t(chunk.baseVertex)));
    }
    chunk.indexCount += 3;
  }
  close();
  return out;
}
