// Golf: a course of holes, each a terrain of its own. Every hole starts with
// the tee shots: a golfer drives each player's ball in turn, a three-press
// swing meter picking one of four target zones. Then open play: every
// player steers a gopher underground, picks up a ball (any player's), aims,
// winds up and strikes; the first balls in the cup score. Water and
// out-of-bounds balls are thrown back by a gopher. A course runs against a
// time limit or a stroke allowance per hole; some scatter bucks for a
// single player to collect.
//
// The rules are plain functions over the game's record (AGolfGame.h); this
// state is their scene: terrain per hole, golfer, gophers, balls, props,
// HUD, pointers and cameras. It runs its own frame.
#pragma once

#include "GUI/AGUI2AnythingPopup.h"
#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/AGUI2Timer.h"
#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUIString.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/Golf/AGolfGame.h"
#include "MiniGame/Golf/AGolfTargetPointer.h"
#include "Vorlen/TGenericListener.h"

class AAnimatableObject;
class AButtonSlamHudElement;
class AUnit;
class AWindmillHelper;
class AMultiCameraHelper;
class AUnitProxy;
class ASysMaterial;
class ASysMesh;

namespace Vorlen {
class TViewport;
}

class AGolfMinigameState : public AMiniGameState
{
  TDECLARE_CLASS(AGolfMinigameState, AMiniGameState)

public:
  typedef AGolfCourseData CourseData;
  typedef AGolfHoleData HoleData;
  static constexpr Vorlen::TINT32 MAX_HOLES = AGolfGame::MAX_HOLES;
  static constexpr Vorlen::TINT32 NUM_BUCKS = 30;
  static constexpr Vorlen::TINT32 NUM_POWER_CHUNKS = AGolfRules::NUM_POWER_CHUNKS;
  static constexpr Vorlen::TINT32 START_TRIES = AGolfGame::START_TRIES;
  // Texts.
  static constexpr Vorlen::TINT32 TEXT_TIME_UP = 509;
  static constexpr Vorlen::TINT32 TEXT_OUT_OF_STROKES = 510;
  static constexpr Vorlen::TINT32 TEXT_HOLE_IN_ONE = 512;
  static constexpr Vorlen::TINT32 TEXT_HOLE = 513;
  static constexpr Vorlen::TINT32 TEXT_PROMPT = 514;
  static constexpr Vorlen::TINT32 TEXT_SPLASH = 516;
  static constexpr Vorlen::TINT32 TEXT_HINT = 518;
  static constexpr Vorlen::TINT32 TEXT_TRIES = 584;
  static constexpr Vorlen::TINT32 TEXT_TIME_SCORE = 606;
  static constexpr Vorlen::TINT32 TEXT_STROKE_SCORE = 636;
  // Sound cues: the ambient loop, the drive, the hole, the hole's end, the splash.
  static constexpr Vorlen::TINT32 CUE_AMBIENT = 16;
  static constexpr Vorlen::TINT32 CUE_DRIVE = 84;
  static constexpr Vorlen::TINT32 CUE_HOLED = 85;
  static constexpr Vorlen::TINT32 CUE_HOLE_DONE = 90;
  static constexpr Vorlen::TINT32 CUE_SPLASH = 110;
  static constexpr Vorlen::TUINT32 POPUP_COLOUR = 0xFF77FFFF;
  static constexpr Vorlen::TUINT32 PLAYER_COLOURS[4] = {0xFFF69719, 0xFF6C5CE7, 0xFF6CE76C, 0xFFE7E76C};

  struct Player
  {
    AGolfTargetPointer m_oPointer;
    Vorlen::TGenericListener m_oGopherListener;
    AUnit* m_pGopher = TNULL;
    AUnit* m_pBall = TNULL;
    AAnimatableObject* m_pFigure = TNULL;
    AAnimatableObject* m_pFigureBall = TNULL;
    AAnimatableObject* m_pSnorkel = TNULL;
    AAnimatableObject* m_apFloaties[2] = {};
    AAnimatableObject* m_pHeldBall = TNULL;
    ASysMesh* m_pPointerMesh = TNULL;
    ASysMesh* m_apChunkMeshes[AGolfRules::NUM_POWER_CHUNKS] = {};
    AGolfBallParams m_oBall;
  };

  AGolfMinigameState();
  ~AGolfMinigameState() override;

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TINT32 GetSound() override { return 16; }
  // The power pointers around every gopher that holds a ball.
  void OnRenderOverlay(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The framework's pause is not used.
  void Pause() override {}
  // The course plays from its first frame, without the framework's
  // countdown, until its results show.
  Vorlen::TBOOL IsInPlay() const override { return m_oGame.m_bStarted && !m_bResultsShown; }
  S1* GetResults() override;
  // The play facts: every player's score, player 0's strokes, the tries left
  // and, on a bucks course, the bucks the pick-up counter shows.
  void GetPlayFacts(PlayFacts& a_rFacts) override;

  // The flow.
  Vorlen::TINT32 GetMaxStrokes() const { return AGolfRules::GetMaxStrokes(AGolfRules::GetHoleNumber(m_oGame)); }
  void ShowPopup(const Vorlen::TWCHAR* a_wszText);
  Vorlen::TBOOL IsCourseOver() const { return AGolfRules::IsCourseOver(m_oGame); }
  Vorlen::TBOOL NextPlayer();
  void UpdateHud(Vorlen::TFLOAT a_fDeltaTime);
  void SetupPlayerTurn();
  void SetupTee();
  void StartFlyOver();
  void StartPlay();
  void SetupHoleCamera();
  void OnPlayFinished();
  void UpdatePlay(Vorlen::TFLOAT a_fDeltaTime);
  void OnHoleFinished(Vorlen::TFLOAT a_fDeltaTime);
  void LoadHole();
  void UpdateBall(Vorlen::TFLOAT a_fDeltaTime);
  static Vorlen::TBOOL OnSwingAnimEventCallback(void* a_pState, void* a_pCaller, void* a_pEvent);
  static Vorlen::TBOOL OnPlayFinishedCallback(void* a_pState, void* a_pCaller, void* a_pEvent);
  static Vorlen::TBOOL OnGopherAnimEventCallback(void* a_pState, void* a_pCaller, void* a_pEvent);
  Vorlen::TBOOL OnSwingAnimEvent(const char* a_szBreakpoint);
  Vorlen::TBOOL OnGopherAnimEvent(Vorlen::TINT32 a_iPlayer);

  // Accessors.
  AGolfGame& GetGame() { return m_oGame; }
  const CourseData& GetCourse() const { return m_oGame.m_oCourse; }
  const HoleData& GetHoleData() const { return AGolfRules::GetHoleData(m_oGame, AGolfRules::GetHoleNumber(m_oGame)); }
  Vorlen::TINT32 GetCurrentHoleIndex() const { return m_oGame.m_iHoleIndex; }
  void SetCurrentHoleIndex(Vorlen::TINT32 a_iIndex) { m_oGame.m_iHoleIndex = a_iIndex; }
  AGolfPlayer& GetCurrentPlayer() { return m_oGame.m_aPlayers[m_oGame.m_iCurrentPlayer < 0 ? 0 : m_oGame.m_iCurrentPlayer]; }
  AGolfPlayer& GetPlayer(Vorlen::TINT32 a_iPlayer) { return m_oGame.m_aPlayers[ClampPlayer(a_iPlayer)]; }
  Player& GetPlayerScene(Vorlen::TINT32 a_iPlayer) { return m_aPlayers[ClampPlayer(a_iPlayer)]; }
  AUnit* GetPlayerUnit() const { return m_pGolfer; }
  AAnimatableObject* GetProp(Vorlen::TINT32 a_iProp) const { return a_iProp >= 0 && a_iProp < 3 ? m_apProps[a_iProp] : TNULL; }
  const char* GetWindmillName() const { return m_szWindmill; }
  Vorlen::TINT32 GetTerrainSet() const { return m_iTerrainSet; }
  Vorlen::TINT32 GetSwingZone() const { return m_iSwingZone; }
  Vorlen::TINT32 GetSwingSpot() const { return m_iSwingSpot; }
  AGolfTargetPointer& GetFlagPointer() { return m_oFlagPointer; }
  AButtonSlamHudElement* GetSwingMeter() const { return m_pSwingMeter; }
  AGUI2AnythingPopup& GetPopup() { return m_oPopup; }
  AGUI2LifeHud& GetTriesDisplay() { return m_oTries; }
  // The hole's message and its text (empty once it has faded out).
  const Vorlen::T2GUIString& GetHoleMessage() const { return m_oMessage; }
  const Vorlen::TWCHAR* GetHoleMessageText() const { return m_awszMessage; }
  // The viewport the power pointers are drawn in.
  const Vorlen::TViewport* GetOverlayViewport() const { return m_pOverlay; }
  // The power pointers' quads, drawn with the current context and view (the
  // overlay pass's).
  void DrawPowerPointers();
  Vorlen::TBOOL IsCourseLoaded() const { return m_oGame.m_bCourseLoaded; }
  // A buck shown at a spot, to be collected (the hole's coin locators place
  // them).
  void AddBuck(const Vorlen::TVector4& a_rAt);

private:
  static Vorlen::TINT32 ClampPlayer(Vorlen::TINT32 a_iPlayer) { return a_iPlayer < 0 || a_iPlayer >= AGolfGame::MAX_PLAYERS ? 0 : a_iPlayer; }

  // Set-up and teardown (AGolfMinigameStateSetup.cpp).
  void LoadCourse();
  void SpawnGolfer();
  // With two or more players in a developer game of several players, every
  // player's ball and gopher model types.
  void LoadPlayerModelTypes();
  void SpawnPlayer(Vorlen::TINT32 a_iPlayer);
  void CreateProps();
  void CreateBucks();
  void ClearHole();
  void PlaceFlag(Vorlen::TINT32 a_iHole);
  void PlaceBucks();
  void PlaceCharityActorsAtTee();
  void AddWindmill(Vorlen::TINT32 a_iHole);
  void ResetPlayerForTurn(Vorlen::TINT32 a_iPlayer);
  AAnimatableObject* CreateObject(const char* a_szType, Vorlen::TBOOL a_bFlag1 = TTRUE);
  AAnimatableObject* CreateObjectLike(AUnit* a_pUnit);

  // The tee shot (AGolfMinigameStateTee.cpp).
  void UpdateTeeShot(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAddress();
  void UpdateDownswing();
  void UpdateFlight(Vorlen::TFLOAT a_fDeltaTime);
  void LaunchBall();
  void UpdateEnded();

  // Open play (AGolfMinigameStatePlay.cpp).
  void UpdatePlayCamera();
  void UpdateGophers(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateGopher(Vorlen::TINT32 a_iPlayer, Vorlen::TFLOAT a_fDeltaTime);
  // Whether the player's gopher can move: a mound steer and a body.
  Vorlen::TBOOL CanGopherMove(Vorlen::TINT32 a_iPlayer) const;
  // A gopher that cannot move ends its player's hole once its ball lies out
  // of its reach.
  Vorlen::TBOOL IsGopherStranded(Vorlen::TINT32 a_iPlayer) const;
  void TurnGopher(Vorlen::TINT32 a_iPlayer, Vorlen::TFLOAT a_fDeltaTime);
  void StrikeBall(Vorlen::TINT32 a_iPlayer);
  void CollectBucks();
  void UpdateBalls();
  void TryPickUp(Vorlen::TINT32 a_iOwner, const Vorlen::TVector4& a_rBall);
  Vorlen::TBOOL CanSeeBall(Vorlen::TINT32 a_iGopher, const Vorlen::TVector4& a_rBall) const;
  void PickUp(Vorlen::TINT32 a_iGopher, Vorlen::TINT32 a_iOwner);
  void HoleOut(Vorlen::TINT32 a_iOwner);
  Vorlen::TBOOL HitOutOfBounds(Vorlen::TINT32 a_iOwner, const Vorlen::TVector4& a_rBall);
  Vorlen::TBOOL HitWater(Vorlen::TINT32 a_iOwner, const Vorlen::TVector4& a_rBall);
  void UpdateGravity(Vorlen::TINT32 a_iOwner, const Vorlen::TVector4& a_rBall);
  void StartRescue(Vorlen::TINT32 a_iOwner, const Vorlen::TVector4& a_rAt, const Vorlen::TVector4& a_rFacing, Vorlen::TBOOL a_bSnorkel);
  void UpdateBallSaves();
  void DropCarriedBall(Vorlen::TINT32 a_iGopher);
  void SendGopherToEnd(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation);
  void FinishPlayer(Vorlen::TINT32 a_iPlayer);
  void OnAllowanceUsedUp();
  void EndGame(Vorlen::TBOOL a_bWon);
  void WaterEffects(const Vorlen::TVector4& a_rAt, Vorlen::TFLOAT a_fSize);

  // The HUD and the overlay (AGolfMinigameStateHud.cpp).
  void CreateHud();
  void UpdateMessage(Vorlen::TFLOAT a_fDeltaTime);
  void UpdatePointers(Vorlen::TFLOAT a_fDeltaTime);
  void ShowMessage(const Vorlen::TWCHAR* a_wszText);
  void ShowScoreFrame(Vorlen::TBOOL a_bShown);
  void SetStrokesText(Vorlen::TINT32 a_iStrokes);
  void EnablePointers(Vorlen::TBOOL a_bEnabled);

  // The power pointers (AGolfMinigameStateOverlay.cpp).
  void CreatePowerMeshes();
  void DestroyPowerMeshes();
  // The materials' textures, looked up while they are not found.
  void FindPowerTextures();
  void DrawQuad(ASysMesh* a_pMesh, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fYaw, Vorlen::TFLOAT a_fHalfSize, Vorlen::TUINT32 a_uiColour);

  // The scene's small operations.
  // The play camera (helper 12), and a unit's proxy for its targets.
  static AMultiCameraHelper* GetPlayCamera();
  static Vorlen::TRef<AUnitProxy> GetProxy(AUnit* a_pUnit);
  // The current camera at the unit's bone "golf_cam_loc", looking along its
  // negated Z axis, 70 degrees wide.
  void FilmFromBone(AUnit* a_pUnit);
  AAnimatableObject* GetObject(AUnit* a_pUnit) const;
  void Play(AUnit* a_pUnit, const char* a_szAnimation);
  Vorlen::TBOOL IsPlaying(AUnit* a_pUnit, const char* a_szAnimation) const;
  Vorlen::TVector4 GetUnitPosition(AUnit* a_pUnit) const;
  Vorlen::TVector4 GetUnitFacing(AUnit* a_pUnit) const;
  void ShowUnit(AUnit* a_pUnit, Vorlen::TBOOL a_bShown);
  Vorlen::TVector4 GetBallVelocity(Vorlen::TINT32 a_iPlayer) const;
  Vorlen::TFLOAT GetBallSpeed(Vorlen::TINT32 a_iPlayer) const;
  Vorlen::TFLOAT GetBallRadius(Vorlen::TINT32 a_iPlayer) const;
  void PlaceBall(Vorlen::TINT32 a_iPlayer, const Vorlen::TVector4& a_rPosition);
  void PushBall(Vorlen::TINT32 a_iPlayer, const Vorlen::TVector4& a_rVelocity);
  // Keeps the ball's settings and gives them to its steer.
  void SetBallParams(Vorlen::TINT32 a_iPlayer, const AGolfBallParams& a_rParams);
  void Attach(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const char* a_szBone);
  void Detach(AAnimatableObject* a_pChild);
  Vorlen::TVector4 GetCameraFlatForward() const;
  Vorlen::TBOOL FindLocator(const char* a_szName, Vorlen::TVector4& a_rPosition) const;
  void PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rAt);

  AGolfGame m_oGame;
  Vorlen::TViewport* m_pOverlay;
  Player m_aPlayers[AGolfGame::MAX_PLAYERS];
  AGolfTargetPointer m_oFlagPointer;
  Vorlen::TGenericListener m_oSwingListener;
  Vorlen::TGenericListener m_aPlayFinishedListeners[4];
  Vorlen::T2GUIString m_oMessage;
  Vorlen::TWCHAR m_awszMessage[16] = {};
  Vorlen::TFLOAT m_fMessageTime = 0.0f;
  // Kept here: the string's colour holds it in 8 bits.
  Vorlen::TFLOAT m_fMessageAlpha = 0.0f;
  Vorlen::TBOOL m_bMessageFadeIn = TFALSE;
  Vorlen::T2GUIString m_oHint;
  Vorlen::TWCHAR m_awszHint[64] = {};
  AButtonSlamHudElement* m_pSwingMeter = TNULL;
  AGUI2AnythingPopup m_oPopup;
  AGUI2LifeHud m_oTries;
  AGUI2Timer m_oTimer;
  Vorlen::T2GUIRectangle m_oStrokePanel;
  Vorlen::T2GUIString m_oStrokesText;
  Vorlen::TWCHAR m_awszStrokes[4] = {};
  Vorlen::T2GUIElement* m_pScoreFrame = TNULL;
  AGUI2TextBox m_oPrompt;
  Vorlen::TWCHAR m_awszPrompt[64] = {};
  Vorlen::TVector4 m_vHole = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vTee = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vTeeDirection = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vFacing = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  AUnit* m_pGolfer = TNULL;
  AAnimatableObject* m_apBucks[NUM_BUCKS] = {};
  Vorlen::TVector4 m_avBuckPositions[NUM_BUCKS];
  Vorlen::TINT32 m_iNumBucksPlaced = 0;
  // Taken on this turn: flying to the counter or gone.
  Vorlen::TBOOL m_abBuckTaken[NUM_BUCKS] = {};
  Vorlen::TINT32 m_iSavedPickups = 0;
  // "golf_tee", "golf_flag", "sock_flag".
  AAnimatableObject* m_apProps[3] = {};
  Vorlen::TFLOAT m_afSavedTreeDistances[3] = {};
  Vorlen::TINT32 m_aiWaterEffects[3] = {-1, -1, -1};
  Vorlen::TINT32 m_iTerrainSet = -1;
  Vorlen::TINT32 m_iSwingZone = -1;
  Vorlen::TINT32 m_iSwingSpot = -1;
  const char* m_szWindmill = TNULL;
  AWindmillHelper* m_pWindmills = TNULL;
  // The pointer's and the chunks' materials.
  ASysMaterial* m_apPowerMaterials[2] = {};
  Vorlen::TBOOL m_bWindmillsRegistered = TFALSE;
  Vorlen::TBOOL m_bStrandedLogged = TFALSE;
  Vorlen::TBOOL m_bResultsShown = TFALSE;
};
