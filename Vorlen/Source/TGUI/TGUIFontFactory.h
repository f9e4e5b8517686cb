// Font IDs of the data-driven GUI: the index of a font's name in the host's
// list. The host supplies the implementation.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {

class TGUIFontFactory : public TObject
{
  TDECLARE_CLASS(TGUIFontFactory, TObject)

public:
  // A name not in the list is appended first.
  virtual TINT32 GetFontID(const TPString8& a_rName) = 0;
  // -1 when the name is not in the list.
  virtual TINT32 FindFontID(const TPString8& a_rName) = 0;
  virtual const TPString8& GetFontName(TINT32 a_iID) = 0;
};

}  // namespace Vorlen
