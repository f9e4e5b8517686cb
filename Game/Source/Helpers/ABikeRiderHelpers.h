// What the bike ride does to units: ground probes (the world's up is -Y,
// probes run toward +Y), keeping a point out of walls, the path test
// between the player and a bike, the rider's bike model, head attachments
// and headlight, throwing the rider off, and putting the on-foot player and
// the bike back where the rider was.
#pragma once

#include "Math/TVector4.h"
#include "Render/AGlowViewport.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class AAnimatableObject;
class AUnit;
class AUnitProxy;

// The position's y becomes the ground's below (x, y - 1, z) within 40
// units, or 0 when there is none (false).
Vorlen::TBOOL ProbeGroundHeight(Vorlen::TVector4& a_rPosition);
// From a_fHeight above the position down by a_fLength: the hit's y and
// normal, or y 0 and (0, -1, 0) (false).
Vorlen::TBOOL ProbeGroundNormal(Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fLength);
// The direction turned into the ground's plane (the probe's result).
Vorlen::TBOOL AlignDirectionToGround(Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fHeight, Vorlen::TFLOAT a_fLength);
// The highest ground among the probes the flags ask for (0x10 the
// position, 0x04 and 0x08 the sides, 0x01 and 0x02 ahead and behind), a
// missed probe counting as y 0; never lowers the position. The centre
// probe's result (false when not asked for).
Vorlen::TBOOL SnapToHighestGround(Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fDistance, const Vorlen::TVector4& a_rDirection, Vorlen::TUINT32 a_uiFlags);
// Moves x and z out of what a sphere of the radius, raised 1.5 radii,
// touches; y stays.
void PushOutOfWalls(Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fRadius);
// Both bike wheels on ground and nothing between the units (true when
// either is missing).
Vorlen::TBOOL IsPathClear(AUnit* a_pBike, AUnit* a_pPlayer);

// The variant's bike model ("bike1".."bike4", any other "bike5") at the
// unit's bone "body_loc"; the new object, or null.
AAnimatableObject* AttachBikeModel(AUnit* a_pUnit, Vorlen::TINT32 a_iVariant);
void MoveAttachmentsAtBone(AAnimatableObject* a_pFrom, AAnimatableObject* a_pTo, const Vorlen::TPString8& a_rBone);
// Hats and the like, at "c_head".
void CopyHeadAttachments(AUnit* a_pFrom, AUnit* a_pTo);
// A glow at the rider's bike model's "headlight_loc", or null.
AGlowViewport::GlowObject* CreateHeadlight(AUnit* a_pRider);
void RemoveHeadlight(AGlowViewport::GlowObject* a_pGlow);
void ThrowRiderOff(AUnit* a_pUnit, const Vorlen::TVector4& a_rVelocity, const Vorlen::TVector4& a_rFacing, const Vorlen::TVector4& a_rPreviousPosition);
// The player steps off where the rider is and the bike stands where the
// rider's bike model was (fitted to the ground with a_bGroundFit).
void PlaceUnitsFromRider(AUnit* a_pRider, AUnit* a_pPlayer, AUnit* a_pBike, Vorlen::TBOOL a_bGroundFit);
void PlaceUnitsFromRiderRefs(const Vorlen::TRef<AUnitProxy>& a_rRider, const Vorlen::TRef<AUnitProxy>& a_rPlayer, const Vorlen::TRef<AUnitProxy>& a_rBike,
                             Vorlen::TBOOL a_bGroundFit);
