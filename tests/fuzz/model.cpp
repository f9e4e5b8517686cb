// Loads models through the render core's model loader: a model owning its
// file ("model.kvz"), and a model taking its symbols from a shared file by
// its prefix ("cow_"): skeleton header and skeleton, its key window in the
// library "anims.kfb" when the input holds one, and the collision meshes.
// The input holds several files (see FuzzSupport.h).
#include <cstdlib>

#include "File/TKVZ.h"
#include "fuzz/FuzzSupport.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderInterface.h"
#include "Render/TSkeleton.h"

using namespace Vorlen;

namespace {

// A render interface that only holds the keyframe libraries.
class FuzzRenderer : public TRenderInterface
{
public:
  TBOOL CreateDisplay(const DISPLAYPARAMS&) override { return TFALSE; }
  TBOOL DestroyDisplay() override { return TTRUE; }
  TBOOL Update(TFLOAT) override { return TTRUE; }
  TBOOL BeginScene() override { return TFALSE; }
  TBOOL EndScene() override { return TFALSE; }
  TRenderAdapter::Mode::Device* GetCurrentDevice() override { return TNULL; }
  DISPLAYPARAMS* GetCurrentDisplayParams() override { return TNULL; }
  TRenderContext* CreateRenderContext() override { return TNULL; }
  TRenderCapture* CreateCapture() override { return TNULL; }
  void DestroyCapture(TRenderCapture*) override {}
  TObject* CreateUnknown(const char*, TINT32, TINT32, TINT32) override { return TNULL; }
  TModel* CreateModelZMV(TZMV*, TBOOL) override { return TNULL; }
  TModel* CreateModelZMVFile(const char*, TBOOL) override { return TNULL; }
  TModel* CreateModelKVZ(const char*, TBOOL, TKVZ*, TUINT8) override { return TNULL; }
  TDebugText* CreateDebugText() override { return TNULL; }
  void DestroyDebugText() override {}
};

// A model with the core's loading and the least of a back end's release.
class FuzzRenderModel : public TModel
{
public:
  FuzzRenderModel() { m_eFlags |= Flags_Created; }
  ~FuzzRenderModel() override { Unload(); }

  TBOOL Create(const char*, TBOOL) override { return TFALSE; }
  TBOOL Create(TZMV*, TBOOL) override { return TFALSE; }
  void Delete() override {}
  TBOOL LoadFromFile(const char*) override { return TFALSE; }
  TBOOL GetUnknownFlag(void*, void*) override { return TFALSE; }
  void Unload() override
  {
    if (m_pSkeleton) m_pSkeleton->GetKeyLibraryInstance().Destroy();
    m_pSkeleton = TNULL;
    UnloadKVZ();
  }
};

// Levels of detail are the game's to build.
TBOOL LoadNothing(TModel*) { return TTRUE; }

void UseModel(TModel& a_rModel)
{
  TFLOAT fSum = 0.0f;
  for (TINT32 i = 0; i < a_rModel.GetNumCollisionMeshes(); i++)
  {
    const TModelCollisionData& rMesh = a_rModel.GetCollisionMeshes()[i];
    for (TUINT32 v = 0; v < rMesh.m_uiNumVertices; v++) fSum += rMesh.m_pVertices[v].x;
    for (TUINT32 n = 0; n < rMesh.m_uiNumIndices; n++) fSum += rMesh.m_pIndices[n];
    for (TINT32 g = 0; g < rMesh.m_Groups.Size(); g++) fSum += TFLOAT(rMesh.m_Groups[g].m_Pairs.Size());
    for (TUINT32 f = 0; f < rMesh.GetNumFaces() && f < 1024; f++)
    {
      const TVector3 *pA, *pB, *pC;
      rMesh.GetTriangle(f, pA, pB, pC);
      if (pA) fSum += pA->x + pB->y + pC->z;
      fSum += TFLOAT(rMesh.GetGroupIndexFromFace(f));
    }
  }
  fuzz::Keep(fSum);
  TModelInstance* pInstance = a_rModel.CreateInstance();
  if (pInstance) pInstance->Delete();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    static FuzzRenderer* s_pRenderer = new FuzzRenderer;
    TModel::SetLoaderKVZCallback(LoadNothing);
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "model.kvz"));
    TKeyframeLibraryManager& rLibraries = s_pRenderer->GetKeyframeLibraryManager();
    TKeyframeLibrary* pLibrary = rLibraries.LoadLibrary("anims.kfb");
    {
      FuzzRenderModel oModel;
      if (oModel.LoadKVZ("model.kvz", TNULL, 0)) UseModel(oModel);
    }
    {
      TKVZ oPack;
      if (oPack.Load("model.kvz", 0) == TKVZ::LOAD_OK)
      {
        const char* szName = TNULL;
        TUINT8 uiPrefixLength = 0;
        FuzzRenderModel oModel;
        if (TModel::GetSkeletonAssetSymbolName("Data/Models/Cow.kvz", szName, uiPrefixLength, &oPack) &&
            oModel.LoadKVZ(szName, &oPack, uiPrefixLength))
          UseModel(oModel);
      }
    }
    if (pLibrary) rLibraries.UnloadLibrary(pLibrary);
  });
}
