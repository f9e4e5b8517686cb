/*
 * Collects debug text during a frame and draws it in one go. Entries of varying length are packed
 * one after another into a buffer behind the object, with m_pCursor marking the end; Render walks
 * them, draws each through the font and empties the buffer. InitDebugText creates the object and
 * Destroy must end it.
 */
#include "Platform/DX8/TDebugD3DText.h"

#include <cstring>
#include <new>

#include "Core/TMemory.h"
#include "Platform/DX8/TDebugD3DTextFont.h"
#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

TDebugD3DText::TDebugD3DText() : m_pFont(TNULL) {}

TDebugD3DText::~TDebugD3DText() = default;

void TDebugD3DText::Reset()
{
  m_pCursor = GetStorage();
}

void TDebugD3DText::Destroy()
{
  if (m_pFont)
  {
    m_pFont->ReleaseTexture();
    delete m_pFont;
    m_pFont = TNULL;
  }
  // The object was constructed in place inside a TMalloc block, so it is destroyed by hand and
  // freed with TFree; delete would not match. Nothing may touch it afterwards.
  this->~TDebugD3DText();
  TFree(this);
}

TDebugText::Entry* TDebugD3DText::AllocateEntry(TUINT16 a_uiSize)
{
  const TUINT32 uiUsed = GetUsedSize();
  // An entry that would fill the buffer exactly is refused as well. Callers must expect null.
  if (uiUsed + sizeof(Entry) + a_uiSize >= m_uiBufferSize) return TNULL;
  Entry* pEntry = reinterpret_cast<Entry*>(m_pCursor);
  m_pCursor += sizeof(Entry) + a_uiSize;
  return pEntry;
}

void TDebugD3DText::Render()
{
  if (!m_pRenderer || m_pRenderer->IsDeviceLost() || !IsEnabled() || !m_pFont)
  {
    // Entries are dropped even when nothing can be drawn; otherwise they would pile up until the
    // buffer was full.
    Reset();
    return;
  }

  const TRenderInterface::DISPLAYPARAMS* pParams = m_pRenderer->GetCurrentDisplayParams();
  const TINT32 iScreenWidth = TINT32(pParams->uiWidth);
  const TINT32 iScreenHeight = TINT32(pParams->uiHeight);
  TINT32 iLine = 0;

  for (TUINT8* pPos = GetStorage(); pPos < m_pCursor;)
  {
    const Entry* pEntry = reinterpret_cast<const Entry*>(pPos);
    const TUINT16 uiFlags = pEntry->m_uiFlags;
    const TUINT32 uiColour = pEntry->m_uiColour;

    if (uiFlags & FLAGS_LIST)
    {
      // List entries ignore their stored position and stack up from the top left, starting over
      // with each Render.
      m_pFont->DrawText(0.0f, TFLOAT(iLine), uiColour, pEntry->GetText(), 0);
      iLine += LIST_LINE_HEIGHT;
    }
    else if (uiFlags & FLAGS_CENTRE)
    {
      SIZE oSize = {0, 0};
      m_pFont->MeasureText(pEntry->GetText(), &oSize);
      // The stored position is the middle of the text: at X 320, a text 100 wide starts at 270.
      const TINT32 iLeft = pEntry->m_iX - oSize.cx / 2;
      const TINT32 iTop = pEntry->m_iY - oSize.cy / 2;
      if (iLeft - oSize.cx / 2 < iScreenWidth && iTop - oSize.cy / 2 < iScreenHeight)
        m_pFont->DrawText(TFLOAT(iLeft), TFLOAT(iTop), uiColour, pEntry->GetText(), 0);
    }
    else
    {
      m_pFont->DrawText(TFLOAT(pEntry->m_iX), TFLOAT(pEntry->m_iY), uiColour, pEntry->GetText(), 0);
    }

    // This step must equal what AllocateEntry added to the cursor, or the walk loses its place.
    pPos += pEntry->GetSize();
  }

  Reset();
}

TBOOL TDebugD3DText::OnDeviceLost()
{
  if (m_pFont) m_pFont->ReleaseDrawResources();
  return TTRUE;
}

TBOOL TDebugD3DText::OnDeviceReset()
{
  if (m_pFont) m_pFont->CreateDrawResources();
  return TTRUE;
}

TDebugD3DText* TRenderD3DInterface::InitDebugText(TRenderD3DInterface* a_pRenderer, TINT32 a_iBufferSize)
{
  if (a_iBufferSize < 0) return TNULL;
  const TUINT32 uiBufferSize = a_iBufferSize == 0 ? TDebugD3DText::DEFAULT_BUFFER_SIZE : TUINT32(a_iBufferSize);
  // Keeps the 32-bit sum of object and buffer from wrapping to a small allocation.
  if (uiBufferSize > 0xFFFFFFFFu - sizeof(TDebugD3DText)) return TNULL;

  void* pBlock = TMalloc(TUINT32(sizeof(TDebugD3DText) + uiBufferSize));
  if (!pBlock) return TNULL;
  memset(pBlock, 0, sizeof(TDebugD3DText));

  TDebugD3DText* pText = new (pBlock) TDebugD3DText();
  pText->m_pRenderer = a_pRenderer;
  pText->m_uiBufferSize = uiBufferSize;
  pText->Reset();

  pText->m_pFont = new TDebugD3DTextFont("Arial", 10, TDebugD3DTextFont::FLAGS_BOLD);
  pText->m_pFont->BuildTexture(a_pRenderer ? a_pRenderer->GetDirect3DDevice() : TNULL);
  pText->m_pFont->CreateDrawResources();
  return pText;
}

}  // namespace Vorlen
