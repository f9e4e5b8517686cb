// The component that draws a column of five: ends and middle keep their
// height, the two pieces between them share what is left.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIStretch5x1Component : public TGUIComponentOf<TGUIStretch5x1Component, 5>
{
  TDECLARE_CLASS(TGUIStretch5x1Component, TGUIComponent)

public:
  TGUIStretch5x1Component() = default;

  TBOOL GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                TINT16 a_iHeightLimit) const override;
  void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
            TGUIComponentData& a_rData) const override;
  // The natural width (widest of the three) and the three heights.
  virtual void GetMetrics(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rTop, TINT32& a_rMiddle, TINT32& a_rBottom) const;
};

}  // namespace Vorlen
