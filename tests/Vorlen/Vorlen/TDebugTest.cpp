#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Win32/Win32Layer.h"
#include "Vorlen/TDebug.h"
#include "support/TAssertCounter.h"

namespace {

struct DebugCapture
{
  std::vector<std::string> oTexts;
  DebugCapture() { Win32Layer::SetDebugOutputSink(&Sink, this); }
  ~DebugCapture() { Win32Layer::SetDebugOutputSink(nullptr, nullptr); }
  static void Sink(const char* a_szText, void* a_pUser) { static_cast<DebugCapture*>(a_pUser)->oTexts.push_back(a_szText); }
};

void FailingSite(bool a_bFail)
{
  TASSERT(!a_bFail);
}

}  // namespace

TEST(TDebug, SiteReportsOnceButTheHookSeesEveryFailure)
{
  testsupport::TAssertCounter oCounter;
  DebugCapture oCapture;
  Win32Layer::SetDebuggerPresent(1);

  FailingSite(true);
  FailingSite(false);
  FailingSite(true);

  Win32Layer::SetDebuggerPresent(-1);
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "!a_bFail");
  EXPECT_EQ(oCounter.Reports()[0].oMessage, "TASSERT");
  ASSERT_EQ(oCapture.oTexts.size(), 1u);
  std::string oExpected = "Assertion (!a_bFail) failed ('" + std::string(__FILE__) + "', at line " +
                          std::to_string(oCounter.Reports()[0].uiLine) + ")\n";
  EXPECT_EQ(oCapture.oTexts[0], oExpected);
}
