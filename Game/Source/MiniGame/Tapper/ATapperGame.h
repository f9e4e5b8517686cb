// The barn tapper's shared record: the players' tallies, the level flow,
// the bartender, the 25 mugs, the 32 customers, the four tip coins, the
// dancer and the curtain; and what the rules ask of the scene, so that the
// rules run without an engine. World y points down; lanes are 1 to 4.
#pragma once

#include "Core/Types.h"
#include "Input/AInputCommand.h"
#include "Math/TVector4.h"
#include "MiniGame/Tapper/ATapperData.h"
#include "MiniGame/Tapper/TapperCommandQueue.h"

struct TapperPlayerRecord
{
  Vorlen::TINT32 m_iScore = 0;
  Vorlen::TINT32 m_iExtraLifeSteps = 0;
  Vorlen::TINT32 m_iLives = 0;
  Vorlen::TINT32 m_iTeam = 0;
  Vorlen::TINT32 m_iLevelReached = 0;
  Vorlen::TINT32 m_iServingPoints = 0;
  Vorlen::TINT32 m_iPenaltyPoints = 0;
  Vorlen::TINT32 m_iTips = 0;
  Vorlen::TINT32 m_iTips2 = 0;
  Vorlen::TINT32 m_iTimeBonus = 0;
};

struct TapperMug
{
  enum STATE : Vorlen::TINT32
  {
    HELD = 0,
    IN_HAND = 1,
    SLIDING_FULL = 2,
    SLIDING_EMPTY = 3,
    FALLING = 4,
    FREE = 5,
  };
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vPrevious = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vDirection = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TINT32 m_iState = FREE;
  Vorlen::TINT32 m_iLane = 1;
  Vorlen::TINT32 m_iPoints = 0;
  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TINT32 m_iSound = -1;
  Vorlen::TBOOL m_bFullShown = TFALSE;
  Vorlen::TBOOL m_bEmptyShown = TFALSE;
  // The customer holding it (0-31), -1 none.
  Vorlen::TINT32 m_iHolder = -1;

  Vorlen::TFLOAT GetSpeed() const { return m_vVelocity.Magnitude(); }
  Vorlen::TBOOL IsMoving() const { return m_vVelocity.MagnitudeSq() != 0.0f && (m_bFullShown || m_bEmptyShown); }
};

struct TapperCustomer
{
  enum STATE : Vorlen::TINT32
  {
    WALKING = 0,
    AT_BAR = 1,
    PUSHED = 2,
    THROWING = 3,
    THROWN = 4,
    LEAVING = 5,
    WAITING = 6,
    STARTING = 7,
    ENTERING = 8,
    WALKING_IN = 9,
    DODGING = 10,
    DODGE_START = 11,
  };
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vPrevious = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iKind = 0;
  Vorlen::TINT32 m_iLane = 1;
  Vorlen::TINT32 m_iState = WALKING;
  Vorlen::TFLOAT m_fWaitTimer = 0.0f;
  Vorlen::TFLOAT m_fPushSpeed = 0.0f;
  Vorlen::TFLOAT m_fWalkSpeed = 0.0f;
  Vorlen::TFLOAT m_fDistraction = 0.0f;
  Vorlen::TINT32 m_iCaught = 0;
  Vorlen::TBOOL m_bActive = TFALSE;
  Vorlen::TBOOL m_bWatching = TFALSE;
  // "throwback" was queued in state 3 (its end throws when no breakpoint did).
  Vorlen::TBOOL m_bThrowQueued = TFALSE;
  // The mug in his hand (0-24), -1 none.
  Vorlen::TINT32 m_iMug = -1;
  // A dodge: the state to return to and where it began.
  Vorlen::TINT32 m_iPreviousState = WALKING;
  Vorlen::TVector4 m_vDodgeOrigin = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
};

struct TapperCoin
{
  Vorlen::TINT32 m_iState = 0;  // 0 free, 1 on the bar, 2 being collected
  Vorlen::TBOOL m_bVisible = TFALSE;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fSpin = 0.0f;
};

struct TapperDancer
{
  Vorlen::TINT32 m_iState = 0;
  Vorlen::TINT32 m_iTable = 0;
  Vorlen::TINT32 m_iWalkDirection = 1;
  Vorlen::TFLOAT m_fStayTimer = 0.0f;
  Vorlen::TFLOAT m_fDirectionTimer = 0.0f;
  Vorlen::TFLOAT m_fSwayTimer = 0.0f;
  Vorlen::TFLOAT m_fJumpTimer = 0.0f;
  Vorlen::TFLOAT m_fDance3Timer = 0.0f;
  Vorlen::TFLOAT m_fDance2Timer = 0.0f;
  Vorlen::TFLOAT m_fSway = 0.0f;
  Vorlen::TFLOAT m_fTurnWeight = 0.0f;
  Vorlen::TVector4 m_vTurnOrigin = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Vorlen::TVector4 m_vTurnTarget = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Vorlen::TVector4 m_vFacing = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vJumpStart = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vJumpEnd = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bJumpStarted = TFALSE;
  Vorlen::TBOOL m_bDistraction = TFALSE;
  Vorlen::TFLOAT m_fNextCheck = 0.0f;
  Vorlen::TINT32 m_iThreshold = 0;
};

// The positions read from the terrain, per lane (index 0 is lane 1).
struct TapperLanes
{
  Vorlen::TVector4 m_avTap[4] = {};
  Vorlen::TVector4 m_avEnd[4] = {};
  Vorlen::TVector4 m_avEnemyStart[4] = {};
  Vorlen::TVector4 m_avEnemyEnd[4] = {};
  Vorlen::TVector4 m_avBeerStart[4] = {};
  Vorlen::TVector4 m_avBeerEnd[4] = {};
  Vorlen::TVector4 m_avEmptyStart[4] = {};
  Vorlen::TVector4 m_avEmptyEnd[4] = {};
  Vorlen::TVector4 m_avDest[4] = {};
  Vorlen::TVector4 m_avDancerStart[4] = {};
  Vorlen::TVector4 m_avDancerEnd[4] = {};
  Vorlen::TVector4 m_avSplash[4] = {};
};

struct TapperBartender
{
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vPrevious = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vFacing = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TINT32 m_iLane = 2;
  Vorlen::TBOOL m_bRunning = TFALSE;
  Vorlen::TFLOAT m_fRunTarget = 0.0f;
  Vorlen::TBOOL m_bFacing = TTRUE;
  Vorlen::TINT32 m_iAction = 0;  // 0 idle, 1 filling, 3 throwing, 4 released
  Vorlen::TFLOAT m_fFill = 0.0f;
  Vorlen::TFLOAT m_fFillStart = 0.0f;
  Vorlen::TFLOAT m_fDripTimer = 0.0f;
  Vorlen::TFLOAT m_fCooldown = 0.0f;
  Vorlen::TFLOAT m_fLookAtTimer = 0.0f;
  Vorlen::TINT32 m_iFillSound = -1;
  Vorlen::TBOOL m_bOverfill = TFALSE;
  Vorlen::TBOOL m_bThrowDone = TFALSE;
  Vorlen::TBOOL m_bStickHeld = TFALSE;
  Vorlen::TBOOL m_bRunStarted = TFALSE;
  Vorlen::TBOOL m_bLaneKeyReleased = TFALSE;
  Vorlen::TINT32 m_iLastLaneChange = 1;
  // The mug in his hand (0-24), -1 none.
  Vorlen::TINT32 m_iMug = -1;
  Vorlen::TBOOL m_bSpareGlass = TFALSE;
  // The doodad whose Shoot press is held (0 none).
  Vorlen::TINT32 m_iShootDoodad = 0;
  // The idle look-at timer before the command now in hand, which the stick
  // may give back.
  Vorlen::TFLOAT m_fLookAtBefore = 0.0f;
};

// The floating points texts: a ring of 64, the oldest reused.
struct TapperPointsRing
{
  static constexpr Vorlen::TINT32 NUM_TEXTS = 64;
  static constexpr Vorlen::TINT32 TEXT_LENGTH = 16;
  static constexpr Vorlen::TUINT32 GAIN_COLOUR = 0x7FFFFF00u;
  static constexpr Vorlen::TUINT32 LOSS_COLOUR = 0xCCFF0000u;

  // Writes "%d" (or "-%d" for a loss) into the next slot; that slot.
  Vorlen::TINT32 Add(Vorlen::TINT32 a_iPoints);
  static Vorlen::TUINT32 GetColour(Vorlen::TINT32 a_iPoints) { return a_iPoints < 0 ? LOSS_COLOUR : GAIN_COLOUR; }
  const Vorlen::TWCHAR* GetText(Vorlen::TINT32 a_iSlot) const { return m_aawszTexts[a_iSlot & (NUM_TEXTS - 1)]; }

  Vorlen::TWCHAR m_aawszTexts[NUM_TEXTS][TEXT_LENGTH] = {};
  Vorlen::TINT32 m_iIndex = 0;
};

// What the rules ask of the scene. Defaults do nothing, so a test overrides
// only what it watches.
class ATapperWorld
{
public:
  enum ACTOR : Vorlen::TINT32
  {
    ACTOR_BARTENDER,
    ACTOR_CUSTOMER,
    ACTOR_MUG_FULL,
    ACTOR_MUG_EMPTY,
    ACTOR_COIN,
    ACTOR_BARKEEPER,
    ACTOR_DANCER,
    ACTOR_CURTAIN,
    ACTOR_TABLE,
  };
  enum EFFECT : Vorlen::TINT32
  {
    EFFECT_SPLASH,
    EFFECT_DRIP,
    EFFECT_DRINK,
    EFFECT_FOLLOW,
    EFFECT_BREAK,
    EFFECT_DUST,
    NUM_EFFECTS,
  };

  virtual ~ATapperWorld() = default;
  // Animations.
  virtual Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) { return TFALSE; }
  virtual Vorlen::TBOOL IsQueued(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) { return TFALSE; }
  virtual Vorlen::TFLOAT GetProgress(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) { return 1.0f; }
  virtual void Queue(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) {}
  // Stops every animation and plays this one.
  virtual void Play(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) {}
  virtual void StopAll(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex) {}
  // The rate of an animation that plays (1 its own).
  virtual void SetAnimationSpeed(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation, Vorlen::TFLOAT a_fSpeed) {}
  // Models.
  virtual void SetVisible(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible) {}
  virtual void Place(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing) {}
  // Sounds, effects, rumble.
  virtual Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition) { return -1; }
  virtual void StopCue(Vorlen::TINT32& a_riHandle) { a_riHandle = -1; }
  virtual void MoveCue(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) {}
  virtual void CreateEffect(Vorlen::TINT32 a_iEffect, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) {}
  virtual void StartRumble(Vorlen::TFLOAT a_fFirst, Vorlen::TFLOAT a_fFourth, Vorlen::TBOOL a_bFill) {}
  virtual void StopRumble() {}
  // HUD.
  virtual void ShowPoints(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iPoints) {}
  virtual void OnScoreChanged(Vorlen::TINT32 a_iScore) {}
  virtual void OnLivesChanged(Vorlen::TINT32 a_iDelta) {}
  virtual void OnExtraLife() {}
  virtual void ShowFillGauge(Vorlen::TBOOL a_bShown, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fMax) {}
  virtual void SetDancerPicture(Vorlen::TBOOL a_bUp) {}
  virtual Vorlen::TBOOL IsDancerPictureUp() { return TFALSE; }
  virtual void CollectCoin(Vorlen::TINT32 a_iCoin) {}
  virtual void ShowTables(Vorlen::TINT32 a_iLanes) {}
  // The message pop-up loses its text.
  virtual void ClearMessage() {}
  // The network's goal named so, false when there is none.
  virtual Vorlen::TBOOL FindGoal(const char* a_szName, Vorlen::TVector4& a_rPosition) { return TFALSE; }
  // Flow.
  virtual Vorlen::TBOOL IsCountdownRunning() { return TFALSE; }
  virtual void RestartCountdown() {}
  virtual void GameOver() {}
  virtual Vorlen::TFLOAT GetTime() { return 0.0f; }
  virtual Vorlen::TFLOAT RandomFloat() { return 0.5f; }
  virtual Vorlen::TINT32 RandomInt(Vorlen::TINT32 a_iUpper) { return 0; }
  // A customer's unit: out of the door at the start goal's place, back to
  // the pool, his walking speed given to his movement.
  virtual void OnCustomerSpawned(Vorlen::TINT32 a_iCustomer, const Vorlen::TVector4& a_rStart) {}
  virtual void OnCustomerRemoved(Vorlen::TINT32 a_iCustomer) {}
  virtual void SetWalkSpeed(Vorlen::TINT32 a_iCustomer, Vorlen::TFLOAT a_fSpeed) {}
  // The bartender's idle look-about, right after he is moved in a frame of
  // play.
  virtual void UpdateLookAt(Vorlen::TFLOAT a_fDeltaTime) {}
  // The bar's ambient sounds stop while a level is not being played.
  virtual void PauseAmbient(Vorlen::TBOOL a_bPaused) {}
  // The main profile's bartender is a woman (her voice on tips).
  virtual Vorlen::TBOOL IsBartenderFemale() { return TFALSE; }
};

struct ATapperGame
{
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;
  static constexpr Vorlen::TINT32 NUM_MUGS = 25;
  static constexpr Vorlen::TINT32 NUM_KINDS = 4;
  static constexpr Vorlen::TINT32 PER_KIND = 8;
  static constexpr Vorlen::TINT32 NUM_CUSTOMERS = NUM_KINDS * PER_KIND;
  static_assert(NUM_CUSTOMERS == ATapperData::MAX_CUSTOMERS);
  static constexpr Vorlen::TINT32 NUM_COINS = 4;
  static constexpr Vorlen::TINT32 NUM_TABLES = 4;
  static constexpr Vorlen::TINT32 MUG_STOCK = 1000;
  // A spawn tries the lane's start goal and at most this many alternatives.
  static constexpr Vorlen::TINT32 MAX_START_ALTERNATIVES = 16;
  static constexpr Vorlen::TFLOAT TIME_LIMIT = 10000.0f;
  // Cues.
  static constexpr Vorlen::TINT32 CUE_FILL = 456;
  static constexpr Vorlen::TINT32 CUE_SLIDE = 457;
  static constexpr Vorlen::TINT32 CUE_BREAK = 458;
  static constexpr Vorlen::TINT32 CUE_ENTER = 459;
  static constexpr Vorlen::TINT32 CUE_DANCER = 461;
  static constexpr Vorlen::TINT32 CUE_WON = 463;
  static constexpr Vorlen::TINT32 CUE_TIP_VOICE = 613;
  static constexpr Vorlen::TINT32 CUE_TIP_VOICE_FEMALE = 654;

  const ATapperData* m_pData = TNULL;
  ATapperWorld* m_pWorld = TNULL;
  TapperLanes m_oLanes;
  TapperPlayerRecord m_aPlayers[MAX_PLAYERS];
  Vorlen::TINT32 m_iVariant = 0;
  Vorlen::TINT32 m_iLevel = 0;
  Vorlen::TINT32 m_iNumHumans = 1;
  Vorlen::TINT32 m_iCurrentPlayer = 0;
  // Customers.
  Vorlen::TINT32 m_iSpawned = 0;
  Vorlen::TINT32 m_iActive = 0;
  Vorlen::TINT32 m_iGone = 0;
  Vorlen::TINT32 m_aiLaneActive[4] = {};
  Vorlen::TINT32 m_aiKindSpawned[NUM_KINDS] = {};
  Vorlen::TFLOAT m_fSpawnTimer = 0.0f;
  Vorlen::TFLOAT m_fSpeedFactor = 1.0f;
  Vorlen::TINT32 m_iNumDestGoals = 0;
  TapperCustomer m_aCustomers[NUM_CUSTOMERS];
  // Time, curtain.
  Vorlen::TFLOAT m_fLevelTime = 0.0f;
  Vorlen::TINT32 m_iCurtainMode = 0;  // 0 none, 1 level won, 2 turn lost
  Vorlen::TFLOAT m_fCurtainTimer = 0.0f;
  Vorlen::TBOOL m_bGameOver = TFALSE;
  // Bartender, mugs, tips, dancer, music.
  TapperBartender m_oBartender;
  TapperCommandQueue m_oQueue;
  TapperMug m_aMugs[NUM_MUGS];
  Vorlen::TINT32 m_iStock = MUG_STOCK;
  Vorlen::TINT32 m_iStockIndex = 0;
  // The order in which mugs went into play (the last one is in the hand).
  Vorlen::TINT32 m_aiInPlay[NUM_MUGS] = {};
  Vorlen::TINT32 m_iNumInPlay = 0;
  TapperCoin m_aCoins[NUM_COINS];
  TapperDancer m_oDancer;
  Vorlen::TFLOAT m_afSubVolumes[4] = {1.0f, 1.0f, 0.0f, 0.0f};

  Vorlen::TINT32 GetInt(Vorlen::TINT32 a_iIndex) const { return m_pData ? m_pData->GetInt(a_iIndex) : 0; }
  Vorlen::TFLOAT GetFloat(Vorlen::TINT32 a_iIndex) const { return m_pData ? m_pData->GetFloat(a_iIndex) : 0.0f; }
  const TapperLevel& GetLevel() const;
  Vorlen::TINT32 GetNumLevels() const { return m_pData ? m_pData->GetLevelsForVariant(m_iVariant) : 0; }
  Vorlen::TINT32 GetNumLanes() const;
  TapperPlayerRecord& GetCurrentPlayer() { return m_aPlayers[m_iCurrentPlayer >= 0 && m_iCurrentPlayer < MAX_PLAYERS ? m_iCurrentPlayer : 0]; }
  ATapperWorld& World() const;
  // Lane 1 to 4 as an index 0 to 3.
  static Vorlen::TINT32 LaneIndex(Vorlen::TINT32 a_iLane) { return a_iLane < 1 ? 0 : a_iLane > 4 ? 3 : a_iLane - 1; }
};

// The rules, plain functions over the record.
namespace ATapperRules {

// Which of the tables "tp_table3_add", "tp_table4_add", "tp_table3_sub"
// and "tp_table4_sub" show for a level's lane count (below 3 the two
// "sub" ones); false (tables left as they are) for a count above 4.
Vorlen::TBOOL GetTablesShown(Vorlen::TINT32 a_iLanes, Vorlen::TBOOL (&a_rabShown)[4]);
// The high-score table of a variant (0-3 after clamping).
Vorlen::TINT32 GetHighScoreTable(Vorlen::TINT32 a_iVariant);
// The barkeeper's place from his locator's position and rotation: the
// rotation's x, y, z turned +90 degrees about the vertical axis, 1.3 long
// from the position (whose w it keeps).
Vorlen::TVector4 GetBarkeeperPosition(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rRotation);

// Flow (ATapperGameFlow.cpp).
void StartGame(ATapperGame& a_rGame);
void StartLevel(ATapperGame& a_rGame);
void ResetLevel(ATapperGame& a_rGame);
void CompleteLevel(ATapperGame& a_rGame);
void FailLevel(ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer);
void AdvanceLevel(ATapperGame& a_rGame);
void EndPlayerTurn(ATapperGame& a_rGame);
void AddPoints(ATapperGame& a_rGame, TapperPlayerRecord& a_rRecord, Vorlen::TINT32 a_iPoints);
void AddLives(ATapperGame& a_rGame, TapperPlayerRecord& a_rRecord, Vorlen::TINT32 a_iLives);
// The time bonus of a level finished at this level time.
Vorlen::TINT32 GetTimeBonus(const TapperLevel& a_rLevel, Vorlen::TFLOAT a_fLevelTime);
// The rules part of the game frame once the countdown has ended (curtain,
// completion, mugs, bartender, dancer, customers).
void UpdateFrame(ATapperGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);

// The bartender (ATapperGameBartender.cpp).
Vorlen::TBOOL HandleCommand(ATapperGame& a_rGame, AInputCommand a_eCommand, Vorlen::TINT32 a_iEventType, Vorlen::TBOOL& a_rbDrain);
// The stick (axis 0 x, axis 1 y); false when the bartender is busy and
// the command goes on to the command rules.
Vorlen::TBOOL HandleStick(ATapperGame& a_rGame, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TINT32 a_iEventType, Vorlen::TBOOL& a_rbDrain);
Vorlen::TBOOL ChangeLane(ATapperGame& a_rGame, Vorlen::TINT32 a_iDirection);
Vorlen::TBOOL StartFill(ATapperGame& a_rGame);
void ReleaseFill(ATapperGame& a_rGame);
// The throw's breakpoint: the mug in his hand leaves it.
void Throw(ATapperGame& a_rGame);
// The throw speed after this long at the tap.
Vorlen::TFLOAT GetThrowSpeed(const ATapperGame& a_rGame, Vorlen::TFLOAT a_fFillTime);
void TakeMug(ATapperGame& a_rGame);
void DropMug(ATapperGame& a_rGame);
void ResetBartender(ATapperGame& a_rGame);
void RunOut(ATapperGame& a_rGame, Vorlen::TBOOL a_bOut);
void StopRun(ATapperGame& a_rGame);
void UpdateBartender(ATapperGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
void StopAllSounds(ATapperGame& a_rGame);

// Mugs and tips (ATapperGameMugs.cpp).
void ResetMugs(ATapperGame& a_rGame);
void MoveMug(const ATapperGame& a_rGame, TapperMug& a_rMug, Vorlen::TFLOAT a_fDeltaTime);
// True when a break ended the turn.
Vorlen::TBOOL UpdateMugs(ATapperGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
Vorlen::TINT32 CountFlyingMugs(const ATapperGame& a_rGame);
void FreeMug(ATapperGame& a_rGame, Vorlen::TINT32 a_iMug);
// The bartender catches an empty: his points, and the mug is free.
void CatchEmpty(ATapperGame& a_rGame, Vorlen::TINT32 a_iMug);
void ReleaseCustomerMugs(ATapperGame& a_rGame);
Vorlen::TFLOAT SweptDistance(Vorlen::TVector4 a_vP0, const Vorlen::TVector4& a_rP1, const Vorlen::TVector4& a_rQ0, const Vorlen::TVector4& a_rQ1);
Vorlen::TFLOAT SegmentDistanceXZ(const Vorlen::TVector4& a_rP0, const Vorlen::TVector4& a_rP1, const Vorlen::TVector4& a_rQ0, const Vorlen::TVector4& a_rQ1);
Vorlen::TINT32 PlaceCoin(ATapperGame& a_rGame, const Vorlen::TVector4& a_rPoint);
void UpdateCoins(ATapperGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
void HideCoins(ATapperGame& a_rGame);
// A collected coin's effect has ended: it is free again. 4 when none.
Vorlen::TINT32 OnCoinCollected(ATapperGame& a_rGame, Vorlen::TINT32 a_iCoin);
void ShowPoints(ATapperGame& a_rGame, const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iPoints);
// Where a points text shows: the point moved up and back along the tap axis
// (from tap 1 to tap 2).
Vorlen::TVector4 GetPointsPosition(const ATapperGame& a_rGame, const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fUp, Vorlen::TFLOAT a_fBack);

// Customers (ATapperGameCustomers.cpp).
Vorlen::TINT32 PickCustomerKind(ATapperGame& a_rGame);
Vorlen::TINT32 PickLane(ATapperGame& a_rGame);
// The customer spawned, -1 when none.
Vorlen::TINT32 SpawnCustomer(ATapperGame& a_rGame, Vorlen::TINT32 a_iKind, Vorlen::TBOOL a_bSound);
Vorlen::TBOOL UpdateCustomers(ATapperGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
void RemoveCustomer(ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer);
void RemoveAllCustomers(ATapperGame& a_rGame);
void WaitCustomer(ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer);
Vorlen::TBOOL CustomerCatch(ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer, Vorlen::TINT32 a_iMug);
Vorlen::TINT32 FindCatchingCustomer(ATapperGame& a_rGame, const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TINT32 a_iLane);
void EmptyMug(ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer);
void ThrowBack(ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer);
Vorlen::TBOOL IsPastSlideEnd(const ATapperGame& a_rGame, const TapperCustomer& a_rCustomer, Vorlen::TFLOAT a_fDistance);
Vorlen::TBOOL AnyCustomerInState(const ATapperGame& a_rGame, Vorlen::TINT32 a_iState);
void GetThrowBackPoint(const ATapperGame& a_rGame, const TapperCustomer& a_rCustomer, Vorlen::TVector4& a_rPoint, Vorlen::TVector4& a_rDirection);
void RandomiseDistraction(ATapperGame& a_rGame);
// The nearest other customer of his lane within the radius of the point,
// measured along the lane; -1 none. Skipping dodgers, those in a dodge are
// left out and those not pushed back need 0.3 more.
Vorlen::TINT32 FindBlockingCustomer(const ATapperGame& a_rGame, const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius, Vorlen::TINT32 a_iCustomer,
                                    Vorlen::TBOOL a_bSkipDodgers);
void StartDodge(ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer);
// The nearest other customer of his lane less than the range ahead of him
// (nearer the bar), measured from his lane's start mirrored beyond the
// door; -1 none.
Vorlen::TINT32 FindCustomerAhead(const ATapperGame& a_rGame, Vorlen::TINT32 a_iCustomer, Vorlen::TFLOAT a_fRange);

// The dancer and the music (ATapperGameDancer.cpp).
Vorlen::TBOOL IsDancerDue(ATapperGame& a_rGame);
void UpdateDancer(ATapperGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
void DancerLeave(ATapperGame& a_rGame);
// A level's reset: the dancer is absent, and a model still up goes.
void ResetDancer(ATapperGame& a_rGame);
// One step of the music mix (sub-channels 0-3) while the stream plays.
void UpdateMusicMix(ATapperGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);

}  // namespace ATapperRules
