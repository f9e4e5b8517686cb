// The instances of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TDebug.h"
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

  // The loaded instance models go.
  void Reset() { m_iInstanceLibrary = -1; }
  // The models of an instance library: its ids, two flags and a value.
  void LoadModels(Vorlen::TINT32 a_iInstanceLibIndex, Vorlen::TINT32 a_iNumIds, Vorlen::TBOOL a_bFirst, const Vorlen::TINT32* a_piIds,
                  Vorlen::TBOOL a_bSecond, Vorlen::TINT32 a_iValue)
  {
    TASSERT(a_iInstanceLibIndex > -1);
    m_iInstanceLibrary = a_iInstanceLibIndex;
    m_iNumIds = a_iNumIds;
  }
  // -1 after a reset.
  Vorlen::TINT32 GetInstanceLibrary() const { return m_iInstanceLibrary; }
  Vorlen::TINT32 GetNumIds() const { return m_iNumIds; }

private:
  ATerrainLocatorList* m_pLocatorList = TNULL;
  Vorlen::TINT32 m_iInstanceLibrary = -1;
  Vorlen::TINT32 m_iNumIds = 0;
};
