/*
 * The option rows get their shared mouse, caption and prompt behaviour from these free functions,
 * which keep no state of their own. The caller owns the hovered arrow index and the mouse-moved
 * flag and passes both by reference. ProcessInput reads the hovered arrow, while TestPointer, run
 * from the caller's update, works it out again after a move and clears the flag. A caption is
 * built by MakeLabel and then scaled frame by frame by ScaleLabel.
 */
#include "GameInterface/Widgets/AOptionArrows.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/AGUI2Slider.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "Input/AInputHandler.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

namespace AOptionArrows {

TBOOL ProcessInput(const TInputInterface::InputEvent* a_pEvent, TINT32 a_iHoveredArrow, TBOOL& a_rbMouseMoved)
{
  return AGUI2Slider::ProcessArrowInput(a_pEvent, a_iHoveredArrow, a_rbMouseMoved);
}

void TestPointer(T2GUIRectangle* a_pArrows, t_FocusCallback a_fnCallback, void* a_pUserData, TINT32 a_iRow, TINT32& a_riHoveredArrow,
                 TBOOL& a_rbMouseMoved)
{
  // Without a move since the last test the hovered arrow keeps its value, so a pointer at rest
  // does not take the focus back from the keyboard.
  if (!a_rbMouseMoved) return;
  a_riHoveredArrow = -1;
  AGUI2* pGUI = AGUI2::GetSingleton();
  for (TINT32 i = 0; pGUI && i < 2; i++)
  {
    if (!AGUI2Menu::ContainsPoint(a_pArrows[i], pGUI->GetMouseCursor().GetCursorPos())) continue;
    // The callback gets the row and not the arrow index, since either arrow focuses the same row.
    // Should both arrows contain the point, it runs twice and index 1 stays as the hovered one.
    if (TVERIFY_TEXT(a_fnCallback != TNULL, "TDebug_IsValidAddress( m_fnArrowFocusCallback )", "TASSERT")) a_fnCallback(a_pUserData, a_iRow);
    a_riHoveredArrow = i;
  }
  a_rbMouseMoved = TFALSE;
}

void SetAlphaDeep(T2GUIElement& a_rElement, TFLOAT a_fAlpha)
{
  // The element's own alpha is left to the caller: AToggleSlider::SetAlpha calls this function, so
  // a virtual SetAlpha on the element here would recurse without end.
  for (T2GUIElement* pChild = a_rElement.ChildRBegin(); pChild; pChild = a_rElement.GetPrevChild(pChild)) pChild->SetAlpha(a_fAlpha);
}

void MakeSquare(T2GUIRectangle& a_rSquare, const char* a_szSection)
{
  T2GUITextureSection* pSection = AGUI2Sections::Find(a_szSection);
  const TFLOAT fSide = AGUI2Sections::Width(pSection);
  a_rSquare.SetDimensions(fSide, fSide);
  a_rSquare.SetTextureSection(pSection);
}

void MakeLabel(AGUI2MenuGridTextItem& a_rLabel, T2GUIFont* a_pFont, const TWCHAR* a_wszText, TINT32 a_iId, TFLOAT a_fScale)
{
  a_rLabel.GetTextBox().SetScale(a_fScale);
  // The width is measured at the same scale the text box was just given; without a font it is 0.
  a_rLabel.Create(a_pFont, a_pFont ? a_pFont->GetTextWidth(a_wszText, a_fScale) : 0.0f, a_wszText, 10.0f);
  a_rLabel.SetFocusedTextColour(0xFFFFFFFF);
  a_rLabel.SetTextColour(0xFFB56F22);
  a_rLabel.SetDisabledTextColour(APstlMenuState::BUTTON_DISABLED_COLOUR);
  a_rLabel.SetFocusedScale(1.0f);
  a_rLabel.OnFocusLost();
  a_rLabel.SetId(a_iId);
  a_rLabel.SetShadow(TTRUE, APstlMenuState::SHADOW_COLOUR);
  a_rLabel.GetTextBox().SetShadowAlpha(APstlMenuState::SHADOW_ALPHA);
  a_rLabel.SetShadowOffset(5.0f, 5.0f);
}

void AlignLabelLeft(AGUI2MenuGridTextItem& a_rLabel, TFLOAT a_fHalfWidth)
{
  a_rLabel.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPCENTER);
  TVector2& rTranslation = a_rLabel.GetTransform().GetTranslation();
  // The shift is added to the translation already there, so the label must have been placed
  // before, and a second call would move it again.
  rTranslation.x += a_fHalfWidth;
}

void ScaleLabel(AGUI2MenuGridTextItem& a_rLabel, TBOOL a_bFocused, TFLOAT a_fFocusedScale, TFLOAT a_fScale, TFLOAT a_fDeltaTime)
{
  const TFLOAT fTarget = a_bFocused ? a_fFocusedScale : a_fScale;
  // The step follows the frame time: at 0.02 s a focused label moves by up to 0.2 and an unfocused
  // one by up to 0.4, so labels shrink back twice as fast as they grow.
  const TFLOAT fRate = (a_bFocused ? 10.0f : 20.0f) * a_fDeltaTime;
  T2GUITransform& rTransform = a_rLabel.GetTransform();
  rTransform.SetScale(APstlMenuState::Approach(rTransform.GetScaleX(), fTarget, fRate), APstlMenuState::Approach(rTransform.GetScaleY(), fTarget, fRate));
}

void SetOptionPrompts(TBOOL a_bOptions)
{
  AHudManager* pHud = AHudManager::GetSingleton();
  AMenuNavHudElement* pPrompts = pHud ? pHud->FindMenuNavElement() : TNULL;
  if (!pPrompts) return;
  if (a_bOptions)
    pPrompts->SetPrompts(1050, 1051, -1);
  else
    pPrompts->SetDefaultPrompts();
}

}  // namespace AOptionArrows
