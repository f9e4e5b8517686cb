/*
 * Checks how the debug console prints log lines in colour and how its visible state changes. The
 * fixture brings the engine's utility layer up in a temporary folder and takes it down again, and
 * the tests then log through it or call the console directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "support/TAssertCounter.h"
#include "support/TStdoutCapture.h"
#include "support/TTempFolder.h"
#include "support/TTextShape.h"
#include "Vorlen/TDebugConsole.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Console.h"

using namespace Vorlen;
using testsupport::TTempFolder;

namespace {

class TDebugConsoleTest : public testing::Test
{
protected:
  void SetUp() override
  {
    TTempFolder::MakeFolder("Logs");
    TUtil::VORLENParams oParams;
    oParams.szName = "pastrel";
    ASSERT_TRUE(TUtil::VorlenCreate(oParams));
  }

  void TearDown() override
  {
    // The colour setting is global and outlives a test, so it is reset here even when an assertion
    // ended the test early.
    Win32Layer::SetConsoleColours(-1);
    TUtil::VorlenDestroy();
  }

  TTempFolder m_oFolder;
};

}  // namespace

TEST_F(TDebugConsoleTest, EveryLogLineIsPrintedInItsLevelsColour)
{
  TDebugConsole oConsole;
  // Asked before the capture starts, because the capture redirects standard output and would
  // change what isatty answers.
  EXPECT_EQ(oConsole.IsCreated(), isatty(STDOUT_FILENO) != 0);
  HANDLE hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  std::string oText;
  {
    testsupport::TStdoutCapture oCapture;
    Win32Layer::SetConsoleColours(1);
    TUtil::Log(TUtil::LogType_Error, "boom %d\n", 3);
    TUtil::Log(TUtil::LogType_Critical, "worse\n");
    Win32Layer::SetConsoleColours(0);
    TUtil::Log("plain 100%%\n");
    oText = oCapture.Text();
  }
  using testsupport::ContainsShape;
  // Errors are bright red on black (91;40), critical lines bright yellow on red (93;41). The reset
  // follows the line's newline.
  EXPECT_TRUE(ContainsShape(oText, "\x1b[0;91;40m[##:##:##] [Vorlen/Kernel] [Error]: boom 3\n\x1b[0m")) << oText;
  EXPECT_TRUE(ContainsShape(oText, "\x1b[0;93;41m[##:##:##] [Vorlen/Kernel] [Critical]: worse\n\x1b[0m")) << oText;
  EXPECT_TRUE(testsupport::MatchesShape(oText, "*\x1b[0m[##:##:##] [Vorlen/Kernel] [Info]: plain 100%\n")) << oText;

  // The colour is back to what it was.
  CONSOLE_SCREEN_BUFFER_INFO oInfo;
  ASSERT_TRUE(GetConsoleScreenBufferInfo(hOutput, &oInfo));
  EXPECT_EQ(oInfo.wAttributes, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE);
}

TEST_F(TDebugConsoleTest, ShowTogglesTheStateAndANullEventIsReported)
{
  TDebugConsole oConsole;
  EXPECT_FALSE(oConsole.IsVisible());
  // Show answers the state before the call, Toggle the state after it.
  EXPECT_FALSE(oConsole.Show(TTRUE));
  EXPECT_TRUE(oConsole.IsVisible());
  EXPECT_FALSE(oConsole.Toggle());
  EXPECT_TRUE(oConsole.Toggle());

  testsupport::TAssertCounter oCounter;
  // A missing event raises an assertion, yet the handler still answers true.
  EXPECT_TRUE(TDebugConsole::OnLogEvent(&oConsole, TUtil::GetSingleton(), nullptr));
  EXPECT_TRUE(oCounter.Saw("pLogEvent"));
}
