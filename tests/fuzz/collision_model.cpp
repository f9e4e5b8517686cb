// Reads a model's resource file as the collision models see it: its
// collision meshes and its stored "CollisionTree", adopted or rebuilt, then
// queried by ray, sphere, box and swept sphere.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "Math/TOBBox.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Platform/DX8/TModelHAL.h"
#include "Render/TSceneObject.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

namespace {

// A model with nothing but what its file gives.
class TFuzzModel : public TModelHAL
{
public:
  TBOOL Load(TKVZ* a_pKVZ)
  {
    m_eFlags |= Flags_Created;
    return LoadKVZ(a_pKVZ);
  }
};

void SilentAssert(const char*, const char*, unsigned, const char*, void*) {}

// The engine's file manager, in a folder of the process's own, once.
void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  char szFolder[] = "/tmp/collision_model_fuzz_XXXXXX";
  if (!mkdtemp(szFolder) || chdir(szFolder) != 0) abort();
  if (!TFileManager::Create()) abort();
  TModel::SetLoaderKVZCallback([](TModel*) { return TTRUE; });
  TDebug_SetAssertHook(SilentAssert, nullptr);
  ACollisionModel::CreateCache();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  Setup();
  FILE* pFile = fopen("fuzz.kvz", "wb");
  if (!pFile) return 0;
  fwrite(a_pData, 1, a_uiSize, pFile);
  fclose(pFile);

  TKVZ* pKVZ = new TKVZ();
  if (pKVZ->Load(TString8("fuzz.kvz"), 0) != TKVZ::LOAD_OK)
  {
    delete pKVZ;
    return 0;
  }
  TFuzzModel* pModel = new TFuzzModel();
  if (pModel->Load(pKVZ) && pModel->GetNumCollisionMeshes() > 0)
  {
    ACollisionModelSet oSet;
    oSet.Create(pModel);
    TSceneObject oScene;
    ACollisionData oData;
    oData.Setup(&oSet, &oScene);

    TFLOAT fDistance = 100.0f, fDepth, fGap = 0.0f, fPlane = 0.0f;
    TBOOL bEdge = TFALSE;
    TVector4 vNormal(0, 0, 1, 1), vOut;
    ACollisionModelRayHitList oHits;
    oData.CollideRayHits(TVector4(0.5f, 0.5f, -50.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f), fDistance, &oHits, 0, TFALSE);
    for (TINT32 i = 0; i < oHits.m_iNumHits; i++) oHits.m_aHits[i].GetNormal(vNormal);
    oData.CollideSphereHits(TVector4(0.5f, 0.5f, 0.0f, 3.0f), &oHits, -1, 0);
    oData.CollideSphere(TVector4(0.5f, 0.5f, 0.0f, 2.0f), fDepth, vNormal, -1, 0);
    oData.PushOutSphere(TVector4(0.0f, 0.0f, 0.0f, 1.0f), vOut, -1, 0);
    TFLOAT t = 20.0f;
    oData.CollideSweptSphere(TVector4(-10.0f, 0.5f, 0.5f, 1.0f), 0.5f, TVector4(1.0f, 0.0f, 0.0f, 1.0f), t, vNormal, 0.5f, fGap, fPlane, bEdge, 0);
    TMatrix44 oBox = TMatrix44::IDENTITY;
    oData.CollideBoxHits(TOBBox(oBox, TVector4(2.0f, 2.0f, 2.0f, 1.0f)), &oHits, -1, 0);
  }
  pModel->Delete();
  return 0;
}
