/*
 * Keeps an oriented box and its bounding sphere in step, and tests query boxes against other
 * objects. CollideBox takes the first test that fits the target: its collision data, its box, its
 * capsule, then its sphere.
 */
#include "Physics/ACollisionObjectBox.h"

#include "Physics/ACollisionData.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/ACollisionObjectModel.h"
#include "Render/TSceneObject.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionObjectBox, ACollisionObject, 0, 1)

ACollisionObjectBox::ACollisionObjectBox() : m_oSphere(0.0f, 0.0f, 0.0f, 0.0f)
{
  m_uiFlags = Flags_Primitive;
}

ACollisionObjectBox::~ACollisionObjectBox()
{
  if (IsEnabled()) Disable();
}

void ACollisionObjectBox::UpdateSphere()
{
  // Reads the box, so it must follow m_oBox.Set, or GetBoundingSphere would describe the old box.
  m_oSphere.Set(m_oBox.GetPosition().AsVector3(), m_oBox.GetBoundingRadius());
}

void ACollisionObjectBox::SetExtents(const TVector4& a_rExtents)
{
  m_oBox.Set(m_oBox.GetTransform(), a_rExtents);
  UpdateSphere();
  Rehash();
}

void ACollisionObjectBox::SetTransform(const TMatrix44& a_rTransform)
{
  m_oBox.Set(a_rTransform, m_oBox.GetExtents());
  UpdateSphere();
  Rehash();
}

TBOOL ACollisionObjectBox::CollideBox(ACollisionObject* a_pTarget, const TOBBox& a_rBox, ACollisionModelRayHitList* a_pContacts,
                                      ACollisionObjectHitList* a_pHitList, TFLOAT&, TVector4&)
{
  TBOOL bHit;
  if (ACollisionData* pData = a_pTarget->GetCollisionData())
  {
    // The data places its faces by its own transform, so that is brought up to date before the
    // query.
    if (a_pTarget->IsA(&ACollisionObjectModel::ms_oClass))
      static_cast<ACollisionObjectModel*>(a_pTarget)->ApplyTransform();
    else if (a_pTarget->IsA(&ACollisionObjectMesh::ms_oClass) && static_cast<ACollisionObjectMesh*>(a_pTarget)->GetSceneObject())
      pData->SetTransform(&static_cast<ACollisionObjectMesh*>(a_pTarget)->GetSceneObject()->GetTransform());
    // With the same box as start and end the distance between centres is 0, which leaves a sphere
    // of the bounding radius. For a radius of 3, a face 2.9 from the centre can count as touched
    // although it lies outside the box.
    bHit = pData->CollideSweptBoxHits(a_rBox, a_rBox, a_pContacts, -1, 0);
  }
  else if (a_pTarget->IsExactly(&ACollisionObjectBox::ms_oClass))
  {
    bHit = OBBOverlapsOBB(a_rBox, static_cast<ACollisionObjectBox*>(a_pTarget)->m_oBox);
  }
  else if (a_pTarget->GetHeight() > 0.0f)
  {
    const TFLOAT fHeight = a_pTarget->GetHeight();
    // The position is the capsule's top: with y 10 and height 4 the centre is at y 8.
    const TVector4 vCentre = a_pTarget->GetPositionPoint() + DOWN * (fHeight * 0.5f);
    bHit = OBBOverlapsCapsule(a_rBox, TCapsule(vCentre, DOWN, a_pTarget->GetRadius(), fHeight));
  }
  else
  {
    bHit = OBBOverlapsSphere(a_rBox, TSphere(*a_pTarget->GetPosition(), a_pTarget->GetRadius()));
  }
  // A full list does not change the answer; the hit is still returned.
  if (bHit && a_pHitList) a_pHitList->Add(a_pTarget);
  return bHit;
}
