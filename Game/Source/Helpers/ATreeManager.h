// The trees of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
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

private:
  ATerrainLocatorList* m_pLocatorList = TNULL;
};
