// The shader family of FOB meshes.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
class TMesh;
class TOrderTable;
}

class AFOBShader : public Vorlen::TShader, public Vorlen::TSingleton<AFOBShader>
{
  TDECLARE_CLASS(AFOBShader, Vorlen::TShader)

public:
  AFOBShader() = default;
  ~AFOBShader() override = default;

  void StartFlush() override {}
  void EndFlush() override {}
  void Render(Vorlen::TRenderPacket*) override {}

  // A new material of the family (the name is not used), drawn by this
  // shader.
  virtual Vorlen::TMaterial* CreateMaterial(const char* a_szName);
};
