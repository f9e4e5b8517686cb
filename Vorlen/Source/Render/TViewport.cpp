/*
 * Keeps the settings of a viewport and tells the render interface when they change. The rectangle
 * and depth range live in a render context that the viewport creates and owns; without one their
 * getters return zero and their setters do nothing. Colour, clear flags and the memory block are
 * fields of the viewport itself. Begin and End bracket its use and must not nest. The SKU methods
 * forward to the render interface and do nothing when there is none.
 */
#include "Render/TViewport.h"

#include "Render/TRenderInterface.h"

namespace Vorlen {

TViewport::TViewport(TBOOL a_bConnectDefaultHandlers)
    : m_pMemBlock(TNULL),
      m_pRenderContext(TNULL),
      m_bAllowBackgroundClear(TTRUE),
      m_bAllowDepthClear(TTRUE),
      m_bDefaultBeginRender(TTRUE),
      m_bEnable(TTRUE),
      m_bInViewport(TFALSE)
{
  for (TUINT8& ruiComponent : m_BackgroundColour) ruiComponent = 0;

  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TASSERT(TNULL != pRenderer);
  if (pRenderer) m_pRenderContext = pRenderer->CreateRenderContext();
  TASSERT(TNULL != m_pRenderContext);

  // All fields are set by now, which matters because these calls can reach ChangeViewportSKU while
  // the constructor is still running.
  SetWidth(-1.0f);
  SetHeight(-1.0f);

  // Connected last, once the context and the initial size are in place.
  if (a_bConnectDefaultHandlers && pRenderer) pRenderer->ConnectDefaultViewportHandlers(this);
}

// The copy makes a context of its own and copies the contents across. Sharing the pointer would
// have both destructors delete the same context. The memory block, in contrast, is shared.
TViewport::TViewport(const TViewport& a_rOther)
    : m_pMemBlock(a_rOther.m_pMemBlock),
      m_pRenderContext(TNULL),
      m_bAllowBackgroundClear(a_rOther.m_bAllowBackgroundClear),
      m_bAllowDepthClear(a_rOther.m_bAllowDepthClear),
      m_bDefaultBeginRender(a_rOther.m_bDefaultBeginRender),
      m_bEnable(a_rOther.m_bEnable),
      m_bInViewport(a_rOther.m_bInViewport)
{
  for (TUINT32 i = 0; i < 4; i++) m_BackgroundColour[i] = a_rOther.m_BackgroundColour[i];
  // A source without a context gives a copy without one.
  if (!a_rOther.m_pRenderContext) return;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (pRenderer) m_pRenderContext = pRenderer->CreateRenderContext();
  if (m_pRenderContext) *m_pRenderContext = *a_rOther.m_pRenderContext;
}

TViewport& TViewport::operator=(const TViewport& a_rOther)
{
  if (this == &a_rOther) return *this;
  m_pMemBlock = a_rOther.m_pMemBlock;
  for (TUINT32 i = 0; i < 4; i++) m_BackgroundColour[i] = a_rOther.m_BackgroundColour[i];
  m_bAllowBackgroundClear = a_rOther.m_bAllowBackgroundClear;
  m_bAllowDepthClear = a_rOther.m_bAllowDepthClear;
  m_bDefaultBeginRender = a_rOther.m_bDefaultBeginRender;
  m_bEnable = a_rOther.m_bEnable;
  m_bInViewport = a_rOther.m_bInViewport;
  // Contents are copied and each viewport keeps its own context. If either has none, the rectangle
  // and depth range here stay as they were. Assignment sends no change event.
  if (m_pRenderContext && a_rOther.m_pRenderContext) *m_pRenderContext = *a_rOther.m_pRenderContext;
  return *this;
}

TViewport::~TViewport()
{
  if (m_pRenderContext)
  {
    delete m_pRenderContext;
    m_pRenderContext = TNULL;
  }
}

void TViewport::Begin()
{
  TASSERT(m_bInViewport == TFALSE);
  // Set before BeginSKU, so the render interface already sees the viewport as open; End mirrors
  // this by clearing the flag only after EndSKU.
  m_bInViewport = TTRUE;
  BeginSKU();
}

void TViewport::End()
{
  EndSKU();
  TASSERT(m_bInViewport == TTRUE);
  m_bInViewport = TFALSE;
}

void TViewport::BeginSKU()
{
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->BeginViewportSKU(this);
}

void TViewport::EndSKU()
{
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->EndViewportSKU(this);
}

void TViewport::ChangeSKU(TUINT32 a_uiEvent)
{
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->ChangeViewportSKU(this, a_uiEvent);
}

TFLOAT TViewport::GetX() const
{
  return m_pRenderContext ? m_pRenderContext->GetViewportParameters().fX : 0.0f;
}

TFLOAT TViewport::GetY() const
{
  return m_pRenderContext ? m_pRenderContext->GetViewportParameters().fY : 0.0f;
}

TFLOAT TViewport::GetWidth() const
{
  return m_pRenderContext ? m_pRenderContext->GetViewportParameters().fWidth : 0.0f;
}

TFLOAT TViewport::GetHeight() const
{
  return m_pRenderContext ? m_pRenderContext->GetViewportParameters().fHeight : 0.0f;
}

TFLOAT TViewport::GetMinZ() const
{
  return m_pRenderContext ? m_pRenderContext->GetViewportParameters().fMinZ : 0.0f;
}

TFLOAT TViewport::GetMaxZ() const
{
  return m_pRenderContext ? m_pRenderContext->GetViewportParameters().fMaxZ : 0.0f;
}

// The member pointer lets one routine serve all six rectangle and depth values. With fX at 10,
// SetX(10) returns early, while SetX(20) copies the parameters, replaces fX, stores the whole set
// and reports ChangeEvent_X.
void TViewport::SetParameter(TFLOAT TRenderContext::VIEWPORTPARAMS::*a_pField, TFLOAT a_fValue, TUINT32 a_uiEvent)
{
  // Without a context there is nothing to keep the rectangle in.
  if (!m_pRenderContext) return;
  // An exact comparison, so even the smallest difference counts as a change.
  if (m_pRenderContext->GetViewportParameters().*a_pField == a_fValue) return;

  TRenderContext::VIEWPORTPARAMS oParams = m_pRenderContext->GetViewportParameters();
  oParams.*a_pField = a_fValue;
  // Stored before the event goes out, so whoever handles it reads the new value.
  m_pRenderContext->SetViewportParameters(oParams);
  ChangeSKU(a_uiEvent);
}

void TViewport::SetX(TFLOAT a_fX)
{
  SetParameter(&TRenderContext::VIEWPORTPARAMS::fX, a_fX, ChangeEvent_X);
}

void TViewport::SetY(TFLOAT a_fY)
{
  SetParameter(&TRenderContext::VIEWPORTPARAMS::fY, a_fY, ChangeEvent_Y);
}

void TViewport::SetWidth(TFLOAT a_fWidth)
{
  SetParameter(&TRenderContext::VIEWPORTPARAMS::fWidth, a_fWidth, ChangeEvent_Width);
}

void TViewport::SetHeight(TFLOAT a_fHeight)
{
  SetParameter(&TRenderContext::VIEWPORTPARAMS::fHeight, a_fHeight, ChangeEvent_Height);
}

void TViewport::SetMinZ(TFLOAT a_fMinZ)
{
  SetParameter(&TRenderContext::VIEWPORTPARAMS::fMinZ, a_fMinZ, ChangeEvent_MinZ);
}

void TViewport::SetMaxZ(TFLOAT a_fMaxZ)
{
  SetParameter(&TRenderContext::VIEWPORTPARAMS::fMaxZ, a_fMaxZ, ChangeEvent_MaxZ);
}

void TViewport::SetBackgroundColor(TUINT8 a_uiR, TUINT8 a_uiG, TUINT8 a_uiB, TUINT8 a_uiA)
{
  // Setting the same colour again sends no event; a difference in one component, alpha included,
  // is enough to send one.
  if (m_BackgroundColour[0] == a_uiR && m_BackgroundColour[1] == a_uiG && m_BackgroundColour[2] == a_uiB &&
      m_BackgroundColour[3] == a_uiA)
    return;

  m_BackgroundColour[0] = a_uiR;
  m_BackgroundColour[1] = a_uiG;
  m_BackgroundColour[2] = a_uiB;
  m_BackgroundColour[3] = a_uiA;
  ChangeSKU(ChangeEvent_BackgroundColor);
}

void TViewport::GetBackgroundColor(TUINT8& a_ruiR, TUINT8& a_ruiG, TUINT8& a_ruiB, TUINT8& a_ruiA) const
{
  a_ruiR = m_BackgroundColour[0];
  a_ruiG = m_BackgroundColour[1];
  a_ruiB = m_BackgroundColour[2];
  a_ruiA = m_BackgroundColour[3];
}

TBOOL TViewport::AllowBackgroundClear(TBOOL a_bAllow)
{
  const TBOOL bPrevious = m_bAllowBackgroundClear;
  m_bAllowBackgroundClear = a_bAllow;
  // Sent even when the flag keeps its value, unlike the colour and rectangle setters. The previous
  // value is returned so that a caller can restore it.
  ChangeSKU(ChangeEvent_BackgroundClear);
  return bPrevious;
}

TBOOL TViewport::AllowDepthClear(TBOOL a_bAllow)
{
  const TBOOL bPrevious = m_bAllowDepthClear;
  m_bAllowDepthClear = a_bAllow;
  // As with the background flag, the event goes out whether or not the value changed.
  ChangeSKU(ChangeEvent_DepthClear);
  return bPrevious;
}

TBOOL TViewport::EnableDefaultBeginRender(TBOOL a_bEnable)
{
  const TBOOL bPrevious = m_bDefaultBeginRender;
  // Only stored: this switch is the one setting here that reports no change event.
  m_bDefaultBeginRender = a_bEnable;
  return bPrevious;
}

void TViewport::SetMemoryAllocatorBlock(TMemory::MemBlock* a_pBlock)
{
  // Only the pointer is kept, and the viewport's destructor does not free the block, so it stays
  // the caller's to manage.
  m_pMemBlock = a_pBlock;
  ChangeSKU(ChangeEvent_MemoryAllocatorBlock);
}

}  // namespace Vorlen
