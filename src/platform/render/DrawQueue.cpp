/*
 * Flattens the loaded scenes into plain lists of meshes, floor patches and particle triangles for
 * one frame. Gather takes the camera and light first, because Visit reads the camera position,
 * pixel scale and shadow strength stored there. Visit then walks down from each active root, a
 * parent before its children, and appends to the lists. Each Gather starts by emptying them, so
 * nothing carries over from the last frame.
 */
#include "platform/render/DrawQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace {
// Needs a mesh on the renderer; Visit has checked that before it calls.
ShadowItem ShadowOf(const MeshRenderer& r, const glm::mat4& model, float strength) {
  const glm::vec3 lo = r.mesh->BoundsMin(), hi = r.mesh->BoundsMax();
  const glm::vec3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  ShadowItem s;
  const glm::vec3 c = glm::vec3(model * glm::vec4(mid.x, lo.y, mid.z, 1));
  // The small lift keeps the patch from sharing the floor's depth.
  s.center = {c.x, DrawQueue::kFloorHeight + 0.012f, c.z};
  // A touch wider than the footprint, so the edge of the patch peeks out from under the object.
  const float grow = 1.25f * r.shadowSize;
  // With w = 0 the model's translation drops out and only its turn and scale act on the half axes.
  // Their y is then discarded, which projects a tilted object's axes onto the floor.
  const glm::vec3 ax = glm::vec3(model * glm::vec4(half.x * grow, 0, 0, 0));
  const glm::vec3 az = glm::vec3(model * glm::vec4(0, 0, half.z * grow, 0));
  s.axisX = {ax.x, ax.z};
  s.axisZ = {az.x, az.z};
  // Objects high above the floor cast a fainter patch; above 3 units none.
  const float height = c.y - DrawQueue::kFloorHeight;
  // Bottom at 1.5 units gives half strength; at or below the floor the clamp holds it at full.
  s.strength = strength * std::clamp(1.0f - height / 3.0f, 0.0f, 1.0f);
  // Tall, narrow boxes get an ellipse: half sizes 0.3, 0.9, 0.2 pass, since 0.9 > 0.45.
  s.squareness = (half.y > 1.5f * std::max(half.x, half.z)) ? 0.0f : 0.7f;
  // A figure's whole height is its far form's, the body alone ending at the shoulders.
  const Mesh& whole = r.mesh->farForm && !r.mesh->farForm->vertices.empty() ? *r.mesh->farForm : *r.mesh;
  s.height = glm::vec3(model * glm::vec4(mid.x, whole.BoundsMax().y, mid.z, 1)).y - DrawQueue::kFloorHeight;
  return s;
}
}  // namespace

void DrawQueue::Clear() {
  items.clear();
  shadows.clear();
  particles.clear();
}

bool DrawQueue::Gather(const Engine& engine, glm::vec2 viewport) {
  Clear();
  Camera* camera = Camera::Main(engine);
  if (!camera) return false;
  view = camera->View();
  projection = camera->Projection(viewport.y > 0 ? viewport.x / viewport.y : 1.0f);
  cameraPosition = camera->GetTransform().Position();
  clearColor = camera->backgroundColor;
  farClip = camera->farClip;
  // For a perspective projection, element [1][1] is the cotangent of half the vertical field of
  // view. At 40 degrees and 1080 pixels this gives 540 * 2.747, about 1484 pixels per unit at
  // distance 1.
  m_PixelsPerUnit = viewport.y * 0.5f * projection[1][1];

  Light* light = nullptr;
  for (Light* l : engine.FindObjectsOfType<Light>())
    if (l->IsActiveAndEnabled()) {
      light = l;
      break;
    }
  // Stands in for colours and strengths when no light is active; it sits on no scene object, so
  // the direction below is a constant instead.
  const Light fallback;
  const Light& lit = light ? *light : fallback;
  sunDirection = light ? -light->GetTransform().Forward() : glm::normalize(glm::vec3(0.4f, 1, -0.3f));
  sunColor = lit.color * lit.intensity;
  skyColor = lit.skyColor;
  groundColor = lit.groundColor;
  shadowStrength = lit.shadowStrength;
  shadowLight = lit.shadowLight;
  vignette = camera->vignette;

  // The rows of the view's rotation are the camera's axes in world space; glm indexes by column
  // first, hence the varying first index. Sprites built on them face the camera.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  for (Scene* scene : engine.LoadedScenes())
    for (auto& root : scene->Roots())
      if (root->ActiveSelf() && root->InPlay()) Visit(*root, right, up, nullptr);
  return true;
}

// farFigure goes by value: once a body takes its far form, the later components of its object and
// the objects below it see that, but siblings do not. A piece is therefore left out only if it is
// visited after its body.
void DrawQueue::Visit(const SceneObject& object, glm::vec3 camRight, glm::vec3 camUp, const MeshRenderer* farFigure) {
  if (object.IsBeingDestroyed()) return;
  for (auto& component : object.Components()) {
    if (!component->IsEnabled() || component->IsBeingDestroyed()) continue;
    if (auto* r = dynamic_cast<MeshRenderer*>(component.get())) {
      if (!r->mesh || r->mesh->vertices.empty()) continue;
      if (farFigure && r->pieceOf.Get() == farFigure) continue;  // its body's far form holds it
      DrawItem item;
      item.mesh = r->mesh;
      item.material = r->material;
      item.model = object.GetTransform().LocalToWorld();
      if (const auto& far = r->mesh->farForm; far && !far->vertices.empty()) {
        const float height = far->BoundsMax().y - far->BoundsMin().y;
        const float distance = glm::length(glm::vec3(item.model[3]) - cameraPosition);
        // Both sides are multiplied out, so a distance of zero needs no division. At 1484 pixels
        // per unit, a form 1.8 high switches beyond about 37 units.
        if (height * m_PixelsPerUnit < kFarFormPixels * distance) {
          item.mesh = far;
          farFigure = r;
        }
      }
      item.color = (r->material ? r->material->color : glm::vec4(1)) * r->tint;
      const MeshRenderer* weigher = r->blendFrom ? r->blendFrom.Get() : r;
      // Asks the mesh actually drawn, so a far form without a blend shape gets weight 0. Renderer
      // weights run to 100, the item's to 1.
      item.blendWeight = item.mesh->hasBlendShape ? weigher->BlendShapeWeight() / 100.0f : 0.0f;
      item.showThrough = r->showThrough;
      // A figure's limbs leave the contact shadow to its body, but cast in the sun as it does.
      const MeshRenderer* body = r->pieceOf.Get();
      item.castShadow = r->castShadow || (body && body->castShadow);
      item.figure = body || r->showThrough || r->mesh->hasBlendShape;
      item.source = r;
      item.uvTransform = {r->textureScale, r->textureOffset};
      if (r->castShadow) {
        shadows.push_back(ShadowOf(*r, item.model, shadowStrength));
        shadows.back().figure = item.figure;
      }
      items.push_back(std::move(item));
    } else if (auto* e = dynamic_cast<ParticleEmitter*>(component.get())) {
      // Particles not in world space are shifted by the object's position alone; its turn and
      // scale do not reach them.
      const glm::vec3 base = e->worldSpace ? glm::vec3(0) : object.GetTransform().Position();
      for (const ParticleEmitter::Particle& p : e->Particles()) {
        // A lifetime of zero or less counts as fully aged, which also avoids the division.
        const float life = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
        const float size = e->SizeAt(life) * 0.5f;
        const float c = std::cos(p.angle), s = std::sin(p.angle);
        // Turns the half-size axes within the camera plane: at 90 degrees r points along up and u
        // along minus right.
        const glm::vec3 r = (camRight * c + camUp * s) * size, u = (camUp * c - camRight * s) * size;
        const glm::vec3 at = base + p.position;
        const glm::vec4 color = e->ColorAt(p);
        const float sq = e->square ? 1.0f : 0.0f;
        const ParticleVertex quad[4] = {{at - r - u, {-1, -1}, color, sq},
                                        {at + r - u, {1, -1}, color, sq},
                                        {at + r + u, {1, 1}, color, sq},
                                        {at - r + u, {-1, 1}, color, sq}};
        // Two triangles share the diagonal from corner 0 to corner 2, so each particle adds six
        // vertices.
        for (int k : {0, 1, 2, 0, 2, 3}) particles.push_back(quad[k]);
      }
    }
  }
  for (auto& child : object.Children())
    if (child->ActiveSelf() && child->InPlay()) Visit(*child, camRight, camUp, farFigure);
}
