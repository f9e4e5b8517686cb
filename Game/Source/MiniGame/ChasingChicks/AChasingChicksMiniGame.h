// Chasing chicks ("Chicks"): the human and one or three computer players
// catch the yard's chicks, carry them to a glowing hot spot and throw them
// from there into the pen; a chick that lands there scores its thrower the
// spot's points. Milk knocks a player down, and he drops what he carries.
// The clock runs out; the human wins with the highest score above zero.
//
// The state is the game's shared record (AChasingChicksGame, which its
// chicks, computer players and projectiles read) and the markers' owner;
// the plain rules are in AChasingChicksRules.h, the tuning file's reader in
// AChasingChicksData.h.
#pragma once

#include "FX/AGameTimeFX.h"
#include "GUI/AGUI2MilkAmmoBar.h"
#include "GUI/AGUI2MiniMap.h"
#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GUI/T2GUIRectangle.h"
#include "HUD/AInteractionPrompt.h"
#include "Helpers/AMilkPowerUpHelper.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/ChasingChicks/AChasingChicksData.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"
#include "Units/Projectiles/ALaunchUnitAmmo.h"
#include "Vorlen/TString16.h"

class AAnimatableObject;
class AChasingChicksChick;
class AInteriorNetwork;
class ALaunchAmmo;
class ASimplePlayerControlComponent;
class AUnit;

class AChasingChicksMiniGame : public AMiniGameState, public AUnitActionReceiver, public AChasingChicksGame
{
  TDECLARE_CLASS(AChasingChicksMiniGame, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 MAX_PLAYERS = AChasingChicksGame::MAX_PLAYERS;
  static constexpr Vorlen::TINT32 TERRAIN = 37;
  static constexpr Vorlen::TINT32 NUM_CHICKS = 10;
  static constexpr Vorlen::TINT32 COMMAND_INTERACT = 53;
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x182;
  static constexpr Vorlen::TFLOAT END_TIME = 5.0f;
  static constexpr Vorlen::TFLOAT NEAR_PLANE = 0.1f;
  static constexpr Vorlen::TINT32 CUE_DISTRESS = 347;
  // Player flags beyond the record's act request.
  static constexpr Vorlen::TINT32 FLAG_THROW_TARGET = 0x4;
  static constexpr Vorlen::TINT32 FLAG_COMPUTER = 0x8;
  static constexpr Vorlen::TINT32 FLAG_KNOCK_OUT_PENDING = 0x10;
  // Player states.
  enum PlayerState : Vorlen::TINT32
  {
    PLAYER_FREE = 0,
    PLAYER_PICKING_UP = 1,
    PLAYER_CARRYING = 2,
    PLAYER_TURNING = 3,
    PLAYER_THROWING = 4,
    PLAYER_STUNNED = 5,
  };
  // The player's locator a carried chick hangs at.
  static constexpr const char* HAND_LOCATOR = "cb_rlocator";
  // Unit actions the animations announce.
  static constexpr Vorlen::TINT32 ACTION_GRAB = 0;
  static constexpr Vorlen::TINT32 ACTION_RELEASE = 1;

  AChasingChicksMiniGame();
  ~AChasingChicksMiniGame() override;
  // After the party's results this game plays its round again itself.
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return TTRUE; }
  // "Play Again": a fresh round on the same scene (the players at their
  // starts with nothing scored and the milk they started with, every chick
  // back at a spawn point, the spots in play chosen again, the bottles
  // back), from its intro and countdown.
  void PlayAgain() override;

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TINT32 GetSound() override { return 0; }
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnPostRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnPause() override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  // The mini-game's slots.
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override;
  void UpdateAlways(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: every player's score, the human's chicks penned.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;

  // Animations announce grabs and releases.
  void OnUnitAction(const AUnitActionReceiver::Event& a_rEvent) override;
  // The record's operations its units call.
  void KnockOutUnit(AUnit* a_pUnit) override;
  Vorlen::TBOOL AreHotSpotIconsShown() const override { return aPlayers[0].iState == PLAYER_CARRYING; }
  void PlaceHotSpotIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TUINT32 a_uiColour,
                        Vorlen::TBOOL a_bShown) override;
  Vorlen::TBOOL IsThrowCameraFollowing(const AUnit* a_pUnit) const override { return a_pUnit && a_pUnit == m_pCameraFollows; }
  void FollowThrow(AUnit* a_pUnit) override;
  void ResetThrowCamera() override;
  Vorlen::TINT32 AddMapIcon(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TUINT32 a_uiColour) override;
  void MoveMapIcon(Vorlen::TINT32 a_iIcon, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TBOOL a_bShown) override;

  void KnockOutPlayer(AUnit* a_pUnit, Vorlen::TINT32 a_iPlayer);
  // Whether the animation started (see the player states).
  Vorlen::TBOOL PlayPlayerAction(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation);
  // The catchable chick (state 0, 1 or 4) nearest the point within the
  // radius, its steering radius taken off; the radius becomes its distance.
  AChasingChicksChick* FindCatchableChick(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT& a_rfRadius);
  // y = 0, x and z to length 1; (0, 0, 1) when they are both 0.
  static void FlattenDirectionXZ(Vorlen::TVector4& a_rVector);

  // For the tests and the HUD.
  Vorlen::TINT32 GetChickCount() const { return m_iChickCount; }
  AChasingChicksChick* GetChick(Vorlen::TINT32 a_iIndex) const;
  AUnit* GetOrla() const { return pPenCharacter; }
  AHotSpotMarker* GetHotSpots() const { return m_pHotSpots; }
  Vorlen::TINT32 GetHotSpotCount() const { return m_iHotSpotCount; }
  Vorlen::TINT32 GetHotSpotIconCount() const { return m_iIconCount; }
  AInteriorNetwork* GetYardNetwork() const { return m_pYardNetwork; }
  const AChasingChicksData& GetData() const { return m_oData; }
  Vorlen::TFLOAT GetStunTimer(Vorlen::TINT32 a_iPlayer) const { return m_aScene[a_iPlayer].fStunTimer; }
  Vorlen::TBOOL IsLatched() const { return m_bGameOverLatch; }
  Vorlen::TINT32 GetWinner() const { return m_iWinner; }
  AGUI2Portrait& GetPortrait(Vorlen::TINT32 a_iPlayer) { return m_aPortraits[a_iPlayer]; }
  AGUI2MiniMap& GetMiniMap() { return m_oMiniMap; }
  AInteractionHudElement& GetPrompt() { return m_oPrompt.GetElement(); }

private:
  // What the state keeps of each player beside its record.
  struct PlayerScene
  {
    AAnimatableObject* pSunglasses = TNULL;
    ASimplePlayerControlComponent* pControl = TNULL;
    Vorlen::TFLOAT fStunTimer = 0.0f;
    // The milk he started with (-1: no milk squirt), his again when the game
    // is played again.
    Vorlen::TINT32 iStartMilk = -1;
  };

  // Set-up and teardown (AChasingChicksMiniGameSetup.cpp).
  Vorlen::TBOOL LoadGameData();
  void LoadNetworks();
  void PlaceMilkPickups();
  void SetupPlayers();
  AUnit* SpawnPlayer(const char* a_szType, Vorlen::TINT32 a_iCharacter, Vorlen::TINT32 a_iPlayer);
  void SetupComputerPlayer(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iCharacter, const char* a_szGlassesBone, const char* a_szHead,
                           Vorlen::TINT32 a_iFlags, Vorlen::TINT32 a_iCorner);
  void PreparePlayer(Vorlen::TINT32 a_iPlayer);
  void AttachSunglasses(Vorlen::TINT32 a_iPlayer, const char* a_szGlassesBone);
  void DestroyPlayers();
  void CreateOrla();
  void CreateChicks();
  void DestroyChicks();
  void CreateHotSpots();
  void DestroyHotSpots();
  void SetupLighting();
  void SetupCamera();
  void StartRoundCamera();
  void ResetCamera();
  void ShowUnits(Vorlen::TBOOL a_bShown);
  void ActivateUnit(AUnit* a_pUnit, Vorlen::TBOOL a_bActive);
  // Puts spots of each kind from its pool into play, at random, up to the
  // row's count.
  void PutHotSpotsInPlay();
  // The chick at a spawn goal chosen at random (of the count given), on the
  // yard's network, running free of the others.
  void PlaceChick(AChasingChicksChick* a_pChick, Vorlen::TINT32 a_iSpawns);
  // A fresh round.
  void ReturnChicks();
  void ResetPlayer(Vorlen::TINT32 a_iPlayer);
  // The player's milk squirt's ammunition (null: none).
  ALaunchAmmo* GetMilk(Vorlen::TINT32 a_iPlayer) const;
  void ResetHotSpots();
  // The HUD (AChasingChicksMiniGameHud.cpp).
  void CreateMiniMap();
  void CreatePortrait(Vorlen::TINT32 a_iPlayer, const char* a_szPicture, Vorlen::TINT32 a_iFlags, Vorlen::TINT32 a_iCorner);
  void CreateScoreFrame();
  void DestroyHud();
  void ShowPrompt(const Vorlen::TWCHAR* a_wszText);
  void HidePrompt();
  void UpdateHotSpotIcons();
  void UpdateScores();
  // The frame (AChasingChicksMiniGamePlayers.cpp).
  void UpdatePlayer(Vorlen::TINT32 a_iPlayer, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateFree(Vorlen::TINT32 a_iPlayer);
  void UpdatePickingUp(Vorlen::TINT32 a_iPlayer);
  void UpdateCarrying(Vorlen::TINT32 a_iPlayer);
  void TakeAim(Vorlen::TINT32 a_iPlayer, AHotSpotMarker* a_pSpot);
  void UpdateTurning(Vorlen::TINT32 a_iPlayer);
  void UpdateThrowing(Vorlen::TINT32 a_iPlayer);
  void UpdateStunned(Vorlen::TINT32 a_iPlayer, Vorlen::TFLOAT a_fDeltaTime);
  void Grab(Vorlen::TINT32 a_iPlayer);
  void Release(Vorlen::TINT32 a_iPlayer);
  void DropChick(Vorlen::TINT32 a_iPlayer);
  void SetControls(Vorlen::TINT32 a_iPlayer, Vorlen::TBOOL a_bOn);
  void SelectFirstLauncher(Vorlen::TINT32 a_iPlayer);
  void UpdateEnding();
  void StartEnding();
  void UpdateResultsPose();
  // Animations of a player's unit.
  AAnimatableObject* GetObject(Vorlen::TINT32 a_iPlayer) const;
  Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) const;
  void StopAnimation(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation);
  Vorlen::TBOOL QueueAnimation(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation);
  Vorlen::TBOOL IsJumping(Vorlen::TINT32 a_iPlayer) const;
  Vorlen::TVector4 GetUnitPosition(const AUnit* a_pUnit) const;
  Vorlen::TINT32 FindPlayerOf(const AUnit* a_pUnit) const;

  AChasingChicksData m_oData;
  AInteriorNetwork* m_pYardNetwork = TNULL;
  AChasingChicksChick* m_apChicks[NUM_CHICKS] = {};
  Vorlen::TINT32 m_iChickCount = 0;
  PlayerScene m_aScene[MAX_PLAYERS];
  AHotSpotMarker* m_pHotSpots = TNULL;
  Vorlen::TINT32 m_iHotSpotCount = 0;
  Vorlen::TINT32* m_piIcons = TNULL;
  Vorlen::TINT32 m_iIconCount = 0;
  Vorlen::TVector4* m_pSpawnPoints = TNULL;
  Vorlen::TVector4 m_vGoal = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  AUnit* m_pCameraFollows = TNULL;
  Vorlen::TBOOL m_bGameOverLatch = TFALSE;
  Vorlen::TBOOL m_bStarted = TFALSE;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
  Vorlen::TFLOAT m_fEndTimer = 0.0f;
  Vorlen::TINT32 m_iWinner = -1;
  Vorlen::TWCHAR m_awszPrompt[64] = {};
  AInteractionPrompt m_oPrompt;
  AGUI2Portrait m_aPortraits[MAX_PLAYERS];
  Vorlen::TBOOL m_abPortraitMade[MAX_PLAYERS] = {};
  Vorlen::TINT32 m_aiShownScores[MAX_PLAYERS] = {};
  ALaunchUnitAmmo m_oUnitAmmo;
  AGameTimeFX m_oStartLighting = {};
  AGameTimeFX m_oEndLighting = {};
  AGameTimeFX m_oBlendLighting = {};
  Vorlen::TBOOL m_bOwnsMilkParticles = TFALSE;
  AGUI2TargetArrowGroup m_oTargetArrows;
  Vorlen::TBOOL m_bArrowsMade = TFALSE;
  AGUI2MiniMap m_oMiniMap;
  Vorlen::TBOOL m_bMiniMapMade = TFALSE;
  Vorlen::T2GUIElement m_oScoreFrame;
  Vorlen::T2GUIRectangle m_oWood;
  AGUI2MilkAmmoBar m_oMilkBar;
  Vorlen::TBOOL m_bScoreFrameMade = TFALSE;
  Vorlen::TString16 m_aResultTexts[NUM_KINDS];
  AMilkPowerUpHelper m_oPowerUps;
};
