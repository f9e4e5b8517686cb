/*
 * Starts a sub-mesh with no index pool and no bones, and destroys its pool with it.
 */
#include "Render/ASkinSubMesh.h"

#include "Render/AWorldMesh.h"
#include "Render/TIndexPoolResourceInterface.h"

using namespace Vorlen;

ASkinSubMesh::ASkinSubMesh() : uiUnknown(0), uiVertexRangeEnd(0), pIndexPool(TNULL), auiValues(), uiNumBones(0), auiBones() {}

ASkinSubMesh::~ASkinSubMesh()
{
  AWorldMesh::DestroyPool(pIndexPool);
  pIndexPool = TNULL;
}
