// The Direct3D 8 world material: drawn in the order table it is given.
// Least version: only what its callers need so far.
#pragma once

#include "Render/AWorldMaterial.h"

namespace Vorlen {
class TOrderTable;
}

class AWorldMaterialHAL : public AWorldMaterial
{
  TDECLARE_CLASS(AWorldMaterialHAL, AWorldMaterial)

public:
  AWorldMaterialHAL() : m_pOrderTable(TNULL) {}

  void SetOrderTable(Vorlen::TOrderTable* a_pOrderTable) { m_pOrderTable = a_pOrderTable; }
  Vorlen::TOrderTable* GetOrderTable() const { return m_pOrderTable; }

private:
  Vorlen::TOrderTable* m_pOrderTable;
};
