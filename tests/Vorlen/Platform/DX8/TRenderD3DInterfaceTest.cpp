// Creation, display, failure boxes, errors and device loss of the Direct3D 8
// render interface, against the recording device.
#include <cstdio>
#include <string>
#include <vector>

#include "../DX8TestSupport.h"
#include "D3D8/DxErr8.h"
#include "Platform/DX8/TD3DAdapter.h"
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TDebugD3DTextFont.h"
#include "Render/TShader.h"
#include "Render/TTexture.h"
#include "Render/TTextureFactory.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using namespace dx8test;

namespace {

// Counts the device-loss calls the render interface makes on it.
class TLossResource : public TResource
{
  // Gives the class its runtime type, which the fixtures need because they create it through
  // CreateResource. The matching TDEFINE_CLASS lines follow the unnamed namespace.
  TDECLARE_CLASS(TLossResource, TResource)

public:
  // Reports success without doing any work, so the counters show how often the interface walked
  // over this resource.
  TBOOL TryInvalidate() override
  {
    m_iInvalidated++;
    return TTRUE;
  }
  TBOOL TryValidate() override
  {
    m_iValidated++;
    return TTRUE;
  }
  int m_iInvalidated = 0;
  int m_iValidated = 0;
};

// Unlike the resource above, this one is not created through the renderer. It is simply
// constructed, and the interface still has to reach it through its list of shaders.
class TLossShader : public TShader
{
public:
  void StartFlush() override {}
  void EndFlush() override {}
  void Render(TRenderPacket*) override {}
  TBOOL TryInvalidate() override
  {
    m_iInvalidated++;
    return TTRUE;
  }
  TBOOL TryValidate() override
  {
    m_iValidated++;
    return TTRUE;
  }
  int m_iInvalidated = 0;
  int m_iValidated = 0;
};

class TFakeTexture : public TTexture
{
  TDECLARE_CLASS(TFakeTexture, TTexture)

public:
  TUINT32 GetWidth() override { return 8; }
  TUINT32 GetHeight() override { return 8; }
  TBOOL CreateFromT2Texture(T2Texture*) override { return TFALSE; }
  TBOOL Create(const void*, TUINT32, TUINT32, TUINT32, TUINT32) override { return TTRUE; }
  TBOOL Create(const char*, TUINT32) override { return TFALSE; }
};

// Records what the render interface asks of the texture factory.
class TFakeTextureFactory : public TTextureFactory
{
  TDECLARE_CLASS(TFakeTextureFactory, TTextureFactory)

public:
  TTexture* CreateTextureFromFile(const char*, TUINT32) override { return TNULL; }
  // Copies the bytes because the caller's buffer need not outlive the call, and keeps the other
  // arguments for the test to compare.
  TTexture* CreateTextureFromMemory(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiFlags, TUINT32 a_uiWidth,
                                    TUINT32 a_uiHeight) override
  {
    const TUINT8* pBytes = static_cast<const TUINT8*>(a_pData);
    m_aData.assign(pBytes, pBytes + a_uiDataSize);
    m_uiFlags = a_uiFlags;
    m_uiWidth = a_uiWidth;
    m_uiHeight = a_uiHeight;
    // The texture is created as a resource named "Invalid" with the factory as its parent. The
    // display test looks for that name.
    return static_cast<TTexture*>(GetRenderer()->CreateResource(&TGetClass(TFakeTexture), "Invalid", this));
  }
  TTexture* CreateEx(const void*, TUINT32, TUINT32, TUINT32, TUINT32, TTEXTURERESOURCEFORMAT, TUINT32) override { return TNULL; }
  TTexture* CreateFromT2Texture(T2Texture*) override { return TNULL; }

  std::vector<TUINT8> m_aData;
  TUINT32 m_uiFlags = 0;
  TUINT32 m_uiWidth = 0;
  TUINT32 m_uiHeight = 0;
};

// These are globals because the callbacks take no argument that could carry a counter. The
// device-loss fixture sets them back to zero before each of its tests.
int s_iLostCallbacks = 0;
int s_iFoundCallbacks = 0;
TBOOL OnLostCallback()
{
  s_iLostCallbacks++;
  return TTRUE;
}
TBOOL OnFoundCallback()
{
  s_iFoundCallbacks++;
  return TTRUE;
}

// Gives the argument texts alone. Tests that also need a call's result read the records from
// FindCalls directly.
std::vector<std::string> RenderD3DInterfaceArguments(const char* a_szMethod)
{
  std::vector<std::string> aArguments;
  for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls(a_szMethod)) aArguments.push_back(rCall.oArguments);
  return aArguments;
}

void WriteSetup(const std::string& a_rText)
{
  testsupport::TTempFolder::WriteFile("Setup.ini", a_rText);
}

// Has to follow WriteSetup, or the file's texts would replace the built-in ones in later tests.
void RemoveSetup()
{
  std::remove("Setup.ini");
}

// A client rectangle starts at 0, 0, so right and bottom are the desktop's width and height.
RECT DesktopRect()
{
  RECT oRect = {0, 0, 0, 0};
  GetClientRect(GetDesktopWindow(), &oRect);
  return oRect;
}

}  // namespace

TDEFINE_CLASS(TLossResource, TResource, 0, 1)
TDEFINE_CLASS(TFakeTexture, TTexture, 0, 1)
TDEFINE_CLASS(TFakeTextureFactory, TTextureFactory, 0, 1)

// Creation

TEST_F(TDX8Test, CreationBuildsTheDatabaseAndTheWindow)
{
  TRenderD3DInterface oRenderer;
  // The constructor alone registers the interface as the current one; Create has not run yet.
  EXPECT_EQ(TRenderD3DInterface::Interface(), &oRenderer);
  EXPECT_STREQ(oRenderer.GetClass()->GetName(), "TRenderD3DInterface");
  EXPECT_TRUE(oRenderer.GetClass()->IsA(&TGetClass(TRenderInterface)));

  // Defaults before anything is created.
  const TRenderInterface::DISPLAYPARAMS* pParams = oRenderer.GetCurrentDisplayParams();
  EXPECT_EQ(pParams->uiWidth, 640u);
  EXPECT_EQ(pParams->uiHeight, 480u);
  EXPECT_EQ(pParams->uiColourDepth, 32u);
  EXPECT_TRUE(pParams->bWindowed);
  EXPECT_EQ(oRenderer.GetCurrentDevice(), nullptr);
  EXPECT_FLOAT_EQ(oRenderer.GetContrast(), 0.583012f);
  EXPECT_FLOAT_EQ(oRenderer.GetGamma(), 0.420849f);
  EXPECT_FLOAT_EQ(oRenderer.GetBrightness(), 0.5f);
  EXPECT_TRUE(oRenderer.IsColourCorrection());

  // Without a title argument the class name doubles as the window title, which is why both
  // searches below find the same window.
  ASSERT_TRUE(oRenderer.Create());
  EXPECT_TRUE(oRenderer.IsCreated());
  EXPECT_NE(oRenderer.GetDirect3D(), nullptr);
  EXPECT_EQ(oRenderer.GetAdapterList()->Count(), 1);
  EXPECT_EQ(D3D8Layer::CountCalls("Direct3DCreate8"), 1u);

  // The window carries the class name and the title.
  HWND hWnd = oRenderer.GetMSWindow()->GetHWND();
  ASSERT_NE(hWnd, nullptr);
  EXPECT_EQ(FindWindowA("TRenderD3DInterface", nullptr), hWnd);
  EXPECT_EQ(FindWindowA(nullptr, "TRenderD3DInterface"), hWnd);

  // Escape and Alt+Enter, both without a command.
  ACCEL aEntries[4] = {};
  // The buffer has room for four entries, so a result of 2 shows that there are no further
  // accelerators.
  ASSERT_EQ(CopyAcceleratorTableA(oRenderer.GetAccelTable(), aEntries, 4), 2);
  // The two entries are keyed differently. The first is a virtual key code, 27 for Escape. The
  // second lacks FVIRTKEY, so its 13 is a character code, the carriage return, combined with Alt.
  EXPECT_EQ(aEntries[0].fVirt, FVIRTKEY);
  EXPECT_EQ(aEntries[0].key, 27);
  EXPECT_EQ(aEntries[1].fVirt, FALT);
  EXPECT_EQ(aEntries[1].key, 13);
  EXPECT_EQ(aEntries[0].cmd, 0);
  EXPECT_EQ(aEntries[1].cmd, 0);

  // Destroy must undo all that Create built: the Direct3D object, the window and the accelerator
  // table.
  EXPECT_TRUE(oRenderer.Destroy());
  EXPECT_FALSE(oRenderer.IsCreated());
  EXPECT_EQ(oRenderer.GetDirect3D(), nullptr);
  EXPECT_EQ(FindWindowA("TRenderD3DInterface", nullptr), nullptr);
  EXPECT_EQ(oRenderer.GetAccelTable(), nullptr);
}

TEST_F(TDX8Test, WithoutDirect3DCreationShowsTheDeviceFailureBox)
{
  // The script has to be set before Create, which is where Direct3D is asked for.
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.bDirect3DUnavailable = true;
  D3D8Layer::SetScript(oScript);

  TRenderD3DInterface oRenderer;
  EXPECT_FALSE(oRenderer.Create("Pastrel"));
  // The base part stays created.
  EXPECT_TRUE(oRenderer.IsCreated());
  ASSERT_EQ(Win32Layer::GetMessageBoxes().size(), 1u);
  const Win32Layer::MessageBoxRecord& rBox = Win32Layer::GetMessageBoxes()[0];
  // The box has no owner because creation stops before the window is made, as the null handle at
  // the end confirms.
  EXPECT_EQ(rBox.hOwner, nullptr);
  EXPECT_EQ(rBox.uiType, MB_OK);
  EXPECT_EQ(rBox.oCaption, "Initialization failure");
  EXPECT_EQ(rBox.oText,
            "Failed to initialize Direct3D. Please ensure DirectX8.1b is installed AND DirectX8.1b drivers for your video card");
  EXPECT_EQ(oRenderer.GetMSWindow()->GetHWND(), nullptr);
}

// Display

class TRendererDisplayTest : public TRendererTest
{
};

TEST_F(TRendererDisplayTest, WindowedDisplayMakesTheDeviceAndCentresTheWindow)
{
  // The factory is registered before the display is created, because CreateDisplay makes its
  // invalid texture through it.
  TFakeTextureFactory* pFactory =
      static_cast<TFakeTextureFactory*>(m_pRenderer->CreateResource(&TGetClass(TFakeTextureFactory), "TextureFactory", TNULL));
  m_pRenderer->SetResourceExplicit(pFactory, TRenderInterface::SYSRESOURCE_TEXTUREFACTORY);

  // Forgets the calls made while the interface was created, so the lists below hold those of the
  // display alone.
  D3D8Layer::ClearCalls();
  ASSERT_TRUE(m_pRenderer->CreateDisplay(Params(800, 600, 32, 3, true)));
  EXPECT_TRUE(m_pRenderer->IsDisplayCreated());
  ASSERT_NE(Device(), nullptr);

  // The device: hardware, adapter 0, with the database's vertex processing.
  TD3DAdapter::Mode::Device* pDevice = static_cast<TD3DAdapter::Mode::Device*>(m_pRenderer->GetCurrentDevice());
  ASSERT_NE(pDevice, nullptr);
  EXPECT_EQ(pDevice->GetDeviceIndex(), 0u);
  EXPECT_EQ(pDevice->GetMode()->GetWidth(), 800u);
  const std::vector<std::string> aCreate = RenderD3DInterfaceArguments("IDirect3D8::CreateDevice");
  ASSERT_EQ(aCreate.size(), 1u);
  // The window handle follows the adapter and device type and differs from run to run. So the
  // start of the text and the behaviour flags are checked separately; 0x40 is hardware vertex
  // processing.
  EXPECT_EQ(aCreate[0].rfind("0, 1, ", 0), 0u) << aCreate[0];
  EXPECT_NE(aCreate[0].find(", 0x40"), std::string::npos) << aCreate[0];

  const D3DPRESENT_PARAMETERS& rPresent = m_pRenderer->GetPresentParams();
  EXPECT_EQ(rPresent.BackBufferWidth, 800u);
  EXPECT_EQ(rPresent.BackBufferHeight, 600u);
  EXPECT_EQ(rPresent.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(rPresent.BackBufferCount, 1u);
  EXPECT_EQ(rPresent.MultiSampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(rPresent.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(rPresent.hDeviceWindow, m_pRenderer->GetMSWindow()->GetHWND());
  EXPECT_TRUE(rPresent.Windowed);
  EXPECT_TRUE(rPresent.EnableAutoDepthStencil);
  // The fourth Params argument selects the depth-stencil format: 3 gives D24S8 here, 0 gives D16
  // in the full-screen test, and 1 asks for D15S1 in the failure test.
  EXPECT_EQ(rPresent.AutoDepthStencilFormat, D3DFMT_D24S8);
  EXPECT_EQ(rPresent.Flags, 0u);
  // Direct3D 8 requires a refresh rate of 0 and the default presentation interval for a windowed
  // device.
  EXPECT_EQ(rPresent.FullScreen_RefreshRateInHz, 0u);
  EXPECT_EQ(rPresent.FullScreen_PresentationInterval, DWORD(D3DPRESENT_INTERVAL_DEFAULT));
  EXPECT_EQ(m_pRenderer->GetBackBufferDesc().Width, 800u);
  EXPECT_EQ(m_pRenderer->GetBackBufferDesc().Height, 600u);

  // The default states, in this order.
  std::vector<std::string> aStates;
  // Both kinds of call go into one list, which keeps their order relative to each other.
  for (const D3D8Layer::Call& rCall : D3D8Layer::GetCalls())
  {
    if (rCall.oMethod == "IDirect3DDevice8::SetRenderState" || rCall.oMethod == "IDirect3DDevice8::SetTextureStageState")
      aStates.push_back(rCall.oArguments);
  }
  // Pairs are render states and triples are texture stage states of stage 0. "22, 2" is the
  // clockwise cull mode and "0, 18, 2" the linear mip filter, the two values read back after a
  // reset in the device-loss test.
  EXPECT_EQ(aStates, (std::vector<std::string>{"7, 1", "22, 2", "137, 0", "0, 17, 2", "0, 16, 2", "0, 18, 2"}));

  // Centred on the desktop, with the frame around an 800 x 600 client area.
  const RECT oDesktop = DesktopRect();
  // The position is worked out from the client size, not from the framed window. On a desktop 1024
  // wide the left edge is at (1024 - 800) / 2 = 112, and the frame adds its width beyond that.
  const LONG iX = (oDesktop.right - 800) / 2;
  const LONG iY = (oDesktop.bottom - 600) / 2;
  HWND hWnd = m_pRenderer->GetMSWindow()->GetHWND();
  RECT oWindow, oClient;
  GetWindowRect(hWnd, &oWindow);
  GetClientRect(hWnd, &oClient);
  EXPECT_EQ(oWindow.left, iX);
  EXPECT_EQ(oWindow.top, iY);
  EXPECT_EQ(oClient.right, 800);
  EXPECT_EQ(oClient.bottom, 600);
  EXPECT_TRUE(m_pRenderer->GetMSWindow()->IsWindowed());

  // The cursor in the middle; the device cursor shown.
  POINT oCursor;
  GetCursorPos(&oCursor);
  // The cursor is placed half a client size, 400 and 300, from the window's corner.
  EXPECT_EQ(oCursor.x, iX + 400);
  EXPECT_EQ(oCursor.y, iY + 300);
  EXPECT_TRUE(D3D8Layer::IsCursorVisible(Device()));

  // The invalid texture: 8 x 8 of 0xFF0F through the factory.
  EXPECT_EQ(pFactory->m_uiFlags, 0x11u);
  EXPECT_EQ(pFactory->m_uiWidth, 8u);
  EXPECT_EQ(pFactory->m_uiHeight, 8u);
  // 8 x 8 texels of 16 bits take 128 bytes. With the low byte first, 0xFF0F is stored as 0x0F and
  // then 0xFF.
  ASSERT_EQ(pFactory->m_aData.size(), 128u);
  for (size_t i = 0; i < 128; i += 2)
  {
    EXPECT_EQ(pFactory->m_aData[i], 0x0F);
    EXPECT_EQ(pFactory->m_aData[i + 1], 0xFF);
  }
  ASSERT_NE(m_pRenderer->GetInvalidTexture(), nullptr);
  EXPECT_STREQ(m_pRenderer->GetInvalidTexture()->GetName(), "Invalid");

  EXPECT_TRUE(m_pRenderer->IsColourCorrection());

  EXPECT_TRUE(m_pRenderer->DestroyDisplay());
  EXPECT_FALSE(m_pRenderer->IsDisplayCreated());
  EXPECT_EQ(Device(), nullptr);
  // The database and the chosen device stay.
  EXPECT_EQ(m_pRenderer->GetCurrentDevice(), pDevice);
}

TEST_F(TRendererDisplayTest, FullScreenDisplayTakesTheBackBufferFormatOfTheDepth)
{
  ASSERT_TRUE(CreateDisplay(Params(1024, 768, 16, 0, false)));
  const D3DPRESENT_PARAMETERS& rPresent = m_pRenderer->GetPresentParams();
  EXPECT_FALSE(rPresent.Windowed);
  // The colour depth of 16 selects R5G6B5, where the windowed test with 32 gets X8R8G8B8.
  EXPECT_EQ(rPresent.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(rPresent.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_FALSE(m_pRenderer->GetMSWindow()->IsWindowed());

  // Full screen: no centring, the window sized to the mode.
  HWND hWnd = m_pRenderer->GetMSWindow()->GetHWND();
  RECT oWindow;
  GetWindowRect(hWnd, &oWindow);
  EXPECT_EQ(oWindow.left, 0);
  EXPECT_EQ(oWindow.top, 0);
  EXPECT_EQ(oWindow.right, 1024);
  EXPECT_EQ(oWindow.bottom, 768);
}

TEST_F(TRendererDisplayTest, AWindowLargerThanTheDesktopOverhangsBothEdges)
{
  const RECT oDesktop = DesktopRect();
  // The test makes sense only on a desktop narrower than the window, so it stops here otherwise.
  ASSERT_LT(oDesktop.right, 1920);
  ASSERT_TRUE(CreateDisplay(Params(1920, 1080, 32, 0, true)));
  RECT oWindow;
  GetWindowRect(m_pRenderer->GetMSWindow()->GetHWND(), &oWindow);
  // The centring formula is not clamped: a desktop 1024 wide gives (1024 - 1920) / 2 = -448, so
  // the window sticks out equally on both sides.
  EXPECT_EQ(oWindow.left, (oDesktop.right - 1920) / 2);
  EXPECT_EQ(oWindow.top, (oDesktop.bottom - 1080) / 2);
  EXPECT_LT(oWindow.left, 0);
  EXPECT_LT(oWindow.top, 0);
}

TEST_F(TRendererDisplayTest, NoFittingDeviceShowsTheDisplayFailureBox)
{
  // Must exist before the call whose output it records.
  TDebugOutputRecord oOutput;
  // No 16-bit 800 x 600 mode with D15S1 exists.
  EXPECT_FALSE(m_pRenderer->CreateDisplay(Params(800, 600, 16, 1, false)));
  // The search fails before any device is chosen, so neither a database entry nor a Direct3D
  // device is left behind.
  EXPECT_EQ(m_pRenderer->GetCurrentDevice(), nullptr);
  EXPECT_EQ(Device(), nullptr);
  EXPECT_EQ(oOutput.m_oText, "Unable to find the passed device!\n");
  ASSERT_EQ(Win32Layer::GetMessageBoxes().size(), 1u);
  EXPECT_EQ(Win32Layer::GetMessageBoxes()[0].oCaption, "Initialization failure");
  // This is the built-in text. The next test shows entries in Setup.ini taking its place.
  EXPECT_EQ(Win32Layer::GetMessageBoxes()[0].oText, "Failed to create the display. Please run the Pastrel setup program and reconfigure");
  // The parameters are kept all the same.
  EXPECT_EQ(m_pRenderer->GetCurrentDisplayParams()->uiColourDepth, 16u);
}

TEST_F(TDX8Test, AnEmptyAdapterDatabaseFailsEveryDisplayWithTheSetupText)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // With no adapters the interface can still be created. The empty database shows up when a
  // display is asked for.
  oScript.aAdapters.clear();
  D3D8Layer::SetScript(oScript);
  // One entry replaces the caption of the failure box and the other its text.
  WriteSetup("[Setup]\r\nIDS_D3DDISPLAYERRORTITLE=Pastrel\r\nIDS_D3DDISPLAYERROR=Run the setup program.\r\n");

  {
    // The inner block ends the renderer's life before the setup file is removed.
    TRenderD3DInterface oRenderer;
    ASSERT_TRUE(oRenderer.Create("Pastrel"));
    EXPECT_EQ(oRenderer.GetAdapterList()->Count(), 0);
    EXPECT_FALSE(oRenderer.CreateDisplay(Params(640, 480, 32, 0, true)));
    ASSERT_EQ(Win32Layer::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Win32Layer::GetMessageBoxes()[0].oCaption, "Pastrel");
    EXPECT_EQ(Win32Layer::GetMessageBoxes()[0].oText, "Run the setup program.");
    // The display flag set by the first step stays: destroying it is safe.
    EXPECT_TRUE(oRenderer.IsDisplayCreated());
    EXPECT_TRUE(oRenderer.DestroyDisplay());
  }
  RemoveSetup();
}

TEST_F(TRendererDisplayTest, AFailedDeviceCreationShowsTheDeviceBoxAndPrintsTheError)
{
  TDebugOutputRecord oOutput;
  testsupport::TAssertCounter oCounter;
  // A fitting device is found this time and the failure comes from Direct3D itself, so the error
  // is printed as well as shown in a box.
  D3D8Layer::FailNext("IDirect3D8::CreateDevice", D3DERR_NOTAVAILABLE);
  EXPECT_FALSE(m_pRenderer->CreateDisplay(Params(800, 600, 32, 0, true)));
  EXPECT_EQ(Device(), nullptr);

  ASSERT_EQ(Win32Layer::GetMessageBoxes().size(), 1u);
  EXPECT_EQ(Win32Layer::GetMessageBoxes()[0].oCaption, "Initialization failure");
  const std::string oLine = std::string("> Failed to create D3D Device!: D3D Error [") + DXGetErrorString8(D3DERR_NOTAVAILABLE) +
                            "] : Description [" + DXGetErrorDescription8(D3DERR_NOTAVAILABLE) + "] !\n";
  // Comparing the whole output, not a part of it, shows that the failure is printed once.
  EXPECT_EQ(oOutput.m_oText, oLine);
  ASSERT_EQ(oCounter.Count(), 1);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "TFALSE");
  EXPECT_EQ(oCounter.Reports()[0].oMessage, oLine);

  // Frames without a device do nothing.
  EXPECT_FALSE(m_pRenderer->BeginScene());
  // Tearing down succeeds although the device was never made.
  EXPECT_TRUE(m_pRenderer->DestroyDisplay());
}

TEST_F(TDX8Test, ADisplayOnASecondAdapterLandsOnItsMonitor)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters.push_back(D3D8Layer::DefaultAdapter());
  // Only the second adapter can show 16-bit modes.
  std::vector<D3DDISPLAYMODE> aModes;
  // Adapter 0 keeps its 32-bit modes alone, so a 16-bit request has to be met by the second
  // adapter.
  for (const D3DDISPLAYMODE& rMode : oScript.aAdapters[0].aModes)
    if (rMode.Format == D3DFMT_X8R8G8B8) aModes.push_back(rMode);
  oScript.aAdapters[0].aModes = aModes;
  // Ties the second adapter to a known monitor, whose position the window is compared with below.
  oScript.aAdapters[1].hMonitor = Win32Layer::GetMonitorOfDisplay(0);
  D3D8Layer::SetScript(oScript);

  TRenderD3DInterface oRenderer;
  ASSERT_TRUE(oRenderer.Create("Pastrel"));
  ASSERT_EQ(oRenderer.GetAdapterList()->Count(), 2);
  D3D8Layer::ClearCalls();
  ASSERT_TRUE(oRenderer.CreateDisplay(Params(800, 600, 16, 0, false)));
  EXPECT_EQ(oRenderer.GetCurrentDevice()->GetMode()->GetAdapter()->GetAdapterIndex(), 1u);
  // The monitor is asked for once, and for adapter 1.
  EXPECT_EQ(RenderD3DInterfaceArguments("IDirect3D8::GetAdapterMonitor"), (std::vector<std::string>{"1"}));
  const std::vector<std::string> aCreate = RenderD3DInterfaceArguments("IDirect3D8::CreateDevice");
  ASSERT_EQ(aCreate.size(), 1u);
  EXPECT_EQ(aCreate[0].rfind("1, 1, ", 0), 0u);

  MONITORINFO oInfo = {};
  // GetMonitorInfo fails unless the size is filled in first.
  oInfo.cbSize = sizeof(oInfo);
  ASSERT_TRUE(GetMonitorInfoA(Win32Layer::GetMonitorOfDisplay(0), &oInfo));
  RECT oWindow;
  GetWindowRect(oRenderer.GetMSWindow()->GetHWND(), &oWindow);
  EXPECT_EQ(oWindow.left, oInfo.rcMonitor.left);
  EXPECT_EQ(oWindow.top, oInfo.rcMonitor.top);

  // A display on adapter 0 asks for no monitor.
  oRenderer.DestroyDisplay();
  D3D8Layer::ClearCalls();
  // A 32-bit mode exists on both adapters, and the first one in the list is taken.
  ASSERT_TRUE(oRenderer.CreateDisplay(Params(800, 600, 32, 0, false)));
  EXPECT_EQ(D3D8Layer::CountCalls("GetAdapterMonitor"), 0u);
}

TEST_F(TRendererDisplayTest, UpdateAnswersTrueUntilExit)
{
  ASSERT_TRUE(CreateDisplay(Params(640, 480, 32, 0, true)));
  EXPECT_TRUE(m_pRenderer->Update(0.016f));
  EXPECT_TRUE(m_pRenderer->Update(0.016f));
  m_pRenderer->Exit();
  EXPECT_FALSE(m_pRenderer->Update(0.016f));
  // The second call shows that the exit request is not used up by the first failing Update.
  EXPECT_FALSE(m_pRenderer->Update(0.016f));
}

TEST_F(TRendererDisplayTest, ClosingTheWindowInsideUpdateEndsTheProgram)
{
  ASSERT_TRUE(CreateDisplay(Params(640, 480, 32, 0, true)));
  // The close comes before Update, which has to notice it and answer false in the same call.
  Win32Layer::SimulateClose(m_pRenderer->GetMSWindow()->GetHWND());
  EXPECT_FALSE(m_pRenderer->Update(0.016f));
  EXPECT_TRUE(TSystemManager::Quitted());
  // The window is left to the shutdown.
  EXPECT_NE(m_pRenderer->GetMSWindow()->GetHWND(), nullptr);
}

// Device loss

class TDeviceLossTest : public TRendererTest
{
protected:
  // The counters outlive a test, so they are zeroed here. One resource is the parent of the other,
  // which shows whether the interface walks down the whole tree. They are created before any
  // display exists.
  void SetUp() override
  {
    TRendererTest::SetUp();
    s_iLostCallbacks = 0;
    s_iFoundCallbacks = 0;
    m_pResource = static_cast<TLossResource*>(m_pRenderer->CreateResource(&TGetClass(TLossResource), "Top", TNULL));
    m_pChild = static_cast<TLossResource*>(m_pRenderer->CreateResource(&TGetClass(TLossResource), "Child", m_pResource));
    m_pRenderer->SetDeviceLostCallback(&OnLostCallback);
    m_pRenderer->SetDeviceFoundCallback(&OnFoundCallback);
  }

  // Both halves must succeed even in the frame that loses the device, or in one whose reset fails.
  // Tests therefore learn of a loss from IsDeviceLost, not from these results. A failed assert
  // here leaves this helper, not the calling test.
  void Frame()
  {
    ASSERT_TRUE(m_pRenderer->BeginScene());
    ASSERT_TRUE(m_pRenderer->EndScene());
  }

  // Gives null as long as the test has not stored a debug text in m_pDebugText.
  TDebugD3DTextFont* Font() const
  {
    TDebugD3DText* pText = static_cast<TDebugD3DText*>(m_pDebugText);
    return pText ? pText->GetFont() : nullptr;
  }

  TLossResource* m_pResource = nullptr;
  TLossResource* m_pChild = nullptr;
  TLossShader m_oShader;
  TDebugText* m_pDebugText = nullptr;
};

TEST_F(TDeviceLossTest, ALostPresentInvalidatesOnceAndAResettableDeviceIsReset)
{
  ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, false)));
  m_pDebugText = m_pRenderer->CreateDebugText();
  ASSERT_NE(Font(), nullptr);
  ASSERT_NE(Font()->GetVertexBuffer(), nullptr);
  // Created after the display, so it records the pauses of the loss itself and none from the
  // set-up.
  TPauseRecord oPauses;

  // Lost at the next present; the first test still answers "lost".
  D3D8Layer::LoseDeviceOnPresent(Device(), 1);
  // EndScene finds the loss when it presents, so the whole lost path runs inside this one frame.
  Frame();
  EXPECT_TRUE(m_pRenderer->IsDeviceLost());
  EXPECT_TRUE(g_oSystemManager.IsPaused());
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{true, true}));
  EXPECT_EQ(m_pResource->m_iInvalidated, 1);
  EXPECT_EQ(m_pChild->m_iInvalidated, 1);
  EXPECT_EQ(m_oShader.m_iInvalidated, 1);
  EXPECT_EQ(s_iLostCallbacks, 1);
  // The font's default-pool objects are gone; its managed texture stays.
  EXPECT_EQ(Font()->GetVertexBuffer(), nullptr);
  EXPECT_EQ(Font()->GetDrawStateBlock(), 0u);
  EXPECT_NE(Font()->GetTexture(), nullptr);
  // A reset must wait until the device says it can be reset, so none is tried in this frame.
  EXPECT_EQ(D3D8Layer::CountCalls("Reset"), 0u);

  // Next frame: "not reset" -> reset and revalidate.
  oPauses.m_aEvents.clear();
  // The counts below should cover the recovering frame alone.
  D3D8Layer::ClearCalls();
  Frame();
  EXPECT_FALSE(m_pRenderer->IsDeviceLost());
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  ASSERT_EQ(D3D8Layer::FindCalls("Reset").size(), 1u);
  EXPECT_EQ(D3D8Layer::FindCalls("Reset")[0].hResult, S_OK);
  EXPECT_EQ(m_pResource->m_iValidated, 1);
  EXPECT_EQ(m_pChild->m_iValidated, 1);
  EXPECT_EQ(m_oShader.m_iValidated, 1);
  EXPECT_EQ(s_iFoundCallbacks, 1);
  // Still 1 from the loss: recovering must not invalidate a second time.
  EXPECT_EQ(m_pResource->m_iInvalidated, 1);
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{false, false}));
  EXPECT_NE(Font()->GetVertexBuffer(), nullptr);
  EXPECT_NE(Font()->GetDrawStateBlock(), 0u);

  // The default states are back on the reset device.
  DWORD uiValue = 0;
  // A reset puts the device's states back to Direct3D's own defaults, so the interface has to set
  // its states again afterwards.
  Device()->GetRenderState(D3DRS_CULLMODE, &uiValue);
  EXPECT_EQ(uiValue, DWORD(D3DCULL_CW));
  Device()->GetTextureStageState(0, D3DTSS_MIPFILTER, &uiValue);
  EXPECT_EQ(uiValue, DWORD(D3DTEXF_LINEAR));

  // Frames go on as before.
  const UINT uiPresents = D3D8Layer::GetPresentCount(Device());
  Frame();
  EXPECT_EQ(D3D8Layer::GetPresentCount(Device()), uiPresents + 1);
  m_pRenderer->DestroyDebugText();
}

TEST_F(TDeviceLossTest, ADeviceResettableAtItsFirstTestIsStillReset)
{
  ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, false)));
  // The font holds a default-pool buffer, which blocks a reset while alive.
  m_pDebugText = m_pRenderer->CreateDebugText();
  ASSERT_NE(Font()->GetVertexBuffer(), nullptr);

  // With 0 the device is ready for a reset at its very first test. Loss, invalidation, reset and
  // validation then all happen in the one Frame call below.
  D3D8Layer::LoseDeviceOnPresent(Device(), 0);
  Frame();
  EXPECT_FALSE(m_pRenderer->IsDeviceLost());
  EXPECT_FALSE(D3D8Layer::IsDeviceLost(Device()));
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  ASSERT_EQ(D3D8Layer::FindCalls("Reset").size(), 1u);
  // S_OK shows the order was right: the font's buffer was released before Reset, which would have
  // been refused otherwise.
  EXPECT_EQ(D3D8Layer::FindCalls("Reset")[0].hResult, S_OK);
  EXPECT_EQ(m_pResource->m_iInvalidated, 1);
  EXPECT_EQ(m_pResource->m_iValidated, 1);
  EXPECT_NE(Font()->GetVertexBuffer(), nullptr);

  const UINT uiPresents = D3D8Layer::GetPresentCount(Device());
  Frame();
  EXPECT_EQ(D3D8Layer::GetPresentCount(Device()), uiPresents + 1);
  m_pRenderer->DestroyDebugText();
}

TEST_F(TDeviceLossTest, AFailedResetStaysLostAndIsTriedAgain)
{
  ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, false)));
  // Both recorders are needed because a failed reset is printed and also raises an assert.
  TDebugOutputRecord oOutput;
  testsupport::TAssertCounter oCounter;

  D3D8Layer::LoseDeviceOnPresent(Device(), 1);
  Frame();
  ASSERT_TRUE(m_pRenderer->IsDeviceLost());

  // Spoils a single reset, so the attempt in the following frame can succeed.
  D3D8Layer::FailNext("IDirect3DDevice8::Reset", D3DERR_INVALIDCALL);
  Frame();
  EXPECT_TRUE(m_pRenderer->IsDeviceLost());
  // The system runs on while the device waits for its reset.
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  // After a failed reset nothing may be rebuilt and nobody told that the device is back.
  EXPECT_EQ(m_pResource->m_iValidated, 0);
  EXPECT_EQ(s_iFoundCallbacks, 0);
  EXPECT_NE(oOutput.m_oText.find("> D3D Reset FAILED!!!: D3D Error ["), std::string::npos);
  EXPECT_TRUE(oCounter.Saw("D3D Reset FAILED!!!"));

  Frame();
  EXPECT_FALSE(m_pRenderer->IsDeviceLost());
  // The resources were already invalidated at the loss. The second attempt goes straight to the
  // reset, so the count stays at 1.
  EXPECT_EQ(m_pResource->m_iInvalidated, 1);
  EXPECT_EQ(m_pResource->m_iValidated, 1);
  // The failed attempt is recorded as well, so one failure and one success make two.
  EXPECT_EQ(D3D8Layer::CountCalls("Reset"), 2u);
}

TEST_F(TDeviceLossTest, TwoLossesInARowInvalidateOnceAndPauseEachTime)
{
  ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, false)));
  HWND hWnd = m_pRenderer->GetMSWindow()->GetHWND();
  TPauseRecord oPauses;

  // A full-screen game losing the focus loses its device.
  SendMessageA(hWnd, WM_ACTIVATEAPP, FALSE, 0);
  // The same message again, while the device is already lost. It must add a pause but no second
  // round of invalidation or callbacks.
  SendMessageA(hWnd, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_TRUE(m_pRenderer->IsDeviceLost());
  EXPECT_EQ(m_pResource->m_iInvalidated, 1);
  EXPECT_EQ(m_oShader.m_iInvalidated, 1);
  EXPECT_EQ(s_iLostCallbacks, 1);
  // The window's pause, then the loss's own, twice, then the second loss.
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{true, true, true, true, true}));

  oPauses.m_aEvents.clear();
  // Getting the focus back resets the device while the message is handled; no frame is run in
  // between.
  SendMessageA(hWnd, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_FALSE(m_pRenderer->IsDeviceLost());
  EXPECT_EQ(m_pResource->m_iValidated, 1);
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{false, false, false}));
}

TEST_F(TDeviceLossTest, FoundWithoutALossOnlyResumes)
{
  ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, false)));
  // Paused by hand before the recorder exists, so this pause is not among the recorded events.
  g_oSystemManager.Pause(TTRUE);
  TPauseRecord oPauses;
  SendMessageA(m_pRenderer->GetMSWindow()->GetHWND(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(D3D8Layer::CountCalls("Reset"), 0u);
  EXPECT_EQ(m_pResource->m_iValidated, 0);
  EXPECT_FALSE(g_oSystemManager.IsPaused());
  // One event fewer than in the test above, where the device really had to be recovered.
  EXPECT_EQ(oPauses.m_aEvents, (std::vector<bool>{false, false}));
}

TEST_F(TDeviceLossTest, AWindowedGameKeepsItsDeviceWhenTheFocusGoes)
{
  ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, true)));
  SendMessageA(m_pRenderer->GetMSWindow()->GetHWND(), WM_ACTIVATEAPP, FALSE, 0);
  // Losing the focus pauses the game in both modes. Giving up the device as well is limited to
  // full screen.
  EXPECT_TRUE(g_oSystemManager.IsPaused());
  EXPECT_FALSE(m_pRenderer->IsDeviceLost());
  EXPECT_EQ(m_pResource->m_iInvalidated, 0);
}

TEST_F(TDeviceLossTest, RecreatingTheDisplayRevalidatesOnTheNewDevice)
{
  ASSERT_TRUE(CreateDisplay(Params(800, 600, 32, 3, true)));
  // Changing the display takes the same path as a loss: the resources are invalidated once before
  // the old device goes and validated once on the new one.
  ASSERT_TRUE(m_pRenderer->RecreateDisplay(Params(1024, 768, 32, 3, true)));
  EXPECT_NE(Device(), nullptr);
  EXPECT_FALSE(m_pRenderer->IsDeviceLost());
  EXPECT_EQ(m_pRenderer->GetPresentParams().BackBufferWidth, 1024u);
  EXPECT_EQ(m_pRenderer->GetBackBufferDesc().Width, 1024u);
  EXPECT_EQ(m_pResource->m_iInvalidated, 1);
  EXPECT_EQ(m_pResource->m_iValidated, 1);
  EXPECT_FALSE(g_oSystemManager.IsPaused());

  // A display that cannot be made leaves the interface lost and paused.
  EXPECT_FALSE(m_pRenderer->RecreateDisplay(Params(1000, 700, 32, 3, true)));
  // The old device is already gone when the new display fails, so the interface cannot fall back
  // to the 1024 x 768 display.
  EXPECT_TRUE(m_pRenderer->IsDeviceLost());
  EXPECT_TRUE(g_oSystemManager.IsPaused());
  EXPECT_EQ(Device(), nullptr);
}
