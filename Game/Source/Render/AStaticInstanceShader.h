// The shader family of statically instanced meshes.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
class TMesh;
class TOrderTable;
}

class AStaticInstanceShader : public Vorlen::TShader, public Vorlen::TSingleton<AStaticInstanceShader>
{
  TDECLARE_CLASS(AStaticInstanceShader, Vorlen::TShader)

public:
  AStaticInstanceShader() = default;
  ~AStaticInstanceShader() override = default;

  void StartFlush() override {}
  void EndFlush() override {}
  void Render(Vorlen::TRenderPacket*) override {}

  // A new material of the family (the name is not used), drawn by this
  // shader.
  virtual Vorlen::TMaterial* CreateMaterial(const char* a_szName);
};
