// The drives of a unit type: an ordered list of drive groups, read from the
// type's "ADriveSystem" block and shared by all units of the type. Each
// unit keeps the functions' per-unit memory in its ADriveComponent.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Units/Drives/ADriveGroup.h"

class ADriveSystem : public AUnitStaticData
{
  TDECLARE_CLASS(ADriveSystem, AUnitStaticData)

public:
  ADriveSystem() : m_iNumGroups(0), m_pGroups(TNULL), m_iStateSize(0) {}
  // The groups, drives and functions go with it.
  ~ADriveSystem() override;

  ADriveSystem(const ADriveSystem&) = delete;
  ADriveSystem& operator=(const ADriveSystem&) = delete;

  // One group per "group" block, in order. True.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // Gives the unit its drive component and the functions their start state.
  void CreateComponent(AUnit* a_pUnit) override;

  // The winning drive: the groups from the last to the first, each offering
  // its best to the running choice; null without drives.
  ADrive* Evaluate(AUnit* a_pUnit, Vorlen::TUINT8* a_pState);
  // The first drive of the name (groups in order, drives in order), or null.
  ADrive* FindDrive(const Vorlen::TPString8& a_rName) const;
  void InitState(AUnit* a_pUnit, Vorlen::TUINT8* a_pState);

  Vorlen::TINT32 GetStateSize() const { return m_iStateSize; }
  Vorlen::TINT32 GetNumGroups() const { return m_iNumGroups; }
  ADriveGroup* GetGroup(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iNumGroups ? &m_pGroups[a_iIndex] : TNULL; }

private:
  Vorlen::TINT32 m_iNumGroups;
  ADriveGroup* m_pGroups;
  Vorlen::TINT32 m_iStateSize;
};
