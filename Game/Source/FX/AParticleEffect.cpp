/*
 * Places a particle effect, keeps its world matrix on the bone it is attached to and reports its
 * end. The particle instance holds the local matrix; UpdateWorldMatrix combines it with the
 * bone's, and Update then runs the emitters with the result. The instance's release callback and
 * the destructor both lead to End, which runs a set end callback a single time.
 */
#include "FX/AParticleEffect.h"

#include "Assets/AModelInstance.h"
#include "Math/TMath.h"

using namespace Vorlen;

AParticleEffect::AParticleEffect(TINT32 a_iType, const AParticleLibrary::EffectType& a_rType, AParticleInstance* a_pInstance,
                                 const TVector4& a_rPosition, const TVector4& a_rDirection)
    : m_iType(a_iType), m_pType(&a_rType), m_pInstance(a_pInstance), m_vDirection(a_rDirection), m_oWorld(TMatrix44::IDENTITY),
      m_uiColour(COLOUR_WHITE), m_fnEndCallback(TNULL), m_pEndUserData(TNULL), m_bEnded(TFALSE), m_pAttachedInstance(TNULL),
      m_iAttachedBone(-1), m_iFollow(0), m_iOrient(0), m_pMesh(TNULL), m_pSkeletonInstance(TNULL)
{
  // Writes the instance's own matrix, which is the local one from here on.
  BuildMatrix(m_pInstance->GetMatrix(), a_rPosition, a_rDirection);
  m_pInstance->SetReleaseCallback(&AParticleEffect::OnInstanceReleased, this);
  m_oWorld = m_pInstance->GetMatrix();
}

AParticleEffect::~AParticleEffect()
{
  End();
  AParticleInstance::Destroy(m_pInstance);
}

void AParticleEffect::BuildMatrix(TMatrix44& a_rOut, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  TVector4 vDirection(a_rDirection.x, a_rDirection.y, a_rDirection.z, 0.0f);
  // Written as a negated test so that a NaN direction, like a zero one, falls back to straight up.
  if (!(vDirection.MagnitudeSq() > 1.0e-12f)) vDirection = TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  vDirection.Normalise();
  // Up is -Y; a direction along it takes -Z as its up instead (straight up
  // then gives the identity).
  const TVector4 vUp = TMath::Abs(vDirection.y) > 0.99f ? TVector4(0.0f, 0.0f, -1.0f, 0.0f) : TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  a_rOut = TMatrix44::IDENTITY;
  a_rOut.LookAtDirection(vDirection, vUp);
  a_rOut.RotateX(-1.5707964f);
  a_rOut.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void AParticleEffect::End()
{
  // The flag is set and the callback cleared before the call, so a nested or later End does not
  // run it again.
  m_bEnded = TTRUE;
  t_EndCallback fnCallback = m_fnEndCallback;
  m_fnEndCallback = TNULL;
  if (fnCallback) fnCallback(this, m_pEndUserData);
}

void AParticleEffect::OnInstanceReleased(AParticleInstance*, void* a_pEffect)
{
  static_cast<AParticleEffect*>(a_pEffect)->End();
}

// The model instance is kept as a plain pointer and read on each update, so it must live as long
// as the effect is attached to it. Updating here makes the world matrix right before the next
// frame.
void AParticleEffect::AttachTo(AModelInstance* a_pInstance, TINT32 a_iBone, TINT32 a_iFollow, TINT32 a_iOrient)
{
  m_pAttachedInstance = a_pInstance;
  m_iAttachedBone = a_iBone;
  m_iFollow = a_iFollow;
  m_iOrient = a_iOrient;
  UpdateWorldMatrix();
}

void AParticleEffect::UpdateWorldMatrix()
{
  const TMatrix44& rLocal = m_pInstance->GetMatrix();
  if (!m_pAttachedInstance || !m_iFollow)
  {
    m_oWorld = rLocal;
    return;
  }
  TMatrix44 oBone = TMatrix44::IDENTITY;
  // A negative bone means the model instance's own matrix.
  if (m_iAttachedBone >= 0)
    m_pAttachedInstance->GetBoneWorldMatrix(m_iAttachedBone, oBone);
  else
    m_pAttachedInstance->GetLocalMatrix(oBone);
  if (m_iOrient)
  {
    m_oWorld.Multiply(rLocal, oBone);
    return;
  }
  // Only the place follows: the bone's translation moves the local matrix.
  TVector4 vPlace;
  // With w = 1 the local place is both turned and moved by the bone: place (1, 0, 0) on an
  // unturned bone at (5, 0, 0) gives (6, 0, 0).
  TMatrix44::TransformVector(vPlace, oBone, TVector4(rLocal.m_f41, rLocal.m_f42, rLocal.m_f43, 1.0f));
  m_oWorld = rLocal;
  m_oWorld.SetTranslation(TVector4(vPlace.x, vPlace.y, vPlace.z, 1.0f));
}

TBOOL AParticleEffect::Update(TFLOAT a_fDeltaTime, TINT32 a_iMaxParticles)
{
  if (m_bEnded) return TFALSE;
  UpdateWorldMatrix();
  // Other kinds have no emitters to run out, so they never report themselves finished.
  if (m_pType->iKind != AParticleLibrary::TYPE_EMITTERS) return TFALSE;
  m_pInstance->Update(a_fDeltaTime, m_oWorld, a_iMaxParticles);
  return m_pInstance->IsEmpty();
}
