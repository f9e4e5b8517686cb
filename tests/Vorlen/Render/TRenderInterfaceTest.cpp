/*
 * Exercises the shared base of the renderers through TTestRenderer, a back end whose adapters,
 * modes and devices are set up in memory. The tests follow a renderer's life: the singleton it
 * registers, Create with its context and memory block, the display, scenes with their events and
 * transform stack, and Destroy. Several misuses are reported by an assertion and the call still
 * carries on, so both the report and the resulting state are checked. The DeviceSearch fixture
 * fills the adapter list by hand and checks which device FindDevice picks, and what DumpStats
 * writes about the same list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "File/TFileManager.h"
#include "Render/TNullResource.h"
#include "Render/TRenderInterface.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"
#include "TestRenderer.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;
using rendertest::TTestAdapter;
using rendertest::TTestMode;
using rendertest::TTestRenderer;

namespace {

// In a 4 x 4 matrix read row by row, the diagonal sits at elements 0, 5, 10 and 15, the multiples
// of 5. The comparison is exact, so a nearly identity matrix fails.
bool IsIdentity(const TMatrix44& a_rMatrix)
{
  const TFLOAT* pf = &a_rMatrix.m_f11;
  for (int i = 0; i < 16; i++)
  {
    if (pf[i] != ((i % 5) == 0 ? 1.0f : 0.0f)) return false;
  }
  return true;
}

}  // namespace

TEST(RenderInterface, FreshInterface)
{
  // Constructing a renderer registers it as the singleton and destroying it clears the pointer
  // again. The inner block ends the renderer's life early so that the last line can see this; a
  // renderer still alive from elsewhere would fail this first check.
  EXPECT_EQ(TRenderInterface::GetSingleton(), nullptr);
  {
    TTestRenderer oRenderer;
    EXPECT_EQ(TRenderInterface::GetSingleton(), &oRenderer);
    EXPECT_FALSE(oRenderer.IsCreated());
    EXPECT_FALSE(oRenderer.IsDisplayCreated());
    EXPECT_FALSE(oRenderer.IsInScene());
    EXPECT_TRUE(oRenderer.IsAutoCreateSystemResources());
    EXPECT_EQ(oRenderer.GetCurrentContext(), nullptr);
    EXPECT_EQ(oRenderer.GetCreatedContext(), nullptr);
    EXPECT_EQ(oRenderer.GetFrameCount(), 0u);
    EXPECT_EQ(oRenderer.GetNextResourceUId(), 1u);
    EXPECT_EQ(oRenderer.GetMemBlock(), nullptr);
    EXPECT_EQ(oRenderer.GetInvalidTexture(), nullptr);
    EXPECT_TRUE(oRenderer.GetAdapterList()->IsEmpty());

    // Starts away from zero, so the zeros below must have been written by GetScreenOffset.
    TVector2 oOffset(5.0f, 5.0f);
    oRenderer.GetScreenOffset(oOffset);
    EXPECT_EQ(oOffset.x, 0.0f);
    EXPECT_EQ(oOffset.y, 0.0f);
    oRenderer.SetScreenOffset(TVector2(3.0f, -2.0f));
    oRenderer.GetScreenOffset(oOffset);
    EXPECT_EQ(oOffset.x, 3.0f);
    EXPECT_EQ(oOffset.y, -2.0f);

    EXPECT_EQ(oRenderer.GetScreenAspectRatio(), 1.3333334f);
    EXPECT_EQ(oRenderer.GetPixelAspectRatio(), 1.0f);
    // The setter refuses: it returns false and the ratio stays at 1.
    EXPECT_FALSE(oRenderer.SetPixelAspectRatio(2.0f));
    EXPECT_EQ(oRenderer.GetPixelAspectRatio(), 1.0f);
    EXPECT_TRUE(oRenderer.IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R5G5B5A1));
    EXPECT_FALSE(oRenderer.Supports32BitTextures());
    EXPECT_TRUE(oRenderer.CreateSystemResources());
    EXPECT_EQ(oRenderer.GetResources().Count(), 0);

    // The stack is born with one identity entry, so Top is valid before any Push.
    EXPECT_EQ(oRenderer.GetTransforms().Count(), 1);
    EXPECT_TRUE(IsIdentity(oRenderer.GetTransforms().Top()));

    const TMatrix44& rDirection = oRenderer.GetLightDirection();
    // Only the first row holds a direction; the zeros on the diagonal show that the matrix does
    // not start as an identity.
    EXPECT_EQ(rDirection.m_f11, -0.47f);
    EXPECT_EQ(rDirection.m_f12, -0.74f);
    EXPECT_EQ(rDirection.m_f13, 0.47f);
    EXPECT_EQ(rDirection.m_f14, 0.0f);
    EXPECT_EQ(rDirection.m_f22, 0.0f);
    EXPECT_EQ(rDirection.m_f44, 0.0f);
    const TMatrix44& rColour = oRenderer.GetLightColour();
    EXPECT_EQ(rColour.m_f11, 1.0f);
    EXPECT_EQ(rColour.m_f13, 1.0f);
    EXPECT_EQ(rColour.m_f14, 0.0f);
    EXPECT_EQ(rColour.m_f33, 0.0f);

    oRenderer.SetLightColourMatrix(TMatrix44::IDENTITY);
    EXPECT_TRUE(IsIdentity(oRenderer.GetLightColour()));
    oRenderer.SetLightDirectionMatrix(TMatrix44::IDENTITY);
    EXPECT_TRUE(IsIdentity(oRenderer.GetLightDirection()));
  }
  EXPECT_EQ(TRenderInterface::GetSingleton(), nullptr);
}

TEST(RenderInterface, ClassCannotBeCreatedAtRuntime)
{
  EXPECT_STREQ(TGetClass(TRenderInterface).GetName(), "TRenderInterface");
  EXPECT_EQ(TGetClass(TRenderInterface).GetParent(), &TGetClass(TObject));
  testsupport::TAssertCounter oCounter;
  // The class is registered with a name and a parent, but asking it for an object reports an
  // assertion and gives null.
  EXPECT_EQ(TGetClass(TRenderInterface).CreateObject(), nullptr);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
}

TEST(RenderInterface, BeginSceneCountsFramesAndResetsTheTransformStack)
{
  TTestRenderer oRenderer;
  TRenderInterface::t_TransformStack& rStack = oRenderer.GetTransforms();
  // Push returns the new top entry, which is filled at once here. The second Push goes on top of
  // it, so the Pop has to bring the 7 back into view.
  rStack.Push().Set(TMatrix44::IDENTITY);
  rStack.Top().m_f41 = 7.0f;
  rStack.Push();
  EXPECT_EQ(rStack.Count(), 3);
  rStack.Pop();
  EXPECT_EQ(rStack.Top().m_f41, 7.0f);

  // The qualified name skips the override in the test back end and runs only the base step. Each
  // call adds a frame and cuts the stack back to one identity entry, whatever was pushed before.
  EXPECT_TRUE(oRenderer.TRenderInterface::BeginScene());
  EXPECT_TRUE(oRenderer.TRenderInterface::BeginScene());
  EXPECT_EQ(oRenderer.GetFrameCount(), 2u);
  EXPECT_EQ(rStack.Count(), 1);
  EXPECT_TRUE(IsIdentity(rStack.Top()));
  // The base step neither enters the scene nor throws.
  EXPECT_FALSE(oRenderer.IsInScene());

  // Popping stays on the first entry.
  rStack.Pop();
  EXPECT_EQ(rStack.Count(), 1);
}

TEST(RenderInterface, TransformStackRefusesAPushPastItsCapacity)
{
  TTestRenderer oRenderer;
  TRenderInterface::t_TransformStack& rStack = oRenderer.GetTransforms();
  while (rStack.Count() < 20) rStack.Push().Identity();
  testsupport::TAssertCounter oCounter;
  // At 20 entries Push reports and returns the current top instead of a new entry. A caller that
  // fills the result therefore overwrites entry 20, and one that pops afterwards takes off one
  // entry too many.
  TMatrix44& rTop = rStack.Push();
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_EQ(rStack.Count(), 20);
  EXPECT_EQ(&rTop, &rStack.Top());
}

namespace {

// Records the order of scene events and whether the renderer was in a scene when each arrived.
// pRenderer has to be set before the first event, since both callbacks read through it.
struct SceneLog
{
  std::vector<std::string> oEvents;
  TRenderInterface* pRenderer = TNULL;

  // Static because a listener calls a plain function; the log comes back as the caller pointer
  // given to Connect. The result is true only if the event carries no data.
  static TBOOL OnBegin(void* a_pCaller, void*, void* a_pData)
  {
    auto* pLog = static_cast<SceneLog*>(a_pCaller);
    pLog->oEvents.push_back(pLog->pRenderer->IsInScene() ? "begin in scene" : "begin outside");
    return a_pData == TNULL;
  }
  static TBOOL OnEnd(void* a_pCaller, void*, void*)
  {
    auto* pLog = static_cast<SceneLog*>(a_pCaller);
    pLog->oEvents.push_back(pLog->pRenderer->IsInScene() ? "end in scene" : "end outside");
    return TTRUE;
  }
};

}  // namespace

TEST(RenderInterface, SceneEventsReachTheirListeners)
{
  TTestRenderer oRenderer;
  SceneLog oLog;
  oLog.pRenderer = &oRenderer;
  // Declared after the renderer and the log, so the listeners are destroyed first, while the
  // emitters they are connected to still exist.
  TGenericListener oBegin, oEnd;
  // With one shared emitter each callback would also hear the other event.
  EXPECT_NE(&oRenderer.GetBeginSceneEmitter(), &oRenderer.GetEndSceneEmitter());
  oBegin.Connect(oRenderer.GetBeginSceneEmitter(), &oLog, &SceneLog::OnBegin, 0);
  oEnd.Connect(oRenderer.GetEndSceneEmitter(), &oLog, &SceneLog::OnEnd, 0);

  // The back end throws the begin event once in the scene, the end event
  // before leaving it.
  oRenderer.BeginScene();
  oRenderer.EndScene();
  // Comparing the whole list checks order and count together: a repeated or missing event fails as
  // well.
  EXPECT_EQ(oLog.oEvents, (std::vector<std::string>{"begin in scene", "end in scene"}));
  EXPECT_EQ(oRenderer.GetFrameCount(), 1u);
  EXPECT_FALSE(oRenderer.IsInScene());
}

TEST(RenderInterface, SystemResourceSlots)
{
  TTestRenderer oRenderer;
  TResource* pFactory = oRenderer.CreateResource(&TGetClass(TNullResource), "TextureFactory", TNULL);
  TResource* pOther = oRenderer.CreateResource(&TGetClass(TNullResource), "Other", TNULL);

  testsupport::TAssertCounter oCounter;
  // 27 is the last valid slot, as the table has 28.
  oRenderer.SetResourceExplicit(pFactory, 27);
  EXPECT_EQ(oCounter.Count(), 0);
  EXPECT_EQ(oRenderer.GetSystemResource(27), pFactory);
  EXPECT_EQ(oRenderer.GetSystemResource(0), nullptr);

  // Past the table: reported and refused.
  oRenderer.SetResourceExplicit(pOther, 28);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("systemResource >= 0 && systemResource < SYSRESOURCE_NUMOF"));
  EXPECT_TRUE(oCounter.Saw("Unknown resource"));
  EXPECT_EQ(oRenderer.GetSystemResource(28), nullptr);
  // The read past the end reports too, which brings the count from 1 to 2, and yields null.
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oRenderer.GetSystemResource(255), nullptr);

  // A filled slot is reported, then overwritten.
  oCounter.Clear();
  oRenderer.SetResourceExplicit(pOther, 27);
  EXPECT_TRUE(oCounter.Saw("m_SystemResources[ systemResource ] == TNULL"));
  EXPECT_TRUE(oCounter.Saw("This resource has already been assigned!"));
  EXPECT_EQ(oRenderer.GetSystemResource(27), pOther);
}

TEST(RenderInterface, CreateAndDestroy)
{
  TTestRenderer oRenderer;
  // Makes the back end hand out its extra object as well, so that its creation arguments and its
  // destruction can be checked below.
  oRenderer.m_bGiveUnknown = true;
  ASSERT_TRUE(oRenderer.Create());
  EXPECT_TRUE(oRenderer.IsCreated());
  ASSERT_NE(oRenderer.GetCreatedContext(), nullptr);
  // Create also makes the new context the current one.
  EXPECT_EQ(oRenderer.GetCurrentContext(), oRenderer.GetCreatedContext());
  EXPECT_EQ(oRenderer.m_oUnknownName, "Render");
  EXPECT_EQ(oRenderer.m_iUnknownValue, 10);

  // The render memory is a working block of its own.
  TMemory::MemBlock* pBlock = oRenderer.GetMemBlock();
  ASSERT_NE(pBlock, nullptr);
  EXPECT_STREQ(pBlock->m_szName, "TRenderInterface");
  // A real allocation shows that the block can serve memory. TFree gets only the pointer, without
  // the block.
  void* pMem = TMalloc(4096, pBlock, __FILE__, __LINE__);
  ASSERT_NE(pMem, nullptr);
  // The address has to lie below 2^31, that is in the lower 2 GB, even in a 64-bit process.
  EXPECT_LT(reinterpret_cast<uintptr_t>(pMem), uintptr_t(1) << 31);
  TFree(pMem);

  // Switching contexts hands back the previous one.
  rendertest::TTestContext oOther(TNULL, TNULL);
  // Current and created context are separate pointers. After these two calls the current one is
  // null, yet Destroy still finds the created one: one context is destroyed, and oOther, which
  // lives on the stack, is left alone.
  EXPECT_EQ(oRenderer.SetCurrentRenderContext(&oOther), oRenderer.GetCreatedContext());
  EXPECT_EQ(oRenderer.SetCurrentRenderContext(TNULL), &oOther);

  testsupport::TAssertCounter oCounter;
  // A second Create is refused without disturbing the first: no context is destroyed, and the
  // Destroy further down still works without a report.
  EXPECT_FALSE(oRenderer.Create());
  EXPECT_TRUE(oCounter.Saw("TFALSE == IsCreated()"));
  EXPECT_TRUE(oCounter.Saw("TRender already created"));
  EXPECT_EQ(oRenderer.m_iContextsDestroyed, 0);
  oCounter.Clear();

  EXPECT_TRUE(oRenderer.Destroy());
  EXPECT_EQ(oCounter.Count(), 0);
  EXPECT_FALSE(oRenderer.IsCreated());
  EXPECT_EQ(oRenderer.m_iContextsDestroyed, 1);
  EXPECT_EQ(oRenderer.m_iUnknownsDestroyed, 1);
  EXPECT_EQ(oRenderer.GetCreatedContext(), nullptr);
  EXPECT_EQ(oRenderer.GetCurrentContext(), nullptr);
  EXPECT_EQ(oRenderer.GetMemBlock(), nullptr);

  // Destroying twice is reported but still returns true, so the return value does not tell whether
  // there was anything to destroy.
  EXPECT_TRUE(oRenderer.Destroy());
  EXPECT_TRUE(oCounter.Saw("TRender is not created"));

  // Created again after a destruction.
  EXPECT_TRUE(oRenderer.Create());
  EXPECT_TRUE(oRenderer.Destroy());
}

TEST(RenderInterface, CreateFailsWithoutAContext)
{
  TTestRenderer oRenderer;
  // With no context from the back end Create returns false, but by then the memory block has been
  // made.
  oRenderer.m_bGiveContext = false;
  EXPECT_FALSE(oRenderer.Create());
  EXPECT_FALSE(oRenderer.IsCreated());
  // The memory stays until Destroy.
  EXPECT_NE(oRenderer.GetMemBlock(), nullptr);
  testsupport::TAssertCounter oCounter;
  // Destroy has to be called even after a failed Create. It reports that nothing was created and
  // still releases the block.
  oRenderer.Destroy();
  EXPECT_TRUE(oCounter.Saw("TRender is not created"));
  EXPECT_EQ(oRenderer.GetMemBlock(), nullptr);
}

TEST(RenderInterface, DisplayCreationNeedsACreatedInterface)
{
  TTestRenderer oRenderer;
  TRenderInterface::DISPLAYPARAMS oParams;
  EXPECT_FALSE(oParams.bBorderless);
  oParams.uiWidth = 640;
  oParams.uiHeight = 480;

  testsupport::TAssertCounter oCounter;
  // The missing Create is only reported: the display is created all the same and has to be
  // destroyed.
  EXPECT_TRUE(oRenderer.CreateDisplay(oParams));
  EXPECT_TRUE(oCounter.Saw("TRender must be created"));
  EXPECT_TRUE(oRenderer.IsDisplayCreated());
  EXPECT_TRUE(oRenderer.DestroyDisplay());
  EXPECT_FALSE(oRenderer.IsDisplayCreated());

  oCounter.Clear();
  ASSERT_TRUE(oRenderer.Create());
  EXPECT_TRUE(oRenderer.CreateDisplay(oParams));
  EXPECT_EQ(oCounter.Count(), 0);
  EXPECT_EQ(oRenderer.GetCurrentDisplayParams()->uiWidth, 640u);
  // A second display is likewise reported and still returns true.
  EXPECT_TRUE(oRenderer.CreateDisplay(oParams));
  EXPECT_TRUE(oCounter.Saw("TFALSE == IsDisplayCreated()"));
  EXPECT_TRUE(oCounter.Saw("Display already created"));
  oRenderer.DestroyDisplay();
  oRenderer.Destroy();
}

namespace {

// Gives each test a fresh renderer with an empty adapter list, and collects debugger output in a
// string.
class DeviceSearch : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The sink is a plain function pointer, so the lambda captures nothing and receives the string
    // as its user pointer. Text is appended, so messages of several calls add up until a test
    // clears them.
    Win32Layer::SetDebugOutputSink(
        [](const char* a_szText, void* a_pUser) { static_cast<std::string*>(a_pUser)->append(a_szText); }, &m_oDebugText);
  }
  // The sink holds a pointer into this fixture, so it must be removed before the string is gone.
  void TearDown() override { Win32Layer::SetDebugOutputSink(TNULL, TNULL); }

  TTestAdapter* AddAdapter()
  {
    // The current count serves as the adapter's number: 0 for the first, 1 for the second.
    // Appending at the tail keeps the search order equal to the order of creation.
    TTestAdapter* pAdapter = new TTestAdapter(TUINT32(m_oRenderer.GetAdapterList()->Count()));
    m_oRenderer.GetAdapterList()->InsertTail(pAdapter);
    return pAdapter;
  }

  // Fields not passed here keep their defaults. The format is the index into a device's
  // m_abDepthStencil, so 3 asks for the entry the tests switch off on some modes.
  static TRenderInterface::DISPLAYPARAMS Params(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiDepth, TUINT32 a_uiFormat, bool a_bWindowed)
  {
    TRenderInterface::DISPLAYPARAMS oParams;
    oParams.uiWidth = a_uiWidth;
    oParams.uiHeight = a_uiHeight;
    oParams.uiColourDepth = a_uiDepth;
    oParams.eDepthStencilFormat = a_uiFormat;
    oParams.bWindowed = a_bWindowed;
    return oParams;
  }

  TTestRenderer m_oRenderer;
  std::string m_oDebugText;
};

}  // namespace

TEST_F(DeviceSearch, FirstFitOverAdaptersModesAndDevices)
{
  TTestAdapter* pAdapter = AddAdapter();
  TTestMode* p1024 = pAdapter->AddMode(1024, 768, 32);
  TTestMode* p800x16 = pAdapter->AddMode(800, 600, 16);
  TTestMode* pNoD24S8 = pAdapter->AddMode(800, 600, 32);
  TTestMode* pNotWindowed = pAdapter->AddMode(800, 600, 32);
  TTestMode* pMatch = pAdapter->AddMode(800, 600, 32);
  TTestMode* pLater = pAdapter->AddMode(800, 600, 32);
  pNoD24S8->Hal().m_abDepthStencil[3] = false;
  pNoD24S8->Ref().m_abDepthStencil[3] = true;  // software: never chosen
  pNotWindowed->Hal().m_bWindowed = false;
  (void)p1024;
  (void)p800x16;
  (void)pLater;

  // The search passes over the wrong size, the 16-bit mode, the mode whose HAL device lacks format
  // 3 and the one that cannot render windowed. The fifth mode is the first that fits; the sixth
  // would too, but comes later.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(800, 600, 32, 3, true)), &pMatch->Hal());
  // Full screen takes the mode that cannot render windowed.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(800, 600, 32, 3, false)), &pNotWindowed->Hal());
  // Now the 16-bit mode is the match, and the 32-bit ones are passed over.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(800, 600, 16, 3, true)), &p800x16->Hal());
  // Any other colour depth skips the colour check.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(800, 600, 24, 3, true)), &p800x16->Hal());
  // A fit at the very first mode, which the earlier requests passed over for its size.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(1024, 768, 32, 0, true)), &p1024->Hal());
  // A successful search leaves the debugger output empty.
  EXPECT_TRUE(m_oDebugText.empty());

  // A later adapter is only reached when the first has nothing.
  TTestAdapter* pSecond = AddAdapter();
  TTestMode* p1280 = pSecond->AddMode(1280, 1024, 32);
  EXPECT_EQ(m_oRenderer.FindDevice(Params(1280, 1024, 32, 3, true)), &p1280->Hal());
}

TEST_F(DeviceSearch, NothingFitsAndTheDebuggerIsTold)
{
  TTestAdapter* pAdapter = AddAdapter();
  pAdapter->AddMode(1024, 768, 32);
  TTestMode* pSoftOnly = pAdapter->AddMode(640, 480, 32);
  // Only the HAL device loses format 2. The REF device is left as it was, and the search must
  // still come back empty.
  pSoftOnly->Hal().m_abDepthStencil[2] = false;

  EXPECT_EQ(m_oRenderer.FindDevice(Params(800, 600, 32, 3, true)), nullptr);
  EXPECT_EQ(m_oDebugText, "Unable to find the passed device!\n");
  EXPECT_EQ(m_oRenderer.FindDevice(Params(640, 480, 32, 2, false)), nullptr);

  // No adapters at all.
  m_oRenderer.GetAdapterList()->DeleteAll();
  // The search before this one added its own message; without clearing, the text would hold more
  // than the one expected below.
  m_oDebugText.clear();
  EXPECT_EQ(m_oRenderer.FindDevice(Params(640, 480, 32, 2, false)), nullptr);
  EXPECT_EQ(m_oDebugText, "Unable to find the passed device!\n");
}

TEST_F(DeviceSearch, PortraitModesHoldALandscapeWindow)
{
  TTestAdapter* pAdapter = AddAdapter();
  TTestMode* pPortrait = pAdapter->AddMode(1080, 1920, 32);

  // Windowed and landscape: a portrait mode that is large enough passes.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(1024, 768, 32, 3, true)), &pPortrait->Hal());
  // Equal width is enough, and 1080 x 1000 still counts as landscape.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(1080, 1000, 32, 3, true)), &pPortrait->Hal());
  // Refused for its width, 1280 > 1080, although the height would fit.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(1280, 1024, 32, 3, true)), nullptr);
  // Full screen, or a portrait request, needs the exact size.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(1024, 768, 32, 3, false)), nullptr);
  // 768 x 1024 would fit inside the mode, but a portrait request gets no such allowance.
  EXPECT_EQ(m_oRenderer.FindDevice(Params(768, 1024, 32, 3, true)), nullptr);
  EXPECT_EQ(m_oRenderer.FindDevice(Params(1080, 1920, 32, 3, true)), &pPortrait->Hal());
}

TEST_F(DeviceSearch, DumpStatsDescribesTheDatabase)
{
  testsupport::TTempFolder oFolder;
  // DumpStats writes through the file manager, so it has to exist before the call.
  ASSERT_TRUE(TFileManager::Create());
  TTestAdapter* pAdapter = AddAdapter();
  TTestMode* pMode = pAdapter->AddMode(800, 600, 32);
  // The two devices are made to differ in each printed property, so a dump that mixed them up
  // would not match. HAL loses only entry 1; REF keeps only entry 4, which is printed as D32_S0.
  pMode->Hal().m_abDepthStencil[1] = false;
  pMode->Ref().m_bWindowed = false;
  pMode->Ref().m_bHardwareTnL = false;
  for (bool& b : pMode->Ref().m_abDepthStencil) b = false;
  pMode->Ref().m_abDepthStencil[4] = true;

  m_oRenderer.DumpStats();
  ASSERT_TRUE(testsupport::TTempFolder::Exists("TRenderInterface.txt"));
  // Compares the whole file, spaces and "\r\n" line ends included, so a change to the layout in
  // DumpStats has to be made here too. The frame buffer pair reads 16 bit / 32 bit, and a 32-bit
  // mode gives No/Yes. HAL lists four formats because entry 1 is off.
  EXPECT_EQ(testsupport::TTempFolder::ReadFile("TRenderInterface.txt"),
            "-\r\n"
            "Vorlen rendering interface through object [\"TRenderInterface\"] Version : 1.0\r\n"
            "-\r\n"
            "Adapter       : 0\r\n"
            "  Driver      : drv.so\r\n"
            "  Description : Test adapter\r\n"
            "  Product ID  : 6\r\n"
            "  Version     : 14\r\n"
            "  Sub-version : 10\r\n"
            "  Build       : 3000\r\n"
            "  GUID        : 67305985-1541-2055-1157159078456920585\r\n"
            "  Supports 1 modes:\r\n"
            "    Mode 0: 800x600 , 60hz: 16/32 bit Frame Buffer [No/Yes]\r\n"
            "      Supported Device [\"HAL\"]: \r\n"
            "        Supports Hardware TnL? [\"Yes!\"]: \r\n"
            "        Supports Windowed? [\"Yes!\"]: \r\n"
            "        Supported Depth/Stencil Modes : \"D16_S0\" \"D24_S0\" \"D24_S8\" \"D32_S0\" \r\n"
            "      Supported Device [\"REF\"]: \r\n"
            "        Supports Hardware TnL? [\"No\"]: \r\n"
            "        Supports Windowed? [\"No\"]: \r\n"
            "        Supported Depth/Stencil Modes : \"D32_S0\" \r\n");

  TFileManager::Destroy();
}
