// Reads models through the game's model loader: "data/models/fuzz.kvz" with
// its "Materials", "Header", the skin meshes "LOD%d_Mesh_%d" and the world
// or grass meshes of "Database", its collision groups named by the loader;
// and the material-properties tables of
// "Data/MiscTextures/MaterialProperties.kvz" when the input holds that file
// (read as the loader is made). The input holds several files (see
// FuzzSupport.h).
#include "AOptions.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzSupport.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/TModel.h"
#include "Render/TOrderTable.h"

using namespace Vorlen;

namespace {

// The shader families the loader builds with (validated), the texture
// registry and the options (high-detail grass on), made once.
void SetupGame()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  fuzz::GameRenderer();
  fuzz::KeptForProcess oKept;
  TOrderTable::CreateStaticData(2000, 4000);
  // Validated here: their device programs, made at the first mesh
  // otherwise, are kept for the process too.
  ASkinShaderHAL* pSkin = new ASkinShaderHAL;
  pSkin->Create();
  pSkin->Validate();
  AWorldShaderHAL* pWorld = new AWorldShaderHAL;
  pWorld->Create();
  pWorld->Validate();
  AGrassShaderHAL* pGrass = new AGrassShaderHAL;
  pGrass->Create();
  pGrass->Validate();
  new AMaterialLibraryManager;
  new AOptions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    SetupGame();
    TRenderD3DInterface* pRenderer = fuzz::GameRenderer();
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "data/models/fuzz.kvz"));
    AModelLoader* pLoader = new AModelLoader;
    if (TModel* pModel = pRenderer->CreateModelKVZ("data/models/fuzz.kvz", TTRUE, TNULL, 255))
    {
      TFLOAT fSum = 0.0f;
      for (TINT32 i = 0; i < pModel->GetNumLODs(); i++) fSum += TFLOAT(pModel->GetLOD(TUINT32(i)).m_iNumMeshes);
      fuzz::Keep(fSum + TFLOAT(AModelLoader::GetNumCreatedMaterials()));
      pModel->Delete();
    }
    pRenderer->FlushDyingResources();
    delete pLoader;
  });
}
