/*
 * Plays the timed lines of one record against a millisecond clock. Create takes the record and
 * shows the box, SetDuration may then stretch the times, and SetTime or Update moves the clock and
 * picks the line. Texts are pointers into the record, so its file must stay loaded until Reset.
 */
#include "GUI/ASubtitle.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"

using namespace Vorlen;

ASubtitle::ASubtitle() : m_pData(TNULL), m_iLine(0), m_iTime(0), m_pwszText(TNULL), m_fTimeScale(1.0f) {}

ASubtitle::~ASubtitle() { m_oTextBox.RemoveSelf(); }

void ASubtitle::Create(const ASubtitleData* a_pData)
{
  Reset();
  m_pData = a_pData;
  // SetTime has not run yet, so a line starting at 0 is put up here.
  if (m_pData && m_pData->iNumLines > 0 && m_pData->GetLines()[0].iStart == 0) m_pwszText = m_pData->GetLines()[0].wszText;
  Show();
}

void ASubtitle::SetDuration(TINT32 a_iMilliseconds)
{
  if (!m_pData || m_pData->iNumLines <= 0) return;
  const TINT32 iLast = m_pData->GetLines()[m_pData->iNumLines - 1].iEnd;
  // A length of nothing has no meaningful scale.
  if (iLast <= 0) return;
  // With a last end of 4000, asking for 5000 gives scale 1.25, and a line ending at 2000 ends at
  // 2500.
  if (a_iMilliseconds != iLast) m_fTimeScale = TFLOAT(a_iMilliseconds) / TFLOAT(iLast);
}

TINT32 ASubtitle::Scaled(TINT32 a_iTime) const
{
  // File times stretched past the 32-bit range stay at its ends.
  const TFLOAT fTime = TFLOAT(a_iTime) * m_fTimeScale;
  // Checked before the cast, since converting a float outside the integer's range is undefined.
  if (fTime >= 2147483648.0f) return 0x7FFFFFFF;
  if (fTime <= -2147483648.0f) return TINT32(-0x7FFFFFFF - 1);
  return TINT32(fTime);
}

void ASubtitle::SetTime(TINT32 a_iMilliseconds)
{
  if (!m_pData) return;
  // Lines are in time order, so a clock moving forward continues from the current line.
  TINT32 iLine = a_iMilliseconds < m_iTime ? 0 : m_iLine;
  const ASubtitleLine* pLines = m_pData->GetLines();
  while (iLine < m_pData->iNumLines - 1 && a_iMilliseconds >= Scaled(pLines[iLine].iEnd)) iLine++;
  m_iTime = a_iMilliseconds;
  m_iLine = iLine;
  m_pwszText = TNULL;
  if (iLine < m_pData->iNumLines)
  {
    const ASubtitleLine& rLine = pLines[iLine];
    // In a gap the index already names the next line, but no text is shown until it starts.
    if (a_iMilliseconds >= Scaled(rLine.iStart) && a_iMilliseconds < Scaled(rLine.iEnd)) m_pwszText = rLine.wszText;
  }
  m_oTextBox.SetText(m_pwszText);
}

TBOOL ASubtitle::Update(TFLOAT a_fDeltaTime)
{
  // The fraction is cut: 0.0167 seconds adds 16 milliseconds.
  SetTime(m_iTime - TINT32(a_fDeltaTime * -1000.0f));
  return m_pwszText != TNULL;
}

void ASubtitle::Reset()
{
  m_pData = TNULL;
  m_iLine = 0;
  m_iTime = 0;
  m_pwszText = TNULL;
  m_fTimeScale = 1.0f;
  m_oTextBox.SetText(TNULL);
  m_oTextBox.RemoveSelf();
}

void ASubtitle::Show()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  T2GUIFont* pFont = T2GUIFontManager::FindFont(FONT_NAME);
  m_oTextBox.RemoveSelf();
  m_oTextBox.Create(pFont, (pRoot ? pRoot->GetWidth() : 0.0f) - 2.0f * SIDE_MARGIN);
  m_oTextBox.SetTransform(0.0f, -BOTTOM_MARGIN, 0.0f);
  m_oTextBox.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oTextBox.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oTextBox.SetText(m_pwszText);
  m_oTextBox.Show();
  if (pRoot) pRoot->AddChildTail(m_oTextBox);
}
