// The Direct3D 8 grass mesh, made for one CellMeshSphere of the world.
// Least version: only what its callers need so far.
#pragma once

#include "Render/AGrassMesh.h"

struct CellMeshSphere;

class AGrassMeshHAL : public AGrassMesh
{
  TDECLARE_CLASS(AGrassMeshHAL, AGrassMesh)

public:
  AGrassMeshHAL() : m_pCellMeshSphere(TNULL) {}

  // A vertex pool from the world vertex factory, and the sphere it draws.
  Vorlen::TBOOL CreateHAL(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiNumVertices, const CellMeshSphere* a_pCellMeshSphere);
  const CellMeshSphere* GetCellMeshSphere() const { return m_pCellMeshSphere; }

private:
  const CellMeshSphere* m_pCellMeshSphere;
};
