// A grid item that shows a picture, fitted to a cell by its proportions.
#pragma once

#include "GUI/AGUI2MenuGridItem.h"
#include "GUI/T2GUIRectangle.h"

class AGUI2MenuGridRectItem : public AGUI2MenuGridItem
{
public:
  AGUI2MenuGridRectItem() = default;
  ~AGUI2MenuGridRectItem() override = default;

  // The picture shows the section; picture and item are (width / the
  // section's aspect, height). A missing section shows nothing.
  void SetImage(Vorlen::T2GUITextureSection* a_pSection, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  Vorlen::T2GUIRectangle& GetImage() { return m_oImage; }
  // The picture only.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override { m_oImage.SetAlpha(a_fAlpha); }

private:
  Vorlen::T2GUIRectangle m_oImage;
};
