/*
 * Joins up to three AGUI2ScoreTicker rows into one readout, linked as a chain of children: ticker
 * 0, separator 0, ticker 1, separator 1, ticker 2. Each create runs Begin, sets up ticker 0, calls
 * Chain once for each further ticker and ends with Finish, which measures and scales the row. The
 * mode decides how many tickers take part, and the other methods loop over that count. SetValue
 * hands each ticker its part of the number; SetEnabled is a separate call that passes the switch
 * on to them.
 */
#include "GUI/AGUI2ScoreTickerAdvanced.h"

#include "GUI/T2GUIFontManager.h"
#include "Math/TMath.h"

using namespace Vorlen;

AGUI2ScoreTickerAdvanced::AGUI2ScoreTickerAdvanced()
    : m_bHideWindows(TTRUE), m_fValue(0.0f), m_fHeight(15.0f), m_vPosition(0.0f, 0.0f), m_eMode(MODE_NONE), m_aiDigits{0, 0, 0}
{
}

AGUI2ScoreTickerAdvanced::~AGUI2ScoreTickerAdvanced()
{
  Release();
}

// MODE_NONE gives 0, so the methods that loop over this count do nothing before a create or after
// Release.
TINT32 AGUI2ScoreTickerAdvanced::GetNumTickers() const
{
  return m_eMode == MODE_INTEGER ? 1 : m_eMode == MODE_DECIMAL ? 2 : m_eMode == MODE_TIME ? 3 : 0;
}

void AGUI2ScoreTickerAdvanced::Begin(MODE a_eMode, TINT32 a_iDigits0, TINT32 a_iDigits1, TINT32 a_iDigits2)
{
  // Must come before the assignments below: it needs the old mode to know which parts to detach,
  // and it clears the mode and the digit counts.
  Release();
  // Drops the scale that Finish left from an earlier create.
  GetTransform().SetIdentity();
  m_eMode = a_eMode;
  m_aiDigits[0] = a_iDigits0;
  m_aiDigits[1] = a_iDigits1;
  m_aiDigits[2] = a_iDigits2;
}

// Ticker a_iIndex must already be set up, so calls go in rising index order. The digit count of
// the next ticker comes from m_aiDigits, which Begin has filled.
void AGUI2ScoreTickerAdvanced::Chain(TINT32 a_iIndex, const TWCHAR* a_wszText, const char* a_szWindow, TFLOAT a_fXOffset, TFLOAT a_fYOffset)
{
  AGUI2TextBox& rSeparator = m_aSeparators[a_iIndex];
  rSeparator.Create(T2GUIFontManager::FindFont("Rekord26"), 5.0f);
  rSeparator.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLELEFT);
  rSeparator.SetTextAndFitWidth(a_wszText);
  m_aTickers[a_iIndex].AddChildTail(rSeparator);
  AGUI2ScoreTicker& rNext = m_aTickers[a_iIndex + 1];
  rNext.Create(m_aiDigits[a_iIndex + 1], a_szWindow, a_fXOffset, a_fYOffset);
  rNext.SetAttachment(T2GUIATTACHMENT_MIDDLERIGHT, T2GUIATTACHMENT_MIDDLELEFT);
  rSeparator.AddChildTail(rNext);
}

// Runs last because it adds up the widths of tickers and separators that must already have their
// final size.
void AGUI2ScoreTickerAdvanced::Finish()
{
  AddChildTail(m_aTickers[0]);
  const TINT32 iCount = GetNumTickers();
  TFLOAT fWidth = 0.0f;
  // A separator counts only between two tickers: a time adds three ticker widths and two separator
  // widths.
  for (TINT32 i = 0; i < iCount; i++) fWidth += m_aTickers[i].GetWidth() + (i + 1 < iCount ? m_aSeparators[i].GetWidth() : 0.0f);
  const TFLOAT fTickerHeight = m_aTickers[0].GetHeight();
  SetDimensions(fWidth, fTickerHeight);
  for (TINT32 i = 0; i < iCount; i++) m_aTickers[i].GetWindow().SetAlpha(m_bHideWindows ? 0.0f : 1.0f);
  // A ticker without a height keeps scale 1.
  const TFLOAT fScale = fTickerHeight != 0.0f ? m_fHeight / fTickerHeight : 1.0f;
  // The dimensions set above are unscaled. With m_fHeight at 15 and tickers 60 high the scale is
  // 0.25, which brings the row to a height of 15.
  GetTransform().Scale(fScale, fScale);
  SetTranslation(m_vPosition);
}

TBOOL AGUI2ScoreTickerAdvanced::CreateInteger(TINT32 a_iDigits, const char* a_szWindow, TFLOAT a_fXOffset, TFLOAT a_fYOffset)
{
  Begin(MODE_INTEGER, a_iDigits, 0, 0);
  m_aTickers[0].Create(a_iDigits, a_szWindow, a_fXOffset, a_fYOffset);
  m_aTickers[0].SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  Finish();
  return TTRUE;
}

TBOOL AGUI2ScoreTickerAdvanced::CreateDecimal(TINT32 a_iDigits, TINT32 a_iDecimals, const char* a_szWindow, TFLOAT a_fXOffset, TFLOAT a_fYOffset)
{
  Begin(MODE_DECIMAL, a_iDigits, a_iDecimals, 0);
  m_aTickers[0].Create(a_iDigits, a_szWindow, a_fXOffset, a_fYOffset);
  m_aTickers[0].SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  Chain(0, u".", a_szWindow, a_fXOffset, a_fYOffset);
  Finish();
  return TTRUE;
}

TBOOL AGUI2ScoreTickerAdvanced::CreateTime(TINT32 a_iMinuteDigits, TINT32 a_iSecondDigits, TINT32 a_iHundredthDigits, const char* a_szWindow,
                                           TFLOAT a_fXOffset, TFLOAT a_fYOffset)
{
  Begin(MODE_TIME, a_iMinuteDigits, a_iSecondDigits, a_iHundredthDigits);
  m_aTickers[0].Create(a_iMinuteDigits, a_szWindow, a_fXOffset, a_fYOffset);
  m_aTickers[0].SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  Chain(0, u":", a_szWindow, a_fXOffset, a_fYOffset);
  Chain(1, u":", a_szWindow, a_fXOffset, a_fYOffset);
  Finish();
  return TTRUE;
}

void AGUI2ScoreTickerAdvanced::Release()
{
  // Read before the mode becomes MODE_NONE below; a second Release finds 0 here and just clears
  // the values again.
  const TINT32 iCount = GetNumTickers();
  for (TINT32 i = 0; i < iCount; i++)
  {
    m_aTickers[i].RemoveSelf();
    m_aTickers[i].Release();
    if (i + 1 < iCount) m_aSeparators[i].RemoveSelf();
  }
  m_fValue = 0.0f;
  m_aiDigits[0] = m_aiDigits[1] = m_aiDigits[2] = 0;
  m_eMode = MODE_NONE;
}

void AGUI2ScoreTickerAdvanced::SetValue(TFLOAT a_fValue)
{
  m_fValue = a_fValue;
  if (m_eMode == MODE_INTEGER)
    m_aTickers[0].SetScore(TINT32(a_fValue));
  else if (m_eMode == MODE_DECIMAL)
  {
    // With two decimals, 12.25 gives 12 for ticker 0 and 100 * 0.25 = 25 for ticker 1. The power
    // of ten follows the digit count passed to CreateDecimal.
    const TFLOAT fWhole = TFLOAT(TMath::Floor(a_fValue));
    m_aTickers[0].SetScore(TINT32(fWhole));
    m_aTickers[1].SetScore(TINT32(TMath::Pow(10.0f, TFLOAT(m_aiDigits[1])) * (a_fValue - fWhole)));
  }
  else if (m_eMode == MODE_TIME)
  {
    // The value is in seconds: 75.5 gives iWhole 75 and iSeconds 15, so the tickers get 1 minute,
    // 15 seconds and FMod(7550, 100) = 50 hundredths.
    const TINT32 iWhole = TINT32(TMath::Floor(a_fValue));
    const TINT32 iSeconds = iWhole % 60;
    m_aTickers[0].SetScore((iWhole - iSeconds) / 60);
    m_aTickers[1].SetScore(iSeconds);
    m_aTickers[2].SetScore(TINT32(TMath::FMod(a_fValue * 100.0f, 100.0f)));
  }
}

void AGUI2ScoreTickerAdvanced::SetEnabled(TBOOL a_bEnabled)
{
  for (TINT32 i = 0; i < GetNumTickers(); i++) m_aTickers[i].SetEnabled(a_bEnabled);
}

TBOOL AGUI2ScoreTickerAdvanced::IsEnabled() const
{
  // The readout counts as rolling until its last ticker has stopped.
  for (TINT32 i = 0; i < GetNumTickers(); i++)
    if (m_aTickers[i].IsEnabled()) return TTRUE;
  return TFALSE;
}

void AGUI2ScoreTickerAdvanced::ShowFinalValue()
{
  for (TINT32 i = 0; i < GetNumTickers(); i++) m_aTickers[i].ShowFinalValue();
}

void AGUI2ScoreTickerAdvanced::Reset()
{
  for (TINT32 i = 0; i < GetNumTickers(); i++) m_aTickers[i].Reset();
}

void AGUI2ScoreTickerAdvanced::SetAlpha(TFLOAT a_fAlpha)
{
  for (TINT32 i = 0; i < GetNumTickers(); i++) m_aTickers[i].SetAlpha(a_fAlpha);
}
