// Texture-section lookups of the game's widgets. A section that the table
// lacks (or a table not open) is null here: a rectangle given it keeps no
// material and a size of 0 x 0, so it draws nothing.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"

namespace AGUI2Sections {

inline Vorlen::T2GUITextureSection* Find(const char* a_szName)
{
  return a_szName && Vorlen::T2GUITextureSectionManager::IsOpen() ? Vorlen::T2GUITextureSectionManager::GetTextureSection(a_szName) : TNULL;
}

// Null also while the section table is not open.
inline Vorlen::T2GUITextureSection* FindIfOpen(const char* a_szName)
{
  return Vorlen::T2GUITextureSectionManager::IsOpen() ? Find(a_szName) : TNULL;
}

// Pixel size; 0 for none.
inline Vorlen::TFLOAT Width(const Vorlen::T2GUITextureSection* a_pSection) { return a_pSection ? a_pSection->GetWidth() : 0.0f; }
inline Vorlen::TFLOAT Height(const Vorlen::T2GUITextureSection* a_pSection) { return a_pSection ? a_pSection->GetHeight() : 0.0f; }

// The section and its pixel size on the rectangle.
inline void Apply(Vorlen::T2GUIRectangle& a_rRectangle, Vorlen::T2GUITextureSection* a_pSection)
{
  a_rRectangle.SetDimensions(Width(a_pSection), Height(a_pSection));
  a_rRectangle.SetTextureSection(a_pSection);
}

inline Vorlen::T2GUITextureSection* Apply(Vorlen::T2GUIRectangle& a_rRectangle, const char* a_szName)
{
  Vorlen::T2GUITextureSection* pSection = Find(a_szName);
  Apply(a_rRectangle, pSection);
  return pSection;
}

// The material of a section, null for none.
inline Vorlen::T2GUIMaterial* Material(const Vorlen::T2GUITextureSection* a_pSection) { return a_pSection ? a_pSection->GetMaterial() : TNULL; }

}  // namespace AGUI2Sections
