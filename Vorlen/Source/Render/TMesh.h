// The base of every mesh: one drawable piece of a model, drawn with its
// material by the shader that owns it.
#pragma once

#include "Vorlen/TObject.h"

namespace Vorlen {

class TMaterial;
class TShader;

class TMesh : public TObject
{
  TDECLARE_CLASS(TMesh, TObject)

public:
  enum State : TUINT32
  {
    State_Created = 0x1,
    State_Validated = 0x2,
    State_Water = 0x4,
  };

  TMesh();
  ~TMesh() override;

  virtual TBOOL Validate();
  virtual void Invalidate();
  virtual TBOOL Create();
  virtual TBOOL Render();
  virtual void OnDestroy();

  // Invalidate, OnDestroy, then deletion.
  void DestroyResource();

  TMaterial* GetMaterial() const { return m_pMaterial; }
  void SetMaterial(TMaterial* a_pMaterial) { m_pMaterial = a_pMaterial; }
  TShader* GetOwnerShader() const { return m_pOwnerShader; }
  void SetOwnerShader(TShader* a_pShader);

  TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(TUINT32 a_uiMask, TBOOL a_bOn);

  TBOOL IsCreated() const { return (m_uiFlags & State_Created) != 0; }
  TBOOL IsValidated() const { return (m_uiFlags & State_Validated) != 0; }
  TBOOL IsWater() const { return (m_uiFlags & State_Water) != 0; }

private:
  TMaterial* m_pMaterial;
  TShader* m_pOwnerShader;
  TUINT32 m_uiFlags;
};

}  // namespace Vorlen
