// A player's panel in the mini-games: the character's picture, a wooden
// plank carrying the score on rolling drums, and the name; laid out for the
// left or the right side of the screen (the right one mirrored). Optionally
// the picture sits in a stopwatch whose face shows the time left as a
// coloured sector (as the timer's), shaking in the last fifth.
#pragma once

#include "GUI/AGUI2ClockFace.h"
#include "GUI/AGUI2ScoreTicker.h"
#include "GUI/AGUI2TextBox.h"

class AGUI2Portrait : public Vorlen::T2GUIElement
{
public:
  enum FLAGS : Vorlen::TINT32
  {
    FLAGS_LEFT = 0x01,
    // Picture mirrored.
    FLAGS_RIGHT = 0x02,
    // The picture in a stopwatch with the time sector over it.
    FLAGS_STOPWATCH = 0x08,
    FLAGS_TWO_DIGITS = 0x10,
    FLAGS_FOUR_DIGITS = 0x40,
    FLAGS_NAME_HIDDEN = 0x80,
  };
  // A little more than 5 degrees.
  static constexpr Vorlen::TFLOAT SHAKE_ANGLE = 0.08727f;
  static constexpr Vorlen::TFLOAT SECTOR_ALPHA = 0.5f;
  static constexpr Vorlen::TINT32 NAME_SIZE = 16;

  AGUI2Portrait();
  // Detaches the parts still in a tree.
  ~AGUI2Portrait() override;

  // Builds the panel around the picture section; true. The last argument
  // is not used.
  Vorlen::TBOOL Create(const char* a_szPicture, Vorlen::TINT32 a_iFlags, void* a_pUnused = TNULL);
  void RemoveElements();
  // The drums roll to the score.
  AGUI2ScoreTicker* SetScore(Vorlen::TINT32 a_iScore);
  // At most 15 characters are kept.
  void SetName(const Vorlen::TWCHAR* a_wszName);
  // Each 0 to 1.
  void SetNameColour(Vorlen::TFLOAT a_fRed, Vorlen::TFLOAT a_fGreen, Vorlen::TFLOAT a_fBlue);
  void SetNameAlpha(Vorlen::TFLOAT a_fAlpha) { m_oNameBox.SetAlpha(a_fAlpha); }
  void SetTotalTime(Vorlen::TFLOAT a_fTotalTime) { m_fTotalTime = a_fTotalTime; }
  // Stage, cue, colour and sector; only with a stopwatch.
  void SetTime(Vorlen::TFLOAT a_fTimeLeft);
  void SetClockVisible(Vorlen::TBOOL a_bVisible);
  void SetStopwatchActive(Vorlen::TBOOL a_bActive);
  // Green, upright, no stage, no cue; the fraction stays.
  void ResetClock(Vorlen::TBOOL a_bResetScore);
  // The sectors' alpha from the start to the target over the time.
  void FadeClock(Vorlen::TFLOAT a_fStartAlpha, Vorlen::TFLOAT a_fTargetAlpha, Vorlen::TFLOAT a_fDuration);

  // Fade, shake, then the children.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // The panel's.
  Vorlen::TFLOAT GetWidth() const override { return m_oPanel.GetWidth(); }
  Vorlen::TFLOAT GetHeight() const override { return m_oPanel.GetHeight(); }

  AGUI2ScoreTicker& GetScoreTicker() { return m_oScoreTicker; }
  Vorlen::T2GUIRectangle& GetPanel() { return m_oPanel; }
  Vorlen::T2GUIRectangle& GetPlank() { return m_oPlank; }
  Vorlen::T2GUIRectangle& GetPicture() { return m_oPicture; }
  Vorlen::T2GUIRectangle& GetStopwatch() { return m_oStopwatch; }
  T2GUIElement& GetStopwatchHolder() { return m_oStopwatchHolder; }
  AGUI2TextBox& GetNameBox() { return m_oNameBox; }
  Vorlen::T2GUIPolygon& GetFirstHalf() { return m_oFirstHalf; }
  Vorlen::T2GUIPolygon& GetSecondHalf() { return m_oSecondHalf; }
  Vorlen::TINT32 GetNumDigits() const { return m_iNumDigits; }
  Vorlen::TFLOAT GetFraction() const { return m_oFace.GetFraction(); }
  Vorlen::TFLOAT GetShakeInterval() const { return m_oFace.GetShakeInterval(); }
  Vorlen::TINT32 GetCue() const { return m_oFace.GetCue(); }

private:
  void Layout(Vorlen::TINT32 a_iFlags);
  void LayoutLeft(Vorlen::TFLOAT a_fPictureWidth, Vorlen::TFLOAT a_fPictureHeight);
  void LayoutRight(Vorlen::TFLOAT a_fPictureWidth, Vorlen::TFLOAT a_fPictureHeight);
  void SetupStopwatch();
  void SetupClockPie(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  // Upright at 0.75, then turned by the angle.
  void TurnStopwatch(Vorlen::TFLOAT a_fAngle);
  void SetSectorColour(Vorlen::TUINT32 a_uiColour) { AGUI2ClockFace::SetColour(m_oFirstHalf, m_oSecondHalf, a_uiColour, SECTOR_ALPHA); }
  void SetSectorAlpha(Vorlen::TFLOAT a_fAlpha);
  void TickFade(Vorlen::TFLOAT a_fDeltaTime);

  AGUI2ScoreTicker m_oScoreTicker;
  Vorlen::T2GUIRectangle m_oPanel;
  Vorlen::T2GUIRectangle m_oPlank;
  Vorlen::T2GUIRectangle m_oPicture;
  T2GUIElement m_oStopwatchHolder;
  Vorlen::T2GUIRectangle m_oStopwatch;
  Vorlen::T2GUIRectangle m_oClockFace;
  AGUI2TextBox m_oNameBox;
  Vorlen::T2GUIPolygon m_oSecondHalf;
  Vorlen::T2GUIPolygon m_oFirstHalf;
  Vorlen::TFLOAT m_fSectorWidth;
  Vorlen::TFLOAT m_fSectorHeight;
  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::TWCHAR m_wszName[NAME_SIZE];
  Vorlen::TINT32 m_iNumDigits;
  Vorlen::TINT32 m_iFlags;
  AGUI2ClockFace m_oFace;
  Vorlen::TFLOAT m_fFadeStartAlpha;
  Vorlen::TFLOAT m_fFadeTargetAlpha;
  Vorlen::TFLOAT m_fFadeDuration;
  Vorlen::TFLOAT m_fFadeElapsed;
  Vorlen::TBOOL m_bFading;
  Vorlen::TBOOL m_bShakeEnabled;
};
