// Whack-a-raccoon's shared record: the players (each with own level, lives
// and scores), the nine holes of the 3 x 3 grid, the pop-ups (nine
// raccoons, twenty barnbucks, four characters), the score dials, the stun
// and the camera shake; and what the rules ask of the scene, so that the
// rules run without an engine. Up is -y.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "MiniGame/WhackARacc/AWhackARaccData.h"

struct AWhackARaccPlayer
{
  Vorlen::TINT32 m_iLives = 0;
  Vorlen::TINT32 m_iRow = 1;
  Vorlen::TINT32 m_iColumn = 1;
  Vorlen::TINT32 m_iTargetHole = 4;
  Vorlen::TINT32 m_iLevelScore = 0;
  Vorlen::TINT32 m_iTotalScore = 0;
  Vorlen::TINT32 m_iSwungHole = 0;
  Vorlen::TINT32 m_iSwingState = 0;
  Vorlen::TVector4 m_vStunPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fRingPhase = 0.0f;
  Vorlen::TBOOL m_bFailed = TFALSE;
  Vorlen::TINT32 m_iLevelIndex = 0;
  Vorlen::TINT32 m_iRaccoonPoints = 0;
  Vorlen::TINT32 m_iEggPoints = 0;
  Vorlen::TINT32 m_iOrmondPoints = 0;
  Vorlen::TINT32 m_iCoyotePoints = 0;
  Vorlen::TBOOL m_bClean = TTRUE;
  Vorlen::TINT32 m_iUlricHits = 0;
};

struct AWhackARaccHole
{
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bOccupied = TFALSE;
  Vorlen::TINT32 m_iOccupant = -1;
  Vorlen::TINT32 m_iKind = 0;
  Vorlen::TFLOAT m_fCooldown = 0.0f;

  void Free()
  {
    m_bOccupied = TFALSE;
    m_iOccupant = -1;
  }
};

struct AWhackARaccPopUp
{
  enum STATE : Vorlen::TINT32
  {
    STATE_IDLE = 0,
    STATE_HIT = 1,
    STATE_FINISHED = 2,
    STATE_RISING = 3,
    STATE_UP = 4,
    STATE_GOING_DOWN = 5,
  };

  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iState = STATE_IDLE;
  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TINT32 m_iHole = -1;
  // A barnbuck's bounce.
  Vorlen::TMatrix44 m_oMatrix = Vorlen::TMatrix44::IDENTITY;
  Vorlen::TINT32 m_iPhase = 0;
  Vorlen::TFLOAT m_fBounceTime = 0.0f;
  Vorlen::TFLOAT m_fVelocity = 0.0f;
  Vorlen::TVector4 m_vFloor = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bApex = TFALSE;
  // A hit barnbuck on its way to the pick-up counter: not launched again
  // until that ends.
  Vorlen::TBOOL m_bCollecting = TFALSE;

  Vorlen::TBOOL IsHittable() const { return m_iState >= STATE_RISING; }
};

struct AWhackARaccGame
{
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;
  static constexpr Vorlen::TINT32 NUM_HOLES = AWhackARaccData::NUM_HOLES;
  static constexpr Vorlen::TINT32 NUM_RACCOONS = 9;
  static constexpr Vorlen::TINT32 NUM_BARNBUCKS = 20;
  static constexpr Vorlen::TINT32 NUM_CHARACTERS = 4;
  static constexpr Vorlen::TINT32 NUM_DIALS = 4;

  enum KIND : Vorlen::TINT32
  {
    KIND_RACCOON = 0,
    KIND_CHARACTER = 1,
    KIND_BARNBUCK = 2,
  };
  enum CHARACTER : Vorlen::TINT32
  {
    ULRIC = 0,
    ORMOND = 1,
    EGG = 2,
    COYOTE = 3,
  };

  AWhackARaccPlayer m_aPlayers[MAX_PLAYERS];
  AWhackARaccHole m_aHoles[NUM_HOLES];
  AWhackARaccPopUp m_aRaccoons[NUM_RACCOONS];
  AWhackARaccPopUp m_aBarnbucks[NUM_BARNBUCKS];
  AWhackARaccPopUp m_aCharacters[NUM_CHARACTERS];
  Vorlen::TFLOAT m_afDialAngles[NUM_DIALS] = {};
  Vorlen::TINT32 m_iCurrentPlayer = 0;
  Vorlen::TINT32 m_iCurrentLevel = 0;
  Vorlen::TINT32 m_iNumHumans = 1;
  Vorlen::TFLOAT m_fGlobalCooldown = 0.0f;
  // Hitting Ulric: the stun, its ring, and the camera shake.
  Vorlen::TBOOL m_bStunned = TFALSE;
  Vorlen::TFLOAT m_fStunTimer = 0.0f;
  Vorlen::TFLOAT m_fShakeTime = -1.0f;
  Vorlen::TFLOAT m_fShakeRepick = -1.0f;
  Vorlen::TFLOAT m_afShakeOffset[2] = {};
  Vorlen::TINT32 m_iFloaterSlot = 0;
  Vorlen::TWCHAR m_awszFloaters[3][128] = {};
  // Cue handles, -1 for none.
  Vorlen::TINT32 m_iUlricCry = -1;
  Vorlen::TINT32 m_iUlricCue = -1;
  AWhackARaccData* m_pData = TNULL;

  AWhackARaccPlayer& GetCurrentPlayer() { return m_aPlayers[m_iCurrentPlayer >= 0 && m_iCurrentPlayer < MAX_PLAYERS ? m_iCurrentPlayer : 0]; }
  AWhackARaccData::Level& GetLevel() { return m_pData->GetLevel(m_iCurrentLevel); }
  Vorlen::TINT32 GetInt(Vorlen::TINT32 a_iIndex) const { return m_pData->m_aiInts[a_iIndex]; }
  Vorlen::TFLOAT GetFloat(Vorlen::TINT32 a_iIndex) const { return m_pData->m_afFloats[a_iIndex]; }
  // The pop-up of a kind by index (null outside).
  AWhackARaccPopUp* GetPopUp(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex);
  // A character's value (its points, Ulric's Ints[4]).
  Vorlen::TINT32 GetCharacterValue(Vorlen::TINT32 a_iCharacter) const;
};

// What the rules ask of the scene. Pop-ups are named by kind and index;
// every operation does nothing by default and a missing animation counts
// as stopped.
class AWhackARaccWorld
{
public:
  virtual ~AWhackARaccWorld() = default;
  virtual Vorlen::TBOOL HasAnimation(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) { return TFALSE; }
  virtual Vorlen::TBOOL IsStopped(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) { return TTRUE; }
  virtual Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) { return TFALSE; }
  virtual void Queue(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) {}
  virtual void StopAnimation(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) {}
  virtual Vorlen::TBOOL IsVisible(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex) { return TTRUE; }
  virtual void SetVisible(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible) {}
  virtual void PlaceModel(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const Vorlen::TVector4& a_rPosition) {}
  virtual void SetModelMatrix(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, const Vorlen::TMatrix44& a_rMatrix) {}
  virtual void SetOpacity(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fOpacity) {}
  virtual void SetScale(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fScale) {}
  // The mallet's animations.
  virtual Vorlen::TBOOL IsMalletPlaying(const char* a_szAnimation) { return TFALSE; }
  virtual Vorlen::TBOOL IsMalletStopped(const char* a_szAnimation) { return TTRUE; }
  virtual void QueueMallet(const char* a_szAnimation) {}
  virtual void StopMallet(const char* a_szAnimation) {}
  // Sounds, effects (by the effect index 0-6), floaters and rumble.
  virtual Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) { return -1; }
  virtual Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) { return TFALSE; }
  virtual void StopCue(Vorlen::TINT32& a_riHandle) { a_riHandle = -1; }
  virtual void CreateEffect(Vorlen::TINT32 a_iEffect, const Vorlen::TVector4& a_rPosition) {}
  virtual void AddFloater(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiColour) {}
  virtual void Rumble(Vorlen::TFLOAT a_fStrength) {}
  virtual void ChangeLives(Vorlen::TINT32 a_iDelta) {}
  virtual void ShakeCamera() {}
  virtual void ShowStunRing(const Vorlen::TVector4& a_rPosition) {}
  // A barnbuck flies to the pick-up counter.
  virtual void CollectBarnbuck(Vorlen::TINT32 a_iIndex) {}
  virtual Vorlen::TFLOAT RandomFloat() { return 0.5f; }
  virtual Vorlen::TINT32 RandomInt(Vorlen::TINT32 a_iUpper) { return 0; }
};

// The rules: plain functions over the record.
namespace AWhackARaccRules {

// Effect indices.
enum EFFECT : Vorlen::TINT32
{
  EFFECT_MISS = 0,
  EFFECT_PUFF = 1,
  EFFECT_DUST = 2,
  EFFECT_BAD = 3,
  EFFECT_EGG_SPLAT = 4,
  EFFECT_EGG_SHELL = 5,
  EFFECT_EGG_YOLK = 6,
  NUM_EFFECTS = 7,
};

// A press of "Shoot" at the target hole: false when a cooldown refuses it.
Vorlen::TBOOL StartSwing(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld);
void UpdateMallet(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld);
void ResolveImpact(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TINT32 a_iPlayer);
// The digit dial i shows of a score, and the dials' frame.
Vorlen::TINT32 GetDialDigit(Vorlen::TINT32 a_iScore, Vorlen::TINT32 a_iDial);
void UpdateScoreDials(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// The stun's countdown (false once over) and the shake's offset.
Vorlen::TBOOL UpdateStun(AWhackARaccGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
Vorlen::TBOOL UpdateShake(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
Vorlen::TUINT32 MakeColour(Vorlen::TFLOAT a_fRed, Vorlen::TFLOAT a_fGreen, Vorlen::TFLOAT a_fBlue, Vorlen::TFLOAT a_fAlpha);

void UpdateSpawns(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TFLOAT a_fElapsed);
void UpdateRaccoons(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateCharacters(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateBarnbucks(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void LaunchBarnbuck(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TINT32 a_iIndex);
void HideBarnbuck(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TINT32 a_iIndex);
// The collect effect of a hit barnbuck has ended.
void OnBarnbuckCollected(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, Vorlen::TINT32 a_iIndex);
// After a failed level with lives left: characters go down, all nine
// raccoons rise for Floats[5] seconds.
void StartTaunt(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld);
// Pop-ups, holes and players back to a level's start (full: a game's).
void ResetLevelState(AWhackARaccGame& a_rGame, Vorlen::TBOOL a_bFull);

// The cursor: a stick's axes, and a key held (press) or let go (release).
void MoveCursorByStick(AWhackARaccPlayer& a_rPlayer, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TBOOL a_bHorizontalHeld,
                       Vorlen::TBOOL a_bVerticalHeld);
void MoveCursorByKey(AWhackARaccPlayer& a_rPlayer, Vorlen::TINT32 a_iColumnStep, Vorlen::TINT32 a_iRowStep);

}  // namespace AWhackARaccRules
