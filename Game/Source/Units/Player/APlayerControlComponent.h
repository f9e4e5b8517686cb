// The control component of the player's own unit in free play: the simple
// player control (stick, sprint, jump, launcher) and what the player does to
// the world around him. Five times a second it looks at what lies in front
// of the unit and shows the matching prompt; "Interact" starts that
// interaction; it opens the inventory screen, uses and drops carried
// objects, picks up small objects by walking over them, follows the
// interior areas the player stands in (interactions, the "auto" network,
// ladders), lets the head follow the camera or wander while idle, and
// attaches the player's inventory callbacks to the inventory groups. It
// hears every unit action that an animation breakpoint sends.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Vorlen/TPString8.h"

class AInteraction;
class AInteractionSequence;
class AInteriorArea;
class AInventoryItem;
class APlayerInventoryCallbacks;

class APlayerControlComponent : public ASimplePlayerControlComponent, public AUnitActionReceiver
{
  TDECLARE_CLASS(APlayerControlComponent, ASimplePlayerControlComponent)

public:
  static constexpr Vorlen::TINT32 PROMPT_CAPACITY = 128;
  // The unit action of the drop breakpoint.
  static constexpr Vorlen::TINT32 ACTION_DROP = 8;

  APlayerControlComponent();
  // The inventory callbacks go first, then the receiver node.
  ~APlayerControlComponent() override;

  // Nothing while the game-state controller ignores input, fades out, or a
  // requested mini-game has not started; otherwise the simple control (when
  // the unit can act), areas, the context scan, automatic pickup and the
  // head's look-at.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void OnDisabled() override;
  void OnEnabled() override;
  // Action 8 of the own unit drops the hand item.
  void OnUnitAction(const Event& a_rEvent) override;

  void SetPromptEnabled(Vorlen::TBOOL a_bOn) { m_bPromptEnabled = a_bOn; }
  // Wins over the computed prompt; null clears it.
  void SetFixedPrompt(const Vorlen::TWCHAR* a_wszText) { m_pFixedPrompt = a_wszText; }
  void SetInventoryBlocked(Vorlen::TBOOL a_bOn) { m_bInventoryBlocked = a_bOn; }
  void SetConversationEnabled(Vorlen::TBOOL a_bOn) { m_bConversationEnabled = a_bOn; }
  void SetInventoryDelay(Vorlen::TFLOAT a_fSeconds) { m_fInventoryDelay = a_fSeconds; }
  void SetLookAtEnabled(Vorlen::TBOOL a_bOn) { m_bLookAtEnabled = a_bOn; }
  // While set, "Interact" is swallowed without acting (a quest's closing
  // sequence holds the player still).
  void SetActionLocked(Vorlen::TBOOL a_bOn) { m_bActionLocked = a_bOn; }
  Vorlen::TBOOL IsActionLocked() const { return m_bActionLocked; }

  // False while the unit plays an interaction that keeps it from acting
  // (interaction flag 0x200).
  static Vorlen::TBOOL CanAct(AUnit* a_pUnit);
  Vorlen::TBOOL IsInInteraction() const;
  static Vorlen::TBOOL IsNotInInteraction(AUnit* a_pUnit);
  Vorlen::TBOOL IsWearingSunglasses() const;
  Vorlen::TBOOL CanUseLauncher() const;
  // The first item of the unit's "Hand" group while it may be used.
  static AInventoryItem* GetHandItem(AUnit* a_pUnit);
  // The hand item's unit when its use trigger drops it.
  AUnit* GetDropItem() const;
  Vorlen::TBOOL IsOnAreaFloor(AInteriorArea* a_pArea) const;

  // The context scan
  void UpdateScan(Vorlen::TFLOAT a_fDeltaTime);
  void ScanContext();
  void FindTarget();
  void UpdatePrompt();
  // Offers: the sequence the interaction manager assigned, or null.
  AInteractionSequence* OfferObjectInteraction(AUnit* a_pObject, const Vorlen::TPString8& a_rName);
  AInteractionSequence* GetConversationInteraction(AUnit* a_pUnit, Vorlen::TBOOL a_bForce);
  AInteractionSequence* OfferDropInteraction();
  AInteractionSequence* OfferHintInteraction();
  AInteractionSequence* OfferPadlockInteraction();
  AInteractionSequence* OfferHarvestInteraction();
  AInteractionSequence* OfferRegrowthInstance();
  AInteractionSequence* OfferAreaInteraction();
  Vorlen::TBOOL FixLeak();
  Vorlen::TBOOL AdvanceSpeech();
  Vorlen::TBOOL ReleaseProbe() { return ReleaseSequenceRef(m_pProbe); }
  // The probe's rule for any sequence pointer: released (and cleared) when
  // asked to stop, cleared when it is over; false while it still plays.
  static Vorlen::TBOOL ReleaseSequenceRef(AInteractionSequence*& a_rpSequence);
  static const Vorlen::TWCHAR* GetInteractionText(AInteraction* a_pInteraction);
  AInteractionSequence* GetSpeakerSequence() const;
  Vorlen::TBOOL HasFlowerItemInHand() const;

  AUnit* GetTarget() const { return m_pTarget; }
  void ClearTarget() { m_pTarget = TNULL; }
  AUnit* GetSpeaker() const { return m_pSpeaker; }
  const Vorlen::TWCHAR* GetPrompt() const { return m_pPrompt; }
  AInteriorArea* GetCurrentArea() const { return m_pCurrentArea; }
  AInteriorArea* GetAutoArea() const { return m_pAutoArea; }
  Vorlen::TBOOL HasMoved() const { return m_bMoved; }
  Vorlen::TFLOAT GetPickupTimer() const { return m_fPickupTimer; }
  Vorlen::TFLOAT GetInventoryDelay() const { return m_fInventoryDelay; }
  APlayerInventoryCallbacks* GetInventoryCallbacks() const { return m_pInventoryCallbacks; }

private:
  void AttachInventoryCallbacks();
  void UpdateAreas();
  void OnAutoAreaEntered(AInteriorArea* a_pArea);
  void AutoPickup(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateLookAt();
  void OpenInventory();
  Vorlen::TBOOL OnQuad();
  void DropHandItem();
  void Interact();
  // Makes a probe with the offer's sequence: the prompt is its text, then it
  // is asked to stop and released.
  void Probe(AInteractionSequence* a_pSequence);
  // The interaction prompt element shows the text, or is cleared and hidden
  // for null.
  void ShowPrompt(const Vorlen::TWCHAR* a_wszText);
  void ClearPromptLine(Vorlen::TBOOL a_bHidden);
  // m_aPromptBuffer from the locale text with a screen name for its tag.
  const Vorlen::TWCHAR* FormatPrompt(Vorlen::TINT32 a_iTextId, const Vorlen::TWCHAR* a_wszName);
  const Vorlen::TWCHAR* CopyPrompt(Vorlen::TINT32 a_iTextId);
  AUnit* GetCarriedUnit() const;

  AInteriorArea* m_pAutoArea;
  AInteriorArea* m_pCurrentArea;
  AInteriorArea* m_pScanArea;
  AUnit* m_pTarget;
  AUnit* m_pSpeaker;
  Vorlen::TFLOAT m_fScanTimer;
  Vorlen::TFLOAT m_fBestDistanceSq;
  void* m_pRegrowthObject;
  void* m_pTree;
  void* m_pLeak;
  Vorlen::TINT32 m_iRegrowthType;
  APlayerInventoryCallbacks* m_pInventoryCallbacks;
  AInteractionSequence* m_pProbe;
  Vorlen::TFLOAT m_fPickupTimer;
  Vorlen::TBOOL m_bPromptEnabled;
  Vorlen::TBOOL m_bMoved;
  Vorlen::TBOOL m_bAreaInteractionOffered;
  Vorlen::TBOOL m_bConversationTarget;
  Vorlen::TBOOL m_bFacingHint;
  const Vorlen::TWCHAR* m_pFixedPrompt;
  const Vorlen::TWCHAR* m_pPrompt;
  Vorlen::TWCHAR m_aPromptBuffer[PROMPT_CAPACITY];
  Vorlen::TVector4 m_vLastPosition;
  Vorlen::TBOOL m_bLookAtEnabled;
  Vorlen::TBOOL m_bInventoryBlocked;
  Vorlen::TBOOL m_bConversationEnabled;
  Vorlen::TFLOAT m_fInventoryDelay;
  Vorlen::TBOOL m_bActionLocked;
};
