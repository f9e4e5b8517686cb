/*
 * Connects the PDebug tools to the running game: it registers console variables and commands, runs
 * the dev config file and the command line, and feeds and draws the debug overlay. Start-up has
 * two passes. Initialise runs only the lines that set the few early variables; OnRendererCreated
 * then registers the rest and runs the command line in full. Each frame Update starts the clock,
 * refreshes keys and variables and updates PDebug, and Render measures the frame and draws.
 * Changes flow both ways: callbacks push a new value into the game, and SyncVariables reads the
 * game's values back.
 */
#include "Debug/APrimeDebug.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "MiniGame/AMiniGameCallbacks.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "AApplication.h"
#include "Assets/AMaterialLibrary.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "Debug/APrimeDebugRenderer.h"
#include "Debug/ADebugMenuState.h"
#include "Debug/AWorldDebugDraw.h"
#include "FX/AGameTimeFXManager.h"
#include "GUI/AGUISystem.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"
#include "GameInterface/Play/ASimState.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Input/AInputHandler.h"
#include "Player/APlayerManager.h"
#include "Plugins/PDebug/PDebug.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Plugins/PDebug/PDebugText.h"
#include "Render/ASkinShader.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

using namespace Vorlen;

// constinit guarantees that these objects are initialised at compile time, so no other static's
// constructor can run before they are ready. They are registered by address, and IsEarlyLine
// recognises variables by comparing those addresses.
constinit crCFunc APrimeDebug::ms_oGUIDialogs = {};
constinit crCVar APrimeDebug::ms_oFpsLimit = {};
constinit crCVar APrimeDebug::ms_oTextureOverrides = {};
constinit crCVar APrimeDebug::ms_oPlayerFloats = {};
constinit crCVar APrimeDebug::ms_oLowEndSkin = {};
constinit crCVar APrimeDebug::ms_oDayPhase = {};
constinit crCVar APrimeDebug::ms_oWeather = {};
constinit crCVar APrimeDebug::ms_oPlayerPos = {};
constinit crCVar APrimeDebug::ms_aoScreenshot[3] = {};
constinit crCVar APrimeDebug::ms_oMiniGameVariant = {};
constinit crCVar APrimeDebug::ms_oMiniGamePlayers = {};
constinit crCVar APrimeDebug::ms_oOverlay = {};
constinit crCVar APrimeDebug::ms_oTimeScale = {};
constinit crCVar APrimeDebug::ms_oFrontEndAntics = {};
constinit crCVar APrimeDebug::ms_oNetworkSavePath = {};
constinit crCVar APrimeDebug::ms_aoWorldDraw[3] = {};
// This and the plain values below are the storage the console variables are bound to, so they must
// outlive the registration.
TINT32 APrimeDebug::ms_aiWorldDraw[3] = {};
TFLOAT APrimeDebug::ms_fTimeScale = 1.0f;
TINT32 APrimeDebug::ms_iOverlay = 0;
TINT32 APrimeDebug::ms_iDayPhase = 0;
TINT32 APrimeDebug::ms_iWeather = 0;
TFLOAT APrimeDebug::ms_afPlayerPos[4] = {};
// Owned here: made in OnRendererCreated and deleted in OnRendererDestroyed.
APrimeDebugRenderer* APrimeDebug::ms_pDebugRenderer = TNULL;
// Performance counter ticks per second, with the two times below in ticks. Zero means unknown in
// all three, and Render then takes no sample.
TINT64 APrimeDebug::ms_iFrequency = 0;
TINT64 APrimeDebug::ms_iFrameStart = 0;
TINT64 APrimeDebug::ms_iPreviousRender = 0;
TBOOL APrimeDebug::ms_bFirstUpdateDone = TFALSE;

namespace APrimeDebugWorldDraw {

// The switches of the world's debug drawing, by user data.
const char* const s_aaszVariables[3][2] = {
    {"world.draw.networks", "The interior networks: the edges of the areas, their normals and the goals"},
    {"world.draw.steering", "The steering of the units: their radius, heading and path"},
    {"world.draw.locators", "The terrain locators and their names"},
};

// The screenshot variables' names and descriptions, kept in the variables.
const char* const s_aaszScreenshotVariables[3][2] = {
    {"dev.screenshot_dir", "The directory of the screenshots (Screenshots if empty)"},
    {"dev.screenshot_tag", "The start of the file names of the screenshots (screenshot if empty)"},
    {"dev.screenshot_times", "Seconds after the start at which screenshots are saved as <dir>/<tag>_<seconds>.png, comma separated"},
};

}  // namespace APrimeDebugWorldDraw

namespace APrimeDebugClock {

// Raw ticks, which mean nothing until divided by ms_iFrequency.
TINT64 Now()
{
  LARGE_INTEGER oCount;
  QueryPerformanceCounter(&oCount);
  return TINT64(oCount.QuadPart);
}

}  // namespace APrimeDebugClock

// The early pass. Most variables don't exist yet, so the filter lets through only lines for the
// four registered here; the others wait for OnRendererCreated.
void APrimeDebug::Initialise()
{
  crExecutor_Initialise();
  // Must come before the file and the command line, because IsEarlyLine looks names up among the
  // registered variables.
  RegisterEarlyVariables();
  // A missing file is silent.
  crExecutor_ExecuteFile(GetDevConfigPath(), &APrimeDebug::IsEarlyLine);
  ExecuteCommandLine(&APrimeDebug::IsEarlyLine);
}

void APrimeDebug::RegisterEarlyVariables()
{
  // These four are bound straight to statics of the classes that use them, so three of them need
  // no callback.
  crCVar_CreateFloatPtr(&ms_oFpsLimit, "game.fps_limit", "The frame rate cap (0: none, like retail)", CR_CVAR_VALIDATE_RANGE,
                        &AApplication::ms_fFpsLimit, TNULL, 0, 0.0f, 1000.0f, 10.0f);
  crCVar_CreateIntPtr(&ms_oTextureOverrides, "render.texture_overrides",
                      "Textures in Data\\Textures replace the ones of the material libraries loaded next", CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE,
                      &AMaterialLibrary::ms_iTextureOverrides, TNULL, 0, 0, 1, 1);
  crCVar_CreateIntPtr(&ms_oPlayerFloats, "minigame.player_floats",
                      "The minigames started next show the P1-P4/Com markers above the players (dead code in retail)",
                      CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, &AMiniGameCallbacks::ms_iShowPlayerFloats, TNULL, 0, 0, 1, 1);
  crCVar_CreateIntPtr(&ms_oLowEndSkin, "render.low_end_skin",
                      "The skin shader uses its low end path (CPU skinning, fixed function), as without vertex shader 1.1",
                      CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, &ASkinShader::ms_iForceLowEndSkinning, &APrimeDebug::OnLowEndSkinChanged, 0, 0, 1,
                      1);
}

void APrimeDebug::UnregisterEarlyVariables()
{
  crCVar_Destroy(&ms_oFpsLimit);
  crCVar_Destroy(&ms_oTextureOverrides);
  crCVar_Destroy(&ms_oPlayerFloats);
  crCVar_Destroy(&ms_oLowEndSkin);
}

// Accepts "set name value" and "name value". For "game.fps_limit 60 # cap" the comment is cut, two
// tokens remain and the first names an early variable, so the line passes. A name alone is one
// token and is refused, as it sets nothing.
TBOOL APrimeDebug::IsEarlyLine(const char* a_szLine)
{
  char acLine[CR_MAX_LINE_LENGTH + 1];
  // Works on a copy, since cutting the comment writes into the text and the caller still has to
  // run the line.
  crExecutor_StrCopy(acLine, sizeof(acLine), a_szLine);
  if (char* szComment = strchr(acLine, '#')) *szComment = '\0';
  char* apTokens[CR_MAX_TOKENS];
  TINT32 iCount = 0;
  if (!crExecutor_Tokenize(acLine, apTokens, CR_MAX_TOKENS, &iCount)) return TFALSE;

  const char* szName = TNULL;
  if (iCount >= 3 && strcmp(apTokens[0], "set") == 0)
    szName = apTokens[1];
  else if (iCount >= 2)
    szName = apTokens[0];
  if (!szName) return TFALSE;
  const crCVar* pVariable = crExecutor_FindVariable(szName);
  return pVariable && (pVariable == &ms_oFpsLimit || pVariable == &ms_oTextureOverrides || pVariable == &ms_oPlayerFloats ||
                       pVariable == &ms_oLowEndSkin);
}

// Splits the process command line into console lines. A token starting with '+' opens a line and
// the tokens after it are added until the next '+', an option such as -windowed, or the end. From
// "Game.exe +game.fps_limit 60 -windowed" comes the one line "game.fps_limit 60".
void APrimeDebug::ExecuteCommandLine(crLineFilter a_pfnFilter)
{
  const char* p = GetCommandLineA();
  if (!p) return;
  char acLine[CR_MAX_LINE_LENGTH + 1];
  // -1 means that no line is open, while 0 is an open line with no text yet.
  TINT32 iLength = -1;
  while (*p)
  {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    // A token runs to a blank or tab outside double quotes; the quotes stay.
    const char* szToken = p;
    // A quote only switches the mode, so blanks inside a quoted value don't split it.
    TBOOL bQuoted = TFALSE;
    for (; *p && (bQuoted || (*p != ' ' && *p != '\t')); p++)
      if (*p == '"') bQuoted = !bQuoted;
    TINT32 iTokenLength = TINT32(p - szToken);

    // A '-' counts as an option only before a letter, which lets a negative number such as -1 stay
    // a value of the open line.
    const char cSecond = iTokenLength > 1 ? szToken[1] : '\0';
    if (szToken[0] == '+')
    {
      // Finishes the line before, if there was one, and then opens a new one without the '+'.
      EndCommandLineLine(acLine, iLength, a_pfnFilter);
      iLength = 0;
      szToken++;
      iTokenLength--;
    }
    else if (szToken[0] == '-' && ((cSecond >= 'a' && cSecond <= 'z') || (cSecond >= 'A' && cSecond <= 'Z')))
    {
      EndCommandLineLine(acLine, iLength, a_pfnFilter);
      // The option itself isn't added, and with the line closed its arguments are ignored too.
      continue;
    }
    // Skips whatever precedes the first '+', the program's own name included.
    if (iLength < 0) continue;

    // The blank can bring the length up to CR_MAX_LINE_LENGTH but not beyond, so the terminator
    // still fits in the buffer's one extra character.
    if (iLength > 0 && iLength < CR_MAX_LINE_LENGTH) acLine[iLength++] = ' ';
    // A token that would take the line to its limit is dropped.
    if (iLength + iTokenLength < CR_MAX_LINE_LENGTH)
    {
      memcpy(acLine + iLength, szToken, size_t(iTokenLength));
      iLength += iTokenLength;
    }
  }
  EndCommandLineLine(acLine, iLength, a_pfnFilter);
}

// Closes and runs the collected line. It is safe to call with no line open, which lets the caller
// use it at every boundary without a test.
void APrimeDebug::EndCommandLineLine(char* a_pLine, TINT32& a_riLength, crLineFilter a_pfnFilter)
{
  const TINT32 iLength = a_riLength;
  // Resets the caller's length through the reference, so later tokens are ignored until another
  // '+'.
  a_riLength = -1;
  if (iLength <= 0) return;
  a_pLine[iLength] = '\0';
  // A line the filter refuses is dropped silently, as it is run in the later pass.
  if (a_pfnFilter && !a_pfnFilter(a_pLine)) return;
  TUtil::Log(TUtil::LogType_Info, "[primedebug] command line%s: %s\n", a_pfnFilter ? " (early)" : "", a_pLine);
  if (!crExecutor_ExecuteLine(a_pLine)) TUtil::Log(TUtil::LogType_Warning, "[primedebug] '%s' failed\n", a_pLine);
}

void APrimeDebug::OnRendererCreated()
{
  LARGE_INTEGER oFrequency;
  // A failed query leaves 0, which turns off the frame samples in Render.
  ms_iFrequency = QueryPerformanceFrequency(&oFrequency) ? TINT64(oFrequency.QuadPart) : 0;
  // Cleared so that the first frame with a new renderer isn't measured from a time before it.
  ms_iPreviousRender = 0;
  ms_iFrameStart = 0;
  ms_pDebugRenderer = new APrimeDebugRenderer;
  // PDebug is given the renderer here, so it has to exist first.
  PDebug_Initialise(ms_pDebugRenderer);
  // Before the file and the command line, whose lines may name the tools registered here.
  RegisterTools();
  if (crExecutor_ExecuteFile(GetDevConfigPath())) TUtil::Log(TUtil::LogType_Info, "[primedebug] ran %s\n", GetDevConfigPath());
  // No filter this time: the early lines run again along with the rest, in their written order.
  ExecuteCommandLine(TNULL);
}

void APrimeDebug::OnRendererDestroyed()
{
  UnregisterEarlyVariables();
  UnregisterTools();
  // Shut down while the renderer it was given still exists; only then is that deleted.
  PDebug_Shutdown();
  delete ms_pDebugRenderer;
  ms_pDebugRenderer = TNULL;
}

void APrimeDebug::RegisterTools()
{
  RegisterMainVariables();
  // Gives the new variables the game's present values before any command or menu can read them.
  SyncVariables();
  RegisterCommands();
  crCFunc_Create(&ms_oGUIDialogs, "gui.dialogs", "Opens the network editor's dialogs of the data-driven GUI, or closes them.", "gui.dialogs",
                 &APrimeDebug::ToggleGUIDialogs, 0, 0);
  ConnectScreenshots();
  BuildDebugMenu();
}

void APrimeDebug::RegisterMainVariables()
{
  const TUINT16 uiRanged = CR_CVAR_VALIDATE_RANGE;
  const TUINT16 uiBoolean = CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE;
  const TUINT16 uiEnum = CR_CVAR_ENUM | CR_CVAR_VALIDATE_RANGE;
  // The bound integer has only the range 0 to 1; the callback passes a change on to the overlay.
  crCVar_CreateIntPtr(&ms_oOverlay, "debug.overlay", "The debug overlay: the lines of the systems, the unit labels, the frame time", uiBoolean,
                      &ms_iOverlay, &APrimeDebug::OnOverlayChanged, 0, 0, 1, 1);
  crCVar_CreateIntPtr(&ms_oDayPhase, "game.day_phase", "The phase of the day (0=Dawn,1=Morning,2=Afternoon,3=Dusk,4=Night)", uiEnum, &ms_iDayPhase,
                      &APrimeDebug::OnDayPhaseChanged, 0, 0, 4, 1);
  crCVar_CreateIntPtr(&ms_oWeather, "game.weather",
                      "The weather (0=Normal,1=Heatwave,2=Light Rain,3=Heavy Rain,4=Rainbow,5=Lightning Storm)", uiEnum, &ms_iWeather,
                      &APrimeDebug::OnWeatherChanged, 0, 0, 5, 1);
  // Taken from the game first, so that the variable is created on the current speed.
  ms_fTimeScale = ASimState::GetGameTimeScale();
  crCVar_CreateFloatPtr(&ms_oTimeScale, "game.time_scale", "The speed of the game time in the sim", uiRanged, &ms_fTimeScale,
                        &APrimeDebug::OnTimeScaleChanged, 0, 1.0f, 60.0f, 1.0f);
  crCVar_CreateIntPtr(&ms_oFrontEndAntics, "frontend.antics", "What the Antics button of the main menu opens (0=Normal,1=Debug Menu,2=Players Select)",
                      uiEnum, &AGameLoader::ms_iDevFrontEndAntics, TNULL, 0, 0, 2, 1);
  crCVar_CreateIntPtr(&ms_oMiniGameVariant, "minigame.variant", "The variant of the minigame started with -minigame (-1: its default one)", uiRanged,
                      &AGameLoader::ms_iDevMiniGameVariant, TNULL, 0, -1, 9, 1);
  crCVar_CreateIntPtr(&ms_oMiniGamePlayers, "minigame.players",
                      "The human players of the minigame started with -minigame, sharing the controllers (0: one)", uiRanged,
                      &AGameLoader::ms_iDevMiniGamePlayers, TNULL, 0, 0, 4, 1);
  // Four floats: the x, y and z of the position, then the facing. Read only because SyncVariables
  // rewrites them every update.
  crCVar_Create(&ms_oPlayerPos, "player.pos", "The position of the player and their facing in degrees (read only, see player.pos.copy)",
                CR_CVAR_READ_ONLY, CR_CVAR_VECTOR4, TNULL, ms_afPlayerPos, TNULL, 0);
  // The index goes in as user data, which lets one callback serve all three switches.
  for (TINT32 i = 0; i < 3; i++)
    crCVar_CreateIntPtr(&ms_aoWorldDraw[i], APrimeDebugWorldDraw::s_aaszVariables[i][0], APrimeDebugWorldDraw::s_aaszVariables[i][1], uiBoolean,
                        &ms_aiWorldDraw[i], &APrimeDebug::OnWorldDrawChanged, TUINT32(i), 0, 1, 1);
  for (TINT32 i = 0; i < 3; i++)
    crCVar_Create(&ms_aoScreenshot[i], APrimeDebugWorldDraw::s_aaszScreenshotVariables[i][0],
                  APrimeDebugWorldDraw::s_aaszScreenshotVariables[i][1], 0, CR_CVAR_STRING, "", TNULL, TNULL, 0);
  crCVar_Create(&ms_oNetworkSavePath, "editor.network_save_path", "The file the Save of the network editor writes its text dump to (nothing if empty)", 0,
                CR_CVAR_STRING, "", TNULL, &APrimeDebug::OnNetworkSavePathChanged, 0);
}

void APrimeDebug::UnregisterTools()
{
  UnregisterFsmTools();
  UnregisterStoryTools();
  // Disconnected while the three screenshot variables still exist; they are destroyed further
  // down.
  DisconnectScreenshots();
  crCFunc_Destroy(&ms_oGUIDialogs);
  UnregisterCommands();
  for (crCVar& rVar : ms_aoWorldDraw) crCVar_Destroy(&rVar);
  crCVar_Destroy(&ms_oNetworkSavePath);
  for (TINT32 i = 2; i >= 0; i--) crCVar_Destroy(&ms_aoScreenshot[i]);
  // The main variables in the reverse of the order in which RegisterMainVariables made them.
  crCVar* const apMain[] = {&ms_oPlayerPos,  &ms_oMiniGamePlayers, &ms_oMiniGameVariant, &ms_oFrontEndAntics,
                            &ms_oTimeScale,  &ms_oWeather,         &ms_oDayPhase,        &ms_oOverlay};
  for (crCVar* pVar : apMain) crCVar_Destroy(pVar);
}

TBOOL APrimeDebug::ToggleGUIDialogs(TINT32, char**, crCFunc*)
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  // Without a GUI system the command reports failure.
  return pSystem && pSystem->ToggleEditorDialogs();
}

// Writes the bound storage directly instead of setting the variables, so the change callbacks
// don't run and send the same values back to the game. Where a manager doesn't exist, the last
// value is kept.
void APrimeDebug::SyncVariables()
{
  if (ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton()) ms_iOverlay = pOverlay->IsEnabled() ? 1 : 0;
  if (AWorldDebugDraw* pDraw = AWorldDebugDraw::GetSingleton())
    for (TINT32 i = 0; i < 3; i++) ms_aiWorldDraw[i] = pDraw->IsSwitchOn(i) ? 1 : 0;
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) ms_iDayPhase = pTime->GetCurrentDayPhase();
  if (AWeatherManager* pWeather = AWeatherManager::GetSingleton()) ms_iWeather = pWeather->GetWeather();
  ms_fTimeScale = ASimState::GetGameTimeScale();
  AUnit* pPlayer = GetPlayerUnit();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // With no player in the world, player.pos keeps the last position it had.
  if (!pSteer) return;
  TVector4 vPosition;
  TVector4 vFacing;
  pSteer->GetPosition(vPosition);
  // atan2f gives the angle from -180 to 180 degrees, so a facing towards -X reads as -90 and not
  // as 270.
  pSteer->GetFacing(vFacing);
  ms_afPlayerPos[0] = vPosition.x;
  ms_afPlayerPos[1] = vPosition.y;
  ms_afPlayerPos[2] = vPosition.z;
  // 0 degrees faces +Z, 90 degrees +X.
  ms_afPlayerPos[3] = atan2f(vFacing.x, vFacing.z) * 180.0f / 3.1415927f;
}

TBOOL APrimeDebug::OnTimeScaleChanged(crCVar*)
{
  // The variable has already stored the new value in ms_fTimeScale when this is called.
  ASimState::SetGameTimeScale(ms_fTimeScale);
  return TTRUE;
}

TBOOL APrimeDebug::OnLowEndSkinChanged(crCVar*)
{
  ASkinShader::SetForceLowEndSkinning(ASkinShader::ms_iForceLowEndSkinning);
  return TTRUE;
}

TBOOL APrimeDebug::OnDayPhaseChanged(crCVar* a_pVar)
{
  // When the set is deferred there is nothing more to do now, and the change still counts as
  // accepted.
  if (DeferSetUntilWorld(a_pVar)) return TTRUE;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!pTime) return TTRUE;
  TUtil::Log(TUtil::LogType_Info, "[primedebug] day phase %d\n", a_pVar->GetInt());
  pTime->ChangePhaseOfDay(a_pVar->GetInt(), TTRUE, TTRUE);
  return TTRUE;
}

TBOOL APrimeDebug::OnWeatherChanged(crCVar* a_pVar)
{
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  // The deferral is tested first on purpose: with the operands swapped, a missing weather manager
  // would skip the call and the set would not be deferred.
  if (DeferSetUntilWorld(a_pVar) || !pWeather) return TTRUE;
  TUtil::Log(TUtil::LogType_Info, "[primedebug] weather %d\n", a_pVar->GetInt());
  pWeather->SetWeather(a_pVar->GetInt());
  AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (!pEffects || !pTime) return TTRUE;
  // The sky and light take the new weather at once.
  const TINT32 iPhase = pTime->GetCurrentDayPhase();
  TFLOAT fElapsed = pTime->GetDayTime() - AGameTimeManager::GetDayPhaseStartTime(iPhase);
  // The day time can be smaller than the start of the phase, for example when a phase runs on past
  // the wrap of the day. With a time of 1 and a start of 21 the difference is -20, and the blend
  // then begins at the start of the phase.
  if (fElapsed < 0.0f) fElapsed = 0.0f;
  pEffects->BlendToPeriod(iPhase, TFALSE, fElapsed);
  return TTRUE;
}

TBOOL APrimeDebug::OnNetworkSavePathChanged(crCVar* a_pVar)
{
  AInteriorNetworkPlacementState::SetSavePath(a_pVar->GetString());
  return TTRUE;
}

TBOOL APrimeDebug::OnWorldDrawChanged(crCVar* a_pVar)
{
  // The user data is the switch's index, set at registration.
  if (AWorldDebugDraw* pDraw = AWorldDebugDraw::GetSingleton()) pDraw->SetSwitch(TINT32(a_pVar->GetUserData()), a_pVar->GetInt() != 0);
  return TTRUE;
}

TBOOL APrimeDebug::OnOverlayChanged(crCVar* a_pVar)
{
  // SetEnabled also empties the overlay's lines, so switching it on starts with a clean list.
  if (ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton()) pOverlay->SetEnabled(a_pVar->GetInt() != 0);
  return TTRUE;
}

void APrimeDebug::Update(TFLOAT a_fDeltaTime)
{
  // Taken before any other work, so that the CPU time measured in Render covers the whole update.
  ms_iFrameStart = APrimeDebugClock::Now();
  // Keys and variables are refreshed ahead of PDebug_Update, so that what it runs works on this
  // frame's state.
  UpdateDebugKeys();
  SyncVariables();
  PDebug_Update(a_fDeltaTime);
  UpdateQueue(a_fDeltaTime);
  SyncStoryInfo();
  UpdateTeleportHold(a_fDeltaTime);
  // A menu made visible by a binding or a console line pauses the game
  // through its state, or closes again.
  if (PDebugMenu_IsVisible() && !ADebugMenuState::IsOpen() && !ADebugMenuState::Open()) PDebugMenu_SetVisible(TFALSE);
}

void APrimeDebug::FlushDrawing() { PDebug_FlushDrawing(); }

void APrimeDebug::Render()
{
  const TINT64 iNow = APrimeDebugClock::Now();
  // A frame drawn before the first update has no start: it gives no sample.
  if (ms_iPreviousRender != 0 && ms_iFrameStart != 0 && ms_iFrequency != 0)
  {
    // Total time runs from the last Render to this one, CPU time from the start of this frame's
    // Update. At 10,000,000 ticks per second, 200,000 ticks between renders give 0.02 seconds, and
    // 80,000 since the update give 0.008.
    const double dTotal = double(iNow - ms_iPreviousRender) / double(ms_iFrequency);
    const double dCPU = double(iNow - ms_iFrameStart) / double(ms_iFrequency);
    PDebug_AddFrameTimes(TFLOAT(dCPU), TFLOAT(dTotal));
  }
  // Stored before the early return below, so that a frame without an overlay doesn't make the next
  // total span two frames.
  ms_iPreviousRender = iNow;
  if (!ms_pDebugRenderer || !ms_pDebugRenderer->BeginOverlay())
  {
    // PDebug_Render is skipped, so the text is flushed here instead. EndOverlay is left out as
    // well, because it belongs to a BeginOverlay that succeeded.
    PDebugText_Flush();
    return;
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (pCameras && pCameras->GetCurrentCamera())
  {
    // A local copy, because PDebug_Render takes the camera position by address.
    const TVector4 vCamera = pCameras->GetCurrentCamera()->GetMatrix().GetTranslation();
    PDebug_Render(&vCamera);
  }
  else
    PDebug_Render(TNULL);
  ms_pDebugRenderer->EndOverlay();
}

const char* APrimeDebug::GetDevConfigPath()
{
  // Beside the saves wherever they go now (the save folder is chosen again
  // when its cache is reset).
  static char s_acPath[260] = {};
  // Built anew on each call into one static buffer, so a pointer kept from an earlier call sees
  // the new path.
  FormatString(s_acPath, sizeof(s_acPath), "%s\\Quelbrook_dev.cfg", SaveLoadSKU::GetSaveDirectory());
  return s_acPath;
}

// Copies as much as fits, ends it with a zero and returns null if the text was cut. With a size of
// 4, "abc" fits and the destination is returned, while "abcd" leaves "abc" and returns null. A
// null text gives an empty string.
char* APrimeDebug::CopyString(char* a_pDestination, TINT32 a_iSize, const char* a_szText)
{
  if (!a_pDestination || a_iSize <= 0) return TNULL;
  const size_t uiLength = a_szText ? strlen(a_szText) : 0;
  const TBOOL bFits = uiLength < size_t(a_iSize);
  const size_t uiCopied = bFits ? uiLength : size_t(a_iSize - 1);
  // The test also keeps a null text away from memcpy.
  if (uiCopied) memcpy(a_pDestination, a_szText, uiCopied);
  a_pDestination[uiCopied] = '\0';
  return bFits ? a_pDestination : TNULL;
}

void APrimeDebug::FormatString(char* a_pDestination, TINT32 a_iSize, const char* a_szFormat, ...)
{
  // A size of 0 or less would become a huge size_t in the call below.
  if (!a_pDestination || a_iSize <= 0) return;
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  vsnprintf(a_pDestination, size_t(a_iSize), a_szFormat, oArgs);
  va_end(oArgs);
}

AUnit* APrimeDebug::GetPlayerUnit()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

TBOOL APrimeDebug::GetAveragedFrameTime(TFLOAT& a_rMilliseconds, TFLOAT& a_rRate)
{
  const PDebugTimeStats& rTotal = PDebugStats_GetTotal();
  // On failure both outputs are left alone. The overlay's total line depends on this: it passes in
  // the current frame's numbers and ignores the result. The negated test also turns away a NaN
  // mean.
  if (!(rTotal.m_fMean > 0.0f)) return TFALSE;
  a_rMilliseconds = rTotal.m_fMean * 1000.0f;
  a_rRate = rTotal.m_fRate;
  return TTRUE;
}

void APrimeDebug::UpdateDebugKeys()
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  const TInputDeviceKeyboard* pKeyboard = pInput ? pInput->GetKeyboardDevice() : TNULL;
  // Every key is written each update. With no input handler or keyboard they are all reported as
  // up, so a key can't stay down after the device has gone.
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) PDebugKeys_SetDown(i, pKeyboard && pKeyboard->IsDown(PDebugKeys_GetDoodad(i)));
}
