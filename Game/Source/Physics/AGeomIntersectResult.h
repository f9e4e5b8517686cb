// Results of the physics geometry that travel through node lists: a contact
// list, and a ray's distance.
#pragma once

#include "Physics/AGeomContactList.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"

class AGeomIntersectResult : public Vorlen::TObject, public AGeomContactList, public Vorlen::TNodeList<AGeomIntersectResult>::TNode
{
  TDECLARE_CLASS(AGeomIntersectResult, Vorlen::TObject)

public:
  AGeomIntersectResult() = default;
  ~AGeomIntersectResult() override = default;
};

class AGeomRayIntersectResult : public Vorlen::TObject, public Vorlen::TNodeList<AGeomRayIntersectResult>::TNode
{
  TDECLARE_CLASS(AGeomRayIntersectResult, Vorlen::TObject)

public:
  AGeomRayIntersectResult() : m_uiWord(0), m_fDistance(3.4028235e38f) {}
  ~AGeomRayIntersectResult() override = default;

  Vorlen::TUINT32 m_uiWord;
  Vorlen::TFLOAT m_fDistance;
};
