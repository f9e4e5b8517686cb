// The base of every registered mini-game's state. It owns the framework's
// HUD (the start countdown, the pick-up counter, the time left, the
// per-player labels), drives the game's frame in a fixed order (always,
// before the countdown ends, the game, the game over), keeps the result
// table the result screens read, releases the game's scene in reverse on
// removal, and holds the free-roam managers, the scripted sequences and the
// movie player still while it runs. Its session undoes, at removal, what
// the game changed outside itself (lighting, clip planes, cameras, sounds).
//
// A game derives from it and replaces the slots it needs: OnPreStart, Pause
// (push an intro), UpdateGame, IsGameOver, UpdateGameOver, GetResults,
// OnGameRemoval (its teardown)...; it plays its sequences with PlaySequence
// and ends with Finish.
#pragma once

#include "FX/AInventoryAniEffect.h"
#include "GameInterface/Stack/AGameState.h"
#include "HUD/AMiniGamePlayerFloat.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "HUD/AStartMiniGameHudElement.h"
#include "HUD/ATimeLeftHudElement.h"
#include "MiniGame/AMiniGame.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "MiniGame/AMiniGameResult.h"
#include "MiniGame/AMiniGameScene.h"
#include "MiniGame/AMiniGameSession.h"
#include "Units/Core/AUnitProxy.h"

class AAnimatableObject;
class ASSeqState;
class AAnimatedUnit;
class AMinigamePlayerAi;
class AUnit;

class AMiniGameState : public AGameState, public AMiniGameCallbacks
{
  TDECLARE_CLASS(AMiniGameState, AGameState)

public:
  // The result table.
  typedef AMiniGameResult S1;
  static constexpr Vorlen::TINT32 MAX_PLAYERS = AMiniGameResult::MAX_PLAYERS;
  static constexpr Vorlen::TINT32 MAX_RESULT_ROWS = AMiniGameResult::MAX_RESULT_ROWS;
  // The HUD flags while a mini-game is in play.
  static constexpr Vorlen::TUINT32 HUD_FLAGS = 0x1012;
  // The label text of a row's total and the collect effect's cue.
  static constexpr Vorlen::TINT32 TOTAL_TEXT = 707;
  static constexpr Vorlen::TINT32 COLLECT_CUE = 165;

  // The default computer player, or the one given (taken, deleted with the
  // state).
  AMiniGameState();
  explicit AMiniGameState(AMinigamePlayerAi* a_pPlayerAi);
  ~AMiniGameState() override;

  // The state's slots.
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_MINI_GAME; }
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnStart() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  // What is still flying to the counter is paid first, while the game's
  // objects live; then the game's own teardown.
  void OnRemoval() final;
  void OnActivate() override;
  void OnDeactivate() override;

  // The mini-game's slots, in their order.
  // The row's intro sequence, or the game paused at once.
  void Pause() override;
  // The row's lose and win sequences (none: nothing).
  void PlayLoseSequence() override;
  void PlayWinSequence() override;
  void OnPreStart() override {}
  void OnResultsShown() override {}
  // The game's own teardown at removal; a game ends its own with this one,
  // the framework's (the session undone, the HUD detached, the scene
  // released).
  virtual void OnGameRemoval();
  // A fresh round on the same state: the clock, the limit the round started
  // with and the result latches reset, what is still flying to the counter
  // paid; then active again, started (its OnPause runs once its intro has
  // ended, as after OnStart), its pre-start and pause (a game that starts
  // its next round itself goes on from there).
  void PlayAgain() override;
  // The same reset, then the round from its countdown (pre-start, pause,
  // countdown and the HUD at its end).
  void PlayAgainFromCountdown();
  virtual Vorlen::TBOOL Unk_0x7c() { return TTRUE; }
  virtual Vorlen::TBOOL IsGameOver() { return TFALSE; }
  virtual void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void UpdatePreStart(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual S1* GetResults() = 0;
  virtual void OnDetachHUD();
  virtual void OnStartHudFinished();
  virtual void OnSetupPlayers();
  // A collected object has reached the counter.
  virtual void OnObjectCollected(AAnimatableObject* a_pObject) {}

  // Whether the game runs its play (the result screens switch it).
  void SetActive(Vorlen::TBOOL a_bActive) override { m_bActive = a_bActive; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }

  // Time, seconds; no limit when 0. The time-left display counts up when
  // the flag is set.
  Vorlen::TFLOAT GetElapsedTime() const override { return m_fElapsedTime; }
  Vorlen::TFLOAT GetTimeLimit() const override { return m_fTimeLimit; }
  void SetTimeLimit(Vorlen::TFLOAT a_fSeconds) { m_fTimeLimit = a_fSeconds; }
  void SetElapsedTime(Vorlen::TFLOAT a_fSeconds) { m_fElapsedTime = a_fSeconds; }
  void SetCountUp(Vorlen::TBOOL a_bCountUp) { m_bCountUp = a_bCountUp; }
  Vorlen::TBOOL IsInPlay() const override { return m_bStartFinished && !m_bCountdownSeen && m_bActive && !m_bResultsShown; }

  // The result table.
  S1& GetResultTable() { return m_oResults; }
  // Asserts the index is a player's; the first row outside.
  S1::Player& GetPlayerResult(Vorlen::TINT32 a_iPlayer);
  // The row's total: label text 707, the sum of its lines, not below 0.
  void FinishPlayerResult(S1::Player& a_rRow);
  void TotalPlayerResult(Vorlen::TINT32 a_iPlayer) { FinishPlayerResult(GetPlayerResult(a_iPlayer)); }
  // The game's end: its results filled (GetResults), logged ("[minigame]
  // result") and reported to the manager and so to the quests, and its
  // result screen shown: pushed on the state stack when the game's row says
  // so (m_bResultsPushed), else as this state's child. The game plays no
  // more until it is played again; what is still flying to the counter is
  // paid now.
  void Finish() { Finish(GetResults()); }
  // The same with the results the game filled before (null: none).
  void Finish(S1* a_pResults);
  Vorlen::TBOOL AreResultsShown() const { return m_bResultsShown; }
  // The log line of a table handed to a result screen: name, winner, won
  // and row 0's total.
  static void LogResult(const S1& a_rResults);

  // Flies the object to the pick-up counter at up to a_fSpeed units a
  // second (the effects' swirl, then the collect form), with cue 165; when
  // it arrives the object is hidden and "barnbuck" and "car_coin" objects
  // add the amount to the main profile's pick-ups. Without the effects, or
  // room for them, it arrives at once.
  void StartCollectEffect(AAnimatableObject* a_pObject, Vorlen::TINT32 a_iAmount, Vorlen::TFLOAT a_fSpeed);
  // Every object still flying arrives now (its flight ended).
  void FinishCollectEffects();
  Vorlen::TINT32 GetNumCollectEffects() const { return m_iNumCollectEffects; }

  // The two spectators of a charity variant.
  void CreateCharityActors(Vorlen::TBOOL a_bFemale);
  void PlaceCharityActors(const Vorlen::TVector4& a_rFirst, const Vorlen::TVector4& a_rSecond, const Vorlen::TVector4& a_rFirstFacing,
                          const Vorlen::TVector4& a_rSecondFacing);
  // Both set on the ground below their places (probed from the height
  // a_fProbeY), facing the target across the ground.
  void PlaceCharityActorsFacing(const Vorlen::TVector4& a_rFirst, const Vorlen::TVector4& a_rSecond, Vorlen::TFLOAT a_fProbeY,
                                const Vorlen::TVector4& a_rTarget);
  void SetCharityActorsSkeletonUpdating(Vorlen::TBOOL a_bUpdating);
  void DestroyCharityActors();
  // Null once the world has freed the spectator (a game that frees every
  // unit of its level before the framework's teardown).
  AUnit* GetCharityActor(Vorlen::TINT32 a_iIndex) const
  {
    return a_iIndex >= 0 && a_iIndex < 2 ? AUnitProxy::UnitOf(m_aCharityActors[a_iIndex]) : TNULL;
  }

  // What a game made, released in reverse on removal.
  AMiniGameScene& GetScene() { return m_oScene; }
  // What the game changed outside itself, undone first on removal.
  AMiniGameSession& GetSession() { return m_oSession; }
  // The games' table's row of this state's class (null for a state outside
  // the table).
  const AMiniGame* GetRow() const;
  // The game's scripted sequence of that name (or the first of that role)
  // pushed on the state stack as its row says: its file, camera and
  // switches, from the origin given. Null when the row has no such
  // sequence (a warning for a name).
  ASSeqState* PlaySequence(const char* a_szName, const Vorlen::TVector4& a_rOrigin = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ASSeqState* PlaySequence(AMiniGame::SequenceRole a_eRole);
  AMinigamePlayerAi* GetPlayerAi() const { return m_pPlayerAi; }
  // This game's per-player labels (on unless the game switches them off;
  // "minigame.player_floats" switches them off for every game).
  void SetPlayerFloatsShown(Vorlen::TBOOL a_bShown) { m_bPlayerFloatsShown = a_bShown; }
  Vorlen::TBOOL ArePlayerFloatsShown() const { return m_bPlayerFloatsShown && ms_iShowPlayerFloats == 1; }
  AStartMiniGameHudElement& GetStartHud() { return m_oStartHud; }
  ASimPlayerPickUpHudElement& GetPickUpHud() { return m_oPickUpHud; }
  // The object is on its way to the pick-up counter.
  Vorlen::TBOOL IsCollecting(const AAnimatableObject* a_pObject) const { return FindCollectEffect(a_pObject) >= 0; }
  ATimeLeftHudElement& GetTimeLeftHud() { return m_oTimeLeftHud; }
  Vorlen::T2GUIElement& GetHudLayer() { return m_oHudLayer; }
  AMiniGamePlayerFloat& GetPlayerFloat(Vorlen::TINT32 a_iSlot) { return m_aPlayerFloats[a_iSlot >= 0 && a_iSlot < MAX_PLAYERS ? a_iSlot : 0]; }
  Vorlen::TBOOL IsStarted() const { return m_bStarted; }
  Vorlen::TBOOL IsStartFinished() const { return m_bStartFinished; }
  Vorlen::TBOOL IsHighScorePending() const { return m_bHighScorePending; }
  void ClearHighScorePending() { m_bHighScorePending = TFALSE; }
  Vorlen::TBOOL IsLevelPassed() const { return m_bLevelPassed; }
  void SetLevelPassed(Vorlen::TBOOL a_bPassed) { m_bLevelPassed = a_bPassed; }
  Vorlen::TBOOL AreResultsPending() const { return m_bResultsPending; }
  void SetResultsPending(Vorlen::TBOOL a_bPending) { m_bResultsPending = a_bPending; }
  // The loop cue (-1 none): paused with the state, stopped on removal.
  void SetLoopCue(Vorlen::TINT32 a_iHandle) { m_iLoopCue = a_iHandle; }
  Vorlen::TINT32 GetLoopCue() const { return m_iLoopCue; }

protected:
  // Its players: the current player set's humans and count.
  static Vorlen::TINT32 GetNumHumanPlayers();
  static Vorlen::TINT32 GetNumPlayers();
  // The load screen shows the current mini-game's title picture.
  static void ShowTitlePicture();
  // The title picture, then the terrain updated around the section the
  // callback answers; while it is still not loaded the loading screen is
  // up until it is. The picture goes with it, or at once when there is
  // nothing to load (unless someone else's load screen is up).
  static void ReloadTerrain(Vorlen::TINT32 (*a_fnSection)());
  // Behind an intro the player's unit is hidden, its component updates off
  // and its animation controllers stopped; shown, the controllers place his
  // model at his steer and animate it again.
  static void ShowPlayerUnit(AAnimatedUnit* a_pUnit, Vorlen::TBOOL a_bShown);
  // The current terrain loaded around its current section (a terrain
  // without its file has nothing to load).
  static void LoadTerrain();
  // The level and every unit of it go with the game, and the renderer
  // frees what they left dying.
  static void DestroyLevelAndUnits();

private:
  // An object on its way to the counter and its two effects by their
  // numbers (0 when it flies without them): an effect the manager has freed
  // meanwhile is not found, whatever was made at its address since.
  struct CollectEffect
  {
    AAnimatableObject* m_pObject;
    Vorlen::TINT32 m_iAmount;
    Vorlen::TUINT32 m_uiFlight;
    Vorlen::TUINT32 m_uiArrival;
  };
  // Hears the collect form's arrivals for the state.
  class CollectReceiver : public AInventoryAniEffect::CallBackInterface
  {
  public:
    explicit CollectReceiver(AMiniGameState& a_rState) : m_rState(a_rState) {}
    Vorlen::TINT32 OnObjectCollected(AAnimatableObject* a_pObject) override;

  private:
    AMiniGameState& m_rState;
  };
  static constexpr Vorlen::TINT32 MAX_COLLECT_EFFECTS = 16;

  void UpdateTimeLeft();
  void FinishStartHud();
  void ShowPlayerFloats(Vorlen::TBOOL a_bTakingPartOnly);
  void PreparePlayerFloats();
  // Each label follows the unit its player has now (a rider's mount, say);
  // a player without one has no label.
  void FollowPlayerUnits();
  void SetFreeRoamManagersActive(Vorlen::TBOOL a_bActive);
  void CreateRingManagers();
  void DestroyRingManagers();
  void ShowHudAgain();
  void ResetRound();
  void MarkResultsShown(S1* a_pResults);
  void AddResultScreen(S1* a_pResults);
  void PushResultScreen(S1* a_pResults);
  Vorlen::TBOOL FlyToCounter(CollectEffect& a_rEffect, Vorlen::TFLOAT a_fSpeed);
  Vorlen::TINT32 FindCollectEffect(const AAnimatableObject* a_pObject) const;
  void EndCollectEffect(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bStopFlight);
  // The object hidden, its amount paid by its kind, the game told.
  void PayCollected(const CollectEffect& a_rEffect);
  void SetLoopCuePaused(Vorlen::TBOOL a_bPaused);
  void StopLoopCue();

  AMinigamePlayerAi* m_pPlayerAi;
  S1 m_oResults;
  AMiniGameScene m_oScene;
  AMiniGameSession m_oSession;
  AStartMiniGameHudElement m_oStartHud;
  ASimPlayerPickUpHudElement m_oPickUpHud;
  ATimeLeftHudElement m_oTimeLeftHud;
  Vorlen::T2GUIElement m_oHudLayer;
  AMiniGamePlayerFloat m_aPlayerFloats[MAX_PLAYERS];
  Vorlen::TBOOL m_abFloatPrepared[MAX_PLAYERS] = {};
  CollectEffect m_aCollectEffects[MAX_COLLECT_EFFECTS] = {};
  CollectReceiver m_oCollectReceiver{*this};
  Vorlen::TINT32 m_iNumCollectEffects = 0;
  // Held through their proxies: the world may free them first.
  Vorlen::TRef<AUnitProxy> m_aCharityActors[2];
  Vorlen::TFLOAT m_fElapsedTime = 0.0f;
  Vorlen::TFLOAT m_fTimeLimit = 0.0f;
  // The limit when play last began, which a round played again gets back.
  Vorlen::TFLOAT m_fRoundTimeLimit = 0.0f;
  Vorlen::TINT32 m_iLoopCue = -1;
  Vorlen::TBOOL m_bActive = TTRUE;
  Vorlen::TBOOL m_bPlayerFloatsShown = TTRUE;
  Vorlen::TBOOL m_bStarted = TFALSE;
  Vorlen::TBOOL m_bStartFinished = TFALSE;
  Vorlen::TBOOL m_bHighScorePending = TFALSE;
  Vorlen::TBOOL m_bLevelPassed = TFALSE;
  Vorlen::TBOOL m_bResultsPending = TFALSE;
  Vorlen::TBOOL m_bCountUp = TFALSE;
  // A countdown ran since the HUD was last shown (a game's next level).
  Vorlen::TBOOL m_bCountdownSeen = TFALSE;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  // The results were pushed over the game: their end is the game's next
  // activation.
  Vorlen::TBOOL m_bResultsPushed = TFALSE;
  Vorlen::TBOOL m_bHudRegistered = TFALSE;
  Vorlen::TBOOL m_bMadeAniEffects = TFALSE;
  Vorlen::TBOOL m_bManagersHeld = TFALSE;
};
