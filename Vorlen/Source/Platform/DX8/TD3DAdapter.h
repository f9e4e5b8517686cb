// The Direct3D 8 adapter database: one TD3DAdapter per adapter ordinal, one
// mode per display mode the adapter enumerates, and in every mode the two
// devices the engine can use (the hardware device and the reference
// rasteriser) with what device selection needs to know of them. Built once by
// the render interface and read-only afterwards.
#pragma once

#include "D3D8/D3D8.h"
#include "Render/TRenderAdapter.h"

namespace Vorlen {

class TRenderInterface;

class TD3DAdapter : public TRenderAdapter
{
public:
  static constexpr TUINT32 NUM_SUPPORTED_DEVICES = 2;
  static constexpr TUINT32 NUM_DEPTHSTENCILFORMATS = 5;

  // Device index -> device type: 0 the hardware device, 1 the reference
  // rasteriser.
  static constexpr D3DDEVTYPE ms_aDeviceTypes[NUM_SUPPORTED_DEVICES] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
  // Depth/stencil format index -> format.
  static constexpr D3DFORMAT ms_aDepthStencilFormats[NUM_DEPTHSTENCILFORMATS] = {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8,
                                                                                  D3DFMT_D24S8, D3DFMT_D32};

  class Mode : public TRenderAdapter::Mode
  {
  public:
    class Device : public TRenderAdapter::Mode::Device
    {
    public:
      Device();
      ~Device() override = default;

      TRenderAdapter::Mode* GetMode() const override { return m_pMode; }
      TUINT32 GetDeviceIndex() const override { return m_uiDeviceIndex; }
      const char* GetTypeString() const override;
      TBOOL IsSoftware() const override { return m_bIsSoftware; }
      TBOOL CanRenderWindowed() const override { return m_bCanRenderWindowed; }
      TBOOL SupportsHardwareTransformations() const override { return m_bHardwareTransformations; }
      // An index outside 0 to 4 is not supported.
      TBOOL IsDepthStencilFormatSupported(TUINT32 a_uiFormat) const override;
      virtual TBOOL SupportsPureDevice() const { return m_bPureDevice; }

      void SetMode(TRenderAdapter::Mode* a_pMode) { m_pMode = a_pMode; }
      void SetDeviceIndex(TUINT32 a_uiIndex) { m_uiDeviceIndex = a_uiIndex; }
      const D3DCAPS8& GetD3DCaps() const { return m_oCaps; }
      TUINT32 GetCreationFlags() const { return m_uiCreationFlags; }

    private:
      friend class TD3DAdapter;

      D3DCAPS8 m_oCaps;
      TUINT32 m_uiCreationFlags;
      TRenderAdapter::Mode* m_pMode;
      TUINT32 m_uiDeviceIndex;
      TBOOL m_bIsSoftware;
      TBOOL m_bCanRenderWindowed;
      TBOOL m_bHardwareTransformations;
      TBOOL m_bPureDevice;
      TBOOL m_aSupportsDepthStencil[NUM_DEPTHSTENCILFORMATS];
    };

    Mode();
    ~Mode() override = default;

    TRenderAdapter* GetAdapter() const override { return m_pAdapter; }
    TUINT32 GetModeIndex() const override { return m_uiModeIndex; }
    TUINT32 GetWidth() const override { return m_oDisplayMode.Width; }
    TUINT32 GetHeight() const override { return m_oDisplayMode.Height; }
    TBOOL Is32Bit() const override;
    TBOOL Is16Bit() const override;
    TUINT32 GetRefreshRate() const override { return m_oDisplayMode.RefreshRate; }
    // Null for an index above 1.
    TRenderAdapter::Mode::Device* GetDevice(TUINT32 a_uiDevice) override;

    // The full-screen back-buffer format for a colour depth: 32 X8R8G8B8,
    // 16 R5G6B5, anything else unknown.
    D3DFORMAT GetBackBufferFormat(TUINT32 a_uiColourDepth) const;

    void SetAdapter(TRenderAdapter* a_pAdapter) { m_pAdapter = a_pAdapter; }
    void SetModeIndex(TUINT32 a_uiIndex) { m_uiModeIndex = a_uiIndex; }
    const D3DDISPLAYMODE& GetD3DDisplayMode() const { return m_oDisplayMode; }
    D3DDISPLAYMODE& GetD3DDisplayMode() { return m_oDisplayMode; }
    void SetD3DDisplayMode(const D3DDISPLAYMODE& a_rMode) { m_oDisplayMode = a_rMode; }

  private:
    friend class TD3DAdapter;

    TRenderAdapter* m_pAdapter;
    D3DDISPLAYMODE m_oDisplayMode;
    TUINT32 m_uiModeIndex;
    Device m_aDevices[NUM_SUPPORTED_DEVICES];
  };

  TD3DAdapter();
  ~TD3DAdapter() override = default;

  TUINT32 GetAdapterIndex() const override { return m_uiAdapterIndex; }
  const TString8& GetDriver() const override { return m_oDriver; }
  const TString8& GetDriverDescription() const override { return m_oDriverDescription; }
  TUINT16 GetProductID() const override { return TUINT16(m_uiDriverVersionHighPart >> 16); }
  TUINT16 GetVersion() const override { return TUINT16(m_uiDriverVersionHighPart & 0xFFFF); }
  TUINT16 GetSubVersion() const override { return TUINT16(m_uiDriverVersionLowPart >> 16); }
  TUINT16 GetBuild() const override { return TUINT16(m_uiDriverVersionLowPart & 0xFFFF); }
  const void* GetDeviceIdentifier() const override { return &m_oDeviceIdentifier; }
  TUINT32 GetNumSupportedDevices() const override { return NUM_SUPPORTED_DEVICES; }

  // Fills the mode list from Direct3D; a_pRenderer must be the Direct3D 8
  // render interface.
  void EnumerateOutputs(TRenderInterface* a_pRenderer);

  void SetAdapterIndex(TUINT32 a_uiIndex) { m_uiAdapterIndex = a_uiIndex; }
  void SetDriver(const TString8& a_rDriver) { m_oDriver = a_rDriver; }
  void SetDescription(const TString8& a_rDescription) { m_oDriverDescription = a_rDescription; }
  void SetDriverVersionLowPart(TUINT32 a_uiValue) { m_uiDriverVersionLowPart = a_uiValue; }
  void SetDriverVersionHighPart(TUINT32 a_uiValue) { m_uiDriverVersionHighPart = a_uiValue; }
  void SetVendorId(TUINT32 a_uiValue) { m_uiVendorId = a_uiValue; }
  void SetDeviceId(TUINT32 a_uiValue) { m_uiDeviceId = a_uiValue; }
  void SetSubSysId(TUINT32 a_uiValue) { m_uiSubSysId = a_uiValue; }
  void SetRevision(TUINT32 a_uiValue) { m_uiRevision = a_uiValue; }
  void SetDeviceIdentifier(const GUID& a_rGuid) { m_oDeviceIdentifier = a_rGuid; }

  TUINT32 GetVendorId() const { return m_uiVendorId; }
  TUINT32 GetDeviceId() const { return m_uiDeviceId; }
  TUINT32 GetSubSysId() const { return m_uiSubSysId; }
  TUINT32 GetRevision() const { return m_uiRevision; }

  // The adapter's desktop mode: not in the mode list, no devices filled.
  Mode& GetMode() { return m_oDesktopMode; }
  const Mode& GetMode() const { return m_oDesktopMode; }
  D3DADAPTER_IDENTIFIER8* GetD3DIdentifier8() { return &m_oIdentifier; }
  const D3DADAPTER_IDENTIFIER8* GetD3DIdentifier8() const { return &m_oIdentifier; }

private:
  D3DADAPTER_IDENTIFIER8 m_oIdentifier;
  Mode m_oDesktopMode;
  TUINT32 m_uiAdapterIndex;
  TString8 m_oDriver;
  TString8 m_oDriverDescription;
  TUINT32 m_uiDriverVersionLowPart;
  TUINT32 m_uiDriverVersionHighPart;
  TUINT32 m_uiVendorId;
  TUINT32 m_uiDeviceId;
  TUINT32 m_uiSubSysId;
  TUINT32 m_uiRevision;
  GUID m_oDeviceIdentifier;
};

}  // namespace Vorlen
