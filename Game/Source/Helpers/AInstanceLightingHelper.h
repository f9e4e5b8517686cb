// The lighting of the instances of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class ATerrainLocatorList;

class AInstanceLightingHelper : public Vorlen::TSingleton<AInstanceLightingHelper>
{
public:
  explicit AInstanceLightingHelper(Vorlen::TINT32 a_iMaxNumSpheres) : m_iMaxNumSpheres(a_iMaxNumSpheres) {}
  ~AInstanceLightingHelper() = default;
  AInstanceLightingHelper(const AInstanceLightingHelper&) = delete;
  AInstanceLightingHelper& operator=(const AInstanceLightingHelper&) = delete;

  // Every frame.
  void Update() {}
  Vorlen::TINT32 GetMaxNumSpheres() const { return m_iMaxNumSpheres; }

  // The shade and light values sampled at a position: 0 and 1 without
  // spheres.
  Vorlen::TFLOAT GetShadeValue(const Vorlen::TVector4& a_rPosition) const { return 0.0f; }
  Vorlen::TFLOAT GetLightValue(const Vorlen::TVector4& a_rPosition) const { return 1.0f; }

  // The lighting spheres the terrain's locators place, made and removed
  // with the locator list; the list whose spheres exist (null: none).
  void CreateSpheres(ATerrainLocatorList* a_pList) { m_pLocatorList = a_pList; }
  void DestroySpheres(ATerrainLocatorList* a_pList)
  {
    if (m_pLocatorList == a_pList) m_pLocatorList = TNULL;
  }
  ATerrainLocatorList* GetLocatorList() const { return m_pLocatorList; }

private:
  Vorlen::TINT32 m_iMaxNumSpheres;
  ATerrainLocatorList* m_pLocatorList = TNULL;
};
