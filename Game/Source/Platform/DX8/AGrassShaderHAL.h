// The Direct3D 8 grass shader: its vertex program (vs.1.1) pushes each
// shell out along the vertices' shell direction plus the wind and blends the
// light weights between the world shader's ambient and shadow colours. Each
// packet is drawn flat, then with up to five shells by the patch's distance
// from the camera.
#pragma once

#include "D3D8/D3D8.h"
#include "Math/TVector4.h"
#include "Render/AGrassShader.h"
#include "Render/TOrderTable.h"

class AGrassShaderHAL : public AGrassShader
{
  TDECLARE_CLASS(AGrassShaderHAL, AGrassShader)

public:
  static constexpr Vorlen::TUINT32 VERTEX_STRIDE = 44;
  static constexpr Vorlen::TINT32 MAX_SHELLS = 5;
  // Outermost shell offset along the shell direction.
  static constexpr Vorlen::TFLOAT SHELL_DEPTH = 0.25f;
  // Patches whose sphere edge is further away get no shells.
  static constexpr Vorlen::TFLOAT SHELL_DISTANCE = 100.0f;
  static constexpr Vorlen::TFLOAT WIND_STRENGTH = 0.075f;

  AGrassShaderHAL();
  ~AGrassShaderHAL() override;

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

  // AGrassShader
  AGrassMaterial* CreateMaterial(const char* a_szName) override;
  AGrassMesh* CreateMesh(const char* a_szName) override;

  // The wind from the scheduler's total time.
  void UpdateAnimation();
  // The wind of a time: 0.075 x the sines of three angles that turn at
  // 0.7, 0.92 and 0.2 times 2.25 radians a second.
  static void ComputeWind(Vorlen::TFLOAT a_fTime, Vorlen::TFLOAT a_afWind[3]);
  // Shells of a patch whose sphere edge is a_fDistance from the camera: 5 up
  // to 20, then 4, 3, 2 per 10 units, 1 from 50 to 100, none beyond.
  static Vorlen::TINT32 GetShellCount(Vorlen::TFLOAT a_fDistance);

  Vorlen::TOrderTable* GetOrderTable() { return &m_oOrderTable; }
  DWORD GetVertexShader() const { return m_hVertexShader; }
  const float* GetShellConstant() const { return m_afShellConstant; }

  static const char* GetProgramText();
  static const char* GetProgramName();
  static const DWORD* GetDeclaration();

private:
  Vorlen::TOrderTable m_oOrderTable;
  DWORD m_hVertexShader;
  // c8: the wind in x, y, z and the texture scale in w.
  float m_afShellConstant[4];
};
