// Reads stored collision trees as the collision kit adopts them over a fixed
// mesh: a node count, then 32-byte nodes whose child node addresses are byte
// offsets from the node array (relocated here as a resource file's loader
// would); what is adopted is queried by ray, sphere, box and capsule.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "Opcode/Opcode.h"
#include "fuzz/FuzzSupport.h"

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

// Node memory below 4 GiB (stored addresses are 32 bits, as the program's
// heap keeps a loaded file), ending right at an inaccessible page, so that
// any read past the nodes faults.
class NodeMemory
{
public:
  explicit NodeMemory(size_t a_uiBytes)
  {
    const size_t uiPage = size_t(sysconf(_SC_PAGESIZE));
    m_uiMapped = (a_uiBytes + uiPage - 1) / uiPage * uiPage + uiPage;
    void* pMemory = mmap(nullptr, m_uiMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (pMemory == MAP_FAILED) return;
    m_pMapping = static_cast<uint8_t*>(pMemory);
    if (mprotect(m_pMapping + m_uiMapped - uiPage, uiPage, PROT_NONE) != 0) __builtin_trap();
    m_pBytes = m_pMapping + m_uiMapped - uiPage - a_uiBytes;
  }
  ~NodeMemory()
  {
    if (m_pMapping) munmap(m_pMapping, m_uiMapped);
  }
  NodeMemory(const NodeMemory&) = delete;
  NodeMemory& operator=(const NodeMemory&) = delete;

  uint8_t* Bytes() const { return m_pBytes; }

private:
  uint8_t* m_pMapping = nullptr;
  uint8_t* m_pBytes = nullptr;
  size_t m_uiMapped = 0;
};

void QueryTree(const Opcode::Model& a_rModel)
{
  Opcode::RayCollider oRay;
  Opcode::CollisionFaces oFaces;
  oRay.SetDestination(&oFaces);
  oRay.SetCulling(false);
  oRay.Collide(Opcode::Ray{Opcode::Point(2.5f, 1.5f, 5.0f), Opcode::Point(0.0f, 0.0f, -1.0f)}, a_rModel);
  Opcode::SphereCollider oSphere;
  Opcode::SphereCache oSphereCache;
  oSphere.Collide(oSphereCache, Opcode::Sphere{Opcode::Point(2.0f, 2.0f, 0.5f), 1.5f}, a_rModel);
  Opcode::OBBCollider oBox;
  Opcode::OBBCache oBoxCache;
  const Opcode::OBB oOBB = {Opcode::Point(1.0f, 1.0f, 0.0f), Opcode::Point(1.0f, 0.5f, 0.5f),
                            {Opcode::Point(1, 0, 0), Opcode::Point(0, 1, 0), Opcode::Point(0, 0, 1)}};
  oBox.Collide(oBoxCache, oOBB, a_rModel);
  Opcode::LSSCollider oCapsule;
  Opcode::LSSCache oCapsuleCache;
  oCapsule.Collide(oCapsuleCache, Opcode::LSS{Opcode::Point(0, 0, 1), Opcode::Point(4, 4, 1), 1.1f}, a_rModel);
  fuzz::Keep(double(oFaces.GetNbFaces()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    static Mesh* s_pMesh = new Mesh;
    if (a_uiSize < 4) return;
    // The count as stored; the nodes are as many as the input holds.
    uint32_t uiCount;
    memcpy(&uiCount, a_pData, 4);
    const size_t uiNbNodes = (a_uiSize - 4) / sizeof(Opcode::AABBNoLeafNode);
    if (uiNbNodes == 0) return;
    const size_t uiBytes = uiNbNodes * sizeof(Opcode::AABBNoLeafNode);
    NodeMemory oMemory(uiBytes);
    if (!oMemory.Bytes()) return;
    Opcode::AABBNoLeafNode* pNodes = reinterpret_cast<Opcode::AABBNoLeafNode*>(oMemory.Bytes());
    memcpy(pNodes, a_pData + 4, uiBytes);
    const uint32_t uiBase = uint32_t(reinterpret_cast<uintptr_t>(pNodes));
    for (size_t i = 0; i < uiNbNodes; i++)
    {
      for (uint32_t* pData : {&pNodes[i].m_uiPosData, &pNodes[i].m_uiNegData})
        if (!Opcode::AABBNoLeafNode::IsLeaf(*pData)) *pData += uiBase;
    }
    // The file's reader guarantees that the nodes lie in the file: never
    // more than the input holds.
    const Opcode::AABBNoLeafTree oTree = {uiCount < uiNbNodes ? uiCount : uint32_t(uiNbNodes), uiBase};

    Opcode::BuildSettings oSettings;
    oSettings.m_pMesh = &s_pMesh->oInterface;
    Opcode::Model oModel;
    if (oModel.Adopt(oSettings, &oTree)) QueryTree(oModel);
    oModel.Release();
  });
}
