// The interaction system's owner: a game-system task that loads the priority
// types, the activity set and the interaction file when it is created, keeps
// a pool of 32 sequences, starts interactions for units on request, updates
// the running sequences every frame, chains follow-up interactions into them
// and returns finished ones to the pool. It raises AInteractionManagerEvent
// for sequences that start and end and when the data has loaded, and keeps
// the persistent latches: named values scripts set and the quick save keeps.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Interaction/AInteractionCondition.h"
#include "Units/Interaction/AInteractionPersistentLatchTable.h"
#include "Units/Interaction/AInteractionSequencePool.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"
#include "VorlenTools/T2DynamicVector.h"

class AInteraction;
class AInteractionActivity;
class AInteractionActivityMessageRegistry;
class AInteractionEventManager;
class AInteractionRequirement;
class AInteractionUnitList;
class AUnit;

namespace Vorlen {
class TRandom;
}

class AInteractionManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteractionManager>
{
  TDECLARE_CLASS(AInteractionManager, Vorlen::TTask)

public:
  // The assignment flags.
  enum AssignFlags : Vorlen::TINT32
  {
    // To units: the first accepted unit must be participant 0.
    ASSIGN_KEEP_PRIMARY = 0x1,
    // To units: the sequence is held (its owner finishes it).
    ASSIGN_CHAIN = 0x2,
    // No readiness roll, no chance roll of the weights, no ignore lists.
    ASSIGN_FORCED = 0x4,
    // To one unit: no neighbours are gathered.
    ASSIGN_NO_NEIGHBOURS = 0x8,
    // Units are not tested against the first unit.
    ASSIGN_SKIP_PAIR_CHECK = 0x10,
    // Forced, yet the ignore lists count.
    ASSIGN_OBEY_IGNORE_LIST = 0x20,
  };

  static constexpr const char* PRIORITY_TYPES_FILE = "Data/Interactions/prioritytypes.kvz";
  static constexpr const char* FILE_FORMAT = "Data/Interactions/%s.kvc";
  static constexpr const char* ACTIVITY_SET_NAME = "ActivitySets1";
  static constexpr const char* INTERACTIONS_NAME = "AllInteractions";
  static constexpr Vorlen::TINT32 MAX_LATCH_NAMES = 128;
  static constexpr Vorlen::TINT32 MAX_PERSISTENT_LATCHES = 128;
  static constexpr Vorlen::TINT32 PERSISTENT_LATCH_NAME_SIZE = 16;
  // Untriggered assignments stop while this many sequences run.
  static constexpr Vorlen::TINT32 MAX_UNTRIGGERED_SEQUENCES = 24;
  static constexpr Vorlen::TFLOAT NEIGHBOUR_RADIUS = 12.0f;
  static constexpr Vorlen::TINT32 MAX_NEIGHBOURS = 16;
  static constexpr Vorlen::TINT32 CANDIDATE_STORAGE = 200;
  // Links one sequence may start in one update before the rest waits for
  // the next frame.
  static constexpr Vorlen::TINT32 MAX_LINKS_PER_UPDATE = 32;

  // The interactions that qualify for a search, with their weights, and a
  // weighted random pick among them.
  class Candidates
  {
  public:
    struct Candidate
    {
      Vorlen::TINT32 m_iIndex;
      Vorlen::TFLOAT m_fWeight;
    };

    // The generator of the game's random source, total 0, no entries.
    Candidates();
    ~Candidates();

    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;

    // Entries past n erased, new ones {0, 0}; the total stays.
    void SetSize(Vorlen::TINT32 a_iSize);
    void Add(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fWeight);
    // The entry at that address leaves (later ones move down) and its
    // weight leaves the total; nothing for another address.
    void Remove(Candidate* a_pEntry);
    // Weighted at random; null when empty. Valid until the list changes.
    Candidate* Pick();
    // The first entry whose running sum of weights exceeds the value.
    Candidate* PickAt(Vorlen::TFLOAT a_fWeight);
    // No entries, or a total at most 2^-23.
    Vorlen::TBOOL IsEmpty() const;
    // No entries and no storage; the total stays.
    void Clear();
    // Total 0 and no entries; the storage stays.
    void Empty();

    Vorlen::TINT32 GetNumCandidates() const { return m_aCandidates.Size(); }
    Candidate* GetCandidate(Vorlen::TINT32 a_iIndex) { return &m_aCandidates[a_iIndex]; }
    Vorlen::TFLOAT GetTotalWeight() const { return m_fTotalWeight; }
    Vorlen::TINT32 GetCapacity() const { return m_aCandidates.Capacity(); }
    void SetRandom(Vorlen::TRandom* a_pRandom) { m_pRandom = a_pRandom; }

    // A weight in [0, total - 2^-23) from the top 31 bits of a raw number.
    static Vorlen::TFLOAT GetRandomWeight(Vorlen::TRandom* a_pRandom, Vorlen::TFLOAT a_fTotal);
    static Vorlen::TFLOAT WeightFromRaw(Vorlen::TUINT32 a_uiRaw, Vorlen::TFLOAT a_fTotal);
    static Vorlen::TBOOL IsWeightZero(Vorlen::TFLOAT a_fWeight);

  private:
    Vorlen::TRandom* m_pRandom;
    Vorlen::TFLOAT m_fTotalWeight;
    Vorlen::T2DynamicVector<Candidate> m_aCandidates;
  };

  AInteractionManager();
  // Running sequences are finished; the data and the pools go.
  ~AInteractionManager() override;

  // The event manager as a child task, the "start" and "finish" latches,
  // then the data: false (the task gone) when the priority types do not load.
  Vorlen::TBOOL Create() override;
  // Running sequences finished, events reset, persistent latches forgotten;
  // the data stays. True.
  Vorlen::TBOOL Reset() override;
  // Every running sequence one frame on; ended ones chain or finish. True.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  // Data
  AInteraction* GetInteraction(Vorlen::TINT32 a_iIndex) const;
  AInteractionRequirement* GetRequirement(Vorlen::TINT32 a_iIndex) const;
  AInteractionActivity* GetActivityByIndex(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetNumInteractions() const { return m_aInteractions.Size(); }
  Vorlen::TINT32 GetNumRequirements() const { return m_aRequirements.Size(); }
  Vorlen::TINT32 GetNumActivities() const { return m_aActivities.Size(); }
  const Vorlen::TArray<AInteractionActivity*>& GetActivityTable() const { return m_aActivities; }
  Vorlen::TINT32 GetNumStartInteractions() const { return m_aStartInteractions.Size(); }
  Vorlen::TINT32 GetStartInteraction(Vorlen::TINT32 a_iIndex) const { return m_aStartInteractions[a_iIndex]; }
  // The first requirement of the name; -1 (also once loading has emptied
  // the names).
  Vorlen::TINT32 FindRequirement(const Vorlen::TPString8& a_rName) const;
  // FindRequirement, or a new placeholder of that name that allows all.
  Vorlen::TINT32 GetRequirementIndex(const Vorlen::TPString8& a_rName);
  // The value of a priority type; -1 for another name.
  Vorlen::TINT32 GetPriorityType(const Vorlen::TPString8& a_rName) const;
  // A condition name ("not_" negated, "latch_" persistent, any case) into
  // its latch number, a new latch for a new name; latch -1 (with a log)
  // once 128 latch names exist.
  AInteractionCondition& ParseCondition(AInteractionCondition& a_rOut, const Vorlen::TPString8& a_rName);
  Vorlen::TINT32 GetNumLatchNames() const { return m_aLatchNames.Size(); }
  const Vorlen::TPString8& GetLatchName(Vorlen::TINT32 a_iIndex) const { return m_aLatchNames[a_iIndex]; }
  Vorlen::TINT32 GetStartLatch() const { return m_iStartLatch; }
  Vorlen::TINT32 GetFinishLatch() const { return m_iFinishLatch; }
  AInteractionEventManager* GetEventManager() const { return m_pEventManager; }
  AInteractionActivityMessageRegistry* GetMessageRegistry() const { return m_pMessageRegistry; }
  AInteractionSequencePool& GetSequencePool() { return m_oSequencePool; }
  Candidates& GetCandidateList() { return m_oCandidates; }

  // Loading (Create runs them)
  Vorlen::TBOOL LoadPriorityTypes();
  Vorlen::TBOOL LoadActivitySet(const char* a_szName, Vorlen::TUINT16 a_uiBase);
  Vorlen::TBOOL LoadInteractions(const char* a_szName, Vorlen::TUINT16 a_uiBase);
  // The largest scratch size of the activities, given to every sequence.
  void SizeSequenceData();
  // The run-time class "a<name>requirement" ("a<name>activity") made and
  // parsed with the property's block; null when there is none, its
  // creation refuses, the value is no block or the parse fails.
  static AInteractionRequirement* CreateRequirement(const PBProperties::PBProperty& a_rProperty);
  static AInteractionActivity* CreateActivity(const PBProperties::PBProperty& a_rProperty);

  // Starting interactions: each gives the sequence started, or null.
  Vorlen::TBOOL CanAssignInteraction() { return !m_oSequencePool.GetFree().IsEmpty(); }
  // The unit and, unless ASSIGN_NO_NEIGHBOURS, suitable units within 12.
  AInteractionSequence* AssignInteraction(AUnit* a_pUnit, Vorlen::TPString8 a_strTrigger, Vorlen::TINT32 a_iFlags);
  AInteractionSequence* AssignInteraction(AUnit* a_pUnit, Vorlen::TPString8 a_strTrigger) { return AssignInteraction(a_pUnit, a_strTrigger, 0); }
  AInteractionSequence* AssignInteractionForced(AUnit* a_pUnit, Vorlen::TPString8 a_strTrigger) { return AssignInteraction(a_pUnit, a_strTrigger, ASSIGN_FORCED); }
  AInteractionSequence* AssignInteractionForcedObeyIgnoreList(AUnit* a_pUnit, Vorlen::TPString8 a_strTrigger)
  {
    return AssignInteraction(a_pUnit, a_strTrigger, ASSIGN_FORCED | ASSIGN_OBEY_IGNORE_LIST);
  }
  // The units each accepted against the one accepted before it.
  AInteractionSequence* AssignInteractionToUnits(const AUnit* const* a_ppUnits, Vorlen::TINT32 a_iNumUnits, Vorlen::TPString8 a_strTrigger,
                                                 Vorlen::TINT32 a_iFlags);
  // Every available unit (at most 128), taken from other sequences if need be.
  AInteractionSequence* AssignInteractionToAnyUnit(Vorlen::TPString8 a_strTrigger);
  AInteractionSequence* AssignFromUnitList(AInteractionUnitList* a_pUnits, Vorlen::TPString8 a_strTrigger, Vorlen::TBOOL a_bTakeBusyUnits);
  // The interaction of that index on the sequence's participants; true.
  Vorlen::TBOOL PlayInteraction(AInteractionSequence* a_pSequence, Vorlen::TINT32 a_iInteraction);
  // The candidates for the sequence's participants.
  Candidates* GetCandidates(AInteractionSequence* a_pSequence, Vorlen::TBOOL a_bFromStartList, Vorlen::TPString8 a_strTrigger);
  // The next link for the sequence's participants.
  Vorlen::TBOOL ChainInteraction(AInteractionSequence* a_pSequence, Vorlen::TPString8 a_strTrigger);
  Vorlen::TBOOL StartNextInteraction(AInteractionSequence* a_pSequence, AInteractionUnitList* a_pUnits, Vorlen::TPString8 a_strTrigger,
                                     Vorlen::TBOOL a_bTakeBusyUnits);
  // Finish, then back to the pool.
  void FinishSequence(AInteractionSequence* a_pSequence, Vorlen::TBOOL a_bPlayReleaseAnimation);
  Candidates* BuildCandidates(AInteractionSequence* a_pSequence, Vorlen::TBOOL a_bFromStartList, AInteractionUnitList* a_pUnits,
                              Vorlen::TPString8 a_strTrigger);

  // While false, the interaction components start nothing.
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }

  // Requirement overrides: forced satisfied, or evaluated again; false for
  // a negative index.
  static Vorlen::TBOOL ForceRequirementSatisfied(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bSatisfied);
  // Every requirement evaluated normally.
  void ClearRequirementOverrides();

  // Persistent latches: at most 128 names of at most 15 characters (longer
  // ones are cut); a known name takes the new value.
  void SetPersistentLatch(Vorlen::TPString8 a_strName, Vorlen::TINT32 a_iValue);
  Vorlen::TINT32 GetPersistentLatch(const char* a_szName) const;
  Vorlen::TINT32 GetNumPersistentLatches() const { return m_iNumPersistentLatches; }
  // The count, then each name (with its zero) and value, bucket by bucket.
  void SavePersistentLatches(AHackedQuickSave::Buffer& a_rBuffer);
  // The same; a count outside 0..128 is clamped, a record that runs out
  // stops the reading; false (with a log) for either.
  Vorlen::TBOOL LoadPersistentLatches(AHackedQuickSave::Buffer& a_rBuffer);

  static AFunctionTable ms_oFunctionTable;

private:
  typedef Vorlen::T2Map<Vorlen::TPString8, Vorlen::TINT32, Vorlen::TPString8::Comparator> t_PriorityTypes;

  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);
  void FinishAllSequences();
  void DeleteData();
  void LoadRequirements(const PBProperties* a_pBlock);
  void UpdateSequence(AInteractionSequence* a_pSequence, Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL CanAddCandidate(Vorlen::TINT32 a_iIndex);
  Vorlen::TBOOL StorePersistentLatch(const char* a_szName, Vorlen::TINT32 a_iValue);
  void ClearPersistentLatches();

  AInteractionEventManager* m_pEventManager;
  Vorlen::TArray<Vorlen::TPString8> m_aLatchNames;
  Vorlen::TArray<AInteraction*> m_aInteractions;
  Vorlen::TArray<AInteractionRequirement*> m_aRequirements;
  Vorlen::TArray<AInteractionActivity*> m_aActivities;
  Vorlen::T2DynamicVector<Vorlen::TINT32> m_aStartInteractions;
  AInteractionSequencePool m_oSequencePool;
  AInteractionActivityMessageRegistry* m_pMessageRegistry;
  Vorlen::TINT32 m_iStartLatch;
  Vorlen::TINT32 m_iFinishLatch;
  Candidates m_oCandidates;
  t_PriorityTypes m_oPriorityTypes;
  Vorlen::TINT32 m_iNumPersistentLatches;
  char m_aPersistentLatchNames[MAX_PERSISTENT_LATCHES][PERSISTENT_LATCH_NAME_SIZE];
  AInteractionPersistentLatchTable m_oPersistentLatches;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TBOOL m_bLinkLimitReported;
};
