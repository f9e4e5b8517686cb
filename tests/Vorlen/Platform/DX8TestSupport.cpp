/*
 * Sets up what the Direct3D and window tests share. The engine is started once around the whole
 * program, while each fixture resets the device layer, the pause state, the quit flag and the
 * message queue both before and after a test. The renderer fixture builds on that and takes itself
 * down in the opposite order. The record classes collect what callbacks report.
 */
#include "DX8TestSupport.h"

#include <cstdlib>

#include "support/TTempFolder.h"

namespace dx8test {

namespace {

// The window layer starts SDL's video on first use: make it the dummy driver.
const bool s_bDummyVideo = (setenv("SDL_VIDEODRIVER", "dummy", 1), true);

// One engine for the whole program, in a folder of its own.
class TEngineEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // The folder comes first, so that "Logs" is made inside it and is there when the engine
    // starts.
    m_pFolder = new testsupport::TTempFolder;
    testsupport::TTempFolder::MakeFolder("Logs");
    TUtil::VORLENParams oParams;
    oParams.szName = "dx8test";
    TUtil::VorlenCreate(oParams);
  }

  // The engine goes before the folder it runs in.
  void TearDown() override
  {
    TUtil::VorlenDestroy();
    delete m_pFolder;
  }

private:
  testsupport::TTempFolder* m_pFolder = nullptr;
};

// Registered during static initialisation, before main runs the tests; googletest takes ownership
// and deletes it.
const auto* s_pEnvironment = ::testing::AddGlobalTestEnvironment(new TEngineEnvironment);

}  // namespace

TPauseRecord::TPauseRecord()
{
  m_oListener.Connect(g_oSystemManager.GetPauseEmitter(), this, &TPauseRecord::OnPause, 0);
}

TBOOL TPauseRecord::OnPause(TPauseRecord* a_pRecord, TSystemManager*, TBOOL* a_pPaused)
{
  a_pRecord->m_aEvents.push_back(*a_pPaused);
  return TTRUE;
}

TDebugOutputRecord::TDebugOutputRecord()
{
  Win32Layer::SetDebugOutputSink(&TDebugOutputRecord::Sink, this);
}

// The sink holds a raw pointer to this object, so it must be unset before the object goes.
TDebugOutputRecord::~TDebugOutputRecord()
{
  Win32Layer::SetDebugOutputSink(nullptr, nullptr);
}

void TDebugOutputRecord::Sink(const char* a_szText, void* a_pUser)
{
  static_cast<TDebugOutputRecord*>(a_pUser)->m_oText += a_szText;
}

TRenderInterface::DISPLAYPARAMS Params(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiDepth, TUINT32 a_uiFormat, bool a_bWindowed)
{
  TRenderInterface::DISPLAYPARAMS oParams;
  oParams.uiWidth = a_uiWidth;
  oParams.uiHeight = a_uiHeight;
  oParams.uiColourDepth = a_uiDepth;
  oParams.eDepthStencilFormat = a_uiFormat;
  oParams.bWindowed = a_bWindowed;
  return oParams;
}

void TDX8Test::SetUp()
{
  D3D8Layer::ResetLayer();
  Win32Layer::ClearMessageBoxes();
  g_oSystemManager.Pause(TFALSE);
  TSystemManager::ms_bQuitted = TFALSE;
  DrainMessages();
}

void TDX8Test::TearDown()
{
  DrainMessages();
  g_oSystemManager.Pause(TFALSE);
  TSystemManager::ms_bQuitted = TFALSE;
  D3D8Layer::ResetLayer();
}

void TRendererTest::SetUp()
{
  TDX8Test::SetUp();
  m_pRenderer = new TRenderD3DInterface;
  m_pRenderer->SetAutoCreateSystemResources(TFALSE);
  ASSERT_TRUE(m_pRenderer->Create("Pastrel"));
  DrainMessages();
}

void TRendererTest::TearDown()
{
  delete m_pRenderer;
  m_pRenderer = nullptr;
  TDX8Test::TearDown();
}

bool TRendererTest::CreateDisplay(const TRenderInterface::DISPLAYPARAMS& a_rParams)
{
  bool bCreated = m_pRenderer->CreateDisplay(a_rParams);
  DrainMessages();
  // Creating the display makes device calls of its own, which would upset tests that count calls.
  D3D8Layer::ClearCalls();
  return bCreated;
}

}  // namespace dx8test
