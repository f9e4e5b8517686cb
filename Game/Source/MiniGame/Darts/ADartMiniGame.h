// Darts ("Darts"): the player (yellow plates) against the barman (blue
// plates) at a board of three turning rings. Each round both throw ten
// darts, alternating; a plate of one's own colour scores its value and a
// time bonus, the other colour scores for the other side, and a hit plate
// falls off. The player goes on to the next of three rounds only while
// leading. Without its data file the game does not start: the error is
// logged and the game leaves.
//
// The rules and the board are plain code (ADartsGame.h, ADartBoard.h); this
// state is their scene: the models with their collision, the throwing arm,
// the darts, the HUD and the camera.
#pragma once

#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2TextBox.h"
#include "HUD/ADartCountHudElement.h"
#include "HUD/ADartFireHudElement.h"
#include "HUD/AInteractionHudElement.h"
#include "HUD/AMiniGameRoundHudElement.h"
#include "Math/TMatrix44.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/Darts/ADartBoard.h"
#include "MiniGame/Darts/ADartsData.h"
#include "MiniGame/Darts/ADartsGame.h"
#include "Units/Core/AUnitActionReceiver.h"

class AAnimatableObject;
class AAnimatedUnit;
class ADartThrowAnimController;
class ACollisionData;
class ACollisionModelSet;
class AUnit;

class ADartMiniGame : public AMiniGameState, public AUnitActionReceiver, public ADartsWorld, public ADartBoardScene
{
  TDECLARE_CLASS(ADartMiniGame, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 TERRAIN_LARGE = 42;
  static constexpr Vorlen::TINT32 TERRAIN_SEQUENCE = 43;
  static constexpr Vorlen::TINT32 NUM_MODELS = ADartBoard::NUM_RINGS + ADartBoard::NUM_COGS + ADartBoard::NUM_PLATES;
  static constexpr Vorlen::TINT32 TEXT_BARMAN = 1071;
  static constexpr Vorlen::TINT32 TEXT_FIRST_AXIS = 783;
  static constexpr Vorlen::TINT32 TEXT_SECOND_AXIS = 782;
  // The goal on each arm's model where the dart is held until the throw.
  static constexpr const char* HAND_GOAL = "dart_loc";

  ADartMiniGame();
  ~ADartMiniGame() override;

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TINT32 GetSound() override { return 30; }
  void OnPause() override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  // The mini-game's slots.
  void OnPreStart() override;
  Vorlen::TBOOL IsGameOver() override { return m_oGame.m_bGameOver; }
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateGameOver(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdatePreStart(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The players' arms (null without their unit type).
  AUnit* GetPlayerUnit(Vorlen::TINT32 a_iPlayer) const { return m_apPlayers[a_iPlayer]; }
  // A side's dart (null out of range or without the unit type).
  AUnit* GetDartUnit(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iDart) const;
  // The spare dart, always hidden (null without the unit type).
  AUnit* GetSpareDartUnit() const { return m_pSpareDart; }
  // The play facts: both sides' totals of the round, the player's darts thrown.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;
  // The arm lets go of the dart.
  void OnUnitAction(const AUnitActionReceiver::Event& a_rEvent) override;

  // What the rules ask of the scene.
  void PlayCue(Vorlen::TINT32 a_iCue) override;
  void PlayCueAtDart(Vorlen::TINT32 a_iCue) override;
  Vorlen::TVector4 GetCameraPosition() override;
  Vorlen::TVector4 GetDartPosition() override;
  Vorlen::TFLOAT Random(Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax) override;
  void OnDartPrepared() override;
  void OnDartShown() override;
  void OnAim() override;
  void OnFirstAxisFixed() override;
  void OnSecondAxisFixed() override;
  void OnThrow() override;
  void OnFlight(const ADartThrow& a_rDart) override;
  void OnArrival() override;
  void OnSettle(Vorlen::TFLOAT a_fTimer) override;
  void OnBonus(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iBonus) override;
  void OnScores() override;
  void OnTurn(Vorlen::TINT32 a_iPrevious, Vorlen::TINT32 a_iCurrent) override;
  void OnRoundStart(Vorlen::TINT32 a_iRound) override;
  // What the board asks of its models.
  Vorlen::TBOOL RayHitsPlate(Vorlen::TINT32 a_iPlate, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection,
                             Vorlen::TFLOAT& a_rfDistance) override;
  Vorlen::TBOOL RayHitsRing(Vorlen::TINT32 a_iRing, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection,
                            Vorlen::TFLOAT& a_rfDistance) override;
  Vorlen::TBOOL RayHitsCog(Vorlen::TINT32 a_iCog, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TFLOAT& a_rfDistance) override;
  const char* GetPlateMeshName(Vorlen::TINT32 a_iPlate) override;
  Vorlen::TVector4 GetPlateCentre(Vorlen::TINT32 a_iPlate) override;
  void PlacePlate(Vorlen::TINT32 a_iPlate, Vorlen::TFLOAT a_fRingAngle) override;
  void PlaceRing(Vorlen::TINT32 a_iRing, Vorlen::TFLOAT a_fAngle) override;
  void TurnCog(Vorlen::TINT32 a_iCog, Vorlen::TFLOAT a_fAngle) override;
  void MovePlate(Vorlen::TINT32 a_iPlate, const Vorlen::TVector4& a_rOffset) override;
  void ShowPlate(Vorlen::TINT32 a_iPlate, Vorlen::TBOOL a_bVisible) override;

  ADartsGame& GetGame() { return m_oGame; }
  ADartBoard& GetBoard() { return m_oBoard; }
  ADartsData& GetData() { return m_oData; }
  Vorlen::TBOOL IsDataMissing() const { return m_bDataMissing; }
  Vorlen::TBOOL AreResultsPushed() const { return m_bResultsPushed; }
  AGUI2Portrait& GetPortrait(Vorlen::TINT32 a_iPlayer) { return m_aPortraits[a_iPlayer & 1]; }
  AGUI2TextBox& GetPopup(Vorlen::TINT32 a_iPlayer) { return m_aPopups[a_iPlayer & 1]; }
  AInteractionHudElement& GetPrompt() { return m_oPrompt; }
  ADartFireHudElement& GetAimHud() { return m_oAimHud; }
  ADartCountHudElement& GetCounter(Vorlen::TINT32 a_iPlayer) { return m_aCounters[a_iPlayer & 1]; }
  AMiniGameRoundHudElement& GetRoundHud() { return m_oRoundHud; }
  Vorlen::TINT32 GetPromptText() const { return m_iPromptText; }

protected:
  // The data file (tests put their own rounds in the data first).
  virtual Vorlen::TBOOL LoadData();

private:
  struct BoardModel
  {
    AAnimatableObject* m_pObject = TNULL;
    ACollisionModelSet* m_pSet = TNULL;
    ACollisionData* m_pData = TNULL;
    Vorlen::TMatrix44 m_oBase = Vorlen::TMatrix44::IDENTITY;
  };
  // Set-up (ADartMiniGameSetup.cpp).
  void BuildBoard();
  void CreateBoardModel(BoardModel& a_rModel, const char* a_szType, const char* a_szLocator);
  void DestroyBoardModels();
  void CreateUnits();
  void CreateHud();
  // The portraits and the bonus pop-ups (ADartMiniGameHud.cpp).
  void CreatePortraits();
  void RemovePortraits();
  void HighlightPlayer(Vorlen::TINT32 a_iPlayer, Vorlen::TBOOL a_bOn);
  void ResetPortraits();
  void ShowCountdown(Vorlen::TFLOAT a_fTimeLeft);
  void FadePopups(Vorlen::TFLOAT a_fDeltaTime);
  // The aim HUD in the thrower's tint; the spare dart turned with its ring
  // and the marker on it while the dart is thrown, flies and settles.
  void TintAimHud();
  void FollowSpareDart(Vorlen::TFLOAT a_fDeltaTime);
  // The prompt naming the Interact button (null text hides it).
  void ShowPrompt(Vorlen::TINT32 a_iText);
  void SetupDartsCamera();
  void ShowBoard(Vorlen::TBOOL a_bVisible);
  void PlaceUnits();
  Vorlen::TBOOL RayHits(const BoardModel& a_rModel, const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection,
                        Vorlen::TFLOAT& a_rfDistance) const;
  void PlaceModel(BoardModel& a_rModel, const Vorlen::TMatrix44& a_rMatrix);
  void PlaceDarts(Vorlen::TFLOAT a_fDeltaTime);
  // The arm of the player's unit (null without one).
  ADartThrowAnimController* GetThrower(Vorlen::TINT32 a_iPlayer) const;
  AAnimatedUnit* GetArm(Vorlen::TINT32 a_iPlayer) const;
  Vorlen::TBOOL IsInHand(AUnit* a_pDart) const;
  void TakeDartInHand();
  // The dart in hand turned a quarter of the way towards the aim.
  void OrientDartInHand();
  // The dart in state 9 flies (the arm's release).
  void ReleaseDart();
  static void ShowUnit(AUnit* a_pUnit, Vorlen::TBOOL a_bVisible);

  ADartsData m_oData;
  ADartBoard m_oBoard;
  ADartsGame m_oGame;
  BoardModel m_aRings[ADartBoard::NUM_RINGS];
  BoardModel m_aCogs[ADartBoard::NUM_COGS];
  BoardModel m_aPlates[ADartBoard::NUM_PLATES];
  AUnit* m_apPlayers[2] = {};
  AUnit* m_apDarts[2][ADartsPlayer::NUM_DARTS] = {};
  AUnit* m_pSpareDart = TNULL;
  ADartFireHudElement m_oAimHud;
  ADartCountHudElement m_aCounters[2];
  AMiniGameRoundHudElement m_oRoundHud;
  AGUI2Portrait m_aPortraits[2];
  AGUI2TextBox m_aPopups[2];
  Vorlen::TWCHAR m_awszPopups[2][24] = {};
  Vorlen::TBOOL m_bPortraitsMade = TFALSE;
  AInteractionHudElement m_oPrompt;
  Vorlen::TINT32 m_iPromptText = -1;
  Vorlen::TBOOL m_bPromptAdded = TFALSE;
  // The phase of day at insertion, back at removal (-1: no clock).
  Vorlen::TINT32 m_iSavedDayPhase = -1;
  Vorlen::TBOOL m_bDataMissing = TFALSE;
  Vorlen::TBOOL m_bResultsPushed = TFALSE;
  Vorlen::TBOOL m_bHudCreated = TFALSE;
};
