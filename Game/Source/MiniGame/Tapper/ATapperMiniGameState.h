// The barn tapper ("BarnTender"): a bartender fills mugs at up to four taps
// and slides them down the tables to the customers walking up to the bar;
// empties come back, tips are left on the bar, a dancer now and then stops
// the customers. A level ends when its quota is served; a broken glass
// costs a life, a customer at the bar the turn. Up to four human players
// take turns; the results go to the party game-over screen.
//
// The rules are plain functions over the game's record (ATapperGame.h);
// this state runs them each frame and is their scene.
#pragma once

#include "GUI/AGUI2AnythingPopup.h"
#include "GUI/AGUI2FadingText.h"
#include "GUI/AGUI2FloatHudElement.h"
#include "GUI/AGUI2ElementPopup.h"
#include "GUI/AGUI2ImagePopup.h"
#include "GUI/AGUI2MessagePopupFlare.h"
#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2RowLifeHud.h"
#include "GUI/AGUI2TextBox.h"
#include "HUD/AMilkFillHudElement.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/Tapper/ATapperCommandHandler.h"
#include "MiniGame/Tapper/ATapperData.h"
#include "MiniGame/Tapper/ATapperGame.h"
#include "Render/ASkinTextureSwap.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Vorlen/TSingleton.h"

class AAnimatableObject;
class AAnimatedUnit;
class AGUI2ModelRendererScreen;
class AUnit;

class ATapperMiniGameState : public AMiniGameState,
                             public ATapperCommandHandler,
                             public ATapperWorld,
                             public Vorlen::TSingleton<class ATapperMiniGameState>
{
  TDECLARE_CLASS(ATapperMiniGameState, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 TERRAIN = 33;
  static constexpr Vorlen::TFLOAT FOV = 0.6632251f;
  static constexpr Vorlen::TINT32 TEXT_EXTRA_LIFE = 597;
  static constexpr Vorlen::TINT32 TEXT_SERVING = 603;
  static constexpr Vorlen::TINT32 TEXT_PENALTY = 604;
  static constexpr Vorlen::TINT32 TEXT_TIME_BONUS = 606;
  static constexpr Vorlen::TINT32 TEXT_LEVEL = 994;
  // The hands' locators: the bartender holds a mug or the spare glass in
  // his right, a customer his mug in his left.
  static constexpr const char* BARTENDER_HAND = "cb_rlocator";
  static constexpr const char* CUSTOMER_HAND = "cb_llocator";

  ATapperMiniGameState();
  ~ATapperMiniGameState() override;

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TFLOAT GetFOV() override { return FOV; }
  void OnStart() override;
  void OnPause() override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  Vorlen::TBOOL CanDismissInstructions() override;
  void OnInstructionsShown() override;
  // The mini-game's slots.
  void Pause() override;
  void PlayLoseSequence() override;
  void PlayWinSequence() override;
  void OnPreStart() override;
  void OnResultsShown() override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: every human's score, the current player's lives, the level
  // and the score the portrait's drums show.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;
  void OnObjectCollected(AAnimatableObject* a_pObject) override;
  // The bartender's command rules.
  Vorlen::TBOOL HandleCommand(AInputCommand a_eCommand, Vorlen::TINT32 a_iEventType, Vorlen::TBOOL& a_rbDrain) override;

  // A unit action of an animation breakpoint: 1 the bartender's throw or
  // a customer's throw back, 8 a customer empties his mug, 3 the intro.
  void OnAnimationAction(AUnit* a_pUnit, Vorlen::TINT32 a_iAction);
  void IntroActionDone();

  ATapperGame& GetGame() { return m_oGame; }
  ATapperData& GetData() { return m_oData; }
  Vorlen::TBOOL IsDataLoaded() const { return m_bDataLoaded; }
  // The first level has started (after the intro).
  Vorlen::TBOOL HasLevelStarted() const { return m_bPlaying; }
  const TapperPointsRing& GetPointsRing() const { return m_oPoints; }
  // The extra-life pop-up and its message flares, the next one to use.
  AGUI2ElementPopup& GetExtraLifePopup() { return m_oExtraLifePopup; }
  AGUI2MessagePopupFlare& GetFlare(Vorlen::TINT32 a_iFlare) { return m_aFlares[a_iFlare]; }
  Vorlen::TINT32 GetFlareIndex() const { return m_iFlare; }
  Vorlen::TFLOAT GetExtraLifeTimer() const { return m_fExtraLifeTimer; }
  AGUI2ImagePopup& GetDancerPicture() { return m_oDancerPicture; }
  AGUI2AnythingPopup& GetMessagePopup() { return m_oMessage; }
  // The level's title as the countdown ends.
  AGUI2FadingText& GetLevelTitle() { return m_oTitle; }
  // The player's portrait (score and name), top-left.
  AGUI2Portrait& GetPortrait() { return m_oPortrait; }
  // The glasses (lives), top-right.
  AGUI2RowLifeHud& GetLifeRow() { return m_oLives; }
  // The glass over the bartender while he fills, placed by his point on screen.
  AMilkFillHudElement& GetFillGauge() { return m_oFillGauge; }
  // The fill's rumble (0 none).
  Vorlen::TINT32 GetFillRumble() const { return m_iFillRumble; }
  AAnimatableObject* GetModel(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex) const;
  // The bartender's and the customers' units (null where the type is missing).
  AAnimatedUnit* GetBartenderUnit() const { return m_pBartenderUnit; }
  AAnimatableObject* GetSpareGlass() const { return m_pSpareGlass; }
  AAnimatedUnit* GetCustomerUnit(Vorlen::TINT32 a_iCustomer) const;

  // The scene the rules act on.
  Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  Vorlen::TBOOL IsQueued(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  Vorlen::TFLOAT GetProgress(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  void Queue(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  void Play(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override;
  void StopAll(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex) override;
  void SetAnimationSpeed(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation, Vorlen::TFLOAT a_fSpeed) override;
  void SetVisible(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible) override;
  void Place(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing) override;
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition) override;
  void StopCue(Vorlen::TINT32& a_riHandle) override;
  void MoveCue(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) override;
  void CreateEffect(Vorlen::TINT32 a_iEffect, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  void StartRumble(Vorlen::TFLOAT a_fFirst, Vorlen::TFLOAT a_fFourth, Vorlen::TBOOL a_bFill) override;
  void StopRumble() override;
  void ShowPoints(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iPoints) override;
  void OnScoreChanged(Vorlen::TINT32 a_iScore) override;
  void OnLivesChanged(Vorlen::TINT32 a_iDelta) override;
  void OnExtraLife() override;
  void ShowFillGauge(Vorlen::TBOOL a_bShown, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fMax) override;
  void SetDancerPicture(Vorlen::TBOOL a_bUp) override;
  Vorlen::TBOOL IsDancerPictureUp() override { return m_bDancerPictureUp; }
  void CollectCoin(Vorlen::TINT32 a_iCoin) override;
  void ShowTables(Vorlen::TINT32 a_iLanes) override;
  void ClearMessage() override;
  Vorlen::TBOOL FindGoal(const char* a_szName, Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL IsCountdownRunning() override;
  void RestartCountdown() override;
  void GameOver() override;
  Vorlen::TFLOAT GetTime() override { return m_fTime; }
  Vorlen::TFLOAT RandomFloat() override;
  Vorlen::TINT32 RandomInt(Vorlen::TINT32 a_iUpper) override;
  void OnCustomerSpawned(Vorlen::TINT32 a_iCustomer, const Vorlen::TVector4& a_rStart) override;
  void OnCustomerRemoved(Vorlen::TINT32 a_iCustomer) override;
  void SetWalkSpeed(Vorlen::TINT32 a_iCustomer, Vorlen::TFLOAT a_fSpeed) override;
  void UpdateLookAt(Vorlen::TFLOAT a_fDeltaTime) override;
  void PauseAmbient(Vorlen::TBOOL a_bPaused) override;
  Vorlen::TBOOL IsBartenderFemale() override;

protected:
  // The data file (tests put their own in place first); false when refused.
  virtual Vorlen::TBOOL LoadData();

private:
  // Set-up and teardown (ATapperMiniGameStateSetup.cpp).
  void ReadLocators();
  void SetUpNetwork();
  void CreateModels();
  AAnimatableObject* CreateModel(const char* a_szType, Vorlen::TBOOL a_bVisible);
  void CreateBarkeeper();
  void CreateDancer();
  // The units (ATapperMiniGameStateUnits.cpp).
  void CreateBartender();
  void CreateCustomers();
  static void OnUnitActionEvent(void* a_pUserData, AAnimationBreakpointUnitAction::Event* a_pEvent);
  void BuildHud();
  void BuildExtraLifePopup();
  void CreateCurtain();
  void PlaceCamera();
  void ReleaseCurtainScreen();
  static void BringCurtainToFront();
  void SetSky(Vorlen::TBOOL a_bGame);
  void SetFillVolume(Vorlen::TFLOAT a_fVolume);
  void ActivateModels();
  // A tip's model where its coin lies, as it has spun.
  void PlaceCoin(Vorlen::TINT32 a_iCoin);
  // The spare glass in the bartender's hand, or hidden.
  void PlaceSpareGlass();
  // A model held in a hand: attached at the holder's bone, true; a holder
  // whose model has no such bone lets it go, false (the caller places it
  // over him).
  Vorlen::TBOOL HoldInHand(AAnimatableObject* a_pObject, AAnimatableObject* a_pHolder, const char* a_szBone);
  // A held model let go of its holder's hand; false for a model not held.
  static Vorlen::TBOOL LetGo(AAnimatableObject* a_pObject);
  // Every mug model and the spare glass that the holder holds (any holder's
  // when null) let go.
  void LetGoAll(AAnimatableObject* a_pHolder);
  // The frame's scene (ATapperMiniGameStateHud.cpp).
  void SyncModels();
  void UpdateMusic(Vorlen::TFLOAT a_fDeltaTime);
  // The pop-up opens when its flare arrives and closes 2 s later; the
  // countdown runs in the game frame only.
  void UpdateExtraLifePopup(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bCountDown);
  void ShowLevelTitle();
  void HideHud();
  // The portrait, the glasses, the pick-up counter, the level title and the
  // floating points, as a level's countdown ends.
  void ShowHud();

  ATapperData m_oData;
  ATapperGame m_oGame;
  TapperPointsRing m_oPoints;
  Vorlen::TBOOL m_bDataLoaded = TFALSE;
  Vorlen::TBOOL m_bFirstStart = TFALSE;
  // OnStart has run (from the instruction screen, or by the game itself
  // when it has none); the first level has started.
  Vorlen::TBOOL m_bStartCalled = TFALSE;
  Vorlen::TBOOL m_bPlaying = TFALSE;
  Vorlen::TBOOL m_bGameOverShown = TFALSE;
  // A level's countdown runs: its end shows the HUD again.
  Vorlen::TBOOL m_bHudPending = TFALSE;
  Vorlen::TBOOL m_bDancerPictureUp = TFALSE;
  Vorlen::TFLOAT m_fTime = 0.0f;
  Vorlen::TFLOAT m_fExtraLifeTimer = -1.0f;
  Vorlen::TINT32 m_aiEffectTypes[ATapperWorld::NUM_EFFECTS] = {-1, -1, -1, -1, -1, -1};
  // The units, and the models by actor.
  AAnimatedUnit* m_pBartenderUnit = TNULL;
  AAnimatedUnit* m_apCustomerUnits[ATapperGame::NUM_CUSTOMERS] = {};
  // The next customer's skin.
  Vorlen::TINT32 m_iAppearance = 0;
  ASkinTextureSwap m_aSkins[ATapperGame::NUM_CUSTOMERS];
  AUnitActionReceiver::Node m_oActionNode;
  AAnimatableObject* m_pBartender = TNULL;
  AAnimatableObject* m_apCustomers[ATapperGame::NUM_CUSTOMERS] = {};
  AAnimatableObject* m_apFullMugs[ATapperGame::NUM_MUGS] = {};
  AAnimatableObject* m_apEmptyMugs[ATapperGame::NUM_MUGS] = {};
  AAnimatableObject* m_apCoins[ATapperGame::NUM_COINS] = {};
  AAnimatableObject* m_apTables[ATapperGame::NUM_TABLES] = {};
  AAnimatableObject* m_pBarkeeper = TNULL;
  AAnimatableObject* m_pDancer = TNULL;
  AAnimatableObject* m_pCurtain = TNULL;
  // The empty glass the bartender holds while he holds no mug.
  AAnimatableObject* m_pSpareGlass = TNULL;
  // The curtain's screen, when this state made it.
  AGUI2ModelRendererScreen* m_pOwnCurtainScreen = TNULL;
  // The HUD.
  AGUI2FloatHudElement m_oFloats;
  AGUI2FadingText m_oTitle;
  Vorlen::TWCHAR m_awszTitle[32] = {};
  AGUI2Portrait m_oPortrait;
  AGUI2RowLifeHud m_oLives;
  AMilkFillHudElement m_oFillGauge;
  AGUI2ImagePopup m_oDancerPicture;
  AGUI2TextBox m_oExtraLifeText;
  AGUI2ElementPopup m_oExtraLifePopup;
  AGUI2MessagePopupFlare m_aFlares[3];
  AGUI2AnythingPopup m_oMessage;
  Vorlen::TINT32 m_iFlare = 0;
  Vorlen::TINT32 m_iFillRumble = 0;
};
