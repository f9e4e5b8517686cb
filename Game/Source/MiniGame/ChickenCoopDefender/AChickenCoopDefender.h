// The chicken-coop defender ("Coop_Defender"): one player guards the coop
// at night. Thieves (raccoons, coyotes and, on level 2, the evil double)
// come in waves from the data file's table, steal eggs and hens and bite
// the player. The player squirts milk, picks knocked-out raccoons up and
// throws them far away, carries the loot to a throwing spot and throws it
// back into the coop for points. Time-up with hens and lives left wins.
//
// The state is the game block its units share (their record, lists and
// camera); the rules over counts are plain functions
// (AChickenCoopDefenderRules); the player's actions are in
// AChickenCoopDefenderActions.cpp, the set-up in AChickenCoopDefenderSetup.cpp.
#pragma once

#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2MilkAmmoBar.h"
#include "GUI/AGUI2MiniMap.h"
#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GUI/AGUI2TargetCounter.h"
#include "HUD/AInteractionPrompt.h"
#include "Helpers/AMilkPowerUpHelper.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderData.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderRules.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"
#include "Units/Projectiles/ALaunchUnitAmmo.h"

class AAnimatableObject;
class AInteriorNetwork;
class AModelInstance;
class ASimplePlayerControlComponent;
class AUnitPlayer;

// The record the coop's units share with the state: its lists of loot and
// thieves, the chase camera and the map icons answer through the state.
class AChickenCoopDefenderBlock : public AChickenCoopDefenderGameBlock, public AHotSpotMarkerOwner
{
public:
  static constexpr Vorlen::TINT32 NUM_LOOT_LISTS = 6;
  static constexpr Vorlen::TINT32 MAX_LOOT = 15;
  static constexpr Vorlen::TINT32 MAX_POOL = 10;
  static constexpr Vorlen::TINT32 MAX_ACTIVE = 30;

  // A bounded list of units (loot of one kind, a thief pool).
  struct UnitList
  {
    AUnit* apUnits[MAX_ACTIVE] = {};
    Vorlen::TINT32 iCount = 0;
    Vorlen::TINT32 iCapacity = MAX_LOOT;

    Vorlen::TBOOL Add(AUnit* a_pUnit);
    Vorlen::TBOOL Remove(AUnit* a_pUnit);
    Vorlen::TINT32 Find(const AUnit* a_pUnit) const;
    AUnit* Last() const { return iCount > 0 ? apUnits[iCount - 1] : TNULL; }
    void Clear() { iCount = 0; }
  };

  explicit AChickenCoopDefenderBlock(class AChickenCoopDefender* a_pState) : m_pState(a_pState) {}

  Vorlen::TBOOL MoveUnit(AUnit* a_pUnit, Vorlen::TINT32 a_iFrom, Vorlen::TINT32 a_iTo) override;
  AUnit* FindNearestIn(Vorlen::TINT32 a_iList, const Vorlen::TVector4& a_rPoint) override;
  AUnit* FirstIn(Vorlen::TINT32 a_iList) override;
  void OnThiefInactive(AUnit* a_pThief) override;
  Vorlen::TBOOL IsCameraTarget(const AUnit* a_pUnit) const override { return a_pUnit && a_pUnit == pCameraTarget; }
  void FollowThrow(AUnit* a_pUnit) override;
  void SetFollowAngle(Vorlen::TFLOAT a_fDegrees) override;
  void SetFollowDistance(Vorlen::TFLOAT a_fDistance) override;
  void ResetFollowCamera() override;
  Vorlen::TINT32 AddMapIcon(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TINT32 a_iType,
                            Vorlen::TUINT32 a_uiColour) override;
  void MoveMapIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TBOOL a_bShown) override;
  void SetMapIconLook(Vorlen::TINT32 a_iIcon, Vorlen::TFLOAT a_fAlpha, Vorlen::TFLOAT a_fScale) override;
  void ChangeLives(Vorlen::TINT32 a_iDelta) override;
  Vorlen::TBOOL AreHotSpotIconsShown() const override;
  void PlaceHotSpotIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TUINT32 a_uiColour,
                        Vorlen::TBOOL a_bShown) override;

  // Brings up to n thieves of the pool in (the last first while it waits);
  // the number brought in.
  Vorlen::TINT32 BringIn(Vorlen::TINT32 a_iCount, UnitList& a_rPool, UnitList& a_rActive);
  // The thief leaves the active lists (and is waiting in its pool again).
  void ReturnToPool(AUnit* a_pThief);
  // Every list emptied (the units are the scene's).
  void ClearLists();

  UnitList aLoot[NUM_LOOT_LISTS];
  UnitList aPools[AChickenCoopDefenderData::NUM_THIEF_KINDS];
  UnitList aActive[AChickenCoopDefenderData::NUM_THIEF_KINDS];
  UnitList oAllActive;
  AUnit* pCameraTarget = TNULL;
  Vorlen::TINT32 iThievesRemoved = 0;
  Vorlen::TINT32 iWaveIndex = 0;
  Vorlen::TINT32 iTargetThrowIndex = -1;
  AUnit* pTargetThief = TNULL;
  AUnit* pCarried = TNULL;
  AHotSpotMarker* pHighlighted = TNULL;
  Vorlen::TVector4 vFacingWish = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TBOOL bDefeatStarted = TFALSE;
  Vorlen::TBOOL bHitReactionWanted = TFALSE;
  Vorlen::TFLOAT fPlayTime = 0.0f;

private:
  class AChickenCoopDefender* m_pState;
};

class AChickenCoopDefender : public AMiniGameState, public AUnitActionReceiver
{
  TDECLARE_CLASS(AChickenCoopDefender, AMiniGameState)

public:
  typedef AChickenCoopDefenderBlock GameBlock;

  enum ActionState : Vorlen::TINT32
  {
    ACTION_FREE = 0,
    ACTION_PICK_UP_THIEF = 1,
    ACTION_THROW_THIEF = 2,
    ACTION_YUK = 3,
    ACTION_PICK_UP = 4,
    ACTION_CARRY_EGG = 5,
    ACTION_CARRY_HEN = 6,
    ACTION_THROW_HEN = 7,
    ACTION_THROW_EGG = 8,
    ACTION_TURN_EGG = 9,
    ACTION_TURN_HEN = 10,
  };
  static constexpr Vorlen::TINT32 TERRAIN = 37;
  static constexpr Vorlen::TINT32 MILK_PROJECTILE_TYPE = 8;
  static constexpr Vorlen::TINT32 THROWN_PROJECTILE_TYPE = 5;
  static constexpr Vorlen::TINT32 NUM_THROW_TARGETS = 8;
  static constexpr Vorlen::TUINT32 HUD_FLAGS_PLAY = 0x182;
  static constexpr Vorlen::TFLOAT END_TIME = 5.0f;
  static constexpr Vorlen::TINT32 THIEF_KINDS = AChickenCoopDefenderData::NUM_THIEF_KINDS;
  // The raccoons' throw targets (up is -y).
  static const Vorlen::TVector4 ms_avThrowTargets[NUM_THROW_TARGETS];

  AChickenCoopDefender();
  ~AChickenCoopDefender() override;

  // The fence models' nearest level of detail ends where the instance
  // manager's does; a fence model not loaded is left alone.
  static void SetFenceLODDistance();

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TINT32 GetSound() override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnPause() override;
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnPostRender(Vorlen::TFLOAT a_fDeltaTime) override;
  // The mini-game's slots.
  void Pause() override;
  void PlayLoseSequence() override;
  void PlayWinSequence() override;
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: the portrait's score, hens left, lives, thieves hit.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;
  // The grab (0) and release (1) moments of the player's animations; a
  // thief's go to the thief.
  void OnUnitAction(const Event& a_rEvent) override;

  // The player's actions (AChickenCoopDefenderActions.cpp).
  void UpdateActions();
  void UpdateInteraction();
  void Interact();
  void OnPlayerAction(Vorlen::TINT32 a_iAction);
  // The target index nearest the direction whose way from the point is
  // clear; -1 when none is.
  Vorlen::TINT32 ChooseThiefThrowTarget(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection) const;
  // The split-screen helper's follow tuning: the player's, or a thrown
  // egg's.
  void TuneCamera(AUnit* a_pTarget, Vorlen::TBOOL a_bFollowThrow);
  void SetCameraParameter(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fValue);

  GameBlock& GetBlock() { return m_oBlock; }
  const AChickenCoopDefenderData& GetData() const { return m_oData; }
  AUnitPlayer* GetPlayer() const { return m_pPlayer; }
  AUnit* GetOnlooker() const { return m_pOnlooker; }
  Vorlen::TINT32 GetLevel() const { return m_iLevel; }
  Vorlen::TFLOAT GetWaveTimer() const { return m_fWaveTimer; }
  Vorlen::TBOOL IsEndStarted() const { return m_bEndStarted; }
  Vorlen::TBOOL AreResultsShown() const { return m_bResultsShown; }
  AHotSpotMarker* GetMarkers() const { return m_pMarkers; }
  AMilkPowerUpHelper& GetPowerUps() { return m_oPowerUps; }
  Vorlen::TINT32 GetNumMarkers() const { return m_iNumMarkers; }
  AGUI2MiniMap& GetMiniMap() { return m_oMiniMap; }
  AGUI2LifeHud& GetLifeHud() { return m_oLives; }
  AGUI2TargetCounter& GetHenCounter() { return m_oHens; }
  AGUI2Portrait& GetPortrait() { return m_oPortrait; }
  const Vorlen::TWCHAR* GetPromptText() const { return m_wszPrompt; }
  AInteractionHudElement& GetPrompt() { return m_oPrompt.GetElement(); }
  AInteriorNetwork* GetCoopNetwork() const { return m_pCoopNetwork; }
  // The kinds' hen counts of the data row (or the counts the tests set).
  AChickenCoopDefenderRules::Tally GetTally() const;

protected:
  // The data file (tests hand their own).
  virtual Vorlen::TBOOL LoadData();

private:
  // Set-up and teardown (AChickenCoopDefenderSetup.cpp).
  void LoadNetworks();
  void PlacePowerUps();
  void LoadSounds();
  void UnloadSounds();
  void ArmPlayer();
  // A marker in play while the player carries, or one lit or flashing.
  Vorlen::TBOOL IsMarkerDrawn(const AHotSpotMarker& a_rMarker) const;
  void SetUpMiniMap();
  void SetUpPlayer();
  void CreateThieves();
  void CreateLoot();
  void CreateOnlooker();
  void CreateFences();
  void CreateHotSpots();
  void SetUpHud();
  void LayOutAmmoBar();
  void ReleaseHotSpots();
  void ReleaseUnits();
  void SetPlayerControls(Vorlen::TBOOL a_bOn);
  AUnit* Spawn(const char* a_szType, const Vorlen::TVector4& a_rDirection);
  // The frame (AChickenCoopDefender.cpp).
  void UpdateWaves(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateHotSpotIcons();
  void UpdateOnlooker();
  void UpdateThrownHens();
  void StartEnd(Vorlen::TBOOL a_bWon);
  void UpdateEndAnimation(Vorlen::TBOOL a_bWon);
  // The player's actions' steps (AChickenCoopDefenderActions.cpp).
  Vorlen::TBOOL IsPlaying(AUnit* a_pUnit, const char* a_szAnimation) const;
  Vorlen::TBOOL QueueOn(AUnit* a_pUnit, const char* a_szAnimation) const;
  void KillAnimations(AUnit* a_pUnit) const;
  AUnit* GetHeldUnit() const;
  Vorlen::TBOOL TurnPlayerToward(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fDot);
  void FindTargetThief();
  void FindLoot();
  void HighlightHotSpot();
  void ShowPrompt(const Vorlen::TVector4& a_rPosition, const Vorlen::TWCHAR* a_wszText);
  void PutHotSpotBack();
  void GrabHeld();
  void ReleaseThief();
  void ReleaseLoot();
  Vorlen::TFLOAT GetThrowAngle() const;

  GameBlock m_oBlock;
  AChickenCoopDefenderData m_oData;
  Vorlen::TINT32 m_iLevel = 0;
  AUnitPlayer* m_pPlayer = TNULL;
  ASimplePlayerControlComponent* m_pControl = TNULL;
  AInteriorNetwork* m_pCoopNetwork = TNULL;
  AUnit* m_pOnlooker = TNULL;
  AModelInstance* m_pPromptArrow = TNULL;
  AHotSpotMarker* m_pMarkers = TNULL;
  Vorlen::TINT32 m_iNumMarkers = 0;
  Vorlen::TINT32* m_piIcons = TNULL;
  Vorlen::TINT32 m_iNumIcons = 0;
  AGUI2MiniMap m_oMiniMap;
  AGUI2TargetCounter m_oHens;
  AGUI2LifeHud m_oLives;
  AGUI2Portrait m_oPortrait;
  Vorlen::T2GUIElement m_oAmmoPanel;
  Vorlen::T2GUIRectangle m_oAmmoBackground;
  AGUI2MilkAmmoBar m_oAmmoBar;
  AMilkPowerUpHelper m_oPowerUps;
  // What the player throws (hens, eggs, raccoons), and his sunglasses.
  ALaunchUnitAmmo m_oThrownAmmo;
  AAnimatableObject* m_pSunglasses = TNULL;
  // The ambient bank and the thief's sound bank while loaded.
  const char* m_pThiefBank = TNULL;
  AGUI2TargetArrowGroup m_oArrows;
  Vorlen::TWCHAR m_wszPrompt[64] = {};
  Vorlen::TBOOL m_bPromptShown = TFALSE;
  AInteractionPrompt m_oPrompt;
  Vorlen::TFLOAT m_fWaveTimer = 0.0f;
  Vorlen::TBOOL m_bArrowsReady = TFALSE;
  Vorlen::TBOOL m_bEndStarted = TFALSE;
  Vorlen::TBOOL m_bPlayStarted = TFALSE;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  Vorlen::TBOOL m_bLoaded = TFALSE;
};
