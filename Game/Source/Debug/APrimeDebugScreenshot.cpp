// Developer screenshots: the "screenshot" command and the timed shots of
// "dev.screenshot_times", captured from the presented frame at the end of a
// scene and written as RGB PNG files.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

#include "Debug/APrimeDebug.h"
#include "Render/TRenderCapture.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"
#include "Win32/Win32File.h"

using namespace Vorlen;

TGenericListener APrimeDebug::ms_oEndSceneListener;
// A shot moves through this state: a command fills acRequested, the end of a scene moves it to
// acCurrent and starts pCapture, and later scene ends poll it. A set pCapture means that a shot is
// under way.
APrimeDebugShots APrimeDebug::ms_oShots = {};
// Replaces the process clock when set; the shot times and file names then follow it.
APrimeDebug::t_ShotClock APrimeDebug::ms_pfnShotClock = TNULL;

namespace {

// Gives TNULL both for a missing variable and for one that isn't a string, so callers need just
// one check.
const char* ShotVariableText(const char* a_szName)
{
  crCVar* pVar = crExecutor_FindVariable(a_szName);
  return pVar && pVar->m_uiType == CR_CVAR_STRING ? pVar->GetString() : TNULL;
}

TBOOL ShotFileExists(const char* a_szPath) { return GetFileAttributesA(a_szPath) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// Counts from the creation of the process, not from the first call, so loading time is included.
TFLOAT APrimeDebug::GetSecondsSinceStart()
{
  if (ms_pfnShotClock) return ms_pfnShotClock();
  FILETIME oCreation = {}, oExit = {}, oKernel = {}, oUser = {}, oNow = {};
  GetProcessTimes(GetCurrentProcess(), &oCreation, &oExit, &oKernel, &oUser);
  GetSystemTimeAsFileTime(&oNow);
  const TUINT64 uiCreation = (TUINT64(oCreation.dwHighDateTime) << 32) | oCreation.dwLowDateTime;
  const TUINT64 uiNow = (TUINT64(oNow.dwHighDateTime) << 32) | oNow.dwLowDateTime;
  // FILETIME counts in units of 100 ns: a difference of 25000000 is 2.5 seconds. The signed cast
  // makes a system clock set back before the start give a small negative time instead of a huge
  // one.
  return TFLOAT(double(TINT64(uiNow - uiCreation)) / 10000000.0);
}

void APrimeDebug::MakeScreenshotPath(char* a_pBuffer, TINT32 a_iSize, const char* a_szSuffix)
{
  const char* szFolder = ShotVariableText("dev.screenshot_dir");
  const char* szTag = ShotVariableText("dev.screenshot_tag");
  if (!szFolder || !*szFolder) szFolder = "Screenshots";
  if (!szTag || !*szTag) szTag = "screenshot";
  // If the folder already exists the call just fails, so its result isn't needed. It creates only
  // the last level of a path.
  CreateDirectoryA(szFolder, TNULL);
  FormatString(a_pBuffer, a_iSize, "%s/%s_%s.png", szFolder, szTag, a_szSuffix);
}

void APrimeDebug::ConnectScreenshots()
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (pRender) ms_oEndSceneListener.Connect(pRender->GetEndSceneEmitter(), TNULL, &APrimeDebug::OnEndScene, 0);
}

void APrimeDebug::DisconnectScreenshots()
{
  // Disconnected first, so that no scene end can start a new capture after the release.
  ms_oEndSceneListener.Disconnect();
  ReleaseCapture();
  ms_oShots.acRequested[0] = '\0';
  // Forgetting the parsed text makes the same list of times count as new after a reconnect, with
  // no shot taken yet.
  ms_oShots.acParsed[0] = '\0';
  ms_oShots.iNumTimes = 0;
}

void APrimeDebug::ReleaseCapture()
{
  if (!ms_oShots.pCapture) return;
  // The capture goes back to the render interface that created it.
  if (TRenderInterface* pRender = TRenderInterface::GetSingleton()) pRender->DestroyCapture(ms_oShots.pCapture);
  ms_oShots.pCapture = TNULL;
}

// Only records the path; the capture starts at the end of a scene. A given argument is used as the
// whole path, without the folder and tag variables. A second request before the first is picked up
// replaces it.
TBOOL APrimeDebug::Screenshot(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc > 2) return TFALSE;
  if (a_iArgc == 2)
  {
    CopyString(ms_oShots.acRequested, sizeof(ms_oShots.acRequested), a_ppArgv[1]);
    return TTRUE;
  }
  const TINT32 iSeconds = TINT32(GetSecondsSinceStart());
  char acSuffix[32];
  FormatString(acSuffix, sizeof(acSuffix), "%d", iSeconds);
  MakeScreenshotPath(ms_oShots.acRequested, sizeof(ms_oShots.acRequested), acSuffix);
  // Looks for a free name: after screenshot_42.png come screenshot_42_2.png, screenshot_42_3.png
  // and so on. The search ends at 99, and that name is used even if it is taken.
  for (TINT32 k = 2; k <= 99 && ShotFileExists(ms_oShots.acRequested); k++)
  {
    FormatString(acSuffix, sizeof(acSuffix), "%d_%d", iSeconds, k);
    MakeScreenshotPath(ms_oShots.acRequested, sizeof(ms_oShots.acRequested), acSuffix);
  }
  return TTRUE;
}

// Runs at each check for a due shot, but parses only when the text differs from the last one. A
// new text discards the old list along with its record of taken shots.
void APrimeDebug::ParseShotTimes()
{
  const char* szText = ShotVariableText("dev.screenshot_times");
  if (!szText || strcmp(szText, ms_oShots.acParsed) == 0) return;
  CopyString(ms_oShots.acParsed, sizeof(ms_oShots.acParsed), szText);
  ms_oShots.iNumTimes = 0;
  const char* pAt = ms_oShots.acParsed;
  while (*pAt && ms_oShots.iNumTimes < APrimeDebugShots::MAX_TIMES)
  {
    char* pEnd = TNULL;
    const double dTime = strtod(pAt, &pEnd);
    // strtod didn't move, so there is no number here; the times read so far are kept.
    if (pEnd == pAt) break;
    ms_oShots.afTimes[ms_oShots.iNumTimes] = TFLOAT(dTime);
    ms_oShots.abTaken[ms_oShots.iNumTimes] = TFALSE;
    ms_oShots.iNumTimes++;
    // "5,12.5" gives 5 and 12.5. Spaces work as separators too, since strtod skips them.
    pAt = *pEnd == ',' ? pEnd + 1 : pEnd;
  }
  TUtil::Log(TUtil::LogType_Info, "[screenshot] %d shot times\n", ms_oShots.iNumTimes);
}

TBOOL APrimeDebug::TakeDueShotTime()
{
  ParseShotTimes();
  if (ms_oShots.iNumTimes == 0) return TFALSE;
  const TFLOAT fNow = GetSecondsSinceStart();
  TINT32 iBest = -1;
  // Picks the earliest due time, whatever the order of the list. With 10,5,20 at 12 seconds this
  // takes 5, the next call takes 10, and 20 has to wait.
  for (TINT32 i = 0; i < ms_oShots.iNumTimes; i++)
    if (!ms_oShots.abTaken[i] && ms_oShots.afTimes[i] <= fNow && (iBest < 0 || ms_oShots.afTimes[i] < ms_oShots.afTimes[iBest])) iBest = i;
  if (iBest < 0) return TFALSE;
  // Marked before the capture starts, so a shot that fails isn't tried again.
  ms_oShots.abTaken[iBest] = TTRUE;
  const TFLOAT fTime = ms_oShots.afTimes[iBest];
  char acSuffix[48];
  // Whole times give a plain number, 5 to "5", others keep their fraction, 12.5 to "12.5".
  if (fTime != floorf(fTime)) FormatString(acSuffix, sizeof(acSuffix), "%g", double(fTime));
  else FormatString(acSuffix, sizeof(acSuffix), "%d", TINT32(fTime));
  MakeScreenshotPath(ms_oShots.acCurrent, sizeof(ms_oShots.acCurrent), acSuffix);
  return TTRUE;
}

// Handles one shot at a time: a running capture is polled first, then a command's request goes
// before the timed shots. Due times aren't lost meanwhile, as they stay unmarked until taken.
TBOOL APrimeDebug::OnEndScene(void*, void*, void*)
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (!pRender) return TTRUE;
  if (ms_oShots.pCapture)
  {
    FinishCapture(pRender);
    return TTRUE;
  }
  if (ms_oShots.acRequested[0])
  {
    CopyString(ms_oShots.acCurrent, sizeof(ms_oShots.acCurrent), ms_oShots.acRequested);
    // Cleared now, so that a new request can be stored while this shot is still being captured.
    ms_oShots.acRequested[0] = '\0';
  }
  else if (!TakeDueShotTime())
    return TTRUE;
  StartCapture(pRender);
  return TTRUE;
}

void APrimeDebug::StartCapture(TRenderInterface* a_pRender)
{
  const TRenderInterface::DISPLAYPARAMS* pParams = a_pRender->GetCurrentDisplayParams();
  ms_oShots.pCapture = a_pRender->CreateCapture();
  ms_oShots.iFramesWaited = 0;
  // The size is kept for FinishCapture, which runs in a later frame. Without display parameters it
  // is zero, and Create gets to decide.
  ms_oShots.uiWidth = pParams ? pParams->uiWidth : 0;
  ms_oShots.uiHeight = pParams ? pParams->uiHeight : 0;
  if (!ms_oShots.pCapture || !ms_oShots.pCapture->Create(0, ms_oShots.uiWidth, ms_oShots.uiHeight) || !ms_oShots.pCapture->Capture())
  {
    TUtil::Log(TUtil::LogType_Warning, "[screenshot] %s: the capture failed\n", ms_oShots.acCurrent);
    ReleaseCapture();
  }
}

// Called once per scene end until the pixels are ready or the wait exceeds MAX_CAPTURE_FRAMES.
// Each ending, saved or not, releases the capture, which lets the next shot start.
void APrimeDebug::FinishCapture(TRenderInterface* a_pRender)
{
  if (!ms_oShots.pCapture->IsReady())
  {
    if (++ms_oShots.iFramesWaited > MAX_CAPTURE_FRAMES)
    {
      TUtil::Log(TUtil::LogType_Warning, "[screenshot] %s: the capture didn't come\n", ms_oShots.acCurrent);
      ReleaseCapture();
    }
    return;
  }
  // The pixels are the capture's size: a display that changed size since
  // the request would be read past them, so the shot is dropped then.
  const TRenderInterface::DISPLAYPARAMS* pParams = a_pRender->GetCurrentDisplayParams();
  const TBOOL bSameSize = pParams && pParams->uiWidth == ms_oShots.uiWidth && pParams->uiHeight == ms_oShots.uiHeight;
  const TBOOL bSaved = bSameSize && WritePng(ms_oShots.pCapture, TINT32(ms_oShots.uiWidth), TINT32(ms_oShots.uiHeight), ms_oShots.acCurrent);
  TUtil::Log(bSaved ? TUtil::LogType_Info : TUtil::LogType_Warning, bSaved ? "[screenshot] %.1fs: saved %s\n" : "[screenshot] %.1fs: couldn't save %s\n",
             double(GetSecondsSinceStart()), ms_oShots.acCurrent);
  fflush(stdout);
  ReleaseCapture();
}

// Packs the pixels in the capture's own buffer, so the data can't be read as 4-byte pixels
// afterwards.
TBOOL APrimeDebug::WritePng(TRenderCapture* a_pCapture, TINT32 a_iWidth, TINT32 a_iHeight, const char* a_szPath)
{
  TUINT8* pPixels = a_pCapture->GetData();
  if (!pPixels || a_iWidth <= 0 || a_iHeight <= 0) return TFALSE;
  const size_t uiCount = size_t(a_iWidth) * size_t(a_iHeight);
  // Drops every fourth byte in place. Pixel 1 moves from bytes 4-6 to 3-5; the target never runs
  // ahead of the source, so going from front to back overwrites no pixel still to be read.
  for (size_t i = 0; i < uiCount; i++)
  {
    pPixels[3 * i] = pPixels[4 * i];
    pPixels[3 * i + 1] = pPixels[4 * i + 1];
    pPixels[3 * i + 2] = pPixels[4 * i + 2];
  }
  // The rows are now tightly packed, hence a stride of three bytes per pixel. stb returns 0 on
  // failure.
  return stbi_write_png(a_szPath, a_iWidth, a_iHeight, 3, pPixels, a_iWidth * 3) != 0;
}
