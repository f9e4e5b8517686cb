/*
 * Drives an application subclass through creation, its frame loop and destruction, then checks how
 * shared libraries are loaded and found by name. The subclass counts its callbacks and can refuse
 * creation, stop the loop or destroy itself at a chosen frame. The fixture creates the system
 * manager before each application test, because the frame callback compares its argument with the
 * manager's timer, and destroys the timer afterwards.
 */
#include <gtest/gtest.h>

#include "Vorlen/TApplication.h"
#include "Vorlen/TDebugConsole.h"
#include "Vorlen/TKernelInterface.h"
#include "Vorlen/TSystemManager.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

class TTestApplication : public TApplication
{
public:
  TBOOL OnCreate(TINT32 a_iArgc, char** a_ppArgv) override
  {
    m_iArgc = a_iArgc;
    return m_bCreate ? TApplication::OnCreate(a_iArgc, a_ppArgv) : TFALSE;
  }

  TBOOL OnUpdate(TFLOAT a_fDeltaTime) override
  {
    m_iUpdates++;
    // The raw frame time, the same one the scheduler was given.
    EXPECT_EQ(a_fDeltaTime, g_oSystemManager.GetTimer().GetDelta());
    // Destruction is requested in mid-frame and the rest of the callback still runs, so a test
    // that sets 2 here sees two updates and a single OnDestroy.
    if (m_iUpdates == m_iDestroyAt) Destroy();
    if (m_iUpdates == m_iStopAt) return TFALSE;
    return TApplication::OnUpdate(a_fDeltaTime);
  }

  TBOOL OnDestroy() override
  {
    m_iDestroys++;
    return TApplication::OnDestroy();
  }

  TBOOL m_bCreate = TTRUE;
  TINT32 m_iArgc = -1;
  int m_iUpdates = 0;
  int m_iDestroys = 0;
  // The update count is at least 1 when compared, so -1 keeps this trigger and the next one off.
  int m_iStopAt = -1;
  int m_iDestroyAt = -1;
};

struct ApplicationFixture : ::testing::Test
{
  void SetUp() override { ASSERT_TRUE(TSystemManager::Create()); }
  void TearDown() override { TSystemManager::DestroySystemTimer(); }

  char* m_apArgs[2] = {const_cast<char*>("game"), const_cast<char*>("-x")};
};

}  // namespace

TEST_F(ApplicationFixture, CreateShowsTheConsoleKeepsTheNameAndAsksOnCreate)
{
  TTestApplication oApp;
  EXPECT_FALSE(oApp.IsCreated());
  oApp.SetVerbose(TTRUE);
  EXPECT_TRUE(oApp.Create("Pastrel", 2, m_apArgs));
  EXPECT_TRUE(oApp.IsCreated());
  EXPECT_EQ(oApp.m_iArgc, 2);
  EXPECT_STREQ(oApp.GetName(), "Pastrel");
  // Verbose was switched on before Create, so this shows that Create resets it.
  EXPECT_FALSE(oApp.IsVerbose());
  EXPECT_TRUE(oApp.IsConsoleEnabled());
  ASSERT_NE(oApp.GetDebugConsole(), nullptr);
  EXPECT_TRUE(oApp.GetDebugConsole()->IsVisible());
  EXPECT_FALSE(oApp.GetDebugConsole()->Toggle());

  TTestApplication oRefused;
  oRefused.m_bCreate = TFALSE;
  EXPECT_FALSE(oRefused.Create("Pastrel", 0, nullptr));
  EXPECT_FALSE(oRefused.IsCreated());
}

TEST_F(ApplicationFixture, TheLoopRunsOneSystemUpdatePerFrameUntilUpdateSaysStop)
{
  TTestApplication oApp;
  oApp.Create("Pastrel", 2, m_apArgs);
  oApp.m_iStopAt = 3;
  EXPECT_TRUE(oApp.Execute());
  EXPECT_EQ(oApp.m_iUpdates, 3);
  // The third update returns false, yet its frame has already been counted by the system manager.
  EXPECT_EQ(g_oSystemManager.GetFrameCount(), 3u);
  EXPECT_EQ(oApp.m_iDestroys, 1);
  EXPECT_TRUE(oApp.GetName().IsEmpty());
}

TEST_F(ApplicationFixture, DestroyDuringAFrameEndsTheLoopAfterIt)
{
  TTestApplication oApp;
  oApp.Create("Pastrel", 2, m_apArgs);
  oApp.m_iDestroyAt = 2;
  oApp.Execute();
  EXPECT_EQ(oApp.m_iUpdates, 2);
  EXPECT_EQ(g_oSystemManager.GetFrameCount(), 2u);
  EXPECT_EQ(oApp.m_iDestroys, 1);

  // The exit-event callback destroys the application it is given.
  TTestApplication oOther;
  TApplicationExitEvent oEvent;
  EXPECT_TRUE(TApplication::OnApplicationExitEvent(&oOther, &oEvent));
  EXPECT_TRUE(oOther.IsDestroyed());
}

TEST_F(ApplicationFixture, ExecuteWithoutCreateIsReportedAndStillRuns)
{
  testsupport::TAssertCounter oCounter;
  TTestApplication oApp;
  // Execute reports the missing Create but enters the loop anyway, so a stop count is needed to
  // end it.
  oApp.m_iStopAt = 1;
  oApp.Execute();
  EXPECT_TRUE(oCounter.Saw("TApplication::IsCreated() == TTRUE"));
  EXPECT_EQ(oApp.m_iUpdates, 1);
}

TEST(TKernelInterface, LibrariesLoadOnceAndAreFoundByTheirExactName)
{
  TKernelInterface oKernel;
  EXPECT_EQ(TKernelInterface::GetSingleton(), &oKernel);
  EXPECT_EQ(oKernel.LoadDLL("TRenderD3DInterface"), nullptr);
  EXPECT_EQ(oKernel.LoadDLL("Data/Units/ACow.dll"), nullptr);
  EXPECT_EQ(oKernel.FindDLL("TRenderD3DInterface"), nullptr);
  // Failed loads leave no entry behind.
  EXPECT_EQ(oKernel.GetDLLs().Count(), 0);

  const char* szLibm = "/lib/x86_64-linux-gnu/libm.so.6";
  TKernelInterfaceDLL* pDLL = oKernel.LoadDLL(szLibm);
  // The path is specific to one Linux layout, so the remaining checks are skipped where the
  // library cannot be loaded.
  if (!pDLL) GTEST_SKIP() << "no " << szLibm;
  EXPECT_EQ(oKernel.LoadDLL(szLibm), pDLL);
  EXPECT_EQ(oKernel.FindDLL(szLibm), pDLL);
  // Only the case differs from the loaded name, which is enough to miss it.
  EXPECT_EQ(oKernel.FindDLL("/LIB/x86_64-linux-gnu/libm.so.6"), nullptr);
  EXPECT_EQ(oKernel.GetDLLs().Count(), 1);
  EXPECT_NE(pDLL->GetAddress("cos"), nullptr);

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(pDLL->GetAddress("NoSuchSymbolAnywhere"), nullptr);
  EXPECT_TRUE(oCounter.Saw("pAddress != TNULL"));
}
