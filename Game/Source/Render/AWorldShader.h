// The shader family of world meshes, drawn through its order tables.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
class TMesh;
class TOrderTable;
}

class AWorldShader : public Vorlen::TShader, public Vorlen::TSingleton<AWorldShader>
{
  TDECLARE_CLASS(AWorldShader, Vorlen::TShader)

public:
  AWorldShader() = default;
  ~AWorldShader() override = default;

  void StartFlush() override {}
  void EndFlush() override {}
  void Render(Vorlen::TRenderPacket*) override {}

  // A new material of the family (the name is not used), drawn by this
  // shader.
  virtual Vorlen::TMaterial* CreateMaterial(const char* a_szName);
  // A new mesh of the family (the name is not used), owned by this shader.
  virtual Vorlen::TMesh* CreateMesh(const char* a_szName);

  static constexpr Vorlen::TUINT32 NUM_ORDER_TABLES = 9;

  // Null (reported) for an index of NUM_ORDER_TABLES or more.
  Vorlen::TOrderTable* GetOrderTable(Vorlen::TUINT32 a_uiIndex) const;
  void SetOrderTable(Vorlen::TUINT32 a_uiIndex, Vorlen::TOrderTable* a_pOrderTable);

private:
  Vorlen::TOrderTable* m_apOrderTables[NUM_ORDER_TABLES] = {};
};
