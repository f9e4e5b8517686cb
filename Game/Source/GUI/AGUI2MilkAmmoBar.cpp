/*
 * Shows an ammo level as a row of bottles. Create lays them out, SetAmmo only stores how many are
 * available, and Tick moves each alpha towards what that count and the dim flag ask for, so a
 * change appears gradually over the following ticks.
 */
#include "GUI/AGUI2MilkAmmoBar.h"

#include <cmath>

#include "GUI/AGUI2Sections.h"

using namespace Vorlen;

AGUI2MilkAmmoBar::~AGUI2MilkAmmoBar()
{
  for (T2GUIRectangle& rBottle : m_aBottles) rBottle.RemoveSelf();
}

void AGUI2MilkAmmoBar::Create(TFLOAT a_fHeight, TFLOAT a_fOffset, TFLOAT a_fEmptyAlpha)
{
  m_fEmptyAlpha = a_fEmptyAlpha;
  // Without the GUI's sections the bottles have no picture and no width.
  T2GUITextureSection* pSection = T2GUITextureSectionManager::IsOpen() ? AGUI2Sections::Find("Joy_Ride_Bottle") : TNULL;
  const TFLOAT fSectionHeight = AGUI2Sections::Height(pSection);
  // Keeps the picture's proportions: a 32 by 64 section at height 50 is 25 wide.
  const TFLOAT fWidth = fSectionHeight > 0.0f ? AGUI2Sections::Width(pSection) / fSectionHeight * a_fHeight : 0.0f;
  TFLOAT fX = 0.0f;
  for (TINT32 i = 0; i < NUM_BOTTLES; i++)
  {
    T2GUIRectangle& rBottle = m_aBottles[i];
    rBottle.SetDimensions(fWidth, a_fHeight);
    rBottle.SetTextureSection(pSection);
    rBottle.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    rBottle.SetTransform(fX, (i % 2 == 0) ? a_fOffset : -a_fOffset, 0.0f);
    fX += fWidth;
    // Leaves any parent first, so Create can be called again.
    rBottle.RemoveSelf();
    AddChildTail(rBottle);
  }
  SetDimensions(fX, a_fHeight + a_fOffset);
  m_bCreated = TTRUE;
}

void AGUI2MilkAmmoBar::SetAmmo(TFLOAT a_fAmmo, TINT32 a_iMaximum)
{
  // For example, 30 of 40 gives floor(3.75), so 3 bottles.
  TINT32 iCount;
  // No maximum, no bottle.
  if (a_iMaximum <= 0)
    iCount = 0;
  else if (a_iMaximum == NUM_BOTTLES)
    iCount = TINT32(a_fAmmo);
  else
    iCount = TINT32(std::floor(a_fAmmo / TFLOAT(a_iMaximum) * TFLOAT(NUM_BOTTLES)));
  m_iCount = iCount < 0 ? 0 : (iCount > NUM_BOTTLES ? NUM_BOTTLES : iCount);
}

void AGUI2MilkAmmoBar::Tick(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < NUM_BOTTLES; i++)
  {
    T2GUIRectangle& rBottle = m_aBottles[i];
    TFLOAT fAlpha = rBottle.GetAlpha();
    if (i < m_iCount && !m_bDimmed)
    {
      // At this rate a bottle goes from 0 to 1 in half a second; the clamps stop a long frame from
      // overshooting.
      fAlpha += FADE_RATE * a_fDeltaTime;
      if (fAlpha > 1.0f) fAlpha = 1.0f;
    }
    else
    {
      fAlpha -= FADE_RATE * a_fDeltaTime;
      if (fAlpha < m_fEmptyAlpha) fAlpha = m_fEmptyAlpha;
    }
    rBottle.SetAlpha(fAlpha);
  }
}
