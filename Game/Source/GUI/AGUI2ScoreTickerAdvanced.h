// Up to three score tickers as one number: a whole number, a decimal number
// (ticker "." ticker) or a time (minutes ":" seconds ":" hundredths), scaled
// to one height.
#pragma once

#include "GUI/AGUI2ScoreTicker.h"
#include "GUI/AGUI2TextBox.h"

class AGUI2ScoreTickerAdvanced : public Vorlen::T2GUIElement
{
public:
  enum MODE : Vorlen::TINT32
  {
    MODE_INTEGER = 0,
    MODE_DECIMAL = 1,
    MODE_TIME = 2,
    MODE_NONE = 3,
  };

  AGUI2ScoreTickerAdvanced();
  ~AGUI2ScoreTickerAdvanced() override;

  Vorlen::TBOOL CreateInteger(Vorlen::TINT32 a_iDigits, const char* a_szWindow, Vorlen::TFLOAT a_fXOffset, Vorlen::TFLOAT a_fYOffset);
  Vorlen::TBOOL CreateDecimal(Vorlen::TINT32 a_iDigits, Vorlen::TINT32 a_iDecimals, const char* a_szWindow, Vorlen::TFLOAT a_fXOffset,
                              Vorlen::TFLOAT a_fYOffset);
  Vorlen::TBOOL CreateTime(Vorlen::TINT32 a_iMinuteDigits, Vorlen::TINT32 a_iSecondDigits, Vorlen::TINT32 a_iHundredthDigits, const char* a_szWindow,
                           Vorlen::TFLOAT a_fXOffset, Vorlen::TFLOAT a_fYOffset);
  // Detaches and releases the tickers in use.
  void Release();
  // Split over the tickers, each part truncated.
  void SetValue(Vorlen::TFLOAT a_fValue);
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  // Any ticker in use is rolling.
  Vorlen::TBOOL IsEnabled() const;
  void ShowFinalValue();
  void Reset();
  // Each ticker in use.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;

  MODE GetMode() const { return m_eMode; }
  AGUI2ScoreTicker& GetTicker(Vorlen::TINT32 a_iIndex) { return m_aTickers[a_iIndex]; }
  AGUI2TextBox& GetSeparator(Vorlen::TINT32 a_iIndex) { return m_aSeparators[a_iIndex]; }

private:
  Vorlen::TINT32 GetNumTickers() const;
  // The steps every create shares around the tickers' own set-up.
  void Begin(MODE a_eMode, Vorlen::TINT32 a_iDigits0, Vorlen::TINT32 a_iDigits1, Vorlen::TINT32 a_iDigits2);
  // Separator i with its text after ticker i, and ticker i + 1 after it.
  void Chain(Vorlen::TINT32 a_iIndex, const Vorlen::TWCHAR* a_wszText, const char* a_szWindow, Vorlen::TFLOAT a_fXOffset, Vorlen::TFLOAT a_fYOffset);
  void Finish();

  Vorlen::TBOOL m_bHideWindows;
  Vorlen::TFLOAT m_fValue;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TVector2 m_vPosition;
  MODE m_eMode;
  AGUI2ScoreTicker m_aTickers[3];
  AGUI2TextBox m_aSeparators[2];
  Vorlen::TINT32 m_aiDigits[3];
};
