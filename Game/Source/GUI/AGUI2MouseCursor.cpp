/*
 * Turns the mouse's relative moves into a pointer position and a screen position for hit tests.
 * Create has to succeed first, since it binds the mouse without which Update does nothing. Each
 * Update feeds the two axes to MoveCursor, which accelerates and limits the position, then chooses
 * the picture, places the element and derives the screen position from its transform.
 */
#include "GUI/AGUI2MouseCursor.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Input/TInputDeviceMouse.h"

using namespace Vorlen;

AGUI2MouseCursor::AGUI2MouseCursor()
    : m_vPosition(0.0f, 0.0f),
      m_vHotSpot(0.0f, 0.0f),
      m_vScreenPosition(0.0f, 0.0f),
      m_pMouse(TNULL),
      m_pUpSection(TNULL),
      m_pDownSection(TNULL),
      m_afAcceleration{1.0f, 10.0f, 20.0f},
      m_iAccelerationSteps(2),
      m_bButtonDown(TFALSE),
      m_vRadialCentre(0.0f, 0.0f),
      m_fRadialRadius(NO_RADIAL_LIMIT)
{
}

TBOOL AGUI2MouseCursor::Create(const char* a_szUpSection, const char* a_szDownSection, TFLOAT a_fScale)
{
  TInputInterface* pInput = TInputInterface::GetSingleton();
  TInputDeviceMouse* pMouse = pInput ? pInput->GetDeviceByIndex<TInputDeviceMouse>(0) : TNULL;
  if (!pMouse) return TFALSE;
  // The pointer's size comes from its picture: without it there is none.
  T2GUITextureSection* pUp = a_szUpSection ? T2GUITextureSectionManager::GetTextureSection(a_szUpSection) : TNULL;
  if (!pUp) return TFALSE;

  m_pMouse = pMouse;
  m_pUpSection = pUp;
  SetDimensions(pUp->GetWidth(), pUp->GetHeight());
  GetTransform().Scale(a_fScale, a_fScale);
  SetTextureSection(pUp);
  SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_TOPLEFT);
  // Measured from the picture's centre, which is the element's origin through the middle-centre
  // attachment: a 32 by 32 picture gives (-16, -16). It is unscaled, because the screen transform
  // in Update brings in the scale.
  m_vHotSpot.Set(-pUp->GetWidth() * 0.5f, -pUp->GetHeight() * 0.5f);
  if (a_szDownSection) m_pDownSection = T2GUITextureSectionManager::GetTextureSection(a_szDownSection);

  AGUI2* pGUI = AGUI2::GetSingleton();
  if (pGUI && pGUI->GetRootElement()) pGUI->GetRootElement()->AddChildTail(*this);
  Hide();
  return TTRUE;
}

// The section must not be null. Update ensures this: it takes the down picture only when there is
// one, and the up picture is set together with m_pMouse.
void AGUI2MouseCursor::ShowSection(T2GUITextureSection* a_pSection)
{
  SetTextureSection(a_pSection);
  SetDimensions(a_pSection->GetWidth(), a_pSection->GetHeight());
}

void AGUI2MouseCursor::Update()
{
  if (!m_pMouse) return;
  MoveCursor(m_pMouse->GetAxisFloat(TInputDeviceMouse::AXIS_CURSOR, 0), m_pMouse->GetAxisFloat(TInputDeviceMouse::AXIS_CURSOR, 1));

  // Without a down picture this stays false even while the button is held.
  m_bButtonDown = m_pDownSection && m_pMouse->IsDown(TInputDeviceMouse::BUTTON_1);
  ShowSection(m_bButtonDown ? m_pDownSection : m_pUpSection);

  // The translation has to be set before the screen transform is read, or the screen position
  // would be one update behind.
  SetTranslation(m_vPosition);
  T2GUITransform oScreen;
  GetScreenTransform(oScreen);
  oScreen.Transform(m_vScreenPosition, m_vHotSpot);
}

// Thresholds are compared with the size of the move, so direction does not matter, and a move
// equal to a threshold is not past it. With 10 and 20, a move of 10 counts as 10, 15 as 30, -15 as
// -30 and 25 as 100. The higher threshold is tested first because a move past it is past the lower
// one too.
TFLOAT AGUI2MouseCursor::Acceleration(TFLOAT a_fDelta) const
{
  const TFLOAT fSize = a_fDelta < 0.0f ? -a_fDelta : a_fDelta;
  if (m_iAccelerationSteps == 2 && fSize > m_afAcceleration[2]) return 4.0f;
  if (m_iAccelerationSteps >= 1 && fSize > m_afAcceleration[1]) return 2.0f;
  return 1.0f;
}

void AGUI2MouseCursor::MoveCursor(TFLOAT a_fDX, TFLOAT a_fDY)
{
  m_vPosition.x += Acceleration(a_fDX) * a_fDX * m_afAcceleration[0];
  m_vPosition.y += Acceleration(a_fDY) * a_fDY * m_afAcceleration[0];

  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL)
  {
    TFLOAT fMinX, fMinY, fMaxX, fMaxY;
    pRoot->GetMins(fMinX, fMinY);
    pRoot->GetMaxs(fMaxX, fMaxY);
    if (m_vPosition.x < fMinX) m_vPosition.x = fMinX;
    if (m_vPosition.x > fMaxX) m_vPosition.x = fMaxX;
    if (m_vPosition.y < fMinY) m_vPosition.y = fMinY;
    if (m_vPosition.y > fMaxY) m_vPosition.y = fMaxY;
  }

  // The circle comes after the root's bounds: pulling a point towards a centre inside that
  // rectangle cannot take it outside again.
  if (m_fRadialRadius == NO_RADIAL_LIMIT) return;
  TVector2 vOffset(m_vPosition.x - m_vRadialCentre.x, m_vPosition.y - m_vRadialCentre.y);
  const TFLOAT fLength = vOffset.Magnitude();
  if (fLength <= m_fRadialRadius) return;
  // Keeps the direction and shortens the distance: with centre (0, 0) and radius 50, (60, 80) has
  // length 100 and becomes (30, 40). With a radius of zero or more, the length is above zero here.
  const TFLOAT fScale = m_fRadialRadius / fLength;
  m_vPosition.Set(m_vRadialCentre.x + vOffset.x * fScale, m_vRadialCentre.y + vOffset.y * fScale);
}

// The pointer is not moved here; the limit applies from the next MoveCursor.
void AGUI2MouseCursor::SetRadialLimit(TFLOAT a_fCentreX, TFLOAT a_fCentreY, TFLOAT a_fRadius)
{
  m_vRadialCentre.Set(a_fCentreX, a_fCentreY);
  m_fRadialRadius = a_fRadius;
}

void AGUI2MouseCursor::ClearRadialLimit()
{
  m_vRadialCentre.Set(0.0f, 0.0f);
  m_fRadialRadius = NO_RADIAL_LIMIT;
}
