#include "Debug/APrimeDebug.h"
#include "Helpers/AGameLoader.h"
#include "MiniGame/AMiniGameState.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "AApplication.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "Debug/APrimeDebugRenderer.h"
#include "Debug/AWorldDebugDraw.h"
#include "GUI/AGUISystem.h"
#include "GameInterface/AGameStateController.h"
#include "GameInterface/AInteriorNetworkPlacementState.h"
#include "GameInterface/ASimState.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "GameInterface/SaveLoadSKU.h"
#include "Helpers/AGameLoader.h"
#include "Input/AInputHandler.h"
#include "Player/APlayerManager.h"
#include "Plugins/PDebug/PDebug.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Plugins/PDebug/PDebugText.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

using namespace Vorlen;

constinit crCFunc APrimeDebug::ms_oGUIDialogs = {};
constinit crCVar APrimeDebug::ms_oFpsLimit = {};
constinit crCVar APrimeDebug::ms_oPlayerFloats = {};
constinit crCVar APrimeDebug::ms_oMiniGameVariant = {};
constinit crCVar APrimeDebug::ms_oMiniGamePlayers = {};
constinit crCVar APrimeDebug::ms_oOverlay = {};
constinit crCVar APrimeDebug::ms_oTimeScale = {};
constinit crCVar APrimeDebug::ms_oFrontEndAntics = {};
constinit crCVar APrimeDebug::ms_oNetworkSavePath = {};
constinit crCFunc APrimeDebug::ms_oNetworkEditor = {};
constinit crCVar APrimeDebug::ms_aoWorldDraw[3] = {};
TINT32 APrimeDebug::ms_aiWorldDraw[3] = {};
TFLOAT APrimeDebug::ms_fTimeScale = 1.0f;
TINT32 APrimeDebug::ms_iOverlay = 0;
APrimeDebugRenderer* APrimeDebug::ms_pDebugRenderer = TNULL;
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

}  // namespace APrimeDebugWorldDraw

namespace APrimeDebugClock {

TINT64 Now()
{
  LARGE_INTEGER oCount;
  QueryPerformanceCounter(&oCount);
  return TINT64(oCount.QuadPart);
}

}  // namespace APrimeDebugClock

void APrimeDebug::Initialise()
{
  crExecutor_Initialise();
  RegisterEarlyVariables();
  ExecuteCommandLine(&APrimeDebug::IsEarlyLine);
}

void APrimeDebug::RegisterEarlyVariables()
{
  crCVar_CreateFloatPtr(&ms_oFpsLimit, "game.fps_limit", "The frame rate cap (0: none, like retail)", CR_CVAR_VALIDATE_RANGE,
                        &AApplication::ms_fFpsLimit, TNULL, 0, 0.0f, 1000.0f, 10.0f);
  crCVar_CreateIntPtr(&ms_oPlayerFloats, "minigame.player_floats", "The P1-P4 and Com labels over the mini-games' players (1: shown)",
                      CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, &AMiniGameState::ms_iShowPlayerFloats, TNULL, 0, 0, 1, 1);
}

void APrimeDebug::UnregisterEarlyVariables()
{
  crCVar_Destroy(&ms_oFpsLimit);
  crCVar_Destroy(&ms_oPlayerFloats);
}

TBOOL APrimeDebug::IsEarlyLine(const char* a_szLine)
{
  char acLine[CR_MAX_LINE_LENGTH + 1];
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
  return pVariable == &ms_oFpsLimit || pVariable == &ms_oPlayerFloats;
}

void APrimeDebug::ExecuteCommandLine(crLineFilter a_pfnFilter)
{
  const char* p = GetCommandLineA();
  if (!p) return;
  char acLine[CR_MAX_LINE_LENGTH + 1];
  TINT32 iLength = -1;
  while (*p)
  {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    // A token runs to a blank or tab outside double quotes; the quotes stay.
    const char* szToken = p;
    TBOOL bQuoted = TFALSE;
    for (; *p && (bQuoted || (*p != ' ' && *p != '\t')); p++)
      if (*p == '"') bQuoted = !bQuoted;
    TINT32 iTokenLength = TINT32(p - szToken);

    const char cSecond = iTokenLength > 1 ? szToken[1] : '\0';
    if (szToken[0] == '+')
    {
      EndCommandLineLine(acLine, iLength, a_pfnFilter);
      iLength = 0;
      szToken++;
      iTokenLength--;
    }
    else if (szToken[0] == '-' && ((cSecond >= 'a' && cSecond <= 'z') || (cSecond >= 'A' && cSecond <= 'Z')))
    {
      EndCommandLineLine(acLine, iLength, a_pfnFilter);
      continue;
    }
    if (iLength < 0) continue;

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

void APrimeDebug::EndCommandLineLine(char* a_pLine, TINT32& a_riLength, crLineFilter a_pfnFilter)
{
  const TINT32 iLength = a_riLength;
  a_riLength = -1;
  if (iLength <= 0) return;
  a_pLine[iLength] = '\0';
  if (a_pfnFilter && !a_pfnFilter(a_pLine)) return;
  TUtil::Log(TUtil::LogType_Info, "[primedebug] command line%s: %s\n", a_pfnFilter ? " (early)" : "", a_pLine);
  if (!crExecutor_ExecuteLine(a_pLine)) TUtil::Log(TUtil::LogType_Warning, "[primedebug] '%s' failed\n", a_pLine);
}

void APrimeDebug::OnRendererCreated()
{
  LARGE_INTEGER oFrequency;
  ms_iFrequency = QueryPerformanceFrequency(&oFrequency) ? TINT64(oFrequency.QuadPart) : 0;
  ms_iPreviousRender = 0;
  ms_iFrameStart = 0;
  ms_pDebugRenderer = new APrimeDebugRenderer;
  PDebug_Initialise(ms_pDebugRenderer);
  RegisterTools();
  ExecuteCommandLine(TNULL);
}

void APrimeDebug::OnRendererDestroyed()
{
  UnregisterEarlyVariables();
  UnregisterTools();
  PDebug_Shutdown();
  delete ms_pDebugRenderer;
  ms_pDebugRenderer = TNULL;
}

void APrimeDebug::RegisterTools()
{
  crCFunc_Create(&ms_oGUIDialogs, "gui.dialogs", "Opens the network editor's dialogs of the data-driven GUI, or closes them.", "gui.dialogs",
                 &APrimeDebug::ToggleGUIDialogs, 0, 0);
  ms_oOverlay = crCVar();
  crCVar_CreateIntPtr(&ms_oOverlay, "debug.overlay", "The debug overlay: the lines of the systems, the unit labels, the frame time",
                      CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, &ms_iOverlay, &APrimeDebug::OnOverlayChanged, 0, 0, 1, 1);
  ms_oTimeScale = crCVar();
  ms_fTimeScale = ASimState::GetGameTimeScale();
  crCVar_CreateFloatPtr(&ms_oTimeScale, "game.time_scale", "How much faster than real time the game clock runs in free roaming",
                        CR_CVAR_VALIDATE_RANGE, &ms_fTimeScale, &APrimeDebug::OnTimeScaleChanged, 0, 0.0f, 1000.0f, 1.0f);
  ms_oFrontEndAntics = crCVar();
  crCVar_CreateIntPtr(&ms_oFrontEndAntics, "frontend.antics", "What the Antics button of the main menu opens (0=Normal,1=Debug Menu,2=Players Select)",
                      CR_CVAR_ENUM | CR_CVAR_VALIDATE_RANGE, &AGameLoader::ms_iDevFrontEndAntics, TNULL, 0, 0, 2, 1);
  ms_oMiniGameVariant = crCVar();
  crCVar_CreateIntPtr(&ms_oMiniGameVariant, "minigame.variant", "The level the -minigame start plays (-1: the game's default)", CR_CVAR_VALIDATE_RANGE,
                      &AGameLoader::ms_iDevMiniGameVariant, TNULL, 0, -1, 11, 1);
  ms_oMiniGamePlayers = crCVar();
  crCVar_CreateIntPtr(&ms_oMiniGamePlayers, "minigame.players", "The human players of the -minigame start", CR_CVAR_VALIDATE_RANGE,
                      &AGameLoader::ms_iDevMiniGamePlayers, TNULL, 0, 1, 4, 1);
  ms_oNetworkSavePath = crCVar();
  crCVar_Create(&ms_oNetworkSavePath, "editor.network_save_path", "The file the Save of the network editor writes its text dump to (nothing if empty)", 0,
                CR_CVAR_STRING, "", TNULL, &APrimeDebug::OnNetworkSavePathChanged, 0);
  crCFunc_Create(&ms_oNetworkEditor, "tools.network_editor", "Opens the interior network editor (Escape quits it).", "tools.network_editor",
                 &APrimeDebug::OpenNetworkEditor, 0, 0);
  for (TINT32 i = 0; i < 3; i++)
  {
    ms_aoWorldDraw[i] = crCVar();
    crCVar_CreateIntPtr(&ms_aoWorldDraw[i], APrimeDebugWorldDraw::s_aaszVariables[i][0], APrimeDebugWorldDraw::s_aaszVariables[i][1],
                        CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, &ms_aiWorldDraw[i], &APrimeDebug::OnWorldDrawChanged, i, 0, 1, 1);
  }
  SyncVariables();
}

void APrimeDebug::UnregisterTools()
{
  for (crCVar& rVar : ms_aoWorldDraw) crCVar_Destroy(&rVar);
  crCVar_Destroy(&ms_oOverlay);
  crCVar_Destroy(&ms_oTimeScale);
  crCVar_Destroy(&ms_oFrontEndAntics);
  crCVar_Destroy(&ms_oMiniGameVariant);
  crCVar_Destroy(&ms_oMiniGamePlayers);
  crCVar_Destroy(&ms_oNetworkSavePath);
  crCFunc_Destroy(&ms_oNetworkEditor);
  crCFunc_Destroy(&ms_oGUIDialogs);
}

TBOOL APrimeDebug::ToggleGUIDialogs(TINT32, char**, crCFunc*)
{
  AGUISystem* pSystem = AGUISystem::GetSingleton();
  return pSystem && pSystem->ToggleEditorDialogs();
}

void APrimeDebug::SyncVariables()
{
  if (ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton()) ms_iOverlay = pOverlay->IsEnabled() ? 1 : 0;
  if (AWorldDebugDraw* pDraw = AWorldDebugDraw::GetSingleton())
    for (TINT32 i = 0; i < 3; i++) ms_aiWorldDraw[i] = pDraw->IsSwitchOn(i) ? 1 : 0;
}

TBOOL APrimeDebug::OnTimeScaleChanged(crCVar*)
{
  ASimState::SetGameTimeScale(ms_fTimeScale);
  return TTRUE;
}

TBOOL APrimeDebug::OnNetworkSavePathChanged(crCVar* a_pVar)
{
  AInteriorNetworkPlacementState::SetSavePath(a_pVar->GetString());
  return TTRUE;
}

TBOOL APrimeDebug::OpenNetworkEditor(TINT32, char**, crCFunc*)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (!pStates || !pNetworks || !pNetworks->GetCurrentOrFirstNetwork()) return TFALSE;
  pStates->PushState(new AInteriorNetworkPlacementState);
  return TTRUE;
}

TBOOL APrimeDebug::OnWorldDrawChanged(crCVar* a_pVar)
{
  if (AWorldDebugDraw* pDraw = AWorldDebugDraw::GetSingleton()) pDraw->SetSwitch(TINT32(a_pVar->GetUserData()), a_pVar->GetInt() != 0);
  return TTRUE;
}

TBOOL APrimeDebug::OnOverlayChanged(crCVar* a_pVar)
{
  if (ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton()) pOverlay->SetEnabled(a_pVar->GetInt() != 0);
  return TTRUE;
}

void APrimeDebug::Update(TFLOAT a_fDeltaTime)
{
  ms_iFrameStart = APrimeDebugClock::Now();
  UpdateDebugKeys();
  SyncVariables();
  PDebug_Update(a_fDeltaTime);
  ms_bFirstUpdateDone = TTRUE;
}

void APrimeDebug::FlushDrawing() { PDebug_FlushDrawing(); }

void APrimeDebug::Render()
{
  const TINT64 iNow = APrimeDebugClock::Now();
  // A frame drawn before the first update has no start: it gives no sample.
  if (ms_iPreviousRender != 0 && ms_iFrameStart != 0 && ms_iFrequency != 0)
  {
    const double dTotal = double(iNow - ms_iPreviousRender) / double(ms_iFrequency);
    const double dCPU = double(iNow - ms_iFrameStart) / double(ms_iFrequency);
    PDebug_AddFrameTimes(TFLOAT(dCPU), TFLOAT(dTotal));
  }
  ms_iPreviousRender = iNow;
  if (!ms_pDebugRenderer || !ms_pDebugRenderer->BeginOverlay())
  {
    PDebugText_Flush();
    return;
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (pCameras && pCameras->GetCurrentCamera())
  {
    const TVector4 vCamera = pCameras->GetCurrentCamera()->GetMatrix().GetTranslation();
    PDebug_Render(&vCamera);
  }
  else
    PDebug_Render(TNULL);
  ms_pDebugRenderer->EndOverlay();
}

const char* APrimeDebug::GetDevConfigPath()
{
  static char s_acPath[260] = {};
  if (!s_acPath[0]) FormatString(s_acPath, sizeof(s_acPath), "%s\\Quelbrook_dev.cfg", SaveLoadSKU::GetSaveDirectory());
  return s_acPath;
}

char* APrimeDebug::CopyString(char* a_pDestination, TINT32 a_iSize, const char* a_szText)
{
  if (!a_pDestination || a_iSize <= 0) return TNULL;
  const size_t uiLength = a_szText ? strlen(a_szText) : 0;
  const TBOOL bFits = uiLength < size_t(a_iSize);
  const size_t uiCopied = bFits ? uiLength : size_t(a_iSize - 1);
  if (uiCopied) memcpy(a_pDestination, a_szText, uiCopied);
  a_pDestination[uiCopied] = '\0';
  return bFits ? a_pDestination : TNULL;
}

void APrimeDebug::FormatString(char* a_pDestination, TINT32 a_iSize, const char* a_szFormat, ...)
{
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
  if (!(rTotal.m_fMean > 0.0f)) return TFALSE;
  a_rMilliseconds = rTotal.m_fMean * 1000.0f;
  a_rRate = rTotal.m_fRate;
  return TTRUE;
}

void APrimeDebug::UpdateDebugKeys()
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  const TInputDeviceKeyboard* pKeyboard = pInput ? pInput->GetKeyboardDevice() : TNULL;
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) PDebugKeys_SetDown(i, pKeyboard && pKeyboard->IsDown(PDebugKeys_GetDoodad(i)));
}
