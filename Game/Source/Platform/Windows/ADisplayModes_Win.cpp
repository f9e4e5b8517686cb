/*
 * Builds a list of distinct display modes by walking each adapter, its modes and their devices.
 * Initialise filters out software devices and small sizes, and AddMode drops repeats, so the list
 * keeps the order of first discovery. Without a render interface it stays as it was.
 */
#include "Platform/Windows/ADisplayModes_Win.h"

#include "Render/TRenderInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(ADisplayModes_Win, TObject, 0, 1)

namespace {

// Both limits must hold: 1024 x 400 is refused for its height.
constexpr TUINT32 kMinWidth = 640;
constexpr TUINT32 kMinHeight = 480;

}  // namespace

void ADisplayModes_Win::Initialise()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (!pRenderer) return;

  TNodeList<TRenderAdapter>* pAdapters = pRenderer->GetAdapterList();
  for (TRenderAdapter* pAdapter = pAdapters->Begin(); pAdapter != pAdapters->End(); pAdapter = pAdapter->Next())
  {
    TNodeList<TRenderAdapter::Mode>* pModes = pAdapter->GetModeList();
    for (TRenderAdapter::Mode* pMode = pModes->Begin(); pMode != pModes->End(); pMode = pMode->Next())
    {
      for (TUINT32 i = 0; i < pAdapter->GetNumSupportedDevices(); i++)
      {
        // The count comes from the adapter but the lookup is per mode, so a null entry is skipped.
        TRenderAdapter::Mode::Device* pDevice = pMode->GetDevice(i);
        if (!pDevice || pDevice->IsSoftware()) continue;

        const TUINT32 uiWidth = pMode->GetWidth();
        const TUINT32 uiHeight = pMode->GetHeight();
        if (uiWidth < kMinWidth || uiHeight < kMinHeight) continue;
        if (pMode->Is16Bit()) AddMode(uiWidth, uiHeight, 16);
        if (pMode->Is32Bit()) AddMode(uiWidth, uiHeight, 32);
      }
    }
  }
}

void ADisplayModes_Win::AddMode(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiColourDepth)
{
  // Several devices or adapters can offer the same mode; the search keeps one entry for it.
  if (DoesModeExist(a_uiWidth, a_uiHeight, a_uiColourDepth) || m_oModes.IsFull()) return;
  m_oModes.PushBack(Mode{a_uiWidth, a_uiHeight, a_uiColourDepth});
}

TBOOL ADisplayModes_Win::DoesModeExist(const TUINT32& a_ruiWidth, const TUINT32& a_ruiHeight, const TUINT32& a_ruiColourDepth) const
{
  for (TINT32 i = 0; i < m_oModes.Size(); i++)
  {
    const Mode& rMode = m_oModes[i];
    if (rMode.uiWidth == a_ruiWidth && rMode.uiHeight == a_ruiHeight && rMode.uiColourDepth == a_ruiColourDepth) return TTRUE;
  }
  return TFALSE;
}
