// The game-state stack: a child task of the root task that owns the game
// states, pushes, pops and replaces them in a fixed order of lifecycle calls,
// routes every input event of the game, lets the states draw, runs the
// screen fades between game modes and the full-screen overlay, and offers its
// stack operations to scripts.
//
// Index 0 of the stack is a plain bottom state that stays for the
// controller's whole life; real states are pushed above it. A state taken
// off the stack dies at the end of the outermost controller call that is
// running (see AGameState::DeleteDyingStates), never inside a state's own
// callback.
//
// The transition flag word: 0x0001 ignore input (and, at the end of a
// fade-out, run the action the other bits name), 0x0002 fade-out, 0x0004
// fade-in, 0x0008 return to the front end, 0x0010 act at the next update
// without a fade (restart the mini-game with 0x1000, else return to the
// front end), 0x0020 start a new game, 0x0040 go to the next mini-game,
// 0x0080 leave the scripted sequence, 0x0100 start the next fade from the
// overlay goal, 0x0200 load the saved game, 0x0400 exit requested from the
// start menu, 0x0800 remove the current state and black out the play state
// below, 0x1000 restart the mini-game, 0x2000 lower the sound with the
// fade-out. The mask 0x0011 means a game-flow change is pending.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "Input/TInputInterface.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Services/AStateStackService.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AFunctionTable;
class AInteractionSequence;
class AInteriorArea;
class AReplayableGame;
class ASimHudSet;
class ASimState;
class AUnit;
class AUnitType;

namespace Vorlen {
class TGenericEmitter;
}

class AGameStateController : public Vorlen::TTask, public Vorlen::TSingleton<AGameStateController>, public AStateStackService
{
  TDECLARE_CLASS(AGameStateController, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_STATES = 10;

  enum FLAGS : Vorlen::TUINT16
  {
    FLAGS_IGNORE_INPUT = AStateStackService::FLAG_IGNORE_INPUT,
    FLAGS_FADE_OUT = 0x0002,
    FLAGS_FADE_IN = 0x0004,
    FLAGS_RETURN_TO_FRONTEND = 0x0008,
    FLAGS_IMMEDIATE = AStateStackService::FLAG_IMMEDIATE,
    FLAGS_NEW_GAME = 0x0020,
    FLAGS_NEXT_MINIGAME = 0x0040,
    FLAGS_LEAVE_SSEQ = 0x0080,
    FLAGS_FROM_OVERLAY_GOAL = 0x0100,
    FLAGS_LOAD_SAVED_GAME = 0x0200,
    FLAGS_EXIT_REQUESTED = AStateStackService::FLAG_EXIT_REQUESTED,
    FLAGS_REMOVE_STATE = 0x0800,
    FLAGS_RESTART_MINIGAME = 0x1000,
    FLAGS_FADE_SOUND = 0x2000,
    FLAGS_FLOW_CHANGE_PENDING = 0x0011,
  };

  // One overlay colour: alpha, red, green, blue.
  struct OverlayData
  {
    Vorlen::TUINT8 m_uiAlpha;
    Vorlen::TUINT8 m_uiRed;
    Vorlen::TUINT8 m_uiGreen;
    Vorlen::TUINT8 m_uiBlue;

    Vorlen::TUINT32 GetColour() const
    {
      return Vorlen::TUINT32(m_uiAlpha) << 24 | Vorlen::TUINT32(m_uiRed) << 16 | Vorlen::TUINT32(m_uiGreen) << 8 | m_uiBlue;
    }
  };
  static_assert(sizeof(OverlayData) == 4);

  // The colours of the overlay kinds; all zero at start.
  static OverlayData ms_aOverlays[AGameState::OVERLAY_NUMOF];
  // Set by the screens that pause the game while they are inserted.
  static Vorlen::TBOOL ms_bPausedByMenu;
  static AFunctionTable ms_oFunctionTable;

  // The stack is the live stack of the state-stack face while it lives.
  AGameStateController();
  // Asserts that the stack is empty.
  ~AGameStateController() override;

  // The bottom state, and the overlay rectangle (hidden).
  Vorlen::TBOOL OnCreate() override;
  // A pending immediate action, the transition step, the current state's
  // update, the overlay.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Takes the bottom state off (the stack must hold nothing else).
  void OnDestroy() override;
  virtual AFunctionTable* GetFunctionTable();

  // Queries.
  // The top state (the bottom state when no real state is pushed).
  AGameState* GetCurrentState() const override;
  // The state below the current one, or null.
  AGameState* GetPreviousState() const;
  Vorlen::TINT32 GetNumStates() const override { return m_oStates.Size(); }
  AGameState* GetState(Vorlen::TINT32 a_iIndex) const { return m_oStates[a_iIndex]; }
  // True when the current state is of the class or of one derived from it.
  Vorlen::TBOOL IsCurrentState(const Vorlen::TClass* a_pClass) const;
  // The lowest state on the stack whose class has that name; children are
  // not searched.
  AGameState* FindGameStateOnStack(const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL IsStateOnStack(const Vorlen::TPString8& a_rName) { return FindGameStateOnStack(a_rName) != TNULL; }
  // A fade of the controller or of the fade manager runs.
  static Vorlen::TBOOL IsBusy();

  // Stack operations; each takes ownership of the state it is given. A state
  // that would be the eleventh is refused (it dies at once).
  void PushState(AGameState* a_pState) override;
  // a_pState must be the current state.
  void PopState(AGameState* a_pState) override;
  void PopCurrentGameState() override;
  void UpdateCurrentState(Vorlen::TFLOAT a_fDeltaTime) override;
  void ReplaceState(AGameState* a_pState) override;
  // Every state but the bottom one goes; the flag word is cleared.
  void ResetStack();
  // The stack emptied, then a new state of the named class right above the
  // bottom state.
  void RecreateMiniGameState(const Vorlen::TPString8& a_rClassName);
  // Names that name no game-state class do nothing.
  void CreateAndPushNamedState(Vorlen::TPString8 a_strClassName);
  void CreateAndTransferToNamedState(const Vorlen::TPString8& a_rClassName);
  void ReturnToNamedState(Vorlen::TPString8 a_strClassName);
  void AddChildStateByName(const Vorlen::TPString8& a_rClassName);

  // The state-stack face: modes, names, requests.
  AGameMode::Mode GetCurrentMode() const override;
  AGameState* FindState(AGameMode::Mode a_eMode) const override;
  AGameState* FindNamedState(const char* a_szClass, NameMatch a_eMatch) const override;
  void RemoveChildState(AGameMode::Mode a_eMode) override;
  void Request(AScreenRequest& a_rRequest) override;
  // By class name.
  Vorlen::TBOOL IsCurrentState(const char* a_szClass) const;
  Vorlen::TBOOL IsCurrentStateExactly(const char* a_szClass) const;
  Vorlen::TBOOL IsStateOnStack(const char* a_szClass) const { return FindStateOnStack(a_szClass) != TNULL; }
  AGameState* FindStateOnStack(const char* a_szClass) const { return FindGameStateOnStack(Vorlen::TPString8(a_szClass)); }
  void SetPlayTargetArrowsEnabled(Vorlen::TBOOL a_bEnabled);
  Vorlen::TBOOL GetPlayMilkweedSpot(const AInteriorArea* a_pArea, Vorlen::TVector4& a_rOut) const;
  void UpdatePlayWorld(AGameState* a_pPlay, Vorlen::TFLOAT a_fDeltaTime);
  void PushStateByName(const char* a_szClass) { CreateAndPushNamedState(Vorlen::TPString8(a_szClass)); }
  void AddChildStateByName(const char* a_szClass) { AddChildStateByName(Vorlen::TPString8(a_szClass)); }
  void RemoveChildState(const char* a_szClass);
  AGameState* PushBarnRewardState(Vorlen::TINT32 a_iReward, const char* a_szItem, Vorlen::TINT32 a_iFlag);
  Vorlen::TGenericEmitter* PushMessagePopup(Vorlen::TINT32 a_iTitleString, Vorlen::TINT32 a_iTextString);
  void SetGamePaused(Vorlen::TBOOL a_bPaused) override;

  // Game-flow requests.
  void StartGameState(Vorlen::TPString8 a_strClassName);
  void FinishGameState();
  // The first argument is not used.
  void SaveCurrentGameState(Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bForce, Vorlen::TBOOL a_bSettingsOnly) override;
  void StartMenuIfPossible();
  void PushReplayVariantSelect(AReplayableGame* a_pGame);
  void RequestMiniGameStart(const char* a_szMiniGame, Vorlen::TINT32 a_iLevel);
  void SetSceneTerrain(Vorlen::TINT32 a_iTerrain);
  void SpawnSimPlayer();
  void LeaveMiniGame(Vorlen::TBOOL a_bNow);
  const char* GetPrevGameStateName() const;

  // Input: true when the event was taken.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);

  // OnRender, OnPostRender or OnRenderOverlay of every state on the stack,
  // the bottom one first.
  void RenderStates(Vorlen::TFLOAT a_fDeltaTime);
  void PostRenderStates(Vorlen::TFLOAT a_fDeltaTime);
  void RenderStatesOverlay(Vorlen::TFLOAT a_fDeltaTime);

  // Transitions and the overlay.
  // Starts a fade: ORs the bits in and sets the starting alpha.
  void SetFlags(Vorlen::TUINT16 a_uiFlags) override;
  void AddFlags(Vorlen::TUINT16 a_uiFlags) override { m_uiFlags |= a_uiFlags; }
  Vorlen::TUINT16 GetFlags() const override { return m_uiFlags; }
  void SetIgnoreInput(Vorlen::TBOOL a_bSet) { SetFlag(FLAGS_IGNORE_INPUT, a_bSet); }
  void SetAwaitTransition(Vorlen::TBOOL a_bSet) { SetFlag(FLAGS_FADE_OUT, a_bSet); }
  void SetTransitionToMiniGame(Vorlen::TBOOL a_bSet) { SetFlag(FLAGS_NEXT_MINIGAME, a_bSet); }
  void SetFadeSound(Vorlen::TBOOL a_bSet) override { SetFlag(FLAGS_FADE_SOUND, a_bSet); }
  void SetOverlayGoal(Vorlen::TFLOAT a_fGoal) override { m_fOverlayGoal = a_fGoal; }
  Vorlen::TFLOAT GetOverlayGoal() const { return m_fOverlayGoal; }
  Vorlen::TFLOAT GetOverlayAlpha() const { return m_fOverlayAlpha; }
  Vorlen::TFLOAT GetVolume() const { return m_fVolume; }
  // One step of the fades; true when a game-flow action ran.
  Vorlen::TBOOL UpdateTransition(Vorlen::TFLOAT a_fDeltaTime);
  void ShowOverlay(Vorlen::TBOOL a_bShow, Vorlen::TBOOL a_bHideHUD, Vorlen::TFLOAT a_fAlpha, Vorlen::TBOOL a_bOnCurrent) override;
  void MarkCollectibleFound(const char* a_szItemName);
  // The particular screens (AGameStateControllerScreens.cpp).
  Vorlen::TBOOL HasCollectibleTracker() const;
  Vorlen::TBOOL IsCollectibleFound(const char* a_szItemName) const;
  Vorlen::TBOOL IsResultMusicBlocked() const;
  ASimHudSet* StartPlayTimeLeft(Vorlen::TFLOAT a_fTotal);
  void SetPlayTimeLeft(ASimHudSet* a_pHud, Vorlen::TFLOAT a_fLeft);
  void EndPlayTimeLeft(ASimHudSet* a_pHud);
  Vorlen::TBOOL ShowInventoryItem(AUnitType* a_pType, AGameState* a_pHost, Vorlen::TBOOL a_bRefreshSelected,
                                  Vorlen::TVector2* a_pPickupPosition);
  Vorlen::TBOOL GetInventoryPickupPosition(Vorlen::TVector2& a_rOut) const;
  void OpenInventoryScreen();
  void PushConversationState(AUnit* a_pAnimal, AInteractionSequence* a_pSequence);
  // A kind out of range writes nothing (and asserts).
  static void SetOverlayParams(Vorlen::TUINT32 a_eOverlay, const OverlayData& a_rData);
  // Null for a kind out of range (and asserts).
  static OverlayData* GetOverlayParams(Vorlen::TUINT32 a_eOverlay);
  // The black overlay's colour at a level from 0 (clear) to 1 (black).
  static void SetBlackOverlayLevel(Vorlen::TFLOAT a_fLevel);
  // Shows the rectangle in the current state's overlay colour over the
  // whole GUI, or hides it.
  void UpdateScreenOverlay();
  // Every state on the stack gets overlay kind 0.
  void ResetOverlays();
  Vorlen::T2GUIRectangle& GetOverlayElement() { return m_oOverlayElement; }

private:
  // The play state on the stack (or a state derived from it); null for none.
  ASimState* FindPlayState() const;
  // The debug menu's keys over the current state; true when taken.
  Vorlen::TBOOL HandleDebugMenuInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // The end of a fade-in: the rule of the states below the current one.
  void OnFadeInDone(AGameState* a_pCurrent);
  // Marks the span of one controller call: states that die inside it are
  // freed when the outermost one ends.
  class SafePoint
  {
  public:
    explicit SafePoint(AGameStateController* a_pController);
    ~SafePoint();
    SafePoint(const SafePoint&) = delete;
    SafePoint& operator=(const SafePoint&) = delete;

  private:
    AGameStateController* m_pController;
  };

  // Pushes the state, inserts it and activates it unless its insertion
  // removed it or pushed another state over it.
  void InsertGameState(AGameState* a_pState);
  // The state is the top of the stack and not dying.
  Vorlen::TBOOL IsLiveCurrentState(const AGameState* a_pState) const;
  // The state of that class name derived from AGameState, or null.
  static AGameState* CreateStateByName(const Vorlen::TPString8& a_rClassName);
  // Refuses (and kills) a state when the stack is full; true when it fits.
  Vorlen::TBOOL CheckCapacity(AGameState* a_pState);
  void SetFlag(Vorlen::TUINT16 a_uiFlag, Vorlen::TBOOL a_bSet);
  void UpdateOverlayAlpha();
  // The current state's HUD mask cleared and the HUD updated once.
  void HideHUD(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::T2Vector<AGameState*, MAX_NUM_STATES> m_oStates;
  Vorlen::T2GUIRectangle m_oOverlayElement;
  Vorlen::TUINT16 m_uiFlags;
  Vorlen::TFLOAT m_fOverlayAlpha;
  Vorlen::TFLOAT m_fVolume;
  Vorlen::TFLOAT m_fOverlayGoal;
  Vorlen::TINT32 m_iCallDepth;
};
