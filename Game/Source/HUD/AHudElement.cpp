/*
 * Gives an element its starting flags and takes a linked one off the HUD, teardown before
 * unlinking.
 */
#include "HUD/AHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(AHudElement, TObject, 0, 1)

AHudElement::AHudElement(TUINT32 a_uiDisplayMask) : m_uiDisplayMask(a_uiDisplayMask), m_bHidden(TFALSE), m_bShown(TTRUE), m_bOwned(TFALSE)
{
}

TBOOL AHudElement::RemoveFromHud()
{
  if (!IsLinked()) return TFALSE;
  Deinitialise();
  Remove();
  return TTRUE;
}
