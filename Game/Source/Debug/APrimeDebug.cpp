#include "Debug/APrimeDebug.h"

#include <cstring>

#include "AApplication.h"
#include "Input/AInputHandler.h"
#include "Plugins/PDebug/PDebugBindings.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugProfileSample.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

using namespace Vorlen;

constinit crCVar APrimeDebug::ms_oFpsLimit = {};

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
}

void APrimeDebug::UnregisterEarlyVariables()
{
  crCVar_Destroy(&ms_oFpsLimit);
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
  return crExecutor_FindVariable(szName) == &ms_oFpsLimit;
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
  PDebugKeys_Reset();
  crExecutor_Initialise();
  PDebugBindings_Initialise();
  ExecuteCommandLine(TNULL);
}

void APrimeDebug::OnRendererDestroyed()
{
  UnregisterEarlyVariables();
  PDebugBindings_Shutdown();
  crExecutor_Shutdown();
}

void APrimeDebug::Update(TFLOAT a_fDeltaTime)
{
  UpdateDebugKeys();
  PDebugBindings_Update();
  PDebugKeys_EndFrame();
  PDebugProfile_EndFrame();
  PDebug_CountFrame();
}

void APrimeDebug::UpdateDebugKeys()
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  const TInputDeviceKeyboard* pKeyboard = pInput ? pInput->GetKeyboardDevice() : TNULL;
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) PDebugKeys_SetDown(i, pKeyboard && pKeyboard->IsDown(PDebugKeys_GetDoodad(i)));
}
