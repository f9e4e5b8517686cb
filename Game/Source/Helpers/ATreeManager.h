// The trees of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"

class ATerrainLocatorList;

class ATreeManager : public Vorlen::TSingleton<ATreeManager>
{
public:
  ATreeManager() = default;
  ~ATreeManager() = default;
  ATreeManager(const ATreeManager&) = delete;
  ATreeManager& operator=(const ATreeManager&) = delete;

  void Initialise() {}
  // In the main scene; nothing is drawn yet.
  void Render() {}

  // The trees the terrain's locators place, made and removed with the
  // locator list; the list whose trees stand (null: none).
  void CreateInstances(ATerrainLocatorList* a_pList) { m_pLocatorList = a_pList; }
  void DestroyInstances(ATerrainLocatorList* a_pList)
  {
    if (m_pLocatorList == a_pList) m_pLocatorList = TNULL;
  }
  ATerrainLocatorList* GetLocatorList() const { return m_pLocatorList; }

  // One tree of the world, with the regrowth group of its fruit (255: none).
  struct TreeInstance
  {
    Vorlen::TUINT8 m_uiGroup;
  };
  // The tree ahead within the range; no tree is placed yet, so none.
  TreeInstance* FindTreeInFront(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector2& a_rDirection, Vorlen::TFLOAT a_fRange) { return TNULL; }

private:
  ATerrainLocatorList* m_pLocatorList = TNULL;
};
