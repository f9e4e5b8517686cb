/*
 * Guards one HUD element with a flag: Show, Hide and Clear do nothing until Add has succeeded, and
 * Remove resets the flag so that Add can register the element again.
 */
#include "HUD/AInteractionPrompt.h"

#include "HUD/AHudManager.h"
#include "HUD/AHudRoot.h"

using namespace Vorlen;

TBOOL AInteractionPrompt::Add()
{
  // A repeated Add does not register the element twice, but it still empties the lines.
  if (!m_bAdded)
    if (AHudManager* pHud = AHudManager::GetSingleton()) m_bAdded = pHud->AddElement(&m_oElement, TFALSE, TTRUE, TFALSE);
  Clear();
  return m_bAdded;
}

void AInteractionPrompt::Remove()
{
  if (m_bAdded) m_oElement.RemoveFromHud();
  m_bAdded = TFALSE;
}

void AInteractionPrompt::Show(const TWCHAR* a_wszText, AInputMap* a_pInputMap, TINT32 a_iCommand, TINT32 a_iLine, TFLOAT a_fScreenFraction)
{
  if (!m_bAdded) return;
  T2GUIElement* pRoot = AHudRoot::Get();
  // -1 makes SetLine leave the box's width alone. On a root 1280 wide, a fraction of 0.5 gives
  // 640.
  const TFLOAT fWidth = a_fScreenFraction >= 0.0f && pRoot ? a_fScreenFraction * pRoot->GetWidth() : -1.0f;
  m_oElement.SetLine(a_wszText, 0, a_pInputMap, a_iCommand, a_iLine, 0xFFFFFFFFu, fWidth);
  m_oElement.SetHidden(TFALSE);
  m_oElement.Show();
}

void AInteractionPrompt::Hide()
{
  if (!m_bAdded) return;
  // Held hidden: the HUD would show it again at its next update.
  m_oElement.SetHidden(TTRUE);
  m_oElement.Hide();
}

void AInteractionPrompt::Clear()
{
  if (!m_bAdded) return;
  for (TINT32 i = 0; i < AInteractionHudElement::NUM_LINES; i++) m_oElement.SetLine(TNULL, 0, TNULL, 0, i, 0xFFFFFFFFu, -1.0f);
  m_oElement.Hide();
}
