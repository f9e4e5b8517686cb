// Statues ("Mailman" and "Pellow"): the player's character stands in a
// garden as a statue and strikes poses by key sequences while nobody
// watches, and must be down on all fours when a watcher looks. The
// variant is the current game's name: "ATeaseMrsPellowGame" runs the Pellow
// variant (Mrs and Mr Pellow watch), every other the Mailman variant (the
// mailman watches, three characters look on). One player, 120 seconds.
//
// The rules are plain functions over the game's record (AStatuesGame.h);
// this state is their scene.
#pragma once

#include "HUD/AStatuesStarPanel.h"
#include "Math/TMatrix44.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/Statues/AStatuesGame.h"
#include "Vorlen/TGenericListener.h"

class AAnimatableObject;

class AStatuesMiniGameState : public AMiniGameState, public AStatuesWorld
{
  TDECLARE_CLASS(AStatuesMiniGameState, AMiniGameState)

public:
  static constexpr const char* PELLOW_NAME = "ATeaseMrsPellowGame";
  // The gardens of the two variants.
  static constexpr Vorlen::TINT32 MAILMAN_TERRAIN = 23;
  static constexpr Vorlen::TINT32 PELLOW_TERRAIN = 24;
  static constexpr Vorlen::TINT32 MAX_OTHERS = 8;
  static constexpr Vorlen::TFLOAT CAMERA_FOV = 0.750492f;
  static constexpr Vorlen::TFLOAT CAMERA_TURN_RATE = 1.0472f;
  static constexpr Vorlen::TINT32 CUE_INTRO_MAILMAN = 198;
  static constexpr Vorlen::TINT32 CUE_INTRO_PELLOW = 548;

  AStatuesMiniGameState();
  ~AStatuesMiniGameState() override;

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The mini-game's slots.
  void UpdatePreStart(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnStartHudFinished() override;
  Vorlen::TBOOL IsGameOver() override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: score, stance (4 posing, 2 on all fours), the stars shown,
  // the watcher's state.
  void GetPlayFacts(PlayFacts& a_rFacts) override;

  AStatuesGame& GetGame() { return m_oGame; }
  AStatuesHudPanel& GetPanel() { return m_oPanel; }
  AAnimatableObject* GetObject(Vorlen::TINT32 a_iObject) const;
  Vorlen::TBOOL IsPreStartDone() const { return m_bPreStartDone; }

  // The scene the rules act on.
  const AStatuesPose* AddKey(Vorlen::TINT32 a_iDirection) override { return m_oPanel.HandleInput(a_iDirection); }
  void ResetEntry() override { m_oPanel.ResetSequences(); }
  void ShowPoseRows(Vorlen::TBOOL a_bRows) override { m_oPanel.ShowPoseRows(a_bRows); }
  void SetStars(Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iPoints) override { m_oPanel.SetStars(a_iCount, a_iPoints); }
  Vorlen::TINT32 GetStarCount() override { return m_oPanel.GetStarCount(); }
  void SetStarPanel(Vorlen::TINT32 a_iCount) override { m_oPanel.SetStarPanel(a_iCount); }
  void SetScore(Vorlen::TINT32 a_iScore) override { m_oPanel.SetScore(a_iScore); }
  void SetPoseRow(Vorlen::TINT32 a_iRow, const AStatuesPose* a_pPose) override { m_oPanel.SetSequence(a_iRow, a_pPose); }
  void HidePanel() override { m_oPanel.HideAll(); }
  void Play(Vorlen::TINT32 a_iObject, const char* a_szAnimation) override;
  Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iObject, const char* a_szAnimation) override;
  Vorlen::TBOOL IsStopped(Vorlen::TINT32 a_iObject, const char* a_szAnimation) override;
  Vorlen::TBOOL IsIdle(Vorlen::TINT32 a_iObject) override;
  void StopAnimation(Vorlen::TINT32 a_iObject, const char* a_szAnimation) override;
  void Show(Vorlen::TINT32 a_iObject, Vorlen::TBOOL a_bShown, Vorlen::TBOOL a_bShadow) override;
  Vorlen::TFLOAT GetAnimationTime(const char* a_szAnimation) override;
  Vorlen::TFLOAT GetBreakpointTime(const char* a_szAnimation) override;
  void ConnectPose(const char* a_szBreakpoint) override;
  void DisconnectPose() override { m_oPoseListener.Disconnect(); }
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) override;
  void StopCue(Vorlen::TINT32 a_iHandle) override;
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) override;
  Vorlen::TINT32 GetCueSoundId(Vorlen::TINT32 a_iHandle) override;
  void SpawnEffectAtBone(Vorlen::TINT32 a_iObject, const char* a_szBone, Vorlen::TINT32 a_iEffect) override;
  Vorlen::TFLOAT RandomFloat() override;
  Vorlen::TINT32 RandomInt(Vorlen::TINT32 a_iUpper) override;
  void PushResults() override;

private:
  // Set-up and teardown (AStatuesMiniGameStateSetup.cpp).
  AAnimatableObject* CreateObject(const char* a_szType, const char* a_szLocator, Vorlen::TBOOL a_bShown);
  void CreateModels();
  void ConnectListeners();
  void SetUpLighting();
  void PlaceCamera();
  void SetupShadows();
  void RemoveShadows();
  void DestroyObjects();
  static Vorlen::TBOOL OnPoseBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL OnNothingBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL OnStopLookBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL OnWinnerStartBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData);

  AStatuesGame m_oGame;
  AStatuesHudPanel m_oPanel;
  AAnimatableObject* m_pStatue = TNULL;
  AAnimatableObject* m_pAllFours = TNULL;
  AAnimatableObject* m_pWatcher = TNULL;
  AAnimatableObject* m_pMrsPellow = TNULL;
  AAnimatableObject* m_apOthers[MAX_OTHERS] = {};
  Vorlen::TINT32 m_iNumOthers = 0;
  Vorlen::TGenericListener m_oPoseListener;
  Vorlen::TGenericListener m_oNothingListener;
  Vorlen::TGenericListener m_oStopLookListener;
  Vorlen::TGenericListener m_oWinnerListener;
  Vorlen::TINT32 m_aiEffectTypes[2] = {-1, -1};
  Vorlen::TBOOL m_bPreStartDone = TFALSE;
  // The light direction before insertion, set back on removal.
  Vorlen::TMatrix44 m_oSavedLight = Vorlen::TMatrix44::IDENTITY;
  Vorlen::TBOOL m_bLightSaved = TFALSE;
};
