// Reads a model's resource file ("model.kvz") as the collision models see
// it: its collision meshes and groups, and its stored "CollisionTree" (used
// in place when it fits a mesh, else rebuilt from the triangles), then
// queried by ray, sphere, box and swept sphere.
#include "fuzz/FuzzSupport.h"
#include "Math/TOBBox.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Platform/DX8/TModelHAL.h"
#include "Render/TSceneObject.h"

using namespace Vorlen;

namespace {

// A model with nothing but what its file gives: levels of detail are the
// game's to build.
class FuzzModel : public TModelHAL
{
public:
  FuzzModel() { m_eFlags |= Flags_Created; }
};

void Query(ACollisionData& a_rData)
{
  TFLOAT fDistance = 100.0f, fDepth = 10.0f, fGap = 0.0f, fPlane = 0.0f, fSum = 0.0f;
  TBOOL bEdge = TFALSE;
  TVector4 vNormal(0, 0, 1, 1), vOut;
  ACollisionModelRayHitList oHits;
  a_rData.CollideRayHits(TVector4(0.5f, 0.5f, -50.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f), fDistance, &oHits, 0, TFALSE);
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    oHits.m_aHits[i].GetNormal(vNormal);
    fSum += vNormal.z;
  }
  a_rData.CollideSphereHits(TVector4(0.5f, 0.5f, 0.0f, 3.0f), &oHits, -1, 0);
  a_rData.CollideSphere(TVector4(0.5f, 0.5f, 0.0f, 2.0f), fDepth, vNormal, -1, 0);
  a_rData.PushOutSphere(TVector4(0.0f, 0.0f, 0.0f, 1.0f), vOut, -1, 0);
  TFLOAT t = 20.0f;
  a_rData.CollideSweptSphere(TVector4(-10.0f, 0.5f, 0.5f, 1.0f), 0.5f, TVector4(1.0f, 0.0f, 0.0f, 1.0f), t, vNormal, 0.5f, fGap, fPlane, bEdge, 0);
  a_rData.CollideBoxHits(TOBBox(TMatrix44::IDENTITY, TVector4(2.0f, 2.0f, 2.0f, 1.0f)), &oHits, -1, 0);
  fuzz::Keep(fSum + fDistance + fDepth + t + TFLOAT(oHits.m_iNumHits));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    static const bool s_bCache = (TModel::SetLoaderKVZCallback([](TModel*) { return TTRUE; }), ACollisionModel::CreateCache(), true);
    (void)s_bCache;
    fuzz::Serve("model.kvz", a_pData, a_uiSize);
    FuzzModel* pModel = new FuzzModel;
    if (pModel->LoadKVZ("model.kvz", TNULL, 0) && pModel->GetNumCollisionMeshes() > 0)
    {
      ACollisionModelSet oSet;
      oSet.Create(pModel);
      TSceneObject oScene;
      ACollisionData oData;
      oData.Setup(&oSet, &oScene);
      Query(oData);
    }
    pModel->Delete();
  });
}
