// Plays the data-driven GUI's sounds by ID for one screen; an ID with the
// top bit set plays nothing. The host supplies it.
#pragma once

#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUIAudioContext : public TObject
{
  TDECLARE_CLASS(TGUIAudioContext, TObject)

public:
  virtual void PlaySound(TUINT16 a_uiSoundID) = 0;
};

}  // namespace Vorlen
