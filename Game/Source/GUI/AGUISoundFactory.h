// The data-driven GUI's sound factory of the game: only the sound name
// counts, "navigate" is cue 166 and "down" cue 168; every other sound is
// none.
#pragma once

#include "TGUI/TGUISoundFactory.h"

class AGUISoundFactory : public Vorlen::TGUISoundFactory
{
  TDECLARE_CLASS(AGUISoundFactory, Vorlen::TGUISoundFactory)

public:
  static constexpr Vorlen::TUINT16 NAVIGATE_CUE = 166;
  static constexpr Vorlen::TUINT16 DOWN_CUE = 168;

  AGUISoundFactory() = default;
  ~AGUISoundFactory() override = default;

  Vorlen::TUINT16 GetSoundID(const PProperties::PPropertyName& a_rRequest) override;
  void Reserved4() override {}
  void Reserved5() override {}
};
