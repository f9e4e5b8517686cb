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

  private:
    Vorlen::TMatrix44 m_oMatrix;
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

  // The effect follows the bone of the model instance.
  static void AttachTo(AParticleEffect* a_pEffect, AModelInstance* a_pInstance, Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iFollowPosition,
                       Vorlen::TINT32 a_iFollowRotation)
  {
    if (!a_pEffect) return;
    a_pEffect->m_pAttachInstance = a_pInstance;
    a_pEffect->m_iAttachBone = a_iBone;
  }
  AModelInstance* GetAttachInstance() const { return m_pAttachInstance; }
  Vorlen::TINT32 GetAttachBone() const { return m_iAttachBone; }

private:
  Vorlen::TINT32 m_iType;
  Vorlen::TVector4 m_vDirection;
  ModelInstance m_oModelInstance;
  t_EndCallback m_fnEndCallback;
  void* m_pEndUserData;
  AModelInstance* m_pAttachInstance = TNULL;
  Vorlen::TINT32 m_iAttachBone = -1;
};
