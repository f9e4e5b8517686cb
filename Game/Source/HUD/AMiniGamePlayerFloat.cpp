/*
 * Keeps a short text label over a moving unit. Setup chooses text and colour, hangs the element
 * under the GUI root and places it; from then on Tick moves it and, once shrinking is switched on,
 * scales it down until it hides itself. The unit may change or vanish between ticks, so each
 * placement asks for it anew.
 */
#include "HUD/AMiniGamePlayerFloat.h"

#include <algorithm>

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "Services/ACameraService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TUINT32 AMiniGamePlayerFloat::GetPlayerColour(TINT32 a_iIndex)
{
  static const TUINT32 s_auiColours[4] = {0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF00FFFF};
  // Index 4 or a negative one falls back to the computer colour.
  return a_iIndex >= 0 && a_iIndex < 4 ? s_auiColours[a_iIndex] : COMPUTER_COLOUR;
}

AMiniGamePlayerFloat::~AMiniGamePlayerFloat()
{
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL AMiniGamePlayerFloat::Setup(TINT32 a_iIndex, TBOOL a_bHuman, AUnit* a_pUnit)
{
  // The index counts from 0, so index 0 reads "P1".
  if (a_bHuman)
    T2String16::Format(m_wszText, TEXT_SIZE, u"P%d", a_iIndex + 1);
  else
    T2String16::CopySafe(m_wszText, u"Com", TEXT_SIZE);
  m_wszText[TEXT_SIZE - 1] = 0;
  m_oLabel.SetColour(a_bHuman ? GetPlayerColour(a_iIndex) : COMPUTER_COLOUR);
  SetUnit(a_pUnit);
  m_fHeightOffset = 2.0f;

  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // Fetched only once, even if Setup runs again, to match the single release in the destructor.
  if (pRoot && !m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oLabel.Create(m_pFont, m_pFont ? m_pFont->GetTextWidth(m_wszText, 1.0f) : 0.0f);
  m_oLabel.SetText(m_wszText);
  m_oLabel.SetWidth((m_pFont ? m_pFont->GetTextWidth(m_wszText, 1.0f) : 0.0f) * m_oLabel.GetScale());
  AddChildTail(m_oLabel);
  if (pRoot) pRoot->AddChildTail(*this);

  SetAlpha(1.0f);
  SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  SetDimensions(m_oLabel.GetWidth(), m_oLabel.GetHeight());
  PlaceOverUnit();
  m_bShrinking = TFALSE;
  m_fScale = 1.0f;
  return TTRUE;
}

TBOOL AMiniGamePlayerFloat::ProjectUnit(const TVector4& a_rPosition, TVector2& a_rOut) const
{
  // The label stands in the GUI's units, not the screen's pixels.
  return ACameraService::Get().WorldToGUI(a_rPosition, a_rOut);
}

void AMiniGamePlayerFloat::SetUnit(AUnit* a_pUnit)
{
  if (!a_pUnit)
    m_oUnit.Release();
  else if (a_pUnit != GetUnit())
    a_pUnit->GetProxyRef(m_oUnit);
}

void AMiniGamePlayerFloat::PlaceOverUnit()
{
  AUnit* pUnit = GetUnit();
  // Without a unit, a steer or a projected point the label stays where it last stood.
  if (!pUnit || !pUnit->GetSteer()) return;
  TVector4 vPosition;
  pUnit->GetSteer()->GetPosition(vPosition);
  vPosition.y -= m_fHeightOffset;
  TVector2 vScreen(0.0f, 0.0f);
  if (!ProjectUnit(vPosition, vScreen)) return;
  // Half the size is taken off to centre the element: 40 wide at x 300, it starts at 280.
  SetTransform(vScreen.x - 0.5f * GetWidth(), vScreen.y - 0.5f * GetHeight(), 0.0f);
}

void AMiniGamePlayerFloat::Tick(TFLOAT a_fDeltaTime)
{
  if (IsVisible())
  {
    if (m_bShrinking)
    {
      // A full-size label is gone after 0.1 s: ticks of 0.02 s take off 0.2 each. The scale then
      // stays at 0, so showing the label again is not enough; the next Tick hides it until Setup
      // restores 1.
      m_fScale = std::clamp(m_fScale - 10.0f * a_fDeltaTime, 0.0f, 1.0f);
      T2GUITransform oScale;
      oScale.SetFromScale(m_fScale, m_fScale);
      m_oLabel.SetTransform(oScale);
    }
    if (m_fScale > 0.0f)
      PlaceOverUnit();
    else
      Hide();
  }
  T2GUIElement::Tick(a_fDeltaTime);
}

void AMiniGamePlayerFloat::SetAlpha(TFLOAT a_fAlpha)
{
  m_oLabel.SetAlpha(a_fAlpha);
  T2GUIElement::SetAlpha(a_fAlpha);
}
