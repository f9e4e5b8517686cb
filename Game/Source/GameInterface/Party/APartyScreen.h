// What the party result screens share: the GUI's top-level element and its
// size, pictures of texture sections at their own size, and the continue
// prompt in the bottom-right corner.
#pragma once

#include <cstring>

#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AGameState.h"
#include "Input/AInputMapManager.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/AGUI2FontUse.h"
#include "GUI/T2GUIRectangle.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Locale/ALocale.h"

namespace APartyScreen {

inline Vorlen::T2GUIElement* Root()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}
inline Vorlen::TFLOAT RootWidth() { return Root() ? Root()->GetWidth() : 0.0f; }
inline Vorlen::TFLOAT RootHeight() { return Root() ? Root()->GetHeight() : 0.0f; }
inline void AddToRoot(Vorlen::T2GUIElement& a_rElement)
{
  if (Vorlen::T2GUIElement* pRoot = Root()) pRoot->AddChildTail(a_rElement);
}

// The section and its size (nothing for a missing section, none for no name).
inline void SetPicture(Vorlen::T2GUIRectangle& a_rPicture, const char* a_szSection)
{
  if (!a_szSection || !a_szSection[0]) return;
  Vorlen::T2GUITextureSection* pSection = Vorlen::T2GUITextureSectionManager::GetTextureSection(a_szSection);
  if (!pSection) return;
  a_rPicture.SetTextureSection(pSection);
  a_rPicture.SetDimensions(pSection->GetWidth(), pSection->GetHeight());
}

// A text box in the font, as wide as the text.
inline void SetFittedText(AGUI2TextBox& a_rBox, const char* a_szFont, const Vorlen::TWCHAR* a_wszText)
{
  AGUI2FontUse oFont(a_szFont);
  a_rBox.Create(oFont, oFont ? oFont->GetTextWidth(a_wszText, 1.0f) : 0.0f);
  a_rBox.SetText(a_wszText);
}

// Text 167 with its input tags, bottom-right at scale 0.75, under the root.
inline void BuildPrompt(AGUI2TextBox& a_rBox, Vorlen::TWCHAR (&a_rwszBuffer)[128], Vorlen::TBOOL a_bShown)
{
  ALocale::FormatInputTags(a_rwszBuffer, 128, 167);
  SetFittedText(a_rBox, "Rekord26", a_rwszBuffer);
  a_rBox.SetAttachment(Vorlen::T2GUIATTACHMENT_BOTTOMRIGHT, Vorlen::T2GUIATTACHMENT_BOTTOMRIGHT);
  a_rBox.SetScale(0.75f);
  a_rBox.SetVisible(a_bShown);
  AddToRoot(a_rBox);
}

}  // namespace APartyScreen

namespace APartyScreen {

// The state's class or one of its bases is named so.
inline Vorlen::TBOOL IsStateOfClass(const AGameState* a_pState, const char* a_szClass)
{
  for (const Vorlen::TClass* pClass = a_pState ? a_pState->GetClass() : TNULL; pClass; pClass = pClass->GetParent())
    if (strcmp(pClass->GetName(), a_szClass) == 0) return TTRUE;
  return TFALSE;
}

}  // namespace APartyScreen

namespace APartyScreen {

// "DialogInputMap", when the input maps hold it (as the menu base does).
inline void SetDialogInputMap(AGameState& a_rState)
{
  static const Vorlen::TPString8 s_oDialogInputMap("DialogInputMap");
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(s_oDialogInputMap)) a_rState.SetInputMap(s_oDialogInputMap);
}

}  // namespace APartyScreen
