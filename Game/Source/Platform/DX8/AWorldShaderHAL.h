// The Direct3D 8 world shader. World geometry is drawn only through its
// vertex program (vs.1.1): the transform, the baked light colour blended
// between the shadow and ambient colours, and the scroll of the first two
// stages' texture coordinates. Eight order tables place world materials at
// several points of the frame. Without vertex shaders the shader runs in a
// low-end mode that sets fixed-function state and draws nothing.
#pragma once

#include "D3D8/D3D8.h"
#include "Math/TVector4.h"
#include "Render/AWorldShader.h"
#include "Render/TOrderTable.h"

class AWorldMaterialHAL;

class AWorldShaderHAL : public AWorldShader
{
  TDECLARE_CLASS(AWorldShaderHAL, AWorldShader)

public:
  static constexpr Vorlen::TUINT32 NUM_ORDER_TABLES = 9;
  // Bytes of a vertex on stream 0.
  static constexpr Vorlen::TUINT32 VERTEX_STRIDE = 44;

  // Bits of the render-state cache word: what a packet may still have to set.
  enum RenderStateFlag : Vorlen::TUINT32
  {
    RSF_ALPHABLEND = 0x03,
    RSF_ALPHAREF = 0x18,
    RSF_ALL = 0x1B,
  };

  AWorldShaderHAL();
  ~AWorldShaderHAL() override;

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

  // AWorldShader
  void EnableRenderEnvMap(Vorlen::TBOOL a_bEnable) override;
  Vorlen::TBOOL IsAlphaBlendMaterial() override;
  void SetAlphaBlendMaterial(Vorlen::TBOOL a_bEnable) override;
  AWorldMaterial* CreateMaterial(const char* a_szName) override;
  AWorldMesh* CreateMesh(const char* a_szName) override;

  virtual Vorlen::TBOOL IsHighEndMode();
  // High-end only when asked for and the device can run the program.
  virtual void SetHighEndMode(Vorlen::TBOOL a_bEnable);
  // Vertex shaders 1.1 and hardware transform and lighting.
  virtual Vorlen::TBOOL IsCapableShaders();
  virtual Vorlen::TBOOL IsRenderEnvMapEnabled();
  // Reports and returns null.
  virtual void* CreateUnknown(void* a_pA, void* a_pB, void* a_pC, void* a_pD);

  // Null (reported) for an index of NUM_ORDER_TABLES or more.
  Vorlen::TOrderTable* GetOrderTable(Vorlen::TUINT32 a_uiIndex);
  // The r, g and b of both are clamped to [0, 1]; alpha is kept.
  void SetColours(const Vorlen::TVector4& a_rShadowColour, Vorlen::TVector4 a_oAmbientColour);
  const Vorlen::TVector4& GetShadowColour() const { return m_oShadowColour; }
  const Vorlen::TVector4& GetAmbientColour() const { return m_oAmbientColour; }
  Vorlen::TUINT32 GetAlphaRef() const { return m_uiAlphaRef; }
  void SetAlphaRef(Vorlen::TUINT32 a_uiAlphaRef) { m_uiAlphaRef = a_uiAlphaRef; }
  void CheckCPUSupportsSSE();
  void CheckCPUSupportsSSE2();
  Vorlen::TBOOL IsSSESupported() const { return m_bSSE; }
  Vorlen::TBOOL IsSSE2Supported() const { return m_bSSE2; }
  DWORD GetVertexShader() const { return m_hVertexShader; }

  // The vertex program, its name and its declaration (ended by
  // D3DVSD_END()).
  static const char* GetProgramText();
  static const char* GetProgramName();
  static const DWORD* GetDeclaration();

  static Vorlen::TUINT32 s_RenderStateFlags;

private:
  void SetupLowEndMode();
  // The program, no pixel shader, c4 to c6 and the per-table states.
  void SetHighEndState(Vorlen::TBOOL a_bRestoreSpecular);

  // Device buffers of the low-end mode.
  struct BufferNode
  {
    IDirect3DVertexBuffer8* pBuffer;
    BufferNode* pNext;
  };
  BufferNode* m_pLowEndBuffers;
  DWORD m_hVertexShader;
  Vorlen::TUINT32 m_uiAlphaRef;
  Vorlen::TBOOL m_bRenderEnvMap;
  Vorlen::TOrderTable m_aOrderTables[NUM_ORDER_TABLES];
  Vorlen::TBOOL m_bHighEndMode;
  Vorlen::TBOOL m_bAlphaBlendMaterial;
  Vorlen::TBOOL m_bSSE;
  Vorlen::TBOOL m_bSSE2;
  Vorlen::TVector4 m_oShadowColour;
  Vorlen::TVector4 m_oAmbientColour;
};
