// The regrowth of picked things.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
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

  // One picked thing of a group, growing back through its stages.
  struct GrowthObject
  {
    Vorlen::TINT32 m_iType;
  };
  // No regrowth object is placed and no type is read yet: nothing is found
  // (the type -1) and the types have no flags, names or interactions.
  GrowthObject* FindObjectInFront(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TUINT32 a_uiTypeMask,
                                  Vorlen::TINT32& a_riType, Vorlen::TFLOAT a_fRange, Vorlen::TFLOAT a_fFacing)
  {
    a_riType = -1;
    return TNULL;
  }
  Vorlen::TINT32 FindTypeOfGroup(Vorlen::TUINT8 a_uiGroup) const { return -1; }
  Vorlen::TBOOL HasTypeFlag(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iFlag) const { return TFALSE; }
  GrowthObject* FindRandomObjectAtStage(Vorlen::TUINT8 a_uiGroup, Vorlen::TINT32 a_iStage, Vorlen::TINT32& a_riType)
  {
    a_riType = -1;
    return TNULL;
  }
  Vorlen::TPString8 GetInteraction(Vorlen::TINT32 a_iType) const { return Vorlen::TPString8(); }
  Vorlen::TINT32 GetScreenNameId(Vorlen::TINT32 a_iType) const { return -1; }
  Vorlen::TPString8 GetUnitType(Vorlen::TINT32 a_iType) const { return Vorlen::TPString8(); }

private:
  Vorlen::TUINT8 m_uiLastGroup = 0;
  Vorlen::TINT32 m_iNumGroups = 0;
};
