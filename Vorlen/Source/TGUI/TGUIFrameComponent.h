// The component that draws a 3x3 frame: the corners keep their size, the
// edges and the middle stretch. Its metrics are cached per widget slot.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIFrameComponent : public TGUIComponentOf<TGUIFrameComponent, 9>
{
  TDECLARE_CLASS(TGUIFrameComponent, TGUIComponent)

public:
  TGUIFrameComponent() = default;

  TBOOL GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                TINT16 a_iHeightLimit) const override;
  void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
            TGUIComponentData& a_rData) const override;
  void FreeCachedData(void* a_pData) const override;

  struct Metrics
  {
    TUINT16 uiTop, uiBottom, uiLeft, uiRight, uiMiddleWidth, uiMiddleHeight;
  };
  void GetMetrics(const PPropertyValue* a_pParameters, Metrics& a_rMetrics) const;
};

}  // namespace Vorlen
