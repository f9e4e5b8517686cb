// Statues' record: the poses and their rows, the key entry, the stance, the
// stars and scores, the watchers (the mailman, or Mrs and Mr Pellow) and the
// end of the game; and what the rules ask of the scene (the panel, the
// models, sounds, effects), so that they run without an engine.
#pragma once

#include "Core/Types.h"
#include "HUD/AStatuesPose.h"

struct AStatuesGame
{
  static constexpr Vorlen::TINT32 NUM_POSES = 16;
  static constexpr Vorlen::TINT32 MAX_POSES = 32;
  static constexpr Vorlen::TINT32 NUM_ROWS = 3;
  static constexpr Vorlen::TINT32 NO_POSE = -69;
  static constexpr Vorlen::TFLOAT TIME_LIMIT = 120.0f;
  static constexpr Vorlen::TINT32 CAUGHT_PENALTY = 100;

  enum STANCE : Vorlen::TINT32
  {
    STANCE_STANDING = 0,
    STANCE_DROPPING = 1,
    STANCE_ALL_FOURS = 2,
    STANCE_RISEN = 3,
    STANCE_POSING = 4,
    STANCE_FINISHED = 5,
  };
  enum WATCHER : Vorlen::TINT32
  {
    WATCHER_SEARCHING = 0,
    WATCHER_TAKING_OUT = 1,
    WATCHER_SORTING = 2,
    WATCHER_PUTTING_IN = 3,
    WATCHER_SUSPECTING = 4,
    WATCHER_TURNING = 5,
    WATCHER_LOOKING = 6,
    WATCHER_LOOKING_AWAY = 7,
    WATCHER_CAUGHT = 8,
    WATCHER_GAME_OVER = 9,
  };

  Vorlen::TBOOL m_bPellow = TFALSE;
  Vorlen::TINT32 m_iTargetScore = 0;
  Vorlen::TINT32 m_iScore = 0;
  Vorlen::TINT32 m_aiRowPoints[NUM_ROWS] = {};
  AStatuesPose m_aPoses[MAX_POSES];
  Vorlen::TINT32 m_aaiRowOrder[NUM_ROWS][NUM_POSES] = {};
  Vorlen::TINT32 m_aiRowCursor[NUM_ROWS] = {-1, -1, -1};
  Vorlen::TINT32 m_iCurrentPose = NO_POSE;
  Vorlen::TINT32 m_iPendingDirection = AStatuesPose::KEY_NONE;
  Vorlen::TINT32 m_iStance = STANCE_STANDING;
  Vorlen::TFLOAT m_fKeyIdleTime = 0.0f;
  Vorlen::TBOOL m_bEntryFailed = TTRUE;
  Vorlen::TBOOL m_bRowsRefreshPending = TFALSE;
  Vorlen::TFLOAT m_fStarTimer = 0.0f;
  Vorlen::TINT32 m_iMainCue = -1;
  // The watchers and the end.
  Vorlen::TINT32 m_iWatcherState = WATCHER_SEARCHING;
  Vorlen::TFLOAT m_fWatcherTime = 0.0f;
  Vorlen::TFLOAT m_fSortingTime = 0.0f;
  Vorlen::TFLOAT m_fWatchTimer = 0.0f;
  Vorlen::TFLOAT m_fSleepDelay = 0.0f;
  Vorlen::TBOOL m_bSleepFlag = TFALSE;
  Vorlen::TFLOAT m_fEndTimer = -1.0f;
  Vorlen::TBOOL m_bOthersFailed = TFALSE;
  Vorlen::TINT32 m_iMrsCue = -1;
  Vorlen::TINT32 m_iMrCue = -1;
  Vorlen::TBOOL m_bResultsPushed = TFALSE;

  // The player is seen standing in any stance but on all fours.
  Vorlen::TBOOL IsStanding() const { return m_iStance != STANCE_ALL_FOURS; }
  Vorlen::TBOOL IsOnAllFours() const { return m_iStance == STANCE_ALL_FOURS; }
};

// What the rules ask of the scene; every operation does nothing by default
// and an animation that is missing counts as stopped.
class AStatuesWorld
{
public:
  enum OBJECT : Vorlen::TINT32
  {
    STATUE = 0,
    ALL_FOURS = 1,
    // The mailman, or Mr Pellow.
    WATCHER = 2,
    MRS_PELLOW = 3,
    // Every other character (the mailman's onlookers).
    OTHERS = 4,
  };
  enum EFFECT : Vorlen::TINT32
  {
    EFFECT_CHAR_PUFF = 0,
    EFFECT_DUST_PUFF = 1,
  };

  virtual ~AStatuesWorld() = default;
  // The panel.
  virtual const AStatuesPose* AddKey(Vorlen::TINT32 a_iDirection) { return TNULL; }
  virtual void ResetEntry() {}
  virtual void ShowPoseRows(Vorlen::TBOOL a_bRows) {}
  virtual void SetStars(Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iPoints) {}
  virtual Vorlen::TINT32 GetStarCount() { return 0; }
  virtual void SetStarPanel(Vorlen::TINT32 a_iCount) {}
  virtual void SetScore(Vorlen::TINT32 a_iScore) {}
  virtual void SetPoseRow(Vorlen::TINT32 a_iRow, const AStatuesPose* a_pPose) {}
  virtual void HidePanel() {}
  // The models' animations and visibility.
  virtual void Play(Vorlen::TINT32 a_iObject, const char* a_szAnimation) {}
  virtual Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iObject, const char* a_szAnimation) { return TFALSE; }
  virtual Vorlen::TBOOL IsStopped(Vorlen::TINT32 a_iObject, const char* a_szAnimation) { return TTRUE; }
  // Nothing queued or playing.
  virtual Vorlen::TBOOL IsIdle(Vorlen::TINT32 a_iObject) { return TTRUE; }
  virtual void StopAnimation(Vorlen::TINT32 a_iObject, const char* a_szAnimation) {}
  virtual void Show(Vorlen::TINT32 a_iObject, Vorlen::TBOOL a_bShown, Vorlen::TBOOL a_bShadow) {}
  // The statue's animation time and the time of its breakpoint of that name
  // (negative when there is none).
  virtual Vorlen::TFLOAT GetAnimationTime(const char* a_szAnimation) { return 0.0f; }
  virtual Vorlen::TFLOAT GetBreakpointTime(const char* a_szAnimation) { return -1.0f; }
  // The pose listener on the statue's breakpoint of that name.
  virtual void ConnectPose(const char* a_szBreakpoint) {}
  virtual void DisconnectPose() {}
  // Sounds.
  virtual Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) { return -1; }
  virtual void StopCue(Vorlen::TINT32 a_iHandle) {}
  virtual Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) { return TFALSE; }
  virtual Vorlen::TINT32 GetCueSoundId(Vorlen::TINT32 a_iHandle) { return -1; }
  // An effect at a bone of an object.
  virtual void SpawnEffectAtBone(Vorlen::TINT32 a_iObject, const char* a_szBone, Vorlen::TINT32 a_iEffect) {}
  virtual Vorlen::TFLOAT RandomFloat() { return 0.5f; }
  virtual Vorlen::TINT32 RandomInt(Vorlen::TINT32 a_iUpper) { return 0; }
  // The results screen.
  virtual void PushResults() {}
};

// The rules: plain functions over the record.
namespace AStatuesRules {

// Intro and pose cues, result texts.
constexpr Vorlen::TINT32 CUE_STAR = 182;
constexpr Vorlen::TINT32 CUE_POSE_END = 183;
constexpr Vorlen::TINT32 TEXT_CAUGHT = 1016;

// The pose table into slots 0 to 15, with the variant's cues.
void FillPoses(AStatuesGame& a_rGame);
// Each row's poses in a random order, then -1.
void ShuffleRows(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void ResetGame(AStatuesGame& a_rGame);
void AdvancePoseRow(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, Vorlen::TINT32 a_iRow);
// The frame after the panel's: the watcher, stars, keys, dropping.
void UpdateGame(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void StartPose(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, const AStatuesPose& a_rPose);
void OnPoseFinished(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void GetUp(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void Land(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
Vorlen::TBOOL IsGameOver(const AStatuesGame& a_rGame);
// Outcome -1 (lost) or 0, and the rows: (text, value), the last only when
// caught; their count.
Vorlen::TINT32 GetOutcome(const AStatuesGame& a_rGame);
Vorlen::TINT32 GetResultRows(const AStatuesGame& a_rGame, Vorlen::TINT32 a_aaiRows[4][2]);
Vorlen::TINT32 GetHighScoreTable(const AStatuesGame& a_rGame, Vorlen::TINT32 a_iLevelIndex);
// The target: 100 (Pellow 200) at level index 0, none (0) at the others.
Vorlen::TINT32 GetTargetScore(Vorlen::TBOOL a_bPellow, Vorlen::TINT32 a_iLevelIndex);

// The watchers and the end (AStatuesGameWatchers.cpp).
void UpdateMailman(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdatePellows(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateSleep(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void CaughtByMailman(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void CaughtByPellows(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void OnStopLook(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void OnWatcherNothing(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void OnWinnerStart(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld);
void UpdateGameOver(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);

}  // namespace AStatuesRules
