// The developer tools: the console executor with the early variables, the
// developer configuration file and the command line's console lines, the
// engine's debug tools drawn through the game's debug renderer, the game's
// variables and commands, the debug menu's layout, script natives from the
// console, story jumps, screenshots, the deferred queue, the statistics
// overlay and the shared helpers.
#pragma once

#include "Core/Types.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"

#include "Vorlen/TGenericListener.h"
#include "Math/TVector4.h"

class AFunction;
class AFunctionTable;
class APrimeDebugRenderer;
class AUnit;
struct ATaggedObjectRef;
namespace Vorlen {
class TRenderCapture;
class TRenderInterface;
}  // namespace Vorlen

// The screenshots' state: the requested, current and parsed texts, the
// timed shots and the capture in progress.
struct APrimeDebugShots
{
  static constexpr Vorlen::TINT32 MAX_TIMES = 64;

  char acRequested[260];
  char acCurrent[260];
  char acParsed[256];
  Vorlen::TFLOAT afTimes[MAX_TIMES];
  Vorlen::TBOOL abTaken[MAX_TIMES];
  Vorlen::TINT32 iNumTimes;
  Vorlen::TRenderCapture* pCapture;
  Vorlen::TINT32 iFramesWaited;
  Vorlen::TUINT32 uiWidth;
  Vorlen::TUINT32 uiHeight;
};

// One entry of the deferred queue.
struct APrimeDebugQueuedLine
{
  static constexpr Vorlen::TINT32 TEXT_SIZE = 512;

  // A console line, or the tokens of a script call without the command.
  char acText[TEXT_SIZE];
  Vorlen::TUINT8 uiConsoleLine;
  Vorlen::TUINT8 uiWaitForWorld;
  Vorlen::TFLOAT fSecondsWaited;
};

class APrimeDebug
{
public:
  // First thing of the application's creation: the executor, the early
  // console variables ("game.fps_limit" keeps its value in
  // AApplication::ms_fFpsLimit) and the command line's early lines.
  static void Initialise();
  // Once a frame, from the input handler: the frame's start, the debug
  // keys' states, the variables taken from the game, the debug tools'
  // update (bindings, menu, keys rolled over).
  static void Update(Vorlen::TFLOAT a_fDeltaTime);
  // The rest of the start-up, once the renderer has made its display (the
  // debug renderer and the debug tools, the main variables, every console
  // line of the command line), and the shutdown, when the renderer goes.
  static void OnRendererCreated();
  static void OnRendererDestroyed();
  // The world's debug drawing, in the renderer's main scene.
  static void FlushDrawing();
  // The frame's times and the debug tools' overlay pass, after the GUI.
  static void Render();
  // Null before the start-up and after the shutdown.
  static APrimeDebugRenderer* GetDebugRenderer() { return ms_pDebugRenderer; }

  // Shared helpers.
  // True until the first frame update.
  static Vorlen::TBOOL IsBeforeFirstUpdate() { return !ms_bFirstUpdateDone; }
  // The developer configuration file beside the saves.
  static const char* GetDevConfigPath();
  // At most a_iSize - 1 characters, always terminated; null when it cut.
  static char* CopyString(char* a_pDestination, Vorlen::TINT32 a_iSize, const char* a_szText);
  static void FormatString(char* a_pDestination, Vorlen::TINT32 a_iSize, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
  // The first player's unit, or null.
  static AUnit* GetPlayerUnit();
  // The published mean of the frame statistics' total time (milliseconds)
  // and its rate, once a window has closed; false, leaving both, before.
  static Vorlen::TBOOL GetAveragedFrameTime(Vorlen::TFLOAT& a_rMilliseconds, Vorlen::TFLOAT& a_rRate);

  // The console lines of the process's command line: a token beginning with
  // '+' starts one, an option ('-' and a letter) ends it; each line is
  // logged and run, through the filter when one is given.
  static void ExecuteCommandLine(crLineFilter a_pfnFilter);
  // A line that sets one of the early variables (by its name or with
  // "set"); a lone name is a query, never early.
  static Vorlen::TBOOL IsEarlyLine(const char* a_szLine);

  // The deferred queue: at most QUEUE_SIZE entries, kept in order. Tokens
  // are joined with blanks, each quoted except a console line's command.
  static constexpr Vorlen::TINT32 QUEUE_SIZE = 64;
  static Vorlen::TBOOL PushQueuedLine(Vorlen::TINT32 a_iCount, char** a_ppTokens, Vorlen::TBOOL a_bWaitForWorld, Vorlen::TBOOL a_bConsoleLine);
  // Once a frame: entries that can run do, those that wait for the world
  // wait for the player to have been in it "fsm.delay" seconds (600 at
  // most); nothing runs while the debug menu's state is open.
  static void UpdateQueue(Vorlen::TFLOAT a_fDeltaTime);
  static Vorlen::TBOOL HasWorldWaiters();

  // Script natives from the console. A call's tokens: {@unit} Class Native
  // {arguments}; 0 done, 1 failed, 2 not possible yet (waiting calls only
  // warn when they fail for good).
  static Vorlen::TINT32 CallScriptFunction(Vorlen::TINT32 a_iCount, char** a_ppTokens, Vorlen::TBOOL a_bWaiting);
  // "player", "nearest", "nearest:<type>", a script name or a unit type.
  static AUnit* ResolveUnit(const char* a_szSpec, Vorlen::TClass* a_pClass, AFunctionTable* a_pTable);
  // The whole text or nothing: C's number forms (0x.., leading-0 octal).
  static Vorlen::TBOOL ParseInt(const char* a_szText, Vorlen::TINT32& a_riValue);
  static Vorlen::TBOOL ParseFloat(const char* a_szText, Vorlen::TFLOAT& a_rfValue);
  // 1/0, true/false, on/off, yes/no in any letter case.
  static Vorlen::TBOOL ParseBool(const char* a_szText, Vorlen::TBOOL& a_rbValue);
  // Story jumps: the target act and tier kept within the acts' tiers.
  static Vorlen::TBOOL ClampStoryTarget(crCVar* a_pVar);
  static Vorlen::TINT32 GetStoryAct() { return ms_iStoryAct; }
  static Vorlen::TINT32 GetStoryTier() { return ms_iStoryTier; }
  // The quest manager's act, tiers and quests into "story.info.*".
  static void SyncStoryInfo();
  // The game's commands.
  static constexpr Vorlen::TINT32 NUM_COMMANDS = 8;
  static constexpr Vorlen::TINT32 NUM_CHEATS = 11;
  static constexpr Vorlen::TFLOAT TELEPORT_HOLD_SECONDS = 3.0f;
  // Queues the command's own line (a console line); waiting for the world
  // it says so, else the debug menu is asked to close first.
  static Vorlen::TBOOL QueueLine(Vorlen::TINT32 a_iArgc, char** a_ppArgv, Vorlen::TBOOL a_bWaitForWorld);
  // For three seconds of unpaused play the player is put back at the
  // teleport's target every frame.
  static void UpdateTeleportHold(Vorlen::TFLOAT a_fDeltaTime);
  static Vorlen::TFLOAT GetTeleportHoldSeconds() { return ms_fTeleportSeconds; }
  static void OnCheatMenuItem(Vorlen::TINT32 a_iId, Vorlen::TINT32 a_iIndex);

  // Screenshots, from the render interface's end of every scene.
  static constexpr Vorlen::TINT32 MAX_CAPTURE_FRAMES = 30;
  static Vorlen::TBOOL OnEndScene(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TFLOAT GetSecondsSinceStart();
  // Another clock for the shots' seconds (null: the process's own).
  typedef Vorlen::TFLOAT (*t_ShotClock)();
  static void SetShotClock(t_ShotClock a_pfnClock) { ms_pfnShotClock = a_pfnClock; }
  // "<dir>/<tag>_<suffix>.png", the folder made when missing.
  static void MakeScreenshotPath(char* a_pBuffer, Vorlen::TINT32 a_iSize, const char* a_szSuffix);
  // The capture's RGBA pixels as an RGB PNG.
  static Vorlen::TBOOL WritePng(Vorlen::TRenderCapture* a_pCapture, Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight, const char* a_szPath);
  static const APrimeDebugShots& GetShots() { return ms_oShots; }

  static void FormatSignature(char* a_pBuffer, Vorlen::TINT32 a_iSize, AFunctionTable* a_pTable, AFunction* a_pNative);
  static Vorlen::TINT32 GetQueuedCount() { return ms_iQueueCount; }
  static const APrimeDebugQueuedLine& GetQueuedLine(Vorlen::TINT32 a_iIndex) { return ms_aoQueue[a_iIndex]; }

private:
  static void RegisterEarlyVariables();
  static void UnregisterEarlyVariables();
  static void UpdateDebugKeys();
  static void RegisterTools();
  static void UnregisterTools();
  static void RegisterMainVariables();
  static void RegisterFsmTools();
  static void UnregisterFsmTools();
  static void RemoveQueuedLine(Vorlen::TINT32 a_iIndex);
  static Vorlen::TBOOL FsmCall(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL FsmList(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static void BuildFsmMenu();
  static void RegisterCommands();
  static void UnregisterCommands();
  static void BuildDebugMenu();
  static Vorlen::TBOOL ChangeMoney(const char* a_szCount, Vorlen::TBOOL a_bAdd);
  static Vorlen::TBOOL MoneyAdd(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL MoneySet(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL GameCheat(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL PlayerTeleport(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static void StartTeleportHold(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing);
  static Vorlen::TBOOL PlayerPosCopy(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL DebugMenuClose(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL Screenshot(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static void ConnectScreenshots();
  static void DisconnectScreenshots();
  static void ReleaseCapture();
  static void ParseShotTimes();
  // Picks the smallest due time not yet taken as the current path.
  static Vorlen::TBOOL TakeDueShotTime();
  static void StartCapture(Vorlen::TRenderInterface* a_pRender);
  static void FinishCapture(Vorlen::TRenderInterface* a_pRender);
  static void RegisterStoryTools();
  static void UnregisterStoryTools();
  static Vorlen::TBOOL StoryGoto(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL StoryAdvance(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static Vorlen::TBOOL StoryReset(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  // "quest.assign <name>": the quest of that name (its words joined by
  // spaces) assigned without a giver; false when there is no such quest or
  // it is assigned already.
  static Vorlen::TBOOL QuestAssign(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  static const char* GetTypeName(Vorlen::TClass* a_pType);
  static Vorlen::TBOOL IsFunctionTableReady(AFunctionTable* a_pTable);
  static void* GetCallInstance(AFunctionTable* a_pTable, ATaggedObjectRef* a_pContext);
  static Vorlen::TBOOL IsUsableUnit(AUnit* a_pUnit, Vorlen::TClass* a_pClass, AFunctionTable* a_pTable);
  static AUnit* FindNearestUnit(const char* a_szType, Vorlen::TClass* a_pClass, AFunctionTable* a_pTable);
  static Vorlen::TINT32 CallNative(AFunctionTable* a_pTable, AFunction* a_pNative, const char* a_szSpec, char** a_ppArgs,
                                   Vorlen::TINT32 a_iNumArgs, Vorlen::TBOOL a_bWaiting);
  static Vorlen::TINT32 FindCallInstance(AFunctionTable* a_pTable, AFunction* a_pNative, const char* a_szSpec, ATaggedObjectRef& a_rContext,
                                         void*& a_rpInstance, Vorlen::TBOOL a_bWaiting);
  static Vorlen::TINT32 CheckCallGuards(AFunctionTable* a_pTable, AFunction* a_pNative, const char* a_szSignature, Vorlen::TBOOL a_bWaiting);
  static Vorlen::TINT32 ParseArgument(Vorlen::TClass* a_pType, const char* a_szText, Vorlen::TINT32 a_iIndex, const char* a_szSignature,
                                      PProperties::PPropertyValueArray& a_rArgs, Vorlen::TBOOL a_bWaiting);
  static Vorlen::TINT32 ParseObjectArgument(Vorlen::TClass* a_pType, const char* a_szText, Vorlen::TINT32 a_iIndex, const char* a_szSignature,
                                            PProperties::PPropertyValueArray& a_rArgs, Vorlen::TBOOL a_bWaiting);
  static void PrintCallResult(const char* a_szCall, Vorlen::TClass* a_pType, const PPropertyValue& a_rValue);
  // Before the first update, queues "set <name> <value>" to wait for the
  // world and answers true; after it, false.
  static Vorlen::TBOOL DeferSetUntilWorld(crCVar* a_pVar);
  static Vorlen::TBOOL OnLowEndSkinChanged(crCVar* a_pVar);
  static Vorlen::TBOOL OnDayPhaseChanged(crCVar* a_pVar);
  static Vorlen::TBOOL OnWeatherChanged(crCVar* a_pVar);
  // Copies the game's values into the variables that mirror them.
  static void SyncVariables();
  static Vorlen::TBOOL OnOverlayChanged(crCVar* a_pVar);
  // "world.draw.*": the switch of the world's debug drawing named by the
  // variable's user data.
  static Vorlen::TBOOL OnWorldDrawChanged(crCVar* a_pVar);
  // "game.time_scale": the play state's developer time scale.
  static Vorlen::TBOOL OnTimeScaleChanged(crCVar* a_pVar);
  // "editor.network_save_path" and "tools.network_editor".
  static Vorlen::TBOOL OnNetworkSavePathChanged(crCVar* a_pVar);
  static Vorlen::TBOOL OpenNetworkEditor(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
  // Ends the console line being collected: logged and run when it holds
  // text (and the filter takes it).
  static void EndCommandLineLine(char* a_pLine, Vorlen::TINT32& a_riLength, crLineFilter a_pfnFilter);

  static Vorlen::TBOOL ToggleGUIDialogs(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);

  static crCFunc ms_oGUIDialogs;
  static crCVar ms_oFpsLimit;
  static crCVar ms_oTextureOverrides;
  static crCVar ms_oPlayerFloats;
  static crCVar ms_oLowEndSkin;
  static crCVar ms_oDayPhase;
  static crCVar ms_oWeather;
  static crCVar ms_oPlayerPos;
  static crCVar ms_aoScreenshot[3];
  static crCVar ms_oFsmDelay;
  static crCFunc ms_oFsmCall;
  static crCFunc ms_oFsmList;
  static Vorlen::TBOOL ms_bChampionChartShown;
  static constexpr Vorlen::TINT32 NUM_STORY_INFO = 7;
  static constexpr Vorlen::TINT32 STORY_TEXT_SIZE = 96;
  static crCVar ms_oStoryAct;
  static crCVar ms_oStoryTier;
  static crCVar ms_aoStoryInfo[NUM_STORY_INFO];
  static crCFunc ms_oStoryGoto;
  static crCFunc ms_oStoryAdvance;
  static crCFunc ms_oStoryReset;
  static crCFunc ms_oQuestAssign;
  static Vorlen::TINT32 ms_iStoryAct;
  static Vorlen::TINT32 ms_iStoryTier;
  static Vorlen::TINT32 ms_aiStoryInfo[3];
  static char ms_aacStoryQuests[4][STORY_TEXT_SIZE];
  static Vorlen::TINT32 ms_iDayPhase;
  static Vorlen::TINT32 ms_iWeather;
  static Vorlen::TFLOAT ms_afPlayerPos[4];
  static Vorlen::TFLOAT ms_fFsmDelay;
  static Vorlen::TFLOAT ms_fTimeInWorld;
  static APrimeDebugQueuedLine ms_aoQueue[QUEUE_SIZE];
  static Vorlen::TINT32 ms_iQueueCount;
  static crCVar ms_oMiniGameVariant;
  static crCVar ms_oMiniGamePlayers;
  static crCVar ms_oOverlay;
  static crCVar ms_oTimeScale;
  static crCVar ms_oFrontEndAntics;
  static crCVar ms_oNetworkSavePath;
  static crCFunc ms_aoCommands[NUM_COMMANDS];
  static Vorlen::TVector4 ms_vTeleportPosition;
  static Vorlen::TVector4 ms_vTeleportFacing;
  static Vorlen::TFLOAT ms_fTeleportSeconds;
  // The id of the player's unit the hold keeps in place.
  static Vorlen::TINT32 ms_iTeleportUnitId;
  static Vorlen::TGenericListener ms_oEndSceneListener;
  static APrimeDebugShots ms_oShots;
  static t_ShotClock ms_pfnShotClock;
  static crCVar ms_aoWorldDraw[3];
  static Vorlen::TINT32 ms_aiWorldDraw[3];
  static Vorlen::TFLOAT ms_fTimeScale;
  static Vorlen::TINT32 ms_iOverlay;
  static APrimeDebugRenderer* ms_pDebugRenderer;
  static Vorlen::TINT64 ms_iFrequency;
  static Vorlen::TINT64 ms_iFrameStart;
  static Vorlen::TINT64 ms_iPreviousRender;
  static Vorlen::TBOOL ms_bFirstUpdateDone;
};
