// The regrowth of picked things.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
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

  // Its record at the buffer's cursor: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // In use with a level that has regrowth; its models loaded, and gone
  // again (collision off, objects cleared, models unloaded) at the level's
  // end.
  void Activate(Vorlen::TBOOL a_bActivate) { m_bActive = a_bActivate; }
  void LoadModels() { m_bModelsLoaded = TTRUE; }
  void SetInUse(Vorlen::TBOOL a_bInUse) { m_bInUse = a_bInUse; }
  void Deactivate()
  {
    m_bActive = TFALSE;
    m_bModelsLoaded = TFALSE;
  }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  Vorlen::TBOOL AreModelsLoaded() const { return m_bModelsLoaded; }
  Vorlen::TBOOL IsInUse() const { return m_bInUse; }

private:
  Vorlen::TUINT8 m_uiLastGroup = 0;
  Vorlen::TINT32 m_iNumGroups = 0;
  Vorlen::TBOOL m_bActive = TFALSE;
  Vorlen::TBOOL m_bModelsLoaded = TFALSE;
  Vorlen::TBOOL m_bInUse = TFALSE;
};
