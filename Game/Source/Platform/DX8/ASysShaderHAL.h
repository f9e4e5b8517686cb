// The Direct3D 8 Sys shader: four order tables (drawn 2, 3, 0, 1 by their
// priorities) and fixed-function drawing of 24-byte vertices with one
// modulated texture stage.
#pragma once

#include "Render/ASysShader.h"
#include "Render/TOrderTable.h"

class ASysShaderHAL : public ASysShader
{
  TDECLARE_CLASS(ASysShaderHAL, ASysShader)

public:
  static constexpr Vorlen::TUINT32 NUM_ORDER_TABLES = 4;
  static constexpr Vorlen::TUINT32 VERTEX_STRIDE = 24;

  ASysShaderHAL();
  ~ASysShaderHAL() override;

  // TShader
  void Flush() override;
  void StartFlush() override;
  void EndFlush() override;
  Vorlen::TBOOL Create() override;
  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  Vorlen::TBOOL TryInvalidate() override;
  Vorlen::TBOOL TryValidate() override;
  void Render(Vorlen::TRenderPacket* a_pPacket) override;

  // ASysShader; new materials start in order table 0.
  ASysMaterial* CreateMaterial(const char* a_szName) override;
  ASysMesh* CreateMesh(const char* a_szName) override;

  // Null (reported) for an index of NUM_ORDER_TABLES or more.
  Vorlen::TOrderTable* GetOrderTable(Vorlen::TUINT32 a_uiIndex);
  // The order table of a blend mode; an invalid mode goes to table 1.
  static Vorlen::TUINT32 GetOrderTableIndex(Vorlen::TINT32 a_iBlendMode);

  // False: packets are prepared (the depth bias still set and reset) but
  // not drawn.
  static Vorlen::TBOOL ms_bRenderEnabled;

private:
  void SetupRenderStates();

  Vorlen::TOrderTable m_aOrderTables[NUM_ORDER_TABLES];
};
