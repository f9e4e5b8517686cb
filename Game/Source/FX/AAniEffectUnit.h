// How the animated effects move, turn and fade the units they act on: the
// steer's place when the unit has a steer, its model's otherwise. An effect
// without a unit acts on its animatable object's model.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AAniEffect;
class AModelInstance;
class AUnit;

namespace anieffects {

// The unit's model, or null.
AModelInstance* ModelOf(AUnit* a_pUnit);
// False (a_rOut unset) when the unit has neither steer nor model.
Vorlen::TBOOL GetUnitPosition(AUnit* a_pUnit, Vorlen::TVector4& a_rOut);
void SetUnitPosition(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition);
// The world place of the unit's bone; false without model or bone.
Vorlen::TBOOL GetBonePosition(AUnit* a_pUnit, const Vorlen::TPString8& a_rBone, Vorlen::TVector4& a_rOut);
// The opacity of the unit's animatable object and what is attached to it.
void SetUnitOpacity(AUnit* a_pUnit, Vorlen::TFLOAT a_fOpacity);
// The same for what an effect acts on: its unit, else its object.
AModelInstance* ModelOf(const AAniEffect& a_rEffect);
Vorlen::TBOOL GetPosition(const AAniEffect& a_rEffect, Vorlen::TVector4& a_rOut);
void SetPosition(const AAniEffect& a_rEffect, const Vorlen::TVector4& a_rPosition);
void SetOpacity(const AAniEffect& a_rEffect, Vorlen::TFLOAT a_fOpacity);
// Moves a_rFrom towards a_rTo by at most a_fStep; true once it is there.
Vorlen::TBOOL StepTowards(Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TFLOAT a_fStep);

}  // namespace anieffects
