/*
 * Drives the Direct3D 8 layer through its public interface: creating the Direct3D object, listing
 * adapters, asking what they support, creating devices and naming result codes. The answers follow
 * a Script that D3D8Layer holds for the whole process, so a test changes behaviour by copying
 * DefaultScript, editing the copy and passing it to SetScript. FailNext makes the next call of a
 * given name fail instead. Tests also compare the counts returned by Release, which shows whether
 * a device or a failed call left a reference behind. Because the script and the call log are
 * shared, the fixture resets them around each of its tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8Layer.h"
#include "D3D8/DxErr8.h"

namespace {

// Resets on both sides of a test, so a script installed by one test cannot reach the next, even
// when a fatal assertion ends the test early.
class D3D8Direct3D : public ::testing::Test
{
protected:
  void SetUp() override { D3D8Layer::ResetLayer(); }
  void TearDown() override { D3D8Layer::ResetLayer(); }
};

}  // namespace

TEST_F(D3D8Direct3D, CreationNeedsTheSDKVersionAndCanBeRefused)
{
  // Any version other than D3D_SDK_VERSION, here 120, must give a null object and not just a
  // warning.
  EXPECT_EQ(Direct3DCreate8(120), nullptr);
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // From here creation fails even with the right version, because the refusal comes from the
  // installed script.
  oScript.bDirect3DUnavailable = true;
  D3D8Layer::SetScript(oScript);
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
  // Brings the default script back, since the unavailable one would hide the effect of FailNext
  // below. It also empties the call log, on which the count at the end depends.
  D3D8Layer::ResetLayer();
  D3D8Layer::FailNext("Direct3DCreate8", E_FAIL);
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
  // The injected failure was used up by the call before, so the same call now succeeds.
  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(pDirect3D, nullptr);
  EXPECT_EQ(pDirect3D->Release(), 0u);
  // The refused call is logged as well: one failed and one successful creation make 2.
  EXPECT_EQ(D3D8Layer::CountCalls("Direct3DCreate8"), 2u);  // since the log was reset
}

TEST_F(D3D8Direct3D, DefaultAdapterListsModesCapsAndIdentity)
{
  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_EQ(pDirect3D->GetAdapterCount(), 1u);
  // The list holds 26 modes with indices 0 to 25. The checks below read both ends of it: 640x480
  // in 32-bit colour first, a 1920 wide 16-bit mode last.
  ASSERT_EQ(pDirect3D->GetAdapterModeCount(0), 26u);
  D3DDISPLAYMODE oMode;
  ASSERT_EQ(pDirect3D->EnumAdapterModes(0, 0, &oMode), D3D_OK);
  EXPECT_EQ(oMode.Width, 640u);
  EXPECT_EQ(oMode.Height, 480u);
  EXPECT_EQ(oMode.Format, D3DFMT_X8R8G8B8);
  ASSERT_EQ(pDirect3D->EnumAdapterModes(0, 25, &oMode), D3D_OK);
  EXPECT_EQ(oMode.Width, 1920u);
  EXPECT_EQ(oMode.Format, D3DFMT_R5G6B5);
  // Index 26 equals the count, so it is the first one out of range.
  EXPECT_EQ(pDirect3D->EnumAdapterModes(0, 26, &oMode), D3DERR_INVALIDCALL);
  ASSERT_EQ(pDirect3D->GetAdapterDisplayMode(0, &oMode), D3D_OK);
  EXPECT_EQ(oMode.Format, D3DFMT_X8R8G8B8);

  D3DADAPTER_IDENTIFIER8 oIdentifier;
  ASSERT_EQ(pDirect3D->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &oIdentifier), D3D_OK);
  EXPECT_STRNE(oIdentifier.Description, "");
  // D3DENUM_NO_WHQL_LEVEL asks for the level to be left undetermined, which is reported as 0.
  EXPECT_EQ(oIdentifier.WHQLLevel, 0u);
  // The version is four 16-bit parts in a LARGE_INTEGER. The upper half of HighPart is the leading
  // part, so a driver 6.x.y.z gives 6 here.
  EXPECT_EQ(oIdentifier.DriverVersion.HighPart >> 16, 6);
  EXPECT_EQ(pDirect3D->GetAdapterIdentifier(1, 0, &oIdentifier), D3DERR_INVALIDCALL);

  D3DCAPS8 oCaps;
  ASSERT_EQ(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &oCaps), D3D_OK);
  EXPECT_TRUE(oCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  EXPECT_TRUE(oCaps.DevCaps & D3DDEVCAPS_PUREDEVICE);
  EXPECT_TRUE(oCaps.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
  EXPECT_TRUE(oCaps.Caps2 & D3DCAPS2_FULLSCREENGAMMA);
  // The upper word only marks the value as a vertex or pixel shader version. The lower word holds
  // major and minor, so 0x0101 is 1.1 and 0x0104 is 1.4.
  EXPECT_EQ(oCaps.VertexShaderVersion & 0xFFFF, 0x0101u);
  EXPECT_EQ(oCaps.PixelShaderVersion & 0xFFFF, 0x0104u);
  EXPECT_EQ(oCaps.DeviceType, D3DDEVTYPE_HAL);
  // The default adapter has no reference rasteriser; a script must set bREFAvailable to get one.
  EXPECT_EQ(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_REF, &oCaps), D3DERR_NOTAVAILABLE);
  EXPECT_NE(pDirect3D->GetAdapterMonitor(0), nullptr);
  pDirect3D->Release();
}

TEST_F(D3D8Direct3D, ChecksAnswerFromTheScript)
{
  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  const UINT A = 0;
  const D3DDEVTYPE HAL = D3DDEVTYPE_HAL;
  EXPECT_EQ(pDirect3D->CheckDeviceType(A, HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3D_OK);
  EXPECT_EQ(pDirect3D->CheckDeviceType(A, HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
  EXPECT_EQ(pDirect3D->CheckDeviceType(A, HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(pDirect3D->CheckDeviceType(A, HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE), D3DERR_NOTAVAILABLE);  // not the desktop's
  EXPECT_EQ(pDirect3D->CheckDeviceType(A, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3DERR_NOTAVAILABLE);
  // An adapter index that does not exist is an invalid call, while an unsupported format or device
  // type on a real adapter is merely not available.
  EXPECT_EQ(pDirect3D->CheckDeviceType(1, HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3DERR_INVALIDCALL);

  // A depth format and the answer the default adapter must give for it.
  struct DepthCase
  {
    D3DFORMAT eFormat;
    HRESULT hResult;
  };
  for (DepthCase oCase : {DepthCase{D3DFMT_D16, D3D_OK}, DepthCase{D3DFMT_D15S1, D3DERR_NOTAVAILABLE},
                          DepthCase{D3DFMT_D24X8, D3D_OK}, DepthCase{D3DFMT_D24S8, D3D_OK}, DepthCase{D3DFMT_D32, D3DERR_NOTAVAILABLE}})
  {
    // The format's number is added to the failure message, because the loop would otherwise not
    // show which case failed.
    EXPECT_EQ(pDirect3D->CheckDeviceFormat(A, HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, oCase.eFormat), oCase.hResult)
        << int(oCase.eFormat);
  }
  EXPECT_EQ(pDirect3D->CheckDeviceFormat(A, HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5), D3D_OK);
  EXPECT_EQ(pDirect3D->CheckDeviceFormat(A, HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A1R5G5B5), D3D_OK);
  EXPECT_EQ(pDirect3D->CheckDeviceFormat(A, HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_P8), D3DERR_NOTAVAILABLE);
  // Support depends on the usage as well as the format: compressed formats can be sampled, as DXT5
  // above, but not rendered to.
  EXPECT_EQ(pDirect3D->CheckDeviceFormat(A, HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_DXT1),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(pDirect3D->CheckDepthStencilMatch(A, HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8), D3D_OK);
  EXPECT_EQ(pDirect3D->CheckDepthStencilMatch(A, HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D32), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(pDirect3D->CheckDeviceMultiSampleType(A, HAL, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_NONE), D3D_OK);
  EXPECT_EQ(pDirect3D->CheckDeviceMultiSampleType(A, HAL, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_4_SAMPLES), D3DERR_NOTAVAILABLE);

  // A scripted adapter: the reference rasteriser, D32, a depth format refused with 16-bit targets.
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // A reference into oScript, so the edits below change the copy and reach the layer only with
  // SetScript. They must come before aAdapters.push_back, which may move the elements and leave
  // the reference dangling.
  D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
  rAdapter.bREFAvailable = true;
  rAdapter.aDepthFormats.push_back(D3DFMT_D32);
  rAdapter.aDepthRefusedFor16Bit.push_back(D3DFMT_D24S8);
  D3D8Layer::AdapterScript oEmpty = D3D8Layer::DefaultAdapter();
  // An adapter without modes is still a valid adapter: it counts in GetAdapterCount and reports 0
  // modes.
  oEmpty.aModes.clear();
  oScript.aAdapters.push_back(oEmpty);
  D3D8Layer::SetScript(oScript);
  // pDirect3D was created before SetScript and still sees two adapters, so an existing object
  // answers from the current script and not from a snapshot.
  EXPECT_EQ(pDirect3D->GetAdapterCount(), 2u);
  EXPECT_EQ(pDirect3D->GetAdapterModeCount(1), 0u);
  EXPECT_EQ(pDirect3D->CheckDeviceType(A, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3D_OK);
  EXPECT_EQ(pDirect3D->CheckDeviceFormat(A, HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32), D3D_OK);
  // D24S8 is refused here only because the target is 16-bit. D16 with the same target still
  // matches, so the refusal list affects just the formats named in it.
  EXPECT_EQ(pDirect3D->CheckDepthStencilMatch(A, HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, D3DFMT_D24S8), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(pDirect3D->CheckDepthStencilMatch(A, HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, D3DFMT_D16), D3D_OK);
  pDirect3D->Release();
}

TEST_F(D3D8Direct3D, CreateDeviceChecksItsParametersAndFillsDefaults)
{
  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  // Zeroed so that size, format and buffer count reach CreateDevice as 0, which is the request for
  // defaults.
  D3DPRESENT_PARAMETERS oParameters = {};
  oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  oParameters.Windowed = TRUE;
  oParameters.EnableAutoDepthStencil = TRUE;
  oParameters.AutoDepthStencilFormat = D3DFMT_D16;
  IDirect3DDevice8* pDevice = nullptr;

  // Windowed without size or format: the window's size and the desktop format.
  ASSERT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &pDevice), D3D_OK);
  // CreateDevice writes the values it chose back into the caller's structure. The zero size became
  // 640x480 and the zero count became 1.
  EXPECT_EQ(oParameters.BackBufferWidth, 640u);
  EXPECT_EQ(oParameters.BackBufferHeight, 480u);
  EXPECT_EQ(oParameters.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(oParameters.BackBufferCount, 1u);
  D3DDEVICE_CREATION_PARAMETERS oCreation;
  ASSERT_EQ(pDevice->GetCreationParameters(&oCreation), D3D_OK);
  EXPECT_EQ(oCreation.BehaviorFlags, DWORD(D3DCREATE_HARDWARE_VERTEXPROCESSING));
  // The device holds the Direct3D object.
  EXPECT_EQ(pDirect3D->AddRef(), 3u);
  // Takes back the AddRef used to read the count. The 3 was made up of the creation, the device
  // and that AddRef; releasing the device next leaves only the creation's.
  pDirect3D->Release();
  EXPECT_EQ(pDevice->Release(), 0u);

  // One CreateDevice call and its expected result; szName labels the failure messages.
  struct Case
  {
    const char* szName;
    UINT uiWidth, uiHeight;
    D3DFORMAT eFormat;
    BOOL bWindowed;
    D3DFORMAT eDepth;
    DWORD uiBehaviour;
    D3DDEVTYPE eType;
    HRESULT hResult;
  };
  const DWORD HW = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  // The rows that fail differ from a good full screen request in one respect each. For example,
  // 801x600 is not in the mode list, and the behaviour flags must name exactly one kind of vertex
  // processing, so neither 0 nor two flags will do.
  const Case aCases[] = {
    {"full screen mode", 800, 600, D3DFMT_X8R8G8B8, FALSE, D3DFMT_D24X8, HW, D3DDEVTYPE_HAL, D3D_OK},
    {"16-bit full screen", 1024, 768, D3DFMT_R5G6B5, FALSE, D3DFMT_D16, HW, D3DDEVTYPE_HAL, D3D_OK},
    {"no such mode", 801, 600, D3DFMT_X8R8G8B8, FALSE, D3DFMT_D16, HW, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
    {"depth format refused", 800, 600, D3DFMT_X8R8G8B8, FALSE, D3DFMT_D32, HW, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
    {"no vertex processing", 800, 600, D3DFMT_X8R8G8B8, FALSE, D3DFMT_D16, 0, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
    {"two vertex processings", 800, 600, D3DFMT_X8R8G8B8, FALSE, D3DFMT_D16,
     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DDEVTYPE_HAL, D3DERR_INVALIDCALL},
    {"reference device", 800, 600, D3DFMT_X8R8G8B8, FALSE, D3DFMT_D16, HW, D3DDEVTYPE_REF, D3DERR_NOTAVAILABLE},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    D3DPRESENT_PARAMETERS oCaseParameters = {};
    oCaseParameters.BackBufferWidth = rCase.uiWidth;
    oCaseParameters.BackBufferHeight = rCase.uiHeight;
    oCaseParameters.BackBufferFormat = rCase.eFormat;
    oCaseParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    oCaseParameters.Windowed = rCase.bWindowed;
    oCaseParameters.EnableAutoDepthStencil = TRUE;
    oCaseParameters.AutoDepthStencilFormat = rCase.eDepth;
    // Cleared on each pass, since after a successful case it would still hold the device released
    // there and the null check below would mean nothing.
    pDevice = nullptr;
    EXPECT_EQ(pDirect3D->CreateDevice(0, rCase.eType, nullptr, rCase.uiBehaviour, &oCaseParameters, &pDevice), rCase.hResult);
    // A device must come back exactly when the call succeeds.
    EXPECT_EQ(pDevice != nullptr, rCase.hResult == D3D_OK);
    if (pDevice)
    {
      EXPECT_EQ(pDevice->Release(), 0u);
    }
  }

  // Scripted failure, and too little video memory for the buffers.
  D3D8Layer::FailNext("CreateDevice", D3DERR_NOTAVAILABLE);
  // oParameters still carries the values filled in by the first call, which succeeded with them,
  // so the error can only come from FailNext.
  EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, HW, &oParameters, &pDevice), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(pDevice, nullptr);
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // A 640x480 back buffer at 4 bytes a pixel already takes 1,228,800 bytes, far beyond this
  // budget.
  oScript.uiVideoMemory = 1000;
  D3D8Layer::SetScript(oScript);
  EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, HW, &oParameters, &pDevice), D3DERR_OUTOFVIDEOMEMORY);
  // Reaching 0 shows that none of the devices, nor any failed creation, kept a reference to the
  // Direct3D object.
  EXPECT_EQ(pDirect3D->Release(), 0u);
}

// Needs no fixture, as the lookups take nothing but a result code.
TEST(D3D8Errors, NamesAndDescriptionsOfResultCodes)
{
  EXPECT_STREQ(DXGetErrorString8(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
  EXPECT_STREQ(DXGetErrorString8(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
  EXPECT_STREQ(DXGetErrorString8(D3DERR_OUTOFVIDEOMEMORY), "D3DERR_OUTOFVIDEOMEMORY");
  EXPECT_STREQ(DXGetErrorString8(E_OUTOFMEMORY), "E_OUTOFMEMORY");
  // D3D_OK and S_OK are the same value, so the lookup can return only one name for both.
  EXPECT_STREQ(DXGetErrorString8(D3D_OK), "S_OK");
  // An unlisted code yields fixed text rather than null, so callers can print the result directly.
  EXPECT_STREQ(DXGetErrorString8(HRESULT(0x88761234)), "Unknown");
  EXPECT_STRNE(DXGetErrorDescription8(D3DERR_DEVICENOTRESET), "n/a");
  EXPECT_STREQ(DXGetErrorDescription8(HRESULT(0x88761234)), "n/a");
  // Direct3D codes are 0x88760000 plus a number; this one is 2072, or 0x818.
  EXPECT_EQ(D3DERR_WRONGTEXTUREFORMAT, HRESULT(0x88760818));
}
