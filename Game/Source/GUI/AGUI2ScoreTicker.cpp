/*
 * Shows a number on a row of drums, each with a strip of digits whose texture coordinate is the
 * drum's position. SetScore splits the score into a target per drum, and SetEnabled lets Tick move
 * them. A changed drum goes through ROLLING and SETTLING to IDLE, and all but the first begin as
 * WAITING, so that they start one after another. Rolling stops when all are IDLE. The arrays
 * behind this exist between Create and Release.
 */
#include "GUI/AGUI2ScoreTicker.h"

#include <cmath>

#include "GUI/AGUI2Sections.h"
#include "Math/TMath.h"
#include "Render/TTexture.h"
#include "GUI/T2GUIMaterial.h"
#include "Sound/ASoundManager.h"

using namespace Vorlen;

AGUI2ScoreTicker::AGUI2ScoreTicker()
    : m_bRolling(TFALSE),
      m_iValue(0),
      m_iNumDigits(0),
      m_piStates(TNULL),
      m_pfTargets(TNULL),
      m_piLastDigits(TNULL),
      m_pDrums(TNULL),
      m_pNumbers(TNULL),
      m_pGlints(TNULL),
      m_pfAccumulators(TNULL),
      m_fStaggerTimer(0.0f),
      m_iCurrentDigit(0)
{
}

AGUI2ScoreTicker::~AGUI2ScoreTicker()
{
  Release();
}

TBOOL AGUI2ScoreTicker::Create(TINT32 a_iDigits, const char* a_szWindow, TFLOAT a_fXOffset, TFLOAT a_fYOffset)
{
  // The arrays mark a created ticker, so Release has to come before a second Create. A count of 0
  // still counts as created, since new gives a non-null pointer for an empty array.
  if (m_piStates || m_pfTargets || m_pDrums || m_piLastDigits) return TFALSE;
  const TINT32 iCount = a_iDigits > 0 ? a_iDigits : 0;
  m_iNumDigits = iCount;
  m_piStates = new TINT32[size_t(iCount)];
  m_pfTargets = new TFLOAT[size_t(iCount)];
  m_piLastDigits = new TINT32[size_t(iCount)];
  m_pfAccumulators = new TFLOAT[size_t(iCount)];
  m_pDrums = new T2GUIRectangle[size_t(iCount)];
  m_pNumbers = new T2GUIRectangle[size_t(iCount)];
  m_pGlints = new T2GUIRectangle[size_t(iCount)];

  T2GUITextureSection* pWindow = AGUI2Sections::Find(a_szWindow ? a_szWindow : "Wheel_Window");
  m_oWindow.SetTextureSection(pWindow);
  const TFLOAT fWindowW = AGUI2Sections::Width(pWindow);
  const TFLOAT fWindowH = AGUI2Sections::Height(pWindow);
  T2GUITextureSection* pDrum = AGUI2Sections::Find("Score_Drum");
  T2GUITextureSection* pGlint = AGUI2Sections::Find("Score_Drum_Glint");
  T2GUITextureSection* pNumbers = AGUI2Sections::Find("Wheel_Numbers");
  // The strip repeats.
  if (T2GUIMaterial* pMaterial = AGUI2Sections::Material(pNumbers))
    if (TTexture* pTexture = pMaterial->GetTexture()) pTexture->SetAddressing(ADDRESSINGMODE_WRAP);
  const TFLOAT fDrumW = AGUI2Sections::Width(pDrum);
  const TFLOAT fDrumH = AGUI2Sections::Height(pDrum);

  m_oWindow.SetDimensions(TMath::Abs(fDrumW) * TFLOAT(iCount) * fWindowW / 75.0f * WINDOW_WIDTH_FACTOR,
                          TMath::Abs(fDrumH) * fWindowH / 34.0f * WINDOW_HEIGHT_FACTOR);
  // A window without a size places the drums at its corner.
  const TFLOAT fXOffset = a_fXOffset >= 0.0f ? a_fXOffset : (fWindowW != 0.0f ? m_oWindow.GetWidth() * 26.0f / fWindowW : 0.0f);
  const TFLOAT fYOffset = a_fYOffset >= 0.0f ? a_fYOffset : (fWindowH != 0.0f ? m_oWindow.GetHeight() * 11.0f / fWindowH : 0.0f);
  TFLOAT fX = 4.0f;
  for (TINT32 i = 0; i < iCount; i++)
  {
    m_piStates[i] = DIGITSTATE_WAITING;
    T2GUIRectangle& rDrum = m_pDrums[i];
    AGUI2Sections::Apply(rDrum, pDrum);
    rDrum.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
    // The drums run from right to left, index 0 being the ones: with a width of 20 and an x offset
    // of 1 they lie at -5, -25, -45.
    rDrum.SetTranslation(-fX - fXOffset, fYOffset);
    AGUI2Sections::Apply(m_pGlints[i], pGlint);
    T2GUIRectangle& rNumbers = m_pNumbers[i];
    AGUI2Sections::Apply(rNumbers, pNumbers);
    rNumbers.SetColour(0xFF000000);
    rNumbers.SetHeight(rDrum.GetHeight() * 0.8f);
    m_pfTargets[i] = 0.0f;
    SetStrip(i, 0.0f);
    m_oWindow.AddChildTail(rDrum);
    rDrum.AddChildTail(rNumbers);
    rDrum.AddChildTail(m_pGlints[i]);
    m_pfAccumulators[i] = 0.0f;
    fX += rDrum.GetWidth();
    m_piLastDigits[i] = 0;
  }
  AddChildTail(m_oWindow);
  SetDimensions(m_oWindow.GetWidth(), m_oWindow.GetHeight());
  m_bRolling = TFALSE;
  return TTRUE;
}

AGUI2ScoreTicker* AGUI2ScoreTicker::Release()
{
  // Unlinked before the arrays are freed, or the window would keep children that no longer exist.
  for (TINT32 i = 0; m_pDrums && i < m_iNumDigits; i++)
  {
    m_pDrums[i].RemoveSelf();
    m_pNumbers[i].RemoveSelf();
    m_pGlints[i].RemoveSelf();
  }
  m_oWindow.RemoveSelf();
  delete[] m_piStates;
  delete[] m_pfTargets;
  delete[] m_piLastDigits;
  delete[] m_pfAccumulators;
  delete[] m_pDrums;
  delete[] m_pNumbers;
  delete[] m_pGlints;
  m_piStates = TNULL;
  m_pfTargets = TNULL;
  m_piLastDigits = TNULL;
  m_pfAccumulators = TNULL;
  m_pDrums = TNULL;
  m_pNumbers = TNULL;
  m_pGlints = TNULL;
  m_fStaggerTimer = 0.0f;
  m_iCurrentDigit = 0;
  m_iNumDigits = 0;
  m_bRolling = TFALSE;
  m_iValue = 0;
  return this;
}

void AGUI2ScoreTicker::SetStrip(TINT32 a_iIndex, TFLOAT a_fTopV)
{
  // The first UV holds the drum's position: UpdateDigit and GetShownValue read it back. Near the
  // strip's end the bottom can pass 1, which needs the wrap addressing set in Create.
  const TFLOAT fBottomV = a_fTopV + CELL_HEIGHT;
  m_pNumbers[a_iIndex].SetUVs(TVector2(0.0f, a_fTopV), TVector2(1.0f, a_fTopV), TVector2(1.0f, fBottomV), TVector2(0.0f, fBottomV));
}

void AGUI2ScoreTicker::ClearDigit(TINT32 a_iIndex)
{
  m_piStates[a_iIndex] = DIGITSTATE_IDLE;
  m_pfTargets[a_iIndex] = 0.0f;
  m_piLastDigits[a_iIndex] = 0;
  SetStrip(a_iIndex, 0.0f);
}

void AGUI2ScoreTicker::Reset()
{
  m_bRolling = TFALSE;
  m_iValue = 0;
  m_fStaggerTimer = 0.0f;
  m_iCurrentDigit = 0;
  for (TINT32 i = 0; m_piStates && i < m_iNumDigits; i++)
  {
    ClearDigit(i);
    m_pNumbers[i].Hide();
    m_pfAccumulators[i] = 0.0f;
  }
}

void AGUI2ScoreTicker::SetScore(TINT32 a_iValue)
{
  if (!m_piStates) return;
  if (a_iValue == m_iValue)
  {
    HideLeadingZeros(a_iValue);
    return;
  }
  for (TINT32 i = 0; i < m_iNumDigits; i++) m_pNumbers[i].SetColour(a_iValue < 0 ? 0xFFFF0000 : 0xFF000000);
  TINT32 iLargest = 0;
  // Three digits give 999. Nine nines are the limit, as a tenth would overflow 32 bits.
  for (TINT32 i = 0; i < m_iNumDigits && iLargest < 100000000; i++) iLargest = iLargest * 10 + 9;
  // The magnitude, without overflowing at the most negative value.
  const TINT64 iMagnitude = a_iValue < 0 ? -TINT64(a_iValue) : TINT64(a_iValue);
  // Keeps the magnitude and leaves the sign to the colour: -1234 on three drums is stored as 999
  // and shown in red.
  m_iValue = TINT32(iMagnitude < iLargest ? iMagnitude : iLargest);
  TINT32 iRest = m_iValue;
  for (TINT32 i = 0; i < m_iNumDigits; i++)
  {
    const TINT32 iDigit = iRest % 10;
    iRest /= 10;
    m_pfTargets[i] = TFLOAT(iDigit) * CELL_HEIGHT;
    m_pNumbers[i].Show();
    // A drum that settled last keeps its settling time here: a new roll
    // counts its clicks from 0.
    m_pfAccumulators[i] = 0.0f;
    // A digit that does not change snaps to its place, even out of a roll. Of the others, the ones
    // start at once and the rest wait for AdvanceCurrentDigit.
    if (iDigit == m_piLastDigits[i])
    {
      m_piStates[i] = DIGITSTATE_IDLE;
      SetStrip(i, m_pfTargets[i]);
    }
    else
      m_piStates[i] = i == 0 ? DIGITSTATE_ROLLING : DIGITSTATE_WAITING;
    m_piLastDigits[i] = iDigit;
    m_iCurrentDigit = 0;
  }
  HideLeadingZeros(a_iValue);
}

AGUI2ScoreTicker* AGUI2ScoreTicker::SetEnabled(TBOOL a_bEnabled)
{
  m_bRolling = a_bEnabled;
  return this;
}

void AGUI2ScoreTicker::HideLeadingZeros(TINT32 a_iValue)
{
  if (!m_piStates) return;
  // Zero is shown without rolling: going from 42 to 0 clears the ones drum at once and hides the
  // others.
  if (a_iValue == 0)
  {
    if (m_iNumDigits > 0)
    {
      ClearDigit(0);
      m_pNumbers[0].Show();
    }
    for (TINT32 i = 1; i < m_iNumDigits; i++) HideDigit(i);
    return;
  }
  // Uses the clamped magnitude, so negative scores work too: 42 hides from index 2, and 1000 or
  // more hides nothing.
  const TINT32 iFirstHidden = m_iValue <= 9 ? 1 : m_iValue <= 99 ? 2 : m_iValue <= 999 ? 3 : m_iNumDigits;
  for (TINT32 i = iFirstHidden; i < m_iNumDigits; i++) HideDigit(i);
}

// The hidden drum is also made IDLE. UpdateDigit skips hidden drums, so one left in another state
// would keep Tick from counting them all as done.
void AGUI2ScoreTicker::HideDigit(TINT32 a_iIndex)
{
  if (!m_piStates || a_iIndex < 0 || a_iIndex >= m_iNumDigits) return;
  m_pNumbers[a_iIndex].Hide();
  ClearDigit(a_iIndex);
}

void AGUI2ScoreTicker::ShowFinalValue()
{
  if (!m_piStates || m_iNumDigits == 0) return;
  if (!m_bRolling && m_pNumbers[0].IsVisible()) return;
  for (TINT32 i = 0; i < m_iNumDigits; i++)
  {
    if ((m_iValue < 10 && i > 0) || (m_iValue < 100 && i > 1))
      m_pNumbers[i].Hide();
    else
      m_pNumbers[i].Show();
    SetStrip(i, m_pfTargets[i]);
  }
}

void AGUI2ScoreTicker::AdvanceCurrentDigit()
{
  m_fStaggerTimer = 0.0f;
  const TINT32 iLast = m_iNumDigits - 1;
  // Visible drums that already show their digit are passed over: from 105 to 207 the ones are
  // followed by the hundreds, since the tens stay 0.
  if (m_iCurrentDigit != iLast)
  {
    m_iCurrentDigit++;
    while (m_piStates[m_iCurrentDigit] == DIGITSTATE_IDLE && m_pNumbers[m_iCurrentDigit].IsVisible() && m_iCurrentDigit != iLast) m_iCurrentDigit++;
  }
  if (m_iCurrentDigit < m_iNumDigits && m_pNumbers[m_iCurrentDigit].IsVisible() && m_piStates[m_iCurrentDigit] == DIGITSTATE_WAITING)
    m_piStates[m_iCurrentDigit] = DIGITSTATE_ROLLING;
}

void AGUI2ScoreTicker::Tick(TFLOAT a_fDeltaTime)
{
  if (m_bRolling && m_piStates && m_iNumDigits > 0)
  {
    m_fStaggerTimer += a_fDeltaTime;
    // The next drum starts after STAGGER_TIME, or sooner if the current one is done, so several
    // can roll at a time.
    if (m_fStaggerTimer >= STAGGER_TIME || m_piStates[m_iCurrentDigit] == DIGITSTATE_IDLE) AdvanceCurrentDigit();
    TINT32 iIdle = 0;
    for (TINT32 i = 0; i < m_iNumDigits; i++)
    {
      UpdateDigit(i, a_fDeltaTime);
      if (m_piStates[i] == DIGITSTATE_IDLE) iIdle++;
    }
    if (iIdle == m_iNumDigits) m_bRolling = TFALSE;
  }
  T2GUIElement::Tick(a_fDeltaTime);
}

void AGUI2ScoreTicker::RollDigit(TINT32 a_iIndex, TFLOAT a_fDeltaTime, TFLOAT& a_rfTopV)
{
  const TFLOAT fStep = ROLL_SPEED * a_fDeltaTime;
  a_rfTopV += fStep;
  m_pfAccumulators[a_iIndex] += fStep;
  if (m_pfAccumulators[a_iIndex] >= CELL_HEIGHT)
  {
    m_pfAccumulators[a_iIndex] = 0.0f;
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(SOUND_CLICK);
  }
  // Wrapped before the target is tested, so a target of 0 is met just after the strip passes 1:
  // 0.98 plus 0.05 becomes 0.03.
  a_rfTopV = TMath::FMod(a_rfTopV, 1.0f);
  const TFLOAT fTarget = m_pfTargets[a_iIndex];
  // The drum stops when it is up to 0.1 past the target and is set back onto it; farther past, it
  // goes round once more.
  if (a_rfTopV >= fTarget && a_rfTopV - fTarget <= 0.1f)
  {
    m_piStates[a_iIndex] = DIGITSTATE_SETTLING;
    a_rfTopV = fTarget;
    m_pfAccumulators[a_iIndex] = 0.0f;
  }
}

void AGUI2ScoreTicker::SettleDigit(TINT32 a_iIndex, TFLOAT a_fDeltaTime, TFLOAT& a_rfTopV)
{
  // The accumulator, cleared by RollDigit, now drives one damped sine period: the strip runs about
  // 0.023 past a target above 0, swings about 0.005 to the other side and then rests exactly on
  // it.
  m_pfAccumulators[a_iIndex] += ROLL_SPEED * a_fDeltaTime;
  const TFLOAT fTarget = m_pfTargets[a_iIndex];
  if (m_pfAccumulators[a_iIndex] > TMath::TWO_PI / SETTLE_FREQUENCY)
  {
    a_rfTopV = fTarget;
    m_piStates[a_iIndex] = DIGITSTATE_IDLE;
    return;
  }
  const TFLOAT fX = SETTLE_FREQUENCY * m_pfAccumulators[a_iIndex];
  a_rfTopV = fTarget + std::exp(-fX / 2.0f) * TMath::Sin(fX) * 0.05f;
  if (a_rfTopV < 0.0f) a_rfTopV = 1.0f - a_rfTopV;
  a_rfTopV = TMath::FMod(a_rfTopV, 1.0f);
}

void AGUI2ScoreTicker::UpdateDigit(TINT32 a_iIndex, TFLOAT a_fDeltaTime)
{
  if (!m_piStates || a_iIndex < 0 || a_iIndex >= m_iNumDigits || !m_pNumbers[a_iIndex].IsVisible()) return;
  TFLOAT fTopV = m_pNumbers[a_iIndex].GetUV1().y;
  if (m_piStates[a_iIndex] == DIGITSTATE_ROLLING)
    RollDigit(a_iIndex, a_fDeltaTime, fTopV);
  else if (m_piStates[a_iIndex] == DIGITSTATE_SETTLING)
    SettleDigit(a_iIndex, a_fDeltaTime, fTopV);
  else
    return;
  SetStrip(a_iIndex, fTopV);
}

// Built from the highest drum down, rounding each position to the nearest cell. The result has no
// sign, and -1 stands for a visible drum still unsettled or for none visible.
TINT32 AGUI2ScoreTicker::GetShownValue() const
{
  TINT32 iValue = 0, iShown = 0;
  for (TINT32 i = m_iNumDigits - 1; m_piStates && i >= 0; i--)
  {
    if (!m_pNumbers[i].IsVisible()) continue;
    if (m_piStates[i] != DIGITSTATE_IDLE) return -1;
    iValue = iValue * 10 + TINT32(m_pNumbers[i].GetUV1().y / CELL_HEIGHT + 0.5f) % 10;
    iShown++;
  }
  return iShown > 0 ? iValue : -1;
}

void AGUI2ScoreTicker::SetAlpha(TFLOAT a_fAlpha)
{
  // The window around the drums keeps its alpha.
  for (TINT32 i = 0; m_pDrums && i < m_iNumDigits; i++) m_pDrums[i].SetAlpha(a_fAlpha);
}
