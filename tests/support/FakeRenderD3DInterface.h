// A stand-in for the Direct3D 8 render interface's order-table registry:
// RegisterOrderTable files tables in one priority list kept here.
#pragma once

#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TOrderTable.h"

namespace testsupport {

class FakeRenderD3D
{
public:
  static Vorlen::TPriList<Vorlen::TOrderTable>& OrderTables();
};

}  // namespace testsupport
