#include "support/FakeRenderD3DInterface.h"

namespace testsupport {

Vorlen::TPriList<Vorlen::TOrderTable>& FakeRenderD3D::OrderTables()
{
  static Vorlen::TPriList<Vorlen::TOrderTable> s_oOrderTables;
  return s_oOrderTables;
}

}  // namespace testsupport

namespace Vorlen {

TRenderD3DInterface* TRenderD3DInterface::Interface()
{
  // Tests also run renderers of other kinds: they have no order tables.
  return dynamic_cast<TRenderD3DInterface*>(TRenderInterface::GetSingleton());
}

void TRenderD3DInterface::RegisterOrderTable(TOrderTable* a_pOrderTable)
{
  testsupport::FakeRenderD3D::OrderTables().Insert(a_pOrderTable);
}

}  // namespace Vorlen
