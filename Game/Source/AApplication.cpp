/*
 * Takes the process from its entry to the end of its teardown. Main starts the engine, turns away
 * a second instance, splits the command line and runs g_oTheApp through Create and Execute; the
 * overrides OnCreate and OnUpdate build the pools, locale and tasks and hold each frame back to
 * the cap. The cap's state is static and lives between frames, and UpdateFrameRateLimit must run
 * before WaitForFrameRateLimit, which relies on the period and frequency set there. Shutdown is
 * reached from Main or from OnQuit, and s_bShutDown keeps its work to one pass.
 */
#include "AApplication.h"

#include <immintrin.h>

#include <cstdlib>
#include <cstring>

#include "AMemory.h"
#include "Assets/AAssetLoader.h"
#include "CVar/AVarType.h"
#include "Core/TMemory.h"
#include "Debug/AClassNameWarmUp.h"
#include "Debug/APrimeDebug.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Mod/AModLoader.h"
#include "Platform/DX8/TIndexBlockResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Platform/DX8/TVertexBlockResource.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "Plugins/PPropertyParser/PProperty.h"
#include "Render/TModelManager.h"
#include "Render/TOrderTable.h"
#include "Tasks/ADummyTask.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TFreeList.h"
#include "Vorlen/TPooledString8.h"
#include "Vorlen/TPString8Initialiser.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32File.h"
#include "Win32/Win32WindowLayer.h"

using namespace Vorlen;

AApplication g_oTheApp;

TFLOAT AApplication::ms_fFpsLimit = 0.0f;
HANDLE AApplication::s_hSingleInstanceMutex = TNULL;
TINT64 AApplication::s_iTimerFrequency = 0;
// The setting as it was last applied, before negative values are turned into 0.
TFLOAT AApplication::s_fLastFpsLimit = 0.0f;
// Counter ticks per frame; 0 means no cap, and the wait returns at once.
TINT64 AApplication::s_iFramePeriod = 0;
// Counter value the current frame is held until; 0 means that no grid has been started.
TINT64 AApplication::s_iNextFrameTime = 0;
HANDLE AApplication::s_hFrameTimer = TNULL;
TBOOL AApplication::s_bFrameTimerPeriodRaised = TFALSE;
TBOOL AApplication::s_bFrameRateLimitRead = TFALSE;
TINT32 AApplication::s_iCloseAfterFrames = 0;
TBOOL AApplication::s_bShutDown = TFALSE;

namespace {

const char* const kBuildVersion = "0.28";
const char* const kApplicationName = "pastrel";
const char* const kCaption = "Pastrel (Qorvant)";
const char* const kSingleInstanceName = "PASTREL";

constexpr TINT32 kStringPoolEntries = 1024;
constexpr TINT32 kApplicationDefaultLanguage = 1;

// The copy of the command line the argument vector points into.
char* s_szArguments = TNULL;
// Points into s_szArguments, so the entries are good only until Main frees that copy.
char* s_apArguments[AApplication::MAX_ARGUMENTS];

// Signature of the ntdll function that InitialiseEngine looks up by name at run time.
typedef LONG (*t_RtlGetVersion)(OSVERSIONINFOEXW* a_pVersion);

TINT64 ReadCounter()
{
  LARGE_INTEGER oCounter;
  QueryPerformanceCounter(&oCounter);
  return oCounter.QuadPart;
}

}  // namespace

AApplication::AApplication()
    : m_pRootTask(TNULL), m_pInputTask(TNULL), m_pUpdate1Task(TNULL), m_pUpdate2Task(TNULL), m_pUpdate3Task(TNULL), m_pRenderTask(TNULL)
{
}

AApplication::~AApplication() = default;

// The entry

int AApplication::Main()
{
  const char* szCommandLine = GetCommandLineA();
  if (!szCommandLine) szCommandLine = "";
  InitialiseEngine(szCommandLine);

  // The switch is found as plain text anywhere in the line. With it the mutex handle stays null
  // and Shutdown has nothing to release.
  if (!strstr(szCommandLine, "-multiinstance"))
  {
    s_hSingleInstanceMutex = CreateMutexA(TNULL, TRUE, kSingleInstanceName);
    // The creation also succeeds when the name exists, so the error code tells the two cases
    // apart. It has to be read before another system call can replace it.
    if (GetLastError() == ERROR_ALREADY_EXISTS)
    {
      MessageBoxA(TNULL, "Game is already running", "Pastrel", MB_OK);
      return 0;
    }
  }

  TMemory::TestMemIntegrity(TNULL);
  WarmUpClassNames();

  const size_t uiLength = strlen(szCommandLine);
  // SplitCommandLine writes terminators into its text, so it gets a copy with room for the closing
  // zero. If the allocation fails, iArgc stays 0.
  s_szArguments = static_cast<char*>(TMalloc(TUINT32(uiLength + 1)));
  TINT32 iArgc = 0;
  if (s_szArguments)
  {
    memcpy(s_szArguments, szCommandLine, uiLength + 1);
    iArgc = SplitCommandLine(s_szArguments, s_apArguments, MAX_ARGUMENTS);
  }

  // atoi yields 0 for text that is no number, which leaves the hook off.
  if (const char* szClose = getenv(CLOSE_AFTER_FRAMES_VARIABLE)) s_iCloseAfterFrames = atoi(szClose);

  // The loop is entered only after a successful creation; the clean-up below runs either way.
  if (g_oTheApp.Create(kCaption, iArgc, s_apArguments)) g_oTheApp.Execute();

  TFree(s_szArguments);
  s_szArguments = TNULL;
  Shutdown();
  return 0;
}

void AApplication::InitialiseEngine(const char* a_szCommandLine)
{
  // The log file goes to "Logs", which a fresh installation lacks.
  CreateDirectoryA("Logs", TNULL);

  TUtil::VORLENParams oParams;
  oParams.szCommandLine = a_szCommandLine;
  oParams.szName = kApplicationName;
  TUtil::VorlenCreate(oParams);
  g_oSystemManager.SetQuitCallback(&AApplication::OnQuit);
  // CreateStringPool later takes its allocator from this pool, and Shutdown destroys it after the
  // strings are gone.
  AMemory::CreatePool(AMemory::POOL_StringPool);

  TUtil::Log("Build Version %s\n", kBuildVersion);

  OSVERSIONINFOEXW oVersion;
  // If the lookup below fails, the zeroes are what gets logged: version 0.0, build 0 and an empty
  // service pack.
  memset(&oVersion, 0, sizeof(oVersion));
  // The size tells RtlGetVersion that this is the extended structure, whose wProductType GetOSName
  // needs.
  oVersion.dwOSVersionInfoSize = sizeof(oVersion);
  const char* szOSName = "unknown";
  HMODULE hSystem = GetModuleHandleW(u"ntdll.dll");
  t_RtlGetVersion fnGetVersion = hSystem ? reinterpret_cast<t_RtlGetVersion>(reinterpret_cast<void*>(GetProcAddress(hSystem, "RtlGetVersion"))) : TNULL;
  if (hSystem && fnGetVersion)
  {
    fnGetVersion(&oVersion);
    szOSName = GetOSName(oVersion);
  }
  char szServicePack[256];
  szServicePack[0] = '\0';
  WideCharToMultiByte(CP_UTF8, 0, oVersion.szCSDVersion, -1, szServicePack, sizeof(szServicePack), TNULL, TNULL);
  // A text that does not fit makes the conversion fail, possibly without a terminator; this closes
  // the string before it is logged.
  szServicePack[sizeof(szServicePack) - 1] = '\0';

  TUtil::Log("Command Line: %s\n", a_szCommandLine);
  TUtil::Log("OS Name: %s\n", szOSName);
  TUtil::Log("OS Version: %d.%d Build:%d %s\n", TINT32(oVersion.dwMajorVersion), TINT32(oVersion.dwMinorVersion),
             TINT32(oVersion.dwBuildNumber), szServicePack);
}

// Desktop and server editions share their version numbers, so the product type decides: 6.1 is
// "Windows 7" on a workstation and "Windows Server 2008 R2" otherwise. Major version 10 is
// answered without a look at the minor or build number.
const char* AApplication::GetOSName(const OSVERSIONINFOEXW& a_rVersion)
{
  const TBOOL bServer = a_rVersion.wProductType != VER_NT_WORKSTATION;
  if (a_rVersion.dwMajorVersion == 10) return bServer ? "Windows Server 2016" : "Windows 10";
  if (a_rVersion.dwMajorVersion != 6) return "unknown";
  switch (a_rVersion.dwMinorVersion)
  {
    case 0: return bServer ? "Windows Server 2008" : "Windows Vista";
    case 1: return bServer ? "Windows Server 2008 R2" : "Windows 7";
    case 2: return bServer ? "Windows Server 2012" : "Windows 8";
    case 3: return bServer ? "Windows Server 2012 R2" : "Windows 8.1";
    default: return "unknown";
  }
}

// The entries point into the text itself. The line game -a "b c" gives three: game, -a and "b c"
// with its quotes. Two blanks in a row give an empty entry between them, and a blank at the end
// gives an empty last one.
TINT32 AApplication::SplitCommandLine(char* a_szCommandLine, char** a_ppArgv, TINT32 a_iMaxArguments)
{
  if (!a_szCommandLine || !a_ppArgv || a_iMaxArguments <= 0) return 0;
  a_ppArgv[0] = a_szCommandLine;
  TINT32 iCount = 1;
  TBOOL bInQuotes = TFALSE;
  for (char* p = a_szCommandLine; *p && iCount < a_iMaxArguments; p++)
  {
    if (*p == '"')
    {
      bInQuotes = !bInQuotes;
    }
    else if (*p == ' ' && !bInQuotes)
    {
      *p = '\0';
      // The next argument begins right behind the new terminator. Once the vector is full the loop
      // stops, so later blanks are left in place.
      a_ppArgv[iCount++] = p + 1;
    }
  }
  return iCount;
}

// Creation

TBOOL AApplication::OnCreate(TINT32 a_iArgc, char** a_ppArgv)
{
  TUtil::Log(TUtil::LogType_Info, "Starting Pastrel...\n");
  APrimeDebug::Initialise();

  if (!CreateStringPool()) return TFALSE;
  CreateLocale();

  PProperties::SetupFreeList(100, 0);
  PProperties::PProperty::SetupFreeList(100, 0);
  TPooledString8::SetupFreeList(0, 0);
  TTextureResourceHAL::SetupFreeList(690, 64);
  TVertexBlockResource::SetupFreeList(500, 64);
  TIndexBlockResource::SetupFreeList(350, 64);

  TModelManager::Initialise();
  if (T2Locale* pLocale = T2Locale::GetSingleton()) pLocale->SetLanguage(kApplicationDefaultLanguage);

  // The results are not checked: a marker that fails leaves its member null. Without a scheduler
  // all five fail, and the test below then ends the creation.
  CreateMarkerTask(m_pRenderTask, "RenderTask");
  CreateMarkerTask(m_pUpdate3Task, "Update3");
  CreateMarkerTask(m_pUpdate2Task, "Update2");
  CreateMarkerTask(m_pUpdate1Task, "Update1");
  CreateMarkerTask(m_pInputTask, "InputTask");

  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  if (!pScheduler) return TFALSE;

  // A loader whose creation failed is gone: it is not activated.
  if (TTask* pModLoader = pScheduler->CreateTask(&TGetClass(AModLoader), TNULL))
    if (pModLoader->Create()) pModLoader->Activate(TTRUE);

  m_pRootTask = static_cast<ARootTask*>(pScheduler->CreateTask(&TGetClass(ARootTask), TNULL));
  if (m_pRootTask)
  {
    if (!m_pRootTask->Create())
    {
      // The failed task must not be handed out by GetRootTask.
      m_pRootTask = TNULL;
      return TFALSE;
    }
    m_pRootTask->Activate(TTRUE);
  }

  return TApplication::OnCreate(a_iArgc, a_ppArgv);
}

// The reference is cleared first and set last, so the caller's member holds either null or a task
// that is created, active and named.
TBOOL AApplication::CreateMarkerTask(ADummyTask*& a_rpTask, const char* a_szName)
{
  a_rpTask = TNULL;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  if (!pScheduler) return TFALSE;
  ADummyTask* pTask = static_cast<ADummyTask*>(pScheduler->CreateTask(&TGetClass(ADummyTask), TNULL));
  if (!pTask || !pTask->Create()) return TFALSE;
  pTask->Activate(TTRUE);
  pTask->SetName(a_szName);
  a_rpTask = pTask;
  return TTRUE;
}

TBOOL AApplication::CreateStringPool()
{
  // Needs the memory pool made in InitialiseEngine. The object is registered with TUtil, where
  // Shutdown finds it again and deletes it.
  TPString8Pool* pPool = new TPString8Pool(kStringPoolEntries, 0, AMemory::GetAllocator(AMemory::POOL_StringPool), TNULL);
  TUtil::SetTPStringPool(pPool);
  AVarType::Initialise(pPool);
  return TTRUE;
}

TBOOL AApplication::CreateLocale()
{
  ALocale::ms_oRecord.m_uiValue = 0;
  // The pointer is not kept here; DestroyLocale gets the object back through Interface().
  new ALocaleManager;
  return TTRUE;
}

void AApplication::DestroyLocale()
{
  ALocale::ms_oRecord.Clear();
  ALocaleManager* pLocale = ALocaleManager::Interface();
  if (!pLocale) return;
  // A buffer the locale made itself, it frees itself.
  void* pBuffer = pLocale->OwnsBuffer() ? TNULL : pLocale->GetBuffer();
  // The buffer's address was read before this delete, as the manager cannot be asked afterwards.
  // The buffer is freed after it, so it still exists while the destructor runs.
  delete pLocale;
  if (pBuffer) GetGlobalAllocator()->Free(pBuffer);
}

// The frame loop

TBOOL AApplication::OnUpdate(TFLOAT a_fDeltaTime)
{
  // The limit comes first because the wait uses its results; the close hook then counts this call
  // as one frame.
  UpdateFrameRateLimit();
  WaitForFrameRateLimit();
  UpdateCloseAfterFrames();
  return TApplication::OnUpdate(a_fDeltaTime);
}

void AApplication::UpdateFrameRateLimit()
{
  // The first call goes on to the computation even if the limit is 0, so the state of the cap is
  // logged once at the start. Later calls return here while the setting is unchanged.
  if (!s_bFrameRateLimitRead)
  {
    LARGE_INTEGER oFrequency;
    QueryPerformanceFrequency(&oFrequency);
    s_iTimerFrequency = oFrequency.QuadPart;
    s_bFrameRateLimitRead = TTRUE;
  }
  else if (ms_fFpsLimit == s_fLastFpsLimit)
  {
    return;
  }

  // A limit that is no number counts as none.
  const TFLOAT fFps = ms_fFpsLimit > 0.0f ? ms_fFpsLimit : 0.0f;
  // The raw setting is kept, not fFps: a setting of -5 compared with a stored 0 would look changed
  // in every frame and be logged each time.
  s_fLastFpsLimit = ms_fFpsLimit;

  s_iFramePeriod = 0;
  if (fFps > 0.0f && s_iTimerFrequency > 0)
  {
    // A counter of 10,000,000 ticks per second and a cap of 60 give 166,666 ticks, the fraction
    // being cut off.
    const TFLOAT fPeriod = TFLOAT(s_iTimerFrequency) / fFps;
    // Periods beyond a 64-bit count (caps far below a frame a year) are held at its end.
    s_iFramePeriod = fPeriod < 9.0e18f ? TINT64(fPeriod) : TINT64(9000000000000000000LL);
  }
  // A deadline from the old period is void; the next wait starts a new grid.
  s_iNextFrameTime = 0;

  if (fFps > 0.0f && !s_hFrameTimer)
  {
    // A system without high-resolution timers refuses this flag. The fallback is a plain timer
    // with the system timer raised to 1 ms, which the flag s_bFrameTimerPeriodRaised records so
    // that it can be undone.
    s_hFrameTimer = CreateWaitableTimerExW(TNULL, TNULL, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!s_hFrameTimer)
    {
      timeBeginPeriod(1);
      s_bFrameTimerPeriodRaised = TTRUE;
      s_hFrameTimer = CreateWaitableTimerExW(TNULL, TNULL, 0, TIMER_ALL_ACCESS);
    }
  }

  TUtil::Log(TUtil::LogType_Info, "Frame rate limit: %.1f FPS%s\n", double(fFps), fFps == 0.0f ? " (uncapped)" : "");
}

// Sleeps until about 1 ms before the deadline and spins through the rest, since a sleep may wake
// late. At 10,000,000 ticks per second with 100,000 remaining, it sleeps for 90,000 ticks (9 ms)
// and spins for the last 10,000.
void AApplication::WaitForFrameRateLimit()
{
  TINT64 iNow = ReadCounter();
  if (s_iFramePeriod == 0) return;

  // A frame more than one period late starts a new grid from now, so a long stall is not followed
  // by a rush of unheld frames. A smaller delay keeps the grid: 50,000 ticks late with a period of
  // 166,666 leaves 116,666 until the next deadline.
  if (s_iNextFrameTime == 0 || iNow - s_iNextFrameTime > s_iFramePeriod)
  {
    s_iNextFrameTime = iNow + s_iFramePeriod;
    return;
  }

  const TINT64 iOneMillisecond = s_iTimerFrequency / 1000;
  const TINT64 iRemaining = s_iNextFrameTime - iNow;
  if (s_hFrameTimer && iRemaining > iOneMillisecond)
  {
    // In units of 100 ns, computed in two parts so that no product overflows.
    const TINT64 iTicks = iRemaining - iOneMillisecond;
    // With 3,000,000 ticks per second, 4,500,000 ticks give 10,000,000 + 5,000,000 units, or 1.5
    // s. The divisor is not 0 here, because a period is only set when the frequency is positive.
    const TINT64 iUnits = (iTicks / s_iTimerFrequency) * 10000000 + ((iTicks % s_iTimerFrequency) * 10000000) / s_iTimerFrequency;
    LARGE_INTEGER oDueTime;
    // A negative due time is relative to now; a positive one would be an absolute date.
    oDueTime.QuadPart = -iUnits;
    if (SetWaitableTimer(s_hFrameTimer, &oDueTime, 0, TNULL, TNULL, FALSE)) WaitForSingleObject(s_hFrameTimer, INFINITE);
  }

  do
  {
    _mm_pause();
    iNow = ReadCounter();
  } while (iNow < s_iNextFrameTime);

  // Counted from the old deadline and not from iNow, so small overshoots do not add up.
  s_iNextFrameTime += s_iFramePeriod;
}

void AApplication::ResetFrameRateLimit()
{
  s_bFrameRateLimitRead = TFALSE;
  s_iTimerFrequency = 0;
  s_fLastFpsLimit = 0.0f;
  s_iFramePeriod = 0;
  s_iNextFrameTime = 0;
  if (s_hFrameTimer) CloseHandle(s_hFrameTimer);
  s_hFrameTimer = TNULL;
  // timeEndPeriod has to match an earlier timeBeginPeriod, hence the flag.
  if (s_bFrameTimerPeriodRaised) timeEndPeriod(1);
  s_bFrameTimerPeriodRaised = TFALSE;
}

void AApplication::UpdateCloseAfterFrames()
{
  if (s_iCloseAfterFrames <= 0) return;
  // With a count of 3 the calls leave 2, 1 and 0, and the third one closes. The count then stays
  // at 0 and the hook is off.
  if (--s_iCloseAfterFrames > 0) return;
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  const HWND hWnd = pRenderer ? pRenderer->GetMSWindow()->GetHWND() : TNULL;
  if (hWnd)
  {
    Win32Layer::SimulateClose(hWnd);
    return;
  }
  // No window to close (no display could be opened): the game ends as the
  // window's close would end it.
  TUtil::Log(TUtil::LogType_Warning, "AApplication: no window to close, the game ends\n");
  if (pRenderer) pRenderer->Exit();
  TSystemManager::Destroy();
}

// Shutdown

void AApplication::OnQuit()
{
  Shutdown();
  // The static objects are destroyed in here, after the teardown. Main does not get control back.
  exit(0);
}

void AApplication::Shutdown()
{
  if (s_bShutDown) return;
  // Set before the work starts, so a call made from within the teardown returns too.
  s_bShutDown = TTRUE;
  TUtil::Log(TUtil::LogType_Info, "Shutting down Pastrel...\n");

  if (s_hSingleInstanceMutex) ReleaseMutex(s_hSingleInstanceMutex);

  if (ARootTask* pRootTask = ARootTask::GetSingleton()) pRootTask->Shutdown();

  if (TScheduler* pScheduler = g_oSystemManager.GetScheduler()) pScheduler->DestroyAllTasks();
  // The tasks are gone, so the getters must not hand out their old addresses.
  g_oTheApp.m_pRootTask = TNULL;
  g_oTheApp.m_pInputTask = TNULL;
  g_oTheApp.m_pUpdate1Task = TNULL;
  g_oTheApp.m_pUpdate2Task = TNULL;
  g_oTheApp.m_pUpdate3Task = TNULL;
  g_oTheApp.m_pRenderTask = TNULL;

  TGetClass(TObject).RecurseTree(TNULL, TNULL,
                                 [](TClass* a_pClass, void*) {
                                   if (a_pClass->IsInitialized()) a_pClass->Deinitialize();
                                   return TTRUE;
                                 },
                                 TNULL);

  TModelManager::Uninitialise();
  TOrderTable::DestroyStaticData();
  AAssetLoader::CloseAll();
  DestroyLocale();

  // The string tables and AVarType let go of the strings before the pool is deleted.
  for (TPString8Initialiser* pTable = TPString8Initialiser::ms_pHead; pTable; pTable = pTable->GetNext()) pTable->Deinitialise();
  if (TPString8Pool* pPool = TUtil::GetTPStringPool())
  {
    if (AVarType::IsInitialised()) AVarType::Deinitialise();
    delete pPool;
    TUtil::SetTPStringPool(TNULL);
  }

  TFreeList::CloseAll();
  // The string pool was built on this pool's allocator, so it has to be deleted first. The engine
  // itself goes last.
  AMemory::DestroyPool(AMemory::POOL_StringPool);
  TUtil::VorlenDestroy();
}
