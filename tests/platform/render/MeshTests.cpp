/*
 * Checks built meshes by measuring them: enclosed volume, agreement of normals with winding,
 * bounds and blended width. A table pairs builder calls with the volume they should enclose, so a
 * flipped or missing face shows up as a wrong number. The body is measured at several blend
 * weights, one builder is used twice to see that no state carries over, and palette colours are
 * read back through their texture coordinates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/render/MeshBuilder.h"
#include "platform/render/Texture.h"

namespace {
// Signed volume by the divergence theorem: positive and equal to the solid's volume when every face
// points outwards; a closed mesh has every edge shared by one face in each direction.
double SignedVolume(const Mesh& m, float weight = 0) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
    const glm::dvec3 a = m.BlendedPosition(i, weight), b = m.BlendedPosition(i + 1, weight),
                     c = m.BlendedPosition(i + 2, weight);
    // A sixth of the triple product is the signed volume of the tetrahedron from the origin to
    // this triangle. Over a closed mesh the parts outside the solid cancel, so the origin may lie
    // outside it, as with the box moved to (5, 1, -3).
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

bool NormalsMatchWinding(const Mesh& m) {
  for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
    const glm::vec3 n = glm::cross(m.vertices[i + 1].position - m.vertices[i].position,
                                   m.vertices[i + 2].position - m.vertices[i].position);
    // A triangle without area has a zero cross product and fails here too.
    if (glm::dot(n, m.vertices[i].normal) <= 0) return false;
    if (std::abs(glm::length(m.vertices[i].normal) - 1) > 1e-3f) return false;
  }
  return true;
}

TEST(MeshBuilderTest, SolidsAreClosedAndFaceOutwards) {
  constexpr double pi = 3.14159265358979;
  struct Case {
    const char* what;
    std::function<void(MeshBuilder&)> build;
    // For the rounded box of side 2 and radius 0.5, the core (1) and six slabs (6 * 0.5) make 4,
    // twelve quarter cylinders make 0.75 pi, and eight corner pieces make one sphere, pi / 6.
    double volume;     // of the ideal solid
    double tolerance;  // relative; low-poly facets fall short of curved solids
  } cases[] = {
      {"box", [](MeshBuilder& b) { b.Box({2, 3, 4}); }, 24, 1e-4},
      {"rounded box", [](MeshBuilder& b) { b.RoundedBox({2, 2, 2}, 0.5f, 3); }, 4 + 0.75 * pi + pi / 6, 0.03},
      {"cylinder", [](MeshBuilder& b) { b.Cylinder(1, 2, 24); }, 2 * pi, 0.03},
      {"capsule", [](MeshBuilder& b) { b.Capsule(0.5f, 2, 24); }, pi * 0.25 * 1 + 4.0 / 3 * pi * 0.125, 0.06},
      {"sphere", [](MeshBuilder& b) { b.Sphere(1, 24, 16); }, 4.0 / 3 * pi, 0.05},
      {"torus", [](MeshBuilder& b) { b.Torus(2, 0.5f, 32, 16); }, 2 * pi * pi * 2 * 0.25, 0.05},
      {"arrow", [](MeshBuilder& b) { b.Arrow(1, 0.6f, 0.2f); }, 0.55 * 0.27 * 0.2 + 0.5 * 0.6 * 0.45 * 0.2, 1e-3},
      {"moved and turned box",
       [](MeshBuilder& b) {
         // The rotation is multiplied on the right, so the box turns before it is moved; neither
         // step changes its volume.
         b.SetTransform(glm::rotate(glm::translate(glm::mat4(1), {5, 1, -3}), 0.7f, glm::vec3(0, 1, 0)));
         b.Box({1, 1, 1});
       },
       1, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshBuilder b;
    c.build(b);
    auto mesh = b.Build();
    // Without triangles the winding check would pass, having nothing to reject.
    ASSERT_GT(mesh->TriangleCount(), 0u);
    EXPECT_TRUE(NormalsMatchWinding(*mesh));
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.tolerance);
  }
}

TEST(MeshBuilderTest, BodyWidensWithItsBlendShapeAndStaysOutwardAtEveryWeight) {
  MeshBuilder b;
  b.Body({0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f});
  auto body = b.Build();
  ASSERT_TRUE(body->hasBlendShape);
  auto widthAt = [&](float weight) {
    float w = 0;
    for (size_t i = 0; i < body->vertices.size(); ++i) w = std::max(w, std::abs(body->BlendedPosition(i, weight).x));
    return w;
  };
  EXPECT_GT(widthAt(100), widthAt(0) * 1.3f);
  EXPECT_NEAR(widthAt(50), (widthAt(0) + widthAt(100)) * 0.5f, 0.02f);
  EXPECT_EQ(widthAt(250), widthAt(100));  // weights clamp to 0..100
  for (float w : {0.0f, 50.0f, 100.0f}) EXPECT_GT(SignedVolume(*body, w), 0.05);
  EXPECT_GT(SignedVolume(*body, 100), SignedVolume(*body, 0));
  // Feet on the floor, about as tall as a person.
  EXPECT_NEAR(body->BoundsMin().y, 0, 1e-3f);
  EXPECT_NEAR(body->BoundsMax().y, 1.82f, 0.05f);
}

TEST(MeshBuilderTest, EachBuildStartsAfreshAtTheOrigin) {
  MeshBuilder b;
  b.SetUv({0.5f, 0.5f});
  b.SetTransform(glm::translate(glm::mat4(1), {0, 5, 0}));
  b.Box({1, 1, 1});
  auto first = b.Build();
  // A unit box reaches 0.5 below its centre, so raised by 5 its bottom is at 4.5. The second box
  // sets no transform and must be back at -0.5.
  EXPECT_NEAR(first->BoundsMin().y, 4.5f, 1e-5f);
  EXPECT_EQ(first->vertices[0].uv, glm::vec2(0.5f));
  b.Box({1, 1, 1});
  auto second = b.Build();
  EXPECT_NEAR(second->BoundsMin().y, -0.5f, 1e-5f);
  EXPECT_EQ(second->vertices[0].uv, glm::vec2(0));
}

TEST(TextureTest, PaletteCellCentresReadBackTheirColours) {
  std::vector<glm::vec4> colors;
  for (int i = 0; i < 20; ++i) colors.push_back({i / 20.0f, 1 - i / 20.0f, 0.5f, 1});
  auto palette = Texture::Palette(colors);
  for (int i : {0, 7, 8, 19}) {
    const glm::vec2 uv = Texture::PaletteUv(i);
    const glm::vec4 c = palette->Pixel(int(uv.x * palette->Width()), int(uv.y * palette->Height()));
    // Neighbouring colours differ by 0.05, about 13 steps of 255, so a read from the wrong cell
    // misses this one-step tolerance.
    EXPECT_NEAR(c.r, colors[i].r, 1.0f / 255);
    EXPECT_NEAR(c.g, colors[i].g, 1.0f / 255);
  }
  const uint64_t before = palette->Version();
  palette->Touch();
  EXPECT_GT(palette->Version(), before);
}
}  // namespace
