/*
 * Shows a dart count as a column of icons in a frame, each with either a full or an empty texture
 * section. The full section has to be set before Initialise, which takes the icon size from it and
 * fills the column. Fades go through SetAlpha, which remembers the last alpha and keeps empty
 * icons invisible.
 */
#include "HUD/ADartCountHudElement.h"

#include <algorithm>
#include <cmath>

#include "GUI/AGUI2Sections.h"
#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS(ADartCountHudElement, AHudElement, 0, 1)

void ADartCountHudElement::SetFullSection(const char* a_szName)
{
  m_pFullSection = AGUI2Sections::Find(a_szName);
}

void ADartCountHudElement::SetEmptySection(const char* a_szName)
{
  m_pEmptySection = AGUI2Sections::Find(a_szName);
}

TBOOL ADartCountHudElement::Initialise()
{
  const TFLOAT fWidth = AGUI2Sections::Width(m_pFullSection), fHeight = AGUI2Sections::Height(m_pFullSection);
  m_oFrame.SetDimensions(fWidth, 10.0f * fHeight);
  m_oFrame.Show();
  m_oFrame.SetAlpha(0.0f);
  m_oFrame.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  m_oFrame.SetHeight(9.0f * fHeight);
  for (TINT32 i = 0; i < NUM_DARTS; i++)
  {
    T2GUIRectangle& rIcon = m_aIcons[i];
    rIcon.SetDimensions(fWidth, fHeight);
    rIcon.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    rIcon.SetTextureSection(m_pFullSection);
    m_oFrame.AddChildTail(rIcon);
    rIcon.Show();
    rIcon.SetAlpha(1.0f);
    rIcon.SetTransform(20.0f, TFLOAT(i) * fHeight, 0.0f);
  }
  if (m_pParent) m_pParent->AddChildTail(m_oFrame);
  SetDartCount(NUM_DARTS);
  return TTRUE;
}

void ADartCountHudElement::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bFading) return;
  SetAlpha(m_fFadeStart + (m_fFadeEnd - m_fFadeStart) * std::min(m_fFadeElapsed / m_fFadeDuration, 1.0f));
  // Time is added after the alpha is set, so the first update shows the start value; at 0.25 of
  // 0.5 s a fade from 0 to 1 is at 0.5. The closing SetAlpha lands exactly on the end value.
  if (m_fFadeDuration >= m_fFadeElapsed)
  {
    m_fFadeElapsed += a_fDeltaTime;
    return;
  }
  m_bFading = TFALSE;
  SetAlpha(m_fFadeEnd);
}

void ADartCountHudElement::SetPlacement(T2GUIATTACHMENT a_eAnchor, T2GUIATTACHMENT a_ePivot, TFLOAT a_fY)
{
  m_oFrame.SetAttachment(a_eAnchor, a_ePivot);
  // Insets 15 from a left edge; on the right an icon 40 wide gives -(20 + 15) = -35. Other anchors
  // keep the transform they had.
  if (a_eAnchor == T2GUIATTACHMENT_TOPLEFT || a_eAnchor == T2GUIATTACHMENT_MIDDLELEFT)
    m_oFrame.SetTransform(15.0f, a_fY, 0.0f);
  else if (a_eAnchor == T2GUIATTACHMENT_TOPRIGHT || a_eAnchor == T2GUIATTACHMENT_MIDDLERIGHT)
    m_oFrame.SetTransform(-(0.5f * m_aIcons[0].GetWidth() + 15.0f), a_fY, 0.0f);
}

void ADartCountHudElement::SetColour(TFLOAT a_fRed, TFLOAT a_fGreen, TFLOAT a_fBlue)
{
  // Components must lie in 0..1, as a larger one would run into the next channel's bits; 0.5, 1, 0
  // gives 0xFF7FFF00.
  const TUINT32 uiColour = 0xFF000000 | TUINT32(std::floor(a_fRed * 255.0f)) << 16 | TUINT32(std::floor(a_fGreen * 255.0f)) << 8 |
                           TUINT32(std::floor(a_fBlue * 255.0f));
  for (T2GUIRectangle& rIcon : m_aIcons) rIcon.T2GUIElement::SetColour(uiColour);
}

void ADartCountHudElement::SetMirrored()
{
  m_bMirrored = TTRUE;
  for (T2GUIRectangle& rIcon : m_aIcons) rIcon.MirrorUVs();
}

void ADartCountHudElement::SetScale(TFLOAT a_fPercent)
{
  const TFLOAT fFrameHeight = TMath::Abs(m_oFrame.GetHeight());
  if (!m_pParent || fFrameHeight <= 0.0f) return;
  // a_fPercent is the share of the parent's height: parent 480, frame 240 and 50 percent give a
  // scale of 1.
  const TFLOAT fScale = m_pParent->GetHeight() / fFrameHeight * a_fPercent / 100.0f;
  m_oFrame.GetTransform().Scale(fScale, fScale);
}

void ADartCountHudElement::SetDartCount(TINT32 a_iCount)
{
  // Icons empty from the top: two darts short of NUM_DARTS leaves icons 0 and 1 empty. The max
  // treats a count above NUM_DARTS as all full.
  const TINT32 iFirstFull = std::max(NUM_DARTS - a_iCount, 0);
  for (TINT32 i = 0; i < NUM_DARTS; i++)
  {
    if (i < iFirstFull)
    {
      m_aIcons[i].SetTextureSection(m_pEmptySection);
      m_aIcons[i].SetAlpha(0.0f);
    }
    else
    {
      m_aIcons[i].SetTextureSection(m_pFullSection);
    }
  }
  // Taking a section undoes the mirroring.
  if (m_bMirrored) SetMirrored();
}

void ADartCountHudElement::SetAlpha(TFLOAT a_fAlpha)
{
  m_fAlpha = a_fAlpha;
  T2GUIMaterial* pEmpty = AGUI2Sections::Material(m_pEmptySection);
  for (T2GUIRectangle& rIcon : m_aIcons) rIcon.SetAlpha(rIcon.GetMaterial() == pEmpty ? 0.0f : a_fAlpha);
}

void ADartCountHudElement::FadeTo(TFLOAT a_fAlpha, TFLOAT a_fDuration)
{
  // Without a duration the alpha is reached at once.
  if (a_fDuration <= 0.0f)
  {
    m_bFading = TFALSE;
    SetAlpha(a_fAlpha);
    return;
  }
  // Starts from the last alpha set, so a new fade can take over a running one without a jump.
  m_fFadeStart = m_fAlpha;
  m_fFadeEnd = a_fAlpha;
  m_fFadeDuration = a_fDuration;
  m_fFadeElapsed = 0.0f;
  m_bFading = TTRUE;
}
