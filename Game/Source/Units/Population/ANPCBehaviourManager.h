// The characters' daily schedules: a game-system task. It reads the schedule
// tables of the start-up library ("npcschedules"), and each time the game
// clock enters a new phase of the day (or the quest manager asks) it picks
// one activity per schedule and hands it to the character's behaviour
// component. Schedule entries may also ask for a character to appear or
// leave; those requests wait in a table until the character is out of view.
//
// The data is used in place; every record, array and name the pass reads is
// checked to lie inside the loaded file, and a schedule or entry that points
// elsewhere is skipped. The entry flags are written at run time: a schedule
// whose flag array leaves its section or shares bytes with any record the
// manager reads is refused when the data is bound.
#pragma once

#include <vector>

#include "Core/TPtr32.h"
#include "Helpers/AGameTimeManager.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TKVZ;
}

class AUnit;

class ANPCBehaviourManager : public Vorlen::TTask, public Vorlen::TSingleton<ANPCBehaviourManager>
{
  TDECLARE_CLASS(ANPCBehaviourManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_VISIBILITY_REQUESTS = 52;
  static constexpr Vorlen::TINT32 MAX_CANDIDATES = 4;
  static constexpr Vorlen::TFLOAT VISIBILITY_VIEW_RADIUS = 25.0f;

  enum Flag : Vorlen::TUINT32
  {
    FLAG_PROCESS_SCHEDULES = 0x1,
  };

  // Entry flags of a schedule entry, and the flags of a visibility request.
  enum EntryFlag : Vorlen::TUINT8
  {
    ENTRY_DISABLED = 0x1,
    ENTRY_SHOW = 0x2,
    ENTRY_HIDE = 0x4,
    ENTRY_FORCE = 0x8,
  };

  // The records of the schedule data (little-endian, pointers relocated).
  struct Schedule
  {
    Vorlen::TINT32 m_iUnitName;
    Vorlen::TPtr32<Vorlen::TINT32> m_piActivities;
    Vorlen::TPtr32<Vorlen::TUINT8> m_puiEntryFlags;
    Vorlen::TINT32 m_iNumEntries;
  };
  struct Schedules
  {
    Vorlen::TPtr32<Schedule> m_pSchedules;
    Vorlen::TINT32 m_iNumSchedules;
  };
  struct Activity
  {
    Vorlen::TINT32 m_iLocation;
    Vorlen::TINT32 m_iFSM;
    Vorlen::TUINT8 m_uiPhase;
    Vorlen::TUINT8 m_uiDay;
    Vorlen::TUINT8 m_uiActMask;
    Vorlen::TUINT8 m_uiDefaultFlags;
  };
  struct Activities
  {
    Vorlen::TPtr32<Activity> m_pActivities;
  };
  typedef Vorlen::TPtr32<const char> t_Name;
  struct StringMappingTables
  {
    Vorlen::TPtr32<t_Name> m_ppUnitNames;
    Vorlen::TUINT32 m_uiUnread1;
    Vorlen::TPtr32<t_Name> m_ppLocationNames;
    Vorlen::TUINT32 m_uiUnread2;
    Vorlen::TPtr32<t_Name> m_ppFSMNames;
  };

  // A character to show or hide once it is out of view. The unit is held
  // by its id, looked up in the unit manager's identifier map: a request
  // never points at a unit that is gone, and holds nothing the unit manager
  // must outlive.
  struct VisibilityRequest
  {
    Vorlen::TINT32 m_iUnitId = -1;
    Vorlen::TUINT8 m_uiFlags = 0;

    // Null once the unit is gone.
    AUnit* GetUnit() const;
    Vorlen::TBOOL IsEmpty() const { return m_iUnitId < 0; }
    void Clear()
    {
      m_iUnitId = -1;
      m_uiFlags = 0;
    }
  };
  struct VisibilityRequests
  {
    Vorlen::TINT32 iNumRequests = 0;
    VisibilityRequest aRequests[MAX_NUM_VISIBILITY_REQUESTS];
  };

  ANPCBehaviourManager();
  ~ANPCBehaviourManager() override;

  // Binds the schedule data of the start-up library; a missing record stays null.
  Vorlen::TBOOL Create() override;
  // Entry flags back to their defaults, no pass pending, no requests.
  Vorlen::TBOOL Reset() override;
  // The pending pass, then the visibility requests; always true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // No effect; true.
  virtual Vorlen::TBOOL Reserved1(Vorlen::TINT32) { return TTRUE; }
  virtual Vorlen::TBOOL Reserved2(Vorlen::TINT32) { return TTRUE; }
  virtual Vorlen::TBOOL Reserved3(Vorlen::TINT32) { return TTRUE; }

  // Binds the data of a file read in place (the symbols "npcschedules_*");
  // Create uses the start-up library's file.
  void BindData(Vorlen::TKVZ* a_pFile);
  // A new phase of the day: the pass runs at once when the sim state is on
  // the stack, else in the next update.
  static Vorlen::TBOOL OnDateChanged(ANPCBehaviourManager* a_pManager, AGameTimeManager* a_pTime, AGameTimeManager::DateChangeEvent* a_pEvent);
  // The pass runs in the next update.
  void RequestReschedule();

  // The records by index; null outside the checked data.
  const Activity* GetActivity(Vorlen::TINT32 a_iIndex) const;
  // Null for -1 and outside the data.
  const char* GetFSMName(Vorlen::TINT32 a_iIndex) const;
  const char* GetLocationName(Vorlen::TINT32 a_iIndex) const;
  const char* GetUnitName(Vorlen::TINT32 a_iIndex) const;

  void ProcessSchedules();
  // An activity index for the schedule now, or -1.
  Vorlen::TINT32 PickActivity(Vorlen::TINT32 a_iSchedule) const;
  // The flag byte of the first entry of this phase and act asking to show
  // or hide the character; 0 for none.
  Vorlen::TUINT8 GetVisibilityFlags(Vorlen::TINT32 a_iSchedule) const;
  void ResetEntryFlags();

  // Visibility requests.
  void AddVisibilityRequest(AUnit* a_pUnit, Vorlen::TUINT8 a_uiFlags);
  void RemoveVisibilityRequest(Vorlen::TINT32 a_iIndex);
  void ForceVisibility(AUnit* a_pUnit);
  void ProcessVisibilityRequests();
  static void SetNPCPresence(AUnit* a_pUnit, Vorlen::TBOOL a_bPresent);
  const VisibilityRequests& GetVisibilityRequests() const { return m_oVisibilityRequests; }

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  Vorlen::TINT32 GetNextSchedule() const { return m_iNextSchedule; }
  Vorlen::TINT32 GetNumSchedules() const { return m_pSchedules ? m_pSchedules->m_iNumSchedules : 0; }
  // Null when the record is bad, refused or missing.
  const Schedule* GetSchedule(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TBOOL IsScheduleRefused(Vorlen::TINT32 a_iIndex) const;

private:
  // The schedule's entry j refers to a checked activity; null otherwise.
  const Activity* GetEntryActivity(const Schedule& a_rSchedule, Vorlen::TINT32 a_iEntry) const;
  const char* GetName(const t_Name* a_pTable, Vorlen::TINT32 a_iIndex) const;
  Vorlen::TBOOL InFile(const void* a_pAddress, Vorlen::TUINT64 a_uiSize, Vorlen::TUINT32 a_uiAlignment) const;
  // The schedule's arrays lie in the file (flags included).
  Vorlen::TBOOL HasSoundArrays(const Schedule& a_rSchedule) const;
  // Marks the schedules whose flags could overwrite what the manager reads.
  void RefuseOverlappingSchedules();
  void HandOver(AUnit* a_pUnit, Vorlen::TINT32 a_iActivity, Vorlen::TBOOL a_bNamedUnit, Vorlen::TUINT8 a_uiVisibility);

  Vorlen::TListener<ANPCBehaviourManager, AGameTimeManager, AGameTimeManager::DateChangeEvent> m_oDateChangeListener;
  Vorlen::TUINT32 m_uiFlags;
  VisibilityRequests m_oVisibilityRequests;
  Schedules* m_pSchedules;
  Activities* m_pActivities;
  StringMappingTables* m_pStringTables;
  Vorlen::TINT32 m_iNextSchedule;
  // The file the data lies in; the checks of every read look at it.
  Vorlen::TKVZ* m_pFile;
  // Per schedule, set when binding refused it.
  std::vector<Vorlen::TUINT8> m_aRefused;
};

static_assert(sizeof(ANPCBehaviourManager::Schedule) == 16);
static_assert(sizeof(ANPCBehaviourManager::Schedules) == 8);
static_assert(sizeof(ANPCBehaviourManager::Activity) == 12 && offsetof(ANPCBehaviourManager::Activity, m_uiPhase) == 8);
static_assert(sizeof(ANPCBehaviourManager::StringMappingTables) == 20 && offsetof(ANPCBehaviourManager::StringMappingTables, m_ppFSMNames) == 16);
