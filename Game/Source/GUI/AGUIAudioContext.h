// Plays the data-driven GUI's sounds as the game's sound cues.
#pragma once

#include "TGUI/TGUIAudioContext.h"

class AGUIAudioContext : public Vorlen::TGUIAudioContext
{
  TDECLARE_CLASS(AGUIAudioContext, Vorlen::TGUIAudioContext)

public:
  AGUIAudioContext() = default;
  ~AGUIAudioContext() override = default;

  // No sound, or no sound manager: nothing.
  void PlaySound(Vorlen::TUINT16 a_uiSoundID) override;
};
