// The component that draws wrapped text; the laid-out lines are cached
// per widget slot. It applies no functions.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUITextComponent : public TGUIComponentOf<TGUITextComponent, 1>
{
  TDECLARE_CLASS(TGUITextComponent, TGUIComponent)

public:
  TGUITextComponent() = default;

  TBOOL GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                TINT16 a_iHeightLimit) const override;
  void Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
            TGUIComponentData& a_rData) const override;
  void FreeCachedData(void* a_pData) const override;
};

}  // namespace Vorlen
