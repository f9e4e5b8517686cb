// The camera-sensitivity control of the control options: a grid item that
// holds a slider of five steps.
#pragma once

#include "GUI/AGUI2MenuGridItem.h"
#include "GUI/AGUI2Slider.h"

class ACameraSlider : public AGUI2MenuGridItem
{
public:
  ACameraSlider() = default;
  ~ACameraSlider() override = default;

  AGUI2Slider& GetSlider() { return m_oSlider; }
  // The slider first, then the item.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override
  {
    m_oSlider.SetAlpha(a_fAlpha);
    Vorlen::T2GUIElement::SetAlpha(a_fAlpha);
  }

private:
  AGUI2Slider m_oSlider;
};
