// The shader family of effects: meshes bound to a skeleton instance, drawn
// with up to four textures and normal or additive blending, in the skin
// family's vertex format. Only a create-shaders function installed with the
// renderer makes one. This layer is platform-neutral; the Direct3D 8 shader
// (AFXShaderHAL) draws.
#pragma once

#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class AFXMaterial;
class AFXMesh;

class AFXShader : public Vorlen::TShader, public Vorlen::TSingleton<AFXShader>
{
  TDECLARE_CLASS(AFXShader, Vorlen::TShader)

public:
  AFXShader();
  ~AFXShader() override;

  // Defaults: the switches do nothing, the skinning questions answer true,
  // light scattering, the alpha-blend copies, clouds and point lights are
  // off.
  virtual void EnableRenderEnvMap(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsHighEndSkinning();
  virtual void EnableHighEndSkinning(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsCapableHighEndSkinning();
  virtual Vorlen::TBOOL IsLightScattering();
  virtual void SetLightScattering(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsAlphaBlendMaterial();
  virtual void SetAlphaBlendMaterial(Vorlen::TBOOL a_bEnable);
  // A new material or mesh of the family, bound to this shader; the name is
  // not used.
  virtual AFXMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual AFXMesh* CreateMesh(const char* a_szName) = 0;
  // The index of a new light, or -1 when none is free.
  virtual Vorlen::TINT32 AddLight(const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) = 0;
  virtual void SetLight(Vorlen::TINT32 a_iIndex, const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) = 0;
  virtual void RemoveLight(Vorlen::TINT32 a_iIndex) = 0;
  virtual void EnableClouds(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsEnabledClouds();
  virtual Vorlen::TBOOL IsCapablePointLights();
  virtual void SetPointLights(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsPointLightsEnabled();

  // The four bytes SetSomeColour fills, first argument first.
  const Vorlen::TUINT8* GetSomeColour() const { return m_auiSomeColour; }
  Vorlen::TINT32 GetUnknownInt() const { return m_iUnknown; }
  Vorlen::TFLOAT GetUnknownValue() const { return m_fUnknown; }
  const Vorlen::TVector4& GetUnknownVector() const { return m_vUnknown; }
  // Every vertex of the low-end path by its first bone only.
  Vorlen::TBOOL IsRigidSkinning() const { return m_uiRigid != 0; }

protected:
  Vorlen::TUINT8 m_auiSomeColour[4];
  Vorlen::TINT32 m_iUnknown;
  Vorlen::TFLOAT m_fUnknown;
  Vorlen::TUINT32 m_uiRigid;
  Vorlen::TVector4 m_vUnknown;
};
