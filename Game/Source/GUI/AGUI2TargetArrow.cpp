/*
 * Animates a ring of pieces around a centre by easing its radius, colour and spin toward the
 * values of a mode row. SetMode copies the row into the members but keeps the current radius and
 * spin, so an enabled ring changes smoothly from where it stands. Update advances the values and
 * ends in Layout, which alone turns them into piece positions and colours. SetCentre, SetColour
 * and SetVisible therefore move or tint nothing until the next Layout. The section table is shared
 * by all rings and must be filled by Create before a mode hands its section to the pieces.
 */
#include "GUI/AGUI2TargetArrow.h"

#include <cmath>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"

using namespace Vorlen;

namespace {

const TFLOAT TARGET_ARROW_PI = 3.14159265358979f;
// Indexed by the iTexture of a mode row.
const char* const s_apTargetArrowTextures[AGUI2TargetArrow::NUM_TEXTURES] = {"Target_Arrow", "Putt_Yel_Point", "right_arrow", "Target_Circle"};

T2GUIElement* TargetArrowRoot()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}

TFLOAT TargetArrowRootWidth()
{
  T2GUIElement* pRoot = TargetArrowRoot();
  return pRoot ? pRoot->GetWidth() : 0.0f;
}

TFLOAT TargetArrowRootHeight()
{
  T2GUIElement* pRoot = TargetArrowRoot();
  return pRoot ? pRoot->GetHeight() : 0.0f;
}

// Keeps a coordinate on the GUI: not below 0, nor past the root's size
// when there is a root.
TFLOAT TargetArrowOnGUI(TFLOAT a_fValue, TFLOAT a_fSize)
{
  if (a_fSize > 0.0f && a_fValue > a_fSize) return a_fSize;
  return a_fValue < 0.0f ? 0.0f : a_fValue;
}

// Moves toward the target by the step, not past it.
TFLOAT TargetArrowApproach(TFLOAT a_fValue, TFLOAT a_fTarget, TFLOAT a_fStep)
{
  // The result is clamped to the target itself: 28 toward 30 by a step of 5 gives 30, not 33.
  // IsSettled and the rest test in Update compare floats for equality and depend on this.
  if (a_fTarget > a_fValue) return a_fValue + a_fStep > a_fTarget ? a_fTarget : a_fValue + a_fStep;
  return a_fValue - a_fStep < a_fTarget ? a_fTarget : a_fValue - a_fStep;
}

}  // namespace

T2GUITextureSection* AGUI2TargetArrow::ms_apTextures[NUM_TEXTURES] = {};

// Columns follow ModeRow, with colours as red, green, blue, alpha. Where the root-width flag is
// set the speed is a factor: 0.15 on a 1280 wide root is 192 units per second. The sign of the
// spin speed sets the direction of turning.
const AGUI2TargetArrow::ModeRow AGUI2TargetArrow::ms_aModes[NUM_MODES] = {
    {0, 23.0f, 100.0f, TFALSE, -4.0f * TARGET_ARROW_PI, {255, 50, 0, 190}, 1.4f, TTRUE, 0.0f},
    {3, 34.0f, 0.15f, TTRUE, TARGET_ARROW_PI, {255, 255, 255, 50}, 1.0f, TFALSE, 0.0f},
    {0, 26.0f, 70.0f, TFALSE, -TARGET_ARROW_PI / 2.0f, {255, 50, 0, 190}, 1.0f, TFALSE, 0.0f},
    {0, 23.0f, 70.0f, TFALSE, TARGET_ARROW_PI / 2.0f, {255, 255, 0, 200}, 1.4f, TFALSE, 0.0f},
    {0, 30.0f, 30.0f, TFALSE, TARGET_ARROW_PI / 2.0f, {255, 255, 255, 150}, 1.0f, TFALSE, 0.0f},
    {3, 24.0f, 1.5f, TTRUE, TARGET_ARROW_PI / 2.0f, {175, 255, 175, 126}, 1.0f, TFALSE, 0.0f},
    {3, 28.0f, 1.5f, TTRUE, TARGET_ARROW_PI / 2.0f, {255, 75, 0, 190}, 1.5f, TTRUE, TARGET_ARROW_PI / 4.0f},
    {0, 24.0f, 70.0f, TFALSE, -1.5f * TARGET_ARROW_PI, {255, 0, 0, 200}, 1.0f, TFALSE, 0.0f},
    {0, 30.0f, 30.0f, TFALSE, 1.5f * TARGET_ARROW_PI, {255, 255, 255, 150}, 1.0f, TFALSE, 0.0f},
    {0, 20.0f, 0.0f, TFALSE, TARGET_ARROW_PI, {255, 255, 255, 150}, 1.0f, TFALSE, 0.0f},
};

// MODE_NONE lies outside 0..9, so the first SetMode with a valid mode is not taken for a repeat.
// The blend speed is set only here; at 1.5 a colour blend takes two thirds of a second.
AGUI2TargetArrow::AGUI2TargetArrow()
    : m_vCentre(0.0f, 0.0f),
      m_fArrowWidth(10.0f),
      m_fArrowHeight(10.0f),
      m_iNumArrows(MAX_ARROWS),
      m_iMode(MODE_NONE),
      m_iTexture(2),
      m_fSpin(0.0f),
      m_fScale(1.0f),
      m_fSpread(0.0f),
      m_fSpreadTarget(30.0f),
      m_fSpinSpeed(TARGET_ARROW_PI / 2.0f),
      m_fSpreadSpeed(20.0f),
      m_fBlendSpeed(1.5f),
      m_fBlend(0.0f),
      m_fAngleOffset(0.0f),
      m_uiColour(0xFFFFFFFFu),
      m_bEnabled(TFALSE),
      m_bCreated(TFALSE),
      m_bStopAtRest(TFALSE)
{
  for (TINT32 i = 0; i < 4; i++) m_afColour[i] = m_afTargetColour[i] = 255.0f;
  for (TVector2& rPosition : m_avPositions) rPosition.Set(0.0f, 0.0f);
}

AGUI2TargetArrow::~AGUI2TargetArrow()
{
  for (TINT32 i = MAX_ARROWS - 1; i >= 0; i--) m_aArrows[i].RemoveSelf();
}

void AGUI2TargetArrow::ResetTextures()
{
  for (T2GUITextureSection*& rpTexture : ms_apTextures) rpTexture = TNULL;
}

void AGUI2TargetArrow::Create(T2GUIElement* a_pParent)
{
  for (TINT32 i = 0; i < NUM_TEXTURES; i++) ms_apTextures[i] = AGUI2Sections::FindIfOpen(s_apTargetArrowTextures[i]);
  T2GUIElement* pParent = a_pParent ? a_pParent : TargetArrowRoot();
  if (pParent) SetCentre(pParent->GetWidth() * 0.5f, pParent->GetHeight() * 0.5f);
  for (TINT32 i = MAX_ARROWS - 1; i >= 0; i--)
  {
    T2GUIRectangle& rArrow = m_aArrows[i];
    rArrow.SetDimensions(10.0f, 10.0f);
    rArrow.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_MIDDLECENTER);
    rArrow.Hide();
    if (pParent) pParent->AddChildTail(rArrow);
  }
  SetSize(0.0f);
  SetMode(4);
  m_bCreated = TTRUE;
}

void AGUI2TargetArrow::SetVisible(TBOOL a_bEnabled, TBOOL a_bSetSpread, TFLOAT a_fSpread)
{
  m_bEnabled = a_bEnabled;
  if (!a_bEnabled) m_fSpread = 0.0f;
  // Comes after the reset above, so a ring being hidden can still be given a radius.
  if (a_bSetSpread) m_fSpread = a_fSpread;
  for (TINT32 i = MAX_ARROWS - 1; i >= 0; i--) m_aArrows[i].SetVisible(a_bEnabled && i < m_iNumArrows);
}

void AGUI2TargetArrow::SetSize(TFLOAT a_fDistance)
{
  // At scale 1 the size is 19.2 for distance 0 and 12.8 for distance 12, shrinking linearly to 0
  // at 36. It uses m_fScale, so SetMode sets the scale first.
  const TFLOAT fSize = (0.03f - a_fDistance * 0.0008333333f) * m_fScale * 640.0f;
  m_fArrowWidth = m_fArrowHeight = fSize;
  for (T2GUIRectangle& rArrow : m_aArrows) rArrow.SetDimensions(fSize, fSize);
}

void AGUI2TargetArrow::SetColour(TINT32 a_iAlpha, TINT32 a_iRed, TINT32 a_iGreen, TINT32 a_iBlue)
{
  // Stored in the order of the mode rows, although alpha is the first parameter. Values belong in
  // 0..255, because Update packs the floats without masking them.
  const TINT32 aiValues[4] = {a_iRed, a_iGreen, a_iBlue, a_iAlpha};
  for (TINT32 i = 0; i < 4; i++) m_afColour[i] = m_afTargetColour[i] = TFLOAT(aiValues[i]);
  m_uiColour = (TUINT32(TUINT8(a_iAlpha)) << 24) | (TUINT32(TUINT8(a_iRed)) << 16) | (TUINT32(TUINT8(a_iGreen)) << 8) | TUINT32(TUINT8(a_iBlue));
}

void AGUI2TargetArrow::SetCentre(const TVector2& a_rCentre)
{
  SetCentre(a_rCentre.x, a_rCentre.y);
}

void AGUI2TargetArrow::SetCentre(TFLOAT a_fX, TFLOAT a_fY)
{
  m_vCentre.Set(TargetArrowOnGUI(a_fX, TargetArrowRootWidth()), TargetArrowOnGUI(a_fY, TargetArrowRootHeight()));
}

void AGUI2TargetArrow::SetMode(TINT32 a_iMode)
{
  if (a_iMode == m_iMode) return;
  m_fBlend = 0.0f;
  m_fAngleOffset = 0.0f;
  m_iMode = a_iMode < 0 ? 0 : (a_iMode > NUM_MODES - 1 ? NUM_MODES - 1 : a_iMode);
  const ModeRow& rRow = ms_aModes[m_iMode];
  m_iTexture = rRow.iTexture;
  m_fSpreadTarget = rRow.fSpreadTarget;
  m_iNumArrows = 4;
  m_fSpreadSpeed = rRow.bSpeedOfRootWidth ? rRow.fSpreadSpeed * TargetArrowRootWidth() : rRow.fSpreadSpeed;
  m_fSpinSpeed = rRow.fSpinSpeed;
  for (TINT32 i = 0; i < 4; i++) m_afTargetColour[i] = rRow.afColour[i];
  m_fScale = rRow.fScale;
  m_bStopAtRest = rRow.bStopAtRest;
  m_fAngleOffset = rRow.fAngleOffset;
  SetSize(0.0f);
  for (TINT32 i = 0; i < m_iNumArrows; i++) m_aArrows[i].SetTextureSection(ms_apTextures[m_iTexture]);
  // On a disabled ring this zeroes the radius, so a caller that wants a starting radius must set
  // it after the mode.
  SetVisible(m_bEnabled, TFALSE, 0.0f);
  Layout();
}

void AGUI2TargetArrow::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bEnabled) return;
  m_fSpread = TargetArrowApproach(m_fSpread, m_fSpreadTarget, a_fDeltaTime * m_fSpreadSpeed);
  m_fBlend = TargetArrowApproach(m_fBlend, 1.0f, a_fDeltaTime * m_fBlendSpeed);
  // The blend is the share of the remaining difference covered in this frame, so the change speeds
  // up as it grows. At 60 frames per second it starts at 0.025, taking 255 toward 50 to about
  // 249.9, and at 1 the target is reached.
  for (TINT32 i = 0; i < 4; i++) m_afColour[i] += (m_afTargetColour[i] - m_afColour[i]) * m_fBlend;
  m_uiColour = (TUINT32(m_afColour[3]) << 24) | (TUINT32(m_afColour[0]) << 16) | (TUINT32(m_afColour[1]) << 8) | TUINT32(m_afColour[2]);
  // The pieces look alike, so a ring turned by one step looks unchanged. This is why the spin can
  // wrap by a step without a visible jump.
  const TFLOAT fStep = 2.0f * TARGET_ARROW_PI / TFLOAT(m_iNumArrows);
  if (m_bStopAtRest && m_fSpread == m_fSpreadTarget)
  {
    // The ring finishes its current turn and rests.
    if (m_fSpin != 0.0f)
    {
      m_fSpin += a_fDeltaTime * m_fSpinSpeed;
      // A spin of exactly 0 is the resting state, which the test above leaves alone. The angle
      // offset then decides the pose: mode 6 rests turned by 45 degrees.
      if (m_fSpin > fStep || m_fSpin < -fStep) m_fSpin = 0.0f;
    }
  }
  else
  {
    m_fSpin += a_fDeltaTime * m_fSpinSpeed;
    if (m_fSpin > fStep) m_fSpin -= fStep;
    if (m_fSpin < -fStep) m_fSpin += fStep;
  }
  Layout();
}

void AGUI2TargetArrow::Layout()
{
  const TFLOAT fStep = 2.0f * TARGET_ARROW_PI / TFLOAT(m_iNumArrows);
  for (TINT32 i = m_iNumArrows - 1; i >= 0; i--)
  {
    const TFLOAT fAngle = fStep * TFLOAT(i) + m_fAngleOffset + m_fSpin;
    TVector2& rPosition = m_avPositions[i];
    // Angle 0 puts a piece at the smaller y. With radius 30 and no spin or offset, the four pieces
    // lie at (0, -30), (-30, 0), (0, 30) and (30, 0) from the centre.
    rPosition.Set(m_vCentre.x - m_fSpread * sinf(fAngle), m_vCentre.y - m_fSpread * cosf(fAngle));
    m_aArrows[i].SetTransform(rPosition.x, rPosition.y, -fAngle);
    m_aArrows[i].SetColour(m_uiColour);
  }
}
