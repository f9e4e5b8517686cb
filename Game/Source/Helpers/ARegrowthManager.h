// The regrowth of picked things.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ATerrainLocatorList;

class ARegrowthManager : public Vorlen::TObject, public Vorlen::TSingleton<ARegrowthManager>
{
  TDECLARE_CLASS(ARegrowthManager, Vorlen::TObject)

public:
  ARegrowthManager() = default;
  ~ARegrowthManager() override = default;

  void ResetGrowthObjects(Vorlen::TBOOL a_bAll) {}
  // Every unpaused frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // In the main scene; nothing is drawn yet.
  void Render() {}

  // A group of regrowth objects placed by the terrain's locators; its id
  // (never 0), and the group's removal. The number of groups in place.
  Vorlen::TUINT8 CreateFromLocators(ATerrainLocatorList* a_pList)
  {
    m_iNumGroups++;
    if (++m_uiLastGroup == 0) m_uiLastGroup = 1;
    return m_uiLastGroup;
  }
  void DestroyGroup(Vorlen::TUINT8 a_uiGroup)
  {
    if (a_uiGroup != 0 && m_iNumGroups > 0) m_iNumGroups--;
  }
  Vorlen::TINT32 GetNumGroups() const { return m_iNumGroups; }

private:
  Vorlen::TUINT8 m_uiLastGroup = 0;
  Vorlen::TINT32 m_iNumGroups = 0;
};
