// The Direct3D 8 grass mesh, made for one CellMeshSphere of the world; the
// sphere's distance from the camera sets the number of shells.
#pragma once

#include "Render/AGrassMesh.h"

struct CellMeshSphere;

class AGrassMeshHAL : public AGrassMesh
{
  TDECLARE_CLASS(AGrassMeshHAL, AGrassMesh)

public:
  AGrassMeshHAL();

  // Queues a packet with the current context's model-view matrix.
  Vorlen::TBOOL Render() override;
  // Kept and never read.
  virtual void SetUnknown(void* a_pUnknown);

  // Stores the sphere, then creates the mesh.
  Vorlen::TBOOL CreateHAL(Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT16 a_uiMaxVertices, const CellMeshSphere* a_pCellMeshSphere);
  const CellMeshSphere* GetCellMeshSphere() const { return m_pCellMeshSphere; }

private:
  void* m_pUnknown;
  const CellMeshSphere* m_pCellMeshSphere;
};
