// The shader family of skeletal models: the player, the animals and every
// model whose meshes follow a skeleton instance. This layer is
// platform-neutral; the Direct3D 8 shader (ASkinShaderHAL) draws, on the
// graphics card (high end) or with the processor's skinning and the fixed
// function (low end).
#pragma once

#include "Math/TVector3.h"
#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class ASkinMaterial;
class ASkinMesh;

class ASkinShader : public Vorlen::TShader, public Vorlen::TSingleton<ASkinShader>
{
  TDECLARE_CLASS(ASkinShader, Vorlen::TShader)

public:
  ASkinShader();
  ~ASkinShader() override;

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
  // A new material or mesh of the family, bound to this shader.
  virtual ASkinMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual ASkinMesh* CreateMesh(const char* a_szName) = 0;
  virtual Vorlen::TINT32 AddLight(const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) = 0;
  virtual void SetLight(Vorlen::TINT32 a_iIndex, const Vorlen::TVector3& a_rPosition, Vorlen::TFLOAT a_fValue) = 0;
  virtual void RemoveLight(Vorlen::TINT32 a_iIndex) = 0;
  virtual void EnableClouds(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsEnabledClouds();
  virtual Vorlen::TBOOL IsCapablePointLights();
  virtual void SetPointLights(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsPointLightsEnabled();

  // The value of "render.low_end_skin": while it is not 0 the shader takes
  // its low-end path. Setting it, with the shader validated, invalidates
  // and validates the shader again when the wanted path (capable and not
  // forced) differs from the current one.
  static void SetForceLowEndSkinning(Vorlen::TINT32 a_iValue);
  static Vorlen::TINT32 ms_iForceLowEndSkinning;

  // The four bytes SetSomeColour fills, first argument first.
  const Vorlen::TUINT8* GetSomeColour() const { return m_auiSomeColour; }
  Vorlen::TINT32 GetUnknownInt() const { return m_iUnknown; }
  Vorlen::TFLOAT GetUnknownFloat() const { return m_fUnknown; }
  // Every vertex of the low-end path by its first bone only.
  Vorlen::TBOOL IsRigidSkinning() const { return m_uiRigid != 0; }

protected:
  Vorlen::TUINT8 m_auiSomeColour[4];
  Vorlen::TINT32 m_iUnknown;
  Vorlen::TFLOAT m_fUnknown;
  Vorlen::TUINT32 m_uiRigid;
};
