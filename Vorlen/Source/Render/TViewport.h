// A viewport: a rectangle of the screen drawn with its own render context.
// Drawing is bracketed by Begin and End; every change of a property is told
// to the platform part through ChangeSKU with the property's code. The
// rectangle and depth range live in the context's viewport parameters.
#pragma once

#include "Core/TMemory.h"
#include "Core/Types.h"
#include "Render/TRenderContext.h"

namespace Vorlen {

class TViewport
{
public:
  // Codes passed to ChangeSKU.
  enum ChangeEvent : TUINT32
  {
    ChangeEvent_BackgroundColor = 0,
    ChangeEvent_MaxZ = 1,
    ChangeEvent_MinZ = 2,
    ChangeEvent_Height = 3,
    ChangeEvent_Width = 4,
    ChangeEvent_X = 5,
    ChangeEvent_Y = 6,
    ChangeEvent_MemoryAllocatorBlock = 7,
    ChangeEvent_BackgroundClear = 8,
    ChangeEvent_DepthClear = 9,
  };

  // The context comes from the renderer singleton; width and height start
  // at -1 until the user sets them.
  explicit TViewport(TBOOL a_bConnectDefaultHandlers);
  virtual ~TViewport();


  // The platform part, handed to the renderer singleton's viewport
  // operations: the back end sets the device viewport and clears
  // (BeginSKU), flushes the order tables (EndSKU).
  virtual void BeginSKU();
  virtual void EndSKU();
  virtual void ChangeSKU(TUINT32 a_uiEvent);

  void Begin();
  void End();

  TRenderContext* GetRenderContext() const { return m_pRenderContext; }

  TFLOAT GetX() const;
  TFLOAT GetY() const;
  TFLOAT GetWidth() const;
  TFLOAT GetHeight() const;
  TFLOAT GetMinZ() const;
  TFLOAT GetMaxZ() const;
  void SetX(TFLOAT a_fX);
  void SetY(TFLOAT a_fY);
  void SetWidth(TFLOAT a_fWidth);
  void SetHeight(TFLOAT a_fHeight);
  void SetMinZ(TFLOAT a_fMinZ);
  void SetMaxZ(TFLOAT a_fMaxZ);

  void SetBackgroundColor(TUINT8 a_uiR, TUINT8 a_uiG, TUINT8 a_uiB, TUINT8 a_uiA);
  void GetBackgroundColor(TUINT8& a_ruiR, TUINT8& a_ruiG, TUINT8& a_ruiB, TUINT8& a_ruiA) const;

  // Each returns the previous permission.
  TBOOL AllowBackgroundClear(TBOOL a_bAllow);
  TBOOL AllowDepthClear(TBOOL a_bAllow);
  TBOOL IsBackgroundClearAllowed() const { return m_bAllowBackgroundClear; }
  TBOOL IsDepthClearAllowed() const { return m_bAllowDepthClear; }

  TBOOL EnableDefaultBeginRender(TBOOL a_bEnable);
  TBOOL IsDefaultBeginRenderEnabled() const { return m_bDefaultBeginRender; }
  void Enable(TBOOL a_bEnable) { m_bEnable = a_bEnable; }
  TBOOL IsEnabled() const { return m_bEnable; }
  TBOOL IsInViewport() const { return m_bInViewport; }

  void SetMemoryAllocatorBlock(TMemory::MemBlock* a_pBlock);
  TMemory::MemBlock* GetMemoryAllocatorBlock() const { return m_pMemBlock; }

protected:
  // For the copies of derived viewports. Each viewport owns its context: a
  // copy gets a context of its own from the renderer, holding the values of
  // the source's; an assigned viewport keeps its context and takes the
  // values.
  TViewport(const TViewport& a_rOther);
  TViewport& operator=(const TViewport& a_rOther);

private:
  // Stores the context's parameters with one field replaced, when it changes.
  void SetParameter(TFLOAT TRenderContext::VIEWPORTPARAMS::*a_pField, TFLOAT a_fValue, TUINT32 a_uiEvent);

  TMemory::MemBlock* m_pMemBlock;
  TRenderContext* m_pRenderContext;
  TUINT8 m_BackgroundColour[4];
  TBOOL m_bAllowBackgroundClear;
  TBOOL m_bAllowDepthClear;
  TBOOL m_bDefaultBeginRender;
  TBOOL m_bEnable;
  TBOOL m_bInViewport;
};

}  // namespace Vorlen
