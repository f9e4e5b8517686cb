// Gate crash ("Mud"): four players on posts around a pivot in a mud pit,
// a gate swinging around it like a clock hand. A player jumps over the gate
// or kicks it back; one it hits loses a life, one with none left falls into
// the mud. The gate speeds up over time and with every player out; the game
// ends when fewer than two are left or player 0 is out, and player 0 wins
// when he still stands. Computer players (AGateCrashPlayerAi) fill the free
// places. On level index 1 barn-buck pick-ups hover over player 0 and ride
// the gate, and two spectators stand by the pit.
//
// The rules are plain functions over the game's record (AGateCrashGame.h);
// this state is their scene: units, gate, spectators, pick-ups, life
// displays, sounds, rumble and the camera.
#pragma once

#include "GUI/AGUI2FloatHudElement.h"
#include "GUI/AGUI2LifeHud.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/GateCrash/AGateCrashGame.h"
#include "Vorlen/TGenericListener.h"

class AAnimatableObject;
class AGateCrashPlayerAi;
class AParticleEffect;
class AUnit;

class AGateCrashMinigameState : public AMiniGameState, public AGateCrashWorld
{
  TDECLARE_CLASS(AGateCrashMinigameState, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 HIGH_SCORE_TABLE = 53;
  static constexpr Vorlen::TINT32 TERRAIN = 1;
  static constexpr Vorlen::TINT32 NUM_SPECTATORS = 3;
  static constexpr Vorlen::TINT32 NUM_PICKUPS = AGateCrashGame::NUM_HEAD_PICKUPS + AGateCrashGame::NUM_GATE_PICKUPS;
  static constexpr Vorlen::TFLOAT END_TIME = 5.0f;
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x4000002;
  // Texts of the result rows.
  static constexpr Vorlen::TINT32 TEXT_JUMPS = 501;
  static constexpr Vorlen::TINT32 TEXT_KICKS = 502;
  static constexpr Vorlen::TINT32 TEXT_KNOCK_OUTS = 503;
  static constexpr Vorlen::TINT32 TEXT_LIVES = 504;
  // Sound cues: the ambient loop, the swish.
  static constexpr Vorlen::TINT32 CUE_AMBIENT = 57;
  static constexpr Vorlen::TINT32 CUE_SWISH = 53;

  AGateCrashMinigameState();
  ~AGateCrashMinigameState() override;

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnPause() override;
  // The mini-game's slots.
  void Pause() override;
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override { return AGateCrashRules::IsGameOver(m_oGame); }
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdatePreStart(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnStartHudFinished() override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: player 0's jumps, kicks, knock-outs and lives; on the
  // pick-up level the counter, the pick-ups shown and the spectators.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  Vorlen::TINT32 GetSound() override { return 21; }

  AGateCrashGame& GetGame() { return m_oGame; }
  AGateCrashPlayerAi* GetGateCrashAi() const;
  const Vorlen::TVector4& GetPivot() const { return m_vPivot; }
  AUnit* GetPlayerUnit(Vorlen::TINT32 a_iPlayer) const { return m_apUnits[a_iPlayer >= 0 && a_iPlayer < AGateCrashGame::NUM_PLAYERS ? a_iPlayer : 0]; }
  AAnimatableObject* GetGate() const { return m_pGate; }
  // The gate's model at the pivot, its +y along the angle's direction.
  void UpdateGateModel(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fAngle);
  Vorlen::TBOOL AreResultsShown() const { return m_bResultsShown; }
  Vorlen::TBOOL IsServeListening() override;

  // The scene the rules act on.
  Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) override;
  void Play(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) override;
  void Stop(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) override;
  void KillAnimations(Vorlen::TINT32 a_iPlayer) override;
  Vorlen::TFLOAT GetAnimationDuration(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) override;
  void MoveUnit(Vorlen::TINT32 a_iPlayer) override;
  Vorlen::TBOOL GetSpineHeight(Vorlen::TINT32 a_iPlayer, Vorlen::TVector4& a_rOut) override;
  Vorlen::TBOOL GetServeAngle(Vorlen::TINT32 a_iServer, Vorlen::TFLOAT& a_rfAngle) override;
  void StartServe(Vorlen::TINT32 a_iServer) override;
  void PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL IsSwishPlaying() override;
  void StartSwish() override;
  void Splash(const Vorlen::TVector4& a_rPosition) override;
  void Rumble(Vorlen::TINT32 a_iPlayer, Vorlen::TFLOAT a_fStrength) override;
  Vorlen::TFLOAT Random() override;
  void ChangeLives(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iDelta) override;
  void HideSettledLives(Vorlen::TINT32 a_iPlayer) override;
  void SpectatorsPlay(const char* a_szAnimation) override;
  void CollectPickup(Vorlen::TINT32 a_iPickup) override;
  void ShowPickup(Vorlen::TINT32 a_iPickup, Vorlen::TBOOL a_bShown) override;
  void PlacePickup(Vorlen::TINT32 a_iPickup, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fTurn) override;
  Vorlen::TBOOL IsPickupFlying(Vorlen::TINT32 a_iPickup) override;

private:
  // Set-up and teardown (AGateCrashMinigameStateSetup.cpp).
  void SetUpPlayers();
  void LoadTuning();
  void SetUpPlayer(Vorlen::TINT32 a_iSlot);
  void SetUpLivesDisplay(Vorlen::TINT32 a_iSlot);
  void SetUpImpactRelay();
  void SetUpPickups();
  void SetUpSpectators();
  void SetUpCharityActors();
  void CreateGate();
  void UpdateDrips();
  void ShowScene(Vorlen::TBOOL a_bShown);
  void StartEnding();
  void MoveEndCamera();
  AAnimatableObject* GetObject(Vorlen::TINT32 a_iPlayer) const;
  AAnimatableObject* CreateObject(const char* a_szType);
  static Vorlen::TBOOL OnServeEvent(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL OnImpactEvent(void* a_pCaller, void* a_pOwner, void* a_pData);
  void RumbleOnImpact(AAnimatableObject* a_pObject);

  AGateCrashGame m_oGame;
  AUnit* m_apUnits[AGateCrashGame::NUM_PLAYERS] = {};
  AAnimatableObject* m_apSpectators[NUM_SPECTATORS] = {};
  AAnimatableObject* m_apPickups[NUM_PICKUPS] = {};
  AGUI2LifeHud m_aLives[AGateCrashGame::NUM_PLAYERS];
  Vorlen::TGenericListener m_oServeListener;
  Vorlen::TGenericListener m_aImpactListeners[2];
  AGUI2FloatHudElement m_oFloats;
  AAnimatableObject* m_pGate = TNULL;
  Vorlen::TVector4 m_vPivot = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vCameraPoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fPreStartTimer = 0.0f;
  AParticleEffect* m_apDrips[2] = {};
  Vorlen::TINT32 m_iSwishCue = -1;
  Vorlen::TINT32 m_iAmbientCue = -1;
  Vorlen::TBOOL m_bPreStartPending = TFALSE;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  Vorlen::TBOOL m_bServing = TFALSE;
};
