/*
 * Puts the root holder into the GUI tree on Show and takes it out on Hide, so hiding here means
 * leaving the tree. Deinitialise detaches the slots' parts but not the root holder, which leaves
 * through Hide.
 */
#include "HUD/AContextButtonHudElement.h"

#include "GUI/AGUI2.h"

using namespace Vorlen;

TDEFINE_CLASS(AContextButtonHudElement, AHudElement, 0, 1)

TBOOL AContextButtonHudElement::Initialise()
{
  m_iSlotCount += NUM_SLOTS;
  return TTRUE;
}

void AContextButtonHudElement::Deinitialise()
{
  for (ButtonSlot& rSlot : m_aSlots)
  {
    rSlot.oHolder.RemoveSelf();
    rSlot.oIcon.RemoveSelf();
    rSlot.oLabel.RemoveSelf();
  }
}

void AContextButtonHudElement::Show()
{
  m_oRootHolder.SetTransform(0.0f, 0.0f, 0.0f);
  m_oRootHolder.SetAttachment(T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT);
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(m_oRootHolder);
  AHudElement::Show();
}

void AContextButtonHudElement::Hide()
{
  m_oRootHolder.RemoveSelf();
  AHudElement::Hide();
}
