// The game GUI's top-level element that the HUD's elements hang under; null
// without a game GUI.
#pragma once

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"

namespace AHudRoot {

inline Vorlen::T2GUIElement* Get()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}

// Adds the element as the root's last child; false without a root.
inline Vorlen::TBOOL Attach(Vorlen::T2GUIElement& a_rElement)
{
  Vorlen::T2GUIElement* pRoot = Get();
  if (pRoot) pRoot->AddChildTail(a_rElement);
  return pRoot != TNULL;
}

// The texture section of the name; null as well while no sections are
// open (a HUD element made without the game GUI's data).
inline Vorlen::T2GUITextureSection* Section(const char* a_szName)
{
  return Vorlen::T2GUITextureSectionManager::IsOpen() ? AGUI2Sections::Find(a_szName) : TNULL;
}

// Keeps the translation, sets the rest to identity and turns by the angle.
inline void SetRotation(Vorlen::T2GUIElement& a_rElement, Vorlen::TFLOAT a_fAngle)
{
  Vorlen::T2GUITransform& rTransform = a_rElement.GetTransform();
  const Vorlen::TVector2 vTranslation = rTransform.GetTranslation();
  rTransform.SetIdentity();
  rTransform.Rotate(a_fAngle);
  rTransform.SetTranslation(vTranslation);
}

}  // namespace AHudRoot
