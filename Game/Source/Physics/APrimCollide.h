// The tests between placed rigid-body shapes, chosen by a table of the
// pairs of kinds: sphere against sphere, box and capsule; composites and
// custom shapes against anything. Box against box, box against capsule and
// capsule against capsule have no test and never overlap. The tables are
// filled before the program's entry and never change.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TArray.h"

namespace Vorlen {
class TMatrix44;
class TVector4;
}  // namespace Vorlen

class APrim;
class AGeomContactList;

typedef Vorlen::TBOOL (*t_APrimPairFunction)(APrim* a_pA, const Vorlen::TMatrix44& a_rA, APrim* a_pB, const Vorlen::TMatrix44& a_rB,
                                            AGeomContactList* a_pContacts);
typedef Vorlen::TFLOAT (*t_APrimRayFunction)(APrim* a_pPrim, const Vorlen::TMatrix44& a_rMatrix, const Vorlen::TVector4& a_rOrigin,
                                            const Vorlen::TVector4& a_rDirection, Vorlen::TArray<Vorlen::TFLOAT>& a_rHits, Vorlen::TFLOAT a_fValue,
                                            Vorlen::TFLOAT a_fExtra);

// Whether the placed shapes overlap (no contacts are made): the pair's test,
// or the swapped pair's with the shapes swapped; false when neither exists.
Vorlen::TBOOL APrimCollide(APrim* a_pA, const Vorlen::TMatrix44& a_rA, APrim* a_pB, const Vorlen::TMatrix44& a_rB);
// Where the ray enters the placed shape: the distance, or -1 for a miss;
// the distances found go to the hits. Spheres take the direction as a unit
// vector; boxes and capsules measure along the direction as given (capsules
// scaled by the value).
Vorlen::TFLOAT APrimRayCast(APrim* a_pPrim, const Vorlen::TMatrix44& a_rMatrix, const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection,
                            Vorlen::TArray<Vorlen::TFLOAT>& a_rHits, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fExtra);

// The tables' entries (null where a pair has no test).
t_APrimPairFunction APrimGetPairFunction(Vorlen::TINT32 a_iTypeA, Vorlen::TINT32 a_iTypeB);
t_APrimRayFunction APrimGetRayFunction(Vorlen::TINT32 a_iType);

// The pair tests themselves, with contacts when a list is given.
Vorlen::TBOOL APrimSphereSphere(APrim* a_pA, const Vorlen::TMatrix44& a_rA, APrim* a_pB, const Vorlen::TMatrix44& a_rB, AGeomContactList* a_pContacts);
Vorlen::TBOOL APrimSphereBox(APrim* a_pA, const Vorlen::TMatrix44& a_rA, APrim* a_pB, const Vorlen::TMatrix44& a_rB, AGeomContactList* a_pContacts);
Vorlen::TBOOL APrimSphereCapsule(APrim* a_pA, const Vorlen::TMatrix44& a_rA, APrim* a_pB, const Vorlen::TMatrix44& a_rB, AGeomContactList* a_pContacts);
Vorlen::TBOOL APrimCompositeAny(APrim* a_pA, const Vorlen::TMatrix44& a_rA, APrim* a_pB, const Vorlen::TMatrix44& a_rB, AGeomContactList* a_pContacts);
