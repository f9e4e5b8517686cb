// The regrowth of picked things.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class ACollisionObject;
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
  static constexpr Vorlen::TINT32 MAX_TYPES = 32;
  static constexpr Vorlen::TINT32 MAX_OBJECTS = 64;

  // What a growth stage shows when its object is knocked off: up to two
  // effect names and a sound cue (-1 none).
  struct GrowthMapping
  {
    const char* szEffectA = TNULL;
    const char* szEffectB = TNULL;
    Vorlen::TINT32 iCue = -1;
  };

  // A type's flags and growth mapping; false for a type out of range.
  Vorlen::TBOOL SetType(Vorlen::TINT32 a_iType, Vorlen::TUINT32 a_uiFlags, const GrowthMapping& a_rMapping);
  Vorlen::TBOOL HasTypeFlag(Vorlen::TINT32 a_iType, Vorlen::TUINT32 a_uiFlag) const;
  // Null for a type out of range.
  const GrowthMapping* GetGrowthMapping(Vorlen::TINT32 a_iType) const;
  // A grown object of the type in the world; false when the table is full.
  Vorlen::TBOOL AddObject(Vorlen::TINT32 a_iType, ACollisionObject* a_pObject);
  // The type of a grown object, -1 for anything else.
  Vorlen::TINT32 FindTypeOfObject(ACollisionObject* a_pObject) const;
  // The object is knocked off and starts to grow again: it is no longer a
  // grown object.
  void TakeObject(Vorlen::TINT32 a_iType, ACollisionObject* a_pObject);
  Vorlen::TINT32 GetNumTaken() const { return m_iNumTaken; }

private:
  Vorlen::TUINT32 m_auiTypeFlags[MAX_TYPES] = {};
  GrowthMapping m_aMappings[MAX_TYPES];
  ACollisionObject* m_apObjects[MAX_OBJECTS] = {};
  Vorlen::TINT32 m_aiObjectTypes[MAX_OBJECTS] = {};
  Vorlen::TINT32 m_iNumTaken = 0;
  Vorlen::TUINT8 m_uiLastGroup = 0;
  Vorlen::TINT32 m_iNumGroups = 0;
  Vorlen::TBOOL m_bActive = TFALSE;
  Vorlen::TBOOL m_bModelsLoaded = TFALSE;
  Vorlen::TBOOL m_bInUse = TFALSE;
};
