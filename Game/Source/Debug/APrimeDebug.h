// The developer tools: console variables and commands, debug menus and
// overlays. So far: the console executor with the early variables, the
// developer configuration file and the command line's console lines, the
// engine's debug tools drawn through the game's debug renderer, the game's
// variables, the deferred queue and the shared helpers.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Plugins/PDebug/crExecutor.h"

class APrimeDebugRenderer;
class AUnit;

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
  // Reads the names of the registered classes once, before the
  // application is created.
  static void WarmUpClassNames() {}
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
  // The developer configuration file beside the saves, built once.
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
  static crCFunc ms_oNetworkEditor;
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
