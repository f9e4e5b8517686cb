// The interactions of the units: a game-system task that also keeps the named
// requirement latches.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AInteractionSequence;
class AUnit;

class AInteractionManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteractionManager>
{
  TDECLARE_CLASS(AInteractionManager, Vorlen::TTask)

public:
  // A named latch and its forced state: 0 satisfied, 1 unsatisfied, 2
  // evaluated normally.
  class Latch
  {
  public:
    enum STATE : Vorlen::TINT32
    {
      STATE_FORCED_SATISFIED = 0,
      STATE_FORCED_UNSATISFIED = 1,
      STATE_NORMAL = 2,
    };

    Latch() : m_iState(STATE_NORMAL) {}
    explicit Latch(const Vorlen::TPString8& a_rName) : m_strName(a_rName), m_iState(STATE_NORMAL) {}

    const Vorlen::TPString8& GetName() const { return m_strName; }
    Vorlen::TINT32 GetState() const { return m_iState; }
    void SetState(Vorlen::TINT32 a_iState) { m_iState = a_iState; }

  private:
    Vorlen::TPString8 m_strName;
    Vorlen::TINT32 m_iState;
  };

  // What a caller last asked the manager to start.
  struct Request
  {
    Vorlen::TINT32 m_iNumUnits = 0;
    AUnit* m_apUnits[2] = {TNULL, TNULL};
    Vorlen::TPString8 m_strInteraction;
    Vorlen::TUINT32 m_uiOptions = 0;
  };

  AInteractionManager() = default;
  // The sequences it started end.
  ~AInteractionManager() override;

  // The index of the latch of that name, or -1.
  Vorlen::TINT32 FindLatch(const Vorlen::TPString8& a_rName) const;
  Latch& GetLatch(Vorlen::TINT32 a_iIndex);
  Vorlen::TINT32 GetNumLatches() const { return m_aLatches.Size(); }
  // A latch of the loaded activity sets; its index.
  Vorlen::TINT32 AddLatch(const Vorlen::TPString8& a_rName);
  // An activity set was loaded: tells the listeners of the manager's event.
  void OnActivitySetLoaded();
  // Whether a sequence is free for a new interaction: always, while the
  // manager runs no sequences.
  Vorlen::TBOOL CanAssignInteraction() const { return TTRUE; }
  // While false, neither this manager nor the interaction components update.
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }

  // A sequence for the unit, which must pass the unforced availability test;
  // the interactions themselves are not played yet: the sequence only holds
  // its participants. Null when the unit cannot take part.
  AInteractionSequence* AssignInteraction(AUnit* a_pUnit, const Vorlen::TPString8& a_rInteraction);
  // The same without the availability test (null only for no unit).
  AInteractionSequence* AssignInteractionForced(AUnit* a_pUnit, const Vorlen::TPString8& a_rInteraction);
  // A sequence among the given units (those with an interaction component
  // that takes part in nothing); null when none can.
  AInteractionSequence* AssignInteractionToUnits(AUnit** a_ppUnits, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rInteraction,
                                                 Vorlen::TUINT32 a_uiOptions);
  // A sequence for the first of the unit manager's units (at most 128 are
  // tried) that is free to take part; null when none is. Its start is
  // thrown as an AInteractionManagerEvent.
  AInteractionSequence* AssignInteractionToAnyUnit(const Vorlen::TPString8& a_rInteraction);
  // Starts an interaction of that name (the sequence's next when empty) for
  // the sequence; none can be started yet (false).
  Vorlen::TBOOL StartSequence(AInteractionSequence* a_pSequence, const Vorlen::TPString8& a_rInteraction);
  // EndSequence.
  void ReleaseSequence(AInteractionSequence* a_pSequence, Vorlen::TBOOL a_bRestoreIdle) { EndSequence(a_pSequence); }
  // Ends a sequence it started: its end is thrown, its participants leave
  // and it is deleted.
  void EndSequence(AInteractionSequence* a_pSequence);
  // The number of AssignInteractionToAnyUnit calls and the last name asked.
  Vorlen::TINT32 GetNumAnyUnitRequests() const { return m_iNumAnyUnitRequests; }
  const Vorlen::TPString8& GetLastAnyUnitInteraction() const { return m_strLastAnyUnitInteraction; }
  // While false, AssignInteractionToAnyUnit starts nothing.
  void SetAnyUnitAllowed(Vorlen::TBOOL a_bAllowed) { m_bAnyUnitAllowed = a_bAllowed; }
  Vorlen::TINT32 GetNumSequences() const { return m_aSequences.Size(); }
  AInteractionSequence* GetSequence(Vorlen::TINT32 a_iIndex) const { return m_aSequences[a_iIndex]; }
  const Request& GetLastRequest() const { return m_oLastRequest; }
  Vorlen::TINT32 GetNumRequests() const { return m_iNumRequests; }

  // The interactions' record: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // Every entry forgotten (a new game from the front end).
  void ResetEntries() { m_iNumEntryResets++; }
  Vorlen::TINT32 GetNumEntryResets() const { return m_iNumEntryResets; }
  // A named value (at most 128 names of up to 16 characters; a full list or
  // a longer name is refused). A name already there takes the value.
  void AddNamedValue(const char* a_szName, Vorlen::TINT32 a_iValue);
  // The value of the name, or 0.
  Vorlen::TINT32 GetNamedValue(const char* a_szName) const;
  static constexpr Vorlen::TINT32 MAX_NAMED_VALUES = 128;
  static constexpr Vorlen::TINT32 NAMED_VALUE_LENGTH = 16;

private:
  void Record(AUnit** a_ppUnits, Vorlen::TINT32 a_iCount, const Vorlen::TPString8& a_rInteraction, Vorlen::TUINT32 a_uiOptions);
  void ThrowSequenceEvent(AInteractionSequence* a_pSequence, Vorlen::TUINT8 a_uiFlags);

  Vorlen::TArray<Latch> m_aLatches;
  Vorlen::TINT32 m_iNumEntryResets = 0;
  struct NamedValue
  {
    char m_acName[NAMED_VALUE_LENGTH + 1];
    Vorlen::TINT32 m_iValue;
  };
  NamedValue m_aNamedValues[MAX_NAMED_VALUES];
  Vorlen::TINT32 m_iNumNamedValues = 0;
  Vorlen::TArray<AInteractionSequence*> m_aSequences;
  Request m_oLastRequest;
  Vorlen::TINT32 m_iNumRequests = 0;
  Vorlen::TBOOL m_bEnabled = TTRUE;
  Vorlen::TBOOL m_bAnyUnitAllowed = TTRUE;
  Vorlen::TINT32 m_iNumAnyUnitRequests = 0;
  Vorlen::TPString8 m_strLastAnyUnitInteraction;
};
