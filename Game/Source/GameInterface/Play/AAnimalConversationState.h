// The player's talk with an animal character: a state over the play state
// for the interaction sequence that plays the talk. It keeps the play
// state's HUD, holds the player still, orbits the camera with the right
// stick, skips speech lines, navigates and confirms a choice list, and after
// each interaction of the talk offers up to six interactions that fit the
// two participants (the first in display order plays unless the player
// confirms another). When the sequence ends, or nothing fits, it removes
// itself and the talk is archived.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Math/TVector2.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/TGlobalEvent.h"
#include "Vorlen/TRefCounted.h"

class AInteractionActivityEvent;
class AUnit;
class AUnitProxy;

// A choice confirmed in a talk: type 1, and the choice's position.
struct AAnimalConversationEvent : public Vorlen::TGlobalEvent<AAnimalConversationEvent>
{
  AAnimalConversationEvent(Vorlen::TINT32 a_eType, Vorlen::TINT32 a_iValue) : m_eType(a_eType), m_iValue(a_iValue) {}

  Vorlen::TINT32 m_eType;
  Vorlen::TINT32 m_iValue;
};

class AAnimalConversationState : public AGameState
{
  TDECLARE_CLASS(AAnimalConversationState, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_CONVERSATION; }
  enum PHASE : Vorlen::TINT32
  {
    PHASE_CHOSEN = 0,
    PHASE_SEQUENCE = 1,
    PHASE_OFFERED = 2,
    PHASE_ENDED = 4,
  };
  static constexpr Vorlen::TINT32 MAX_CHOICES = 6;
  static constexpr Vorlen::TFLOAT NAV_REPEAT = 0.2f;
  static constexpr Vorlen::TINT32 ESCAPE_DOODAD = 0x20005;
  static constexpr Vorlen::TINT32 START_DOODAD = 0x10006;
  static constexpr Vorlen::TINT32 RIGHT_STICK_DOODAD = 0x1001A;

  // Its input map is "DialogInputMap".
  AAnimalConversationState(AUnit* a_pAnimal, AInteractionSequence* a_pSequence);
  ~AAnimalConversationState() override;

  // The unit has an interaction component that allows conversation.
  static Vorlen::TBOOL CanConverseWith(AUnit* a_pUnit);
  // Ends the player's current sequence and assigns "player" to the animal
  // and the player's unit (player 0's when not given) with options 7; the
  // sequence, or null.
  static AInteractionSequence* StartConversation(AUnit* a_pAnimal, AUnit* a_pPlayer = TNULL);
  // The line player 0's interaction is speaking is skipped.
  static void SkipPlayerSpeech();

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The speech dialogs' answer list: its state (0 closed, 2 showing, 3
  // closing) and its highlighted entry.
  static Vorlen::TINT32 GetChoiceListState();
  static Vorlen::TINT32 GetChoiceListHighlight();
  // The offer for the sequence: false (and the talk ends) without
  // candidates.
  Vorlen::TBOOL OfferChoices(AInteractionSequenceHandle a_oSequence);
  void OnConversationEvent(const AAnimalConversationEvent& a_rEvent);
  // The talk's first activity, the player's walk up to the animal, has
  // finished: the player's movement stops (he still turns) and the animal
  // is steered by the talk until the state goes.
  void OnWalkedUp();

  // The animal while it lives (through its proxy), else null.
  AUnit* GetAnimal() const;
  // Null once the talk is over.
  AInteractionSequence* GetSequence() const { return m_oSequence.Get(); }
  PHASE GetPhase() const { return m_ePhase; }
  Vorlen::TINT32 GetNumChoices() const { return m_iNumChoices; }
  Vorlen::TINT32 GetChoice(Vorlen::TINT32 a_iIndex) const { return m_aiChoices[a_iIndex]; }
  Vorlen::TINT32 GetNextInteraction() const { return m_iNextInteraction; }
  Vorlen::TBOOL IsStartPending() const { return m_bStartPending; }
  Vorlen::TINT32 GetConfirmedChoice() const { return m_iConfirmedChoice; }
  Vorlen::TBOOL IsTalkActive() const { return m_bActive; }
  void SetTalkActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  const Vorlen::TVector2& GetOrbitInput() const { return m_vOrbitInput; }

private:
  static Vorlen::TBOOL OnActivityEvent(void* a_pReceiver, AInteractionActivityEvent* a_pEvent);
  void HandleActivityEvent(AInteractionActivityEvent* a_pEvent);
  void ContinueSequence();
  void Orbit(Vorlen::TFLOAT a_fDeltaTime);
  void Navigate(Vorlen::TINT32 a_iStep);
  // Steps 6 to 8 of the update: the chosen interaction starts, the held
  // sequence goes on or is offered the next interactions.
  void StartPendingInteraction(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL UpdateSequence();
  // The player's normal control again; the animal's steer as it was.
  void RestoreSteers();

  Vorlen::TINT32 m_aiChoices[MAX_CHOICES];
  Vorlen::TINT32 m_iNumChoices;
  AInteractionSequence* m_pStartSequence;
  AInteractionSequenceHandle m_oSequence;
  PHASE m_ePhase;
  Vorlen::TINT32 m_iNextInteraction;
  Vorlen::TBOOL m_bActive;
  Vorlen::TFLOAT m_fStartDelay;
  Vorlen::TFLOAT m_fStartTimer;
  Vorlen::TBOOL m_bStartPending;
  Vorlen::TRef<AUnitProxy> m_oPlayerRef;
  Vorlen::TGlobalListener<AInteractionActivityEvent> m_oActivityListener;
  Vorlen::TRef<AUnitProxy> m_oAnimalRef;
  Vorlen::TVector2 m_vOrbitInput;
  Vorlen::TINT32 m_iSavedSteerMode;
  Vorlen::TBOOL m_bSavedDirectControl;
  Vorlen::TINT32 m_iNumEntries;
  Vorlen::TINT32 m_iConfirmedChoice;
  Vorlen::TFLOAT m_fNavRepeat;
};
