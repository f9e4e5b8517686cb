// A slideshow of full-screen pictures.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"
#include "Vorlen/TObject.h"

class AGUISlideshow : public Vorlen::TObject
{
  TDECLARE_CLASS(AGUISlideshow, Vorlen::TObject)

public:
  struct Settings
  {
    Vorlen::TINT32 eType;  // must be 0
    Vorlen::TBOOL bAdvanceOnInput;
    Vorlen::TBOOL bEndOnCancel;
    Vorlen::TBOOL bEndOnInput;
    Vorlen::TBOOL bHasFadeIn;
    Vorlen::TBOOL bHasFadeOut;
    Vorlen::TBOOL bLoop;
    Vorlen::TBOOL bFadeToBlackFirst;
    Vorlen::TFLOAT fHoldTime;
    Vorlen::TFLOAT fFadeInTime;
    Vorlen::TFLOAT fFadeOutTime;
    Vorlen::TFLOAT fDuration;  // not positive: none
  };

  AGUISlideshow() = default;
  ~AGUISlideshow() override = default;
  // The name of a picture in the current language's form.
  static Vorlen::TPString8 LocaliseName(const Vorlen::TPString8& a_rName) { return a_rName; }
};
