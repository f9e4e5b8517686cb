// Reads stored collision trees (node count and 32-byte nodes, child
// addresses relative to the node array) adopted by the collision kit over a
// fixed mesh, then queried.
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Opcode/Opcode.h"

namespace {

// A grid of 2 x 4 x 4 triangles in the plane z = 0, and one more above.
struct Mesh
{
  Mesh()
  {
    for (int y = 0; y <= 4; y++)
      for (int x = 0; x <= 4; x++) oVertices.push_back(Opcode::Point(float(x), float(y), 0.0f));
    for (int y = 0; y < 4; y++)
    {
      for (int x = 0; x < 4; x++)
      {
        const uint16_t a = uint16_t(y * 5 + x), b = uint16_t(a + 1), c = uint16_t(a + 5), d = uint16_t(a + 6);
        oIndices.insert(oIndices.end(), {a, b, d, a, d, c});
      }
    }
    oVertices.push_back(Opcode::Point(1.0f, 1.0f, 2.0f));
    oIndices.insert(oIndices.end(), {0, 4, uint16_t(oVertices.size() - 1)});
    oInterface.SetNbTriangles(uint32_t(oIndices.size() / 3));
    oInterface.SetNbVertices(uint32_t(oVertices.size()));
    oInterface.SetPointers(oIndices.data(), oVertices.data());
  }

  std::vector<Opcode::Point> oVertices;
  std::vector<uint16_t> oIndices;
  Opcode::MeshInterface oInterface;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  static Mesh s_oMesh;
  if (a_uiSize < 4) return 0;

  // The count as stored; the nodes are as many as the input holds.
  uint32_t uiCount;
  memcpy(&uiCount, a_pData, 4);
  const size_t uiNbNodes = (a_uiSize - 4) / sizeof(Opcode::AABBNoLeafNode);
  if (uiNbNodes == 0) return 0;
  // Stored addresses are 32 bits: the nodes go below 4 GiB, as the
  // program's heap keeps a loaded file.
  const size_t uiBytes = uiNbNodes * sizeof(Opcode::AABBNoLeafNode);
  void* pMemory = mmap(nullptr, uiBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (pMemory == MAP_FAILED) return 0;
  Opcode::AABBNoLeafNode* pNodes = static_cast<Opcode::AABBNoLeafNode*>(pMemory);
  memcpy(pNodes, a_pData + 4, uiBytes);
  // Relocated as a resource file's loader would: node words gain the base.
  const uint32_t uiBase = uint32_t(reinterpret_cast<uintptr_t>(pNodes));
  for (size_t i = 0; i < uiNbNodes; i++)
  {
    for (uint32_t* pData : {&pNodes[i].m_uiPosData, &pNodes[i].m_uiNegData})
      if (!Opcode::AABBNoLeafNode::IsLeaf(*pData)) *pData += uiBase;
  }
  // The reader of the file guarantees the nodes lie in it: never more than
  // the input holds.
  Opcode::AABBNoLeafTree oTree = {uiCount < uiNbNodes ? uiCount : uint32_t(uiNbNodes), uiBase};

  Opcode::BuildSettings oSettings;
  oSettings.m_pMesh = &s_oMesh.oInterface;
  Opcode::Model oModel;
  if (oModel.Adopt(oSettings, &oTree))
  {
    Opcode::RayCollider oRay;
    Opcode::CollisionFaces oFaces;
    oRay.SetDestination(&oFaces);
    oRay.SetCulling(false);
    oRay.Collide(Opcode::Ray{Opcode::Point(2.5f, 1.5f, 5.0f), Opcode::Point(0.0f, 0.0f, -1.0f)}, oModel);
    Opcode::SphereCollider oSphere;
    Opcode::SphereCache oSphereCache;
    oSphere.Collide(oSphereCache, Opcode::Sphere{Opcode::Point(2.0f, 2.0f, 0.5f), 1.5f}, oModel);
    Opcode::OBBCollider oBox;
    Opcode::OBBCache oBoxCache;
    Opcode::OBB oOBB = {Opcode::Point(1.0f, 1.0f, 0.0f), Opcode::Point(1.0f, 0.5f, 0.5f),
                        {Opcode::Point(1, 0, 0), Opcode::Point(0, 1, 0), Opcode::Point(0, 0, 1)}};
    oBox.Collide(oBoxCache, oOBB, oModel);
    Opcode::LSSCollider oCapsule;
    Opcode::LSSCache oCapsuleCache;
    oCapsule.Collide(oCapsuleCache, Opcode::LSS{Opcode::Point(0, 0, 1), Opcode::Point(4, 4, 1), 1.1f}, oModel);
  }
  oModel.Release();
  munmap(pMemory, uiBytes);
  return 0;
}
