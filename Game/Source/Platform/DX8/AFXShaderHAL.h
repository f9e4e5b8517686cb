// The Direct3D 8 effects shader: one order table (priority -370) whose
// packets draw with the first texture of their material, through the vertex
// format 0x1D2 on devices with vertex shaders 1.1 and hardware transform and
// lighting (high end), or with the processor's skinning and one light
// through the fixed function elsewhere (low end). The packets draw with the
// pass's states, set as the table's flush starts. It also keeps a pool of
// 256 lights and the options the effects code switches.
#pragma once

#include "D3D8/D3D8.h"
#include "Math/TMatrix44.h"
#include "Platform/DX8/ASkinLowEndD3D8.h"
#include "Render/AFXShader.h"
#include "Render/TOrderTable.h"

class AFXShaderHAL : public AFXShader
{
  TDECLARE_CLASS(AFXShaderHAL, AFXShader)

public:
  static constexpr Vorlen::TINT32 MAX_LIGHTS = 256;
  static constexpr Vorlen::TUINT32 VERTEX_STRIDE = 40;

  // One light of the pool.
  struct Light
  {
    Light* pNext;
    Vorlen::TINT32 iIndex;
    Vorlen::TVector3 vPosition;
    Vorlen::TFLOAT fValue;
  };

  AFXShaderHAL();
  ~AFXShaderHAL() override;

  // TShader
  void OnDestroy() override;
  void Flush() override;
  void StartFlush() override;
  void EndFlush() override;
  Vorlen::TBOOL Create() override;
  Vorlen::TBOOL Validate() override;
  void Invalidate() override;
  Vorlen::TBOOL TryInvalidate() override;
  Vorlen::TBOOL TryValidate() override;
  void Render(Vorlen::TRenderPacket* a_pPacket) override;

  // AFXShader
  void EnableRenderEnvMap(Vorlen::TBOOL a_bEnable) override;
  Vorlen::TBOOL IsHighEndSkinning() override;
  // High end only when asked for and the device can; light scattering
  // follows (when the device can scatter).
  void EnableHighEndSkinning(Vorlen::TBOOL a_bEnable) override;
  // Vertex shaders 1.1 and hardware transform and lighting.
  Vorlen::TBOOL IsCapableHighEndSkinning() override;
  Vorlen::TBOOL IsLightScattering() override;
  void SetLightScattering(Vorlen::TBOOL a_bEnable) override;
  Vorlen::TBOOL IsAlphaBlendMaterial() override;
  void SetAlphaBlendMaterial(Vorlen::TBOOL a_bEnable) override;
  AFXMaterial* CreateMaterial(const char* a_szName) override;
  AFXMesh* CreateMesh(const char* a_szName) override;
  Vorlen::TINT32 AddLight(const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) override;
  // -1 is ignored; another index must be one AddLight gave.
  void SetLight(Vorlen::TINT32 a_iIndex, const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) override;
  // -1 is ignored; another index must be a light in use.
  void RemoveLight(Vorlen::TINT32 a_iIndex) override;
  // More than 101 vertex-shader constants on the current device.
  Vorlen::TBOOL IsCapablePointLights() override;
  void SetPointLights(Vorlen::TBOOL a_bEnable) override;
  Vorlen::TBOOL IsPointLightsEnabled() override;

  // Pixel shaders 1.1 and high-end skinning.
  virtual Vorlen::TBOOL IsCapableLightScattering();
  virtual void SetUnknownFloat(Vorlen::TFLOAT a_fValue);
  virtual Vorlen::TFLOAT GetUnknownFloat();
  virtual Vorlen::TBOOL IsEnableRenderEnvMap();
  // a | b << 8 | c << 16 | d << 24 over the four bytes.
  virtual void SetSomeColour(Vorlen::TUINT32 a_uiA, Vorlen::TUINT32 a_uiB, Vorlen::TUINT32 a_uiC, Vorlen::TUINT32 a_uiD);
  virtual Vorlen::TINT32 SetUnknown1(Vorlen::TINT32 a_iIgnored, Vorlen::TUINT8 a_uiValue);
  virtual void SetUnknown2(Vorlen::TINT32 a_iValue);

  Vorlen::TOrderTable* GetOrderTable() { return &m_oOrderTable; }
  Vorlen::TUINT32 GetAlphaRef() const { return m_uiAlphaRef; }
  void SetAlphaRef(Vorlen::TUINT32 a_uiAlphaRef) { m_uiAlphaRef = a_uiAlphaRef; }
  Vorlen::TINT32 GetNumLights() const { return m_iNumLights; }
  // The record of a light (null outside the pool).
  const Light* GetLightRecord(Vorlen::TINT32 a_iIndex) const;
  DWORD GetVertexShader() const { return m_hVertexShader; }
  Vorlen::TFLOAT GetClampMin() const { return m_fClampMin; }
  Vorlen::TFLOAT GetClampMax() const { return m_fClampMax; }
  Vorlen::TBOOL IsSSESupported() const { return m_bSSE; }
  void SetSSESupported(Vorlen::TBOOL a_bSSE) { m_bSSE = a_bSSE; }
  const ASkinLowEndD3D8::BufferList& GetLowEndBuffers() const { return m_oLowEndBuffers; }

  // The processor's skinning of the packet's mesh, by the SSE flag.
  void SkinVerticesCPU(Vorlen::TRenderPacket* a_pPacket, const Vorlen::TUINT8* a_pSource, Vorlen::TUINT8* a_pDestination);
  // The same, every vertex by its first bone.
  static void TransformVerticesRigid(Vorlen::TRenderPacket* a_pPacket, const Vorlen::TUINT8* a_pSource, Vorlen::TUINT8* a_pDestination);

  static Vorlen::TMatrix44 sm_oWorldViewMatrix;

private:
  void SetupLowEndMode();
  // The high end's states of the pass; the specular state before.
  DWORD SetHighEndPassState(IDirect3DDevice8* a_pDevice);
  void RenderLowEnd(Vorlen::TRenderPacket* a_pPacket);
  void ApplyGPUSpecificPatches();
  void CheckCPUSupportsSSE();
  void CheckCPUSupportsSSE2();
  void FreeLights();

  ASkinLowEndD3D8::BufferList m_oLowEndBuffers;
  DWORD m_hVertexShader;
  Vorlen::TUINT32 m_uiAlphaRef;
  Vorlen::TBOOL m_bRenderEnvMap;
  Vorlen::TOrderTable m_oOrderTable;
  Vorlen::TBOOL m_bHighEndSkinning;
  Vorlen::TBOOL m_bLightScattering;
  Vorlen::TBOOL m_bAlphaBlendMaterial;
  Vorlen::TFLOAT m_fClampMin;
  Vorlen::TFLOAT m_fClampMax;
  Vorlen::TBOOL m_bSSE;
  Vorlen::TBOOL m_bSSE2;
  Vorlen::TBOOL m_bPointLights;
  Vorlen::TINT32 m_iNumLights;
  Light* m_pUsedLights;
  Light* m_pFreeLights;
  Light* m_pLights;
  Vorlen::TFLOAT m_fUnknownFloat;
  // Between StartFlush and EndFlush, with the specular state to give back.
  Vorlen::TBOOL m_bFlushStarted;
  DWORD m_uiFlushSpecular;
};
