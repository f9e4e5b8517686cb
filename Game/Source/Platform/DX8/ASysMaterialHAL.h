// The Direct3D 8 Sys material: its blend mode picks the order table and the
// blend states; flag 1 (double-sided) turns culling off while it draws.
#pragma once

#include "Render/ASysMaterial.h"

namespace Vorlen {
class TOrderTable;
}

class ASysShaderHAL;

class ASysMaterialHAL : public ASysMaterial
{
  TDECLARE_CLASS(ASysMaterialHAL, ASysMaterial)

public:
  ASysMaterialHAL();
  // Deregisters a registered material.
  ~ASysMaterialHAL() override;

  void PreRender() override;
  void PostRender() override;
  // SetBlendMode, then the base creation.
  Vorlen::TBOOL Create(BLENDMODE a_eBlendMode) override;
  // Moves the material to the order table of the mode, then stores it.
  void SetBlendMode(BLENDMODE a_eBlendMode) override;

  ASysShaderHAL* GetSysShaderHAL() const;
  Vorlen::TOrderTable* GetOrderTable() const { return m_pOrderTable; }
  // Leaves the current table for a_pOrderTable (either may be null).
  void SetOrderTable(Vorlen::TOrderTable* a_pOrderTable);

private:
  Vorlen::TOrderTable* m_pOrderTable;
};
