// The veggie-patch defender ("Veggie"): one player defends a fenced patch
// on "MeadowSouth" against raccoons that come in waves (released a few at
// a time, sent back, or perched as snipers throwing tomatoes), climb in
// through the fence's opening sections, dig veggies up and carry them off.
// The player squirts milk, picks knocked-out thieves up and throws them
// toward five far targets, climbs the fence himself, and loses a life to
// each tomato that hits him. Time-up with veggies and lives left wins.
//
// The state is the patch record its units share (plots, veggie lists,
// thieves, gates); the rules over counts are plain functions
// (AVeggiePatchDefenderRules); the player's actions are in
// AVeggiePatchDefenderGameActions.cpp, the fence sections in
// AVeggiePatchDefenderGameFences.cpp, the set-up in
// AVeggiePatchDefenderGameSetup.cpp.
#pragma once

#include "Cameras/AGTAStyleCameraHelper.h"
#include "FX/AGameTimeFX.h"
#include "GUI/AGUI2ImagePopup.h"
#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2MilkAmmoBar.h"
#include "GUI/AGUI2MiniMap.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AInteractionPrompt.h"
#include "Helpers/AMilkPowerUpHelper.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderData.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderRules.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"
#include "Units/Projectiles/ALaunchUnitAmmo.h"

class AAnimatableObject;
class ACollisionObjectMesh;
class AModelInstance;
class ASimplePlayerControlComponent;
class AUnitPlayer;

class AVeggiePatchDefenderGame : public AMiniGameState, public AUnitActionReceiver, public AVeggiePatchData
{
  TDECLARE_CLASS(AVeggiePatchDefenderGame, AMiniGameState)

public:
  typedef AVeggiePatchGameRow PatchData;
  typedef AVeggiePatchGate Gate;
  typedef AVeggiePatchPlot Plot;

  enum ActionState : Vorlen::TINT32
  {
    ACTION_FREE = 0,
    ACTION_TURN_TO_THIEF = 1,
    ACTION_CARRY_THIEF = 2,
    ACTION_THROW = 3,
    ACTION_CLIMB = 4,
    ACTION_YUK = 5,
  };
  // A fence section: 0 closed, 1 a thief opens it, 2 open, 3 the player
  // climbs over, 4 a thief climbs in, 5 a thief climbs out.
  enum SectionState : Vorlen::TINT32
  {
    SECTION_CLOSED = 0,
    SECTION_OPENING = 1,
    SECTION_OPEN = 2,
    SECTION_PLAYER = 3,
    SECTION_THIEF_IN = 4,
    SECTION_THIEF_OUT = 5,
  };
  struct FenceSection
  {
    const AVeggiePatchFence* pDescriptor = TNULL;
    Vorlen::TINT32 eState = SECTION_CLOSED;
    AModelInstance* pModel = TNULL;
    Vorlen::TVector4 vOutside = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TVector4 vClimb = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TVector4 vPassage = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    Vorlen::TVector4 vMiddle = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TVector4 vPassageStep = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    // -1: never set up.
    Vorlen::TINT32 iBlocking = -1;
    AUnit* pPassing = TNULL;
    Vorlen::TINT32 iIcon = -1;
    Vorlen::TFLOAT fTimer = 0.0f;
    // The gate the thieves see (opening sections only), -1 none.
    Vorlen::TINT32 iGate = -1;
    Vorlen::TBOOL bPlayerInside = TFALSE;
    // The player's climb clip: queued on his body, then seen playing.
    Vorlen::TBOOL bClipQueued = TFALSE;
    Vorlen::TBOOL bClipStarted = TFALSE;
  };
  static constexpr Vorlen::TINT32 TERRAIN = 29;
  static constexpr Vorlen::TINT32 MILK_PROJECTILE_TYPE = 1;
  static constexpr Vorlen::TINT32 THROWN_PROJECTILE_TYPE = 3;
  static constexpr Vorlen::TINT32 COMMAND_INTERACT = 53;
  // The prompt's line, of the screen's width.
  static constexpr Vorlen::TFLOAT PROMPT_WIDTH = 0.45f;
  // The chase camera stands farther back and tilts less over the patch.
  static constexpr Vorlen::TFLOAT CAMERA_DISTANCE = 7.0f;
  static constexpr Vorlen::TFLOAT CAMERA_MAX_PITCH = 20.0f;
  static constexpr Vorlen::TINT32 NUM_THIEVES = 10;
  static constexpr Vorlen::TINT32 NUM_THROW_TARGETS = 5;
  static constexpr Vorlen::TINT32 NUM_SECTIONS = AVeggiePatchDefenderData::NUM_FENCES;
  static constexpr Vorlen::TFLOAT PASSAGE_RATE = 0.8130081f;
  static constexpr Vorlen::TFLOAT OPEN_TIME = 1.0f;
  static constexpr Vorlen::TFLOAT END_TIME = 5.0f;
  static constexpr Vorlen::TUINT32 HUD_FLAGS_PLAY = 0x4006992;
  // The prompt's display-mask bit while the game is active.
  static constexpr Vorlen::TUINT32 PROMPT_MASK_BIT = 0x1;
  static const Vorlen::TVector4 ms_avThrowTargets[NUM_THROW_TARGETS];

  AVeggiePatchDefenderGame();
  ~AVeggiePatchDefenderGame() override;

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TINT32 GetSound() override { return 23; }
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnPause() override;
  // The mini-game's slots.
  void Pause() override;
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: veggies lost, thieves hit and thrown, lives.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;
  void OnUnitAction(const Event& a_rEvent) override;

  // The patch record the units call.
  void MoveVeggie(AUnit* a_pVeggie, Vorlen::TINT32 a_iFrom, Vorlen::TINT32 a_iTo) override;
  Vorlen::TINT32 GetPlantedCount() const override;
  AUnit* GetPlanted(Vorlen::TINT32 a_iIndex) const override;
  void SetThiefActive(AUnit* a_pThief, Vorlen::TBOOL a_bActive) override;
  Vorlen::TBOOL TakeForClimbing(AVeggiePatchGate* a_pGate, AUnit* a_pThief) override;
  Vorlen::TBOOL LetPass(AVeggiePatchGate* a_pGate, AUnit* a_pThief, Vorlen::TBOOL a_bInward) override;
  void OnTomatoHit(AUnit* a_pUnit) override { OnUnitHit(a_pUnit); }
  // The thieves' icons on the mini-map (kind 7, a tenth of the size).
  Vorlen::TINT32 AddMapIcon(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing) override;
  void MoveMapIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing) override;
  void SetMapIconVisible(Vorlen::TINT32 a_iIcon, Vorlen::TBOOL a_bShown) override;
  void SetMapIconLook(Vorlen::TINT32 a_iIcon, Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fScale) override;
  // A thief's thrown thing hit the unit: a thief is knocked out, the
  // player loses a life (or the reaction waits while he is busy).
  Vorlen::TBOOL OnUnitHit(AUnit* a_pUnit);

  // The player's actions (AVeggiePatchDefenderGameActions.cpp).
  void UpdateActions();
  void UpdatePrompt();
  void Interact();
  // The target most along the player's facing (flat); ties keep the first.
  static Vorlen::TINT32 PickThrowTarget(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rFacing);

  // The fence sections (AVeggiePatchDefenderGameFences.cpp).
  void SetUpSection(Vorlen::TINT32 a_iSection, const AVeggiePatchFence* a_pDescriptor);
  void UpdateSection(FenceSection& a_rSection, Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL PlayerClimbs(FenceSection& a_rSection);
  void ReleaseSections();
  FenceSection& GetSection(Vorlen::TINT32 a_iIndex) { return m_aSections[a_iIndex >= 0 && a_iIndex < NUM_SECTIONS ? a_iIndex : 0]; }
  Vorlen::TINT32 GetOpeningCount() const { return m_iNumOpening; }
  Vorlen::TINT32 GetOpeningSection(Vorlen::TINT32 a_iIndex) const { return m_aiOpening[a_iIndex]; }
  Vorlen::TINT32 GetSpecialSection() const { return m_iSpecialSection; }

  const AVeggiePatchDefenderData& GetData() const { return m_oData; }
  AUnitPlayer* GetPlayer() const { return m_pPlayer; }
  Vorlen::TINT32 GetLevel() const { return m_iLevel; }
  Vorlen::TINT32 GetActionState() const { return m_iAction; }
  void SetActionState(Vorlen::TINT32 a_iAction) { m_iAction = a_iAction; }
  Vorlen::TINT32 GetLives() const { return m_iLives; }
  void SetLives(Vorlen::TINT32 a_iLives) { m_iLives = a_iLives; }
  Vorlen::TBOOL IsHitPending() const { return m_bHitPending; }
  Vorlen::TINT32 GetEndPhase() const { return m_iEndPhase; }
  Vorlen::TINT32 GetWaveIndex() const { return m_iWaveIndex; }
  Vorlen::TFLOAT GetWaveTimer() const { return m_fWaveTimer; }
  Vorlen::TINT32 GetThievesThrown() const { return m_iThrown; }
  Vorlen::TINT32 GetFencesClimbed() const { return m_iClimbed; }
  Vorlen::TINT32 GetActiveCount() const { return m_iNumActive; }
  AUnit* GetActive(Vorlen::TINT32 a_iIndex) const { return m_apActive[a_iIndex]; }
  Vorlen::TINT32 GetWaitingCount() const { return m_iNumWaiting; }
  AUnit* GetWaiting(Vorlen::TINT32 a_iIndex) const { return m_apWaiting[a_iIndex]; }
  AUnit* GetPickUpTarget() const { return m_pPickUp; }
  FenceSection* GetFenceTarget() const { return m_pFenceTarget; }
  const Vorlen::TVector4& GetThrowVelocity() const { return m_vLastThrow; }
  AGUI2MiniMap& GetMiniMap() { return m_oMiniMap; }
  AMilkPowerUpHelper& GetPowerUps() { return m_oPowerUps; }
  AInteractionHudElement& GetPrompt() { return m_oPrompt.GetElement(); }
  Vorlen::TINT32 GetPromptLineCount() const { return m_iPromptLines; }
  AModelInstance* GetPromptArrow(Vorlen::TINT32 a_iIndex) const { return m_apPromptArrows[a_iIndex & 1]; }
  AModelInstance* GetGate() const { return m_pGate; }
  AModelInstance* GetScarecrow() const { return m_pScarecrow; }
  Vorlen::TINT32 GetBoardCount() const { return m_iNumBoards; }
  AAnimatableObject* GetSunglasses() const { return m_pSunglasses; }
  AGUI2ImagePopup& GetWaveWarning() { return m_oWaveWarning; }
  Vorlen::T2GUIElement& GetTimerPanel() { return m_oTimerPanel; }
  Vorlen::T2GUIRectangle& GetTimerWood() { return m_oTimerWood; }
  Vorlen::T2GUIElement& GetVeggiePanel() { return m_oVeggiePanel; }
  Vorlen::T2GUIRectangle& GetVeggieWood() { return m_oVeggieWood; }
  Vorlen::T2GUIRectangle& GetVeggieIcon() { return m_oVeggieIcon; }
  AGUI2TextBox& GetVeggieCount() { return m_oVeggieCount; }
  AGUI2MilkAmmoBar& GetAmmoBar() { return m_oAmmoBar; }

protected:
  // The data file (tests hand their own).
  virtual Vorlen::TBOOL LoadData();

private:
  // The frame (AVeggiePatchDefenderGame.cpp).
  void StartWave(Vorlen::TINT32 a_iIndex);
  void ApplyWave(Vorlen::TFLOAT a_fDeltaTime);
  void SendIn(AUnit* a_pThief, Vorlen::TINT32 a_iState);
  void EndPhaseZero();
  void EndPhaseOne();
  void EndPhaseTwo(Vorlen::TFLOAT a_fDeltaTime);
  // Set-up (AVeggiePatchDefenderGameSetup.cpp).
  void SetUpPlayer();
  void SetUpCamera();
  void CreatePlots();
  void CreateThieves();
  void SetUpHud();
  void LayOutHud();
  void DetachHud();
  void ReadSnipers();
  void SetUpSky();
  void UpdateSky();
  Vorlen::TFLOAT GetGroundPitch() const;
  // Fixed models and the player's gear (AVeggiePatchDefenderGameModels.cpp).
  AModelInstance* CreateFixedModel(const char* a_szModel, const char* a_szLocator, Vorlen::TBOOL a_bSkinLighting);
  ACollisionObjectMesh* CreateCollision(AModelInstance* a_pModel);
  void CreateFixedModels();
  void ArmPlayer();
  void DisarmPlayer();
  void HidePromptArrows();
  void ShowPromptArrow(const Vorlen::TVector4& a_rPoint);
  AUnit* Spawn(const char* a_szType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  // Steps of the actions.
  Vorlen::TBOOL IsPlaying(AUnit* a_pUnit, const char* a_szAnimation) const;
  Vorlen::TBOOL QueueOn(AUnit* a_pUnit, const char* a_szAnimation) const;
  void KillAnimations(AUnit* a_pUnit) const;
  void SetPlayerControls(Vorlen::TBOOL a_bOn);
  Vorlen::TBOOL TurnPlayerToward(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fDot);
  Vorlen::TBOOL IsPlayerWalking() const;
  void ReactToHit();
  void GrabThief();
  void ReleaseThief();
  void RemoveFromList(AUnit** a_ppList, Vorlen::TINT32& a_riCount, AUnit* a_pUnit);

  AVeggiePatchDefenderData m_oData;
  Vorlen::TINT32 m_iLevel = 0;
  AUnitPlayer* m_pPlayer = TNULL;
  ASimplePlayerControlComponent* m_pControl = TNULL;
  Vorlen::TVector4 m_vChosenTarget = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vThrowDirection = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vLastThrow = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TFLOAT m_fReleaseTimer = 0.0f;
  Vorlen::TFLOAT m_fWaveTimer = 0.0f;
  Vorlen::TINT32 m_iWaveIndex = 0;
  Vorlen::TINT32 m_iAction = ACTION_FREE;
  AUnit* m_pPickUp = TNULL;
  FenceSection* m_pFenceTarget = TNULL;
  Vorlen::TBOOL m_bHitPending = TFALSE;
  Vorlen::TINT32 m_iLives = 0;
  Vorlen::TBOOL m_bDefeatPlayed = TFALSE;
  Vorlen::TINT32 m_iThrown = 0;
  Vorlen::TINT32 m_iClimbed = 0;
  Vorlen::TINT32 m_iEndPhase = 0;
  // Set when play starts: before it (lives 0) the game is not over.
  Vorlen::TBOOL m_bPlayStarted = TFALSE;
  Vorlen::TFLOAT m_fPlayClock = 0.0f;
  // Seconds since the time ran out (the clock is held at the limit); the
  // time-up alarm rings for the first.
  Vorlen::TFLOAT m_fTimeUpFor = 0.0f;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  Vorlen::TBOOL m_bLoaded = TFALSE;
  Vorlen::TBOOL m_bRenderArrows = TFALSE;
  // The thieves: waiting to be sent in, and in play.
  AUnit* m_apWaiting[NUM_THIEVES] = {};
  Vorlen::TINT32 m_iNumWaiting = 0;
  AUnit* m_apActive[NUM_THIEVES] = {};
  Vorlen::TINT32 m_iNumActive = 0;
  // The veggies by list, and the plots by kind.
  static constexpr Vorlen::TINT32 MAX_VEGGIES = AVeggiePatchDefenderData::MAX_LOCATORS * 4;
  AUnit** m_appVeggies[3] = {};
  Vorlen::TINT32 m_aiNumVeggies[3] = {};
  AModelInstance** m_ppSprouts = TNULL;
  Vorlen::TINT32 m_iNumSprouts = 0;
  FenceSection m_aSections[NUM_SECTIONS];
  AVeggiePatchGate m_aGates[NUM_SECTIONS];
  Vorlen::TINT32 m_aiOpening[NUM_SECTIONS] = {};
  Vorlen::TINT32 m_iNumOpening = 0;
  Vorlen::TINT32 m_iSpecialSection = -1;
  Vorlen::TVector4 m_avSniperPositions[AVeggiePatchDefenderRules::NUM_SNIPER_POSITIONS] = {};
  Vorlen::TVector4 m_avSniperFacings[AVeggiePatchDefenderRules::NUM_SNIPER_POSITIONS] = {};
  AGUI2MiniMap m_oMiniMap;
  AGUI2LifeHud m_oLives;
  AGUI2MilkAmmoBar m_oAmmoBar;
  // The milk bar next to the HUD's timer, on wood.
  Vorlen::T2GUIElement m_oTimerPanel;
  Vorlen::T2GUIRectangle m_oTimerWood;
  // The veggies left: wood, an icon and the count.
  Vorlen::T2GUIElement m_oVeggiePanel;
  Vorlen::T2GUIRectangle m_oVeggieWood;
  Vorlen::T2GUIRectangle m_oVeggieIcon;
  AGUI2TextBox m_oVeggieCount;
  // Shown while snipers are out.
  AGUI2ImagePopup m_oWaveWarning;
  Vorlen::TWCHAR m_wszPrompt[128] = {};
  AMilkPowerUpHelper m_oPowerUps;
  AInteractionPrompt m_oPrompt;
  Vorlen::TINT32 m_iPromptLines = 0;
  AModelInstance* m_apPromptArrows[2] = {};
  AModelInstance* m_pGate = TNULL;
  AModelInstance* m_pScarecrow = TNULL;
  ACollisionObjectMesh* m_pGateCollision = TNULL;
  ACollisionObjectMesh* m_pScarecrowCollision = TNULL;
  Vorlen::TINT32 m_iNumBoards = 0;
  ALaunchUnitAmmo m_oVeggieAmmo;
  AAnimatableObject* m_pSunglasses = TNULL;
  AGUI2TargetArrowGroup m_oTargetArrows;
  AGTAStyleCameraHelper::Tuning m_oSavedCamera = AGTAStyleCameraHelper::DEFAULT_TUNING;
  Vorlen::TBOOL m_bCameraSaved = TFALSE;
  // The sky of the morning's start and end, blended over the game.
  AGameTimeFX m_oSkyStart = {};
  AGameTimeFX m_oSkyEnd = {};
  AGameTimeFX m_oSkyBlend = {};
};
