// What the world asks of the game-state stack: the transition flag word,
// which states are current or on the stack (by class name, derived classes
// included), and the few pushes, pops and child states the world starts.
// Get never returns null: until the game system sets the game-state
// controller, a silent service answers (no states, no flags).
#pragma once

#include "Core/Types.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class ABeeSwarmGame;
class AGameState;
class AInteractionSequence;
class AInteriorArea;
class ALadderBeansGame;
class AReplayableGame;
class ASimHudSet;
class AUnit;
class AUnitType;

namespace Vorlen {
class TGenericEmitter;
}

class AStateStackService
{
public:
  static AStateStackService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AStateStackService* a_pService) { ms_pService = a_pService; }
  // The live state stack itself, for the screens above it: set by the stack
  // while it lives, whatever face the world is given; null without one.
  static AStateStackService* GetStack() { return ms_pStack; }

  // Bits of the flag word: input ignored, an action at the next update, exit
  // requested.
  static constexpr Vorlen::TUINT16 FLAG_IGNORE_INPUT = 0x0001;
  static constexpr Vorlen::TUINT16 FLAG_IMMEDIATE = 0x0010;
  static constexpr Vorlen::TUINT16 FLAG_EXIT_REQUESTED = 0x0400;

  virtual ~AStateStackService();

  virtual Vorlen::TUINT16 GetFlags() const = 0;
  virtual Vorlen::TINT32 GetNumStates() const = 0;
  // The current (top) state is of the named class or derived from it.
  virtual Vorlen::TBOOL IsCurrentState(const char* a_szClass) const = 0;
  // The current state is of the named class itself.
  virtual Vorlen::TBOOL IsCurrentStateExactly(const char* a_szClass) const = 0;
  // A state of the named class lies on the stack (children not searched).
  virtual Vorlen::TBOOL IsStateOnStack(const char* a_szClass) const = 0;

  // The questions the world asks of the stack, by what it needs: the class
  // names stay here.
  Vorlen::TBOOL IsPlayStateOnStack() const { return IsStateOnStack("ASimState"); }
  Vorlen::TBOOL IsPlayStateCurrent() const { return IsCurrentState("ASimState"); }
  Vorlen::TBOOL IsSequenceStateOnStack() const { return IsStateOnStack("ASSeqState"); }
  Vorlen::TBOOL IsSequenceStateCurrent() const { return IsCurrentState("ASSeqState"); }
  Vorlen::TBOOL IsSleepCycleOnStack() const { return IsStateOnStack("ASleepCycleState"); }
  Vorlen::TBOOL IsBarnRewardOnStack() const { return IsStateOnStack("ABarnRewardState"); }
  Vorlen::TBOOL IsBarnExploreCurrent() const { return IsCurrentState("ABarnExploreMinigameState"); }
  Vorlen::TBOOL IsBikeRaceOnStack() const { return IsStateOnStack("ABikeRaceMicroGame"); }
  Vorlen::TBOOL IsBikeRaceCurrent() const { return IsCurrentState("ABikeRaceMicroGame"); }
  // The micro-games that take the player's interactions over: the coin
  // pickup, and the tree shake.
  Vorlen::TBOOL IsCoinPickupCurrent() const { return IsCurrentState("ACoinPickupMicroGame"); }
  Vorlen::TBOOL IsTreeShakeCurrent() const { return IsCurrentState("AShakeTreeMicroGame"); }
  // The scenes the loader enters by state name (the shop, the kitchen) lie
  // on the stack.
  Vorlen::TBOOL IsSceneStateOnStack() const { return IsStateOnStack("AGopherShopGame") || IsStateOnStack("ACookingMiniGame"); }
  // The treasure hunt ends: popped when current, else left as a child.
  void LeaveTreasureHunt()
  {
    if (IsCurrentState("ATreasueHuntMicroGame"))
      PopCurrentGameState();
    else
      RemoveChildState("ATreasueHuntMicroGame");
  }
  // The game waits for the terrain below the camera: the stall is current,
  // and a stall asked for (pushed).
  Vorlen::TBOOL IsTerrainStallCurrent() const { return IsCurrentStateExactly("ATerrainLoadingStallState"); }
  void RequestTerrainStall() { PushStateByName("ATerrainLoadingStallState"); }

  // The states themselves, for the few calls into particular states: the
  // current one and the lowest of the class on the stack; null for none.
  virtual AGameState* GetCurrentState() const = 0;
  virtual AGameState* FindStateOnStack(const char* a_szClass) const = 0;
  // The play state's magic-bean game while a play state is on the stack.
  virtual ALadderBeansGame* GetLadderBeansGame() const { return TNULL; }
  // The play state's target arrows on or off (off hides them), while a play
  // state is on the stack.
  virtual void SetPlayTargetArrowsEnabled(Vorlen::TBOOL a_bEnabled) {}
  // The milkweed spot of the area, while a play state with a collectible
  // tracker is on the stack; false otherwise, or for an area without one.
  virtual Vorlen::TBOOL GetPlayMilkweedSpot(const AInteriorArea* a_pArea, Vorlen::TVector4& a_rOut) const { return TFALSE; }
  // Takes the state; on a full stack it dies at once.
  virtual void PushState(AGameState* a_pState) = 0;
  // A new state of the named class on top; names of no state class do
  // nothing.
  virtual void PushStateByName(const char* a_szClass) = 0;
  virtual void PopCurrentGameState() = 0;
  // The state (it must be the current one) popped.
  virtual void PopState(AGameState* a_pState) {}
  // Takes the state: it replaces the current one (above the bottom state).
  virtual void ReplaceState(AGameState* a_pState) {}
  // The barn reward screen of the index for the item, with the reward's
  // flag (an amount for the money reward), pushed; the state, or null when
  // none was pushed.
  virtual AGameState* PushBarnRewardState(Vorlen::TINT32 a_iReward, const char* a_szItem, Vorlen::TINT32 a_iFlag) { return TNULL; }
  // A message pop-up of the two locale strings with an OK button, pushed
  // with the game paused; its response emitter (announcing the picked
  // command, with the pop-up as owner), or null when none was pushed.
  virtual Vorlen::TGenericEmitter* PushMessagePopup(Vorlen::TINT32 a_iTitleString, Vorlen::TINT32 a_iTextString) { return TNULL; }
  // Pauses or resumes the game's task tree.
  virtual void SetGamePaused(Vorlen::TBOOL a_bPaused) {}
  // A child state of the named class added to the current state.
  virtual void AddChildStateByName(const char* a_szClass) = 0;
  // The current state's child of the named class leaves (when it has one).
  virtual void RemoveChildState(const char* a_szClass) = 0;
  // A replay's level choice pushed; and a mini-game asked for at a level from 1 (the screen fades
  // to black and the loader starts it).
  virtual void PushReplayVariantSelect(AReplayableGame* a_pGame) {}
  virtual void RequestMiniGameStart(const char* a_szMiniGame, Vorlen::TINT32 a_iLevel) {}
  // The player's progress saved (the first save, forced, the settings only).
  virtual void SaveCurrentGameState(Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bForce, Vorlen::TBOOL a_bSettingsOnly) {}
  // The start menu over the current state, when one may open now.
  virtual void StartMenuIfPossible() {}
  // The game-state overlay shown or hidden.
  virtual void ShowOverlay(Vorlen::TBOOL a_bShow, Vorlen::TBOOL a_bHideHUD, Vorlen::TFLOAT a_fAlpha, Vorlen::TBOOL a_bOnCurrent) = 0;
  // A collectible of the world (named by its unit's registered name, whose
  // seventh character "2" to "9" is its entry) counts as found in the free
  // roaming's collectible tracker, when one is on the stack.
  virtual void MarkCollectibleFound(const char* a_szItemName) {}
  // Whether the play state on the stack keeps a collectible tracker, and
  // whether it counts the collectible of the name (its seventh character "2"
  // to "9" is its entry; other names name none) as found.
  virtual Vorlen::TBOOL HasCollectibleTracker() const { return TFALSE; }
  virtual Vorlen::TBOOL IsCollectibleFound(const char* a_szItemName) const { return TFALSE; }
  // Whether the play state on the stack holds the quests' result music back.
  virtual Vorlen::TBOOL IsResultMusicBlocked() const { return TFALSE; }
  // The play state's HUD shows a quest's time left in place of its clock:
  // started at the total (the HUD, or null without a play state or a
  // time-left element), set (below zero the clock is back and the timer
  // reset), and ended (the clock back, the timer reset).
  virtual ASimHudSet* StartPlayTimeLeft(Vorlen::TFLOAT a_fTotal) { return TNULL; }
  virtual void SetPlayTimeLeft(ASimHudSet* a_pHud, Vorlen::TFLOAT a_fLeft) {}
  virtual void EndPlayTimeLeft(ASimHudSet* a_pHud) {}

  // The world of a play state (the free roaming's or the barn's) that lies
  // beneath a scene laid over it, updated for the scene: its world objects
  // and HUD, and its inventory screen when it has one.
  virtual void UpdatePlayWorld(AGameState* a_pPlay, Vorlen::TFLOAT a_fDeltaTime) {}

  // The inventory screen. Showing an item finds the screen under the current
  // state, else makes it under the host (null: the play state, else the barn
  // exploration, else the current state), adds the item's type to it (also
  // when missing), refreshes its selection when asked and gives the place the
  // picked-up items fly to; false when no screen could be had.
  virtual Vorlen::TBOOL ShowInventoryItem(AUnitType* a_pType, AGameState* a_pHost, Vorlen::TBOOL a_bRefreshSelected,
                                          Vorlen::TVector2* a_pPickupPosition)
  {
    return TFALSE;
  }
  // The place the picked-up items fly to, when the current state has the
  // screen; false (the place untouched) otherwise.
  virtual Vorlen::TBOOL GetInventoryPickupPosition(Vorlen::TVector2& a_rOut) const { return TFALSE; }
  // The screen under the current state (made when missing) opens its shelf.
  virtual void OpenInventoryScreen() {}

  // The conversation state of the animal and its sequence pushed, when a
  // state is current.
  virtual void PushConversationState(AUnit* a_pAnimal, AInteractionSequence* a_pSequence) {}

  // Bits added to the flag word, starting a fade (SetFlags) or not
  // (AddFlags).
  virtual void SetFlags(Vorlen::TUINT16 a_uiFlags) {}
  virtual void AddFlags(Vorlen::TUINT16 a_uiFlags) {}
  // The sound lowered with the next fade-out, or not.
  virtual void SetFadeSound(Vorlen::TBOOL a_bSet) {}
  // The alpha the next fade starts from when it asks for the overlay goal.
  virtual void SetOverlayGoal(Vorlen::TFLOAT a_fGoal) {}

  // The current state as the game of the bee swarms, or null while another
  // state is current.
  virtual ABeeSwarmGame* GetBeeSwarmGame() const { return TNULL; }

  // What the scenes the loader enters by state name (the shop, the kitchen)
  // ask of it: their terrain set (not waiting, loading), the player spawned,
  // the way back to where the player came from, and the class name of the
  // state the loader left for them ("" for none).
  virtual void SetSceneTerrain(Vorlen::TINT32 a_iTerrain) {}
  virtual void SpawnSimPlayer() {}
  virtual void LeaveMiniGame(Vorlen::TBOOL a_bNow) {}
  virtual const char* GetPrevGameStateName() const { return ""; }

protected:
  static void SetStack(AStateStackService* a_pStack) { ms_pStack = a_pStack; }

private:
  static AStateStackService& Silent();
  static AStateStackService* ms_pService;
  static AStateStackService* ms_pStack;
};
