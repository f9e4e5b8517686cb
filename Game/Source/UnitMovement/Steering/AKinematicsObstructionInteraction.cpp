/*
 * Answers forward and velocity with the same constant, written to the caller's vector, whatever
 * position or radius is set.
 */
#include "UnitMovement/Steering/AKinematicsObstructionInteraction.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsObstructionInteraction, AKinematicsObstruction, 0, 1)

TVector4& AKinematicsObstructionInteraction::GetForward(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_POSX;
  return a_rOut;
}

TVector4& AKinematicsObstructionInteraction::GetVelocity(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_POSX;
  return a_rOut;
}
