// Barn pool ("Pool"): eight-ball on a rowing boat's table (variants 0 to 4,
// the variant is the computer's level up to 3) or in the barn (variant 5).
// Two sides of one or two players; the computer "Halvard" takes the places
// no human takes. Each shot runs through the phases of APoolGame.h: ball in
// hand, aiming, the power meter, the stroke, the rolling balls, the rules;
// a decided frame shows the result screens, after which a new frame is
// racked.
//
// The rules, the aim and the computer are plain code over records
// (APoolGame.h, APoolAim.h, APoolPlayerAi.h); this state is their scene.
#pragma once

#include "HUD/AGUI2NewPoolPower.h"
#include "HUD/APastRelPoolHud.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/Pool/APoolAim.h"
#include "MiniGame/Pool/APoolGame.h"
#include "MiniGame/Pool/APoolPlayerAi.h"

class AAnimatableObject;
class AAnimatedUnit;
class AParticleEffect;
class APoolCamera;
class AUnit;
class AUnitPoolBall;
class AUnitPoolBfa;
class AUnitPoolCue;
namespace Vorlen {
class TViewport;
}

class APastRelPoolMiniGameState : public AMiniGameState, public APoolWorld, public APoolAiTable
{
  TDECLARE_CLASS(APastRelPoolMiniGameState, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 NUM_BALLS = APoolGame::NUM_BALLS;
  static constexpr Vorlen::TINT32 NUM_POCKETS = 6;
  static constexpr Vorlen::TINT32 NUM_VIEWS = 7;
  static constexpr Vorlen::TINT32 NUM_PROPS = 4;
  static constexpr Vorlen::TINT32 NUM_GUIDE_DOTS = 100;
  static constexpr Vorlen::TFLOAT GUIDE_DOT_SCALE = 0.2f;
  static constexpr Vorlen::TFLOAT GUIDE_ARROW_SCALE = 0.2f;
  static constexpr Vorlen::TFLOAT MAX_POWER = 15.0f;
  static constexpr Vorlen::TFLOAT BALL_RADIUS = 0.045f;
  static constexpr Vorlen::TFLOAT BAULK_RADIUS = 0.5f;
  static constexpr Vorlen::TINT32 CAMERA_HELPER = 9;
  // The balls' environment texture.
  static constexpr const char* SHINY_TEXTURE = "FX\\env_shiny.tga";
  // The followers' look of the ball type, and their offset in x and z.
  static constexpr Vorlen::TINT32 FOLLOWER_LOOK = 4;
  static constexpr Vorlen::TFLOAT FOLLOWER_OFFSET = -0.02f;
  // Texts.
  static constexpr Vorlen::TINT32 TEXT_OPPONENT = 132;
  static constexpr Vorlen::TINT32 TEXT_WINNER_0 = 628;
  static constexpr Vorlen::TINT32 TEXT_WINNER_1 = 629;
  static constexpr Vorlen::TINT32 TEXT_START_0 = 630;
  static constexpr Vorlen::TINT32 TEXT_START_1 = 631;
  static constexpr Vorlen::TINT32 TEXT_SHOOT = 652;
  // Cues.
  static constexpr Vorlen::TINT32 CUE_BALL_CONTACT = 292;
  static constexpr Vorlen::TINT32 CUE_CUSHION = 293;
  static constexpr Vorlen::TINT32 CUE_STRIKE = 294;
  static constexpr Vorlen::TINT32 CUE_WON = 301;
  static constexpr Vorlen::TINT32 CUE_START = 303;
  static constexpr Vorlen::TINT32 CUE_LOST = 304;

  APastRelPoolMiniGameState();
  ~APastRelPoolMiniGameState() override;
  // After the party's results this game plays its round again itself.
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return TTRUE; }

  // The state's slots.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // The cue drawn on top of the scene in a viewport of its own.
  void OnRenderOverlay(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TINT32 GetSound() override { return 30; }
  void OnPause() override;
  void OnInsertion() override;
  void OnGameRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // The mini-game's slots.
  void OnPreStart() override;
  void UpdateGame(Vorlen::TFLOAT a_fDeltaTime) override;
  S1* GetResults() override;
  // The play facts: both sides' scores, the player's side's balls potted
  // and shots.
  void GetPlayFacts(PlayFacts& a_rFacts) override;
  void OnStartHudFinished() override;

  // A new frame: the rack, the views, the sides, the computer's table.
  void RackBalls();

  // What the rules ask of the scene.
  void ShowLine(Vorlen::TINT32 a_iLine, Vorlen::TINT32 a_iText) override;
  void PlayCue(Vorlen::TINT32 a_iCue) override;
  void ShowPottedCount(Vorlen::TINT32 a_iTeam) override;
  void ReturnCueBall() override;
  void HideCueAndMarker() override;
  // The table's cushions for the computer.
  Vorlen::TBOOL SweepHits(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                          Vorlen::TFLOAT a_fDistance) const override;

  APoolGame& GetGame() { return m_oGame; }
  APoolAim& GetAim() { return m_oAim; }
  APoolPlayerAi& GetComputer() { return m_oComputer; }
  APastRelPoolHud& GetHud() { return m_oHud; }
  AUnitPoolBall* GetBall(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_BALLS ? m_apBalls[a_iIndex] : TNULL; }
  AAnimatedUnit* GetFollower(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_BALLS ? m_apFollowers[a_iIndex] : TNULL; }
  AUnitPoolCue* GetCue() const { return m_pCue; }
  const Vorlen::TVector4& GetAimPoint() const { return m_vAimPoint; }
  const Vorlen::TVector4& GetPocket(Vorlen::TINT32 a_iIndex) const { return m_avPockets[a_iIndex % NUM_POCKETS]; }
  Vorlen::TFLOAT GetPocketRadius() const { return m_fPocketRadius; }
  Vorlen::TINT32 GetVariant() const { return m_iVariant; }
  Vorlen::TINT32 GetOpponentLevel() const { return m_iOpponentLevel; }
  Vorlen::TBOOL AreBoatPropsStarted() const { return m_bPropsStarted; }
  const Vorlen::TViewport* GetOverlayViewport() const { return m_pOverlay; }
  Vorlen::TINT32 GetShooter() const { return m_oGame.Current().GetShooter(); }

private:
  struct GuideContact
  {
    Vorlen::TFLOAT m_fDistance = 0.0f;
    Vorlen::TINT32 m_iBall = -1;
    Vorlen::TBOOL m_bPocket = TFALSE;
    Vorlen::TBOOL m_bCushion = TFALSE;
    Vorlen::TVector4 m_vNormal = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  };
  // The guide's remaining length, speed factor and the push of a met ball.
  struct GuideTrace
  {
    Vorlen::TFLOAT m_fLength = 100.0f;
    Vorlen::TFLOAT m_fSpeed = 100.0f;
    Vorlen::TVector4 m_vPush = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  };
  // Set-up (APastRelPoolMiniGameStateSetup.cpp).
  void SelectVariant();
  void CreateUnits();
  // A unit of the type in the look (-1 the type's first).
  AUnit* SpawnPoolUnit(const char* a_szType, Vorlen::TINT32 a_iLook = -1);
  AAnimatedUnit* SpawnFollower();
  void CreateHud();
  void ReadTable();
  void PlaceRack();
  void AddCameraViews();
  void SetUpComputer();
  void ReleaseUnits();
  // The frame (APastRelPoolMiniGameState.cpp).
  void ReadBalls();
  void CountPottedBalls();
  void RunPhase(Vorlen::TFLOAT a_fDeltaTime);
  void RunComputerPhase(Vorlen::TFLOAT a_fDeltaTime);
  void RunStrikePhase(Vorlen::TFLOAT a_fDeltaTime);
  void StartTurn();
  void SetUpBallInHand();
  void AnnounceWinner();
  void ShowResultScreen();
  void PlaceFollowers();
  void ChargeCue(Vorlen::TFLOAT a_fDeltaTime);
  void ShowMessage(Vorlen::TINT32 a_iText, Vorlen::TBOOL a_bOpponentName);
  void MarkTeam();
  void SyncComputerBalls();
  void ApplyComputerBalls();
  Vorlen::TBOOL HasResultChild() const;
  Vorlen::TBOOL CueBallOverlaps() const;
  // Aim and views (APastRelPoolMiniGameStateAim.cpp).
  void ProcessShooterCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void FollowPointer(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void ProcessMove(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void UpdateAim(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAimGuide(Vorlen::TFLOAT a_fDeltaTime);
  void TracePoolGuide(Vorlen::TVector4 a_vStart, Vorlen::TVector4 a_vDirection);
  // -1: no ball was met.
  void PlaceGuideArrow(const Vorlen::TVector4& a_rEnd, const Vorlen::TVector4& a_rDirection);
  GuideContact FindGuideContact(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength,
                                Vorlen::TUINT32 a_uiIgnored) const;
  Vorlen::TBOOL GuideBallPush(const Vorlen::TVector4& a_rContact, const Vorlen::TVector4& a_rDirection, Vorlen::TINT32 a_iBall, GuideTrace& a_rTrace) const;
  void AddGuideDots(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, Vorlen::TFLOAT a_fOffset,
                    Vorlen::TINT32& a_rDot);
  void UpdateCueViews();
  void ChooseStrikeView();
  void SelectView(Vorlen::TINT32 a_iView);
  void SetCameraSpeed(Vorlen::TFLOAT a_fSpeed);
  void CreateOverlay();
  void CreateGuide();
  void ReleaseGuide();
  void StartBoatProps();
  void StopBoatProps();
  void UpdateBoatProps(Vorlen::TFLOAT a_fDeltaTime);

  APoolGame m_oGame;
  APoolAim m_oAim;
  APoolPlayerAi m_oComputer;
  APoolAiBall m_aComputerBalls[NUM_BALLS];
  AUnitPoolBall* m_apBalls[NUM_BALLS] = {};
  AAnimatedUnit* m_apFollowers[NUM_BALLS] = {};
  AUnitPoolCue* m_pCue = TNULL;
  AUnitPoolBfa* m_pMarker = TNULL;
  APoolCamera* m_pCamera = TNULL;
  Vorlen::TVector4 m_avStarts[NUM_BALLS];
  Vorlen::TBOOL m_abCounted[NUM_BALLS] = {};
  Vorlen::TINT32 m_iShotFirstHit = POOL_KIND_NONE;
  Vorlen::TVector4 m_avPockets[NUM_POCKETS];
  Vorlen::TVector4 m_vWhiteSpot;
  Vorlen::TVector4 m_vBlackSpot;
  Vorlen::TVector4 m_vTableLocator;
  Vorlen::TVector4 m_vTableAxis;
  Vorlen::TVector4 m_vBoundsMin;
  Vorlen::TVector4 m_vBoundsMax;
  Vorlen::TVector4 m_vAimPoint;
  Vorlen::TVector4 m_vImpulse;
  Vorlen::TVector4 m_vBallInHandStart;
  Vorlen::TVector4 m_avViewEyes[NUM_VIEWS];
  Vorlen::TVector4 m_avViewLooks[NUM_VIEWS];
  Vorlen::TFLOAT m_fPocketRadius = 0.15f;
  Vorlen::TFLOAT m_fTargetPower = 0.0f;
  Vorlen::TFLOAT m_fInputLock = 0.0f;
  Vorlen::TFLOAT m_fLastDeltaTime = 0.0f;
  Vorlen::TINT32 m_iVariant = 1;
  Vorlen::TINT32 m_iOpponentLevel = 4;
  Vorlen::TINT32 m_iShotView = 5;
  Vorlen::TINT32 m_iMotion = 25;
  Vorlen::TBOOL m_bShootLatch = TFALSE;
  // The pointer's last place and the way it came to the event's place.
  APoolPointer m_oPointer;
  Vorlen::TFLOAT m_afPointerMove[2] = {0.0f, 0.0f};
  Vorlen::TBOOL m_bSelectSwallowed = TFALSE;
  // Sounds of the last strike, contact, cushion and drop.
  Vorlen::TINT32 m_aiCues[4] = {-1, -1, -1, -1};
  // The aim guide.
  AParticleEffect* m_apGuideDots[NUM_GUIDE_DOTS] = {};
  AParticleEffect* m_pGuideArrow = TNULL;
  Vorlen::TFLOAT m_fGuidePhase = 0.0f;
  Vorlen::TFLOAT m_fBounceFade = -0.1f;
  // The boat's props.
  AAnimatableObject* m_apProps[NUM_PROPS] = {};
  Vorlen::TFLOAT m_afPropTarget[NUM_PROPS] = {};
  Vorlen::TFLOAT m_afPropTimer[NUM_PROPS] = {};
  Vorlen::TFLOAT m_afPropStart[NUM_PROPS] = {};
  Vorlen::TBOOL m_bPropsStarted = TFALSE;
  Vorlen::TWCHAR m_awszMessage[254] = {};
  Vorlen::TViewport* m_pOverlay = TNULL;
  APastRelPoolHud m_oHud;
  AGUI2NewPoolPower m_oPowerBar;
};
