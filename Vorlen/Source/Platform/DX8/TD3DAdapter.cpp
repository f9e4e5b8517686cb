/*
 * Asks Direct3D 8 what an adapter can do and keeps the answers for device selection.
 * EnumerateOutputs builds one mode per display mode and fills its two devices, hardware and
 * reference, with capabilities, creation flags and usable depth/stencil formats. The constructors
 * clear all of this first, so a device that was never filled in reports no support. The adapter
 * index has to be set before enumeration, as each query uses it.
 */
#include "Platform/DX8/TD3DAdapter.h"

#include <cstring>

#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

// Device

TD3DAdapter::Mode::Device::Device()
    : m_uiCreationFlags(0),
      m_pMode(TNULL),
      m_uiDeviceIndex(0),
      m_bIsSoftware(TFALSE),
      m_bCanRenderWindowed(TFALSE),
      m_bHardwareTransformations(TFALSE),
      m_bPureDevice(TFALSE)
{
  memset(&m_oCaps, 0, sizeof(m_oCaps));
  for (TBOOL& rSupported : m_aSupportsDepthStencil) rSupported = TFALSE;
}

// Follows the order of ms_aDeviceTypes: index 0 is the hardware device, any other index is
// reported as the reference one.
const char* TD3DAdapter::Mode::Device::GetTypeString() const
{
  return m_uiDeviceIndex == 0 ? "HAL" : "REF";
}

TBOOL TD3DAdapter::Mode::Device::IsDepthStencilFormatSupported(TUINT32 a_uiFormat) const
{
  return a_uiFormat < NUM_DEPTHSTENCILFORMATS && m_aSupportsDepthStencil[a_uiFormat];
}

// Mode

TD3DAdapter::Mode::Mode() : m_pAdapter(TNULL), m_uiModeIndex(0)
{
  memset(&m_oDisplayMode, 0, sizeof(m_oDisplayMode));
}

// Only X8R8G8B8 counts as 32-bit. A mode in a format listed neither here nor in Is16Bit is neither
// of the two.
TBOOL TD3DAdapter::Mode::Is32Bit() const
{
  return m_oDisplayMode.Format == D3DFMT_X8R8G8B8;
}

TBOOL TD3DAdapter::Mode::Is16Bit() const
{
  switch (m_oDisplayMode.Format)
  {
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_X4R4G4B4: return TTRUE;
    default: return TFALSE;
  }
}

TRenderAdapter::Mode::Device* TD3DAdapter::Mode::GetDevice(TUINT32 a_uiDevice)
{
  return a_uiDevice < NUM_SUPPORTED_DEVICES ? &m_aDevices[a_uiDevice] : TNULL;
}

D3DFORMAT TD3DAdapter::Mode::GetBackBufferFormat(TUINT32 a_uiColourDepth) const
{
  if (a_uiColourDepth == 32) return D3DFMT_X8R8G8B8;
  if (a_uiColourDepth == 16) return D3DFMT_R5G6B5;
  return D3DFMT_UNKNOWN;
}

// Adapter

TD3DAdapter::TD3DAdapter()
    : m_uiAdapterIndex(0),
      m_uiDriverVersionLowPart(0),
      m_uiDriverVersionHighPart(0),
      m_uiVendorId(0),
      m_uiDeviceId(0),
      m_uiSubSysId(0),
      m_uiRevision(0)
{
  memset(&m_oIdentifier, 0, sizeof(m_oIdentifier));
  memset(&m_oDeviceIdentifier, 0, sizeof(m_oDeviceIdentifier));
}

// Does nothing for a renderer of another kind or one without its Direct3D object. Modes are
// appended to what the list already holds, so a second call would add them again.
void TD3DAdapter::EnumerateOutputs(TRenderInterface* a_pRenderer)
{
  if (!a_pRenderer || !a_pRenderer->IsA(&TGetClass(TRenderD3DInterface))) return;
  IDirect3D8* pD3D = static_cast<TRenderD3DInterface*>(a_pRenderer)->GetDirect3D();
  if (!pD3D) return;

  const UINT uiAdapter = m_uiAdapterIndex;
  const TUINT32 uiNumDevices = GetNumSupportedDevices();
  const UINT uiNumModes = pD3D->GetAdapterModeCount(uiAdapter);

  for (UINT uiMode = 0; uiMode < uiNumModes; uiMode++)
  {
    Mode* pMode = new (std::nothrow) Mode;
    // Running out of memory ends the enumeration but keeps the modes already in the list.
    if (!pMode) return;
    pMode->SetAdapter(this);
    pMode->SetModeIndex(uiMode);
    pD3D->EnumAdapterModes(uiAdapter, uiMode, &pMode->m_oDisplayMode);
    const D3DFORMAT eFormat = pMode->m_oDisplayMode.Format;

    for (TUINT32 uiDevice = 0; uiDevice < uiNumDevices; uiDevice++)
    {
      Mode::Device* pDevice = static_cast<Mode::Device*>(pMode->GetDevice(uiDevice));
      pDevice->SetMode(pMode);
      pDevice->SetDeviceIndex(uiDevice);

      const D3DDEVTYPE eType = ms_aDeviceTypes[uiDevice];
      // The capabilities are read before the device type is checked, so even a device that turns
      // out unusable in this mode has them filled in.
      pD3D->GetDeviceCaps(uiAdapter, eType, &pDevice->m_oCaps);

      // A device type the mode cannot show stays unusable: no flags, no
      // depth/stencil format.
      if (FAILED(pD3D->CheckDeviceType(uiAdapter, eType, eFormat, eFormat, FALSE))) continue;

      const D3DCAPS8& rCaps = pDevice->m_oCaps;
      pDevice->m_bIsSoftware = (eType == D3DDEVTYPE_REF);
      pDevice->m_bCanRenderWindowed = (rCaps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;
      pDevice->m_bHardwareTransformations = (rCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
      // Pure device support is recorded only along with hardware transformations. The creation
      // flags below follow from both: with both, vertices are processed in hardware; with
      // transformations alone, mixed; with neither, in software.
      if (pDevice->m_bHardwareTransformations) pDevice->m_bPureDevice = (rCaps.DevCaps & D3DDEVCAPS_PUREDEVICE) != 0;

      if (pDevice->m_bHardwareTransformations && pDevice->m_bPureDevice)
        pDevice->m_uiCreationFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
      else if (pDevice->m_bHardwareTransformations)
        pDevice->m_uiCreationFlags = D3DCREATE_MIXED_VERTEXPROCESSING;
      else
        pDevice->m_uiCreationFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;

      for (TUINT32 uiFormat = 0; uiFormat < NUM_DEPTHSTENCILFORMATS; uiFormat++)
      {
        const D3DFORMAT eDepth = ms_aDepthStencilFormats[uiFormat];
        // Two conditions must hold: the format works as a depth/stencil surface in this display
        // mode, and it can be paired with a render target of the mode's format. The index matches
        // ms_aDepthStencilFormats, so entry 2 stands for D24X8.
        pDevice->m_aSupportsDepthStencil[uiFormat] =
            SUCCEEDED(pD3D->CheckDeviceFormat(uiAdapter, eType, eFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, eDepth)) &&
            SUCCEEDED(pD3D->CheckDepthStencilMatch(uiAdapter, eType, eFormat, eFormat, eDepth));
      }
    }

    // Inserted only once both devices are done, and at the tail, so the modes of one run stay in
    // Direct3D's order.
    GetModeList()->InsertTail(pMode);
  }
}

}  // namespace Vorlen
