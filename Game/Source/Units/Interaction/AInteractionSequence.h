// One running interaction: its participants (the interaction components of
// the units that take part, in slot order), the interaction they play, the
// run loop's cursor in its activities, 128 latches (values and persistence
// bits) that carry state from one interaction of a chain to the next, the
// trigger to chain into, a scratch block for the current activity and the
// activity messages attached to it. The manager keeps 32 of them in a pool.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Units/Interaction/AInteractionActivityMessage.h"
#include "Units/Interaction/AInteractionCondition.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AInteraction;
class AInteractionComponent;
class AInteractionUnitList;
class AUnit;

class AInteractionSequence : public Vorlen::TObject, public Vorlen::TNodeList<AInteractionSequence>::TNode
{
  TDECLARE_CLASS(AInteractionSequence, Vorlen::TObject)

public:
  enum Flags : Vorlen::TUINT32
  {
    // The manager neither chains nor finishes it once ended; its owner does.
    FLAG_HELD = 0x1,
    FLAG_ENDED = 0x2,
    // Tested by the walk activity.
    FLAG_WALK = 0x4,
    // Nothing runs; its participants are not busy.
    FLAG_SUSPENDED = 0x8,
    FLAG_MISSION_CONVERSATION = 0x1000,
    FLAG_MISSION_OBJECTIVE = 0x2000,
  };

  // The participant categories of the data.
  enum Category : Vorlen::TINT32
  {
    CATEGORY_PRIMARY = 0,
    CATEGORY_SECONDARY = 1,
    CATEGORY_AUXILIARY = 2,
    CATEGORY_AUXILIARY5 = 6,
    CATEGORY_ACTIVE = 7,
    CATEGORY_TARGET = 8,
    CATEGORY_ALL = 9,
  };

  static constexpr Vorlen::TINT32 NUM_LATCHES = 128;
  static constexpr Vorlen::TINT32 NUM_LATCH_WORDS = 8;
  // Interactions a chain may run before untriggered links stop.
  static constexpr Vorlen::TINT32 MAX_CHAIN_LENGTH = 9;

  typedef Vorlen::T2DList<AInteractionComponent> t_Participants;
  typedef Vorlen::TNodeList<AInteractionActivityMessage> t_Messages;

  // Empty: no interaction, no participants, id 0.
  AInteractionSequence();
  // Frees the scratch block; the manager has finished it before.
  ~AInteractionSequence() override;

  AInteractionSequence(const AInteractionSequence&) = delete;
  AInteractionSequence& operator=(const AInteractionSequence&) = delete;

  // Participants
  t_Participants& GetParticipants() { return m_Participants; }
  const t_Participants& GetParticipants() const { return m_Participants; }
  Vorlen::TINT32 GetNumParticipants() const { return m_Participants.Size(); }
  // The unit n steps from the first participant; null past the end.
  AUnit* GetParticipantUnit(Vorlen::TINT32 a_iIndex) const;
  // The first participant of the category's range, and the position after
  // its last.
  t_Participants::Iterator BeginCategory(Vorlen::TINT32 a_iCategory) const;
  t_Participants::Iterator EndCategory(Vorlen::TINT32 a_iCategory) const;
  // 7 the current activity's unit, 8 its target, others the first unit of
  // the range; null when there is none.
  AUnit* GetCategoryUnit(Vorlen::TINT32 a_iCategory);
  // The units of the category's range in participant order (those without
  // a unit skipped), at most a_iMax; their number.
  Vorlen::TINT32 GetCategoryUnits(Vorlen::TINT32 a_iCategory, AUnit** a_ppOut, Vorlen::TINT32 a_iMax) const;
  // The role number of a data name: "p..." 0, "s..." 1, "auxiliary" to
  // "auxiliary5" (any case after a lower-case "u") 2 to 6, "active" (any
  // case) 7, "t..." 8, anything else 9.
  static Vorlen::TINT32 GetCategoryFromName(const char* a_szName);
  // The unit's interaction component joins; false when it has none.
  Vorlen::TBOOL AddParticipant(AUnit* a_pUnit);
  // Unlinks the component when it is a participant.
  void RemoveParticipant(AInteractionComponent* a_pComponent);
  // The unit's participant goes to the front.
  void MakeFirstParticipant(AUnit* a_pUnit);
  // Every participant leaves (restoring its idle animation when asked).
  void ReleaseParticipants(Vorlen::TBOOL a_bPlayReleaseAnimation);
  // Each participant remembers every other one.
  void RememberEachOther();

  // The interaction and its run
  AInteraction* GetInteraction() const { return m_pInteraction; }
  // The activity at the cursor; null without one.
  AInteractionActivity* GetCurrentActivity() const;
  const AInteractionActivityCursor& GetCursor() const { return m_Cursor; }
  AInteractionActivityCursor& GetCursor() { return m_Cursor; }
  void* GetActivityData() const { return m_pActivityData; }
  Vorlen::TINT32 GetActivityDataSize() const { return m_iActivityDataSize; }
  // A scratch block of that many bytes (none for 0), in place of any other.
  void SetActivityDataSize(Vorlen::TINT32 a_iSize);
  Vorlen::TFLOAT* GetFrameTime() { return &m_Cursor.m_fDeltaTime; }
  Vorlen::TUINT32* GetLatches() { return m_auiLatches; }
  const Vorlen::TUINT32* GetLatches() const { return m_auiLatches; }
  Vorlen::TINT32 GetId() const { return m_iId; }
  Vorlen::TINT32 GetChainLength() const { return m_iChainLength; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  // Overwrites the flag word.
  AInteractionSequence* SetFlags(Vorlen::TUINT32 a_uiFlags)
  {
    m_uiFlags = a_uiFlags;
    return this;
  }
  const Vorlen::TPString8& GetNextTrigger() const { return m_NextTrigger; }
  Vorlen::TBOOL IsUpdated() const { return m_bUpdated; }
  // No interaction, or flag 0x2.
  Vorlen::TBOOL IsEnded() const { return !m_pInteraction || (m_uiFlags & FLAG_ENDED) != 0; }
  Vorlen::TBOOL IsSuspended() const { return (m_uiFlags & FLAG_SUSPENDED) != 0; }
  void RequestEnd() { m_uiFlags |= FLAG_ENDED; }
  t_Messages& GetMessages() { return m_Messages; }
  // The first attached message of that name (the class's name when empty);
  // the class is not compared. Null when none.
  AInteractionActivityMessage* FindMessage(const Vorlen::TClass* a_pMessageClass, Vorlen::TPString8 a_Name);
  // The message of that name moved to the end of the list, or a new one of
  // the class from its pool; null when the pool is empty.
  AInteractionActivityMessage* AttachMessage(const Vorlen::TClass* a_pMessageClass, Vorlen::TPString8 a_Name);

  // Lifecycle, driven by the manager
  // Plays the interaction with the units: participants placed in slot order
  // (those of other sequences taken from them when asked), requirements
  // told, latches carried, cursor reset.
  void Start(AInteraction* a_pInteraction, AInteractionUnitList* a_pUnits, Vorlen::TBOOL a_bTakeBusyUnits);
  // One frame of the interaction; true when it has ended (now or before).
  // The triggering participant, when one stopped it at a break point.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime, AInteractionComponent*& a_rpTriggerer);
  // Back to idle with a new id: requirements told, messages released,
  // participants gone, latches and flags clear.
  void Finish(Vorlen::TBOOL a_bPlayReleaseAnimation);
  // The participants' units in order; the next link swaps the first two
  // roles unless the interaction keeps its primary.
  void FillUnitList(AInteractionUnitList* a_pUnits) const;
  // More than 9 links in an unheld chain, or the finish latch set.
  Vorlen::TBOOL IsChainOver() const;
  // The weight of the interaction as this sequence's next link.
  Vorlen::TFLOAT GetChainWeight(AInteraction* a_pInteraction, AInteractionUnitList* a_pUnits);
  // The participant with a pending override trigger, while the first,
  // untriggered link of a chain plays.
  Vorlen::TBOOL FindTriggeringParticipant(AInteractionComponent*& a_rpOut) const;

  // Latches
  void ClearLatches();
  // Value bits whose persistence bit is clear are cleared.
  void KeepPersistentLatches();
  void SetLatch(Vorlen::TINT32 a_iLatch, Vorlen::TBOOL a_bValue, Vorlen::TBOOL a_bPersistent);
  Vorlen::TBOOL GetLatch(Vorlen::TINT32 a_iLatch) const { return GetLatchBit(m_auiLatches, a_iLatch); }
  Vorlen::TBOOL IsLatchPersistent(Vorlen::TINT32 a_iLatch) const { return GetLatchBit(m_auiLatches + 4, a_iLatch); }
  Vorlen::TBOOL CheckConditions(const Vorlen::TArray<AInteractionCondition>& a_rConditions) const
  {
    return CheckConditions(m_auiLatches, a_rConditions);
  }
  void ApplyConditions(const Vorlen::TArray<AInteractionCondition>& a_rConditions);
  // Every condition's latch value bit is 1 (0 for a negated one).
  static Vorlen::TBOOL CheckConditions(const Vorlen::TUINT32* a_puiLatches, const Vorlen::TArray<AInteractionCondition>& a_rConditions);
  static Vorlen::TBOOL HasCondition(const Vorlen::TArray<AInteractionCondition>& a_rConditions, Vorlen::TINT32 a_iLatch, Vorlen::TBOOL a_bNegated);

private:
  static Vorlen::TBOOL GetLatchBit(const Vorlen::TUINT32* a_puiWords, Vorlen::TINT32 a_iLatch);
  static void SetLatchBit(Vorlen::TUINT32* a_puiWords, Vorlen::TINT32 a_iLatch, Vorlen::TBOOL a_bValue);
  t_Participants::Iterator Step(Vorlen::TINT32 a_iSteps) const;
  void PlaceParticipants(AInteraction* a_pInteraction, AInteractionUnitList* a_pUnits, Vorlen::TBOOL a_bTakeBusyUnits);
  static void TakeFromOtherSequence(AInteractionComponent* a_pComponent);

  Vorlen::TINT32 m_iId;
  t_Participants m_Participants;
  Vorlen::TUINT32 m_auiLatches[NUM_LATCH_WORDS];
  AInteraction* m_pInteraction;
  AInteractionActivityCursor m_Cursor;
  Vorlen::TINT32 m_iChainLength;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TPString8 m_NextTrigger;
  void* m_pActivityData;
  Vorlen::TINT32 m_iActivityDataSize;
  t_Messages m_Messages;
  Vorlen::TBOOL m_bUpdated;

  // Renewed by every Finish; the first id given is 1.
  static Vorlen::TINT32 ms_iNextId;
};

// A weak reference to a sequence: it forgets the sequence once the sequence
// has been finished (its id renewed).
class AInteractionSequenceHandle
{
public:
  AInteractionSequenceHandle() : m_pSequence(TNULL), m_iId(0), m_bValid(TFALSE) {}
  explicit AInteractionSequenceHandle(AInteractionSequence* a_pSequence)
      : m_pSequence(a_pSequence), m_iId(a_pSequence ? a_pSequence->GetId() : 0), m_bValid(a_pSequence != TNULL)
  {
  }
  AInteractionSequenceHandle(const AInteractionSequenceHandle& a_rOther) : AInteractionSequenceHandle() { *this = a_rOther; }
  AInteractionSequenceHandle& operator=(const AInteractionSequenceHandle& a_rOther)
  {
    a_rOther.Validate();
    m_pSequence = a_rOther.m_pSequence;
    m_iId = a_rOther.m_iId;
    m_bValid = a_rOther.m_bValid;
    return *this;
  }

  // The sequence while it is the one the handle was made from; else null.
  AInteractionSequence* Get() const
  {
    Validate();
    return m_pSequence;
  }
  Vorlen::TBOOL IsValid() const { return m_bValid; }

private:
  void Validate() const
  {
    if (m_pSequence && m_pSequence->GetId() != m_iId)
    {
      m_pSequence = TNULL;
      m_iId = 0;
    }
  }

  mutable AInteractionSequence* m_pSequence;
  mutable Vorlen::TINT32 m_iId;
  Vorlen::TBOOL m_bValid;
};
