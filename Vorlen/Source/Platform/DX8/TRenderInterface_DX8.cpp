/*
 * Runs a Direct3D 8 device from creation to release. Create makes the Direct3D object, the adapter
 * database and the window; CreateDisplay then picks a device record, fills the present parameters
 * and creates the device. A frame runs from BeginScene to EndScene, where a lost device shows
 * itself in the result of Present and leads to the lost and found handlers, which invalidate and
 * revalidate resources around a Reset with the kept parameters. Colour values mark the gamma ramp
 * dirty, and the next BeginScene rebuilds it while correction is on. The static shader functions
 * reach the device through the singleton.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "D3D8/DxErr8.h"
#include "Input/TInputInterface.h"
#include "Math/TMath.h"
#include "Platform/DX8/TD3DAdapter.h"
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TRenderCaptureD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TRenderContext.h"
#include "Render/TShader.h"
#include "Render/TTextureFactory.h"
#include "Render/TViewport.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TDEFINE_CLASS(TRenderD3DInterface, TRenderInterface, 0, 1)

DWORD TRenderD3DInterface::ms_hIndexPrimitiveShader = DWORD(-1);

namespace {

const char* const kSetupFile = ".\\Setup.ini";
const char* const kSetupSection = "Setup";
constexpr DWORD kSetupTextSize = 1024;

// The invalid texture: 8 x 8 texels of 0xFF0F.
struct InvalidTextureData
{
  // Each texel takes two bytes, low byte first, so 8 * 8 * 2 fills the 128 bytes.
  InvalidTextureData()
  {
    for (TUINT32 i = 0; i < 128; i += 2)
    {
      m_aBytes[i] = 0x0F;
      m_aBytes[i + 1] = 0xFF;
    }
  }
  TUINT8 m_aBytes[128];
};

constexpr TUINT32 kInvalidTextureFlags = 0x11;

// Indexed by PRIMITIVETYPE, so the order must follow that enum. RenderIndexPrimitive rejects
// values from 6 up before it looks here.
const D3DPRIMITIVETYPE s_aPrimitiveTypes[6] = {D3DPT_POINTLIST,    D3DPT_LINELIST,     D3DPT_LINESTRIP,
                                                D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN};

// Indexed by the engine's addressing mode; SetTextureAddress checks the range against the same 4,
// which has to change along with the table.
const D3DTEXTUREADDRESS s_aAddressModes[4] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER};

TBOOL InvalidateResource(TResource* a_pResource, void*)
{
  a_pResource->TryInvalidate();
  return TTRUE;
}

TBOOL ValidateResource(TResource* a_pResource, void*)
{
  a_pResource->TryValidate();
  return TTRUE;
}

// Copies a fixed-size identifier string that may lack its terminator.
TString8 IdentifierString(const char* a_pText, size_t a_uiSize)
{
  // One byte longer than the longest identifier field, so the terminator fits even when the text
  // fills the field. a_uiSize must not exceed MAX_DEVICE_IDENTIFIER_STRING.
  char szText[MAX_DEVICE_IDENTIFIER_STRING + 1];
  const size_t uiLength = strnlen(a_pText, a_uiSize);
  memcpy(szText, a_pText, uiLength);
  szText[uiLength] = '\0';
  return TString8(szText);
}

void ShowSetupMessage(const char* a_szTitleKey, const char* a_szTitleDefault, const char* a_szTextKey, const char* a_szTextDefault)
{
  char szTitle[kSetupTextSize];
  char szText[kSetupTextSize];
  // The defaults passed in are used when the file or the key is absent, so the message appears
  // even without a setup file.
  GetPrivateProfileStringA(kSetupSection, a_szTitleKey, a_szTitleDefault, szTitle, kSetupTextSize, kSetupFile);
  GetPrivateProfileStringA(kSetupSection, a_szTextKey, a_szTextDefault, szText, kSetupTextSize, kSetupFile);
  MessageBoxA(TNULL, szText, szTitle, MB_OK);
}

}  // namespace

// Construction

TRenderD3DInterface::TRenderD3DInterface()
    : m_pDirect3D(TNULL),
      m_pDirect3DDevice(TNULL),
      m_fPixelAspectRatio(1.0f),
      m_hAccel(TNULL),
      m_pCurrentDevice(TNULL),
      m_bExited(TFALSE),
      m_fContrast(0.583012f),
      m_fBrightness(0.5f),
      m_fGamma(0.420849f),
      m_fSaturate(0.5f),
      m_bColourRampDirty(TTRUE),
      m_bCapableColourCorrection(TFALSE),
      m_bColourCorrection(TTRUE),
      m_bDeviceLost(TFALSE),
      m_fnDeviceLostCallback(TNULL),
      m_fnDeviceFoundCallback(TNULL)
{
  memset(&m_oPresentParams, 0, sizeof(m_oPresentParams));
  memset(&m_oBackBufferDesc, 0, sizeof(m_oBackBufferDesc));
  memset(&m_oGammaRamp, 0, sizeof(m_oGammaRamp));
  // These values stand until CreateDisplay replaces them with the caller's parameters.
  m_oDisplayParams.uiWidth = 640;
  m_oDisplayParams.uiHeight = 480;
  m_oDisplayParams.uiColourDepth = 32;
  m_oDisplayParams.eDepthStencilFormat = 0;
  m_oDisplayParams.bWindowed = TTRUE;
  m_oDisplayParams.bBorderless = TFALSE;
}

TRenderD3DInterface::~TRenderD3DInterface()
{
  Destroy();
}

TRenderD3DInterface* TRenderD3DInterface::Interface()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  // The singleton may be absent or of another class; the class test is what makes the cast below
  // valid.
  if (!pRenderer || !pRenderer->IsA(&TGetClass(TRenderD3DInterface))) return TNULL;
  return static_cast<TRenderD3DInterface*>(pRenderer);
}

// Creation

TBOOL TRenderD3DInterface::Create()
{
  return Create("TRenderD3DInterface");
}

TBOOL TRenderD3DInterface::Create(const char* a_szTitle)
{
  TASSERT(TFALSE == IsCreated());
  if (!TRenderInterface::Create()) return TFALSE;

  // Gives null when the installed runtime does not support the SDK version of the headers, so this
  // is where a missing or too old DirectX shows.
  m_pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  if (!m_pDirect3D)
  {
    OnInitializationFailureDevice();
    return TFALSE;
  }

  BuildAdapterDatabase();
  CreateAccelTable();

  if (!m_oWindow.Create(this, a_szTitle)) return TFALSE;

  if (IsAutoCreateSystemResources()) CreateSystemResources();
  return TTRUE;
}

TBOOL TRenderD3DInterface::Destroy()
{
  if (!IsCreated()) return TTRUE;

  // Teardown runs against creation: resources go while the device still exists, then the display,
  // then the window it presents to, and the Direct3D object last. The second flush takes care of
  // whatever DestroyAllShaderResources leaves dying.
  FlushDyingResources();
  DestroyAllShaderResources();
  FlushDyingResources();
  DestroySystemResources();
  // The debug text's font holds device objects.
  DestroyDebugText();
  if (IsDisplayCreated()) DestroyDisplay();
  m_oWindow.Destroy();
  DestroyAccelTable();
  if (m_pDirect3D)
  {
    m_pDirect3D->Release();
    m_pDirect3D = TNULL;
  }
  return TRenderInterface::Destroy();
}

void TRenderD3DInterface::BuildAdapterDatabase()
{
  // A database from an earlier creation goes first.
  m_pCurrentDevice = TNULL;
  // The current device points at a record of this database, which is why it was set to null before
  // the records are deleted.
  GetAdapterList()->DeleteAll();
  if (!m_pDirect3D) return;

  const UINT uiNumAdapters = m_pDirect3D->GetAdapterCount();
  for (UINT uiAdapter = 0; uiAdapter < uiNumAdapters; uiAdapter++)
  {
    TD3DAdapter* pAdapter = new (std::nothrow) TD3DAdapter;
    // Running out of memory ends the listing; adapters already inserted stay in the database.
    if (!pAdapter) return;
    pAdapter->SetAdapterIndex(uiAdapter);

    D3DADAPTER_IDENTIFIER8* pIdentifier = pAdapter->GetD3DIdentifier8();
    m_pDirect3D->GetAdapterIdentifier(uiAdapter, D3DENUM_NO_WHQL_LEVEL, pIdentifier);

    D3DDISPLAYMODE oDesktopMode;
    memset(&oDesktopMode, 0, sizeof(oDesktopMode));
    m_pDirect3D->GetAdapterDisplayMode(uiAdapter, &oDesktopMode);

    pAdapter->SetDriver(IdentifierString(pIdentifier->Driver, sizeof(pIdentifier->Driver)));
    pAdapter->SetDescription(IdentifierString(pIdentifier->Description, sizeof(pIdentifier->Description)));
    pAdapter->SetDriverVersionLowPart(pIdentifier->DriverVersion.LowPart);
    pAdapter->SetDriverVersionHighPart(TUINT32(pIdentifier->DriverVersion.HighPart));
    pAdapter->SetVendorId(pIdentifier->VendorId);
    pAdapter->SetDeviceId(pIdentifier->DeviceId);
    pAdapter->SetSubSysId(pIdentifier->SubSysId);
    pAdapter->SetRevision(pIdentifier->Revision);
    pAdapter->SetDeviceIdentifier(pIdentifier->DeviceIdentifier);

    pAdapter->GetMode().SetAdapter(pAdapter);
    pAdapter->GetMode().SetD3DDisplayMode(oDesktopMode);

    // Comes after the index and the desktop mode are set, so both are there for the enumeration,
    // and the adapter joins the list when it is complete.
    pAdapter->EnumerateOutputs(this);
    GetAdapterList()->InsertTail(pAdapter);
  }
}

void TRenderD3DInterface::CreateAccelTable()
{
  // Frees a table from an earlier call, whose handle would otherwise be overwritten and leak.
  DestroyAccelTable();
  // The first entry is a virtual key. The second has no FVIRTKEY, so its 13 is a character code,
  // the carriage return, combined with Alt. Both send command 0, so a handler cannot tell them
  // apart by the command.
  ACCEL aEntries[2];
  aEntries[0].fVirt = FVIRTKEY;
  aEntries[0].key = VK_ESCAPE;
  aEntries[0].cmd = 0;
  aEntries[1].fVirt = FALT;
  aEntries[1].key = 13;
  aEntries[1].cmd = 0;
  m_hAccel = CreateAcceleratorTableA(aEntries, 2);
}

void TRenderD3DInterface::DestroyAccelTable()
{
  if (m_hAccel)
  {
    DestroyAcceleratorTable(m_hAccel);
    m_hAccel = TNULL;
  }
}

// Display

TBOOL TRenderD3DInterface::CreateDisplay(const DISPLAYPARAMS& a_rParams)
{
  if (!TRenderInterface::CreateDisplay())
  {
    OnInitializationFailureDisplay();
    return TFALSE;
  }

  // The parameters are stored even when no device matches them. From here on the device record
  // supplies the adapter, the mode and the creation flags.
  m_pCurrentDevice = FindDevice(a_rParams);
  m_oDisplayParams = a_rParams;
  if (!m_pCurrentDevice)
  {
    OnInitializationFailureDisplay();
    return TFALSE;
  }

  // These casts rely on the database holding TD3DAdapter records, which is what
  // BuildAdapterDatabase puts there.
  TD3DAdapter::Mode::Device* pDevice = static_cast<TD3DAdapter::Mode::Device*>(m_pCurrentDevice);
  TD3DAdapter::Mode* pMode = static_cast<TD3DAdapter::Mode*>(pDevice->GetMode());
  TRenderAdapter* pAdapter = pMode->GetAdapter();
  const UINT uiAdapter = pAdapter->GetAdapterIndex();

  // Windowed displays are centred on the desktop; a very wide desktop is
  // taken to span two monitors and the first one is used.
  RECT oDesktop = {0, 0, 0, 0};
  GetClientRect(GetDesktopWindow(), &oDesktop);
  TINT32 iDesktopWidth = TINT32(oDesktop.right - oDesktop.left);
  const TINT32 iDesktopHeight = TINT32(oDesktop.bottom - oDesktop.top);
  // A desktop 3200 wide counts as 1600, so a 640 wide mode starts at (1600 - 640) / 2 = 480. One
  // of 1920 is not halved and gives 640.
  if (iDesktopWidth > 2000) iDesktopWidth /= 2;

  TINT32 iOffsetX = 0;
  TINT32 iOffsetY = 0;
  if (a_rParams.bWindowed)
  {
    iOffsetX = (iDesktopWidth - TINT32(pMode->GetWidth())) / 2;
    iOffsetY = (iDesktopHeight - TINT32(pMode->GetHeight())) / 2;
  }

  // Kept in a member because OnD3DDeviceFound resets the device with the same parameters, and
  // texture format checks read the back buffer format from it.
  memset(&m_oPresentParams, 0, sizeof(m_oPresentParams));
  m_oPresentParams.BackBufferWidth = a_rParams.uiWidth;
  m_oPresentParams.BackBufferHeight = a_rParams.uiHeight;
  m_oPresentParams.BackBufferCount = 1;
  m_oPresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
  m_oPresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
  m_oPresentParams.hDeviceWindow = m_oWindow.GetHWND();
  m_oPresentParams.Windowed = a_rParams.bWindowed ? TRUE : FALSE;
  m_oPresentParams.EnableAutoDepthStencil = TRUE;
  // An index beyond the table becomes D3DFMT_UNKNOWN instead of a read past its end.
  m_oPresentParams.AutoDepthStencilFormat = a_rParams.eDepthStencilFormat < TD3DAdapter::NUM_DEPTHSTENCILFORMATS
                                                ? TD3DAdapter::ms_aDepthStencilFormats[a_rParams.eDepthStencilFormat]
                                                : D3DFMT_UNKNOWN;
  // In a window Direct3D 8 ties the back buffer to the display's format, so the requested colour
  // depth counts for full screen alone.
  m_oPresentParams.BackBufferFormat =
      a_rParams.bWindowed ? pMode->GetD3DDisplayMode().Format : pMode->GetBackBufferFormat(a_rParams.uiColourDepth);
  m_oPresentParams.FullScreen_RefreshRateInHz = 0;
  m_oPresentParams.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

  const D3DDEVTYPE eDeviceType = TD3DAdapter::ms_aDeviceTypes[pDevice->GetDeviceIndex() ? 1 : 0];
  const HRESULT hResult = m_pDirect3D->CreateDevice(uiAdapter, eDeviceType, m_oWindow.GetHWND(), pDevice->GetCreationFlags(),
                                                    &m_oPresentParams, &m_pDirect3DDevice);
  if (FAILED(hResult))
  {
    // The null pointer is what the other methods test to find out that there is no device.
    m_pDirect3DDevice = TNULL;
    OnInitializationFailureDevice();
    PrintError(hResult, "Failed to create D3D Device!");
    return TFALSE;
  }

  SetDeviceDefaultStates();

  if (a_rParams.bWindowed)
    m_oWindow.SetWindowed();
  else
    m_oWindow.SetFullscreen();

  // The offsets so far are relative to the corner of one monitor. For a further adapter its
  // monitor's place on the desktop is added: with a left edge at 1920, an offset of 480 becomes
  // 2400.
  if (uiAdapter != 0)
  {
    MONITORINFO oInfo;
    memset(&oInfo, 0, sizeof(oInfo));
    oInfo.cbSize = sizeof(MONITORINFO);
    if (GetMonitorInfoA(m_pDirect3D->GetAdapterMonitor(uiAdapter), &oInfo))
    {
      iOffsetX += oInfo.rcMonitor.left;
      iOffsetY += oInfo.rcMonitor.top;
    }
  }

  m_oWindow.SetPosition(iOffsetX, iOffsetY, TINT32(a_rParams.uiWidth), TINT32(a_rParams.uiHeight));

  IDirect3DSurface8* pBackBuffer = TNULL;
  // BeginScene takes the size of its viewport from this description. GetBackBuffer adds a
  // reference, so the surface must be released, or a later Reset would fail.
  if (SUCCEEDED(m_pDirect3DDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer)) && pBackBuffer)
  {
    pBackBuffer->GetDesc(&m_oBackBufferDesc);
    pBackBuffer->Release();
  }

  if (!TMSWindow::IsBackgroundMode())
    SetCursorPos(iOffsetX + TINT32(a_rParams.uiWidth / 2), iOffsetY + TINT32(a_rParams.uiHeight / 2));
  m_pDirect3DDevice->ShowCursor(TRUE);

  TResource* pFactory = GetSystemResource(SYSRESOURCE_TEXTUREFACTORY);
  // Without a texture factory among the system resources, no invalid texture is set and the
  // display is still created.
  if (pFactory && pFactory->IsA(&TGetClass(TTextureFactory)))
  {
    static const InvalidTextureData s_oInvalidTexture;
    SetInvalidTexture(static_cast<TTextureFactory*>(pFactory)->CreateTextureFromMemory(
        s_oInvalidTexture.m_aBytes, sizeof(s_oInvalidTexture.m_aBytes), kInvalidTextureFlags, 8, 8));
  }

  // Made anew for each device: this replaces an earlier choice, including a forced one, and ends
  // up off when the device has no full-screen gamma ramp.
  EnableColourCorrection(TTRUE);
  return TTRUE;
}

TBOOL TRenderD3DInterface::DestroyDisplay()
{
  TASSERT(IsDisplayCreated());
  // Flushed while the device still exists, since dying resources may hold objects made by it.
  FlushDyingResources();
  if (!IsDisplayCreated()) return TTRUE;

  if (m_pDirect3DDevice)
  {
    m_pDirect3DDevice->Release();
    m_pDirect3DDevice = TNULL;
    // The shader belonged to that device.
    ms_hIndexPrimitiveShader = DWORD(-1);
  }
  return TRenderInterface::DestroyDisplay();
}

TBOOL TRenderD3DInterface::RecreateDisplay(const DISPLAYPARAMS& a_rParams)
{
  if (!IsCreated() || !IsDisplayCreated()) return TFALSE;
  // Taking the loss path first invalidates resources and shaders before their device is released.
  // It also sets the loss mark, without which OnD3DDeviceFound would skip the Reset and the
  // revalidation on the new device. A failed CreateDisplay returns with that mark still set.
  OnD3DDeviceLost();
  DestroyDisplay();
  if (!CreateDisplay(a_rParams)) return TFALSE;
  OnD3DDeviceFound();
  return TTRUE;
}

void TRenderD3DInterface::SetDeviceDefaultStates()
{
  // Needed after creation and again after every successful Reset, because Reset returns the device
  // to Direct3D's own defaults.
  if (!m_pDirect3DDevice) return;
  m_pDirect3DDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  // The opposite of Direct3D's default: clockwise triangles are dropped, so visible faces wind
  // counter-clockwise.
  m_pDirect3DDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  // Direct3D starts with lighting on, while the vertices of RenderIndexPrimitive carry a finished
  // colour and no normal.
  m_pDirect3DDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDirect3DDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  m_pDirect3DDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  m_pDirect3DDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
}

TBOOL TRenderD3DInterface::Update(TFLOAT a_fDeltaTime)
{
  TRenderInterface::Update(a_fDeltaTime);
  m_oWindow.Update();
  // Read after the window update, so an Exit called during it already counts in this call.
  return !m_bExited;
}

// Device loss

void TRenderD3DInterface::ResetInputDevices()
{
  TInputInterface* pInput = TInputInterface::GetSingleton();
  if (!pInput) return;
  pInput->UnacquireAll();
  pInput->FlushAll();
  pInput->StopAllRepeats();
}

void TRenderD3DInterface::OnD3DDeviceLost()
{
  g_oSystemManager.Pause(TTRUE);
  ResetInputDevices();
  // EndScene may come here in every frame while the device stays lost. The pause and the input
  // reset are repeated; the invalidation below runs once per loss.
  if (m_bDeviceLost) return;
  m_bDeviceLost = TTRUE;

  // Reset fails while objects in the default memory pool are alive, so resources, the debug text
  // and the shaders all get their notice here. The callback then gives the program its turn.
  TResource::Recurse(InvalidateResource, GetFirstResource(), TTRUE, TNULL);
  if (TDebugText* pText = GetDebugText()) static_cast<TDebugD3DText*>(pText)->OnDeviceLost();
  for (TShader* pShader = TShader::sm_oShaderList.GetRoot(); pShader; pShader = pShader->GetNextShader()) pShader->TryInvalidate();
  if (m_fnDeviceLostCallback) m_fnDeviceLostCallback();

  FlushDyingResources();
  g_oSystemManager.Pause(TTRUE);
}

void TRenderD3DInterface::OnD3DDeviceFound()
{
  // Without a recorded loss there is nothing to reset or revalidate, and the call just clears the
  // input and resumes the system.
  if (m_bDeviceLost && m_pDirect3DDevice)
  {
    const HRESULT hResult = m_pDirect3DDevice->Reset(&m_oPresentParams);
    if (FAILED(hResult)) PrintError(hResult, "D3D Reset FAILED!!!");

    // After a failed Reset the loss mark stays set, so the next call tries the Reset again without
    // a second round of invalidation.
    if (hResult == S_OK)
    {
      TResource::Recurse(ValidateResource, GetFirstResource(), TTRUE, TNULL);
      if (TDebugText* pText = GetDebugText()) static_cast<TDebugD3DText*>(pText)->OnDeviceReset();
      for (TShader* pShader = TShader::sm_oShaderList.GetRoot(); pShader; pShader = pShader->GetNextShader()) pShader->TryValidate();
      if (m_fnDeviceFoundCallback) m_fnDeviceFoundCallback();
      // Set after the validations and the callback, so these defaults win over filter, culling or
      // depth states changed by them.
      SetDeviceDefaultStates();
      g_oSystemManager.Pause(TFALSE);
      m_bDeviceLost = TFALSE;
    }
  }

  ResetInputDevices();
  g_oSystemManager.Pause(TFALSE);
}

// Failure reports

void TRenderD3DInterface::OnInitializationFailureDevice()
{
  ShowSetupMessage("IDS_D3DDEVICEERRORTITLE", "Initialization failure", "IDS_D3DDEVICEERROR",
                   "Failed to initialize Direct3D. Please ensure DirectX8.1b is installed AND DirectX8.1b drivers for your video card");
}

void TRenderD3DInterface::OnInitializationFailureDisplay()
{
  ShowSetupMessage("IDS_D3DDISPLAYERRORTITLE", "Initialization failure", "IDS_D3DDISPLAYERROR",
                   "Failed to create the display. Please run the Pastrel setup program and reconfigure");
}

void TRenderD3DInterface::PrintError(TINT32 a_iError, const char* a_szMessage)
{
  char szText[1024];
  // A null message is replaced because %s must not be given one. Text beyond 1023 characters is
  // cut, and the result is still terminated.
  snprintf(szText, sizeof(szText), "> %s: D3D Error [%s] : Description [%s] !\n", a_szMessage ? a_szMessage : "D3D Error",
           GetErrorString(a_iError), GetErrorDescription(a_iError));
  OutputDebugStringA(szText);
  TASSERT_MSG(TFALSE, szText);
}

const char* TRenderD3DInterface::GetErrorString(TINT32 a_iError)
{
  return DXGetErrorString8(HRESULT(a_iError));
}

const char* TRenderD3DInterface::GetErrorDescription(TINT32 a_iError)
{
  return DXGetErrorDescription8(HRESULT(a_iError));
}

// Frame

TBOOL TRenderD3DInterface::BeginScene()
{
  TASSERT(!IsInScene());
  // When the base class declines the scene the answer is still true and nothing is begun; false
  // means that the device is missing or refused. To learn whether a scene is open, ask IsInScene.
  if (TRenderInterface::BeginScene())
  {
    if (!m_pDirect3DDevice || FAILED(m_pDirect3DDevice->BeginScene())) return TFALSE;

    // The device keeps the rectangle that BeginViewportSKU set last, so each frame starts again
    // with the whole back buffer.
    D3DVIEWPORT8 oViewport;
    oViewport.X = 0;
    oViewport.Y = 0;
    oViewport.Width = m_oBackBufferDesc.Width;
    oViewport.Height = m_oBackBufferDesc.Height;
    oViewport.MinZ = 0.0f;
    oViewport.MaxZ = 1.0f;
    m_pDirect3DDevice->SetViewport(&oViewport);

    UpdateColourSettings();

    // Marked before the event is thrown, so listeners already see an open scene.
    SetInScene(TTRUE);
    GetBeginSceneEmitter().Throw(TNULL);
  }
  return TTRUE;
}

TBOOL TRenderD3DInterface::EndScene()
{
  TASSERT(IsInScene());
  if (!IsInScene()) return TTRUE;

  // Thrown while the device scene is still open, so listeners can still draw into this frame.
  GetEndSceneEmitter().Throw(TNULL);

  if (!m_pDirect3DDevice || FAILED(m_pDirect3DDevice->EndScene())) return TFALSE;

  // Has to stay ahead of Present: with the discard swap effect the back buffer's contents are
  // undefined once it has been presented.
  TRenderCaptureD3D::ProcessPendingCapture(m_pDirect3DDevice);

  if (m_pDirect3DDevice->Present(TNULL, TNULL, TNULL, TNULL) == D3DERR_DEVICELOST)
  {
    // Tells a device that is still lost, for which one can only wait, from one that is ready for
    // Reset. While it stays lost, later frames come through here again.
    const HRESULT hCooperation = m_pDirect3DDevice->TestCooperativeLevel();
    if (hCooperation == D3DERR_DEVICELOST)
    {
      OnD3DDeviceLost();
    }
    else if (hCooperation == D3DERR_DEVICENOTRESET)
    {
      // A device that is already resettable at its first test was never
      // taken through the loss: its resources must be released before the
      // reset can succeed.
      if (!m_bDeviceLost) OnD3DDeviceLost();
      OnD3DDeviceFound();
    }
  }

  SetInScene(TFALSE);
  return TTRUE;
}

void TRenderD3DInterface::BeginEndSceneHAL()
{
  if (m_pDirect3DDevice && m_pDirect3DDevice->BeginScene() == S_OK) m_pDirect3DDevice->EndScene();
}

// States

void TRenderD3DInterface::SetTextureAddress(TINT32 a_iStage, ADDRESSINGMODE a_eAddressing, TEXCOORD a_eTextureCoordinate)
{
  // The unsigned cast turns negative values into large ones, so one comparison guards both ends of
  // the table.
  if (TUINT32(a_eAddressing) >= 4)
  {
    TUtil::Log(TUtil::LogType_Error, "TRenderD3DInterface::SetTextureAddress: Invalid addressing mode specified!\n");
    return;
  }
  if (!m_pDirect3DDevice) return;

  const DWORD uiMode = s_aAddressModes[a_eAddressing];
  if (a_eTextureCoordinate == TEXCOORD_U)
  {
    m_pDirect3DDevice->SetTextureStageState(DWORD(a_iStage), D3DTSS_ADDRESSU, uiMode);
  }
  else if (a_eTextureCoordinate == TEXCOORD_V)
  {
    m_pDirect3DDevice->SetTextureStageState(DWORD(a_iStage), D3DTSS_ADDRESSV, uiMode);
  }
  else
  {
    TASSERT(a_eTextureCoordinate == TEXCOORD_UV);
    m_pDirect3DDevice->SetTextureStageState(DWORD(a_iStage), D3DTSS_ADDRESSU, uiMode);
    m_pDirect3DDevice->SetTextureStageState(DWORD(a_iStage), D3DTSS_ADDRESSV, uiMode);
  }
}

void TRenderD3DInterface::ClearRegion(TINT32, TINT32, TINT32, TINT32, TUINT8 a_uiFlags, TUINT8 a_uiRed, TUINT8 a_uiGreen, TUINT8 a_uiBlue,
                                      TFLOAT a_fDepth, TUINT32 a_uiStencil)
{
  if (!m_pDirect3DDevice) return;

  DWORD uiFlags = 0;
  if (a_uiFlags & CLEARFLAGS_TARGET) uiFlags |= D3DCLEAR_TARGET;
  if (a_uiFlags & CLEARFLAGS_DEPTH)
  {
    uiFlags |= D3DCLEAR_ZBUFFER;
    // Clear accepts depths from 0 to 1. The parameter is clipped in place, and the clipped value
    // is what reaches the call below.
    TMath::Clip(a_fDepth, 0.0f, 1.0f);
  }
  if (a_uiFlags & CLEARFLAGS_STENCIL) uiFlags |= D3DCLEAR_STENCIL;

  // A count of 0 with no rectangles means the whole viewport currently set on the device.
  m_pDirect3DDevice->Clear(0, TNULL, uiFlags, D3DCOLOR_ARGB(0xFF, a_uiRed, a_uiGreen, a_uiBlue), a_fDepth, a_uiStencil);
}

// Order tables and shaders

void TRenderD3DInterface::RegisterOrderTable(TOrderTable* a_pOrderTable)
{
  m_oOrderTables.Insert(a_pOrderTable);
}

namespace {

// Truncated towards zero and taken as unsigned, as the device wants it.
DWORD TruncateViewportValue(TFLOAT a_fValue)
{
  // NaN and infinity have no integer value and become 0. The step through 64 bits keeps negative
  // input defined: -1.5 truncates to -1 and wraps to 4294967295, where a direct cast to unsigned
  // would be undefined.
  if (!std::isfinite(a_fValue)) return 0;
  return DWORD(TINT64(a_fValue));
}

}  // namespace

void TRenderD3DInterface::BeginViewportSKU(TViewport* a_pViewport)
{
  TRenderContext* pContext = a_pViewport ? a_pViewport->GetRenderContext() : TNULL;
  if (!pContext) return;

  const TRenderContext::VIEWPORTPARAMS& rParams = pContext->GetViewportParameters();
  D3DVIEWPORT8 oViewport;
  oViewport.X = TruncateViewportValue(rParams.fX);
  oViewport.Y = TruncateViewportValue(rParams.fY);
  oViewport.Width = TruncateViewportValue(rParams.fWidth);
  oViewport.Height = TruncateViewportValue(rParams.fHeight);
  // The viewport's own depth range does not reach the device.
  oViewport.MinZ = 0.0f;
  oViewport.MaxZ = 1.0f;
  // Must come before the clear, because ClearRegion ignores the rectangle it is given and is
  // bounded by this viewport alone.
  if (m_pDirect3DDevice) m_pDirect3DDevice->SetViewport(&oViewport);

  TUINT8 uiFlags = 0;
  if (a_pViewport->IsDepthClearAllowed()) uiFlags |= CLEARFLAGS_DEPTH;
  if (a_pViewport->IsBackgroundClearAllowed()) uiFlags |= CLEARFLAGS_TARGET;
  if (uiFlags == 0) return;
  TUINT8 uiRed, uiGreen, uiBlue, uiAlpha;
  a_pViewport->GetBackgroundColor(uiRed, uiGreen, uiBlue, uiAlpha);
  // Depth 1.0 is the far end of the range set above. The background's alpha is fetched but not
  // passed on; ClearRegion uses 0xFF.
  ClearRegion(TINT32(oViewport.X), TINT32(oViewport.Y), TINT32(oViewport.Width), TINT32(oViewport.Height), uiFlags, uiRed, uiGreen,
              uiBlue, 1.0f, 0);
}

void TRenderD3DInterface::FlushOrderTables()
{
  TASSERT(TTRUE == IsInScene());
  // Registration sorts by priority, so the tables flush in that order. The next table is looked up
  // after Flush returns, so a table must not unregister or delete itself in its own Flush.
  for (TOrderTable* pTable = m_oOrderTables.Begin(); pTable != m_oOrderTables.End(); pTable = t_OrderTables::Next(pTable))
    pTable->Flush();
}

void TRenderD3DInterface::FlushShaders()
{
  // Tables go first, so whatever their flush queues on a shader is still flushed by the loop
  // below.
  if (TRenderD3DInterface* pRenderer = Interface()) pRenderer->FlushOrderTables();
  for (TShader* pShader = TShader::sm_oShaderList.GetRoot(); pShader; pShader = pShader->GetNextShader()) pShader->Flush();
}

void TRenderD3DInterface::RenderIndexPrimitive(TINT32 a_iPrimitiveType, TINT32 a_iNumVertices, TINT32 a_iNumPrimitives,
                                               TINT32 a_iIndices, TINT32 a_iVertices, TINT32 a_iStride)
{
  // Going through TUINT32 keeps an address above 0x7FFFFFFF from being sign-extended where
  // pointers are wider. Both arrays must lie in the lowest 4 GB.
  RenderIndexPrimitive(a_iPrimitiveType, a_iNumVertices, a_iNumPrimitives,
                       reinterpret_cast<const TUINT16*>(uintptr_t(TUINT32(a_iIndices))),
                       reinterpret_cast<const void*>(uintptr_t(TUINT32(a_iVertices))), a_iStride);
}

void TRenderD3DInterface::RenderIndexPrimitive(TINT32 a_iPrimitiveType, TINT32 a_iNumVertices, TINT32 a_iNumPrimitives,
                                               const TUINT16* a_pIndices, const void* a_pVertices, TINT32 a_iStride)
{
  if (!m_pDirect3DDevice || TUINT32(a_iPrimitiveType) >= 6) return;

  // Made on first use and shared through the static handle until DestroyDisplay sets it back to
  // -1.
  if (ms_hIndexPrimitiveShader == DWORD(-1))
  {
    // The position takes 12 bytes and the colour 4, so a vertex fills 16 bytes; a larger stride
    // skips what follows.
    static const DWORD s_aDeclaration[] = {
        D3DVSD_STREAM(0),
        D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
        D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
        D3DVSD_END(),
    };
    const DWORD uiUsage =
        (m_pCurrentDevice && m_pCurrentDevice->SupportsHardwareTransformations()) ? 0 : DWORD(D3DUSAGE_SOFTWAREPROCESSING);
    DWORD hShader = DWORD(-1);
    // With no shader function the handle just describes the vertex layout for the fixed-function
    // pipeline, which is why the transforms set below take effect.
    if (FAILED(m_pDirect3DDevice->CreateVertexShader(s_aDeclaration, TNULL, &hShader, uiUsage))) hShader = DWORD(-1);
    ms_hIndexPrimitiveShader = hShader;
    // Tried again on the next call.
    if (ms_hIndexPrimitiveShader == DWORD(-1)) return;
  }

  // The view is the identity; projection and world come from the current
  // context.
  D3DMATRIX oIdentity;
  memset(&oIdentity, 0, sizeof(oIdentity));
  oIdentity._11 = oIdentity._22 = oIdentity._33 = oIdentity._44 = 1.0f;
  m_pDirect3DDevice->SetTransform(D3DTS_VIEW, &oIdentity);
  SetIndexPrimitiveTransforms();

  m_pDirect3DDevice->SetVertexShader(ms_hIndexPrimitiveShader);
  // Direct3D leaves stream 0 and the index buffer unset after this call, so code that draws from
  // buffers afterwards must bind them again. The stride is cut to its low 16 bits.
  m_pDirect3DDevice->DrawIndexedPrimitiveUP(s_aPrimitiveTypes[a_iPrimitiveType], 0, UINT(a_iNumVertices), UINT(a_iNumPrimitives),
                                            a_pIndices, D3DFMT_INDEX16, a_pVertices, UINT(TUINT16(a_iStride)));
}

// Texture formats

TBOOL TRenderD3DInterface::IsTextureFormatSupportedImpl(D3DFORMAT a_eFormat)
{
  // The answer depends on the back buffer format as well as on the adapter, so it has a meaning
  // once CreateDisplay has chosen both.
  if (!m_pDirect3D || !m_pCurrentDevice) return TFALSE;
  const UINT uiAdapter = m_pCurrentDevice->GetMode()->GetAdapter()->GetAdapterIndex();
  const D3DDEVTYPE eType = TD3DAdapter::ms_aDeviceTypes[m_pCurrentDevice->GetDeviceIndex() ? 1 : 0];
  return SUCCEEDED(
      m_pDirect3D->CheckDeviceFormat(uiAdapter, eType, m_oPresentParams.BackBufferFormat, 0, D3DRTYPE_TEXTURE, a_eFormat));
}

TBOOL TRenderD3DInterface::IsTextureFormatSupported(TTEXTURERESOURCEFORMAT a_eFormat)
{
  switch (a_eFormat)
  {
    case TTEXTURERESOURCEFORMAT_R8G8B8A8: return IsTextureFormatSupportedImpl(D3DFMT_A8R8G8B8);
    case TTEXTURERESOURCEFORMAT_R8G8B8: return IsTextureFormatSupportedImpl(D3DFMT_X8R8G8B8);
    case TTEXTURERESOURCEFORMAT_R5G5B5A1: return IsTextureFormatSupportedImpl(D3DFMT_A1R5G5B5);
    // Answered without asking the device, so true says nothing about the pixel format inside a
    // particular file.
    case TTEXTURERESOURCEFORMAT_DDS: return TTRUE;
    default: return TFALSE;
  }
}

TBOOL TRenderD3DInterface::Supports32BitTextures()
{
  return IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R8G8B8A8) && IsTextureFormatSupported(TTEXTURERESOURCEFORMAT_R8G8B8);
}

TBOOL TRenderD3DInterface::SetPixelAspectRatio(TFLOAT a_fRatio)
{
  m_fPixelAspectRatio = a_fRatio;
  return TTRUE;
}

// Colour correction

void TRenderD3DInterface::SetContrast(TFLOAT a_fContrast)
{
  TMath::Clip(a_fContrast, 0.0f, 1.0f);
  m_fContrast = a_fContrast;
  // Setting a value just marks the ramp. The curve is rebuilt and sent at the next BeginScene with
  // correction on, however many values changed in between.
  m_bColourRampDirty = TTRUE;
}

void TRenderD3DInterface::SetBrightness(TFLOAT a_fBrightness)
{
  TMath::Clip(a_fBrightness, 0.0f, 1.0f);
  m_fBrightness = a_fBrightness;
  m_bColourRampDirty = TTRUE;
}

void TRenderD3DInterface::SetGamma(TFLOAT a_fGamma)
{
  TMath::Clip(a_fGamma, 0.0f, 1.0f);
  m_fGamma = a_fGamma;
  m_bColourRampDirty = TTRUE;
}

void TRenderD3DInterface::SetSaturate(TFLOAT a_fSaturate)
{
  TMath::Clip(a_fSaturate, 0.0f, 1.0f);
  m_fSaturate = a_fSaturate;
  m_bColourRampDirty = TTRUE;
}

TBOOL TRenderD3DInterface::IsCapableColourCorrection()
{
  D3DCAPS8 oCaps;
  memset(&oCaps, 0, sizeof(oCaps));
  m_bCapableColourCorrection =
      m_pDirect3DDevice && SUCCEEDED(m_pDirect3DDevice->GetDeviceCaps(&oCaps)) && (oCaps.Caps2 & D3DCAPS2_FULLSCREENGAMMA) != 0;
  return m_bCapableColourCorrection;
}

void TRenderD3DInterface::EnableColourCorrection(TBOOL a_bEnable)
{
  // Switching off short-circuits and does not query the device.
  m_bColourCorrection = a_bEnable && IsCapableColourCorrection();
}

void TRenderD3DInterface::ForceEnableColourCorrection(TBOOL a_bEnable)
{
  // Skips the capability test, so UpdateColourSettings will send the ramp even to a device that
  // does not report support for it.
  m_bColourCorrection = a_bEnable;
}

void TRenderD3DInterface::UpdateColourSettings()
{
  if (!IsColourCorrection()) return;
  GetCurrentColourRamp();
  // D3DSGR_NO_CALIBRATION sends the ramp as computed, without a correction for the monitor. The
  // call is made each frame even if the ramp has not changed.
  if (m_pDirect3DDevice) m_pDirect3DDevice->SetGammaRamp(D3DSGR_NO_CALIBRATION, &m_oGammaRamp);
}

namespace {

TFLOAT Bias(TFLOAT a_fBias, TFLOAT a_fT)
{
  // The exponent log(bias) / log(0.5) makes the curve pass through the bias at 0.5: a bias of 0.25
  // gives exponent 2, and 0.5 squared is 0.25. For a bias strictly between 0 and 1, the ends 0 and
  // 1 stay in place.
  static const TFLOAT s_fOneOverLogHalf = 1.0f / logf(0.5f);
  return powf(a_fT, logf(a_fBias) * s_fOneOverLogHalf);
}

TFLOAT Gain(TFLOAT a_fGain, TFLOAT a_fX)
{
  // Two mirrored Bias halves meet at 0.5 and form an S curve for gains above 0.5. With a gain of
  // 0.75, 0.25 is doubled to 0.5, biased to 0.25 and halved to 0.125, while 0.75 comes out as 1 -
  // 0.125 = 0.875.
  if (a_fX < 0.5f) return Bias(1.0f - a_fGain, a_fX + a_fX) * 0.5f;
  return 1.0f - Bias(1.0f - a_fGain, 2.0f - (a_fX + a_fX)) * 0.5f;
}

}  // namespace

void TRenderD3DInterface::GetCurrentColourRamp()
{
  if (!m_bColourRampDirty) return;
  m_bColourRampDirty = TFALSE;

  // Gamma, contrast and brightness are applied in this order, and 0.5 leaves the curve unchanged
  // in each step. Reordering them changes the result, as the power curves are not linear.
  const TFLOAT fGamma = m_fGamma;
  const TFLOAT fContrast = m_fContrast;
  const TFLOAT fBrightness = m_fBrightness;

  // The three channels are the same curve.
  TFLOAT afValues[256];
  for (TUINT32 i = 0; i < 256; i++) afValues[i] = TFLOAT(i) * 0.003921569f;

  if (fGamma > 0.5f)
  {
    // Settings from 0.5 to 1 run the exponent from 1 down to 1/6, which lifts the middle tones. A
    // gamma of 0.75 gives fT 0.5 and 1 / (0.5 + 3) = 0.286.
    const TFLOAT fT = (fGamma - 0.5f) + (fGamma - 0.5f);
    const TFLOAT fExponent = 1.0f / ((1.0f - fT) + 6.0f * fT);
    for (TFLOAT& rfValue : afValues) rfValue = powf(rfValue, fExponent);
  }
  else if (fGamma < 0.5f)
  {
    // Settings from 0.5 to 0 run the exponent from 1 up to 2, which darkens the middle tones. The
    // initial 0.420849 gives fT 0.158 and an exponent of about 1.086.
    const TFLOAT fT = (fGamma - 0.5f) * -2.0f;
    const TFLOAT fExponent = 1.0f / ((1.0f - fT) + 0.5f * fT);
    for (TFLOAT& rfValue : afValues) rfValue = powf(rfValue, fExponent);
  }

  if (fContrast < 0.5f)
  {
    // Scales the distance from middle grey by twice the contrast: 0.25 squeezes the range to 0.25
    // to 0.75, and 0 makes every entry 0.5.
    for (TFLOAT& rfValue : afValues) rfValue = ((rfValue - 0.5f) * fContrast + (rfValue - 0.5f) * fContrast) + 0.5f;
  }
  else if (fContrast > 0.5f)
  {
    for (TFLOAT& rfValue : afValues) rfValue = Gain(fContrast, rfValue);
  }

  for (TUINT32 i = 0; i < 256; i++)
  {
    // Brightness shifts the whole curve by its distance from 0.5. The sum can leave 0 to 1 and
    // would then wrap in the WORD, hence the clip: 0.9 at brightness 0.75 gives 1.15, which is
    // stored as 65535.
    TFLOAT fValue = (afValues[i] + fBrightness) - 0.5f;
    TMath::Clip(fValue, 0.0f, 1.0f);
    const WORD uiEntry = WORD(TINT32(fValue * 65535.0f));
    m_oGammaRamp.red[i] = uiEntry;
    m_oGammaRamp.green[i] = uiEntry;
    m_oGammaRamp.blue[i] = uiEntry;
  }
}

// Shaders

TBOOL TRenderD3DInterface::CreateVertexShader(const DWORD* a_pDeclaration, const DWORD* a_pFunction, DWORD* a_pHandle)
{
  TRenderD3DInterface* pRenderer = Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  // No renderer or no device gives false without a report; PrintError is kept for calls the device
  // itself refuses.
  if (!pDevice) return TFALSE;

  TRenderAdapter::Mode::Device* pCurrent = pRenderer->GetCurrentDevice();
  // Direct3D 8 wants software processing asked for per shader when the device does not transform
  // vertices in hardware.
  const DWORD uiUsage = (pCurrent && pCurrent->SupportsHardwareTransformations()) ? 0 : DWORD(D3DUSAGE_SOFTWAREPROCESSING);
  const HRESULT hResult = pDevice->CreateVertexShader(a_pDeclaration, a_pFunction, a_pHandle, uiUsage);
  if (FAILED(hResult))
  {
    PrintError(hResult, "Failure to create the vertex shader!");
    return TFALSE;
  }
  return TTRUE;
}

void TRenderD3DInterface::DestroyVertexShader(DWORD a_uiHandle)
{
  TRenderD3DInterface* pRenderer = Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  // Handles belong to the device, so once it is gone there is nothing left to delete and the call
  // returns quietly.
  if (!pDevice) return;
  const HRESULT hRes = pDevice->DeleteVertexShader(a_uiHandle);
  TASSERT(SUCCEEDED( hRes ));
}

TBOOL TRenderD3DInterface::CreatePixelShader(const DWORD* a_pFunction, DWORD* a_pHandle)
{
  TRenderD3DInterface* pRenderer = Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  if (!pDevice) return TFALSE;

  // Unlike a vertex shader, a pixel shader takes no usage flags, as Direct3D 8 has no software
  // processing for it to choose.
  const HRESULT hResult = pDevice->CreatePixelShader(a_pFunction, a_pHandle);
  if (FAILED(hResult))
  {
    PrintError(hResult, "Failure to create the pixel shader!");
    return TFALSE;
  }
  return TTRUE;
}

void TRenderD3DInterface::DestroyPixelShader(DWORD a_uiHandle)
{
  TRenderD3DInterface* pRenderer = Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  // Lets owners release their handle after the display is destroyed, in the same way as
  // DestroyVertexShader.
  if (!pDevice) return;
  const HRESULT hRes = pDevice->DeletePixelShader(a_uiHandle);
  TASSERT(SUCCEEDED( hRes ));
}

}  // namespace Vorlen
