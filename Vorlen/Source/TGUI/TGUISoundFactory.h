// Turns a sound request of the data-driven GUI into a 16-bit sound ID: the
// request is a property name whose name is the requesting class and whose
// sub-name the sound. An ID with the top bit set (0xFFFF for a request the
// factory does not know) stands for no sound. The host supplies it.
#pragma once

#include "Plugins/PPropertyParser/PProperties.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUISoundFactory : public TObject
{
  TDECLARE_CLASS(TGUISoundFactory, TObject)

public:
  static constexpr TUINT16 NO_SOUND = 0xFFFF;

  static TBOOL IsSound(TUINT16 a_uiID) { return (a_uiID & 0x8000) == 0; }

  virtual TUINT16 GetSoundID(const PProperties::PPropertyName& a_rRequest) = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
};

}  // namespace Vorlen
