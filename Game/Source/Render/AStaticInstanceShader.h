// The shader family of meshes made of several sub-meshes sharing one pool of
// world vertices. This layer is platform-neutral; AStaticInstanceShaderHAL
// sets the materials' state and draws nothing of its own.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class AStaticInstanceMaterial;
class AStaticInstanceMesh;

class AStaticInstanceShader : public Vorlen::TShader, public Vorlen::TSingleton<AStaticInstanceShader>
{
  TDECLARE_CLASS(AStaticInstanceShader, Vorlen::TShader)

public:
  AStaticInstanceShader();
  ~AStaticInstanceShader() override;

  // A new material or mesh of the family, bound to this shader; the name is
  // not used.
  virtual AStaticInstanceMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual AStaticInstanceMesh* CreateMesh(const char* a_szName) = 0;
};
