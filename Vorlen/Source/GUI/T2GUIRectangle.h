// A GUI element that draws a coloured rectangle, optionally showing a texture
// section.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/T2GUIElement.h"
#include "GUI/T2GUITextureSection.h"

namespace Vorlen {

class T2GUIRectangle : public T2GUIElement
{
public:
  T2GUIRectangle() : m_pTextureSection(TNULL) {}

  // The section's texture and UV rectangle; null shows the plain colour.
  void SetTextureSection(T2GUITextureSection* a_pSection) { m_pTextureSection = a_pSection; }
  T2GUITextureSection* GetTextureSection() const { return m_pTextureSection; }

private:
  T2GUITextureSection* m_pTextureSection;
};

}  // namespace Vorlen
