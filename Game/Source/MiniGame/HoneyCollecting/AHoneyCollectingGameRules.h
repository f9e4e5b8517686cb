// The honey game's rules that need no engine: which locators are hives and
// how much honey each starts with, the stick's sector of the scoop circle,
// the jar, the guards' refills, the swarms' stings and give-ups, the swat
// meter, the music's calm layers, the prompt, and the nearest hiding place,
// hive and exit. Plain functions over plain records; the game state
// (AHoneyCollectingGame) applies them to its units and HUD.
//
// Y points down: heights grow toward -y.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

struct AHoneyHive
{
  static constexpr Vorlen::TINT32 NUM_SEGMENTS = 64;
  static constexpr Vorlen::TINT32 START_HONEY = 5;
  static constexpr Vorlen::TINT32 ROYAL_HONEY = 6;

  Vorlen::TINT32 m_iHoney = 0;
  // Bit n: sector n of the stick circle is still to be taken this scoop.
  Vorlen::TUINT64 m_uiSegments = 0;
  Vorlen::TBOOL m_bRoyal = TFALSE;

  Vorlen::TINT32 GetCap() const { return m_bRoyal ? ROYAL_HONEY : START_HONEY; }
  Vorlen::TINT32 GetSegmentsLeft() const;
  void ResetSegments() { m_uiSegments = ~Vorlen::TUINT64(0); }
};

namespace AHoneyCollectingRules {

constexpr Vorlen::TINT32 MAX_HIVES = 3;
constexpr Vorlen::TINT32 NUM_SWARMS = 4;
constexpr Vorlen::TINT32 MAX_HIDING_PLACES = 8;
constexpr Vorlen::TINT32 MAX_FLOWER_BEDS = 9;
constexpr Vorlen::TINT32 LIVES = 5;
// Swarm i's patrol line: its file and symbol.
inline constexpr const char* PATROL_FILES[NUM_SWARMS] = {
    "Data\\MiniGameData\\HoneyCollecting\\beepatrol1.kvz", "Data\\MiniGameData\\HoneyCollecting\\beepatrol2.kvz",
    "Data\\MiniGameData\\HoneyCollecting\\beepatrol3.kvz", "Data\\MiniGameData\\HoneyCollecting\\beepatrol4.kvz"};
inline constexpr const char* PATROL_SYMBOLS[NUM_SWARMS] = {"Line01", "Line02", "Line03", "Line04"};
constexpr Vorlen::TINT32 SCOOPS_TO_WIN = 5;
constexpr Vorlen::TFLOAT JAR_FULL = 0.85f;
// The first sting lands at once (12 > 10), then every 10 s.
constexpr Vorlen::TFLOAT STING_INTERVAL = 10.0f;
constexpr Vorlen::TFLOAT FIRST_STING_TIMER = 12.0f;
constexpr Vorlen::TFLOAT GIVE_UP_RANGE_SQ = 0.25f;
constexpr Vorlen::TFLOAT HOVER_GIVE_UP_TIME = 3.0f;
constexpr Vorlen::TFLOAT REACH_SQ = 2.25f;
constexpr Vorlen::TFLOAT SWAT_DECAY = 0.2f;
constexpr Vorlen::TFLOAT MUSIC_FADE = 2.0f;

// Swarm states the game reads and sets.
enum SWARM : Vorlen::TINT32
{
  SWARM_HOVER = 0,
  SWARM_PATROL = 1,
  SWARM_RETURN = 2,
  SWARM_FLY_OUT = 3,
  SWARM_DELIVERED = 5,
  SWARM_ATTACK = 7,
  SWARM_STING = 9,
  SWARM_SCATTER = 10,
  SWARM_SCATTER_SHORT = 11,
};

// A locator that makes a hive: "beehive_" in its name and no "stump".
Vorlen::TBOOL IsHiveLocator(const char* a_szName);
// The hives' honey at the start: 5 each; a replay's saved values instead
// (6 marks the royal hive, below 1 an empty one); without a replay the
// last hive is royal with 6. a_piReplay is null outside the story.
void StartHives(AHoneyHive* a_pHives, Vorlen::TINT32 a_iCount, const Vorlen::TINT32* a_piReplay);

// The sector (0-63) of the stick circle a direction points into, the angle
// growing from forward (0, -1) through x > 0; -1 for no direction.
Vorlen::TINT32 ScoopSegment(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
// A still-set sector taken: true once, the bit cleared.
Vorlen::TBOOL TakeSegment(AHoneyHive& a_rHive, Vorlen::TINT32 a_iSegment);
// The jar is full after 5 scoops or at 0.85 of its height.
Vorlen::TBOOL IsJarFull(Vorlen::TINT32 a_iScoops, Vorlen::TFLOAT a_fFill);

// A guard back with pollen: the hive gains it within its cap; the guard's
// next state (out again below the cap, else back to its line).
SWARM RefillHive(AHoneyHive& a_rHive, Vorlen::TINT32 a_iPollen);

// A swarm starting to sting: the interval starts; the timer at once past it
// for the first stinging swarm of the frame, else from 0.
void StartStinging(Vorlen::TFLOAT& a_rfInterval, Vorlen::TFLOAT& a_rfTimer, Vorlen::TBOOL a_bAnotherStinging);
// A sting lands on a player in the stinging set, not hidden, standing
// (steer state 1), not already playing "stung", once the timer passes the
// interval.
Vorlen::TBOOL StingLands(Vorlen::TFLOAT a_fTimer, Vorlen::TFLOAT a_fInterval, Vorlen::TBOOL a_bStingingSet, Vorlen::TBOOL a_bHidden,
                         Vorlen::TBOOL a_bStungPlaying, Vorlen::TINT32 a_iSteerState);
// A stinging swarm gives up on a hidden player within 0.5.
Vorlen::TBOOL StingerGivesUp(Vorlen::TBOOL a_bHidden, const Vorlen::TVector4& a_rSwarm, const Vorlen::TVector4& a_rPlayer);
// A swarm hovering over a hidden player: its idle time grows; true (and the
// time back at 0) once past 3 s.
Vorlen::TBOOL HovererGivesUp(Vorlen::TFLOAT& a_rfIdleTime, Vorlen::TFLOAT a_fDeltaTime);
// The swat meter below 1 decays by 0.2 a second, within 0..1; true at 1:
// the stingers scatter.
Vorlen::TBOOL UpdateSwatMeter(Vorlen::TFLOAT& a_rfMeter, Vorlen::TFLOAT a_fDeltaTime);

// A patrol swarm as the game's frame sees it; the bookkeeping writes back
// its state, anger, idle time and how its icons show.
struct SwarmView
{
  Vorlen::TINT32 eState;
  Vorlen::TVector4 vPosition;
  Vorlen::TBOOL bAngry;
  Vorlen::TFLOAT fIdleTime;
  // The view-cone icon opaque (else transparent) and the map icon's scale.
  Vorlen::TBOOL bConeShown;
  Vorlen::TFLOAT fIconScale;
  // Set when it calmed down or gave up this frame (the game resets it).
  Vorlen::TBOOL bCalmed;
};
struct SwarmCounts
{
  Vorlen::TINT32 iStinging;
  Vorlen::TINT32 iAngry;
  Vorlen::TINT32 iAttacking;
};
struct PlayerView
{
  Vorlen::TVector4 vPosition;
  Vorlen::TBOOL bHidden;
  Vorlen::TBOOL bLeavingHide;
  Vorlen::TBOOL bLost;
};
// The swarms' bookkeeping of a frame: stingers give up on a hidden player
// within 0.5 or go home when the game is lost, else start the sting
// interval; hoverers over a hidden player leave after 3 s; chasers count as
// attacking; a hidden player calms the angry; angry swarms' icons pulse.
SwarmCounts UpdateSwarms(SwarmView* a_pSwarms, Vorlen::TINT32 a_iCount, const PlayerView& a_rPlayer, Vorlen::TFLOAT a_fPulseClock,
                         Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT& a_rfStingInterval, Vorlen::TFLOAT& a_rfStingTimer);

// A "Jump" press fills the meter by 0.15 (up to 1).
void SwatPress(Vorlen::TFLOAT& a_rfMeter);
constexpr Vorlen::TFLOAT SWAT_PRESS = 0.15f;
// The scoop's stick from a "Move" event: each smoothed axis moves 0.2 of
// the way to the new magnitude; the stick is that, at most 1 long, and
// zero when shorter than 0.8 (released). The smoothing is the game's own.
void SmoothStick(Vorlen::TFLOAT& a_rfSmoothX, Vorlen::TFLOAT& a_rfSmoothY, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT& a_rfStickX,
                 Vorlen::TFLOAT& a_rfStickY);

// The music's layers 2 and 3: back to 1 while a swarm is angry, attacking
// or stinging (and the game not lost), else falling by 2 a second to 0.
Vorlen::TFLOAT UpdateMusicLayer(Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bAlarmed, Vorlen::TBOOL a_bLost, Vorlen::TFLOAT a_fDeltaTime);

struct Prompt
{
  // The locale text and the prompt's id; id 0 hides it.
  Vorlen::TINT32 iText;
  Vorlen::TINT32 iId;
  // Shown every frame (else only when the id changes).
  Vorlen::TBOOL bEveryFrame;
};
// The prompt the first rule that applies picks. a_iContext: 0 nothing, 1 a
// hive, 2 a hiding place in reach.
Prompt ChoosePrompt(Vorlen::TBOOL a_bCollecting, Vorlen::TBOOL a_bHidden, Vorlen::TINT32 a_iStinging, Vorlen::TINT32 a_iAttacking,
                    Vorlen::TINT32 a_iAngry, Vorlen::TINT32 a_iContext);

// The nearest place within 1.5 in x and z (the earlier on a tie), or -1.
Vorlen::TINT32 NearestInReach(const Vorlen::TVector4* a_pPlaces, Vorlen::TINT32 a_iCount, const Vorlen::TVector4& a_rPlayer);
// The hive nearest in three dimensions (the later on a tie), or -1.
Vorlen::TINT32 NearestHive(const Vorlen::TVector4* a_pHives, Vorlen::TINT32 a_iCount, const Vorlen::TVector4& a_rPlayer);
// Of the two exits' centres the one nearer in x and z: 1 ("entrance2") on
// a tie, 0 ("entrance") when nearer.
Vorlen::TINT32 NearerExit(const Vorlen::TVector4& a_rEntrance, const Vorlen::TVector4& a_rEntrance2, const Vorlen::TVector4& a_rPlayer);

// The result row: outcome 0 when won, -1 when lost (else unchanged), the
// row's count the scoops taken; a loss goes on to the trophy screen.
struct Result
{
  Vorlen::TINT32 iOutcome;
  Vorlen::TINT32 iCount;
  Vorlen::TBOOL bWon;
  Vorlen::TBOOL bTrophy;
};
Result GetResult(Vorlen::TINT32 a_iOutcome, Vorlen::TBOOL a_bWon, Vorlen::TBOOL a_bLost, Vorlen::TINT32 a_iScoops);
// The high-score table of the game; the score is entered only for level 0.
constexpr Vorlen::TINT32 HIGH_SCORE_TABLE = 63;

// Commands of the game's input map.
enum COMMAND : Vorlen::TINT32
{
  COMMAND_CANCEL = 2,
  COMMAND_QUIT = 6,
  COMMAND_MOVE = 15,
  COMMAND_LEFT = 18,
  COMMAND_RIGHT = 19,
  COMMAND_FORWARD = 22,
  COMMAND_SUPER_SPEED = 25,
  COMMAND_BACKWARD = 26,
  COMMAND_INTERACT = 53,
  COMMAND_USE = 54,
  COMMAND_SHOOT = 55,
  COMMAND_JUMP = 57,
  COMMAND_SWITCH = 67,
  COMMAND_ROTATE_CAMERA = 73,
  COMMAND_INVENTORY = 75,
};

// What a command does.
enum ACTION : Vorlen::TINT32
{
  ACTION_NOT_HANDLED = 0,
  ACTION_FRAMEWORK,
  ACTION_CONSUMED,
  // "Jump" pressed while stung: the swat meter rises.
  ACTION_SWAT,
  // "Shoot" while scooping: the mouse stirs the honey.
  ACTION_MOUSE,
  // "Interact" at an exit: the hives' honey saved, the game left.
  ACTION_LEAVE,
  ACTION_STOP_COLLECTING,
  ACTION_LEAVE_HIDE,
  ACTION_WALK_TO_HIVE,
  ACTION_HIDE,
  // The direction keys and the stick while scooping.
  ACTION_PAD,
  ACTION_STICK,
  // "RotateCamera" while scooping: allowed only away from the hive's back.
  ACTION_LIMIT_CAMERA,
};

struct CommandState
{
  Vorlen::TBOOL bCountdownOver;
  Vorlen::TBOOL bLost;
  Vorlen::TBOOL bPress;
  Vorlen::TINT32 iStinging;
  Vorlen::TINT32 iContext;
  Vorlen::TBOOL bStingingSet;
  Vorlen::TBOOL bDefaultSet;
  Vorlen::TBOOL bCollecting;
  Vorlen::TBOOL bHidden;
  Vorlen::TBOOL bHideLoopPlaying;
  // "honey_lp", "honey_end" or "stung" plays.
  Vorlen::TBOOL bBusy;
  Vorlen::TBOOL bExitShown;
  // Walking to a hive or away from one.
  Vorlen::TBOOL bWalking;
  Vorlen::TINT32 iSteerState;
};
// The first rule that decides, in the game's order.
ACTION RouteCommand(Vorlen::TINT32 a_iCommand, const CommandState& a_rState);
// "RotateCamera" while scooping passes when the camera looks from the
// hive's front half (f . v >= 0.5 in x and z), or turns away from the side
// it stands on.
Vorlen::TBOOL CameraTurnPasses(const Vorlen::TVector4& a_rFront, const Vorlen::TVector4& a_rToCamera, Vorlen::TFLOAT a_fAxis);

// Where the camera stands for each hive slot.
inline constexpr Vorlen::TFLOAT HIVE_CAMERAS[MAX_HIVES][3] = {{-11.8f, -2.48f, 7.2f}, {13.22f, -3.33f, 19.43f}, {2.37f, -3.34f, -9.05f}};
constexpr Vorlen::TFLOAT HIVE_CAMERA_RATE = 5.0f;
constexpr Vorlen::TFLOAT HIVE_CAMERA_ARRIVED_SQ = 0.5f;
// The camera's step toward hive a_iHive's camera (a lerp by 5 x dt); false
// once it is within the square root of 0.5 of it in x and z (the move
// ends). A hive outside 0..2 leaves the camera and ends the move.
Vorlen::TBOOL MoveHiveCamera(Vorlen::TVector4& a_rCamera, Vorlen::TINT32 a_iHive, Vorlen::TFLOAT a_fDeltaTime);

}  // namespace AHoneyCollectingRules
