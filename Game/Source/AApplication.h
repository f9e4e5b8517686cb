// The game's application: the process entry's work (engine, single-instance
// guard, command line), the application object that builds the root level
// of the task tree (five marker tasks, the mod loader, the root task), the
// frame-rate cap applied after every frame, and the shutdown in order.
//
// Two initialisers of the C level run before any static object of the
// program exists: the page-file check and the memory manager's set-up.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TApplication.h"
#include "Win32/Win32.h"

class ARootTask;
class ADummyTask;

class AApplication : public Vorlen::TApplication
{
public:
  // Page file the game needs available: 256 MiB.
  static constexpr Vorlen::TUINT32 kRequiredPageFile = 268435456;
  // Size of the engine heap: 256 MiB.
  static constexpr Vorlen::TUINT32 kHeapSize = 268435456;
  // Entries of the argument vector, the program path included.
  static constexpr Vorlen::TINT32 MAX_ARGUMENTS = 128;
  // Test hook: with this environment variable set to N > 0, the game's
  // window is closed (as by the user) after N frames of the main loop; a
  // game without a window ends then all the same.
  static constexpr const char* CLOSE_AFTER_FRAMES_VARIABLE = "PASTREL_CLOSE_AFTER_FRAMES";

  AApplication();
  ~AApplication() override;

  // Reads the memory status. Without a page file, or with less than
  // kRequiredPageFile of it available, shows a warning in the default
  // language and ends the process with exit code 0; otherwise returns 0.
  static int CheckPageFile();
  // Sets up the memory manager with its heap of kHeapSize; returns 0.
  static int InitialiseMemory();
  // Releases the memory manager, after every static object is gone.
  static void DeinitialiseMemory();
  // One warning box of the start-up texts, at most once per process.
  static void ShowStartupWarning(Vorlen::TINT32 a_iText, Vorlen::TINT32 a_iCaption);

  // What main does: the engine, the guard, the command line, the
  // application's creation and loop, the shutdown. Always 0.
  static int Main();

  // Creates the engine and logs the build, the command line and the system.
  static void InitialiseEngine(const char* a_szCommandLine);
  static const char* GetOSName(const OSVERSIONINFOEXW& a_rVersion);
  // Splits a_szCommandLine in place: blanks outside double quotes end an
  // argument; quotes stay in the text. At most a_iMaxArguments entries: the
  // last one keeps the rest of the line. Returns the count.
  static Vorlen::TINT32 SplitCommandLine(char* a_szCommandLine, char** a_ppArgv, Vorlen::TINT32 a_iMaxArguments);

  static Vorlen::TBOOL CreateStringPool();
  static Vorlen::TBOOL CreateLocale();
  static void DestroyLocale();

  // The cap of "game.fps_limit" (ms_fFpsLimit): re-read when it changed,
  // then the wait for the next deadline of the frame grid.
  static void UpdateFrameRateLimit();
  static void WaitForFrameRateLimit();
  // The state of the cap (ticks of the performance counter).
  static Vorlen::TINT64 GetFramePeriod() { return s_iFramePeriod; }
  static Vorlen::TINT64 GetNextFrameTime() { return s_iNextFrameTime; }
  static HANDLE GetFrameTimer() { return s_hFrameTimer; }
  // Back to the state before the first frame; the timer is closed.
  static void ResetFrameRateLimit();

  // Frames of the main loop until the test hook closes the window, 0 for
  // none (1: at the next frame, as the key script's "close" sets it).
  static void SetFramesToClose(Vorlen::TINT32 a_iFrames) { s_iCloseAfterFrames = a_iFrames; }
  static Vorlen::TINT32 GetFramesToClose() { return s_iCloseAfterFrames; }

  // The window's close: the whole shutdown, then the end of the process.
  static void OnQuit();
  // The final teardown; a second call does nothing.
  static void Shutdown();

  ARootTask* GetRootTask() const { return m_pRootTask; }
  ADummyTask* GetInputTask() const { return m_pInputTask; }
  ADummyTask* GetUpdate1Task() const { return m_pUpdate1Task; }
  ADummyTask* GetUpdate2Task() const { return m_pUpdate2Task; }
  ADummyTask* GetUpdate3Task() const { return m_pUpdate3Task; }
  ADummyTask* GetRenderTask() const { return m_pRenderTask; }

  // The storage of the console variable "game.fps_limit": frames per
  // second of the cap, 0 for none.
  static Vorlen::TFLOAT ms_fFpsLimit;

protected:
  Vorlen::TBOOL OnCreate(Vorlen::TINT32 a_iArgc, char** a_ppArgv) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  static Vorlen::TBOOL CreateMarkerTask(ADummyTask*& a_rpTask, const char* a_szName);
  // The test hook: queues the window's close once the frame count is reached.
  static void UpdateCloseAfterFrames();

  ARootTask* m_pRootTask;
  ADummyTask* m_pInputTask;
  ADummyTask* m_pUpdate1Task;
  ADummyTask* m_pUpdate2Task;
  ADummyTask* m_pUpdate3Task;
  ADummyTask* m_pRenderTask;

  static HANDLE s_hSingleInstanceMutex;
  static Vorlen::TINT64 s_iTimerFrequency;
  static Vorlen::TFLOAT s_fLastFpsLimit;
  static Vorlen::TINT64 s_iFramePeriod;
  static Vorlen::TINT64 s_iNextFrameTime;
  static HANDLE s_hFrameTimer;
  // The fallback timer raised the system timer's resolution.
  static Vorlen::TBOOL s_bFrameTimerPeriodRaised;
  static Vorlen::TBOOL s_bFrameRateLimitRead;
  static Vorlen::TINT32 s_iCloseAfterFrames;
  static Vorlen::TBOOL s_bShutDown;
};

// The one application object.
extern AApplication g_oTheApp;
