// Chicken launch ("Chicken_Launch"): one to four players in turns bash a
// button for four seconds to build the throw's power; the right power throws
// the chicken down the range, where the player steers it through rings
// toward the target board. The whole turn is a phase machine run from
// OnUpdate; the results screen closes into the next player's turn.
//
// The rules are plain functions over the game's record (AChickenFireGame.h);
// this state is their scene.
#pragma once

#include "GUI/AGUI2Feathers.h"
#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2TextBox.h"
#include "HUD/ACFPBashHudElement.h"
#include "Math/TRandom.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/ChickenLaunch/AChickenFireGame.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TRefCounted.h"

class AAnimatableObject;
class ACollisionObject;
class AParticleEffect;
class ATerrainLocatorList;
class AUnit;
class AWindmillHelper;

class AChickenFireMinigameState : public AMiniGameState, public AChickenFireWorld
{
  TDECLARE_CLASS(AChickenFireMinigameState, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 NUM_SCORE_CARDS = 10;
  static constexpr Vorlen::TFLOAT START_FOV = 1.0471976f;
  static constexpr Vorlen::TFLOAT FAR_PLANE = 400.0f;
  // The range.
  static constexpr Vorlen::TINT32 TERRAIN = 21;
  // The pull-backs the bash winds: the player's, the chicken's.
  static constexpr const char* PULL_BACKS[2] = {"americanm_pullback", "launchPullBack"};

  AChickenFireMinigameState();
  ~AChickenFireMinigameState() override;
  // After the party's results this game plays its round again itself.
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return TTRUE; }

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnStart() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The mini-game's slots.
  S1* GetResults() override;
  // The play facts: the turn's board score (-1 before a hit), the bash's
  // power in hundredths, the rings and coins passed.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;

  // A turn starts: the next player's (advance) or a new cycle's.
  void StartTurn(Vorlen::TBOOL a_bAdvance);
  AChickenFireGame& GetGame() { return m_oGame; }
  ACFPBashHudElement& GetGauge() { return m_oGauge; }
  AGUI2Portrait& GetPortrait() { return m_oPortrait; }
  AGUI2Feathers& GetFeathers() { return m_oFeathers; }
  AGUI2TextBox& GetMessageBox() { return m_oMessageBox; }
  AAnimatableObject* GetGoggles() const { return m_pGoggles; }
  // The chicken unit while it lives, and its body.
  AUnit* GetChickenUnit() const { return m_oChickenUnit ? m_oChickenUnit->GetUnit() : TNULL; }
  AAnimatableObject* GetChicken() const { return m_pChicken; }
  AWindmillHelper* GetWindmills() const { return m_pWindmills; }
  // Level 4's coins at the "coin_" locators of the list, made anew.
  void CreateCoins(const ATerrainLocatorList& a_rLocators);
  AAnimatableObject* GetCoin(Vorlen::TINT32 a_iCoin) const
  {
    return a_iCoin >= 0 && a_iCoin < AChickenFireGame::MAX_COINS ? m_apCoins[a_iCoin] : TNULL;
  }
  // The level's rings at the "ring_<level>" locators of the list (level 4
  // uses level 2's), made anew: two models each, turned half round from
  // their locators, sorted down the range.
  void CreateRings(const ATerrainLocatorList& a_rLocators);
  AAnimatableObject* GetRing(Vorlen::TINT32 a_iRing, Vorlen::TINT32 a_iModel) const
  {
    if (a_iRing < 0 || a_iRing >= AChickenFireGame::MAX_RINGS) return TNULL;
    return a_iModel == 0 ? m_apRingsA[a_iRing] : a_iModel == 1 ? m_apRingsB[a_iRing] : TNULL;
  }
  // The ten cards at the origin, hidden, for the scores 0 to 9.
  void CreateScoreCards();
  // The rings and the score cards go; the coins go.
  void DestroyRings();
  void DestroyCoins();

  // The scene the rules act on.
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume) override;
  Vorlen::TINT32 PlayCueEx(Vorlen::TINT32 a_iCue, Vorlen::TFLOAT a_fVolume) override;
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) override;
  void StopCue(Vorlen::TINT32 a_iHandle, Vorlen::TBOOL a_bFade) override;
  void MoveCue(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) override;
  void SetForcedMusic(Vorlen::TINT32 a_iMusic) override;
  void ClearForcedMusic(Vorlen::TBOOL a_bFade) override;
  void ApplyForcedMusic() override;
  void PlayChicken(Vorlen::TINT32 a_iAnimation) override;
  Vorlen::TBOOL IsChickenPlaying(Vorlen::TINT32 a_iAnimation) override;
  void SetChickenSpeed(Vorlen::TINT32 a_iAnimation, Vorlen::TFLOAT a_fSpeed) override;
  void SetCountdown(Vorlen::TINT32 a_iNumber) override;
  void SetGaugeMessage(Vorlen::TINT32 a_iText) override;
  void HideHud() override;
  void SetRingOpacity(Vorlen::TINT32 a_iRing, Vorlen::TFLOAT a_fOpacity) override;
  Vorlen::TFLOAT GetRingOpacity(Vorlen::TINT32 a_iRing) override;
  Vorlen::TBOOL CastTerrain(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, AChickenFireHit& a_rHit) override;
  Vorlen::TVector4 GetContactNormalSum(const Vorlen::TVector4& a_rCentre, const Vorlen::TVector4& a_rDirection) override;
  void PushOutSphere(Vorlen::TVector4& a_rCentre) override;
  Vorlen::TBOOL SweepSphere(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, AChickenFireHit& a_rHit) override;
  void CreateEffect(const char* a_szEffect, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  void ShowUlric(const char* a_szAnimation) override;
  void PlaceChicken(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  void PlaceFlyingChicken(const Vorlen::TMatrix44& a_rTransform) override;
  void HideChicken() override;
  Vorlen::TBOOL GetLocator(const char* a_szName, Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL GetLocatorAxis(const char* a_szName, Vorlen::TINT32 a_iAxis, Vorlen::TVector4& a_rAxis) override;
  void UpdateFollowCamera(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateTumbleCamera(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateChaseCamera(Vorlen::TFLOAT a_fFactor) override;
  void ShakeCamera(const Vorlen::TVector4& a_rOffset) override;
  void PlaceEndCamera() override;
  // Every card at the origin, hidden; the score's in Ulric's hand (his bone
  // "cb_llocator").
  void ShowScoreCard(Vorlen::TINT32 a_iScore) override;
  void SetRangeLighting() override;
  Vorlen::TFLOAT RandomFloat() override;
  Vorlen::TFLOAT RandomShakeAngle() override;
  AAnimatableObject* GetUlric() const { return m_pUlric; }
  AAnimatableObject* GetScoreCard(Vorlen::TINT32 a_iScore) const
  {
    return a_iScore >= 0 && a_iScore < NUM_SCORE_CARDS ? m_apScoreCards[a_iScore] : TNULL;
  }
  // The scene beyond the range (AChickenFireMinigameStateScene.cpp).
  void ShowMessage(Vorlen::TINT32 a_iText) override;
  void HideMessage() override;
  void ShowFeathers(Vorlen::TINT32 a_iCount) override;
  void ShowBonus(Vorlen::TINT32 a_iBonus) override;
  void SpinRing(Vorlen::TINT32 a_iRing, Vorlen::TFLOAT a_fAngle) override;
  void SpinCoin(Vorlen::TINT32 a_iCoin, Vorlen::TFLOAT a_fAngle) override;
  void CollectCoin(Vorlen::TINT32 a_iCoin) override;
  void StartBoostFeathers() override;
  void ReleaseBoostFeathers() override;
  void TurnBoostFeathers(const Vorlen::TVector4& a_rDirection) override;
  Vorlen::TINT32 CastObjects(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, AChickenFireHit* a_pHits,
                             Vorlen::TINT32 a_iMaxHits) override;
  void Splash(const Vorlen::TVector4& a_rPoint) override;
  void Rumble() override;
  void OnTumbleOver() override;
  void ScrubPullBack(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fPhaseTime) override;

private:
  // The phases the state runs itself (the rest are the rules').
  Vorlen::TBOOL RunPhase(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateReady();
  void PushFailSequence();
  void StartThrow(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAwaitRelease(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateCrashed(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateOutOfRange(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateResults();
  void AddResults();
  void EndFrame(Vorlen::TFLOAT a_fDeltaTime);
  // Set-up (AChickenFireMinigameStateSetup.cpp).
  AAnimatableObject* CreateObject(const char* a_szType, const Vorlen::TVector4& a_rPosition, Vorlen::TBOOL a_bShown);
  void SpawnChicken(const Vorlen::TVector4& a_rPosition);
  void DestroyChicken();
  void PauseRumbleAndImpact(Vorlen::TBOOL a_bPaused);
  void CreateRings();
  void DestroyRingModels();
  // Objects the state makes and destroys itself (more than its scene
  // holds): by type name, with the model flag as asked; null when unknown.
  static AAnimatableObject* NewObject(const char* a_szType, Vorlen::TBOOL a_bFlag1);
  static void DeleteObject(AAnimatableObject*& a_rpObject);
  static AAnimatableObject* NewShownObject(const char* a_szType, const Vorlen::TMatrix44& a_rTransform);
  void AttachChickenToHand();
  void PlaceStartCamera();
  void LookAtChicken(Vorlen::TFLOAT a_fFactor);
  Vorlen::TBOOL HasResultsChild() const;
  // The scene beyond the range (AChickenFireMinigameStateScene.cpp).
  void SetUpHud();
  void TearDownHud();
  void ShowPortraitAndFeathers(Vorlen::TBOOL a_bShown);
  // The HUD manager shows the dial under the game's mask unless it is held
  // hidden.
  void ShowGauge(Vorlen::TBOOL a_bShown);
  void DressChicken();
  void SetUpWindmills();
  void SetUpSounds(const Vorlen::TVector4& a_rLaunch);
  void TearDownSounds();
  void SetUpSpectators();
  void CreateCoins();
  void StartLevelFourTurn();
  static void DescribeTree(ACollisionObject* a_pObject, AChickenFireHit& a_rHit);
  static Vorlen::TBOOL OnReleaseBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData);

  AChickenFireGame m_oGame;
  ACFPBashHudElement m_oGauge;
  // The chicken is a unit; its body is the unit's object.
  Vorlen::TRef<AUnitProxy> m_oChickenUnit;
  AAnimatableObject* m_pChicken = TNULL;
  AAnimatableObject* m_pPlayerModel = TNULL;
  AAnimatableObject* m_pUlric = TNULL;
  AAnimatableObject* m_apRingsA[AChickenFireGame::MAX_RINGS] = {};
  AAnimatableObject* m_apRingsB[AChickenFireGame::MAX_RINGS] = {};
  AAnimatableObject* m_apScoreCards[NUM_SCORE_CARDS] = {};
  Vorlen::TFLOAT m_afRingOpacity[AChickenFireGame::MAX_RINGS] = {};
  AAnimatableObject* m_pGoggles = TNULL;
  AAnimatableObject* m_apCoins[AChickenFireGame::MAX_COINS] = {};
  AWindmillHelper* m_pWindmills = TNULL;
  AGUI2Portrait m_oPortrait;
  AGUI2Feathers m_oFeathers;
  AGUI2TextBox m_oMessageBox;
  Vorlen::TWCHAR m_awszBoostText[128] = {};
  Vorlen::TWCHAR m_awszPromptText[128] = {};
  // The camera shake's directions.
  Vorlen::TRandom m_oRandom;
  AParticleEffect* m_apBoostEffects[2] = {};
  Vorlen::TINT32 m_aiWingBones[2] = {-1, -1};
  // The player's and the chicken's pull-backs: durations (-1 until read)
  // and times.
  Vorlen::TFLOAT m_afPullBackDurations[2] = {-1.0f, -1.0f};
  Vorlen::TFLOAT m_afPullBackTimes[2] = {};
  // The two ambient loops: they play through every turn.
  Vorlen::TINT32 m_aiAmbientCues[2] = {-1, -1};
  Vorlen::TBOOL m_bHudMade = TFALSE;
  Vorlen::TGenericListener m_oReleaseListener;
  Vorlen::TBOOL m_bGaugeAdded = TFALSE;
  Vorlen::TBOOL m_bHandlingFail = TFALSE;
  // What insertion changed and removal sets back.
  Vorlen::TBOOL m_bSavedTreeCollision = TFALSE;
  Vorlen::TFLOAT m_afSavedTreeDistances[3] = {};
  Vorlen::TFLOAT m_fSavedWindDirection = 0.0f;
  Vorlen::TBOOL m_bSaved = TFALSE;
};
