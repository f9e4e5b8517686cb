#include "Platform/DX8/AGrassMeshHAL.h"

using namespace Vorlen;

TDEFINE_CLASS(AGrassMeshHAL, AGrassMesh, 0, 1)

TBOOL AGrassMeshHAL::CreateHAL(TUINT32, TUINT16 a_uiNumVertices, const CellMeshSphere* a_pCellMeshSphere)
{
  AWorldMesh::ReleaseMesh(TNULL, m_oSubMesh, m_pVertexPool);
  m_pCellMeshSphere = a_pCellMeshSphere;
  m_pVertexPool = AWorldMesh::CreateVertexPool(a_uiNumVertices);
  return TMesh::Create();
}
