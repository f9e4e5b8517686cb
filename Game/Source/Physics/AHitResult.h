// One hit of a query: its distance (in/out: it starts at the query's length
// and only shrinks), the collision object hit, the contact normal, and the
// surface value of the face hit (mesh hits only).
#pragma once

#include "Math/TVector4.h"

class ACollisionObject;

class AHitResult
{
public:
  AHitResult() : m_fDistance(0.0f), m_pObject(TNULL), m_vNormal(0.0f, 0.0f, 0.0f, 0.0f), m_uiSurface(0) {}

  Vorlen::TFLOAT m_fDistance;
  ACollisionObject* m_pObject;
  Vorlen::TVector4 m_vNormal;
  Vorlen::TUINT32 m_uiSurface;
};
