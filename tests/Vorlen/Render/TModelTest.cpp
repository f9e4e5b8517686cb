/*
 * Loads models from KVZ files written on the spot and checks what the load builds, draws and gives
 * back. A load binds the skeleton's key window to the animation library, reads and checks the
 * collision meshes, and only then lets the loader callback build the levels, so the callback's
 * call count tells how far a load came. Instances draw by queueing meshes as packets in the order
 * table, which Flush turns into logged draws. Live meshes and the library's reference count show
 * what Delete or a failed load released. Instances are deleted before their model, and models
 * before a shared file is closed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Core/TMemory.h"
#include "ModelTestSupport.h"
#include "Render/TKeyframeLibrary.h"
#include "Render/TModelCollision.h"
#include "Render/TSkeletonInstance.h"
#include "support/TAssertCounter.h"
#include "support/THeapInfo.h"

using namespace Vorlen;
using modeltest::ModelTest;
using modeltest::TModelMesh;

namespace {

class Models : public ModelTest
{
};

TUINT32 HeapUsed()
{
  return testsupport::HeapInfo().m_uiTotalUsed;
}

}  // namespace

TEST_F(Models, AModelLoadsItsLevelsSkeletonAndCollisionMeshes)
{
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  testsupport::TAssertCounter oCounter;
  TModel* pModel = CreateModel("cow.kvz");
  ASSERT_NE(pModel, nullptr);
  EXPECT_EQ(oCounter.Count(), 0);
  EXPECT_TRUE(pModel->IsCreated());
  EXPECT_TRUE(pModel->IsLoaded());
  EXPECT_FALSE(pModel->IsSharedKVZ());
  EXPECT_EQ(modeltest::g_oLoader.iCalls, 1);

  // Levels, as the loader callback built them.
  EXPECT_EQ(pModel->GetNumLODs(), 2);
  EXPECT_EQ(pModel->GetRenderDistance(), 150.0f);
  EXPECT_EQ(pModel->GetLOD(0).m_iNumMeshes, 2);
  EXPECT_EQ(pModel->GetLOD(1).m_iNumMeshes, 1);
  EXPECT_EQ(pModel->GetLOD(1).m_BoundingSphere.GetRadius(), 2.5f);
  EXPECT_EQ(TModelMesh::ms_iLive, 3);
  // The records the game's loader reads.
  const TZMVSkinMesh* pSkin = static_cast<const TZMVSkinMesh*>(pModel->GetSymbol("LOD1_Mesh_0"));
  ASSERT_NE(pSkin, nullptr);
  EXPECT_STREQ(pSkin->m_szMaterialName.Get(), "hide");
  const TZMVBase::MaterialsHeader* pMaterials = static_cast<const TZMVBase::MaterialsHeader*>(pModel->GetSymbol("Materials"));
  ASSERT_NE(pMaterials, nullptr);
  EXPECT_EQ(pMaterials->m_uiNumMaterials, 1u);
  EXPECT_EQ(pMaterials->m_uiSizeOfMaterials, sizeof(TZMVBase::Material));
  // The first material record lies straight behind the header, so one step of the header pointer
  // reaches it.
  EXPECT_STREQ(reinterpret_cast<const TZMVBase::Material*>(pMaterials + 1)->m_szTextureName, "cow.tga");
  const TFLOAT afDistances[] = {5.0f, 20.0f, 40.0f, 80.0f};
  for (TINT32 i = 0; i < 4; i++) EXPECT_EQ(pModel->GetLODDistance(i), afDistances[i]);

  // The skeleton, its key window bound to the library the header names.
  TSkeleton* pSkeleton = pModel->GetSkeleton();
  ASSERT_NE(pSkeleton, nullptr);
  EXPECT_EQ(pSkeleton->GetBoneCount(), 3);
  EXPECT_EQ(pSkeleton->GetKeyLibraryInstance().GetLibrary(), m_pLibrary);
  EXPECT_EQ(pSkeleton->GetKeyLibraryInstance().GetQKeyCount(), 2);

  // The collision mesh, its data in the file, its groups copied.
  ASSERT_EQ(pModel->GetNumCollisionMeshes(), 1);
  const TModelCollisionData& rMesh = pModel->GetCollisionMeshes()[0];
  EXPECT_EQ(rMesh.m_iBone, 1);
  EXPECT_EQ(rMesh.m_uiNumVertices, 4u);
  // Nine indices make three faces. The first group takes two of them, so below faces 0 and 1
  // belong to group 0 and face 2 to group 1.
  EXPECT_EQ(rMesh.m_uiNumIndices, 9u);
  ASSERT_EQ(rMesh.m_Groups.Size(), 2);
  EXPECT_STREQ(rMesh.m_Groups[0].m_Name.GetString(), "wood");
  EXPECT_EQ(rMesh.m_Groups[0].m_uiValue, 7u);
  EXPECT_EQ(rMesh.m_Groups[0].m_uiNumFaces, 2u);
  ASSERT_EQ(rMesh.m_Groups[0].m_Pairs.Size(), 2);
  EXPECT_EQ(rMesh.m_Groups[0].m_Pairs[1].m_uiFirst, 3);
  EXPECT_EQ(rMesh.m_Groups[0].m_Pairs[1].m_uiSecond, 4);
  EXPECT_EQ(rMesh.m_Groups[0].m_iCollisionKind, 0);
  EXPECT_STREQ(rMesh.m_Groups[1].m_Name.GetString(), "metal");
  EXPECT_EQ(rMesh.m_Groups[1].m_Pairs.Size(), 0);
  const TVector3 *pA, *pB, *pC;
  rMesh.GetTriangle(1, pA, pB, pC);
  ASSERT_NE(pA, nullptr);
  EXPECT_EQ(pA->x, 1.0f);
  EXPECT_EQ(pB->y, 1.0f);
  EXPECT_EQ(pC->x, 0.0f);
  EXPECT_EQ(rMesh.GetGroupIndexFromFace(1), 0);
  EXPECT_EQ(rMesh.GetGroupIndexFromFace(2), 1);

  pModel->Delete();
  EXPECT_EQ(TModelMesh::ms_iLive, 0);
  EXPECT_EQ(m_pLibrary->GetReferenceCount(), 0);
}

TEST_F(Models, InstancesDrawTheirLevelThroughTheOrderTables)
{
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  TModel* pModel = CreateModel("cow.kvz");
  ASSERT_NE(pModel, nullptr);

  TModelInstance* pInstance = pModel->CreateInstance();
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pModel->GetInstanceCount(), 1);
  EXPECT_EQ(pInstance->GetModel(), pModel);
  ASSERT_NE(pInstance->GetSkeletonInstance(), nullptr);
  EXPECT_EQ(pInstance->GetSkeletonInstance()->GetSkeleton(), pModel->GetSkeleton());
  EXPECT_EQ(pInstance->GetLOD(), 0);

  pInstance->GetSkeletonInstance()->AddAnimation(animtest::SEQ_Walk, 1.0f, 0.0f);
  pInstance->Update(0.1f);
  pInstance->Render();
  // New packets go to the front of a material's chain, so the mesh queued last comes first: Mesh_1
  // before Mesh_0.
  EXPECT_EQ(QueuedMeshes(), (std::vector<std::string>{"LOD0_Mesh_1", "LOD0_Mesh_0"}));
  EXPECT_EQ(m_oContext.GetSkeletonInstance(), pInstance->GetSkeletonInstance());
  // The pose was brought up to date: the root stands where Walk holds it.
  animtest::ExpectVector(pInstance->GetSkeletonInstance()->GetBone(0).m_Position, 10.0f, 0.0f, 0.0f);

  m_oOrderTable.Flush();
  // Both meshes share the material "hide", so its pre and post calls frame the two draws once.
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"start s", "pre hide", "draw LOD0_Mesh_1", "draw LOD0_Mesh_0", "post hide", "end s"}));

  pInstance->SetLOD(1);
  pInstance->Render();
  EXPECT_EQ(QueuedMeshes(), (std::vector<std::string>{"LOD1_Mesh_0"}));
  m_oOrderTable.Flush();

  // A level the model does not have is reported and draws nothing.
  testsupport::TAssertCounter oCounter;
  pInstance->SetLOD(2);
  pInstance->Render();
  EXPECT_TRUE(QueuedMeshes().empty());
  EXPECT_TRUE(oCounter.Saw("a_uiLOD < MAX_NUM_LODS && a_uiLOD < m_iLODCount"));

  pInstance->Delete();
  EXPECT_EQ(pModel->GetInstanceCount(), 0);
  EXPECT_EQ(pModel->GetSkeleton()->GetInstanceCount(), 0);
  pModel->Delete();
}

TEST_F(Models, ACallbackReplacesTheDrawing)
{
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  TModel* pModel = CreateModel("cow.kvz");
  ASSERT_NE(pModel, nullptr);
  TModelInstance* pInstance = pModel->CreateInstance();

  // Static, so that the lambdas can reach it without a capture. It is cleared because it lives on
  // when the test is repeated in one process.
  static std::vector<std::string> s_oCalls;
  s_oCalls.clear();
  int iUserData = 0;
  pInstance->SetCustomRenderMethod([](TModelInstance*, void* a_pUserData) { s_oCalls.push_back(a_pUserData ? "custom" : "null"); },
                                   &iUserData);
  EXPECT_EQ(pInstance->GetCustomRenderUserData(), &iUserData);
  pInstance->Render();
  pInstance->SetPreRenderCallback([](TModelInstance*) { s_oCalls.push_back("pre"); });
  pInstance->Render();
  // The first Render gives "custom". With the pre-render callback set as well, the second gives
  // only "pre": that callback takes the place of the custom method, and neither call queues a
  // mesh.
  EXPECT_EQ(s_oCalls, (std::vector<std::string>{"custom", "pre"}));
  EXPECT_TRUE(QueuedMeshes().empty());

  pInstance->Delete();
  pModel->Delete();
}

TEST_F(Models, AModelWithoutSkeletonHeaderHasInstancesWithoutSkeleton)
{
  fixtures::Model oData = modeltest::StandardModel();
  oData.oSkeleton.reset();
  // The standard mesh hangs on bone 1, which does not exist without a skeleton; -1 ties it to no
  // bone and is accepted by the load.
  oData.oCollision[0].iBone = -1;
  WriteModel(oData, "barrel.kvz");
  TModel* pModel = CreateModel("barrel.kvz");
  ASSERT_NE(pModel, nullptr);
  EXPECT_EQ(pModel->GetSkeleton(), nullptr);
  TModelInstance* pInstance = pModel->CreateInstance();
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->GetSkeletonInstance(), nullptr);
  // Update and Render have to work without a skeleton instance: the two meshes of level 0 are
  // still queued, and the context ends up with no skeleton.
  pInstance->Update(0.5f);
  pInstance->Render();
  EXPECT_EQ(QueuedMeshes().size(), 2u);
  EXPECT_EQ(m_oContext.GetSkeletonInstance(), nullptr);
  m_oOrderTable.Flush();
  pInstance->Delete();
  pModel->Delete();
}

TEST_F(Models, ASkeletonWhoseLibraryIsNotLoadedStaysUnbound)
{
  fixtures::Model oData = modeltest::StandardModel();
  oData.oSkeleton = modeltest::StandardSkeleton("Elsewhere");
  WriteModel(oData, "cow.kvz");
  TModel* pModel = CreateModel("cow.kvz");
  ASSERT_NE(pModel, nullptr);
  ASSERT_NE(pModel->GetSkeleton(), nullptr);
  // A library that is not found is no load error: the skeleton exists, only its key window has no
  // library.
  EXPECT_EQ(pModel->GetSkeleton()->GetKeyLibraryInstance().GetLibrary(), nullptr);
  pModel->Delete();
}

TEST_F(Models, AFileThatCannotBeLoadedLeavesNothingBehind)
{
  // The first miss may fill the file layer's caches.
  EXPECT_EQ(CreateModel("missing.kvz"), nullptr);
  const TUINT32 uiUsed = HeapUsed();
  EXPECT_EQ(CreateModel("missing.kvz"), nullptr);
  EXPECT_EQ(HeapUsed(), uiUsed);
  EXPECT_EQ(modeltest::g_oLoader.iCalls, 0);

  // Without "Collision" the load stops after the skeleton was bound: the
  // binding is released again.
  testsupport::TAssertCounter oCounter;
  fixtures::Model oData = modeltest::StandardModel();
  oData.bCollision = false;
  WriteModel(oData, "nocollision.kvz");
  EXPECT_EQ(CreateModel("nocollision.kvz"), nullptr);
  EXPECT_TRUE(oCounter.Saw("TNULL != pCollisionHeader"));
  EXPECT_EQ(m_pLibrary->GetReferenceCount(), 0);
  // The loader callback comes after the collision data, so no mesh was made that would need
  // deleting.
  EXPECT_EQ(modeltest::g_oLoader.iCalls, 0);
  EXPECT_EQ(TModelMesh::ms_iLive, 0);

  // The skeleton is free to be bound by the next load of the same data.
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  TModel* pModel = CreateModel("cow.kvz");
  ASSERT_NE(pModel, nullptr);
  pModel->Delete();
}

TEST_F(Models, LevelAccessIsCheckedAgainstTheRecordsAndTheCount)
{
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  TModel* pModel = CreateModel("cow.kvz");
  ASSERT_NE(pModel, nullptr);
  testsupport::TAssertCounter oCounter;
  // With a count of 2 and five records, 2 lies inside the array but past the count, 5 is the first
  // index past the array, and 7 lies further out. Each of them gets an empty level to read.
  for (TUINT32 uiLOD : {2u, 5u, 7u})
  {
    const TModelLOD& rLOD = static_cast<const TModel*>(pModel)->GetLOD(uiLOD);
    EXPECT_EQ(rLOD.m_iNumMeshes, 0) << uiLOD;
    EXPECT_EQ(rLOD.m_ppMeshes, nullptr) << uiLOD;
  }
  EXPECT_TRUE(oCounter.Saw("a_uiLOD < MAX_NUM_LODS && a_uiLOD < m_iLODCount"));

  // The count cannot claim more than the five records.
  oCounter.Clear();
  pModel->SetNumLODs(9);
  EXPECT_EQ(pModel->GetNumLODs(), 5);
  EXPECT_EQ(oCounter.Count(), 1);
  // The true count goes back before Delete, so that it sees the two levels that were loaded.
  pModel->SetNumLODs(2);
  pModel->Delete();
  EXPECT_EQ(TModelMesh::ms_iLive, 0);
}

TEST_F(Models, AModelPackedInASharedFileReadsItsPrefixedSymbols)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  fixtures::AddModel(oWriter, rSection, modeltest::StandardModel(), "cow_");
  fixtures::Model oPig = modeltest::StandardModel();
  oPig.oLODs = {{1, 0, 0, {0, 0, 0, 1}}};
  fixtures::AddModel(oWriter, rSection, oPig, "pig_");
  TKVZ oPack;
  ASSERT_TRUE(Load(oPack, oWriter, "pack.kvz"));

  const char* szName = TNULL;
  TUINT8 uiPrefixLength = 0;
  // The symbol name is built from the path: directories and extension go, the rest is put in lower
  // case, and "_Skeleton" is added. "Cow" gives "cow_Skeleton"; the prefix length 4 counts "cow"
  // and its underscore.
  ASSERT_TRUE(TModel::GetSkeletonAssetSymbolName("Data\\Models\\Cow.kvz", szName, uiPrefixLength, &oPack));
  EXPECT_STREQ(szName, "cow_Skeleton");
  EXPECT_EQ(uiPrefixLength, 4);
  ASSERT_TRUE(TModel::GetSkeletonAssetSymbolName("PIG.kvz", szName, uiPrefixLength, &oPack));
  EXPECT_STREQ(szName, "pig_Skeleton");
  // Refused in turn: a model the pack does not hold, a path with no name before the extension, and
  // a path without an extension.
  EXPECT_FALSE(TModel::GetSkeletonAssetSymbolName("Data/Models/Horse.kvz", szName, uiPrefixLength, &oPack));
  EXPECT_FALSE(TModel::GetSkeletonAssetSymbolName("Data/Models/.kvz", szName, uiPrefixLength, &oPack));
  EXPECT_FALSE(TModel::GetSkeletonAssetSymbolName("Data/kvz", szName, uiPrefixLength, &oPack));
  // 54 characters fit the symbol buffer with "_Skeleton"; 55 do not.
  EXPECT_FALSE(TModel::GetSkeletonAssetSymbolName((std::string(54, 'a') + ".kvz").c_str(), szName, uiPrefixLength, &oPack));
  EXPECT_FALSE(TModel::GetSkeletonAssetSymbolName((std::string(55, 'a') + ".kvz").c_str(), szName, uiPrefixLength, &oPack));

  ASSERT_TRUE(TModel::GetSkeletonAssetSymbolName("Cow.kvz", szName, uiPrefixLength, &oPack));
  TModel* pCow = m_oRenderer.CreateModelKVZ(szName, TTRUE, &oPack, uiPrefixLength);
  ASSERT_NE(pCow, nullptr);
  EXPECT_TRUE(pCow->IsSharedKVZ());
  EXPECT_EQ(pCow->GetKVZ(), &oPack);
  // The model puts its own prefix before the plain name: "Header" is looked up as "cow_Header".
  EXPECT_EQ(pCow->GetSymbol("Header"), oPack.GetSymbolAddress("cow_Header"));
  // The same address: the skeleton is used in place in the pack's data, so the pack has to outlive
  // the model.
  EXPECT_EQ(pCow->GetSymbol("Skeleton"), pCow->GetSkeleton());
  EXPECT_EQ(pCow->GetNumLODs(), 2);
  ASSERT_TRUE(TModel::GetSkeletonAssetSymbolName("pig.kvz", szName, uiPrefixLength, &oPack));
  TModel* pPig = m_oRenderer.CreateModelKVZ(szName, TTRUE, &oPack, uiPrefixLength);
  ASSERT_NE(pPig, nullptr);
  EXPECT_EQ(pPig->GetNumLODs(), 1);
  EXPECT_NE(pPig->GetSkeleton(), pCow->GetSkeleton());

  // A name too long for the symbol buffer is refused.
  testsupport::TAssertCounter oCounter;
  // With the four characters of "cow_" the full name has 64 characters and still needs its
  // terminator.
  EXPECT_EQ(pCow->GetSymbol(std::string(60, 'x').c_str()), nullptr);
  EXPECT_EQ(oCounter.Count(), 1);

  // The shared file stays with its owner.
  pCow->Delete();
  pPig->Delete();
  // Deleting both models must leave the pack open. Its owner closes it, and only once no model
  // reads from it.
  EXPECT_NE(oPack.GetSymbolAddress("cow_Header"), nullptr);
  oPack.Close();
}

TEST_F(Models, ACopyReadsTheSameDataAndReleasesNoneOfIt)
{
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  // The copy below is made through the concrete class, so this cast relies on the test renderer
  // creating models of that type.
  auto* pModel = static_cast<testsupport::TFakeModel*>(CreateModel("cow.kvz"));
  ASSERT_NE(pModel, nullptr);
  {
    // The copy shares levels, skeleton and file by pointer, while its collision meshes are an
    // array of its own with equal contents. It carries Flags_Copy, and when it ends with this
    // block the original must keep its meshes, its library binding and its file.
    testsupport::TFakeModel oCopy(*pModel);
    EXPECT_TRUE(oCopy.GetFlags() & TModel::Flags_Copy);
    EXPECT_TRUE(oCopy.IsLoaded());
    EXPECT_EQ(oCopy.GetNumLODs(), 2);
    EXPECT_EQ(oCopy.GetLOD(0).m_ppMeshes, pModel->GetLOD(0).m_ppMeshes);
    EXPECT_EQ(oCopy.GetSkeleton(), pModel->GetSkeleton());
    EXPECT_EQ(oCopy.GetKVZ(), pModel->GetKVZ());
    ASSERT_EQ(oCopy.GetNumCollisionMeshes(), 1);
    EXPECT_NE(oCopy.GetCollisionMeshes(), pModel->GetCollisionMeshes());
    EXPECT_STREQ(oCopy.GetCollisionMeshes()[0].m_Groups[1].m_Name.GetString(), "metal");
  }
  EXPECT_EQ(TModelMesh::ms_iLive, 3);
  EXPECT_EQ(pModel->GetSkeleton()->GetKeyLibraryInstance().GetLibrary(), m_pLibrary);
  EXPECT_NE(pModel->GetSymbol("Header"), nullptr);
  pModel->Delete();
  EXPECT_EQ(TModelMesh::ms_iLive, 0);
}

TEST(ModelCollision, FacesMapToTheGroupsOfTheirRuns)
{
  TModelCollisionData oMesh;
  // Runs of 10 and 5 faces cover faces 0 to 9 and 10 to 14. Face 15 belongs to no run and gives
  // group 0.
  oMesh.m_Groups.Resize(2);
  oMesh.m_Groups[0].m_uiNumFaces = 10;
  oMesh.m_Groups[1].m_uiNumFaces = 5;
  EXPECT_EQ(oMesh.GetGroupIndexFromFace(0), 0);
  EXPECT_EQ(oMesh.GetGroupIndexFromFace(9), 0);
  EXPECT_EQ(oMesh.GetGroupIndexFromFace(10), 1);
  EXPECT_EQ(oMesh.GetGroupIndexFromFace(14), 1);
  EXPECT_EQ(oMesh.GetGroupIndexFromFace(15), 0);

  // A face past the indices gives no vertices.
  const TVector3 aVertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const TUINT16 aIndices[3] = {0, 1, 2};
  oMesh.m_pVertices = aVertices;
  oMesh.m_uiNumVertices = 3;
  oMesh.m_pIndices = aIndices;
  oMesh.m_uiNumIndices = 3;
  testsupport::TAssertCounter oCounter;
  const TVector3 *pA, *pB, *pC;
  // Face 1 would start at index 3, and 1 * 3 < 3 does not hold, so the check reports it and pA
  // comes back null.
  oMesh.GetTriangle(1, pA, pB, pC);
  EXPECT_EQ(pA, nullptr);
  EXPECT_TRUE(oCounter.Saw("a_uiFaceId * 3 < m_uiNumIndices"));
  oMesh.GetTriangle(0, pA, pB, pC);
  EXPECT_EQ(pC, &aVertices[2]);
}

// Damaged model data: every case fails to load, and leaves the library
// without windows and no meshes behind.
TEST_F(Models, DamagedModelDataFailsToLoad)
{
  using Damage = std::function<void(fixtures::KVZWriter::Section&, const fixtures::ModelLayout&)>;
  // A case pairs a label for failure messages with a function that overwrites one value in a
  // freshly written, otherwise sound model.
  struct Case
  {
    const char* szName;
    Damage fnDamage;
  };
  // An offset of 1 MiB, written in place of a pointer so that it leads past the end of the small
  // test file.
  const TUINT32 uiFar = 0x100000;
  // Each case patches a field at an offset taken from the layout. Several values are the first bad
  // one: the mesh has four vertices, so index 4 is out of range; the skeleton has three bones, so
  // bone 3 is; 8 indices leave the third face unfinished. Set needs the template keyword because
  // the lambdas take s as auto, which makes its type a dependent one.
  const Case aCases[] = {
      {"negative collision mesh count", [](auto& s, auto& l) { s.template Set<TINT32>(l.uiCollision, -1); }},
      {"collision meshes past the file", [](auto& s, auto& l) { s.template Set<TINT32>(l.uiCollision, 100000); }},
      {"vertices past the file", [](auto& s, auto& l) { s.template Set<TUINT32>(l.uiCollisionMeshes + 8, 1000000); }},
      {"indices past the file", [](auto& s, auto& l) { s.template Set<TUINT32>(l.uiCollisionMeshes + 16, 3000000); }},
      {"index count no whole number of faces", [](auto& s, auto& l) { s.template Set<TUINT32>(l.uiCollisionMeshes + 16, 8); }},
      {"index beyond the vertices", [](auto& s, auto& l) { s.template Set<TUINT16>(l.oCollisionIndices[0] + 4, 4); }},
      {"bone beyond the skeleton", [](auto& s, auto& l) { s.template Set<TINT32>(l.uiCollisionMeshes, 3); }},
      {"bone below -1", [](auto& s, auto& l) { s.template Set<TINT32>(l.uiCollisionMeshes, -2); }},
      {"groups past the file", [](auto& s, auto& l) { s.template Set<TUINT32>(l.uiCollisionMeshes + 20, 0x7FFFFFF); }},
      {"group pointer past the file",
       [uiFar](auto& s, auto& l) { s.template Set<TUINT32>(l.uiCollisionMeshes + 24, uiFar); }},
      {"pairs past the file", [](auto& s, auto& l) { s.template Set<TUINT32>(l.oCollisionGroups[0] + 16, 500000); }},
      {"group name past the file",
       [uiFar](auto& s, auto& l) { s.template Set<TUINT32>(l.oCollisionGroups[0], uiFar); }},
      {"skeleton bone count past the file", [](auto& s, auto& l) { s.template Set<TINT16>(l.oSkeleton.uiRecord, 2000); }},
      {"key window beyond the library", [](auto& s, auto& l) { s.template Set<TINT32>(l.uiSkeletonHeader + 20, 3); }},
  };
  for (const Case& c : aCases)
  {
    SCOPED_TRACE(c.szName);
    // A new writer for each case keeps the damage of one from reaching the next.
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    const fixtures::ModelLayout oLayout = fixtures::AddModel(oWriter, rSection, modeltest::StandardModel());
    c.fnDamage(rSection, oLayout);
    Write(oWriter, "damaged.kvz");
    testsupport::TAssertCounter oCounter;
    EXPECT_EQ(CreateModel("damaged.kvz"), nullptr);
    EXPECT_EQ(m_pLibrary->GetReferenceCount(), 0);
    EXPECT_EQ(TModelMesh::ms_iLive, 0);
    // No case may reach the loader callback: the damage has to be found before any mesh is built,
    // with the skeleton's binding undone on the way out.
    EXPECT_EQ(modeltest::g_oLoader.iCalls, 0);
  }
}
