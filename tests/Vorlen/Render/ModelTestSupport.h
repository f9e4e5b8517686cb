// Shared pieces of the model, model manager and scene-object tests: the
// fake render interface, whose model factories make real models, a loader
// callback that builds the levels of detail from the "Header" and
// "LOD%d_Mesh_%d" symbols with meshes that queue render packets, and model
// files written into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "Fixtures/ModelWriter.h"
#include "Render/TCameraObject.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TOrderTable.h"
#include "Render/TZMVBase.h"
#include "TestRenderer.h"
#include "TestShader.h"

namespace modeltest {

using namespace Vorlen;

// The fake back end's model factories make real models.
typedef rendertest::TTestRenderer TModelRenderer;

// A mesh that queues a packet under its material, with the model-view
// matrix and skeleton instance of the current context.
class TModelMesh : public rendertest::TTestMesh
{
public:
  TModelMesh(TShader* a_pShader, TMaterial* a_pMaterial, const std::string& a_rName)
      : rendertest::TTestMesh(a_pShader, a_pMaterial, a_rName.c_str())
  {
    ms_iLive++;
  }
  ~TModelMesh() override { ms_iLive--; }

  TBOOL Render() override
  {
    TRenderPacket* pPacket = GetMaterial()->AddRenderPacket(this);
    if (!pPacket) return TFALSE;
    TRenderContext* pContext = TRenderInterface::GetSingleton()->GetCurrentContext();
    pPacket->SetModelViewMatrix(pContext->GetModelViewMatrix());
    pPacket->SetSkeletonInstance(pContext->GetSkeletonInstance());
    return TTRUE;
  }

  static int ms_iLive;
};

inline int TModelMesh::ms_iLive = 0;

// What the loader callback builds with, and how often it ran.
struct TLoaderState
{
  TShader* pShader = TNULL;
  TMaterial* pMaterial = TNULL;
  int iCalls = 0;
};

inline TLoaderState g_oLoader;

// Reads "Header" and builds each skin level's meshes from "LOD%d_Mesh_%d".
inline TBOOL LoadTestModel(TModel* a_pModel)
{
  g_oLoader.iCalls++;
  const TZMVWin* pHeader = static_cast<const TZMVWin*>(a_pModel->GetSymbol("Header"));
  if (!pHeader || pHeader->m_iNumLODs < 0 || pHeader->m_iNumLODs > TModel::MAX_NUM_LODS) return TFALSE;
  a_pModel->SetNumLODs(pHeader->m_iNumLODs);
  a_pModel->SetRenderDistance(pHeader->m_fRenderDistance);
  for (TINT32 l = 0; l < pHeader->m_iNumLODs; l++)
  {
    const KVZLODHeader& rHeader = pHeader->GetLODHeaders()[l];
    TModelLOD& rLOD = a_pModel->GetLOD(TUINT32(l));
    rLOD.m_BoundingSphere = rHeader.m_BoundingSphere;
    rLOD.m_iNumMeshes = TINT32(rHeader.m_uiNumMeshes1 + rHeader.m_uiNumMeshes2);
    rLOD.m_ppMeshes = new TMesh*[rLOD.m_iNumMeshes];
    for (TINT32 m = 0; m < rLOD.m_iNumMeshes; m++)
    {
      const std::string oName = "LOD" + std::to_string(l) + "_Mesh_" + std::to_string(m);
      const TZMVSkinMesh* pMesh = static_cast<const TZMVSkinMesh*>(a_pModel->GetSymbol(oName.c_str()));
      rLOD.m_ppMeshes[m] = (rHeader.m_eShader == KVZLODHeader::ShaderKind_Skin && pMesh)
                               ? new TModelMesh(g_oLoader.pShader, g_oLoader.pMaterial, oName)
                               : TNULL;
    }
  }
  return TTRUE;
}

// The skeleton of the animation tests with the standard library's window.
inline std::pair<fixtures::KeyWindow, fixtures::Skeleton> StandardSkeleton(const std::string& a_rLibrary = "Anims")
{
  fixtures::KeyWindow oWindow;
  oWindow.oLibrary = a_rLibrary;
  oWindow.iTKeyCount = 4;
  oWindow.iQKeyCount = 2;
  oWindow.iSKeyCount = 1;
  return {oWindow, animtest::StandardSkeleton()};
}

// Two skin levels (two meshes, then one), a skeleton and one collision mesh
// of three faces in groups of two and one.
inline fixtures::Model StandardModel()
{
  fixtures::Model oModel;
  oModel.oSkeleton = StandardSkeleton();
  oModel.fRenderDistance = 150.0f;
  oModel.oLODs = {{2, 0, 0, {0.0f, 1.0f, 0.0f, 2.0f}}, {0, 1, 0, {0.0f, 1.0f, 0.0f, 2.5f}}};
  oModel.oMaterials = {{"hide", "cow.tga"}};
  fixtures::CollisionMesh oMesh;
  oMesh.iBone = 1;
  oMesh.oVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  oMesh.oIndices = {0, 1, 2, 1, 3, 2, 0, 2, 3};
  oMesh.oGroups = {{"wood", 7, 2, {{1, 2}, {3, 4}}}, {"metal", 9, 1, {}}};
  oModel.oCollision = {oMesh};
  return oModel;
}

// The renderer (with a Direct3D context, current), a keyframe library in
// its manager, order tables with one shader and a registered material, and
// the loader callback installed.
class ModelTest : public animtest::FileTest
{
protected:
  void SetUp() override
  {
    animtest::FileTest::SetUp();
    m_oRenderer.SetCurrentRenderContext(&m_oContext);
    TOrderTable::CreateStaticData(16, 64);
    m_oOrderTable.Create(&m_oShader, 0);
    m_oOrderTable.RegisterMaterial(&m_oMaterial);
    g_oLoader = TLoaderState{&m_oShader, &m_oMaterial, 0};
    TModel::SetLoaderKVZCallback(LoadTestModel);
    m_oContext.SetCameraObject(&m_oCamera);

    fixtures::KVZWriter oLibraryWriter;
    auto& rSection = oLibraryWriter.AddSection();
    oLibraryWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, animtest::StandardLibrary()).uiHeader);
    Write(oLibraryWriter, "anims.kfb");
    m_pLibrary = m_oRenderer.GetKeyframeLibraryManager().LoadLibrary("anims.kfb");
    ASSERT_NE(m_pLibrary, nullptr);
  }
  void TearDown() override
  {
    TModel::SetLoaderKVZCallback(TNULL);
    m_oRenderer.SetCurrentRenderContext(TNULL);
    TOrderTable::DestroyStaticData();
    animtest::FileTest::TearDown();
  }

  // Writes the model as a file of its own (its folders made as needed).
  static fixtures::ModelLayout WriteModel(const fixtures::Model& a_rModel, const std::string& a_rPath)
  {
    const std::filesystem::path oFolder = std::filesystem::path(a_rPath).parent_path();
    if (!oFolder.empty()) std::filesystem::create_directories(oFolder);
    fixtures::KVZWriter oWriter;
    fixtures::ModelLayout oLayout = fixtures::AddModel(oWriter, oWriter.AddSection(), a_rModel);
    Write(oWriter, a_rPath);
    return oLayout;
  }

  TModel* CreateModel(const char* a_szPath) { return m_oRenderer.CreateModelKVZ(a_szPath, TTRUE, TNULL, 255); }

  // The meshes queued under the material, in drawing order.
  std::vector<std::string> QueuedMeshes() const
  {
    std::vector<std::string> oNames;
    TRegMaterial* pRegMat = m_oMaterial.GetRegMaterial();
    for (TRenderPacket* pPacket = pRegMat ? pRegMat->GetFirstPacket() : TNULL; pPacket; pPacket = pPacket->GetNextPacket())
      oNames.push_back(static_cast<TModelMesh*>(pPacket->GetMesh())->m_oName);
    return oNames;
  }

  animtest::FrameClock m_oClock;
  TModelRenderer m_oRenderer;
  testsupport::TFakeRenderContext m_oContext{&m_oRenderer, TNULL};
  TCameraObject m_oCamera;
  std::vector<std::string> m_oLog;
  rendertest::TTestShader m_oShader{&m_oLog, "s"};
  rendertest::TTestMaterial m_oMaterial{&m_oLog, "hide"};
  TOrderTable m_oOrderTable;
  TKeyframeLibrary* m_pLibrary = TNULL;
};

}  // namespace modeltest
