// The Direct3D 8 skin shader. On devices with vertex shaders 1.1 and
// hardware transform and lighting (high end) the vertices are blended from
// up to four bones in the vertex programs: the standard program lights them
// by one directional light between the ambient and the light colour, the
// lighting program gives the pixel program two lookup coordinates into the
// material's lighting textures. Elsewhere (low end) the fixed function draws
// with the processor's skinning. Three order tables place skin materials in
// the frame.
#pragma once

#include "D3D8/D3D8.h"
#include "Math/TMatrix44.h"
#include "Platform/DX8/ASkinLowEndD3D8.h"
#include "Render/ASkinShader.h"
#include "Render/TOrderTable.h"

class ASkinMaterialHAL;

class ASkinShaderHAL : public ASkinShader
{
  TDECLARE_CLASS(ASkinShaderHAL, ASkinShader)

public:
  static constexpr Vorlen::TUINT32 NUM_ORDER_TABLES = 3;
  // Bytes of a vertex on stream 0.
  static constexpr Vorlen::TUINT32 VERTEX_STRIDE = 40;
  // Constant registers of the vertex programs.
  static constexpr Vorlen::TUINT32 VSC_BONES = 5;
  static constexpr Vorlen::TUINT32 VSC_LIGHT_DIRECTION = 89;
  static constexpr Vorlen::TUINT32 VSC_AMBIENT = 90;
  static constexpr Vorlen::TUINT32 VSC_LIGHT_COLOUR = 91;
  static constexpr Vorlen::TUINT32 VSC_CLAMP = 93;
  static constexpr Vorlen::TUINT32 VSC_VIEW_DIRECTION = 94;

  // Bits of the render-state cache word: what a packet may still have to set.
  enum RenderStateFlag : Vorlen::TUINT32
  {
    RSF_ALPHABLEND = 0x03,
    RSF_ALPHAREF = 0x18,
    RSF_ALL = 0x1B,
  };

  ASkinShaderHAL();
  ~ASkinShaderHAL() override;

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

  // ASkinShader
  void EnableRenderEnvMap(Vorlen::TBOOL a_bEnable) override;
  Vorlen::TBOOL IsHighEndSkinning() override;
  // High end only when asked for, the device can run the programs and
  // "render.low_end_skin" is 0; logged.
  void EnableHighEndSkinning(Vorlen::TBOOL a_bEnable) override;
  // Vertex shaders 1.1 and hardware transform and lighting.
  Vorlen::TBOOL IsCapableHighEndSkinning() override;
  Vorlen::TBOOL IsLightScattering() override;
  void SetLightScattering(Vorlen::TBOOL a_bEnable) override;
  Vorlen::TBOOL IsAlphaBlendMaterial() override;
  void SetAlphaBlendMaterial(Vorlen::TBOOL a_bEnable) override;
  ASkinMaterial* CreateMaterial(const char* a_szName) override;
  ASkinMesh* CreateMesh(const char* a_szName) override;
  // Not supported: reported, nothing done (AddLight answers 0).
  Vorlen::TINT32 AddLight(const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) override;
  void SetLight(Vorlen::TINT32 a_iIndex, const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) override;
  void RemoveLight(Vorlen::TINT32 a_iIndex) override;

  virtual Vorlen::TBOOL IsEnableRenderEnvMap();
  // d << 24 | c << 16 | b << 8 | a over the four bytes.
  virtual void SetSomeColour(Vorlen::TUINT32 a_uiA, Vorlen::TUINT32 a_uiB, Vorlen::TUINT32 a_uiC, Vorlen::TUINT32 a_uiD);
  virtual Vorlen::TINT32 SetUnknown1(Vorlen::TINT32 a_iIgnored, Vorlen::TUINT8 a_uiValue);
  virtual void SetUnknown2(Vorlen::TINT32 a_iValue);

  // Null (reported) for an index of NUM_ORDER_TABLES or more.
  Vorlen::TOrderTable* GetOrderTable(Vorlen::TUINT32 a_uiIndex);
  void SetAlphaRef(Vorlen::TINT32 a_iAlphaRef) { m_iAlphaRef = a_iAlphaRef; }
  Vorlen::TINT32 GetAlphaRef() const { return m_iAlphaRef; }
  // The processor's skinning of the packet's mesh (40-byte skin vertices to
  // 32-byte vertices), by the SSE flag.
  void SkinVerticesCPU(Vorlen::TRenderPacket* a_pPacket, const Vorlen::TUINT8* a_pSource, Vorlen::TUINT8* a_pDestination);
  // The same, every vertex by its first bone.
  static void TransformVerticesRigid(Vorlen::TRenderPacket* a_pPacket, const Vorlen::TUINT8* a_pSource, Vorlen::TUINT8* a_pDestination);

  Vorlen::TFLOAT GetLightingClampMin() const { return m_fLightingClampMin; }
  Vorlen::TFLOAT GetLightingClampMax() const { return m_fLightingClampMax; }
  Vorlen::TBOOL IsSSESupported() const { return m_bSSE; }
  Vorlen::TBOOL IsSSE2Supported() const { return m_bSSE2; }
  void SetSSESupported(Vorlen::TBOOL a_bSSE) { m_bSSE = a_bSSE; }
  // Whether the lighting pixel program is the version-1.4 one.
  Vorlen::TBOOL IsPixelShader14() const { return m_bPixelShader14; }
  DWORD GetSkinningVertexShader() const { return m_hSkinningVertexShader; }
  DWORD GetLightingVertexShader() const { return m_hLightingVertexShader; }
  DWORD GetLightingPixelShader() const { return m_hLightingPixelShader; }
  const ASkinLowEndD3D8::BufferList& GetLowEndBuffers() const { return m_oLowEndBuffers; }

  // The programs, their name and the declaration (ended by D3DVSD_END()).
  static const char* GetSkinningProgramText();
  static const char* GetLightingProgramText();
  static const char* GetLightingPixelProgram14Text();
  static const char* GetLightingPixelProgram11Text();
  static const char* GetProgramName();
  static const DWORD* GetDeclaration();

  static Vorlen::TUINT32 sm_eRenderStateFlags;
  static Vorlen::TMatrix44 sm_oWorldViewMatrix;
  static Vorlen::TMatrix44 sm_oViewModelMatrix;

private:
  void RenderLowEnd(Vorlen::TRenderPacket* a_pPacket);
  void SetupLowEndMode();
  void ApplyGPUSpecificPatches();
  void CheckCPUSupportsSSE();
  void CheckCPUSupportsSSE2();
  // The states StartFlush and Flush share.
  void SetPassState(IDirect3DDevice8* a_pDevice);
  // Frees the shaders and buffers of whichever path made them.
  void ReleaseDeviceObjects();

  ASkinLowEndD3D8::BufferList m_oLowEndBuffers;
  DWORD m_hPixelShader;
  DWORD m_hSkinningVertexShader;
  DWORD m_hLightingVertexShader;
  DWORD m_hLightingPixelShader;
  Vorlen::TINT32 m_iAlphaRef;
  Vorlen::TBOOL m_bRenderEnvMap;
  Vorlen::TOrderTable m_aOrderTables[NUM_ORDER_TABLES];
  Vorlen::TBOOL m_bHighEndSkinning;
  Vorlen::TBOOL m_bLightScattering;
  Vorlen::TBOOL m_bAlphaBlendMaterial;
  Vorlen::TFLOAT m_fLightingClampMin;
  Vorlen::TFLOAT m_fLightingClampMax;
  Vorlen::TBOOL m_bSSE;
  Vorlen::TBOOL m_bSSE2;
  Vorlen::TBOOL m_bPixelShader14;
};
