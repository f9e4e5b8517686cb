// One drawable use of a model: the level of detail to draw, a skeleton
// instance when the model has a skeleton, and callbacks that can replace the
// drawing. Made by TModel::CreateInstance, ended by Delete.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TModel;
class TSkeletonInstance;

class TModelInstance
{
public:
  typedef void (*t_PreRenderCallback)(TModelInstance* a_pInstance);
  typedef void (*t_CustomRenderMethod)(TModelInstance* a_pInstance, void* a_pUserData);

  explicit TModelInstance(TModel* a_pModel);
  TModelInstance(const TModelInstance&) = default;
  // Copies the six words.
  TModelInstance& operator=(const TModelInstance&) = default;

  // Advances the skeleton instance's clocks (models with a skeleton).
  void Update(TFLOAT a_fDeltaTime);
  // The pre-render callback, else the custom render method, else the meshes
  // of the instance's level of detail add their render packets.
  void Render();
  // Deletes the skeleton instance and the instance; the model counts one
  // instance less.
  void Delete();

  void SetPreRenderCallback(t_PreRenderCallback a_fnCallback) { m_fnPreRenderCallback = a_fnCallback; }
  t_PreRenderCallback GetPreRenderCallback() const { return m_fnPreRenderCallback; }
  void SetCustomRenderMethod(t_CustomRenderMethod a_fnMethod, void* a_pUserData)
  {
    m_fnCustomRenderMethod = a_fnMethod;
    m_pCustomRenderUserData = a_pUserData;
  }
  t_CustomRenderMethod GetCustomRenderMethod() const { return m_fnCustomRenderMethod; }
  void* GetCustomRenderUserData() const { return m_pCustomRenderUserData; }

  TINT32 GetLOD() const { return m_iLOD; }
  void SetLOD(TINT32 a_iLOD) { m_iLOD = a_iLOD; }
  TModel* GetModel() const { return m_pModel; }
  TSkeletonInstance* GetSkeletonInstance() const { return m_pSkeletonInstance; }

private:
  friend class TModel;

  TModel* m_pModel;
  TSkeletonInstance* m_pSkeletonInstance;
  t_PreRenderCallback m_fnPreRenderCallback;
  t_CustomRenderMethod m_fnCustomRenderMethod;
  void* m_pCustomRenderUserData;
  TINT32 m_iLOD;
};

}  // namespace Vorlen
