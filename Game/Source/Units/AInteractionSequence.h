// A running interaction: the interaction it plays, its participants (the
// interaction components of the units that take part) and its current
// activity.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"

class AInteraction;
class AInteractionActivity;
class AInteractionComponent;
class AUnit;

class AInteractionSequence : public Vorlen::TObject
{
  TDECLARE_CLASS(AInteractionSequence, Vorlen::TObject)

public:
  enum Flags : Vorlen::TUINT32
  {
    FLAG_FINISHED = 0x8,
  };

  typedef Vorlen::T2DList<AInteractionComponent> t_Participants;

  explicit AInteractionSequence(AInteraction* a_pInteraction = TNULL);
  // Every participant leaves first.
  ~AInteractionSequence() override;

  AInteraction* GetInteraction() const { return m_pInteraction; }
  void SetInteraction(AInteraction* a_pInteraction) { m_pInteraction = a_pInteraction; }

  // The unit's interaction component joins; false when it has none.
  Vorlen::TBOOL AddParticipant(AUnit* a_pUnit);
  // Unlinks the component from the participants.
  void RemoveParticipant(AInteractionComponent* a_pComponent);
  // Every participant stops (restoring the idle animation when asked).
  void RemoveAllParticipants(Vorlen::TBOOL a_bRestoreIdle);
  // Every participant's unit goes into every other one's ignore list.
  void AddParticipantsToIgnoreLists();
  t_Participants& GetParticipants() { return m_oParticipants; }

  // The sequence's own number, given at construction from 1 up.
  Vorlen::TINT32 GetID() const { return m_iID; }
  // 12 for an interaction with flag 0x1000, 13 for one with 0x2000, else 11.
  Vorlen::TINT32 GetKind() const;

  AInteractionActivity* GetCurrentActivity() const { return m_pCurrentActivity; }
  void SetCurrentActivity(AInteractionActivity* a_pActivity) { m_pCurrentActivity = a_pActivity; }
  Vorlen::TBOOL IsFinished() const { return (m_uiFlags & FLAG_FINISHED) != 0; }
  void SetFinished(Vorlen::TBOOL a_bFinished);
  // Asked to stop: the manager releases it at the next chance.
  void RequestStop() { m_bStopRequested = TTRUE; }
  Vorlen::TBOOL IsStopRequested() const { return m_bStopRequested; }
  // Set while the manager (re)starts an interaction for it.
  void SetStarting(Vorlen::TBOOL a_bStarting) { m_bStarting = a_bStarting; }
  Vorlen::TBOOL IsStarting() const { return m_bStarting; }

private:
  AInteraction* m_pInteraction;
  AInteractionActivity* m_pCurrentActivity;
  t_Participants m_oParticipants;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TBOOL m_bStopRequested = TFALSE;
  Vorlen::TBOOL m_bStarting = TFALSE;
  Vorlen::TINT32 m_iID;

  static Vorlen::TINT32 ms_iNextID;
};
