// The component through which the schedule reaches one character: the
// behaviour manager stores the chosen activity here, and the component
// starts the activity's state machine under the "schedule" drive as soon as
// the character is free. It also answers the character's scripts about
// where its activities and quests take place and where it sleeps.
#pragma once

#include "Units/Components/AUnitComponent.h"
#include "Vorlen/TPString8.h"

class ANPCBehaviourComponent : public AUnitComponent
{
  TDECLARE_CLASS(ANPCBehaviourComponent, AUnitComponent)

public:
  static constexpr Vorlen::TINT32 SCRATCH_SIZE = 1024;

  ANPCBehaviourComponent() : m_iPendingActivity(-1), m_iCurrentLocation(-1) {}
  ~ANPCBehaviourComponent() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // The tag "NPC", the pending activity and the current location.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;
  // Starts the pending activity when the unit may take it.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetPendingActivity(Vorlen::TINT32 a_iActivity) { m_iPendingActivity = a_iActivity; }
  Vorlen::TINT32 GetPendingActivity() const { return m_iPendingActivity; }
  Vorlen::TINT32 GetCurrentLocation() const { return m_iCurrentLocation; }

  // Script functions.
  Vorlen::TPString8 GetActivityLocationName();
  Vorlen::TPString8 GetActivityNextLocationName();
  Vorlen::TPString8 GetQuestLocationName();
  Vorlen::TPString8 GetSleepGoal();
  void ForceVisibility();

  // The state machine an activity of a unit type runs: "<type>_<name>" when
  // loaded, else the name when loaded, else "loiter_around" specialised the
  // same way.
  static Vorlen::TPString8 ResolveFSMName(const char* a_szTypeName, const char* a_szFSMName);

  static AFunctionTable ms_oFunctionTable;

private:
  const char* GetUnitTypeName() const;

  Vorlen::TINT32 m_iPendingActivity;
  Vorlen::TINT32 m_iCurrentLocation;
};
