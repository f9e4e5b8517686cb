// The renderer's creation against the recording Direct3D 8 device: the
// order-table pools, the render interface and its system resources, the
// shaders (or the create-shaders function in their place), viewports,
// loaders, glow, sky, flares, fog and the mod events; a display that cannot
// be made; and the display chosen from the options and the adapters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AOptions.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Debug/ADebugStatsOverlay.h"
#include "Debug/AWorldDebugDraw.h"
#include "../GameTestSupport.h"
#include "Mod/AModEvents.h"
#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32WindowLayer.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/ALineShaderHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Platform/DX8/AStaticInstanceShaderHAL.h"
#include "Platform/DX8/ASysShaderHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/AGlowViewport.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Render/TCameraObject.h"
#include "Render/TIndexFactoryResourceInterface.h"
#include "Render/TNullResource.h"
#include "Render/TOrderTable.h"
#include "Render/TShader.h"
#include "Render/TTextureFactory.h"
#include "Render/TVertexFactoryResourceInterface.h"
#include "Render/TViewport.h"
#include "Game/Render/RendererTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// A shader family of the test's own, made by the create-shaders function.
class TTestShader : public TShader
{
public:
  // The three overrides are empty because the tests here create and destroy the renderer without
  // drawing a frame. The shader only has to exist so that it can be found and counted in TShader's
  // list.
  void StartFlush() override {}
  void EndFlush() override {}
  void Render(TRenderPacket*) override {}
};

// Labels of the mod events in the order they arrived. The order matters as much as the content,
// since the creation test compares the whole vector with {0, 3}.
std::vector<int> s_aModEvents;
// The user pointer carries a small integer label, not an address. It is cast back through intptr_t
// and must not be dereferenced.
void OnModEvent(void*, void* a_pUser)
{
  s_aModEvents.push_back(int(intptr_t(a_pUser)));
}

// Call this before the renderer is created, because both events are sent during creation. The
// labels 0 and 3 are the test's own: 0 for the render interface, 3 for the renderer.
void SubscribeRendererEvents()
{
  AModEvents::Subscribe(AModEventId_TRenderInterface_Created, &OnModEvent, reinterpret_cast<void*>(intptr_t(0)));
  AModEvents::Subscribe(AModEventId_ARenderer_Created, &OnModEvent, reinterpret_cast<void*>(intptr_t(3)));
}

// Counts calls instead of setting a flag, so that a test can tell exactly one call (a good
// creation) from none (a display that failed before the shaders' turn).
int s_iShaderCallbacks = 0;
bool s_bCallbackBetween = false;
// Owned by the test: CreateTestShaders makes it, the renderer's teardown leaves it alone, and the
// creation test deletes it after all tasks are gone.
TTestShader* s_pTestShader = nullptr;
// Runs in the middle of the renderer's creation, so it records what already exists at that moment.
// The test reads the flag afterwards, when the viewports have been made and the order could no
// longer be seen.
void CreateTestShaders(ARenderer* a_pRenderer)
{
  s_iShaderCallbacks++;
  TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton();
  // After the display, before the viewports.
  s_bCallbackBetween = pRenderInterface && pRenderInterface->IsDisplayCreated() && a_pRenderer->GetMainViewport() == nullptr;
  s_pTestShader = new TTestShader;
  s_pTestShader->Create();
}

// Walks TShader's global linked list from its root. An empty list has a null root and gives 0,
// which is how the tests see that a teardown removed the default shaders.
int NumShaders()
{
  int iCount = 0;
  for (TShader* pShader = TShader::sm_oShaderList.GetRoot(); pShader; pShader = pShader->GetNextShader()) iCount++;
  return iCount;
}

// Checks the values the three viewports share (800 x 600, depth range 0.2 to 1, alpha 0, enabled)
// along with those that differ. A null viewport gives false before anything is read from it. The
// floats are compared exactly, so they must be stored just as they were set.
bool IsViewport(TViewport* a_pViewport, bool a_bBackgroundClear, bool a_bDepthClear, TUINT8 a_uiGrey)
{
  if (!a_pViewport) return false;
  TUINT8 r, g, b, a;
  a_pViewport->GetBackgroundColor(r, g, b, a);
  return a_pViewport->GetWidth() == 800.0f && a_pViewport->GetHeight() == 600.0f && a_pViewport->GetMinZ() == 0.2f &&
         a_pViewport->GetMaxZ() == 1.0f && bool(a_pViewport->IsBackgroundClearAllowed()) == a_bBackgroundClear &&
         bool(a_pViewport->IsDepthClearAllowed()) == a_bDepthClear && r == a_uiGrey && g == a_uiGrey && b == a_uiGrey && a == 0 &&
         a_pViewport->IsEnabled();
}

// The system resource of the slot, of that class, name and parent slot (-1: none).
bool IsSystemResource(TUINT8 a_uiSlot, const TClass* a_pClass, const char* a_szName, int a_iParentSlot)
{
  TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton();
  TResource* pResource = pRenderInterface->GetSystemResource(a_uiSlot);
  if (!pResource || !pResource->IsA(a_pClass) || std::string(pResource->GetName()) != a_szName) return false;
  // The parent is compared by pointer, and -1 demands that there is none. For example, slot 1 with
  // parent slot 0 must hang under the very object held in slot 0, not merely under one of the same
  // name. The parent slots are also checked on their own by the caller.
  TResource* pParent = a_iParentSlot >= 0 ? pRenderInterface->GetSystemResource(TUINT8(a_iParentSlot)) : nullptr;
  return pResource->Parent() == pParent;
}

class ARendererCreateTest : public ::testing::Test
{
protected:
  // Built before the test body and destroyed after it, so the folder lasts for the whole run of
  // the child.
  testsupport::TTempFolder m_oFolder;
};

TEST_F(ARendererCreateTest, CreationBuildsTheDrawingSideWithTheCreateShadersFunctionInPlaceOfTheFamilies)
{
  // The checks run inside the child, and the number of failed ones comes back as its exit code.
  // The parent therefore expects 0 and prints the child's output otherwise. The statics above are
  // filled in the child, so their values are checked there too.
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    // Counts from before the renderer exists until after its teardown, so an assert raised in
    // either phase makes the later checks for 0 fail.
    testsupport::TAssertCounter oCounter;
    SubscribeRendererEvents();
    // Must be set before the task is created, since the function is called from within the
    // renderer's creation.
    ARenderer::SetCreateShadersFunction(&CreateTestShaders);

    ARenderer* pRenderer = rendertest::CreateTask<ARenderer>();
    CHILD_CHECK(pRenderer != nullptr);
    // CHILD_CHECK records a failure and goes on, so the null pointer has to be stopped here. The
    // value 100 is simply not 0, which makes the parent's check fail.
    if (!pRenderer) return 100;

    CHILD_CHECK(TOrderTable::GetMaxMaterials() == 2000 && TOrderTable::GetMaxRenderPackets() == 4000);
    CHILD_CHECK(s_iShaderCallbacks == 1 && s_bCallbackBetween);
    // Only the function's shader: no default family.
    CHILD_CHECK(NumShaders() == 1 && TShader::sm_oShaderList.GetRoot() == s_pTestShader);
    // The render interface reports itself before the renderer does, and each of them once. A
    // repeated or swapped event would change the vector.
    CHILD_CHECK((s_aModEvents == std::vector<int>{0, 3}));

    // The viewports differ in what they clear: the main one clears colour and depth, the second
    // only colour, the third nothing. The grey of 128 is 0x80 in each colour channel.
    CHILD_CHECK(IsViewport(pRenderer->GetMainViewport(), true, true, 128));
    CHILD_CHECK(IsViewport(pRenderer->GetSecondViewport(), true, false, 0));
    CHILD_CHECK(IsViewport(pRenderer->GetThirdViewport(), false, false, 0));
    CHILD_CHECK(pRenderer->GetCameraObject() != nullptr);
    CHILD_CHECK(pRenderer->GetFar() == 280.0f && pRenderer->GetNear() == 1.0f);

    CHILD_CHECK(IsSystemResource(0, &TGetClass(TNullResource), "VFactories", -1));
    CHILD_CHECK(IsSystemResource(1, &TGetClass(TVertexFactoryResourceInterface), "VFSYSVNDUV1", 0));
    CHILD_CHECK(IsSystemResource(2, &TGetClass(TVertexFactoryResourceInterface), "VFSKIN", 0));
    CHILD_CHECK(IsSystemResource(6, &TGetClass(TVertexFactoryResourceInterface), "VFWORLD", 0));
    CHILD_CHECK(IsSystemResource(11, &TGetClass(TNullResource), "Shaders", -1));
    CHILD_CHECK(IsSystemResource(9, &TGetClass(TNullResource), "IFactories", -1));
    CHILD_CHECK(IsSystemResource(10, &TGetClass(TIndexFactoryResourceInterface), "IFSYS", 9));
    CHILD_CHECK(IsSystemResource(21, &TGetClass(TNullResource), "Storage", -1));
    CHILD_CHECK(IsSystemResource(22, &TGetClass(TNullResource), "Meshes", 21));
    CHILD_CHECK(IsSystemResource(23, &TGetClass(TNullResource), "Textures", 21));
    CHILD_CHECK(IsSystemResource(24, &TGetClass(TNullResource), "Sounds", 21));
    CHILD_CHECK(IsSystemResource(25, &TGetClass(TNullResource), "GFXFiles", 21));
    CHILD_CHECK(IsSystemResource(27, &TGetClass(TTextureFactory), "TextureFactory", -1));
    TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton();
    CHILD_CHECK(pRenderInterface->GetSystemResource(27)->IsCreated());
    // The two arrays go together by index: slot 1 has vertices of 24 bytes, slot 2 of 40 and slot
    // 6 of 44. A new entry must be added to both arrays and to the loop's bound.
    const TUINT16 auiVertexSizes[] = {24, 40, 44};
    const TUINT8 auiVertexSlots[] = {1, 2, 6};
    for (int i = 0; i < 3; i++)
    {
      // The cast is not checked at run time. It relies on the slot holding a
      // TVertexFactoryResourceInterface, which the IsSystemResource lines above test for slots 1,
      // 2 and 6.
      auto* pFactory = static_cast<TVertexFactoryResourceInterface*>(pRenderInterface->GetSystemResource(auiVertexSlots[i]));
      CHILD_CHECK(pFactory->GetVertexFormat().GetNumStreams() == 1 && pFactory->GetVertexFormat().GetVertexSize(0) == auiVertexSizes[i]);
      CHILD_CHECK(pFactory->GetMaxStaticVertices() == 54050);
    }
    auto* pIndexFactory = static_cast<TIndexFactoryResourceInterface*>(pRenderInterface->GetSystemResource(10));
    // Indices are 2 bytes wide and so reach vertices 0 to 65535. The 54050 static vertices of a
    // factory stay within that range; raising their number past 65536 would need wider indices.
    CHILD_CHECK(pIndexFactory->GetIndexFormat().m_uiIndexSize == 2 && pIndexFactory->GetMaxStaticIndices() == 64700);

    ASkyDome* pSkyDome = pRenderer->GetSkyDome();
    CHILD_CHECK(pSkyDome && pSkyDome->GetRadius() == 180.0f && pSkyDome->GetHeight() == 75.0f && pSkyDome->GetSegments() == 14 &&
                pSkyDome->GetRings() == 6);
    CHILD_CHECK(AGlowViewport::GetSingleton() && AGlowViewport::GetSingleton()->GetNumGlowObjects() == 16);
    CHILD_CHECK(AModelLoader::GetSingleton() && AMaterialLibraryManager::GetSingleton() && AKeyFrameLibraryManager::GetSingleton());
    CHILD_CHECK(ASkyFlares::GetSingleton() && ADebugStatsOverlay::GetSingleton() && AWorldDebugDraw::GetSingleton());

    TRenderContext* pContext = pRenderer->GetMainViewport()->GetRenderContext();
    const TVector4& rFog = pContext->GetFogColor();
    CHILD_CHECK(pContext->IsFogEnabled() && pContext->GetFogDistanceStart() == 60.0f && pContext->GetFogDistanceEnd() == 160.0f);
    // The colour is 142, 165, 192 divided by 255, for example 142 / 255 = 0.5568628. The
    // comparison is exact, so the renderer's constants must round to the same floats.
    CHILD_CHECK(rFog.x == 0.5568628f && rFog.y == 0.6470588f && rFog.z == 0.7529412f && rFog.w == 0.0f);

    // The display cannot be changed while running.
    CHILD_CHECK(!pRenderer->ChangeDisplay(640, 480, TTRUE, TFALSE));
    // Taken after the refused ChangeDisplay, so the refusal itself must not raise an assert
    // either.
    CHILD_CHECK(oCounter.Count() == 0);

    // The renderer takes down what it made, not the function's shader.
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    // From here on pRenderer points to a destroyed task, so the checks go through the static
    // singleton getters only.
    CHILD_CHECK(ARenderer::GetSingleton() == nullptr && TRenderInterface::GetSingleton() == nullptr);
    CHILD_CHECK(!AGlowViewport::GetSingleton() && !ASkyFlares::GetSingleton() && !AModelLoader::GetSingleton());
    CHILD_CHECK(!AMaterialLibraryManager::GetSingleton() && !AKeyFrameLibraryManager::GetSingleton());
    CHILD_CHECK(!ADebugStatsOverlay::GetSingleton() && !AWorldDebugDraw::GetSingleton());
    // The one shader left is the test's own. It is deleted next, before the last assert count, so
    // that its destruction is covered as well.
    CHILD_CHECK(NumShaders() == 1);
    delete s_pTestShader;
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// The Direct3D 8 back ends of the six default families, in mask-bit order;
// naming their classes links them into this program.
const TClass* const s_apRendererDefaultFamilies[] = {&TGetClass(ALineShaderHAL),  &TGetClass(AWorldShaderHAL),
                                             &TGetClass(ASkinShaderHAL),  &TGetClass(AGrassShaderHAL),
                                             &TGetClass(AStaticInstanceShaderHAL), &TGetClass(ASysShaderHAL)};

// How many shaders of the list are of the class.
int NumRendererShadersOf(const TClass* a_pClass)
{
  int iFound = 0;
  for (TShader* pShader = TShader::sm_oShaderList.GetRoot(); pShader; pShader = pShader->GetNextShader())
    if (pShader->IsA(a_pClass)) iFound++;
  return iFound;
}

TEST_F(ARendererCreateTest, TheSixDefaultFamiliesAreMadeByClassAndTakenDown)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    // Without a create-shaders function (a root task of an earlier test sets one).
    ARenderer::SetCreateShadersFunction(nullptr);
    rendertest::CreateEngine();
    testsupport::TAssertCounter oCounter;
    // Copies the program's log into the child's output, where the parent can search it after the
    // child has ended.
    gametest::TLogEcho oLog;
    ARenderer* pRenderer = rendertest::CreateTask<ARenderer>();
    CHILD_CHECK(pRenderer != nullptr);
    // One shader of each family here and a total of six below together show that no family was
    // made twice and that nothing else is in the list.
    for (const TClass* pFamily : s_apRendererDefaultFamilies) CHILD_CHECK(NumRendererShadersOf(pFamily) == 1);
    CHILD_CHECK(NumShaders() == 6);
    // Stopped before the teardown, so the output the parent searches holds the log of the creation
    // and not that of the destruction.
    oLog.Stop();
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    CHILD_CHECK(NumShaders() == 0);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_FALSE(oResult.Has("missing from the program")) << oResult.m_oOutput;
}

// Stands in for a class's create function and yields no object, which makes the family's creation
// by class fail.
TObject* CreateNoShaderObject()
{
  return nullptr;
}

// A family whose back end cannot be made is left out with an error; the
// others are made.
TEST_F(ARendererCreateTest, AFamilyThatCannotBeMadeIsLoggedAndLeftOut)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    ARenderer::SetCreateShadersFunction(nullptr);
    rendertest::CreateEngine();
    testsupport::TAssertCounter oCounter;
    // Found by name before the real record, which it hides.
    static TClass s_oHidden("AGrassShaderHAL", &TObject::ms_oClass, &CreateNoShaderObject, nullptr, nullptr, nullptr, 0, 1, sizeof(TObject),
                            alignof(TObject));
    // Confirms the precondition of the test: a search by name now gives the hiding record. Without
    // this check, a change in the order of the class list would show up only as an unexplained
    // sixth shader.
    CHILD_CHECK(TClass::Find("AGrassShaderHAL") == &s_oHidden);
    gametest::TLogEcho oLog;
    ARenderer* pRenderer = rendertest::CreateTask<ARenderer>();
    CHILD_CHECK(pRenderer != nullptr);
    // Six families less the hidden one leave five. TGetClass still names the real record, so the
    // count of 0 shows that the renderer did not fall back to it.
    CHILD_CHECK(NumShaders() == 5 && NumRendererShadersOf(&TGetClass(AGrassShaderHAL)) == 0);
    oLog.Stop();
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    CHILD_CHECK(NumShaders() == 0);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  // Lines gives what follows the prefix on each matching line, hence the leading space. Comparing
  // the whole vector also requires that the error is logged exactly once and for no other family.
  EXPECT_EQ(oResult.Lines("LOG: ARenderer: the shader family"),
            std::vector<std::string>{" 'AGrassShader' (AGrassShaderHAL) is missing from the program"})
      << oResult.m_oOutput;
}

TEST_F(ARendererCreateTest, ADisplayThatCannotBeMadeFailsTheCreationWithNothingMade)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    SubscribeRendererEvents();
    ARenderer::SetCreateShadersFunction(&CreateTestShaders);
    testsupport::TAssertCounter oCounter;

    // Makes the next CreateDevice call fail, so it has to be armed before OnCreate runs.
    D3D8Layer::FailNext("CreateDevice", D3DERR_NOTAVAILABLE);
    // The task is made through the scheduler and OnCreate is called by hand, so that the object is
    // still at hand after the failure and its members can be inspected. The rendertest helper
    // returns null in that case, as the second half of this test shows.
    TTask* pTask = g_oSystemManager.GetScheduler()->CreateTask(&TGetClass(ARenderer), TNULL);
    ARenderer* pRenderer = static_cast<ARenderer*>(pTask);
    CHILD_CHECK(!pRenderer->OnCreate());
    CHILD_CHECK(oCounter.Saw("bCreatedTRender"));
    CHILD_CHECK(s_iShaderCallbacks == 0 && NumShaders() == 0);
    CHILD_CHECK(!pRenderer->GetMainViewport() && !pRenderer->GetSecondViewport() && !pRenderer->GetThirdViewport());
    CHILD_CHECK(!pRenderer->GetCameraObject() && !pRenderer->GetSkyDome());
    CHILD_CHECK(!AGlowViewport::GetSingleton() && !ASkyFlares::GetSingleton() && !AModelLoader::GetSingleton());
    // Not even the render interface's event is sent, so the mods hear of it only once the display
    // has been made.
    CHILD_CHECK(s_aModEvents.empty());
    // Clears away the failed renderer and its render interface before the second attempt, which
    // must start without either singleton.
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    CHILD_CHECK(TRenderInterface::GetSingleton() == nullptr);

    // Without Direct3D: the device-failure box, then the display-failure box.
    Win32Layer::ClearMessageBoxes();
    D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
    oScript.bDirect3DUnavailable = true;
    D3D8Layer::SetScript(oScript);
    CHILD_CHECK(rendertest::CreateTask<ARenderer>() == nullptr);
    std::vector<std::string> aTexts;
    for (const Win32Layer::MessageBoxRecord& rBox : Win32Layer::GetMessageBoxes()) aTexts.push_back(rBox.oCaption + ": " + rBox.oText);
    // The size is checked on its own first, to report a wrong number of boxes, and again in the
    // next check, where it keeps the indexing from running past the end.
    CHILD_CHECK(aTexts.size() == 2);
    CHILD_CHECK(aTexts.size() == 2 && aTexts[0].find("Failed to initialize Direct3D") != std::string::npos &&
                aTexts[1].find("Failed to create the display") != std::string::npos);
    CHILD_CHECK(TRenderInterface::GetSingleton() == nullptr && ARenderer::GetSingleton() == nullptr);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

// Builds each size in each format, all at 60 Hz, with the formats varying fastest. Three sizes and
// two formats give six modes: both formats of the first size, then both of the second, and so on.
// The rest, such as the desktop mode, stays as in the default adapter.
D3D8Layer::AdapterScript AdapterWithModes(const std::vector<std::pair<UINT, UINT>>& a_rSizes, const std::vector<D3DFORMAT>& a_rFormats)
{
  D3D8Layer::AdapterScript oAdapter = D3D8Layer::DefaultAdapter();
  oAdapter.aModes.clear();
  for (const auto& rSize : a_rSizes)
    for (D3DFORMAT eFormat : a_rFormats) oAdapter.aModes.push_back(D3DDISPLAYMODE{rSize.first, rSize.second, 60, eFormat});
  return oAdapter;
}

// Replaces the whole adapter list by this single adapter. Call it before the renderer or render
// interface is created.
void UseAdapter(const D3D8Layer::AdapterScript& a_rAdapter)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters = {a_rAdapter};
  D3D8Layer::SetScript(oScript);
}

TEST_F(ARendererCreateTest, AMissingModeOfTheOptionsGives800x600At32BitsWindowedAsTheOptionsSay)
{
  // Each setting gets a child of its own, so the second run does not inherit the first one's
  // options, renderer or log.
  for (bool bWindowed : {true, false})
  {
    const gametest::ChildResult oResult = gametest::RunInChild([bWindowed]() {
      rendertest::CreateEngine();
      gametest::TLogEcho oLog;
      UseAdapter(AdapterWithModes({{320, 240}, {640, 480}, {800, 600}}, {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}));
      AOptions* pOptions = new AOptions;
      // 1024 x 768 is deliberately not among the adapter's modes, which forces the fallback. The
      // windowed flag must still survive it.
      pOptions->SetDisplay(1024, 768, bWindowed, TFALSE);
      // Only the program's name, without a switch, so the windowed choice comes from the options.
      Win32Layer::SetCommandLine("pastrel");

      ARenderer* pRenderer = rendertest::CreateTask<ARenderer>();
      CHILD_CHECK(pRenderer != nullptr);
      if (!pRenderer) return 100;
      const TRenderInterface::DISPLAYPARAMS* pParams = TRenderInterface::GetSingleton()->GetCurrentDisplayParams();
      CHILD_CHECK(pParams->uiWidth == 800 && pParams->uiHeight == 600 && pParams->uiColourDepth == 32);
      CHILD_CHECK(bool(pParams->bWindowed) == bWindowed);
      // The best depth format of the adapter (D16, D24X8, D24S8): D24X8.
      CHILD_CHECK(pParams->eDepthStencilFormat == 2);

      // Modes under 640 x 480 are left out; each format is a mode of its own.
      ADisplayModes_Win* pModes = pRenderer->GetDisplayModes();
      // The adapter's six modes shrink to four, because 320 x 240 falls out in both formats. The
      // texts include the colour depth, since 640x480x16 and 640x480x32 are separate entries.
      std::vector<std::string> aModes;
      for (TINT32 i = 0; i < pModes->GetNumModes(); i++)
        aModes.push_back(std::to_string(pModes->GetMode(i).uiWidth) + "x" + std::to_string(pModes->GetMode(i).uiHeight) + "x" +
                         std::to_string(pModes->GetMode(i).uiColourDepth));
      CHILD_CHECK((aModes == std::vector<std::string>{"640x480x16", "640x480x32", "800x600x16", "800x600x32"}));
      CHILD_CHECK(pModes->DoesModeExist(800, 600, 32) && !pModes->DoesModeExist(1024, 768, 32) && !pModes->DoesModeExist(320, 240, 16));
      oLog.Stop();
      g_oSystemManager.GetScheduler()->DestroyAllTasks();
      delete pOptions;
      return gametest::g_iChildFailures;
    });
    EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
    const std::vector<std::string> aLog = oResult.Lines("LOG: ");
    // FindInOrder gives a position for each expected line, negative when it was not found in its
    // place. The loop below therefore names the first line that broke the sequence by its index.
    const std::vector<int> aiOrder = gametest::FindInOrder(
        aLog, {"--------------", "Found Device [HAL]:", "  Width=800", "  Height=600", "  ColourDepth=Supports[32], Using [32]",
               "  SupportsHardwareTnL=Yes", bWindowed ? "  SupportsWindowed=Yes, Using Windowed" : "  SupportsWindowed=Yes, Using Fullscreen",
               "--------------"});
    for (size_t i = 0; i < aiOrder.size(); i++) EXPECT_GE(aiOrder[i], 0) << i << "\n" << oResult.m_oOutput;
  }
}

TEST_F(ARendererCreateTest, AnAdapterOfOnly16BitModesGetsA16BitDisplay)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    gametest::TLogEcho oLog;
    D3D8Layer::AdapterScript oAdapter = AdapterWithModes({{640, 480}, {800, 600}}, {D3DFMT_R5G6B5});
    // A Direct3D 8 window shares the desktop's format, and this display is windowed, so the
    // desktop has to be 16 bit along with the modes.
    oAdapter.oDesktopMode.Format = D3DFMT_R5G6B5;
    UseAdapter(oAdapter);
    ARenderer* pRenderer = rendertest::CreateTask<ARenderer>();
    CHILD_CHECK(pRenderer != nullptr);
    if (!pRenderer) return 100;
    const TRenderInterface::DISPLAYPARAMS* pParams = TRenderInterface::GetSingleton()->GetCurrentDisplayParams();
    CHILD_CHECK(pParams->uiWidth == 800 && pParams->uiHeight == 600 && pParams->uiColourDepth == 16 && pParams->bWindowed);
    oLog.Stop();
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("LOG:   ColourDepth=Supports[16], Using [16]")) << oResult.m_oOutput;
}

TEST_F(ARendererCreateTest, TheDepthFormatsAreTriedD32D24X8D24S8D16D15S1)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    struct Case
    {
      std::vector<D3DFORMAT> aDepthFormats;
      TUINT32 uiExpected;  // the format index found; 5: none
    };
    // The lists are not in order of preference: D32 comes last in the first one and is still
    // chosen. The result thus depends on the renderer's order, which by index is 4, 2, 3, 0, 1,
    // and each case takes away formats to expose the next choice.
    const Case aCases[] = {
        {{D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32}, 4},
        {{D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D24S8}, 2},
        {{D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24S8}, 3},
        {{D3DFMT_D15S1, D3DFMT_D16}, 0},
        {{D3DFMT_D15S1}, 1},
        {{}, 5},
    };
    for (const Case& rCase : aCases)
    {
      D3D8Layer::AdapterScript oAdapter = D3D8Layer::DefaultAdapter();
      oAdapter.aDepthFormats = rCase.aDepthFormats;
      UseAdapter(oAdapter);
      // Made directly, without a display, because the search for a device needs only the adapters.
      // Each case makes a new interface, so the one before must be gone, as the end of the loop
      // checks.
      TRenderD3DInterface* pRenderInterface = new TRenderD3DInterface;
      pRenderInterface->Create("depth");
      ARenderer* pRenderer = new ARenderer;
      TRenderInterface::DISPLAYPARAMS oParams;
      oParams.uiWidth = 800;
      oParams.uiHeight = 600;
      oParams.uiColourDepth = 32;
      oParams.eDepthStencilFormat = 0;
      oParams.bWindowed = TTRUE;
      // Writes the format it settles on into oParams. When none fits, the last one tried (1) stays
      // there, the same value as a real find of D15S1, so only the null device tells the two
      // apart.
      TRenderAdapter::Mode::Device* pDevice = pRenderer->FindSuitableDevice(oParams, TTRUE);
      if (rCase.uiExpected == 5)
        CHILD_CHECK(pDevice == nullptr && oParams.eDepthStencilFormat == 1);
      else
        CHILD_CHECK(pDevice != nullptr && oParams.eDepthStencilFormat == rCase.uiExpected);
      // The renderer takes the render interface with it.
      pRenderer->Delete();
      CHILD_CHECK(TRenderInterface::GetSingleton() == nullptr);
    }
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
