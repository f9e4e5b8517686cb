// One running particle effect, made by the particle-effect manager from a
// type of its library: placed at a position looking along a direction (its
// matrix built as for the direction, then turned by -pi/2 about x, so that
// the direction is its negative Y axis and a flat quad lies across it),
// turned and scaled through its model instance's matrix, coloured (colour 0
// hides it), and attached to a bone that it then follows. An effect of
// emitters ends by itself when they have all finished; a flat quad lasts
// until its owner ends it. An end callback, when set, runs once as the
// effect ends.
#pragma once

#include "FX/AParticleInstance.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Vorlen/T2DList.h"

class AFXMesh;
class AModelInstance;
namespace Vorlen {
class TSkeletonInstance;
}

class AParticleEffect : public Vorlen::T2GenericDList::Node
{
public:
  typedef void (*t_EndCallback)(AParticleEffect* a_pEffect, void* a_pUserData);
  // What the callers know as the effect's model instance.
  typedef AParticleInstance ModelInstance;

  static constexpr Vorlen::TUINT32 COLOUR_WHITE = 0xFFFFFFFFu;

  // Takes the instance.
  AParticleEffect(Vorlen::TINT32 a_iType, const AParticleLibrary::EffectType& a_rType, AParticleInstance* a_pInstance,
                  const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  // Ends the effect first when that has not happened; frees its instance
  // and what it was drawn with.
  ~AParticleEffect();
  AParticleEffect(const AParticleEffect&) = delete;
  AParticleEffect& operator=(const AParticleEffect&) = delete;

  // The matrix of a direction: negative Y along it.
  static void BuildMatrix(Vorlen::TMatrix44& a_rOut, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);

  Vorlen::TINT32 GetType() const { return m_iType; }
  const AParticleLibrary::EffectType& GetEffectType() const { return *m_pType; }
  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  AParticleInstance* GetModelInstance() { return m_pInstance; }
  AParticleInstance* GetParticleInstance() { return m_pInstance; }
  static AParticleInstance* CastModelInstance(AParticleEffect* a_pEffect) { return a_pEffect ? a_pEffect->m_pInstance : TNULL; }

  void SetColour(Vorlen::TUINT32 a_uiColour) { m_uiColour = a_uiColour; }
  Vorlen::TUINT32 GetColour() const { return m_uiColour; }

  void SetEndCallback(t_EndCallback a_fnCallback, void* a_pUserData)
  {
    m_fnEndCallback = a_fnCallback;
    m_pEndUserData = a_pUserData;
  }
  // Runs the end callback (once).
  void End();
  // Ended: released, waiting for the manager to free it.
  Vorlen::TBOOL IsEnded() const { return m_bEnded; }

  // The effect follows the bone of the model instance: its own matrix is
  // then relative to the bone (only its place, without a_iOrient).
  void AttachTo(AModelInstance* a_pInstance, Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iFollow, Vorlen::TINT32 a_iOrient);
  AModelInstance* GetAttachedInstance() const { return m_pAttachedInstance; }
  Vorlen::TINT32 GetAttachedBone() const { return m_iAttachedBone; }

  // One frame: the world matrix follows the bone, the emitters run; true
  // once an effect of emitters has none left.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TINT32 a_iMaxParticles);
  // Where the effect is this frame (its matrix, on the bone when attached).
  const Vorlen::TMatrix44& GetWorldMatrix() const { return m_oWorld; }
  void UpdateWorldMatrix();

  // What it is drawn with, made when first drawn.
  AFXMesh* GetMesh() const { return m_pMesh; }
  void SetMesh(AFXMesh* a_pMesh) { m_pMesh = a_pMesh; }
  Vorlen::TSkeletonInstance* GetSkeletonInstance() const { return m_pSkeletonInstance; }
  void SetSkeletonInstance(Vorlen::TSkeletonInstance* a_pInstance) { m_pSkeletonInstance = a_pInstance; }

private:
  static void OnInstanceReleased(AParticleInstance* a_pInstance, void* a_pEffect);

  Vorlen::TINT32 m_iType;
  const AParticleLibrary::EffectType* m_pType;
  AParticleInstance* m_pInstance;
  Vorlen::TVector4 m_vDirection;
  Vorlen::TMatrix44 m_oWorld;
  Vorlen::TUINT32 m_uiColour;
  t_EndCallback m_fnEndCallback;
  void* m_pEndUserData;
  Vorlen::TBOOL m_bEnded;
  AModelInstance* m_pAttachedInstance;
  Vorlen::TINT32 m_iAttachedBone;
  Vorlen::TINT32 m_iFollow;
  Vorlen::TINT32 m_iOrient;
  AFXMesh* m_pMesh;
  Vorlen::TSkeletonInstance* m_pSkeletonInstance;
};
