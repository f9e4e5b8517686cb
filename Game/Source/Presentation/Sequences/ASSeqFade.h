// The full-screen fade of the scripted sequences: to black and from black
// over a time, drawn as the current game state's black overlay whose level
// (0 clear to 255 black) it writes. A fade to black stays black at its end;
// a fade from black switches the overlay off at its end.
#pragma once

#include "Vorlen/TObject.h"

class ASSeqFade : public Vorlen::TObject
{
  TDECLARE_CLASS(ASSeqFade, Vorlen::TObject)

public:
  // Black, finished.
  ASSeqFade();
  ~ASSeqFade() override = default;

  // At once black or clear; the overlay on.
  void SetBlack(Vorlen::TBOOL a_bBlack);
  // Ignored while a fade of the same direction runs.
  void FadeIn(Vorlen::TFLOAT a_fSeconds);
  void FadeOut(Vorlen::TFLOAT a_fSeconds);
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL IsDone() const { return m_fElapsed >= m_fDuration; }
  Vorlen::TBOOL IsFadingIn() const { return m_bFadingIn; }
  Vorlen::TUINT8 GetLevel() const { return m_auiColour[0]; }

private:
  void WriteOverlay();
  static void SetStateOverlay(Vorlen::TUINT32 a_eOverlay);

  // Level, then the colour (black).
  Vorlen::TUINT8 m_auiColour[4];
  Vorlen::TBOOL m_bFadingIn;
  Vorlen::TFLOAT m_fDuration;
  Vorlen::TFLOAT m_fElapsed;
};
