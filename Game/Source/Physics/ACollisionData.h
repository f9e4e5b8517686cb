// A collision model set placed in the world: the scene object whose
// transform (and, per collision mesh, whose bone) positions the models.
// Every query runs over all models of the set, in order.
//
// Face selection: a surface type picks the faces whose collision group has
// that type (-1: any); a type mask leaves out the faces whose group's type t
// has bit 1 << (t mod 32) set.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"

namespace Vorlen {
class TOBBox;
class TSceneObject;
class TTransformObject;
}  // namespace Vorlen

class ACollisionModelSet;
class ACollisionModelRayHitList;

class ACollisionData
{
public:
  ACollisionData();

  // Takes the scene object's transform; unless that transform holds a
  // matrix already, its local matrix becomes its matrix.
  void Setup(ACollisionModelSet* a_pSet, Vorlen::TSceneObject* a_pSceneObject);
  void SetTransform(Vorlen::TTransformObject* a_pTransform) { m_pTransform = a_pTransform; }

  // The transform's local matrix (identity without a transform), preceded
  // by the current transform of a bone of the scene object's skeleton.
  void GetMatrix(Vorlen::TINT32 a_iBone, Vorlen::TMatrix44& a_rOut) const;
  // The transform's scale along x; 1 without a transform.
  Vorlen::TFLOAT GetScale() const;
  void UpdateModels() {}

  ACollisionModelSet* GetSet() const { return m_pSet; }
  Vorlen::TSceneObject* GetSceneObject() const { return m_pSceneObject; }
  Vorlen::TTransformObject* GetTransform() const { return m_pTransform; }
  Vorlen::TINT32 GetBone() const { return m_iBone; }
  void SetBone(Vorlen::TINT32 a_iBone) { m_iBone = a_iBone; }

  // The ray (unit direction) up to the distance; the distance ends at the
  // nearest face hit.
  Vorlen::TBOOL CollideRay(const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance,
                           Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull);
  // As CollideRay; each model's nearest face goes into the list.
  Vorlen::TBOOL CollideRayHits(const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance,
                               ACollisionModelRayHitList* a_pHits, Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull);
  // The sphere (radius in w): every face it touches into the list.
  Vorlen::TBOOL CollideSphereHits(const Vorlen::TVector4& a_rSphere, ACollisionModelRayHitList* a_pHits, Vorlen::TINT32 a_iSurfaceType,
                                  Vorlen::TUINT32 a_uiTypeMask);
  Vorlen::TBOOL CollideBoxHits(const Vorlen::TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, Vorlen::TINT32 a_iSurfaceType,
                               Vorlen::TUINT32 a_uiTypeMask);
  // A sphere around both boxes.
  Vorlen::TBOOL CollideSweptBoxHits(const Vorlen::TOBBox& a_rStart, const Vorlen::TOBBox& a_rEnd, ACollisionModelRayHitList* a_pHits,
                                    Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask);
  // The distance starts at the radius; it ends at the distance from the
  // centre to the nearest face the sphere reaches, whose normal (pointing to
  // the side of the centre) is written.
  Vorlen::TBOOL CollideSphere(const Vorlen::TVector4& a_rSphere, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal,
                              Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask);
  // A sphere of radius r leaving start along the unit direction for t: t
  // ends at the first contact, with the face's normal, the step gap (see
  // ACollisionModel), the lowest plane distance and whether an edge or
  // corner was met.
  Vorlen::TBOOL CollideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                   Vorlen::TFLOAT& a_rfT, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap,
                                   Vorlen::TFLOAT& a_rfPlaneDistance, Vorlen::TBOOL& a_rbEdge, Vorlen::TUINT32 a_uiTypeMask);
  // The same without the edge flag.
  Vorlen::TBOOL CollideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                   Vorlen::TFLOAT& a_rfT, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap,
                                   Vorlen::TFLOAT& a_rfPlaneDistance, Vorlen::TUINT32 a_uiTypeMask);
  // The same with no type mask.
  Vorlen::TBOOL CollideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                   Vorlen::TFLOAT& a_rfT, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap,
                                   Vorlen::TFLOAT& a_rfPlaneDistance);
  // For data placed by a scaled transform: the models take their
  // placement's scale into account in every query, so this is the same
  // query as the form above.
  Vorlen::TBOOL CollideSweptSphereScaled(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                         Vorlen::TFLOAT& a_rfT, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                         Vorlen::TFLOAT& a_rfStepGap, Vorlen::TFLOAT& a_rfPlaneDistance);
  // Moves the sphere out of the faces it reaches, from its own centre with
  // the latest contact each time, at most four times; whether it moved.
  // a_rOut's w is 1.
  Vorlen::TBOOL PushOutSphere(const Vorlen::TVector4& a_rSphere, Vorlen::TVector4& a_rOut, Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask);
  // Moves a sphere along the direction for the distance, sliding along the
  // faces it meets; false only when the first sweep meets nothing.
  Vorlen::TBOOL SlideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                 Vorlen::TFLOAT& a_rfDistance, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT a_fSlideFactor, Vorlen::TFLOAT& a_rfStepGap,
                                 Vorlen::TVector4& a_rOutPosition, Vorlen::TFLOAT a_fSlopeStart, Vorlen::TFLOAT a_fSlopeEnd);

private:
  ACollisionModelSet* m_pSet;
  Vorlen::TSceneObject* m_pSceneObject;
  Vorlen::TINT32 m_iBone;
  Vorlen::TTransformObject* m_pTransform;
};
