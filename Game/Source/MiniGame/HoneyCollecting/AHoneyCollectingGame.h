// Honey collecting ("Honey"): one player in the woods sneaks between up to
// three beehives, scoops their honey by turning the stick in circles, hides
// from four patrolling bee swarms, swats off the ones that sting and leaves
// through one of the two exits. The jar full wins; the fifth sting loses.
//
// The rules that need no engine are plain functions
// (AHoneyCollectingGameRules.h); this state is their scene: the player,
// hives, hiding places, flower beds, swarms and their patrol lines, the
// collect display, the jar, the lives, the swat meter and the prompts.
#pragma once

#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2MilkAmmoBar.h"
#include "GUI/AGUI2MiniMap.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GUI/AGUI2TextBox.h"
#include "Helpers/AMilkPowerUpHelper.h"
#include "HUD/AGUI2NewPoolPower.h"
#include "HUD/AHoneyCollectHudElement.h"
#include "HUD/AHoneyCountHudElement.h"
#include "MiniGame/AMiniGameSplineFile.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/HoneyCollecting/AHoneyCollectingGameRules.h"
#include "Math/TMatrix44.h"
#include "Math/TVector2.h"
#include "Services/ABeeSwarmGame.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AAnimationBreakpointAttachment;
class ABeeSwarm;
class ACollisionObjectMesh;
class ACollisionObjectSimple;
class AInteriorArea;
class AInteriorNetwork;
class AModelInstance;
class APlayerSteer;
class ATerrainLocatorList;
class AUnitPlayer;

namespace Vorlen {
class TBitArray;
}

class AHoneyCollectingGame : public AMiniGameState, public AHoneyCollectHudOwner, public ABeeSwarmGame
{
  TDECLARE_CLASS(AHoneyCollectingGame, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 TERRAIN = 25;
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x40084;
  static constexpr Vorlen::TUINT32 HUD_MASK_SCOOPING = 0x60084;
  static constexpr Vorlen::TINT32 CUE_SCOOP_DONE = 182;
  static constexpr Vorlen::TINT32 CUE_SCOOP = 284;
  static constexpr Vorlen::TINT32 TEXT_ROYAL_JELLY = 553;
  static constexpr Vorlen::TINT32 TEXT_JAR_FULL = 554;
  static constexpr Vorlen::TINT32 TEXT_EXIT = 549;
  // The front of a hive: its scooping spot this far in front.
  static constexpr Vorlen::TFLOAT SCOOP_DISTANCE = 1.3f;
  // How far the cursor may leave the collect HUD's centre while scooping.
  static constexpr Vorlen::TFLOAT CURSOR_RADIUS = 70.0f;
  static constexpr Vorlen::TFLOAT HIDE_SPEED = 3.0f;
  static constexpr Vorlen::TFLOAT STAND_SPEED = 0.05f;
  // The walks end within 0.2 of their targets.
  static constexpr Vorlen::TFLOAT ARRIVED_SQ = 0.04f;

  struct Hive
  {
    AAnimatableObject* m_pFull = TNULL;
    AAnimatableObject* m_pEmpty = TNULL;
    AAnimatableObject* m_pBees = TNULL;
    ACollisionObjectSimple* m_pCollision = TNULL;
    Vorlen::TBitArray* m_pSegments = TNULL;
    ABeeSwarm* m_pGuard = TNULL;
    AHoneyHive m_oHoney;
    Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TVector4 m_vFacing = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    // The facing turned a quarter about the vertical.
    Vorlen::TVector4 m_vFront = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
    Vorlen::TINT32 m_iMapIcon = -1;
  };
  struct HidingPlace
  {
    AModelInstance* m_pModel = TNULL;
    ACollisionObjectMesh* m_pMesh = TNULL;
    Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    // The way out: the model's negated Y axis.
    Vorlen::TVector4 m_vFacing = Vorlen::TVector4(0.0f, 0.0f, -1.0f, 0.0f);
    Vorlen::TINT32 m_iMapIcon = -1;
  };
  struct FlowerBed
  {
    AModelInstance* m_pModel = TNULL;
    Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  };

  AHoneyCollectingGame();
  ~AHoneyCollectingGame() override;

  // The state's slots.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnPause() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The mini-game's slots.
  void OnPreStart() override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: honey scooped, lives, hidden (1 in a hiding place).
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;

  // A sector of the honeycomb was taken: its honey, in jar units.
  void AddHoneyToJar(Vorlen::TFLOAT a_fHoney) override;
  // What the swarms ask.
  Vorlen::TBOOL IsLost() const override { return m_bLost; }
  Vorlen::TBOOL IsPlayerHidden() const override { return m_bHidden; }
  void ResetStingInterval() override { m_fStingInterval = 0.0f; }

  // The player's modes (AHoneyCollectingGameModes.cpp).
  void StartCollecting();
  void StopCollecting(Vorlen::TBOOL a_bToIdle);
  void UpdatePrompt();
  void SetPrompt(Vorlen::TINT32 a_iText, Vorlen::TINT32 a_iId);

  // The hives, flower beds and hiding places of the locators, the player
  // in the first hiding place and the hives' guards (insertion runs it
  // with the terrain's locators).
  void SetUpWoods(const ATerrainLocatorList* a_pLocators);

  // The mini-map's icon types and the hiding places' icon colour.
  static constexpr Vorlen::TINT32 ICON_PLAYER = 4;
  static constexpr Vorlen::TINT32 ICON_SWARM = 7;
  static constexpr Vorlen::TINT32 ICON_HIDING_PLACE = 9;
  static constexpr Vorlen::TINT32 ICON_HIVE = 10;
  static constexpr Vorlen::TUINT32 HIDING_PLACE_COLOUR = 0xff3c96e0;
  static constexpr Vorlen::TFLOAT ICON_SCALE = 0.1f;
  // The view-cone icon stands this far ahead of its swarm.
  static constexpr Vorlen::TFLOAT CONE_ICON_AHEAD = 3.0f;
  static constexpr Vorlen::TINT32 MAP_ICONS = 50;
  static constexpr Vorlen::TFLOAT MAP_ZOOM = 0.51f;
  // The projectile pools and the milk's particles.
  static constexpr Vorlen::TINT32 SQUIRT_POOL = 25;
  static constexpr Vorlen::TINT32 SQUIRT_KIND = 0;
  static constexpr Vorlen::TINT32 UNIT_POOL = 10;
  static constexpr Vorlen::TINT32 UNIT_KIND = 2;

  // What the tests read.
  AGUI2MiniMap& GetMiniMap() { return m_oMiniMap; }
  Vorlen::TINT32 GetPlayerIcon() const { return m_iPlayerIcon; }
  Vorlen::TBOOL IsCameraMoving() const { return m_bCameraMoving; }
  Vorlen::TINT32 GetNumHives() const { return m_iNumHives; }
  Hive& GetHive(Vorlen::TINT32 a_iIndex) { return m_aHives[a_iIndex]; }
  Vorlen::TINT32 GetNumHidingPlaces() const { return m_iNumHidingPlaces; }
  Vorlen::TINT32 GetNumFlowerBeds() const { return m_iNumFlowerBeds; }
  ABeeSwarm* GetSwarm(Vorlen::TINT32 a_iIndex) const { return m_apSwarms[a_iIndex]; }
  AMiniGameSplineFile& GetPatrolLine(Vorlen::TINT32 a_iIndex) { return *m_apPatrolLines[a_iIndex]; }
  AUnitPlayer* GetPlayer() const { return m_pPlayer; }
  Vorlen::TBOOL IsCollecting() const { return m_bCollecting; }
  Vorlen::TBOOL IsWon() const { return m_bWon; }
  Vorlen::TBOOL IsLeavingHide() const { return m_bLeavingHide; }
  Vorlen::TBOOL IsWalkingToHive() const { return m_bWalkingToHive; }
  Vorlen::TBOOL IsWalkingAway() const { return m_bWalkingAway; }
  Vorlen::TINT32 GetHoneyCollected() const { return m_iHoneyCollected; }
  Vorlen::TINT32 GetCurrentHive() const { return m_iCurrentHive; }
  Vorlen::TINT32 GetContext() const { return m_iContext; }
  Vorlen::TINT32 GetPromptId() const { return m_iPromptId; }
  const AGUI2TextBox& GetPromptText() const { return m_oPromptText; }
  Vorlen::TINT32 GetStingingCount() const { return m_iStinging; }
  Vorlen::TINT32 GetLives() const { return m_iLives; }
  Vorlen::TFLOAT GetSwatMeter() const { return m_fSwatMeter; }
  AGUI2NewPoolPower* GetSwatMeterHud() const { return m_pSwatMeter; }
  Vorlen::TFLOAT GetStingTimer() const { return m_fStingTimer; }
  Vorlen::TFLOAT GetStingInterval() const { return m_fStingInterval; }
  Vorlen::TBOOL IsExitPromptShown() const { return m_bExitPromptShown; }
  AHoneyCollectHudElement& GetCollectHud() { return m_oCollectHud; }
  AHoneyCountHudElement& GetCountHud() { return m_oCountHud; }
  const Vorlen::TVector2& GetStick() const { return m_vStick; }
  // The hive the player is at (tests put him there without the walk).
  void SetCurrentHive(Vorlen::TINT32 a_iHive) { m_iCurrentHive = a_iHive; }
  AMilkPowerUpHelper& GetPowerUps() { return m_oPowerUps; }
  AGUI2MilkAmmoBar& GetAmmoBar() { return m_oAmmoBar; }
  AGUI2TargetArrowGroup& GetTargetArrows() { return m_oArrows; }
  Vorlen::TBOOL AreArrowsEnabled() const { return m_bArrowsEnabled; }
  // The player's "honey" set's breakpoint that puts the glob of honey on
  // the scoop; null when the set has none.
  AAnimationBreakpointAttachment* GetHoneyGlob() const { return m_pHoneyGlob; }

private:
  // Set-up and teardown (AHoneyCollectingGameSetup.cpp).
  void SetUpPlayer();
  void ScanLocators(const ATerrainLocatorList& a_rLocators);
  void AssignGuards();
  void AddHiveAt(const Vorlen::TMatrix44& a_rMatrix);
  void AddFlowerBed(const Vorlen::TMatrix44& a_rMatrix);
  void AddHidingPlace(const Vorlen::TMatrix44& a_rMatrix);
  void SetUpHives();
  void PlacePlayerInHiding();
  void CreateBeeSwarms();
  void CreateHud();
  void SetUpMiniMap();
  void AddSwarmIcons(ABeeSwarm* a_pSwarm, Vorlen::TINT32& a_riMapIcon, Vorlen::TINT32& a_riRangeIcon);
  void CreateTexts();
  void ShowPlayerAndSwarms(Vorlen::TBOOL a_bShown);
  void ShowPlayHud();
  AAnimatableObject* CreateObject(const char* a_szType);
  AModelInstance* CreateModel(const char* a_szName, const Vorlen::TMatrix44& a_rMatrix);
  void DestroyHivesAndPlaces();
  void UpdateExitPrompt();
  void ConnectLaunchers();
  void FindHoneyGlob();
  void CreateAmmoBar();
  // A milk hit: a patrol swarm hit scatters and becomes angry.
  static Vorlen::TBOOL OnLauncherHit(void* a_pCaller, void* a_pOwner, void* a_pData);

  // The world's frame (AHoneyCollectingGameFrame.cpp).
  void UpdateLauncher(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateHiveBees();
  Vorlen::TBOOL UpdateLost();
  void FillJar();
  void UpdateContext();
  void UpdateSwarms(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateHives();
  void UpdateRoyalText(Vorlen::TINT32 a_iHive);
  void UpdateMapIcons();
  void UpdateHiveCamera(Vorlen::TFLOAT a_fDeltaTime);
  // The current chase camera lets the player turn it or not.
  static void SetCameraUserTurn(Vorlen::TBOOL a_bAllowed);
  // The mouse cursor held near the collect HUD's centre while scooping, and
  // let go again.
  void PlaceCursor() const;
  static void ResetCursor();
  // The current camera helper follows the point (zero: its target again).
  static void SetCameraLookAt(const Vorlen::TVector4& a_rPoint);
  void SetHiveModel(Hive& a_rHive, Vorlen::TBOOL a_bFull);
  void SaveHoneyReplay();

  // The player's modes (AHoneyCollectingGameModes.cpp).
  void UpdateModes(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateScoop(Vorlen::TFLOAT a_fDeltaTime);
  void CompleteScoop();
  void UpdateWalkToHive(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateWalkAway(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateLeaveHide(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateHoneyArrow();
  void UpdateHiding(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateStung(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateFree();
  void UpdateStings(Vorlen::TFLOAT a_fDeltaTime);
  void Lose();
  void ResetCollectHud(Hive& a_rHive);

  // Commands (AHoneyCollectingGame.cpp).
  AHoneyCollectingRules::CommandState GetCommandState(Vorlen::TBOOL a_bPress) const;
  void Swat();
  void Interact(AHoneyCollectingRules::ACTION a_eAction);
  void LeaveGame();
  void WalkToHive();
  void Hide();
  void LeaveHide();

  // The player's body.
  AAnimatableObject* GetPlayerObject() const;
  Vorlen::TBOOL IsPlaying(const char* a_szAnimation) const;
  Vorlen::TBOOL IsQueuedOrPlaying(const char* a_szAnimation) const;
  void Queue(const char* a_szAnimation);
  void StopAnimation(const char* a_szAnimation);
  void KillAnimations();
  Vorlen::TBOOL IsAnimationSet(const char* a_szSet) const;
  void SetAnimationSet(const char* a_szSet);
  Vorlen::TVector4 GetPlayerPosition() const;
  Vorlen::TVector4 GetPlayerFacing() const;
  void PlacePlayer(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing);
  APlayerSteer* GetPlayerSteer() const;
  Vorlen::TINT32 GetSteerState() const;
  Vorlen::TFLOAT GetSteerSpeed() const;
  void SetSteerState(Vorlen::TINT32 a_iState);
  void SetAnimationControl(Vorlen::TBOOL a_bOn);
  void SetPlayerEnabled(Vorlen::TBOOL a_bEnabled);
  void SetPlayerInput(Vorlen::TBOOL a_bEnabled);
  void ShowRightHandObject(Vorlen::TBOOL a_bShown);
  void ReselectLauncher();
  // The active launcher aims (the target arrows follow its aim).
  Vorlen::TBOOL IsAimedLauncher() const;
  Vorlen::TFLOAT GetGroundHeight(const Vorlen::TVector4& a_rPosition) const;
  Vorlen::TINT32 SwarmState(Vorlen::TINT32 a_iSwarm) const;
  void SetSwarmState(Vorlen::TINT32 a_iSwarm, Vorlen::TINT32 a_iState);

  Vorlen::TFLOAT m_fPulseClock = 0.0f;
  Hive m_aHives[AHoneyCollectingRules::MAX_HIVES];
  Vorlen::TINT32 m_iNumHives = 0;
  ABeeSwarm* m_apSwarms[AHoneyCollectingRules::NUM_SWARMS] = {};
  AMiniGameSplineFile* m_apPatrolLines[AHoneyCollectingRules::NUM_SWARMS] = {};
  AInteriorNetwork* m_pNetwork = TNULL;
  HidingPlace m_aHidingPlaces[AHoneyCollectingRules::MAX_HIDING_PLACES];
  Vorlen::TINT32 m_iNumHidingPlaces = 0;
  FlowerBed m_aFlowerBeds[AHoneyCollectingRules::MAX_FLOWER_BEDS];
  Vorlen::TINT32 m_iNumFlowerBeds = 0;
  AUnitPlayer* m_pPlayer = TNULL;
  AAnimatableObject* m_pAccessory = TNULL;
  AModelInstance* m_pHoneyArrow = TNULL;
  AHoneyCollectHudElement m_oCollectHud;
  // The collect HUD's centre, where the cursor goes while scooping.
  Vorlen::TVector2 m_vCursorHome = Vorlen::TVector2(0.0f, 0.0f);
  AHoneyCountHudElement m_oCountHud;
  AGUI2LifeHud m_oLivesHud;
  AGUI2MiniMap m_oMiniMap;
  Vorlen::TINT32 m_iPlayerIcon = -1;
  AGUI2TargetArrowGroup m_oArrows;
  Vorlen::TBOOL m_bArrowsEnabled = TFALSE;
  AMilkPowerUpHelper m_oPowerUps;
  AGUI2MilkAmmoBar m_oAmmoBar;
  Vorlen::TBOOL m_bCameraMoving = TFALSE;
  AGUI2NewPoolPower* m_pSwatMeter = TNULL;
  Vorlen::TGenericListener m_aLauncherListeners[2];
  AGUI2TextBox m_oRoyalText;
  AGUI2TextBox m_oJarFullText;
  AGUI2TextBox m_oPromptText;
  Vorlen::TWCHAR m_awszExitPrompt[128] = {};
  Vorlen::TBOOL m_bCollecting = TFALSE;
  Vorlen::TINT32 m_iHoneyCollected = 0;
  Vorlen::TINT32 m_iCurrentHive = -1;
  Vorlen::TINT32 m_iStinging = 0;
  Vorlen::TINT32 m_iAngry = 0;
  Vorlen::TINT32 m_iAttacking = 0;
  Vorlen::TBOOL m_bWalkingToHive = TFALSE;
  Vorlen::TBOOL m_bWalkingAway = TFALSE;
  Vorlen::TBOOL m_bHidden = TFALSE;
  Vorlen::TBOOL m_bLeavingHide = TFALSE;
  Vorlen::TVector4 m_vWalkTarget = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vWalkDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Vorlen::TINT32 m_iContext = 0;
  Vorlen::TINT32 m_iPromptId = 0;
  Vorlen::TINT32 m_iScoopCue = -1;
  Vorlen::TBOOL m_bLost = TFALSE;
  Vorlen::TBOOL m_bWon = TFALSE;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  Vorlen::TINT32 m_iScoopStartSegments = 0;
  Vorlen::TINT32 m_iScoopStartHoney = 0;
  AAnimationBreakpointAttachment* m_pHoneyGlob = TNULL;
  Vorlen::TINT32 m_iNearestHidingPlace = -1;
  Vorlen::TFLOAT m_fStingInterval = 0.0f;
  Vorlen::TFLOAT m_fStingTimer = 0.0f;
  Vorlen::TBOOL m_bExitPromptShown = TFALSE;
  const AInteriorArea* m_pLastArea = TNULL;
  Vorlen::TINT32 m_iLives = AHoneyCollectingRules::LIVES;
  Vorlen::TINT32 m_iHivesEmptied = 0;
  Vorlen::TBOOL m_bRoyalJellyTaken = TFALSE;
  Vorlen::TVector4 m_vHideExitPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vHideExitDirection = Vorlen::TVector4(0.0f, 0.0f, -1.0f, 1.0f);
  Vorlen::TVector2 m_vStick = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TVector2 m_vPad = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TVector2 m_vPreviousPad = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TVector2 m_vSmoothPad = Vorlen::TVector2(0.0f, 0.0f);
  // The "Move" smoothing, the game's own (not shared between runs).
  Vorlen::TFLOAT m_fMoveSmoothX = 0.0f;
  Vorlen::TFLOAT m_fMoveSmoothY = 0.0f;
  Vorlen::TFLOAT m_fSwatMeter = 0.0f;
  Vorlen::TBOOL m_bSwatMeterShown = TFALSE;
  Vorlen::TFLOAT m_fMusicLayer = 0.0f;
  Vorlen::TPString8 m_strAnimationSet;
  // The steer's state while the player has no player steer.
  Vorlen::TINT32 m_iSteerState = 1;
};
