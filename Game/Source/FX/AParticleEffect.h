// One running particle effect: made by the particle-effect manager from an
// effect type, placed, turned and scaled through its model instance's
// matrix, and ended by its owner or the particle system. An end callback,
// when set, runs once as the effect ends.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Vorlen/T2DList.h"

class AModelInstance;

class AParticleEffect : public Vorlen::T2GenericDList::Node
{
public:
  typedef void (*t_EndCallback)(AParticleEffect* a_pEffect, void* a_pUserData);

  // Where the effect is drawn: its matrix carries position, orientation and
  // scale.
  class ModelInstance
  {
  public:
    ModelInstance() : m_oMatrix(Vorlen::TMatrix44::IDENTITY) {}
    Vorlen::TMatrix44& GetMatrix() { return m_oMatrix; }
    const Vorlen::TMatrix44& GetMatrix() const { return m_oMatrix; }
    void SetMatrix(const Vorlen::TMatrix44& a_rMatrix) { m_oMatrix = a_rMatrix; }
    // Frees the materials the effect put on its model; counted.
    void ReleaseMaterialOverrides() { m_iNumMaterialReleases++; }
    Vorlen::TINT32 GetNumMaterialReleases() const { return m_iNumMaterialReleases; }

  private:
    Vorlen::TMatrix44 m_oMatrix;
    Vorlen::TINT32 m_iNumMaterialReleases = 0;
  };

  // At the position (identity orientation), facing the direction given.
  AParticleEffect(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  // Ends the effect first when that has not happened.
  ~AParticleEffect();
  AParticleEffect(const AParticleEffect&) = delete;
  AParticleEffect& operator=(const AParticleEffect&) = delete;

  Vorlen::TINT32 GetType() const { return m_iType; }
  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  ModelInstance* GetModelInstance() { return &m_oModelInstance; }

  void SetEndCallback(t_EndCallback a_fnCallback, void* a_pUserData)
  {
    m_fnEndCallback = a_fnCallback;
    m_pEndUserData = a_pUserData;
  }
  // Runs the end callback (once).
  void End();

  // The effect follows the bone of the model instance (its own matrix is
  // then relative to the bone).
  void AttachTo(AModelInstance* a_pInstance, Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iFollowFlags, Vorlen::TINT32 a_iOptions)
  {
    m_pAttachedInstance = a_pInstance;
    m_iAttachedBone = a_iBone;
  }
  AModelInstance* GetAttachedInstance() const { return m_pAttachedInstance; }
  Vorlen::TINT32 GetAttachedBone() const { return m_iAttachedBone; }

private:
  Vorlen::TINT32 m_iType;
  Vorlen::TVector4 m_vDirection;
  ModelInstance m_oModelInstance;
  t_EndCallback m_fnEndCallback;
  void* m_pEndUserData;
  AModelInstance* m_pAttachedInstance = TNULL;
  Vorlen::TINT32 m_iAttachedBone = -1;
};
