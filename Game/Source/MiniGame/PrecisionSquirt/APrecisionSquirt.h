// Precision squirt ("Sharp_Squirt"): the player walks a course laid out by
// an interior network and squirts the targets standing on its spots, in one
// or three rounds against the clock, among coyotes, raccoons, cows and
// scarecrows. A hit scores 2 x a combo of 1 to 5 that grows while the
// squirts keep hitting; a cleared round adds its whole seconds left. When
// the game ends the results show as a child state; when they close the game
// starts again from round 1. Variant 3 lays a trail of charity coins.
//
// The rules are plain functions over the game's record (APrecisionSquirtGame.h);
// this state runs the flow (APrecisionSquirt.cpp), builds and takes down the
// scene (APrecisionSquirtSetup.cpp), the course, targets, round HUD and coins
// (APrecisionSquirtCourse.cpp) and the intro, input and activation
// (APrecisionSquirtInput.cpp).
#pragma once

#include "GUI/AGUI2FadingText.h"
#include "GUI/AGUI2FloatHudElement.h"
#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2MilkAmmoBar.h"
#include "GUI/AGUI2MiniMap.h"
#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2TargetArrowGroup.h"
#include "GUI/AGUI2TargetCounter.h"
#include "GUI/T2GUIRectangle.h"
#include "Helpers/AMilkPowerUpHelper.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtCoins.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtData.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtGame.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Units/Core/AWindmillHelper.h"

class AAnimatableObject;
class AInteriorGoal;
class AInteriorNetwork;
class AMiniGameSplineFile;
class APrecisionCoyote;
class APrecisionDunmorCow;
class APrecisionRacoon;
class APrecisionScarecrow;
class APrecisionTargetItem;
class AProjectileLauncher;
class ASimplePlayerControlComponent;
class AUnit;
class AUnitPlayer;

class APrecisionSquirt : public AMiniGameState, public AUnitActionReceiver
{
  TDECLARE_CLASS(APrecisionSquirt, AMiniGameState)

public:
  static constexpr const char* PLAYER_TYPE = "player_ps";
  static constexpr const char* TARGET_TYPE = "precisiontarget";
  static constexpr const char* COIN_TYPE = "barnbuck";
  static constexpr const char* SUNGLASSES_TYPE = "sunglasses1";
  static constexpr const char* SPAWN_GOAL = "spawn";
  static constexpr const char* MUSIC_STREAM = "SharpSquirt";
  static constexpr Vorlen::TINT32 NUM_TARGETS = APrecisionSquirtCourse::MAX_TARGETS;
  static constexpr Vorlen::TINT32 PROJECTILE_KIND = 7;
  static constexpr Vorlen::TINT32 PROJECTILE_POOL = 25;
  static constexpr Vorlen::TINT32 NUM_FLOATER_TEXTS = 5;
  static constexpr Vorlen::TINT32 MESSAGE_SIZE = 255;
  static constexpr Vorlen::TFLOAT NEAR_PLANE = 0.1f;
  static constexpr Vorlen::TFLOAT MESSAGE_DELAY = 3.0f;
  static constexpr Vorlen::TUINT32 MESSAGE_COLOUR = 0xff00ff00u;
  static constexpr Vorlen::TUINT32 FLOATER_COLOUR = 0xffffc800u;
  static constexpr Vorlen::TFLOAT STAMINA_WASTE = 0.8f;
  // Texts.
  static constexpr Vorlen::TINT32 TEXT_ROUND_CLEARED = 555;
  static constexpr Vorlen::TINT32 TEXT_ROUND = 994;
  static constexpr Vorlen::TUINT32 HUD_FLAGS = 0x4006792;

  APrecisionSquirt();
  ~APrecisionSquirt() override;
  // After the party's results this game plays its round again itself.
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return TTRUE; }
  // It shows itself at once after "Play Again".
  Vorlen::TBOOL ClearsFadeOnPlayAgain() const override { return TTRUE; }

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnRender(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnPause() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The mini-game's slots.
  void Pause() override;
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override;
  void UpdateAlways(Vorlen::TFLOAT) override {}
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: score, targets hit, combo, round.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;
  // Changes nothing in this game.
  void OnUnitAction(const Event&) override {}

  Vorlen::TINT32 GetRoundStatus() const;
  void SetupRound(Vorlen::TBOOL a_bFirst);
  void UpdateTargets(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateCoins(Vorlen::TFLOAT a_fDeltaTime);

  // The terrain section of the current game's "spawn" goal; -1 outside it.
  static Vorlen::TINT32 GetForcedSection();

  APrecisionSquirtGame& GetGame() { return m_oGame; }
  const APrecisionSquirtCourse& GetCourse() const { return m_oCourse; }
  APrecisionSquirtData& GetData() { return m_oData; }
  const APrecisionSquirtCoins& GetCoins() const { return m_oCoins; }
  AUnitPlayer* GetPlayer() const { return m_pPlayer; }
  APrecisionTargetItem* GetTarget(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetNumTargets() const { return m_iNumTargets; }
  Vorlen::TINT32 GetRoundTargets() const;
  Vorlen::TINT32 GetNumCoyotes() const { return m_iNumCoyotes; }
  Vorlen::TINT32 GetNumRacoons() const { return m_iNumRacoons; }
  Vorlen::TINT32 GetNumScarecrows() const { return m_iNumScarecrows; }
  Vorlen::TINT32 GetNumCows() const { return m_iNumCows; }
  APrecisionDunmorCow* GetCow(Vorlen::TINT32 a_iKind) const { return a_iKind >= 0 && a_iKind < APrecisionSquirtCourse::NUM_COW_KINDS ? m_apCows[a_iKind] : TNULL; }
  const Vorlen::TWCHAR* GetMessage() const { return m_awszMessage; }
  const Vorlen::TWCHAR* GetFloaterText(Vorlen::TINT32 a_iSlot) const { return m_aawszFloaters[a_iSlot]; }
  AGUI2TargetCounter& GetTargetCounter() { return m_oTargetCounter; }
  AGUI2LifeHud& GetLivesHud() { return m_oLives; }
  AGUI2FadingText& GetFadingText() { return m_oFadingText; }
  AMilkPowerUpHelper& GetPowerUps() { return m_oPowerUps; }
  Vorlen::TBOOL HasResultChild() const;

  Vorlen::TINT32 GetCelebrationCount() const { return m_iCelebrationCount; }

protected:
  // The tuning file (tests put their own rounds in first); false when it
  // gives no rounds.
  virtual Vorlen::TBOOL LoadData();

private:
  // Set-up and teardown (APrecisionSquirtSetup.cpp).
  void LoadWorld();
  void SetUpPlayer();
  void SetUpSunglasses();
  void SetUpCharityActors();
  void SetUpHud();
  void LoadIntro();
  void DestroyCourse();
  void DestroyPlayer();
  // The course, targets, round HUD and coins (APrecisionSquirtCourse.cpp).
  void ProcessNetworkGoal(Vorlen::TINT32 a_iGoal);
  AUnit* SpawnCourseUnit(const char* a_szType, const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iSecond, const char* a_szSteer);
  void CreateTargets();
  void PlaceTargets(Vorlen::TINT32 a_iCount);
  void RearmCourse();
  void SetupRoundHud();
  void CreateMiniMap();
  void AddMiniMapIcons();
  void UpdateMiniMap(Vorlen::TFLOAT a_fDeltaTime);
  void CreateCharityCoins();
  void RestoreCoins();
  void SetCoinsActive(Vorlen::TBOOL a_bActive);
  void DestroyCoins();
  // The flow (APrecisionSquirt.cpp).
  void EndRound();
  void UpdateIntermission(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateGameOverAnimation();
  void ScoreTarget(APrecisionTargetItem* a_pTarget);
  void ShowMessage();
  void WriteResultRows(S1::Player& a_rRow, Vorlen::TINT32 a_iHits);
  void ResetPlayerForRound(Vorlen::TBOOL a_bFirst);
  // The player's controls and launcher (APrecisionSquirtInput.cpp).
  void SetPlayerControls(Vorlen::TBOOL a_bOn);
  void StartLauncher(Vorlen::TBOOL a_bStart);
  void FillAmmo();
  void ShowPlayer(Vorlen::TBOOL a_bShown);
  void ShowTargets(Vorlen::TBOOL a_bShown);
  AProjectileLauncher* GetLauncher() const;
  Vorlen::TBOOL IsAimedLauncher() const;
  AUnit* GetHeldUnit() const;
  Vorlen::TBOOL IsHoldingUnit() const { return GetHeldUnit() != TNULL; }
  Vorlen::TBOOL IsPlayerPlaying(const char* a_szAnimation) const;
  void QueuePlayerAnimation(const char* a_szAnimation, Vorlen::TBOOL a_bStopAll);
  void StopPlayerMovement();

  APrecisionSquirtGame m_oGame;
  APrecisionSquirtCourse m_oCourse;
  APrecisionSquirtData m_oData;
  APrecisionSquirtCoins m_oCoins;
  AMiniGameSplineFile* m_pCoinTrail = TNULL;
  AAnimatableObject* m_apCoinObjects[APrecisionSquirtCoins::NUM_COINS] = {};
  Vorlen::TFLOAT m_afCoinSpin[APrecisionSquirtCoins::NUM_COINS] = {};
  Vorlen::TBOOL m_bCoinsActive = TTRUE;
  // The course's units.
  APrecisionCoyote* m_apCoyotes[APrecisionSquirtCourse::MAX_COYOTES] = {};
  Vorlen::TINT32 m_iNumCoyotes = 0;
  APrecisionRacoon* m_apRacoons[APrecisionSquirtCourse::MAX_RACOONS] = {};
  Vorlen::TINT32 m_iNumRacoons = 0;
  APrecisionScarecrow* m_apFirstScarecrows[APrecisionSquirtCourse::MAX_SCARECROWS] = {};
  APrecisionScarecrow* m_apSecondScarecrows[APrecisionSquirtCourse::MAX_SCARECROWS] = {};
  AUnit* m_apPumpkins[APrecisionSquirtCourse::MAX_SCARECROWS] = {};
  Vorlen::TINT32 m_aiPumpkinIcons[APrecisionSquirtCourse::MAX_SCARECROWS] = {};
  Vorlen::TINT32 m_iNumScarecrows = 0;
  APrecisionDunmorCow* m_apCows[APrecisionSquirtCourse::NUM_COW_KINDS] = {};
  Vorlen::TINT32 m_iNumCows = 0;
  APrecisionTargetItem* m_apTargets[NUM_TARGETS] = {};
  Vorlen::TINT32 m_iNumTargets = 0;
  Vorlen::TINT32 m_aiCoyoteIcons[APrecisionSquirtCourse::MAX_COYOTES] = {};
  Vorlen::TINT32 m_aiRacoonIcons[APrecisionSquirtCourse::MAX_RACOONS] = {};
  Vorlen::TINT32 m_aiCowIcons[APrecisionSquirtCourse::NUM_COW_KINDS] = {};
  // Helpers and HUD.
  AWindmillHelper m_oWindmills;
  AMilkPowerUpHelper m_oPowerUps;
  Vorlen::T2GUIRectangle m_oAmmoWood;
  AGUI2MilkAmmoBar m_oAmmoBar;
  AGUI2TargetCounter m_oTargetCounter;
  AGUI2Portrait m_oPortrait;
  AGUI2LifeHud m_oLives;
  AGUI2FadingText m_oFadingText;
  AGUI2MiniMap m_oMiniMap;
  AGUI2FloatHudElement m_oFloats;
  AGUI2TargetArrowGroup m_oArrows;
  AGUI2MiniMap::ScreenRect m_oScreen = {};
  // The world.
  AInteriorNetwork* m_pNetwork = TNULL;
  AUnitPlayer* m_pPlayer = TNULL;
  AAnimatableObject* m_pSunglasses = TNULL;
  ASimplePlayerControlComponent* m_pControl = TNULL;
  Vorlen::TVector4 m_vStart = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bWindmills = TFALSE;
  Vorlen::TBOOL m_bCharityActors = TFALSE;
  Vorlen::TBOOL m_bMusicSelected = TFALSE;
  // The floaters' text slot last used (0..4) and the celebrations of an
  // intermission: -1 before the first.
  Vorlen::TINT32 m_iFloaterSlot = -1;
  Vorlen::TINT32 m_iCelebrationCount = -1;
  // Texts.
  Vorlen::TWCHAR m_aawszFloaters[NUM_FLOATER_TEXTS][8] = {};
  Vorlen::TWCHAR m_awszMessage[MESSAGE_SIZE] = {};
};
