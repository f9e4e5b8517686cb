// The Direct3D 8 skin material: switches its high-detail lighting and holds a
// lighting texture.
// Least version: only what its callers need so far.
#pragma once

#include "Render/ASkinMaterial.h"

class ASkinMaterialHAL : public ASkinMaterial
{
  TDECLARE_CLASS(ASkinMaterialHAL, ASkinMaterial)

public:
  ASkinMaterialHAL() : m_bHDLighting(TTRUE), m_pSomeTexture(TNULL) {}

  void SetHDLighting(Vorlen::TBOOL a_bHDLighting) { m_bHDLighting = a_bHDLighting; }
  Vorlen::TBOOL IsHDLighting() const { return m_bHDLighting; }
  void SetSomeTexture(Vorlen::TTexture* a_pTexture) { m_pSomeTexture = a_pTexture; }
  Vorlen::TTexture* GetSomeTexture() const { return m_pSomeTexture; }

private:
  Vorlen::TBOOL m_bHDLighting;
  Vorlen::TTexture* m_pSomeTexture;
};
