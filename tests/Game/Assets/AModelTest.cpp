// Models and their instances: visibility and in-view events, the instance
// vector, transforms and bones, materials shared by a model's instances,
// drawing, and models whose files did not load.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Fixtures/AnimationWriter.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Render/AGlowViewport.h"
#include "Render/TManagedModel.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TGenericListener.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// The events an instance throws.
struct TEventRecord
{
  // The listener is given this object's address, so a record must stay where it was built while it
  // is connected.
  explicit TEventRecord(AModelInstance* a_pInstance)
  {
    m_oListener.Connect(a_pInstance->GetEmitter(), this, &TEventRecord::OnEvent, 0);
  }
  // Static because the listener takes a plain function pointer; the record comes back as the first
  // argument. The event payload is read as a single TUINT32, so this fits only emitters that throw
  // bare event codes.
  static TBOOL OnEvent(void* a_pRecord, void*, void* a_pEvent)
  {
    static_cast<TEventRecord*>(a_pRecord)->m_aEvents.push_back(*static_cast<TUINT32*>(a_pEvent));
    return TTRUE;
  }
  std::vector<TUINT32> m_aEvents;
  // Declared after m_aEvents, so it is destroyed before the vector its callback writes to.
  TGenericListener m_oListener;
};

// A skinned model with a skeleton of three bones (Root, Spine at (0, 1, 0),
// Hand at (0, 0, 1) from Spine) and one mesh of the material "hide".
fixtures::Model BonyModel()
{
  fixtures::Model oModel = SkinModel(1, "hide", "cow.tga");
  fixtures::Skeleton oSkeleton;
  // Each bone gives its name, its parent's index (-1 for the root), a rotation and a position
  // relative to the parent. With identity rotations the offsets simply add up, so Hand rests at
  // (0, 1, 1). The tests rely on this order: Spine is bone 1 and Hand is bone 2.
  oSkeleton.oBones = {{"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
                      {"Spine", 0, TQuaternion::IDENTITY, {0.0f, 1.0f, 0.0f}},
                      {"Hand", 1, TQuaternion::IDENTITY, {0.0f, 0.0f, 1.0f}}};
  oModel.oSkeleton = std::make_pair(fixtures::KeyWindow{}, oSkeleton);
  // SkinModel gives a radius of 1, but Hand rests about 1.41 from the origin; 2 takes in the whole
  // skeleton.
  oModel.oLODs[0].afSphere[3] = 2.0f;
  return oModel;
}

// Compares x, y and z only, each to within 1e-5. The w of an expected vector is not checked,
// whatever the caller writes there.
bool Near(const TVector4& a_rA, const TVector4& a_rB)
{
  return std::fabs(a_rA.x - a_rB.x) < 1e-5f && std::fabs(a_rA.y - a_rB.y) < 1e-5f && std::fabs(a_rA.z - a_rB.z) < 1e-5f;
}

class Models : public AssetTest
{
protected:
  void SetUp() override
  {
    // The base comes first: it makes the temporary folder and the repository. The model file has
    // to exist before a test first calls NewInstance.
    AssetTest::SetUp();
    WriteModel("data/models/cow.kvz", BonyModel());
    testsupport::TGameServices::Set();
  }

  // Names the model with backslashes and no extension, although the file was written as
  // data/models/cow.kvz. Calls with the same name give instances of one shared AModel, which
  // several tests depend on.
  AModelInstance* NewInstance(const char* a_szName = "data\\models\\cow")
  {
    return m_pRepos->InstantiateNewModel(TPString8(a_szName), TNULL);
  }
};

}  // namespace

TEST_F(Models, InstancesStartHiddenAndThrowOnChanges)
{
  AModelInstance* pInstance = NewInstance();
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->GetFlags(), AModelInstance::FLAG_USE_LIGHTS);
  EXPECT_EQ(pInstance->GetClipFlags(), 63u);
  EXPECT_EQ(pInstance->GetLightValue(), 1.0f);
  EXPECT_FALSE(pInstance->GetSceneObject()->IsSkeletonUpdateEnabled());
  EXPECT_STREQ(pInstance->GetModelName().GetString(), "data\\models\\cow");

  TEventRecord oEvents(pInstance);
  // Six calls from here on produce four events: setting the state already in force is silent. Both
  // in-view changes throw the same code, so a listener has to ask the instance which way it went.
  pInstance->SetVisible(TTRUE);
  pInstance->SetVisible(TTRUE);
  EXPECT_TRUE(pInstance->GetSceneObject()->IsSkeletonUpdateEnabled());
  pInstance->SetInView(TTRUE);
  pInstance->SetInView(TTRUE);
  pInstance->SetInView(TFALSE);
  pInstance->SetVisible(TFALSE);
  EXPECT_EQ(oEvents.m_aEvents, (std::vector<TUINT32>{AModelInstance::EVENT_SHOWN, AModelInstance::EVENT_IN_VIEW_CHANGED,
                                                      AModelInstance::EVENT_IN_VIEW_CHANGED, AModelInstance::EVENT_HIDDEN}));

  // A lighting mode keeps the other bits and stops the sampling.
  pInstance->SetSecondPass(TTRUE);
  // The bits are added, not assigned: 0x40 joins the lights bit set since creation and the
  // second-pass bit set just above.
  pInstance->SetFlagBits(0x40);
  EXPECT_EQ(pInstance->GetFlags(), 0x40 | AModelInstance::FLAG_USE_LIGHTS | AModelInstance::FLAG_SECOND_PASS);
  m_pContext->m_aModelViews.clear();
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(Models, TheInstanceVector)
{
  AModel* pModel = nullptr;
  AModelInstance* apInstances[3];
  for (AModelInstance*& rpInstance : apInstances) rpInstance = NewInstance();
  pModel = apInstances[0]->GetModel();
  ASSERT_EQ(pModel->GetNumInstances(), 3);

  // An outside reference keeps an instance alive after the model let go.
  TObjectRef<AModelInstance> oKept(apInstances[0]);
  // Removal fills the gap with the last entry instead of shifting, so an index is not a lasting
  // handle: {0, 1, 2} without 0 becomes {2, 1}.
  pModel->DestroyInstance(apInstances[0]);
  ASSERT_EQ(pModel->GetNumInstances(), 2);
  EXPECT_EQ(pModel->GetInstances()[0].Get(), apInstances[2]) << "the last took the removed one's place";
  EXPECT_EQ(pModel->GetInstances()[1].Get(), apInstances[1]);
  // A count of 1 shows that the model gave up its own reference and only oKept remains.
  EXPECT_EQ(oKept->GetRefCount(), 1);
  // The last reference goes here, so apInstances[0] must not be used below. apInstances[1] is
  // still held by the model and stays valid.
  oKept = TNULL;

  // The 251st instance is refused.
  for (TINT32 i = pModel->GetNumInstances(); i < AModel::MAX_NUM_INSTANCES; i++) ASSERT_NE(NewInstance(), nullptr);
  // The vector is full, so creation reports an assertion and returns null; callers must be ready
  // for a null instance.
  EXPECT_EQ(NewInstance(), nullptr);
  EXPECT_EQ(pModel->GetNumInstances(), AModel::MAX_NUM_INSTANCES);
  EXPECT_TRUE(Asserts().Saw("m_iNumElements < CAPACITY"));

  // The model goes first: an instance held elsewhere keeps no scene object.
  TObjectRef<AModelInstance> oSurvivor(apInstances[1]);
  // Marking has to precede the unload, which then drops the marked models even though one of their
  // instances is still referenced from outside.
  m_pRepos->MarkAllModelsUnused();
  m_pRepos->UnloadUnusedModels();
  EXPECT_EQ(oSurvivor->GetSceneObject(), nullptr);
  EXPECT_EQ(oSurvivor->GetModel(), nullptr);
  // With neither a model nor a scene object left, both calls must simply return. There is no value
  // to check: the test fails here by crashing.
  oSurvivor->SetVisible(TTRUE);
  oSurvivor->DisableSkinHDLighting();
}

TEST_F(Models, DirectionMatrices)
{
  TMatrix44 oMatrix;
  // Up is -Y throughout these tests, so a smaller y is higher.
  const TVector4 vUp = TVector4::VEC_NEGY;
  AModelInstance::BuildDirectionMatrix(oMatrix, TVector4(0.0f, 0.0f, 1.0f, 1.0f), vUp);
  // Row 1 is the negated direction and row 2 is the up vector. Row 0 is their cross product: (0,
  // 0, -1) x (0, -1, 0) = (-1, 0, 0).
  EXPECT_TRUE(Near(oMatrix.AsBasisVector4(1), TVector4(0.0f, 0.0f, -1.0f, 0.0f))) << "the instance faces along -Y";
  EXPECT_TRUE(Near(oMatrix.AsBasisVector4(0), TVector4(-1.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(Near(oMatrix.AsBasisVector4(2), TVector4(0.0f, -1.0f, 0.0f, 0.0f)));

  // Parallel to the up axis: the plain builder's side axis is the zero
  // cross product normalised, (0, 0, 1) whatever the fallback; the builder
  // with a fallback builds from it (rows f, A, B).
  AModelInstance::BuildDirectionMatrix(oMatrix, TVector4(0.0f, -1.0f, 0.0f, 1.0f), vUp);
  EXPECT_TRUE(Near(oMatrix.AsBasisVector4(0), TVector4(0.0f, 0.0f, 1.0f, 0.0f)));
  // The direction equals vUp, so the two span no plane and their cross product is zero. The
  // fallback (1, 0, 0) supplies the missing axis and ends up as row 2.
  AModelInstance::BuildDirectionMatrixWithFallback(oMatrix, TVector4(0.0f, -1.0f, 0.0f, 1.0f), vUp, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  const TVector4 vX = oMatrix.AsBasisVector4(0), vY = oMatrix.AsBasisVector4(1), vZ = oMatrix.AsBasisVector4(2);
  EXPECT_TRUE(Near(vX, TVector4(0.0f, 1.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(Near(vY, TVector4(0.0f, 0.0f, -1.0f, 0.0f)));
  EXPECT_TRUE(Near(vZ, TVector4(1.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_NEAR(TVector4::DotProduct3(vY, vY), 1.0f, 1e-5f);
  EXPECT_NEAR(TVector4::DotProduct3(vY, vZ), 0.0f, 1e-5f);
  EXPECT_NEAR(TVector4::DotProduct3(vX, vY), 0.0f, 1e-5f);

  AModelInstance* pInstance = NewInstance();
  pInstance->SetPositionAndDirection(TVector4(1.0f, 2.0f, 3.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  TVector4 vPosition;
  pInstance->GetPosition(vPosition);
  EXPECT_TRUE(Near(vPosition, TVector4(1.0f, 2.0f, 3.0f, 1.0f)));
  // The comparison is with the direction last given, all four components of it. A caller that
  // mixes w 0 and w 1 for the same heading sees a change each time.
  EXPECT_FALSE(pInstance->HasDirectionChanged(TVector4(1.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(pInstance->HasDirectionChanged(TVector4(1.0f, 0.0f, 0.0f, 0.0f))) << "w is compared too";
  // Setting a direction rewrites the rotation only; the translation from SetPositionAndDirection
  // has to survive it.
  pInstance->SetDirectionWithFallback(TVector4(0.0f, 1.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  pInstance->GetPosition(vPosition);
  EXPECT_TRUE(Near(vPosition, TVector4(1.0f, 2.0f, 3.0f, 1.0f)));
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(Models, BonesScaleAndLightsOfTheModel)
{
  AModelInstance* pInstance = NewInstance();
  AModelInstance* pOther = NewInstance();
  EXPECT_EQ(pInstance->GetModel(), pOther->GetModel());
  EXPECT_EQ(pInstance->GetBoneID(TPString8("hand")), 2) << "case ignored";
  // An unknown name gives -1, which must not be passed on as a bone index.
  EXPECT_EQ(pInstance->GetBoneID(TPString8("Tail")), -1);
  EXPECT_STREQ(pInstance->GetBoneName(1), "Spine");

  // The pose has to be evaluated before the bone transforms are read, or the expected value below
  // would come from a stale pose.
  pInstance->GetSkeletonInstance()->UpdateState(TTRUE);
  TMatrix44 oBone;
  pInstance->GetSkeletonInstance()->GetBoneTransformCurrent(2, oBone);
  pInstance->SetScale(TVector4(2.0f, 2.0f, 2.0f, 1.0f));
  TMatrix44 oPlace = TMatrix44::IDENTITY;
  oPlace.SetTranslation(TVector4(10.0f, 0.0f, 0.0f, 1.0f));
  // The transform is set after the scale and must not wipe it out. The scale acts on the bone
  // first and the placement is added afterwards, so the 10 is not doubled: a bone at (0, 1, 1)
  // lands at (10, 2, 2).
  pInstance->SetTransform(oPlace);
  TMatrix44 oWorld;
  pInstance->GetBoneWorldMatrix(2, oWorld);
  const TVector4& rBone = oBone.GetTranslation();
  EXPECT_TRUE(Near(oWorld.GetTranslation(), TVector4(10.0f + 2.0f * rBone.x, 2.0f * rBone.y, 2.0f * rBone.z, 1.0f)));

  // Materials belong to the model: one instance's switch is every one's.
  TMesh* pMesh = pOther->GetLoadedModel()->GetLOD(0).m_ppMeshes[0];
  // The cast is unchecked; it holds because BonyModel consists of skin meshes, whose materials are
  // of the skin family.
  auto* pMaterial = static_cast<ASkinMaterialHAL*>(pMesh->GetMaterial());
  ASSERT_NE(pMaterial, nullptr);
  EXPECT_TRUE(pMaterial->IsHDLighting());
  pInstance->DisableSkinHDLighting();
  EXPECT_FALSE(pMaterial->IsHDLighting());
  EXPECT_EQ(pMaterial->GetTextureNum(), 1u);
  // The mode bits are kept per instance while the material is shared. pOther still reads 0
  // although its mesh has lost HD lighting too, so an instance's flags do not tell the state of
  // its material.
  EXPECT_EQ(pInstance->GetFlags() & AModelInstance::FLAGS_LIGHTING_MODE, 0x20);
  EXPECT_EQ(pOther->GetFlags() & AModelInstance::FLAGS_LIGHTING_MODE, 0);

  // "hid" is only part of the material name "hide", yet it is enough to exclude it. The count
  // passed along has to match the array's length.
  const char* aWords[] = {"hid"};
  pOther->SetSkinLightingTexture("cow.tga", 1, aWords);
  EXPECT_EQ(pMaterial->GetSomeTexture(), nullptr) << "a material whose name holds a word is left alone";
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(Models, DrawingScalesAndLightsEachInstance)
{
  // One glow light, the fourth (id 3), at z -10 shining along +z over the origin.
  AGlowViewport oGlow(8);
  // Three disabled lights use up the ids 0 to 2, so the one under test gets 3, which cannot be
  // confused with a zeroed entry.
  for (int i = 0; i < 3; i++) oGlow.CreateGlowObject()->SetEnabled(TFALSE);
  AGlowViewport::GlowObject* pLight = oGlow.CreateGlowObject();
  pLight->SetEnabled(TTRUE);
  pLight->SetNightLight(TFALSE);
  TMatrix44 oWorldToLight = TMatrix44::IDENTITY;
  // This maps world to light space: the world origin comes out at z 10, ahead of a light standing
  // at z -10.
  oWorldToLight.SetTranslation(TVector4(0.0f, 0.0f, 10.0f, 1.0f));
  pLight->Setup(oWorldToLight, pLight->GetViewportParams(), pLight->GetProjectionParams(), 0);
  ASSERT_EQ(pLight->GetLightID(), 3);
  AModelInstance* pFirst = NewInstance();
  AModelInstance* pSecond = NewInstance();
  // The scales double as name tags: 2 marks the first instance and 3 the second in the recorded
  // matrices.
  pFirst->SetScale(TVector4(2.0f, 2.0f, 2.0f, 1.0f));
  pSecond->SetScale(TVector4(3.0f, 3.0f, 3.0f, 1.0f));
  pSecond->SetSecondPass(TTRUE);
  pSecond->SetUseLights(TFALSE);
  for (AModelInstance* pInstance : {pFirst, pSecond}) pInstance->SetVisible(TTRUE);
  // The in-view test belongs to Update, so it must follow the scale and visibility settings and
  // come before the drawing.
  m_pRepos->Update(1.0f / 30.0f);
  EXPECT_TRUE(pFirst->GetFlagBit1() && pSecond->GetFlagBit1());

  // Every scaled model-view, in drawing order.
  auto Scales = [this]() {
    std::vector<float> oScales;
    for (const TMatrix44& rMatrix : m_pContext->m_aModelViews)
      if (rMatrix.AsBasisVector4(0).x != 1.0f) oScales.push_back(rMatrix.AsBasisVector4(0).x);
    return oScales;
  };
  m_pContext->m_aModelViews.clear();
  m_pRepos->RenderModels(3);
  EXPECT_EQ(Scales(), (std::vector<float>{3.0f, 2.0f})) << "the second pass first";
  m_pContext->m_aModelViews.clear();
  // The argument works as a mask: 3 drew both instances, while 2 leaves out the second-pass one.
  m_pRepos->RenderModels(2);
  EXPECT_EQ(Scales(), (std::vector<float>{2.0f}));
  EXPECT_EQ(m_pContext->GetLightIDs()[0], 3) << "the first-pass instance uses lights";

  // Hidden instances are still tested, never drawn; a scale of 0 is never
  // in view.
  pFirst->SetVisible(TFALSE);
  pSecond->SetScale(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // The scene object's own transform is set to zero as well, ahead of the Update that tests it.
  pSecond->GetSceneObject()->GetTransform().SetScale(0.0f, 0.0f, 0.0f);
  m_pRepos->Update(1.0f / 30.0f);
  EXPECT_FALSE(pSecond->GetFlagBit1());
  m_pContext->m_aModelViews.clear();
  m_pRepos->RenderModels(3);
  // The two instances are missing for different reasons: pFirst is in view but hidden, pSecond is
  // visible but not in view.
  EXPECT_TRUE(Scales().empty());
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(Models, AModelWhoseFileDidNotLoad)
{
  // A missing file does not make creation fail: the instance is real and only GetLoadedModel tells
  // that nothing is behind it.
  AModelInstance* pInstance = NewInstance("data\\models\\nothing");
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->GetLoadedModel(), nullptr);
  pInstance->SetVisible(TTRUE);
  m_pRepos->Update(1.0f / 30.0f);
  // Visible but without geometry, it can never count as in view, which also keeps it out of the
  // drawing.
  EXPECT_FALSE(pInstance->GetFlagBit1());
  m_pRepos->RenderModels(3);
  pInstance->DisableSkinHDLighting();
  // This call and its neighbours would normally reach into the loaded model; here they have to do
  // nothing and return.
  pInstance->ChangeTexture("cow.tga", "hide", TNULL);
  EXPECT_EQ(pInstance->GetBoneID(TPString8("Root")), -1);
  TMatrix44 oMatrix;
  pInstance->GetBoneWorldMatrix(0, oMatrix);
  EXPECT_EQ(pInstance->GetModel()->GetSkeleton(), nullptr);
}
