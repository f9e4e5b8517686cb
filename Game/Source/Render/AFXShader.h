// The shader family of effect meshes.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
class TMesh;
class TOrderTable;
}

class AFXShader : public Vorlen::TShader, public Vorlen::TSingleton<AFXShader>
{
  TDECLARE_CLASS(AFXShader, Vorlen::TShader)

public:
  AFXShader() = default;
  ~AFXShader() override = default;

  void StartFlush() override {}
  void EndFlush() override {}
  void Render(Vorlen::TRenderPacket*) override {}

  // A new material of the family (the name is not used), drawn by this
  // shader.
  virtual Vorlen::TMaterial* CreateMaterial(const char* a_szName);
};
