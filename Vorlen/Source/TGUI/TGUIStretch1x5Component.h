// The component that draws a row of five: ends and middle keep their width,
// the two pieces between them share what is left.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIStretch1x5Component : public TGUIComponentOf<TGUIStretch1x5Component, 5>
{
  TDECLARE_CLASS(TGUIStretch1x5Component, TGUIComponent)

public:
  TGUIStretch1x5Component() = default;

  TBOOL GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                TINT16 a_iHeightLimit) const override;
  void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
            TGUIComponentData& a_rData) const override;
  // The natural height (tallest of the three) and the three widths.
  void GetMetrics(const PPropertyValue* a_pParameters, TINT32& a_rHeight, TINT32& a_rLeft, TINT32& a_rMiddle, TINT32& a_rRight) const;
};

}  // namespace Vorlen
