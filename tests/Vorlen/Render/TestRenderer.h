// Test back ends for the neutral renderer: the fake render interface of the
// test support, and a scriptable adapter database.
#pragma once

#include <string>
#include <vector>

#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "support/TFakeRenderer.h"

namespace rendertest {

using namespace Vorlen;

// The render core's tests run on the neutral fake back end.
typedef testsupport::TFakeRenderer TTestRenderer;
typedef testsupport::TFakeRenderContext TTestContext;

// A scriptable adapter database.

class TTestAdapter;

// A display mode that holds its two devices by value, so pointers from GetDevice last only as long
// as the mode. Its members are public so that a test can switch single capabilities before running
// the code that reads them.
class TTestMode : public TRenderAdapter::Mode
{
public:
  class TTestDevice : public TRenderAdapter::Mode::Device
  {
  public:
    Mode* GetMode() const override { return m_pMode; }
    TUINT32 GetDeviceIndex() const override { return m_uiIndex; }
    const char* GetTypeString() const override { return m_uiIndex == 0 ? "HAL" : "REF"; }
    TBOOL IsSoftware() const override { return m_bSoftware; }
    TBOOL CanRenderWindowed() const override { return m_bWindowed; }
    TBOOL SupportsHardwareTransformations() const override { return m_bHardwareTnL; }
    // The range test comes first, so a format of 5 or more answers false without reading past the
    // array.
    TBOOL IsDepthStencilFormatSupported(TUINT32 a_uiFormat) const override { return a_uiFormat < 5 && m_abDepthStencil[a_uiFormat]; }

    Mode* m_pMode = TNULL;
    TUINT32 m_uiIndex = 0;
    bool m_bSoftware = false;
    bool m_bWindowed = true;
    bool m_bHardwareTnL = true;
    bool m_abDepthStencil[5] = {true, true, true, true, true};
  };

  TTestMode(TRenderAdapter* a_pAdapter, TUINT32 a_uiIndex, TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiBits)
      : m_pAdapter(a_pAdapter), m_uiIndex(a_uiIndex), m_uiWidth(a_uiWidth), m_uiHeight(a_uiHeight), m_uiBits(a_uiBits)
  {
    // Each device points back to this mode. A copied mode would have devices that still point to
    // the original, so modes should be passed by pointer.
    for (TUINT32 i = 0; i < 2; i++)
    {
      m_aDevices[i].m_pMode = this;
      m_aDevices[i].m_uiIndex = i;
    }
    // Device 0 stays a hardware device and device 1 becomes the software one, in line with the
    // type strings chosen by index.
    m_aDevices[1].m_bSoftware = true;
  }

  TRenderAdapter* GetAdapter() const override { return m_pAdapter; }
  TUINT32 GetModeIndex() const override { return m_uiIndex; }
  TUINT32 GetWidth() const override { return m_uiWidth; }
  TUINT32 GetHeight() const override { return m_uiHeight; }
  // A depth other than 32 or 16, such as 24, makes both this and Is16Bit false.
  TBOOL Is32Bit() const override { return m_uiBits == 32; }
  TBOOL Is16Bit() const override { return m_uiBits == 16; }
  TUINT32 GetRefreshRate() const override { return 60; }
  // An index of 2 or more gives null. The limit has to agree with the size of m_aDevices and with
  // the adapter's GetNumSupportedDevices.
  Device* GetDevice(TUINT32 a_uiDevice) override { return a_uiDevice < 2 ? &m_aDevices[a_uiDevice] : TNULL; }

  TTestDevice& Hal() { return m_aDevices[0]; }
  TTestDevice& Ref() { return m_aDevices[1]; }

  TRenderAdapter* m_pAdapter;
  TUINT32 m_uiIndex;
  TUINT32 m_uiWidth;
  TUINT32 m_uiHeight;
  TUINT32 m_uiBits;
  TTestDevice m_aDevices[2];
};

class TTestAdapter : public TRenderAdapter
{
public:
  explicit TTestAdapter(TUINT32 a_uiIndex) : m_uiIndex(a_uiIndex), m_oDriver("drv.so"), m_oDescription("Test adapter")
  {
    // Fills the identifier with 1 to 16, so the bytes all differ and a wrong offset or a short
    // copy shows in a comparison.
    for (int i = 0; i < 16; i++) m_aGuid[i] = TUINT8(i + 1);
  }

  TTestMode* AddMode(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiBits)
  {
    // The count is read before the insertion, so the first mode gets index 0 and, added at the
    // tail, each index matches the mode's place in the list.
    TTestMode* pMode = new TTestMode(this, TUINT32(GetModeList()->Count()), a_uiWidth, a_uiHeight, a_uiBits);
    GetModeList()->InsertTail(pMode);
    // Returned so that the test can go on to adjust the mode's devices through Hal and Ref.
    return pMode;
  }

  TUINT32 GetAdapterIndex() const override { return m_uiIndex; }
  const TString8& GetDriver() const override { return m_oDriver; }
  const TString8& GetDriverDescription() const override { return m_oDescription; }
  TUINT16 GetProductID() const override { return 6; }
  TUINT16 GetVersion() const override { return 14; }
  TUINT16 GetSubVersion() const override { return 10; }
  TUINT16 GetBuild() const override { return 3000; }
  const void* GetDeviceIdentifier() const override { return m_aGuid; }
  TUINT32 GetNumSupportedDevices() const override { return 2; }

  TUINT32 m_uiIndex;
  TString8 m_oDriver;
  TString8 m_oDescription;
  TUINT8 m_aGuid[16];
};

}  // namespace rendertest
