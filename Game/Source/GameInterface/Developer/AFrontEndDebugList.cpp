/*
 * Builds, drives and unlinks a column of buttons in a menu that the calling state owns. Build
 * numbers the buttons by row, and ProcessCommand uses the focused number to scroll the whole menu.
 * Nothing is stored here, so a caller passes the same menu, buttons and count to Unlink.
 */
#include "GameInterface/Developer/AFrontEndDebugList.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"

using namespace Vorlen;

namespace AFrontEndDebugList {

void Build(AGUI2Menu& a_rMenu, AGUI2Button* a_pButtons, const TWCHAR* const* a_pCaptions, TINT32 a_iCount,
           AGUI2Menu::t_ItemActivatedCallback a_fnCallback, void* a_pUserData)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  // Without a GUI root nothing is built and the callback is not set either.
  if (!pGUI || !pGUI->GetRootElement()) return;
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord18");
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    AGUI2Button& rButton = a_pButtons[i];
    rButton.Create(pFont, 200.0f, a_pCaptions[i], 2.5f);
    TFLOAT fWidth = 0.0f, fHeight = 0.0f;
    rButton.GetDimensions(fWidth, fHeight);
    rButton.SetFocusedTextColour(0xFFA2EBFB);
    rButton.SetTextColour(0xFF556CD9);
    rButton.SetFocusedScale(1.0f);
    rButton.SetHighlightTexture("grad2");
    rButton.SetHighlightEnabled(TTRUE);
    rButton.OnFocusLost();
    rButton.SetId(i);
    // Rows lie 1.25 button heights apart: at height 20, row 2 sits at y 50.
    rButton.SetTranslation(0.0f, TFLOAT(i) * 1.25f * fHeight);
    a_rMenu.AddMenuItem(rButton);
  }
  // Pairs with FindFont, after the last button has been created with the font.
  T2GUIFontManager::ReleaseFont(pFont);
  pGUI->GetRootElement()->AddChildTail(a_rMenu);
  if (a_iCount > 0) a_rMenu.SetFocusAt(a_pButtons[0]);
  a_rMenu.SetTranslation(0.0f, -50.0f);
  a_rMenu.SetFocus(TTRUE);
  a_rMenu.Show();
  a_rMenu.SetItemActivatedCallback(a_fnCallback);
  a_rMenu.SetCallbackUserData(a_pUserData);
}

void Unlink(AGUI2Menu& a_rMenu, AGUI2Button* a_pButtons, TINT32 a_iCount)
{
  for (TINT32 i = 0; i < a_iCount; i++) a_pButtons[i].RemoveSelf();
  a_rMenu.RemoveAllItems();
  a_rMenu.RemoveSelf();
}

TBOOL ProcessCommand(AGUI2Menu& a_rMenu, AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_rMenu.ProcessCommand(a_eCommand, a_pEvent)) return TFALSE;
  // Id 0 puts the menu at -50 and id 10 at -280, so it rises as the focus goes down.
  if (AGUI2MenuItem* pFocused = a_rMenu.GetFocusedItem()) a_rMenu.SetTranslation(0.0f, GetMenuY(pFocused->GetId()));
  return TTRUE;
}

}  // namespace AFrontEndDebugList
