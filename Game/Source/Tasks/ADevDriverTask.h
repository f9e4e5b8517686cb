// The development driver: a task made only when the command line gives a
// developer option ("-dev...", "-minigame", "-simstate"), a development run's
// environment variable is set, or a story jump is asked for. It starts a
// mini-game or the main game from boot, redirects the save file, saves or
// loads a slot on its own, replays a script of keys and mouse moves, jumps
// the main game to an act and tier and logs the marks of the run, all
// through the loader's and the state stack's public requests. The options
// are read once into a record (ADevOptions).
//
// It is a child of the root task, which runs its frame step (Drive) just
// before it carries out a pending transition, so that a request made in a
// frame is carried out in that frame; its own update does nothing.
#pragma once

#include "Math/TRandom.h"
#include "MiniGame/AMiniGame.h"
#include "Tasks/ADevOptions.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TTask.h"

class ASteer;
class AUnit;

class ADevDriverTask : public Vorlen::TTask
{
  TDECLARE_CLASS(ADevDriverTask, Vorlen::TTask)

public:
  ADevDriverTask() = default;
  ~ADevDriverTask() override = default;

  // The run's environment (seed, frame time) is applied.
  Vorlen::TBOOL OnCreate() override;
  // Every frame, from the root task, before its pending transition; with
  // the game system, the requests in their order, else (a start-up state
  // current) the start-up key script.
  void Drive(Vorlen::TBOOL a_bGameSystemCreated);
  // Whether a run wants the driver: a developer option, a run's environment
  // variable or a pending story request.
  static Vorlen::TBOOL IsWanted();

  // The developer options of the command line (with "-simstate" when
  // "-minigame" names a micro game), read at the first call.
  static const ADevOptions& Dev_GetOptions();

  static constexpr Vorlen::TINT32 DEV_NUM_STORY_REWARDS = 16;
  static constexpr Vorlen::TINT32 DEV_MAX_KEYS = 128;
  static constexpr Vorlen::TINT32 DEV_SAVE_PATH_SIZE = 260;

  // A mini-game played inside the main game (a row of the micro-game table).
  typedef AMicroGame DevMicroGame;
  // What a completed story quest hands out when a story request jumps past
  // it.
  struct DevStoryReward
  {
    const char* m_szQuest;
    const char* m_szItem;  // null: none
    Vorlen::TUINT8 m_uiLauncher;
    const char* m_szValue;  // null: none
    const char* m_szGate;   // null: none
    Vorlen::TUINT8 m_uiSuperSquirt;
  };
  // Key-script entries that are no key: "mark" logs the game facts at its
  // time, "shot" asks the renderer for a screen capture ("devshot<n>.tga"),
  // "close" closes the window at the next frame, as the player would.
  static constexpr Vorlen::TINT32 DEV_KEY_MARK = -1;
  static constexpr Vorlen::TINT32 DEV_KEY_SHOT = -2;
  static constexpr Vorlen::TINT32 DEV_KEY_CLOSE = -3;
  // The environment variable that fixes the scheduler's frame time (seconds),
  // so that a run's simulation does not depend on how fast it draws.
  static constexpr const char* DEV_FRAME_TIME_VARIABLE = "PASTREL_FIXED_FRAME_TIME";
  // The environment variable that seeds the game's random source, so that
  // random choices (a free goal of a name) are the same from run to run.
  static constexpr const char* DEV_RANDOM_SEED_VARIABLE = "PASTREL_RANDOM_SEED";
  // The environment variable that sets the scheduler's debug multiplier of
  // the frame time (0 to 100), so that a run passes game days quickly.
  static constexpr const char* DEV_TIME_MULTIPLIER_VARIABLE = "PASTREL_TIME_MULTIPLIER";
  // One key of the key script: code, press and release times, state (0
  // waiting, 1 pressed, 2 released).
  struct DevKey
  {
    Vorlen::TINT32 m_iCode;
    Vorlen::TFLOAT m_fPress;
    Vorlen::TFLOAT m_fRelease;
    Vorlen::TINT32 m_iState;
  };
  static const DevStoryReward ms_aDevStoryRewards[DEV_NUM_STORY_REWARDS];

  // The command line the options were read from.
  static const char* Dev_GetCommandLine();
  // The word after "-minigame " on the process command line (at most 63
  // characters) into a 64-character buffer; empty without the option.
  static void Dev_GetMiniGameArgument(char* a_szOut);
  // The micro-game row the "-minigame" word names (any case), or null.
  static const DevMicroGame* Dev_FindMicroGameRequest();
  // The option of the record; a_ppAfter gets the text after it.
  static Vorlen::TBOOL Dev_HasOption(const char* a_szOption, const char** a_ppAfter = TNULL);
  static Vorlen::TBOOL Dev_IsMiniGameRequested();
  static Vorlen::TBOOL Dev_IsSimStateRequested();
  // With "-devsavefile ": the save file is set up now; true.
  static Vorlen::TBOOL Dev_SetupSaveFileAtBoot();
  // Once: "-devsavefile "'s path, else the temporary folder's
  // "Quelbrook_devsave.pz", to the save state.
  static void Dev_SetupSaveFile();
  // Every frame once the game system exists, in this order.
  static void Dev_UpdateMiniGameRequest();
  // "-devparty": once the main menu is up, the screen its party item opens
  // ("frontend.antics") is pushed, without the item's press.
  static void Dev_UpdatePartyRequest();
  // "-devfrontstate <class>": once the main menu is up, that front-end
  // screen is pushed by its class name.
  static void Dev_UpdateFrontEndStateRequest();
  // "-devpartyresults": in the farm, the party result screens over a
  // results record of their own, then a mini-game's instruction screen.
  static void Dev_UpdatePartyResultsRequest();
  static void Dev_UpdateSimStateRequest();
  // With "-devstartup" and "-devkeys", the key script runs from the first of
  // the start-up states on (without it, from the main menu).
  static void Dev_UpdateStartupKeys();
  static void Dev_LeaveMainMenu();
  static void Dev_UpdateDevTierSequence();
  // The main game at an act and tier; an act of 0 or less: a plain new game.
  static void Dev_RequestStory(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier);
  static Vorlen::TBOOL Dev_IsStoryRequestPending() { return ms_oState.m_iDevStoryRequest != 0; }
  static Vorlen::TBOOL Dev_IsRequestPending();
  // The seed and the fixed frame time of a development run from the
  // environment (once; the driver applies it as it is created).
  static void Dev_ApplyRunEnvironment();
  // With "-devloadshot", the first load screen of the run is captured
  // ("devshot") in two frames forced at once; the load screen calls it as
  // it starts drawing, and the root task once the game's systems exist (a
  // load screen up before them is taken then).
  static void Dev_OnLoadScreenStarted();
  static void Dev_OnGameSystemCreated();
  // With "-devpictureshot", the first load screen that shows a full-screen
  // picture is captured ("devshot"); the load screen calls it as it shows one.
  static void Dev_OnLoadScreenPicture();
  static Vorlen::TINT32 Dev_GetNumTiersInAct(Vorlen::TINT32 a_iAct);
  // A 0-based absolute tier as act and tier.
  static void Dev_GetAdvancedTier(Vorlen::TINT32 a_iAbsTier, Vorlen::TINT32& a_rAct, Vorlen::TINT32& a_rTier);
  // The pending story request at a new game: earlier tiers' quests
  // completed, their rewards handed out; true when one was applied.
  static Vorlen::TBOOL Dev_ApplyStoryRequest();
  static void Dev_FinishStoryRequest();
  // The quests of an absolute tier given to their givers; how many.
  static Vorlen::TINT32 Dev_CompleteTierQuests(Vorlen::TINT32 a_iAbsTier);
  // A scripted sequence of the requested tier, played once the sim state
  // is current.
  static void Dev_HandOverTierSequence(Vorlen::TINT32 a_iSequence, const Vorlen::TClass* a_pPrevClass, const Vorlen::TPString8& a_rStartGoal);
  static Vorlen::TINT32 Dev_GetTierSequence() { return ms_oState.m_iDevTierSequence; }
  static Vorlen::TINT32 Dev_GetStoryRequest() { return ms_oState.m_iDevStoryRequest; }
  static Vorlen::TINT32 Dev_GetRequestedAct() { return ms_oState.m_iDevRequestedAct; }
  static Vorlen::TINT32 Dev_GetRequestedTier() { return ms_oState.m_iDevRequestedTier; }
  // The key script, mouse moves, pointer places and interior network of
  // "-devkeys ", "-devmouse ", "-devpointer " and "-devnetwork ".
  static void Dev_UpdateKeyScript();
  static Vorlen::TINT32 Dev_GetNumKeys() { return ms_oState.m_iDevNumKeys; }
  static const DevKey& Dev_GetKey(Vorlen::TINT32 a_iIndex) { return ms_oState.m_aDevKeys[a_iIndex]; }
  static void Dev_SendKey(Vorlen::TINT32 a_iCode, Vorlen::TBOOL a_bDown);
  static void Dev_LogState(const char* a_szTag);
  // "[devkeys] mark at <time>: ..." with the state, the player and the
  // units in the world.
  static void Dev_LogMark();
  // Each stack of the player's inventory at the mark: its type and count.
  static void Dev_LogPlayerItems(AUnit* a_pPlayer);
  // "[devkeys] mark at <time>: fact <name> <value>": game facts a script
  // checks by name (the player's facing, his money).
  static void Dev_LogMarkFacts(ASteer* a_pPlayerSteer);
  // The texts of the frame drawn last.
  static void Dev_LogMarkTexts();
  // With "-devhudbounds": the shown GUI elements that reach past the screen,
  // each line led by the text (a mark's "[devkeys] mark at <time>").
  static void Dev_LogOffScreen(const char* a_szAt);
  // With "-devhudbounds", the same every DEV_HUD_BOUNDS_STEP seconds of the
  // key clock ("[devhudbounds] check at <time>"), a_fBefore its time in the
  // frame before.
  static void Dev_UpdateHudBoundsChecks(Vorlen::TFLOAT a_fBefore);
  static constexpr Vorlen::TFLOAT DEV_HUD_BOUNDS_STEP = 0.25f;
  // The same lines for the play facts of the mini-game being played (its
  // score, the counts its player changes); none without one.
  static void Dev_LogMiniGameFacts();
  // Every frame of the key script: "[devkeys] controls at <time>" when the
  // mini-game's play starts with the player's controls (its countdown
  // over), "[devkeys] controls off at <time>" when it stops (its result
  // shown), and "[devkeys] random source drawn at <time>" the first time
  // the game's random source is drawn from after it was watched.
  static void Dev_UpdatePlayWatch();
  // The game's random source as it is now is watched (at its seeding).
  static void Dev_WatchRandomSource();
  // "-devsunglasses": the player of the farm wears sunglasses (in his
  // "Equip" category) from his first update on, so that he may squirt.
  static void Dev_UpdateSunglasses();
  // Every developer request, clock and the option record back to the
  // start (tests, and a new process's state).
  static void Dev_Reset();

private:
  static Vorlen::TBOOL Dev_UpdateStoryRequest();
  static void Dev_StartStoryGame();
  static void Dev_UpdateSaveLoadTest();
  static void Dev_ParseKeyScript();
  static void Dev_LogStateChange();
  // A new game's story start: the requested act and tier applied, a scripted
  // sequence of the tier handed over; the loader's new-game callback.
  static Vorlen::TBOOL Dev_OnNewGame();

  // The driver's state between calls.
  struct State
  {
    ADevOptions m_oOptions;
    Vorlen::TBOOL m_bDevOptionsRead = TFALSE;
    Vorlen::TBOOL m_bDevMiniGameStarted = TFALSE;
    Vorlen::TBOOL m_bDevPartyStarted = TFALSE;
    Vorlen::TBOOL m_bDevFrontEndStatePushed = TFALSE;
    Vorlen::TINT32 m_iDevPartyResultsStep = 0;
    // When the instruction screen showed, on the scheduler's clock (-1:
    // not showing), and whether it was dismissed.
    Vorlen::TFLOAT m_fDevInstructionShown = -1.0f;
    Vorlen::TBOOL m_bDevInstructionDismissed = TFALSE;
    Vorlen::TBOOL m_bDevSimStarted = TFALSE;
    Vorlen::TBOOL m_bDevKeysMenuSeen = TFALSE;
    Vorlen::TFLOAT m_fDevMicroGameClock = 0.0f;
    Vorlen::TBOOL m_bDevMicroGamePhaseSet = TFALSE;
    Vorlen::TBOOL m_bDevMicroGameStarted = TFALSE;
    Vorlen::TINT32 m_iDevLoadState = 0;
    Vorlen::TBOOL m_bDevSaveFileSet = TFALSE;
    Vorlen::TFLOAT m_fDevSaveLoadClock = 0.0f;
    Vorlen::TINT32 m_iDevSaveState = 0;
    Vorlen::TBOOL m_bDevLoadLogged = TFALSE;
    Vorlen::TBOOL m_bDevSunglassesWorn = TFALSE;
    Vorlen::TINT32 m_iDevStoryRequest = 0;
    Vorlen::TINT32 m_iDevRequestedAct = 0;
    Vorlen::TINT32 m_iDevRequestedTier = 0;
    Vorlen::TBOOL m_bDevSimStateRequested = TFALSE;
    Vorlen::TINT32 m_iDevTierSequence = -1;
    const Vorlen::TClass* m_pDevTierSequencePrevClass = TNULL;
    Vorlen::TPString8 m_strDevTierSequenceStartGoal;
    DevKey m_aDevKeys[DEV_MAX_KEYS];
    // The play watch: the game in play at the last frame; the random
    // source as it was seeded, else as the key clock started (0 not taken,
    // 1 taken, 2 drawn from since).
    Vorlen::TBOOL m_bDevInPlay = TFALSE;
    Vorlen::TINT32 m_iDevRandomWatch = 0;
    Vorlen::TRandom m_oDevRandomAtStart;
    Vorlen::TINT32 m_iDevNumKeys = -1;
    Vorlen::TFLOAT m_fDevKeyTime = 0.0f;
    // The current interior network before "-devnetwork" replaced it.
    Vorlen::TPString8 m_strDevSavedNetwork;
    void* m_pDevSaveState = TNULL;
    // The save state's result, read while it is current.
    Vorlen::TINT32 m_iDevSaveResult = 0;
    const Vorlen::TClass* m_pDevLoggedStateClass = TNULL;
    // The clock's phase and the weather last logged ("[devclock]").
    Vorlen::TINT32 m_iDevLoggedPhase = -1;
    Vorlen::TINT32 m_iDevLoggedWeather = -1;
    Vorlen::TBOOL m_bDevRunEnvironmentApplied = TFALSE;
    Vorlen::TBOOL m_bDevLoadShotTaken = TFALSE;
    Vorlen::TBOOL m_bDevPictureShotTaken = TFALSE;
  };
  static State ms_oState;
};
