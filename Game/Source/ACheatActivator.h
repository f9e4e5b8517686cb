// The cheat activator. It catches cheat codes typed with Tab held: the
// letter and arrow keys go into a window of the last 32, and a stored code
// found anywhere in the window is applied (when the current game state
// allows it) with a message box. It also keeps the story-progress latches:
// the interaction manager's latches that tell interactions which quest tier
// and act were completed last, forced to match the quest position.
#pragma once

#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputInterface.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Vorlen/TGlobalEvent.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ACheatActivator : public Vorlen::TObject, public Vorlen::TSingleton<ACheatActivator>
{
  TDECLARE_CLASS(ACheatActivator, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 KEY_CAPACITY = 32;
  static constexpr Vorlen::TINT32 MAX_CODE_KEYS = 32;
  static constexpr Vorlen::TINT32 NUM_CHEATS = 11;
  static constexpr Vorlen::TINT32 NUM_VALID_KEYS = 28;
  static constexpr Vorlen::TINT32 NUM_NAMED_LATCHES = 7;
  static constexpr Vorlen::TINT32 NUM_ACTS = 3;

  enum CHEATCONTEXT : Vorlen::TUINT8
  {
    CHEATCONTEXT_ANYWHERE = 0x01,
    CHEATCONTEXT_SIM = 0x02,
    CHEATCONTEXT_MINIGAME = 0x04,
    CHEATCONTEXT_BONUS = 0x08,
    CHEATCONTEXT_MINIGAMEMENU = 0x10,
    CHEATCONTEXT_MAINMENU = 0x20,
    CHEATCONTEXT_OTHER = 0x40,
  };

  enum CHEAT : Vorlen::TINT32
  {
    CHEAT_MUD_JUMP,
    CHEAT_BARN_POOL,
    CHEAT_BIKE_RACE,
    CHEAT_CHASING_CHICKS,
    CHEAT_VEGGIE_PATCH,
    CHEAT_COW_TIPPING,
    CHEAT_BARNTENDER,
    CHEAT_MONEY,
    CHEAT_ITEMS,
    CHEAT_BONUS_ITEMS,
    CHEAT_ANTICS,
  };

  enum LATCH_STATE : Vorlen::TINT32
  {
    LATCH_FORCED_SATISFIED = 0,
    LATCH_FORCED_UNSATISFIED = 1,
    LATCH_NORMAL = 2,
  };

  enum NAMED_LATCH : Vorlen::TINT32
  {
    NAMED_LATCH_COOKING_CHEAT = 0,
    NAMED_LATCH_BARN_POOL_GIVEN = 1,
    NAMED_LATCH_ACT3_COMPLETE = 2,
    NAMED_LATCH_ACT1_TIER0_COMPLETE = 3,
    NAMED_LATCH_GATE_KEY = 4,
    NAMED_LATCH_BIKE_KEY = 5,
    NAMED_LATCH_ROCK_CLOSE = 6,
  };

  struct CheatCode
  {
    Vorlen::TINT32 m_aKeys[MAX_CODE_KEYS];  // keyboard doodads in typing order; 0 after the last
    Vorlen::TINT32 m_iNumKeys;
    Vorlen::TUINT32 m_uiTextId;
    Vorlen::TUINT8 m_uiContexts;
    Vorlen::TUINT8 m_uiShowMessage;
  };

  static const CheatCode ms_aCheatCodes[NUM_CHEATS];
  // The only keys recorded: A to Z, then right and left.
  static const Vorlen::TINT32 ms_aValidKeys[NUM_VALID_KEYS];
  static const char* const ms_aszNamedLatches[NUM_NAMED_LATCHES];

  static constexpr Vorlen::TUINT32 TEXT_UNLOCKED = 167;
  static constexpr Vorlen::TUINT32 TEXT_MONEY = 1684;
  static constexpr Vorlen::TUINT32 TEXT_ITEMS = 1685;
  static constexpr Vorlen::TINT32 TITLE_TEXT = 1675;
  static constexpr Vorlen::TINT32 MESSAGE_SOUND_CUE = 161;
  static constexpr Vorlen::TINT32 ITEM_TOP_UP = 10;
  // The message box's button text: the box does not copy it.
  static constexpr Vorlen::TINT32 MESSAGE_TEXT_SIZE = 256;

  ACheatActivator();
  ~ACheatActivator() override;

  // Every key-down event is consumed while Tab is held; a valid key is
  // recorded.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // The keyboard has Tab down.
  Vorlen::TBOOL IsListening() const;
  // Empties the key window; false.
  Vorlen::TBOOL ResetKeys();
  // As ResetKeys, and back to act 1, tier 1; true.
  Vorlen::TBOOL Reset();

  // Records a key; true when it completed a code (which was then activated).
  Vorlen::TBOOL AddKey(Vorlen::TINT32 a_iDoodad);
  // The code lies anywhere in the window.
  Vorlen::TBOOL HasSequence(const Vorlen::TINT32* a_piKeys, Vorlen::TINT32 a_iNumKeys) const;
  void ActivateCheat(Vorlen::TINT32 a_iIndex);
  void ApplyCheat(Vorlen::TINT32 a_iIndex);

  // The quest position from the quest manager.
  void UpdateQuestTier();
  // Forces the latches of earlier steps unsatisfied and that of the step
  // completed last satisfied.
  void ApplyQuestTierLatches();
  // The latch index of a tier (act and tier from 1) or, with tier -1, of
  // an act; -1 for none.
  Vorlen::TINT32 GetTierLatch(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier) const;
  // Looks every latch up again (the table grows with the quest data).
  void ResolveLatches();
  void OnInteractionManagerEvent(const AInteractionManagerEvent& a_rEvent);
  Vorlen::TINT32 GetNamedLatch(Vorlen::TINT32 a_iIndex) const;

  // A latch's forced state; false (nothing changed) for no latch.
  static Vorlen::TBOOL SetLatch(Vorlen::TINT32 a_iLatch, Vorlen::TBOOL a_bSatisfied);
  static Vorlen::TBOOL ReleaseLatch(Vorlen::TINT32 a_iLatch);
  static Vorlen::TUINT8 GetCheatContext();
  // The developer console's entries; nothing without the activator.
  static void DebugActivateCheat(Vorlen::TINT32 a_iIndex);
  static void DebugTypeCheatCode(const char* a_szText);

  Vorlen::TINT32 GetNumKeys() const { return m_iNumKeys; }
  // Entry j of the window, oldest first.
  Vorlen::TINT32 GetKey(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetAct() const { return m_iAct; }
  Vorlen::TINT32 GetTier() const { return m_iTier; }
  Vorlen::TINT32 GetCheatIndex() const { return m_iCheatIndex; }
  Vorlen::TINT32 GetNumTierLatches() const { return m_iNumTierLatches; }

private:
  static Vorlen::TBOOL OnInteractionEvent(void* a_pReceiver, AInteractionManagerEvent* a_pEvent);
  // The tiers of the three acts: the tier latches come first in the table.
  static Vorlen::TINT32 GetNumStoryTiers();
  void ResizeTierLatches(Vorlen::TINT32 a_iCount);
  void SetTierLatchEntry(Vorlen::TINT32 a_iEntry, Vorlen::TINT32 a_iLatch);
  Vorlen::TINT32 GetTierLatchEntry(Vorlen::TINT32 a_iEntry) const;
  void ShowMessage(Vorlen::TINT32 a_iIndex);

  Vorlen::TINT32* m_piKeys;
  Vorlen::TINT32 m_iKeyCapacity;
  Vorlen::TINT32 m_iFirstKey;
  Vorlen::TINT32 m_iNumKeys;
  Vorlen::TINT32 m_iCheatIndex;
  Vorlen::TINT32 m_iAct;
  Vorlen::TINT32 m_iTier;
  Vorlen::TGlobalListener<AInteractionManagerEvent> m_oInteractionListener;
  Vorlen::TINT32 m_aNamedLatches[NUM_NAMED_LATCHES];
  Vorlen::TINT32* m_piTierLatches;
  Vorlen::TINT32 m_iNumTierLatches;
  Vorlen::TWCHAR m_wszMessageText[MESSAGE_TEXT_SIZE];
};
