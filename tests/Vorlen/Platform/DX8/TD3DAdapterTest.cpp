// The adapter database as the render interface builds it from a scripted
// Direct3D, and device selection over it.
#include <string>
#include <vector>

#include "../DX8TestSupport.h"
#include "Platform/DX8/TD3DAdapter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using namespace dx8test;

namespace {

// These tests script a Direct3D, let the render interface build its adapter list from that script,
// and compare the list with the script's data. A test edits a copy of the default script, passes
// it to Build once, then walks from adapter to modes to the two devices of a mode, hardware first
// and reference second. The script has to be complete before Build, since the list is read
// straight afterwards. The later tests put the same database to use through FindDevice and
// DumpStats.
typedef TD3DAdapter::Mode::Device Device;

// D3DDISPLAYMODE holds the refresh rate before the format. The parameters swap the two so that the
// rate can come last and default to 60.
D3DDISPLAYMODE Mode(UINT a_uiWidth, UINT a_uiHeight, D3DFORMAT a_eFormat, UINT a_uiRefresh = 60)
{
  return D3DDISPLAYMODE{a_uiWidth, a_uiHeight, a_uiRefresh, a_eFormat};
}

class TAdapterTest : public TDX8Test
{
protected:
  // The renderer goes before the base fixture is torn down. When a test never got as far as Build
  // the pointer is still null, and deleting null does nothing.
  void TearDown() override
  {
    delete m_pRenderer;
    TDX8Test::TearDown();
  }

  // The render interface over a script.
  void Build(const D3D8Layer::Script& a_rScript)
  {
    // The script goes in before the interface is even constructed, because no later call in these
    // tests asks for a fresh enumeration.
    D3D8Layer::SetScript(a_rScript);
    m_pRenderer = new TRenderD3DInterface;
    // A failed ASSERT leaves Build but not the test that called it, so the test body still runs on
    // after a failed Create. The macro also needs Build to return void.
    ASSERT_TRUE(m_pRenderer->Create("Pastrel"));
    DrainMessages();
  }

  // Walks the linked list and stops at End, so an index past the last adapter gives null: index 2
  // in a list of two ends on End. The cast relies on the list's nodes being TD3DAdapter objects.
  TD3DAdapter* Adapter(int a_iIndex)
  {
    TNodeList<TRenderAdapter>* pList = m_pRenderer->GetAdapterList();
    TRenderAdapter* pAdapter = pList->Begin();
    for (int i = 0; i < a_iIndex && pAdapter != pList->End(); i++) pAdapter = pAdapter->Next();
    return pAdapter == pList->End() ? nullptr : static_cast<TD3DAdapter*>(pAdapter);
  }

  // Copies the node pointers into a vector so that tests can index modes by position. The modes
  // still belong to the list, so the pointers must not be used once it is gone.
  std::vector<TD3DAdapter::Mode*> Modes(TD3DAdapter* a_pAdapter)
  {
    std::vector<TD3DAdapter::Mode*> aModes;
    TNodeList<TRenderAdapter::Mode>* pList = a_pAdapter->GetModeList();
    for (TRenderAdapter::Mode* pMode = pList->Begin(); pMode != pList->End(); pMode = pMode->Next())
      aModes.push_back(static_cast<TD3DAdapter::Mode*>(pMode));
    return aModes;
  }

  // Slot 0 is the hardware device and slot 1 the reference rasteriser; the GetTypeString checks
  // below pin that order.
  static Device* Hal(TD3DAdapter::Mode* a_pMode) { return static_cast<Device*>(a_pMode->GetDevice(0)); }
  static Device* Ref(TD3DAdapter::Mode* a_pMode) { return static_cast<Device*>(a_pMode->GetDevice(1)); }

  // Null until Build, then owned by the fixture. Build overwrites the pointer without deleting the
  // old object, so it is meant to be called once per test.
  TRenderD3DInterface* m_pRenderer = nullptr;
};

}  // namespace

TEST_F(TAdapterTest, TheAdapterDescribesItsIdentifierAndDesktop)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // 75 Hz differs from the helper's default of 60, so the refresh check below cannot pass by
  // accident.
  oScript.aAdapters[0].oDesktopMode = Mode(1280, 1024, D3DFMT_X8R8G8B8, 75);
  Build(oScript);

  TD3DAdapter* pAdapter = Adapter(0);
  ASSERT_NE(pAdapter, nullptr);
  const D3DADAPTER_IDENTIFIER8& rIdentifier = oScript.aAdapters[0].oIdentifier;
  EXPECT_EQ(pAdapter->GetAdapterIndex(), 0u);
  EXPECT_STREQ(pAdapter->GetDriver().GetString(), rIdentifier.Driver);
  EXPECT_STREQ(pAdapter->GetDriverDescription().GetString(), rIdentifier.Description);
  // High part 6 and 14, low part 10 and 3000.
  EXPECT_EQ(pAdapter->GetProductID(), 6);
  // The four numbers are the 16-bit halves of the 64-bit driver version, from the top down. A high
  // part of 6 * 65536 + 14 splits into 6 and 14, a low part of 10 * 65536 + 3000 into 10 and 3000.
  EXPECT_EQ(pAdapter->GetVersion(), 14);
  EXPECT_EQ(pAdapter->GetSubVersion(), 10);
  EXPECT_EQ(pAdapter->GetBuild(), 3000);
  EXPECT_EQ(pAdapter->GetVendorId(), rIdentifier.VendorId);
  EXPECT_EQ(pAdapter->GetDeviceId(), rIdentifier.DeviceId);
  EXPECT_EQ(pAdapter->GetRevision(), rIdentifier.Revision);
  EXPECT_EQ(memcmp(pAdapter->GetDeviceIdentifier(), &rIdentifier.DeviceIdentifier, sizeof(GUID)), 0);
  // Counts device slots, not usable devices: the reference rasteriser is not installed in the
  // default script, yet it is included.
  EXPECT_EQ(pAdapter->GetNumSupportedDevices(), 2u);
  EXPECT_STREQ(pAdapter->GetD3DIdentifier8()->Driver, rIdentifier.Driver);

  // The desktop mode is kept apart from the mode list.
  EXPECT_EQ(pAdapter->GetMode().GetWidth(), 1280u);
  EXPECT_EQ(pAdapter->GetMode().GetRefreshRate(), 75u);
  EXPECT_EQ(pAdapter->GetModeList()->Count(), int(oScript.aAdapters[0].aModes.size()));
  // The layer logs a call's arguments as text, so this one string checks both the adapter number
  // and the flags.
  EXPECT_EQ(D3D8Layer::FindCalls("GetAdapterIdentifier")[0].oArguments, "0, 0x2");
}

TEST_F(TAdapterTest, ModesFollowTheEnumerationWithTheirDevices)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
  // One mode for each case of the depth checks: a 32-bit format, two different 16-bit formats, and
  // an alpha format that counts as neither.
  rAdapter.aModes = {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5), Mode(1024, 768, D3DFMT_A8R8G8B8),
                     Mode(640, 480, D3DFMT_X1R5G5B5)};
  rAdapter.aRenderTargetFormats.push_back(D3DFMT_X1R5G5B5);
  Build(oScript);

  std::vector<TD3DAdapter::Mode*> aModes = Modes(Adapter(0));
  ASSERT_EQ(aModes.size(), 4u);
  for (TUINT32 i = 0; i < 4; i++)
  {
    // The index is the position in the enumeration and runs across sizes and formats alike; modes
    // 0 and 1 share a size but stay separate entries.
    EXPECT_EQ(aModes[i]->GetModeIndex(), i);
    EXPECT_EQ(aModes[i]->GetAdapter(), Adapter(0));
    EXPECT_EQ(aModes[i]->GetD3DDisplayMode().Format, rAdapter.aModes[i].Format);
  }
  EXPECT_TRUE(aModes[0]->Is32Bit());
  EXPECT_FALSE(aModes[0]->Is16Bit());
  EXPECT_TRUE(aModes[1]->Is16Bit());
  // A8R8G8B8 is neither.
  EXPECT_FALSE(aModes[2]->Is32Bit());
  EXPECT_FALSE(aModes[2]->Is16Bit());
  EXPECT_TRUE(aModes[3]->Is16Bit());
  // Valid device indices are 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(aModes[0]->GetDevice(2), nullptr);
  // The answer follows the requested depth, not the mode's own format: a R5G6B5 mode gives
  // X8R8G8B8 for 32, and the X1R5G5B5 mode gives R5G6B5 for 16. A depth of 24 has no format.
  EXPECT_EQ(aModes[1]->GetBackBufferFormat(32), D3DFMT_X8R8G8B8);
  EXPECT_EQ(aModes[3]->GetBackBufferFormat(16), D3DFMT_R5G6B5);
  EXPECT_EQ(aModes[0]->GetBackBufferFormat(24), D3DFMT_UNKNOWN);

  // The hardware device with transform and lighting on a pure device.
  Device* pHal = Hal(aModes[0]);
  EXPECT_EQ(pHal->GetMode(), aModes[0]);
  EXPECT_EQ(pHal->GetDeviceIndex(), 0u);
  EXPECT_STREQ(pHal->GetTypeString(), "HAL");
  EXPECT_FALSE(pHal->IsSoftware());
  EXPECT_TRUE(pHal->CanRenderWindowed());
  EXPECT_TRUE(pHal->SupportsHardwareTransformations());
  EXPECT_TRUE(pHal->SupportsPureDevice());
  // An exact comparison: the device reports pure-device support, but the pure-device bit is not
  // part of its creation flags.
  EXPECT_EQ(pHal->GetCreationFlags(), TUINT32(D3DCREATE_HARDWARE_VERTEXPROCESSING));
  EXPECT_EQ(pHal->GetD3DCaps().DeviceType, D3DDEVTYPE_HAL);
  // D16, D24X8 and D24S8 only.
  const bool abExpected[5] = {true, false, true, true, false};
  // The index is a slot in a fixed list of five formats, not a D3DFORMAT value. The refused slots
  // 1 and 4 are D15S1 and D32.
  for (TUINT32 k = 0; k < 5; k++) EXPECT_EQ(pHal->IsDepthStencilFormatSupported(k), abExpected[k]) << k;
  // Slot 5 is one past the list and has to answer false.
  EXPECT_FALSE(pHal->IsDepthStencilFormatSupported(5));

  // No reference rasteriser installed: it stays unusable.
  Device* pRef = Ref(aModes[0]);
  EXPECT_STREQ(pRef->GetTypeString(), "REF");
  // The device object exists even when its type is missing, so callers get a device with zero
  // flags and no depth formats instead of a null pointer.
  EXPECT_EQ(pRef->GetDeviceIndex(), 1u);
  EXPECT_FALSE(pRef->IsSoftware());
  EXPECT_FALSE(pRef->CanRenderWindowed());
  EXPECT_EQ(pRef->GetCreationFlags(), 0u);
  for (TUINT32 k = 0; k < 5; k++) EXPECT_FALSE(pRef->IsDepthStencilFormatSupported(k));

  // The A8R8G8B8 mode cannot show itself in full screen: its devices fail
  // the device-type check and keep nothing.
  EXPECT_EQ(Hal(aModes[2])->GetCreationFlags(), 0u);
  EXPECT_FALSE(Hal(aModes[2])->IsDepthStencilFormatSupported(0));
}

TEST_F(TAdapterTest, VertexProcessingFollowsTheCapabilities)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
  rAdapter.aModes = {Mode(800, 600, D3DFMT_X8R8G8B8)};
  // Just this bit is cleared. The pure-device bit stays set, so the false from SupportsPureDevice
  // below comes from the missing transform and lighting.
  rAdapter.oHALCaps.DevCaps &= ~DWORD(D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  rAdapter.bREFAvailable = true;
  rAdapter.oREFCaps.DevCaps &= ~DWORD(D3DDEVCAPS_PUREDEVICE);
  Build(oScript);

  TD3DAdapter::Mode* pMode = Modes(Adapter(0))[0];
  // Without transform and lighting the pure-device bit is not looked at.
  EXPECT_FALSE(Hal(pMode)->SupportsHardwareTransformations());
  EXPECT_FALSE(Hal(pMode)->SupportsPureDevice());
  EXPECT_EQ(Hal(pMode)->GetCreationFlags(), TUINT32(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
  // The reference rasteriser gets what its own capabilities give.
  EXPECT_TRUE(Ref(pMode)->IsSoftware());
  EXPECT_TRUE(Ref(pMode)->SupportsHardwareTransformations());
  // Together with the previous test this covers the three outcomes: transform and lighting with a
  // pure device gives hardware processing, without a pure device mixed, and no transform and
  // lighting gives software.
  EXPECT_EQ(Ref(pMode)->GetCreationFlags(), TUINT32(D3DCREATE_MIXED_VERTEXPROCESSING));
  EXPECT_TRUE(Ref(pMode)->IsDepthStencilFormatSupported(3));
  EXPECT_EQ(Ref(pMode)->GetD3DCaps().DeviceType, D3DDEVTYPE_REF);
}

TEST_F(TAdapterTest, AnAdapterWithoutModesStaysInTheList)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters[0].aModes.clear();
  oScript.aAdapters.push_back(D3D8Layer::DefaultAdapter());
  Build(oScript);
  ASSERT_EQ(m_pRenderer->GetAdapterList()->Count(), 2);
  EXPECT_TRUE(Adapter(0)->GetModeList()->IsEmpty());
  // The empty adapter keeps its place. Dropping it would move the second adapter to position 0,
  // out of step with its Direct3D number 1.
  EXPECT_EQ(Adapter(1)->GetAdapterIndex(), 1u);
  EXPECT_FALSE(Adapter(1)->GetModeList()->IsEmpty());
}

TEST_F(TAdapterTest, DepthFormatsNeedTheFormatAndTheMatch)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
  rAdapter.aModes = {Mode(800, 600, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5)};
  rAdapter.aDepthFormats = {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
  // Both formats also stay in aDepthFormats, so they can fail on the match with a 16-bit target
  // alone. The 32-bit mode therefore keeps all five, and the 16-bit mode loses slots 3 and 4.
  rAdapter.aDepthRefusedFor16Bit = {D3DFMT_D24S8, D3DFMT_D32};
  Build(oScript);

  std::vector<TD3DAdapter::Mode*> aModes = Modes(Adapter(0));
  for (TUINT32 k = 0; k < 5; k++) EXPECT_TRUE(Hal(aModes[0])->IsDepthStencilFormatSupported(k)) << k;
  const bool abExpected16[5] = {true, true, true, false, false};
  for (TUINT32 k = 0; k < 5; k++) EXPECT_EQ(Hal(aModes[1])->IsDepthStencilFormatSupported(k), abExpected16[k]) << k;
}

// Device selection

TEST_F(TAdapterTest, FindDeviceTakesTheFirstFittingHardwareDevice)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
  // The order matters: the 16-bit 800 x 600 mode stands before the 32-bit ones, so a 32-bit
  // request has to pass over it, and of the 60 and 85 Hz twins the earlier one must win.
  rAdapter.aModes = {Mode(1024, 768, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_R5G6B5), Mode(800, 600, D3DFMT_X8R8G8B8, 60),
                     Mode(800, 600, D3DFMT_X8R8G8B8, 85)};
  // With the reference rasteriser installed, its absence from the results is a choice of
  // FindDevice and not a lack of the device.
  rAdapter.bREFAvailable = true;
  Build(oScript);
  std::vector<TD3DAdapter::Mode*> aModes = Modes(Adapter(0));

  // The fourth argument of Params is the depth format slot used by IsDepthStencilFormatSupported:
  // 3 is D24S8, which the default script has, and 4 is D32, which it lacks.
  struct Case
  {
    TRenderInterface::DISPLAYPARAMS oParams;
    Device* pExpected;
  };
  // Null is expected for three separate reasons: an unknown size, a refused depth slot, and 1024 x
  // 768 at 16 bits, where the size exists at 32 bits alone.
  const Case aCases[] = {
      // The first 32-bit 800 x 600 mode; the reference rasteriser is never taken.
      {Params(800, 600, 32, 3, true), Hal(aModes[2])},
      {Params(800, 600, 32, 3, false), Hal(aModes[2])},
      {Params(800, 600, 16, 0, false), Hal(aModes[1])},
      // Any other depth takes the first mode of the size.
      {Params(800, 600, 24, 0, false), Hal(aModes[1])},
      {Params(1024, 768, 32, 2, true), Hal(aModes[0])},
      // No such size, no such depth format.
      {Params(1280, 1024, 32, 0, true), nullptr},
      {Params(800, 600, 32, 4, false), nullptr},
      {Params(1024, 768, 16, 0, false), nullptr},
  };
  for (const Case& rCase : aCases)
  {
    const TRenderInterface::DISPLAYPARAMS& rParams = rCase.oParams;
    EXPECT_EQ(m_pRenderer->FindDevice(rParams), rCase.pExpected)
        << rParams.uiWidth << "x" << rParams.uiHeight << " " << rParams.uiColourDepth << " " << rParams.eDepthStencilFormat << " "
        << rParams.bWindowed;
  }
}

TEST_F(TAdapterTest, NoWindowedHardwareDeviceMeansNoDevice)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
  rAdapter.aModes = {Mode(800, 600, D3DFMT_X8R8G8B8)};
  rAdapter.oHALCaps.Caps2 &= ~DWORD(D3DCAPS2_CANRENDERWINDOWED);
  // A usable reference rasteriser must not step in for the hardware device that cannot render
  // windowed.
  rAdapter.bREFAvailable = true;
  Build(oScript);

  // The record has to exist before FindDevice runs to catch its message. The text is compared
  // before the second, successful search.
  TDebugOutputRecord oOutput;
  EXPECT_EQ(m_pRenderer->FindDevice(Params(800, 600, 32, 0, true)), nullptr);
  EXPECT_EQ(oOutput.m_oText, "Unable to find the passed device!\n");
  // The same device is found for full screen, so the missing capability rules it out for windowed
  // requests alone.
  EXPECT_EQ(m_pRenderer->FindDevice(Params(800, 600, 32, 0, false)), Hal(Modes(Adapter(0))[0]));
}

TEST_F(TAdapterTest, DumpStatsDescribesTheAdapters)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
  strcpy(rAdapter.oIdentifier.Driver, "layer.so");
  strcpy(rAdapter.oIdentifier.Description, "Layer adapter");
  // The dump writes the first three fields as 7-8-9 and the eight trailing bytes, a 1 followed by
  // zeros, as one last figure 1.
  rAdapter.oIdentifier.DeviceIdentifier = GUID{7, 8, 9, {1, 0, 0, 0, 0, 0, 0, 0}};
  rAdapter.aModes = {Mode(800, 600, D3DFMT_X8R8G8B8, 60), Mode(640, 480, D3DFMT_R5G6B5, 75)};
  rAdapter.aDepthFormats = {D3DFMT_D16, D3DFMT_D24S8};
  rAdapter.aDepthRefusedFor16Bit = {D3DFMT_D24S8};
  rAdapter.oHALCaps.Caps2 &= ~DWORD(D3DCAPS2_CANRENDERWINDOWED);
  Build(oScript);

  // Removes a file left by an earlier run, so that the text read below can only come from this
  // DumpStats.
  std::remove("TRenderInterface.txt");
  m_pRenderer->DumpStats();
  ASSERT_TRUE(testsupport::TTempFolder::Exists("TRenderInterface.txt"));
  // The bracket after the frame buffer answers for 16 bits first and 32 bits second: No/Yes for
  // X8R8G8B8, Yes/No for R5G6B5. D24_S8 is missing from mode 1 because the script refuses it for
  // 16-bit targets.
  EXPECT_EQ(testsupport::TTempFolder::ReadFile("TRenderInterface.txt"),
            "-\r\n"
            "Vorlen rendering interface through object [\"TRenderD3DInterface\"] Version : 1.0\r\n"
            "-\r\n"
            "Adapter       : 0\r\n"
            "  Driver      : layer.so\r\n"
            "  Description : Layer adapter\r\n"
            "  Product ID  : 6\r\n"
            "  Version     : 14\r\n"
            "  Sub-version : 10\r\n"
            "  Build       : 3000\r\n"
            "  GUID        : 7-8-9-1\r\n"
            "  Supports 2 modes:\r\n"
            "    Mode 0: 800x600 , 60hz: 16/32 bit Frame Buffer [No/Yes]\r\n"
            "      Supported Device [\"HAL\"]: \r\n"
            "        Supports Hardware TnL? [\"Yes!\"]: \r\n"
            "        Supports Windowed? [\"No\"]: \r\n"
            "        Supported Depth/Stencil Modes : \"D16_S0\" \"D24_S8\" \r\n"
            "      Supported Device [\"REF\"]: \r\n"
            "        Supports Hardware TnL? [\"No\"]: \r\n"
            "        Supports Windowed? [\"No\"]: \r\n"
            "        Supported Depth/Stencil Modes : \r\n"
            "    Mode 1: 640x480 , 75hz: 16/32 bit Frame Buffer [Yes/No]\r\n"
            "      Supported Device [\"HAL\"]: \r\n"
            "        Supports Hardware TnL? [\"Yes!\"]: \r\n"
            "        Supports Windowed? [\"No\"]: \r\n"
            "        Supported Depth/Stencil Modes : \"D16_S0\" \r\n"
            "      Supported Device [\"REF\"]: \r\n"
            "        Supports Hardware TnL? [\"No\"]: \r\n"
            "        Supports Windowed? [\"No\"]: \r\n"
            "        Supported Depth/Stencil Modes : \r\n");
}
