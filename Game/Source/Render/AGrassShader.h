// The shader family of grass meshes.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
class TMesh;
class TOrderTable;
}

class AGrassShader : public Vorlen::TShader, public Vorlen::TSingleton<AGrassShader>
{
  TDECLARE_CLASS(AGrassShader, Vorlen::TShader)

public:
  AGrassShader() = default;
  ~AGrassShader() override = default;

  void StartFlush() override {}
  void EndFlush() override {}
  void Render(Vorlen::TRenderPacket*) override {}

  // A new material of the family (the name is not used), drawn by this
  // shader.
  virtual Vorlen::TMaterial* CreateMaterial(const char* a_szName);
  // A new mesh of the family (the name is not used), owned by this shader.
  virtual Vorlen::TMesh* CreateMesh(const char* a_szName);
};
