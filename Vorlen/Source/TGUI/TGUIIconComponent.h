// The component that draws one element inside its margins.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

// The template argument is the element count: 1 here, 9 for the 3x3 frame. The class adds no
// fields, and both overrides are const and work from the parameters they are given.
class TGUIIconComponent : public TGUIComponentOf<TGUIIconComponent, 1>
{
  TDECLARE_CLASS(TGUIIconComponent, TGUIComponent)

public:
  TGUIIconComponent() = default;

  TBOOL GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                TINT16 a_iHeightLimit) const override;
  void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
            TGUIComponentData& a_rData) const override;
};

}  // namespace Vorlen
