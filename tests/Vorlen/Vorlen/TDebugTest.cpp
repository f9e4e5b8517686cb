/*
 * Tests assertion reporting, the assertion dialog, address checks and debug printing on top of a
 * controllable Win32 layer. One helper captures debug output, and another provides an active
 * window and answers the dialog with a chosen button. Both install themselves in process-wide
 * state on construction and remove themselves on destruction, so their scope must enclose the
 * calls being tested.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/TAssertCounter.h"
#include "Vorlen/TDebug.h"
#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"

namespace {

struct DebugDebugCapture
{
  std::vector<std::string> oTexts;
  // The sink receives this object's address, so the object must stay where it is until the
  // destructor removes the sink.
  DebugDebugCapture() { Win32Layer::SetDebugOutputSink(&Sink, this); }
  ~DebugDebugCapture() { Win32Layer::SetDebugOutputSink(nullptr, nullptr); }
  static void Sink(const char* a_szText, void* a_pUser) { static_cast<DebugDebugCapture*>(a_pUser)->oTexts.push_back(a_szText); }
};

// Its site reports only the first failure of the program's run.
void FailingSite(bool a_bFail)
{
  TASSERT(!a_bFail);
}
// Kept outside the test so that it outlives a single run, as the site's own once-only state does.
bool s_bFailingSiteReported = false;

}  // namespace

TEST(TDebug, SiteReportsOnceButTheHookSeesEveryFailure)
{
  testsupport::TAssertCounter oCounter;
  DebugDebugCapture oCapture;
  Win32Layer::SetDebuggerPresent(1);

  FailingSite(true);
  FailingSite(false);
  FailingSite(true);

  Win32Layer::SetDebuggerPresent(-1);
  // Two of the three calls fail. The hook counts both, while the debug output below holds a single
  // text.
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "!a_bFail");
  EXPECT_EQ(oCounter.Reports()[0].oMessage, "TASSERT");
  // Run again in the same program, the site has reported already.
  const bool bReportedBefore = s_bFailingSiteReported;
  s_bFailingSiteReported = true;
  if (bReportedBefore)
  {
    EXPECT_TRUE(oCapture.oTexts.empty());
    return;
  }
  ASSERT_EQ(oCapture.oTexts.size(), 1u);
  // The line number comes from the report, so moving the failing site does not break the expected
  // text.
  std::string oExpected = "Assertion (!a_bFail) failed ('" + std::string(__FILE__) + "', at line " +
                          std::to_string(oCounter.Reports()[0].uiLine) + ")\n";
  EXPECT_EQ(oCapture.oTexts[0], oExpected);
}

namespace {

struct DialogScript
{
  int iButton = 0;
  std::string oFile, oLine, oExpression;
  int iCursorDuring = 0;
};

int Respond(HWND a_hDlg, void* a_pUser)
{
  DialogScript* pScript = static_cast<DialogScript*>(a_pUser);
  char szText[512];
  // The dialog's fields have to be read here, while it is open: 8204 holds the file, 8205 the line
  // and 8206 the expression.
  GetDlgItemTextA(a_hDlg, 8204, szText, sizeof(szText));
  pScript->oFile = szText;
  GetDlgItemTextA(a_hDlg, 8205, szText, sizeof(szText));
  pScript->oLine = szText;
  GetDlgItemTextA(a_hDlg, 8206, szText, sizeof(szText));
  pScript->oExpression = szText;
  pScript->iCursorDuring = Win32Layer::GetCursorDisplayCount();
  return pScript->iButton;
}

// A window is active and the dialog is answered by the script.
struct WindowAndDialog
{
  DialogScript oScript;
  WindowAndDialog(int a_iButton)
  {
    oScript.iButton = a_iButton;
    Win32Layer::SetActiveWindow(reinterpret_cast<HWND>(0x1000));
    Win32Layer::SetDialogResponder(&Respond, &oScript);
  }
  ~WindowAndDialog()
  {
    Win32Layer::SetDialogResponder(nullptr, nullptr);
    Win32Layer::SetActiveWindow(nullptr);
  }
};

}  // namespace

TEST(TDebug, IgnoreAndDebugAnswerTheDialogAndKeepTheCursorCount)
{
  const int iCursor = Win32Layer::GetCursorDisplayCount();
  {
    WindowAndDialog oDialog(8202);  // "&Ignore"
    EXPECT_EQ(TDebug_AssertHandler("a == b", "file.cpp", 12, "TASSERT"), 0);
    EXPECT_EQ(oDialog.oScript.oFile, "file.cpp");
    EXPECT_EQ(oDialog.oScript.oLine, "12");
    EXPECT_EQ(oDialog.oScript.oExpression, "a == b");
    // The handler raises the cursor count by one while the dialog is open, and choosing Ignore
    // brings it back down.
    EXPECT_EQ(oDialog.oScript.iCursorDuring, iCursor + 1);
  }
  EXPECT_EQ(Win32Layer::GetCursorDisplayCount(), iCursor);
  {
    WindowAndDialog oDialog(8201);  // "&Debug"
    // Debug is answered with 1, where Ignore gave 0. Null strings are shown as a placeholder text.
    EXPECT_EQ(TDebug_AssertHandler(nullptr, nullptr, 3, "TASSERT"), 1);
    EXPECT_EQ(oDialog.oScript.oFile, "***INVALID***");
    EXPECT_EQ(oDialog.oScript.oExpression, "***INVALID***");
  }
  // After Debug the count stays one higher, so the test lowers it itself to leave the shared count
  // as it found it.
  EXPECT_EQ(Win32Layer::GetCursorDisplayCount(), iCursor + 1);
  ShowCursor(FALSE);
}

TEST(TDebug, NoDialogWithTheOptionOrWithoutAWindow)
{
  {
    WindowAndDialog oDialog(8201);
    Win32Layer::SetCommandLine("pastrel.exe -windowed -noassertdialogs");
    // The script would answer Debug and so produce 1. A result of 0 together with an empty
    // recorded file name proves that the dialog was not asked.
    EXPECT_EQ(TDebug_AssertHandler("x", "f.cpp", 1, "TASSERT"), 0);
    Win32Layer::SetCommandLine(nullptr);
    EXPECT_TRUE(oDialog.oScript.oFile.empty());
  }
  // The helper has gone out of scope, so no window is active now.
  EXPECT_EQ(TDebug_AssertHandler("x", "f.cpp", 1, "TASSERT"), 0);
}

TEST(TDebugDeathTest, QuitEndsTheProcessWithCode1)
{
  // The statement runs in a child process, so its exit does not end the test program. The dialog
  // script is built inside it for that process.
  EXPECT_EXIT(
      {
        WindowAndDialog oDialog(8200);  // "&Quit"
        TDebug_AssertHandler("x", "f.cpp", 1, "TASSERT");
      },
      ::testing::ExitedWithCode(1), "");
}

TEST(TDebug, ValidAddresses)
{
  // The lower limit lies between 78 and 79. The fill patterns are rejected only on an exact match:
  // 0xCDCDCDCD is invalid, but 0xCDCDCDCE is valid.
  const std::pair<uintptr_t, bool> aCases[] = {{0, false},          {1, false},          {78, false},
                                               {79, true},          {0xCDCDCDCD, false}, {0xDEADDEAD, false},
                                               {0xBEEFBEEF, false}, {0xCDCDCDCE, true},  {0x7FFF0000, true}};
  for (auto [uiAddress, bValid] : aCases)
    EXPECT_EQ(TDebug_IsValidAddress(reinterpret_cast<const void*>(uiAddress)), bValid) << std::hex << uiAddress;
}

TEST(TDebug, PrintsFormatIntoTheSharedBufferAndCutLongText)
{
  DebugDebugCapture oCapture;
  // This variant only fills the shared buffer, while FinalPrintf below also sends the text to the
  // debug output.
  TDebug_FinalSPrintf("%s-%d", "quiet", 1);
  EXPECT_STREQ(TDebug_GetDebugBuffer(), "quiet-1");
  EXPECT_TRUE(oCapture.oTexts.empty());

  TDebug_FinalPrintf("%s-%d\n", "loud", 2);
  ASSERT_EQ(oCapture.oTexts.size(), 1u);
  EXPECT_EQ(oCapture.oTexts[0], "loud-2\n");

  std::string oLong(5000, 'z');
  TDebug_FinalSPrintf("%s", oLong.c_str());
  // The 5000 characters are cut to 4095, which with the terminator makes 4096 bytes.
  EXPECT_EQ(strlen(TDebug_GetDebugBuffer()), 4095u);
}

TEST(TDebug, VerifyReportsOnceAndReturnsTheCondition)
{
  testsupport::TAssertCounter oCounter;
  int iFailures = 0;
  for (int i = 0; i < 3; i++)
    if (!TVERIFY(i == 1)) iFailures++;
  EXPECT_EQ(iFailures, 2);
  // Passes 0 and 2 fail and pass 1 holds, so the hook sees two failures.
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_TRUE(oCounter.Saw("i == 1"));
}
