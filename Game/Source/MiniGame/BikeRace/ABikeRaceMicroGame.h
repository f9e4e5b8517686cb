// The bike race: the player rides a bike around a closed track against up
// to three computer rivals for a fixed number of laps, picking up coins and
// chilli berries; falling off or sinking costs time, not the race. The
// player wins by finishing the last lap before any rival.
//
// The rules are plain functions over the race's record (ABikeRaceGame.h);
// this state is their scene: the track's models, the bikers' units and
// steers, the pickups, the HUD, the camera and the end.
#pragma once

#include "Cameras/ABikePhysicsCameraHelper.h"
#include "GUI/AGUI2AnythingPopup.h"
#include "GUI/AGUI2TextBox.h"
#include "HUD/ARacePlacingHudElement.h"
#include "HUD/ASimMiniMap.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/BikeRace/ABikeRaceGame.h"

class AAnimatableObject;
class ABikeSteer;
class AFade;
class AModelInstance;
class ATerrainLocatorList;
class AUnit;

// The race announces its rivals to the bike camera while it lives.
class ABikeRaceMicroGame : public AMiniGameState, public ABikeCameraRivals, public ABikeRaceWorld
{
  TDECLARE_CLASS(ABikeRaceMicroGame, AMiniGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_BIKE_RACE; }
  static constexpr Vorlen::TINT32 MAX_RIVALS = ABikeRaceGame::MAX_RIVALS;
  static constexpr Vorlen::TINT32 MAX_BIKERS = ABikeRaceGame::MAX_BIKERS;
  static constexpr Vorlen::TINT32 MAX_WAYPOINTS = ABikeRaceTrack::MAX_WAYPOINTS;
  static constexpr Vorlen::TINT32 MAX_COINS = 240;
  static constexpr Vorlen::TINT32 MAX_JUMPS = 32;
  static constexpr Vorlen::TINT32 MAX_BERRIES = 16;
  static constexpr Vorlen::TINT32 MAX_SPECTATORS = 50;
  // Spectators show within this distance of the player; a spectator with
  // nothing to play cheers ("win") when the roll falls below the chance,
  // else plays "idle".
  static constexpr Vorlen::TFLOAT SPECTATOR_RANGE = 35.0f;
  static constexpr Vorlen::TFLOAT SPECTATOR_CHEER_CHANCE = 0.05f;
  static constexpr Vorlen::TINT32 SEGMENT_SIZE = ABikeRaceTrack::SEGMENT_SIZE;
  static constexpr Vorlen::TINT32 NUM_TRACKS = 6;
  static constexpr Vorlen::TINT32 HIGHSCORE_TABLE = 70;
  static constexpr Vorlen::TINT32 LOCALE_LAP = 526;
  // The lap counter's text, terminator included.
  static constexpr Vorlen::TINT32 LAP_TEXT_SIZE = 16;
  static constexpr Vorlen::TINT32 LOCALE_WRONG_WAY = 1044;
  // The rivals' model lighting bits and their bodies' collision flags.
  static constexpr Vorlen::TINT32 RIVAL_MODEL_FLAGS = 64;
  static constexpr Vorlen::TUINT32 RIVAL_COLLISION_FLAGS = 128;
  // A catch-up move is seen when the rival's bounds, this much larger,
  // would be in view at the new place.
  static constexpr Vorlen::TFLOAT RIVAL_VIEW_SCALE = 1.5f;
  // The blob shadow's square size under a ground coin or a berry.
  static constexpr Vorlen::TFLOAT PICKUP_SHADOW_SIZE = 0.5f;
  // The player panel shows in the race under this mask.
  static constexpr Vorlen::TUINT32 MAIN_HUD_MASK = 0x1012;
  static constexpr Vorlen::TFLOAT END_TIME = 3.0f;
  static constexpr Vorlen::TINT32 BERRY_CUE = 195;
  static constexpr const char* MUSIC_STREAM = "BikeRace";
  typedef ABikeRaceBiker Biker;
  typedef ABikeRaceRival RivalState;

  struct TrackInfo
  {
    const char* m_szName;
    const char* m_szNetwork;
    Vorlen::TINT32 m_iLaps;
    Vorlen::TINT32 m_iRivals;
    Vorlen::TINT32 m_aiRiderVariants[MAX_RIVALS];
    // 0 to 3: "bike1" to "bike4"; any other "bike5".
    Vorlen::TINT32 m_aiBikeTypes[MAX_RIVALS];
  };
  static const TrackInfo ms_aTracks[NUM_TRACKS];
  // The track of a level index: above the last, the first.
  static Vorlen::TINT32 GetTrackIndex(Vorlen::TINT32 a_iLevel) { return a_iLevel >= 0 && a_iLevel < NUM_TRACKS ? a_iLevel : 0; }
  // The last two tracks have the overpass barriers; the fourth level has
  // the charity actors.
  static Vorlen::TBOOL HasOverpassBarriers(Vorlen::TINT32 a_iLevel) { return GetTrackIndex(a_iLevel) > 3; }
  static Vorlen::TBOOL HasCharityActors(Vorlen::TINT32 a_iLevel) { return a_iLevel == 3; }
  // The position of the network's goal of that name (an AInteriorNetwork);
  // false when the network has no such goal, or its position is unknown.
  static Vorlen::TBOOL FindNetworkGoal(void* a_pNetwork, const char* a_szName, Vorlen::TVector4& a_rOut);
  // The track from the terrain's locators (the network's goals, an
  // AInteriorNetwork, serve without "wp_000"): its waypoints and its
  // finish line (the locator's own transform).
  static void ReadTrack(ABikeRaceTrack& a_rTrack, const ATerrainLocatorList* a_pList, void* a_pNetwork);
  // The spectator the list's locator at the index stands for: its object
  // type, place and facing; false for any other locator.
  static Vorlen::TBOOL ReadSpectator(const ATerrainLocatorList& a_rList, Vorlen::TINT32 a_iLocator, const char*& a_rszType,
                                     Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection);
  // The intro sequence, loaded on insertion and placed at the finish line.
  static constexpr const char* INTRO_FILE = "ssbr_main.tso";
  static constexpr const char* INTRO_SEQUENCE = "SSBR_Main";
  // The finish line's locator; the intro stands this far back along its X.
  static constexpr const char* FINISH_LINE = "bikefinishline";
  static constexpr Vorlen::TFLOAT FINISH_LINE_BACK = 3.5f;

  ABikeRaceMicroGame();
  ~ABikeRaceMicroGame() override;

  // The rivals' units (bikers 1 to 3).
  Vorlen::TINT32 GetNumRivals() const override { return m_iNumRivals; }
  AUnit* GetRivalUnit(Vorlen::TINT32 a_iRival) const override
  {
    return a_iRival >= 0 && a_iRival < m_iNumRivals ? m_apRivalUnits[a_iRival] : TNULL;
  }
  const Biker& GetBiker(Vorlen::TINT32 a_iBiker) const { return m_oGame.m_aBikers[a_iBiker]; }
  Vorlen::TINT32 GetNumWaypoints() const { return m_oGame.m_oTrack.m_iCount; }
  const Vorlen::TVector4* GetWaypoints() const { return m_oGame.m_oTrack.m_avWaypoints; }
  ABikeRaceGame& GetGame() { return m_oGame; }
  const TrackInfo& GetTrack() const { return *m_pTrack; }
  Vorlen::TINT32 GetNumCoins() const { return m_iNumCoins; }
  Vorlen::TINT32 GetNumBerries() const { return m_iNumBerries; }
  Vorlen::TINT32 GetNumJumps() override { return m_iNumJumps; }
  Vorlen::TINT32 GetNumSpectators() const { return m_iNumSpectators; }
  AAnimatableObject* GetSpectator(Vorlen::TINT32 a_iSpectator) const
  {
    return a_iSpectator >= 0 && a_iSpectator < m_iNumSpectators ? m_apSpectators[a_iSpectator] : TNULL;
  }

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnPause() override;
  // The mini-game's slots.
  void OnStart() override;
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override { return m_oGame.m_bGameOver; }
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdatePreStart(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The place the HUD shows (0 first), kept from the finish on.
  Vorlen::TINT32 GetShownPlace();
  // The play facts: laps ridden, place (1 first), coins taken.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;

  // The scene the rules act on.
  Vorlen::TBOOL HasBike(Vorlen::TINT32 a_iBiker) override { return GetBikerSteer(a_iBiker) != TNULL; }
  Vorlen::TVector4 GetPosition(Vorlen::TINT32 a_iBiker) override;
  Vorlen::TVector4 GetVelocity(Vorlen::TINT32 a_iBiker) override;
  Vorlen::TVector4 GetForward(Vorlen::TINT32 a_iBiker) override;
  Vorlen::TFLOAT GetSpeed(Vorlen::TINT32 a_iBiker) override;
  Vorlen::TFLOAT GetLowSpeed(Vorlen::TINT32 a_iBiker) override;
  Vorlen::TFLOAT GetHighSpeed(Vorlen::TINT32 a_iBiker) override;
  Vorlen::TFLOAT GetTopSpeed(Vorlen::TINT32 a_iBiker) override { return GetHighSpeed(a_iBiker); }
  Vorlen::TBOOL IsSeeking(Vorlen::TINT32 a_iBiker) override;
  void SetSeekTarget(Vorlen::TINT32 a_iBiker, const Vorlen::TVector4& a_rTarget) override;
  void SetThrottleOverride(Vorlen::TINT32 a_iBiker, Vorlen::TFLOAT a_fThrottle) override;
  Vorlen::TFLOAT GetBoost(Vorlen::TINT32 a_iBiker) override;
  void SetBoost(Vorlen::TINT32 a_iBiker, Vorlen::TFLOAT a_fBoost) override;
  void Jump(Vorlen::TINT32 a_iBiker) override;
  void StopRiding(Vorlen::TINT32 a_iBiker, Vorlen::TBOOL a_bHold) override;
  void PutAt(Vorlen::TINT32 a_iBiker, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  Vorlen::TBOOL IsMoveBlocked(Vorlen::TINT32 a_iBiker) override;
  Vorlen::TBOOL IsOnScreen(Vorlen::TINT32 a_iBiker, const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL HasTerrainAt(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TVector4 AlignToGround(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) override;
  Vorlen::TINT32 PlayTaunt(Vorlen::TINT32 a_iBiker, Vorlen::TINT32 a_iCue) override;
  Vorlen::TMatrix44 GetJump(Vorlen::TINT32 a_iJump) override;

protected:
  AUnit* GetBikerUnit(Vorlen::TINT32 a_iBiker) const;
  ABikeSteer* GetBikerSteer(Vorlen::TINT32 a_iBiker) const;
  void SetBikersVisible(Vorlen::TBOOL a_bVisible);
  static void ShowUnit(AUnit* a_pUnit, Vorlen::TBOOL a_bVisible);
  static void SetAnimControllersDisabled(AUnit* a_pUnit, Vorlen::TBOOL a_bDisabled);

  // Set-up and teardown (ABikeRaceMicroGameSetup.cpp).
  void LoadTrackWorld();
  AModelInstance* AddTrackModel(const char* a_szModel, const Vorlen::TMatrix44& a_rTransform, Vorlen::TBOOL a_bCollision);
  void SetUpPlayerSet();
  static void SetBikerSlot(Vorlen::TINT32 a_iBiker, AUnit* a_pUnit);
  void SpawnPlayer();
  void SpawnRivals();
  void SetupTrack();
  void PlaceBikers();
  void PlaceBikerAtStart(Vorlen::TINT32 a_iBiker);
  void PlacePickups();
  void LoadIntro();
  void PlaceCharityActorsAtTrack();
  void AddPickup(Vorlen::TINT32 a_eKind, const Vorlen::TVector4& a_rPosition);
  void RemovePickupShadows();
  // The HUD, the pickups, falls and sunk bikes (ABikeRaceMicroGameHud.cpp).
  void SetUpHud();
  // The mini-map centres on the player's biker (the rider once mounted).
  void FollowOnMiniMap();
  void TearDownHud();
  void UpdateHUD(Vorlen::TFLOAT a_fDeltaTime);
  // The lap counter: the lap of the race's laps.
  void ShowLap(Vorlen::TINT32 a_iLap);
  void UpdatePickups(Vorlen::TFLOAT a_fDeltaTime);
  void UpdatePlayerFall(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSunkBikes();
  void UpdateSunkBike(Vorlen::TINT32 a_iBiker);
  // A fade to black (kept as the fade in progress) or back from it.
  void StartFade(Vorlen::TBOOL a_bToBlack);
  Vorlen::TBOOL IsFadeRunning() const;
  void RespawnPlayer();
  // The spectators (ABikeRaceMicroGameSpectators.cpp): placed at their
  // locators, shown near the player, every shown one playing an animation.
  void PlaceSpectators();
  void UpdateSpectators();
  void SpectatorsPlay(const char* a_szAnimation);
  Vorlen::TBOOL IsSpectatorShown(Vorlen::TINT32 a_iSpectator) const;
  // Shown spectators reacting to the player's fall (queued or playing).
  Vorlen::TINT32 CountSpectatorsPlaying(const char* a_szAnimation) const;
  void ReleaseSpectators();
  // A roll in [0, 1).
  virtual Vorlen::TFLOAT RandomFloat();

  struct Coin
  {
    AAnimatableObject* m_pObject;
    Vorlen::TVector4 m_vPosition;
    Vorlen::TINT32 m_iState;  // 0 ground unplaced, 1 ground, 2 air, 3 taken
  };
  struct Berry
  {
    AAnimatableObject* m_pObject;
    Vorlen::TVector4 m_vHome;
    Vorlen::TFLOAT m_fTimer;
  };
  void UpdateBerry(Berry& a_rBerry, Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TVector4& a_rPlayer);

  ABikeRaceGame m_oGame;
  const TrackInfo* m_pTrack = &ms_aTracks[0];
  Vorlen::TINT32 m_iLevel = 0;
  // None until the race spawns its rivals.
  AUnit* m_apRivalUnits[MAX_RIVALS] = {};
  Vorlen::TINT32 m_iNumRivals = 0;
  AUnit* m_pPlayerUnit = TNULL;
  Coin m_aCoins[MAX_COINS] = {};
  Berry m_aBerries[MAX_BERRIES] = {};
  Vorlen::TMatrix44 m_aJumps[MAX_JUMPS];
  Vorlen::TINT32 m_iNumCoins = 0;
  Vorlen::TINT32 m_iNumBerries = 0;
  Vorlen::TINT32 m_iNumJumps = 0;
  Vorlen::TFLOAT m_fPickupClock = 0.0f;
  AAnimatableObject* m_apSpectators[MAX_SPECTATORS] = {};
  Vorlen::TINT32 m_iNumSpectators = 0;
  // The spectators have reacted to the player's current fall.
  Vorlen::TBOOL m_bSpectatorsReacted = TFALSE;
  // The player's falls off the bike in this race.
  Vorlen::TINT32 m_iFalls = 0;
  ARacePlacingHudElement m_oPlacing;
  // The player's panel with the portrait of his hide, and the mini-map
  // that follows him with the rivals' icons.
  ASimPlayerMainHudElement m_oMainHud;
  Vorlen::T2GUIRectangle m_oPortrait;
  ASimMiniMap m_oMiniMap{2u};
  AGUI2TextBox m_oLapText;
  Vorlen::TWCHAR m_awszLapText[LAP_TEXT_SIZE] = {};
  AGUI2AnythingPopup m_oWrongWay;
  Vorlen::TBOOL m_bHudUp = TFALSE;
  // The place the HUD last showed.
  Vorlen::TINT32 m_iShownPlace = 0;
  AFade* m_pFade = TNULL;
  char m_szSkeletonPath[64] = {};
  char m_szPreviousSkeleton[128] = {};
  Vorlen::TBOOL m_bSkeletonSwapped = TFALSE;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  // OnStart has run (from the instruction screen, or by the race itself).
  Vorlen::TBOOL m_bStartCalled = TFALSE;
  // The race's music stream is selected (the music manager off meanwhile).
  Vorlen::TBOOL m_bMusicSelected = TFALSE;
};
