/*
 * Keeps a shown number and a target, and turns each change into new text, a new element size and a
 * short swell of the text or icon. SetValue writes the number at once, while Tick moves it by one
 * towards m_iTarget when the step timer falls below zero. Both go through StartPulse and
 * UpdateText, and UpdateText ends in UpdateSize, so the size follows the text. SetFormat and
 * SetTotal only store their value, which shows at the next UpdateText.
 */
#include "GUI/AGUI2TargetCounter.h"

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

AGUI2TargetCounter::AGUI2TargetCounter()
    : m_fIconSize(64.0f),
      m_fPulseScale(1.0f),
      m_fStepTimer(0.0f),
      m_fPaddingX(0.0f),
      m_fPaddingY(0.0f),
      m_wszText{},
      m_iFormat(FORMAT_VALUE),
      m_iLayout(2),
      m_iValue(-999),
      m_iTotal(0),
      m_iTarget(0),
      m_bPulsing(TFALSE),
      m_bPulseGrowing(TTRUE)
{
}

TBOOL AGUI2TargetCounter::Create(const char* a_szIcon)
{
  m_fStepTimer = 0.0f;
  SetIcon(a_szIcon);
  m_iFormat = FORMAT_VALUE;
  m_iTotal = 100;
  SetValue(m_iValue, TTRUE);
  m_iTarget = m_iValue;
  // A counter just built holds -999, which the forced SetValue has already written as text, so it
  // goes to 0 and is written again. When Create runs with the value at 0, that first call was
  // enough.
  if (m_iValue != 0)
  {
    m_iValue = 0;
    StartPulse();
    UpdateText();
  }
  m_iTarget = 0;
  AddChildTail(m_oIcon);
  AddChildTail(m_oText);
  m_oBacking.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oBacking.Hide();
  AddChildHead(m_oBacking);
  SetLayout(2);
  return TTRUE;
}

void AGUI2TargetCounter::SetBacking(const char* a_szSection)
{
  AGUI2Sections::Apply(m_oBacking, a_szSection);
  m_oBacking.Show();
  UpdateSize();
}

void AGUI2TargetCounter::SetIcon(const char* a_szSection)
{
  if (T2GUITextureSection* pSection = AGUI2Sections::Find(a_szSection))
  {
    m_oIcon.SetTextureSection(pSection);
    m_oIcon.Show();
    const TFLOAT fWidth = pSection->GetWidth(), fHeight = pSection->GetHeight();
    // The longer side takes the icon size: at 64, a 128 by 32 section becomes 64 by 16. The width
    // check keeps a 0 by 0 section from dividing by zero.
    if (fWidth >= fHeight)
      m_oIcon.SetDimensions(m_fIconSize, fWidth > 0.0f ? m_fIconSize * fHeight / fWidth : 0.0f);
    else
      m_oIcon.SetDimensions(m_fIconSize * fWidth / fHeight, m_fIconSize);
  }
  UpdateSize();
}

void AGUI2TargetCounter::SetLayout(TINT32 a_iLayout)
{
  m_iLayout = a_iLayout;
  if (a_iLayout == 0)
  {
    m_oIcon.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLERIGHT);
    m_oText.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLELEFT);
  }
  else if (a_iLayout == 1)
  {
    m_oIcon.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLELEFT);
    m_oText.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLERIGHT);
  }
  else if (a_iLayout == 2)
  {
    m_oIcon.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
    m_oText.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  }
}

void AGUI2TargetCounter::SetValue(TINT32 a_iValue, TBOOL a_bForce)
{
  // The target is left alone, so after a plain SetValue Tick counts from the new value towards
  // m_iTarget.
  if (a_iValue == m_iValue && !a_bForce) return;
  m_iValue = a_iValue;
  StartPulse();
  UpdateText();
}

void AGUI2TargetCounter::SetValueAndTarget(TINT32 a_iValue, TBOOL a_bForce)
{
  SetValue(a_iValue, a_bForce);
  m_iTarget = a_iValue;
}

void AGUI2TargetCounter::UpdateText()
{
  if (m_iFormat == FORMAT_VALUE)
    T2String16::Format(m_wszText, TEXT_SIZE, u"%i", m_iValue);
  else if (m_iFormat == FORMAT_VALUE_OF_TOTAL)
    T2String16::Format(m_wszText, TEXT_SIZE, u"%i / %i", m_iValue, m_iTotal);
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  const TFLOAT fWidth = pFont ? pFont->GetTextWidth(m_wszText, 1.0f) : 0.0f;
  const TFLOAT fHeight = pFont ? pFont->GetTextHeightWrapped(m_wszText, fWidth, 1.0f) : 0.0f;
  // SetSize comes last because Create drops the fixed height. With it fixed at scale 1, the pulse
  // enlarges the drawn text without changing the layout.
  m_oText.Create(pFont, fWidth);
  m_oText.SetText(m_wszText);
  m_oText.SetSize(fWidth, fHeight, TTRUE);
  UpdateSize();
}

void AGUI2TargetCounter::UpdateSize()
{
  const TFLOAT fTextWidth = m_oText.GetWidth() + m_oIcon.GetWidth();
  const TFLOAT fWidth = m_oBacking.GetWidth() > fTextWidth ? m_oBacking.GetWidth() : fTextWidth;
  TFLOAT fHeight = m_fIconSize;
  if (m_oBacking.GetHeight() > fHeight) fHeight = m_oBacking.GetHeight();
  if (m_oText.GetHeight() > fHeight) fHeight = m_oText.GetHeight();
  SetDimensions(fWidth + m_fPaddingX, fHeight + m_fPaddingY);
}

void AGUI2TargetCounter::Tick(TFLOAT a_fDeltaTime)
{
  TFLOAT fSpeed = 7.0f, fPeak = 2.0f;
  if (m_iValue != m_iTarget)
  {
    m_fStepTimer -= a_fDeltaTime;
    // One step per tick at most; the time left over stays in the timer, so a long frame is caught
    // up over the next ones.
    if (m_fStepTimer < 0.0f)
    {
      m_fStepTimer += STEP_TIME;
      fSpeed = 30.0f;
      fPeak = 1.1f;
      m_iValue += m_iValue < m_iTarget ? 1 : -1;
      StartPulse();
      UpdateText();
    }
  }
  if (m_bPulsing)
  {
    m_fPulseScale += (m_bPulseGrowing ? fSpeed : -fSpeed) * a_fDeltaTime;
    // A plain change grows at 7 per second to 2, about 0.14 s each way. A counting step at 60
    // frames per second jumps to 1.5, is cut to 1.1 and is back at 1 on the next frame.
    if (m_bPulseGrowing && m_fPulseScale >= fPeak)
    {
      m_fPulseScale = fPeak;
      m_bPulseGrowing = TFALSE;
    }
    else if (!m_bPulseGrowing && m_fPulseScale <= 1.0f)
    {
      m_fPulseScale = 1.0f;
      m_bPulsing = TFALSE;
      m_bPulseGrowing = TTRUE;
    }
    if (m_iFormat == FORMAT_VALUE)
      m_oText.SetScale(m_fPulseScale);
    else if (m_iFormat == FORMAT_VALUE_OF_TOTAL)
    {
      // Identity first, or the scale would multiply up frame after frame.
      m_oIcon.GetTransform().SetIdentity();
      m_oIcon.GetTransform().Scale(m_fPulseScale, m_fPulseScale);
    }
  }
  T2GUIElement::Tick(a_fDeltaTime);
}
