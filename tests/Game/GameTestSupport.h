// Support of the game shell's tests. The engine's creation and destruction
// change the whole process for good (free lists close, the system manager
// keeps its state), so every scenario that needs the engine runs in a child
// process forked from the test program, which itself never creates it. The
// child reports through its standard output; the parent checks the report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"

namespace gametest {

struct ChildResult
{
  bool m_bExited = false;  // false: killed by a signal
  bool m_bTimedOut = false;  // killed for running past its time
  int m_iExitCode = -1;
  std::string m_oOutput;   // standard output and error, interleaved
  double m_dWallSeconds = 0.0;       // from the fork to the child's end
  double m_dProcessorSeconds = 0.0;  // the child's user and system time, its threads and waited-for children included

  std::vector<std::string> Lines() const;
  // Lines that begin with the prefix, without it.
  std::vector<std::string> Lines(const std::string& a_rPrefix) const;
  bool Has(const std::string& a_rText) const { return m_oOutput.find(a_rText) != std::string::npos; }
};

// Runs a_fnBody in a forked child with the current folder of the parent; its
// result is the child's exit code. A child that does not end within
// a_iTimeOutSeconds is killed, and the running test, the child and the end
// of its output are printed on standard error.
ChildResult RunInChild(const std::function<int()>& a_fnBody, int a_iTimeOutSeconds = 60);

// Runs a program with arguments and extra environment ("NAME=value"), in
// the current folder; its output is captured. The extra variables replace
// this process's ones of the same names.
ChildResult RunProgram(const std::string& a_rProgram, const std::vector<std::string>& a_rArguments,
                       const std::vector<std::string>& a_rEnvironment, int a_iTimeOutSeconds = 60);

// The variables that keep a game program inside a_rFolder, for RunProgram:
// its run-time, configuration, data, cache and state folders, its home and
// its temporary folder. The run-time folder (private), the home and the
// temporary folder are made.
std::vector<std::string> OwnFolderEnvironment(const std::string& a_rFolder);

// In a child: the environment of a headless game in the current folder
// (SDL's dummy video driver, run-time and configuration folders of its own),
// with the start-up data of WriteStartupData.
void SetUpHeadlessEnvironment();

// The least data a clean start-up reads, in the current folder: the grass
// layers' texture library.
void WriteStartupData();

// In a child: the headless environment, the engine and the application
// created with the command line; false when the application's creation
// fails.
bool CreateGame(const char* a_szCommandLine = "pastrel -windowed");
// In a child: frames until the game system exists (50 at the most); false
// when it did not come.
bool RunUntilGameSystem();
// Both, as "pastrel -windowed".
bool StartGame();

// In a child: scripted DirectInput and XInput devices, a keyboard and a
// mouse added; the keyboard's index.
int AddScriptedKeyboardAndMouse();

// In a child: prints "LOG: <line>" for every log line from now on (the
// engine must exist). Stop it before the engine is destroyed.
class TLogEcho
{
public:
  TLogEcho();
  void Stop() { m_oListener.Disconnect(); }

private:
  static Vorlen::TBOOL OnLog(TLogEcho*, Vorlen::TUtil*, Vorlen::TUtil::LogEvent* a_pEvent);
  Vorlen::TListener<TLogEcho, Vorlen::TUtil, Vorlen::TUtil::LogEvent> m_oListener;
};

// Prints one report line, on a line of its own (flushed).
void Report(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));

// The text of the first file in the folder "Logs".
std::string ReadLogFile();

// Lines of a text.
std::vector<std::string> SplitLines(const std::string& a_rText);

// The assertion reports among the lines, but those a run without any data
// makes by design: the load screen's pictures are GUI data ("Unable to find
// texture section").
std::vector<std::string> UnexpectedAssertions(const std::vector<std::string>& a_rLines);

// The position of each text in order in the lines (each searched after the
// previous one's line); -1 for a text not found in order.
std::vector<int> FindInOrder(const std::vector<std::string>& a_rLines, const std::vector<std::string>& a_rTexts);

}  // namespace gametest

// In a child: a failed check is printed ("FAIL: ...") and counted; the
// child returns the count as its exit code.
namespace gametest {
extern int g_iChildFailures;
}
#define CHILD_CHECK(EXPR)                                                           \
  do                                                                                \
  {                                                                                 \
    if (!(EXPR))                                                                    \
    {                                                                               \
      gametest::Report("FAIL: %s:%d: %s", __FILE__, __LINE__, #EXPR);               \
      gametest::g_iChildFailures++;                                                 \
    }                                                                               \
  } while (0)
