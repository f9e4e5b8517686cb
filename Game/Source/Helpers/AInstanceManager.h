// The instances of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class ATerrainLocatorList;

class AInstanceManager : public Vorlen::TSingleton<AInstanceManager>
{
public:
  AInstanceManager() = default;
  ~AInstanceManager() = default;
  AInstanceManager(const AInstanceManager&) = delete;
  AInstanceManager& operator=(const AInstanceManager&) = delete;

  // In the main scene; nothing is drawn yet.
  void Render() {}

  // The instances the terrain's locators place, made and removed with the
  // locator list; the list whose instances stand (null: none).
  void CreateInstances(ATerrainLocatorList* a_pList) { m_pLocatorList = a_pList; }
  void DestroyInstances(ATerrainLocatorList* a_pList)
  {
    if (m_pLocatorList == a_pList) m_pLocatorList = TNULL;
  }
  ATerrainLocatorList* GetLocatorList() const { return m_pLocatorList; }

private:
  ATerrainLocatorList* m_pLocatorList = TNULL;
};
