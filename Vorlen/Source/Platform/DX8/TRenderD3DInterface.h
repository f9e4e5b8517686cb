// The Direct3D 8 render interface, as far as the neutral renderer calls it:
// the singleton and the registration of order tables.
#pragma once

#include "Render/TRenderInterface.h"

namespace Vorlen {

class TOrderTable;

class TRenderD3DInterface : public TRenderInterface
{
public:
  // The render interface singleton.
  static TRenderD3DInterface* Interface();

  // Inserts the table into the interface's priority list of order tables.
  void RegisterOrderTable(TOrderTable* a_pOrderTable);
};

}  // namespace Vorlen
