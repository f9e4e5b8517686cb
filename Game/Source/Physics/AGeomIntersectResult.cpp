/*
 * Defines the run-time class records of the two result types, both based on TObject.
 */
#include "Physics/AGeomIntersectResult.h"

using namespace Vorlen;

TDEFINE_CLASS(AGeomIntersectResult, TObject, 1, 0)
TDEFINE_CLASS(AGeomRayIntersectResult, TObject, 1, 0)
