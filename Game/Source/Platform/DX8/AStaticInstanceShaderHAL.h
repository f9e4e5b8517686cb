// The Direct3D 8 static-instance shader: one order table, whose materials
// set their state in the flush; the packets themselves draw nothing.
#pragma once

#include "Render/AStaticInstanceShader.h"
#include "Render/TOrderTable.h"

class AStaticInstanceShaderHAL : public AStaticInstanceShader
{
  TDECLARE_CLASS(AStaticInstanceShaderHAL, AStaticInstanceShader)

public:
  AStaticInstanceShaderHAL();
  ~AStaticInstanceShaderHAL() override;

  // TShader
  void Flush() override;
  void StartFlush() override;
  void EndFlush() override;
  Vorlen::TBOOL Create() override;
  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  Vorlen::TBOOL TryInvalidate() override;
  Vorlen::TBOOL TryValidate() override;
  // Draws nothing.
  void Render(Vorlen::TRenderPacket* a_pPacket) override;

  // AStaticInstanceShader; new materials are registered in the table.
  AStaticInstanceMaterial* CreateMaterial(const char* a_szName) override;
  AStaticInstanceMesh* CreateMesh(const char* a_szName) override;

  Vorlen::TOrderTable* GetOrderTable() { return &m_oOrderTable; }

private:
  Vorlen::TOrderTable m_oOrderTable;
};
