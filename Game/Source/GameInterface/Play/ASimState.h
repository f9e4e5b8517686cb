// The free-roam game state of the story game. While on top it shows the
// free-roam HUD, reads "NormalPastrel", keeps the chase camera behind the
// player, dresses the farm for the time of day (the scarecrows, the open
// vegetable-patch gate, the windmills, the farmer's truck, the night bull,
// the barn-party sound), starts the farmer's arrival and departure
// sequences, picks the daily offer of "sefton" at dawn, and opens the start
// menu (Cancel, Quit) and the map (Select). It owns the developer time scale
// of the game clock ("game.time_scale"). The barn-exploring mini-game's
// state derives from it.
#pragma once

#include "GUI/AGUI2DayOfWeek.h"
#include "GUI/AGUI2ModelRendererScreen.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GameInterface/Stack/AGameState.h"
#include "HUD/AItemCountHudElement.h"
#include "HUD/ASimHudSet.h"
#include "HUD/ASimMiniMap.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AMilkBottleManager.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class AModelInstance;
class AUnit;
class ALadderBeansGame;
class AWindmillHelper;

class ASimState : public AGameState
{
  TDECLARE_CLASS(ASimState, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_FREE_ROAM; }
  // How many of each of the eight collectible kinds were found.
  struct CollectibleTracker
  {
    static constexpr Vorlen::TINT32 NUM_ENTRIES = 8;
    Vorlen::TINT32 m_aiCounts[NUM_ENTRIES] = {};
  };

  enum StateFlag : Vorlen::TUINT32
  {
    // A farmer sequence was started from this state.
    FLAG_FARMER_SEQUENCE = 0x1,
    // The farmer check opened the gate "barn".
    FLAG_BARN_GATE_OPENED = 0x20,
    FLAG_FARMER_CHECK_DUE = 0x40,
    FLAG_TRUCK_DUE = 0x80,
    // The sequence voice-over is loaded and the music off; the quests'
    // result music and the barn-party sound wait meanwhile.
    FLAG_RESULT_MUSIC_BLOCKED = 0x100,
    FLAG_DAY_BANNER_DUE = 0x200,
  };

  // The HUD elements of free roaming.
  static constexpr Vorlen::TUINT32 HUD_MASK = 0xE8080D90;
  // Controller flags under which free roaming shows no HUD.
  static constexpr Vorlen::TUINT32 NO_HUD_CONTROLLER_FLAGS = 0x11 | 0x400;
  static constexpr Vorlen::TINT32 DAWN_VOICE_LINE = 1237;
  static constexpr Vorlen::TINT32 NIGHT_VOICE_LINE = 1236;
  static constexpr Vorlen::TINT32 BARN_PARTY_CUE = 231;
  static constexpr Vorlen::TFLOAT GRAVE_RANGE_SQUARED = 4900.0f;
  static constexpr Vorlen::TFLOAT DEV_TIME_LOG_INTERVAL = 5.0f;

  // Its input map is "NormalPastrel" when the maps have one. In the main
  // game it makes the farmer's truck (shown in story mode and when a save
  // is loaded).
  ASimState();
  ~ASimState() override;

  // Raw events are not taken.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override { return TFALSE; }
  // The camera helper's commands first; Cancel and Quit from the active
  // device open the pause menu (none over an inventory); Select opens the
  // map unless the controller is busy or the barn is explored; Icons
  // repeats.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnLoaded() override;
  // The music by weather and night; during a ride the bike's music is
  // forced and the state asks for none.
  Vorlen::TINT32 GetSound() override;
  void OnCollisionModelLoaded(void* a_pModel, void* a_pSection) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The world objects of free roaming: the milk bottles and particles, the
  // player's active launcher, the mini-map and the HUD set.
  virtual void UpdateSimObjects(Vorlen::TFLOAT a_fDeltaTime);

  // The developer time scale of the game clock ("game.time_scale").
  static void SetGameTimeScale(Vorlen::TFLOAT a_fScale);
  static Vorlen::TFLOAT GetGameTimeScale() { return ms_fGameTimeScale; }
  // The free-roam HUD mask under the controller's flags: none while the
  // controller has any of 0x11 and 0x400 or a mini-game is pending.
  static Vorlen::TUINT32 GetActiveHudMask(Vorlen::TUINT32 a_uiControllerFlags, Vorlen::TBOOL a_bMiniGamePending);
  // The two music layers' volume at that squared distance from the grave:
  // (1 - d / 4900)^4, 0 from 70 units on.
  static Vorlen::TFLOAT GetGraveVolume(Vorlen::TFLOAT a_fDistanceSquared);
  // The day number the farmer's visits are kept by: day + month x 30.
  static Vorlen::TINT32 GetVisitDay(const AGameTimeManager& a_rTime) { return a_rTime.GetDay() + a_rTime.GetMonth() * 30; }

  AWindmillHelper* GetFarmProps() const { return m_pFarmProps; }
  // The magic-bean plants of the main game; null elsewhere.
  ALadderBeansGame* GetLadderBeansGame() const { return m_pLadderBeans; }
  Vorlen::TUINT32 GetStateFlags() const { return m_uiStateFlags; }
  void SetStateFlags(Vorlen::TUINT32 a_uiFlags) { m_uiStateFlags |= a_uiFlags; }
  AModelInstance* GetDayScarecrow() const { return m_pDayScarecrow; }
  AModelInstance* GetNightScarecrow() const { return m_pNightScarecrow; }
  AModelInstance* GetVegGate() const { return m_pVegGate; }
  Vorlen::TINT32 GetBarnPartyCue() const { return m_iBarnPartyCue; }
  Vorlen::TBOOL IsActiveFlag() const { return m_bActive; }
  // The night bull and the companion as last looked up; null once gone.
  AUnit* GetNightBull() const { return m_oNightBull.Get() ? m_oNightBull->GetUnit() : TNULL; }
  AUnit* GetCompanion() const { return m_oCompanion.Get() ? m_oCompanion->GetUnit() : TNULL; }

  // The play state's tracker; null when the state has none.
  CollectibleTracker* GetCollectibleTracker() { return m_bHasTracker ? &m_oTracker : TNULL; }
  void SetHasCollectibleTracker(Vorlen::TBOOL a_bHas) { m_bHasTracker = a_bHas; }
  // While set, the quests' result music waits.
  Vorlen::TBOOL IsResultMusicBlocked() const { return (m_uiStateFlags & FLAG_RESULT_MUSIC_BLOCKED) != 0; }
  void SetResultMusicBlocked(Vorlen::TBOOL a_bBlocked);

  // The date-change listener's work (public for the day-night tests).
  static Vorlen::TBOOL OnDateChanged(ASimState* a_pState, AGameTimeManager* a_pTime, AGameTimeManager::DateChangeEvent* a_pEvent);
  // The daily offer of "sefton"; its index (or 255) goes to quick-save
  // buffer 3.
  static void ChooseDailyOffer();
  // The farmer check; false while its guards hold it back.
  Vorlen::TBOOL CheckFarmer();

  // The HUD of free roaming: clock, panel, pick-up counter and time-left
  // display; the mini-map; the item counter.
  ASimHudSet& GetHud() { return m_oHud; }
  ASimMiniMap& GetMiniMap() { return m_oMiniMap; }
  AItemCountHudElement& GetItemCount() { return m_oItemCount; }
  // The milk bottles at the terrain's "powerup_full_milk" locators.
  AMilkBottleManager& GetMilkBottles() { return m_oMilkBottles; }
  // The week day's name shown at dawn.
  AGUI2DayOfWeek& GetDayOfWeek() { return m_oDayOfWeek; }
  // The arrows over what the player's aimed squirt can aim at.
  AGUI2TargetArrowGroup& GetTargetArrows() { return m_oTargetArrows; }
  // The full-screen model renderer this state made, if it made one.
  AGUI2ModelRendererScreen* GetModelScreen() const { return m_pModelScreen; }
  Vorlen::TBOOL IsCompanionSpawned() const { return m_bCompanionSpawned; }
  // The fade-in asked for on load: the screen fades in once the quest timer
  // runs; the request is spent either way.
  void UpdateFadeInRequest();

private:
  // On insertion: the HUD set made, the mini-map attached (not while
  // barn-exploring) with the animals' and the quests' markers, following
  // player 0. On removal the reverse, the quests' markers taken off and
  // the item counter out of the HUD.
  void InsertHud();
  void RemoveHud();
  void UpdateHud();
  // The week-day banner and the screen's model renderer made on insertion,
  // the target arrows later (not while barn-exploring); the milk particles
  // drawn and deleted with the banner.
  void InsertOverlays();
  void RemoveOverlays();
  void RenderOverlays(Vorlen::TFLOAT a_fDeltaTime);
  // The pending week-day banner shows unless a quest banner or an
  // interaction holds it back; true when it showed.
  Vorlen::TBOOL ShowDayBanner();
  // The coin spawners and the replay markers: set up on insertion, taken
  // down on removal; the pads' rumble stops on removal.
  void InsertWorldLinks();
  void InsertReplayMarkers();
  void RemoveWorldLinks();
  void StopRumble();

  ASimHudSet m_oHud;
  AItemCountHudElement m_oItemCount;
  Vorlen::TBOOL IsPlayState() const;
  void RefreshPlayer();
  AUnit* GetPlayer() const;
  void InsertCompanion();
  void DressFarm();
  void UndressFarm();
  AModelInstance* PlaceModel(const char* a_szModel, const char* a_szLocator, Vorlen::TBOOL a_bVisible, ACollisionObjectMesh& a_rCollision);
  void ReleaseFarmProps();
  void ReleaseLadderBeans();
  void AimChaseCamera(Vorlen::TBOOL a_bFromBehind);
  void UpdateDevTime(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateGraveVolume();
  void UpdateCompanionAndBull();
  void UpdateScarecrows();
  void UpdatePendingFlags();
  void UpdateBarnPartyCue();
  void PlaceTruck();
  void StartFarmerSequence(const char* a_szFile, const char* a_szSequence, const char* a_szCamera);
  void RemoveCompanion();
  // Player 0's control component is enabled.
  Vorlen::TBOOL PlayerTakesInput() const;
  // The steps of insertion, activation, update and removal.
  void InsertOptions();
  void InsertQuestMarkers();
  void InsertTargetArrows();
  void InsertPlayerControl();
  void InsertNightAndDay();
  void SetBarnFlagFromSection();
  void ActivateCamera();
  void ActivateMusicAndGate();
  void UpdateBarnExploreReturn();
  void UpdateCompanionMarker();
  void RemoveWorld();
  void RemoveCameras();
  // The player's current launcher, when it is the active one, hands back to
  // the default one.
  void ReselectLauncher();
  // Looks up the unit of the type ("nb_bull", "tamsin") into the reference.
  static void FindUnitOfType(const char* a_szType, Vorlen::TRef<AUnitProxy>& a_rOut);

  Vorlen::TRef<AUnitProxy> m_oPlayer;
  ASimMiniMap m_oMiniMap;
  Vorlen::TBOOL m_bFadeInRequest = TFALSE;
  Vorlen::TListener<ASimState, AGameTimeManager, AGameTimeManager::DateChangeEvent> m_oDateChangeListener;
  AModelInstance* m_pVegGate = TNULL;
  ACollisionObjectMesh m_oVegGateCollision;
  AModelInstance* m_pDayScarecrow = TNULL;
  AModelInstance* m_pNightScarecrow = TNULL;
  ACollisionObjectMesh m_oDayScarecrowCollision;
  ACollisionObjectMesh m_oNightScarecrowCollision;
  AWindmillHelper* m_pFarmProps = TNULL;
  ALadderBeansGame* m_pLadderBeans = TNULL;
  Vorlen::TFLOAT m_fSavedNearPlane = 1.0f;
  Vorlen::TFLOAT m_fSavedFarPlane = 280.0f;
  Vorlen::TINT32 m_iLastMinute = 0;
  Vorlen::TUINT32 m_uiStateFlags = 0;
  Vorlen::TBOOL m_bActive = TFALSE;
  Vorlen::TBOOL m_bCompanionSpawned = TFALSE;
  // Held through their proxies: a unit destroyed elsewhere reads as none.
  Vorlen::TRef<AUnitProxy> m_oCompanion;
  Vorlen::TRef<AUnitProxy> m_oNightBull;
  Vorlen::TPString8 m_strBarnExit;
  Vorlen::TINT32 m_iBarnPartyCue = -1;
  CollectibleTracker m_oTracker;
  Vorlen::TBOOL m_bHasTracker = TFALSE;
  AMilkBottleManager m_oMilkBottles;
  AGUI2DayOfWeek m_oDayOfWeek;
  AGUI2TargetArrowGroup m_oTargetArrows;
  AGUI2ModelRendererScreen* m_pModelScreen = TNULL;

  static Vorlen::TFLOAT ms_fGameTimeScale;
  static Vorlen::TBOOL ms_bLastStopped;
  static Vorlen::TFLOAT ms_fDevTimeAccumulator;
  static Vorlen::TINT32 ms_iLastReportedPhase;
};
