// The car chase ("Joy_Ride"): one player drives a car along a track. By
// the level: a race against a rival with cops in pursuit (0 to 3), follow
// three kids on bikes at the right distance (4, and the story level 7), an
// escape from the cops (5) or a coin run against the clock (6). After the
// results the next run starts in the same scene.
//
// The rules are plain functions over the game's record (ACarChaseGame.h);
// this state is their scene: the cars and their steers, the kids, the
// coins, road blocks and barriers, the HUD, the sounds and the camera.
#pragma once

#include "GUI/AGUI2DirectionArrow.h"
#include "GUI/AGUI2FadingText.h"
#include "GUI/AGUI2MiniMap.h"
#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2Speedometer.h"
#include "GUI/AGUI2Timer.h"
#include "FX/AGameTimeFX.h"
#include "File/TKVZ.h"
#include "Helpers/ACarChaseInstancePool.h"
#include "HUD/ARacePlacingHudElement.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/CarChase/ACarChaseData.h"
#include "MiniGame/CarChase/ACarChaseGame.h"
#include "MiniGame/CarChase/ACarChaseRules.h"
#include "GUI/T2GUIRectangle.h"

class AAnimatableObject;
class ACollisionObjectMesh;
class AKidBikeSteer;
class ARacingCarSteer;
class ATerrainLocatorList;
class AUnit;
class AUnitCarChaseCar;

class ACarChaseMiniGameState : public AMiniGameState, public ACarChaseWorld
{
  TDECLARE_CLASS(ACarChaseMiniGameState, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 TERRAIN = 34;
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x3800012;
  static constexpr Vorlen::TFLOAT END_TIME = 5.0f;
  // How long the message line holds a locale text before it fades.
  static constexpr Vorlen::TFLOAT MESSAGE_HOLD = 1.0f;
  static constexpr Vorlen::TFLOAT PRE_START_FOV = 1.3962634f;
  static constexpr Vorlen::TFLOAT CLIP_RAISE = 500.0f;
  static constexpr Vorlen::TFLOAT NEAR_CLIP = 0.5f;
  static constexpr Vorlen::TFLOAT DISTANCE_RAISE = 100.0f;
  static constexpr Vorlen::TINT32 TEXT_COINS = 274;
  static constexpr Vorlen::TINT32 CUE_HORN = 408;
  static constexpr Vorlen::TINT32 CUE_HORN_CHASED = 438;
  static constexpr Vorlen::TINT32 CUE_ENGINE = 384;
  static constexpr Vorlen::TINT32 CUE_ENGINE_CHASED = 439;
  static constexpr Vorlen::TINT32 NUM_KID_TYPES = ACarChaseGame::NUM_KIDS;
  // The engine value the cops' and the rival's vehicles start from.
  static constexpr Vorlen::TFLOAT AI_ENGINE_SPEED = 12000.0f;
  // Set in both flag words of the player's vehicle in the kids' run.
  static constexpr Vorlen::TUINT32 KIDS_RUN_VEHICLE_FLAG = 4;
  // The kids' intro, loaded in level 4, and where it plays.
  static constexpr const char* KIDS_INTRO_FILE = "SSFTK_FollowTheKids.tso";
  static constexpr const char* KIDS_INTRO = "SSFTK_FollowTheKids";
  static constexpr Vorlen::TINT32 KIDS_INTRO_SECTION = 10;
  inline static const Vorlen::TVector4 KIDS_INTRO_OFFSET = Vorlen::TVector4(-700.0f, 1400.0f, 0.0f, 1.0f);
  // The cars' environment map; materials named with these keep their own
  // look.
  static constexpr const char* CAR_ENVIRONMENT_MAP = "Particles\\envmap_small_night.tga";
  // The story's finale (raw level 7, or level 4 at act 3, tier 11 of the
  // story) moves on to this scripted sequence when won.
  static constexpr Vorlen::TINT32 STORY_SEQUENCE = 7;
  static constexpr Vorlen::TINT32 STORY_ACT = 3;
  static constexpr Vorlen::TINT32 STORY_TIER = 11;

  ACarChaseMiniGameState();
  ~ACarChaseMiniGameState() override;
  // After the party's results this game plays its round again itself.
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return TTRUE; }
  // Its fourth variant shows itself at once after "Play Again".
  Vorlen::TBOOL ClearsFadeOnPlayAgain() const override;
  Vorlen::TBOOL FollowsACar() const override { return TTRUE; }

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnPause() override;
  // The skid marks.
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  // The shaders drawn so far, when the overlay pass asks for it.
  void OnRenderOverlay(Vorlen::TFLOAT a_fDeltaTime) override;
  // The mini-game's slots.
  void Pause() override;
  void PlayLoseSequence() override;
  void PlayWinSequence() override;
  void OnPreStart() override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdatePreStart(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnStartHudFinished() override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: place (0 before the finish), coins, lives.
  void GetPlayFacts(PlayFacts& a_rFacts) override;

  // The next run: track, cars, kids, coins, HUD and counters.
  void StartRun();

  ACarChaseGame& GetGame() { return m_oGame; }
  const ACarChaseData::Tuning& GetTuning() const { return m_oTuning; }
  AUnitCarChaseCar* GetCar(Vorlen::TINT32 a_iSlot) const { return a_iSlot >= 0 && a_iSlot < ACarChaseGame::NUM_CARS ? m_apCars[a_iSlot] : TNULL; }
  AUnit* GetKid(Vorlen::TINT32 a_iKid) const { return a_iKid >= 0 && a_iKid < ACarChaseGame::NUM_KIDS ? m_apKids[a_iKid] : TNULL; }
  AAnimatableObject* GetCoin(Vorlen::TINT32 a_iCoin) const { return a_iCoin >= 0 && a_iCoin < ACarChaseGame::NUM_COINS ? m_apCoins[a_iCoin] : TNULL; }
  AAnimatableObject* GetRoadBlock(Vorlen::TINT32 a_iBlock) const { return a_iBlock >= 0 && a_iBlock < ACarChaseRules::MAX_ROAD_BLOCKS ? m_apRoadBlocks[a_iBlock] : TNULL; }
  Vorlen::TINT32 GetNumRoadBlocks() const { return m_iNumRoadBlocks; }
  // The collision of a road block, a barrier and the finish line.
  ACollisionObjectMesh* GetRoadBlockCollision(Vorlen::TINT32 a_iBlock) const
  {
    return a_iBlock >= 0 && a_iBlock < ACarChaseRules::MAX_ROAD_BLOCKS ? m_apRoadBlockCollisions[a_iBlock] : TNULL;
  }
  ACollisionObjectMesh* GetBarrierCollision(Vorlen::TINT32 a_iBarrier) const
  {
    return a_iBarrier >= 0 && a_iBarrier < ACarChaseRules::NUM_BARRIERS ? m_apBarrierCollisions[a_iBarrier] : TNULL;
  }
  ACollisionObjectMesh* GetFinishCollision() const { return m_pFinishCollision; }
  AAnimatableObject* GetFinishLine() const { return m_pFinishLine; }
  // The finish line's model is drawn in the locators' space: it takes the
  // list's transform (stays put without a list) and its mesh follows.
  void PlaceFinishLine(ATerrainLocatorList* a_pList);
  Vorlen::TBOOL IsHotLapLoaded() const { return m_bHotLapLoaded; }
  // The runs started since insertion.
  Vorlen::TINT32 GetNumRuns() const { return m_iNumRuns; }
  Vorlen::TBOOL HasResultChild() const;
  ARacePlacingHudElement& GetPlacingHud() { return m_oPlacingHud; }
  AGUI2Speedometer& GetSpeedometer() { return m_oSpeedometer; }
  AGUI2FadingText& GetMessage() { return m_oMessage; }
  AGUI2LifeHud& GetLivesHud() { return m_oLivesHud; }
  AGUI2MiniMap& GetMiniMap() { return m_oMiniMap; }

  // The scene the rules act on.
  void ShowMessage(Vorlen::TINT32 a_iText) override;
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL IsCuePlaying(Vorlen::TINT32 a_iHandle) override;
  void StopCue(Vorlen::TINT32 a_iHandle) override;
  void MoveCue(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TVector4 GetCameraPosition() override;
  Vorlen::TBOOL CollideRay(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength,
                           Vorlen::TFLOAT& a_rfDistance) override;
  void TeleportCar(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  void SetCarVelocity(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rVelocity) override;
  void ShowCar(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bShown) override;
  void ShowCarIcon(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bShown) override;
  void SetSiren(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bOn) override;
  void SettleCar(Vorlen::TINT32 a_iSlot) override;
  void ShowLightIcon(Vorlen::TBOOL a_bShown) override;
  void LoseLife() override;
  void CollectCoin(Vorlen::TINT32 a_iCoin) override;
  void ShowCoinIcon(Vorlen::TINT32 a_iCoin, Vorlen::TBOOL a_bShown) override;
  Vorlen::TBOOL IsCoinVisible(Vorlen::TINT32 a_iCoin) override;
  void TurnCoin(Vorlen::TINT32 a_iCoin, Vorlen::TFLOAT a_fAngle) override;
  void SetKidSpeed(Vorlen::TINT32 a_iKid, Vorlen::TFLOAT a_fSpeed) override;

private:
  // Set-up and teardown (ACarChaseMiniGameStateSetup.cpp).
  void SaveView();
  void AttachChaseCamera();
  void RestoreView();
  void ForgetScene();
  AUnitCarChaseCar* SpawnCar(Vorlen::TINT32 a_iSlot, Vorlen::TINT32 a_iRole);
  void SpawnKids();
  AAnimatableObject* CreateObject(const char* a_szType);
  // A collision mesh over the object's model, released with the scene
  // before the object.
  ACollisionObjectMesh* CreateCollision(AAnimatableObject* a_pObject);
  // The mesh follows its object after a move.
  static void RefreshCollision(ACollisionObjectMesh* a_pCollision);
  // Opacity on, the environment map on the car's materials; an AI car
  // without high-detail lighting.
  static void SetUpCarLook(AUnitCarChaseCar* a_pCar, Vorlen::TBOOL a_bAICar);
  void LoadKidsIntro();
  // Every skid mark of the last run goes.
  static void ClearSkidMarks();
  // The pad's rumble waits while another state is on top.
  static void PauseRumble(Vorlen::TBOOL a_bPaused);
  void CreateSceneObjects();
  void LoadTrack();
  void PlaceRoadBlocks();
  void PlaceReverseRoadBlock();
  void PlacePlayer();
  void PlaceCops();
  void PlaceRival();
  void PlaceKids();
  void MarkKidsRunVehicle();
  void PlaceCoins();
  // A coin object, destroyed with its shadow.
  AAnimatableObject* CreateCoin();
  void ResetCounters();
  void GetStartPosition(const char* a_szLocator, Vorlen::TBOOL a_bReverse, Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection) const;
  void PlaceCar(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  // The record of the cars and kids from the scene, and back.
  void ReadScene();
  void WriteScene();
  // The flow (ACarChaseMiniGameState.cpp).
  Vorlen::TBOOL DriveCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbHandled);
  void DriveCar(Vorlen::TINT32 a_iSlot, Vorlen::TINT32 a_iDrive, Vorlen::TINT32 a_iSteering, Vorlen::TFLOAT a_fAmount, Vorlen::TBOOL a_bPlayer);
  void RunFrame(Vorlen::TFLOAT a_fDeltaTime);
  void EaseOffReleasedPedals();
  void EndRun();
  void UpdateEnding(Vorlen::TFLOAT a_fDeltaTime);
  void EndGame();
  Vorlen::TBOOL IsStoryFinale() const;
  // The collision manager's per-frame update of its objects.
  static void SetCollisionObjectUpdate(Vorlen::TBOOL a_bEnabled);
  static void EndKidsIntroSection();
  // The terrain around the player's start, the load screen up while it
  // loads.
  void LoadTerrainAtStart();
  void OrbitEndCamera(Vorlen::TFLOAT a_fDeltaTime);
  void PlacePreStartCamera(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateChaseCamera(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateVoiceCues(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateVoiceCue(Vorlen::TINT32& a_riCue, Vorlen::TFLOAT& a_rfTimer, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iSecond, Vorlen::TFLOAT a_fWait,
                      Vorlen::TFLOAT a_fDeltaTime);
  // Shows or hides a kid's unit.
  static void ShowKid(AUnit* a_pKid, Vorlen::TBOOL a_bShown);
  // Turns the object about its local Z axis.
  static void TurnObject(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fAngle);
  // The HUD (ACarChaseMiniGameStateHud.cpp).
  void CreateHud();
  void RemoveHud();
  void UpdateHud(Vorlen::TFLOAT a_fDeltaTime);
  void SetHudVisible(Vorlen::TBOOL a_bVisible);
  void ShowPlacing(Vorlen::TINT32 a_iText);
  void BuildMiniMap();
  void AddCarIcons();

  ACarChaseGame m_oGame;
  ACarChaseData::Tuning m_oTuning;
  // The copy of "CARLIGHT" in use while the state lives.
  AGameTimeFX m_oLight = {};
  AUnitCarChaseCar* m_apCars[ACarChaseGame::NUM_CARS] = {};
  ARacingCarSteer* m_apCarSteers[ACarChaseGame::NUM_CARS] = {};
  AUnit* m_apKids[ACarChaseGame::NUM_KIDS] = {};
  AKidBikeSteer* m_apKidSteers[ACarChaseGame::NUM_KIDS] = {};
  AAnimatableObject* m_apCoins[ACarChaseGame::NUM_COINS] = {};
  AAnimatableObject* m_apRoadBlocks[ACarChaseRules::MAX_ROAD_BLOCKS] = {};
  AAnimatableObject* m_apBarriers[ACarChaseRules::NUM_BARRIERS] = {};
  AAnimatableObject* m_pFinishLine = TNULL;
  ACollisionObjectMesh* m_apRoadBlockCollisions[ACarChaseRules::MAX_ROAD_BLOCKS] = {};
  ACollisionObjectMesh* m_apBarrierCollisions[ACarChaseRules::NUM_BARRIERS] = {};
  ACollisionObjectMesh* m_pFinishCollision = TNULL;
  AAnimatableObject* m_pStar = TNULL;
  Vorlen::TINT32 m_iNumRoadBlocks = 0;
  Vorlen::TKVZ m_oTrackFile;
  Vorlen::TBOOL m_bTrackFileLoaded = TFALSE;
  Vorlen::TBOOL m_bHotLapLoaded = TFALSE;
  ACarChaseInstancePool m_oDynamicInstances;
  // What insertion changed, restored on removal.
  Vorlen::TBOOL m_bViewSaved = TFALSE;
  Vorlen::TFLOAT m_afSavedInstanceDistances[3] = {};
  Vorlen::TFLOAT m_afSavedTreeDistances[3] = {};
  // The player's commands.
  Vorlen::TINT32 m_iDriveCommand = 0;
  Vorlen::TINT32 m_iSteerCommand = 0;
  Vorlen::TFLOAT m_fAnalogSteer = 0.0f;
  // A command ramped the pedals since the last frame.
  Vorlen::TBOOL m_bPedalsEased = TFALSE;
  // The run.
  Vorlen::TBOOL m_bRunActive = TFALSE;
  Vorlen::TINT32 m_iNumRuns = 0;
  Vorlen::TBOOL m_bStartEngines = TTRUE;
  Vorlen::TBOOL m_bPreStartPending = TTRUE;
  Vorlen::TFLOAT m_fEndTimer = 0.0f;
  Vorlen::TINT32 m_iLastGear = 0;
  Vorlen::TFLOAT m_fGearCameraTimer = 0.0f;
  Vorlen::TINT32 m_iHornCue = -1;
  Vorlen::TINT32 m_iAmbientCue = -1;
  Vorlen::TFLOAT m_fAmbientCueTimer = 0.0f;
  Vorlen::TFLOAT m_fKidsCueTimer = 0.0f;
  Vorlen::TFLOAT m_fPreStartFov = PRE_START_FOV;
  Vorlen::TVector4 m_vSavedCameraPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vSavedCameraDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  // The HUD.
  AGUI2Timer m_oTimer;
  AGUI2Speedometer m_oSpeedometer;
  AGUI2DirectionArrow m_oDirectionArrow;
  AGUI2FadingText m_oMessage;
  AGUI2LifeHud m_oLivesHud;
  ARacePlacingHudElement m_oPlacingHud;
  Vorlen::T2GUIElement m_oLightIconHolder;
  Vorlen::T2GUIRectangle m_oLightIcon;
  AGUI2MiniMap m_oMiniMap;
  Vorlen::TINT32 m_iTargetIcon = -1;
  Vorlen::TINT32 m_aiCoinIcons[ACarChaseGame::NUM_COINS] = {};
  Vorlen::TBOOL m_bMiniMapAdded = TFALSE;
  Vorlen::TBOOL m_bHudCreated = TFALSE;
  Vorlen::TBOOL m_bPlacingAdded = TFALSE;
  Vorlen::TWCHAR m_wszMessage[50] = {};
};
