// The component that draws a row of three: the ends keep their width (or
// shrink in proportion when the row is too narrow), the middle stretches.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIHorizontalTripletComponent : public TGUIComponentOf<TGUIHorizontalTripletComponent, 3>
{
  TDECLARE_CLASS(TGUIHorizontalTripletComponent, TGUIComponent)

public:
  TGUIHorizontalTripletComponent() = default;

  TBOOL GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                TINT16 a_iHeightLimit) const override;
  void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
            TGUIComponentData& a_rData) const override;
  // The natural height (tallest of the three) and the three widths.
  void GetMetrics(const PPropertyValue* a_pParameters, TINT32& a_rHeight, TINT32& a_rLeft, TINT32& a_rMiddle, TINT32& a_rRight) const;
};

}  // namespace Vorlen
