/*
 * Checks how a scene object instantiates a managed model, picks its level of detail, fades or
 * culls by distance, tests itself against the frustum and sets up the render context for drawing.
 * The fixture writes a model file, loads it through a managed model and creates the object from
 * that. Tests then either pass a distance straight to Render or move the object and let it find
 * out whether it is visible. What the context holds during drawing is recorded by a custom render
 * method, because the object puts the old values back before Render returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ModelTestSupport.h"
#include "Render/TManagedModel.h"
#include "Render/TModelManager.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// What the context held while an instance drew.
struct TSeen
{
  // Stays 0 when the object is rejected before its instance draws.
  int iCalls = 0;
  TFLOAT fAlphaBlend = 0.0f;
  TFLOAT fShadeCoeff = 0.0f;
  TUINT32 uiClipFlags = 0;
  TMatrix44 oModelView;
};

TSeen g_oSeen;

// Installed as an instance's custom render method. It needs neither argument, because the context
// is reached through the renderer singleton.
void RecordContext(TModelInstance*, void*)
{
  TRenderContext* pContext = TRenderInterface::GetSingleton()->GetCurrentContext();
  g_oSeen.iCalls++;
  g_oSeen.fAlphaBlend = pContext->GetAlphaBlend();
  g_oSeen.fShadeCoeff = pContext->GetShadeCoeff();
  g_oSeen.uiClipFlags = pContext->GetClipFlags();
  g_oSeen.oModelView = pContext->GetModelViewMatrix();
}

// A model of five levels (radius 1 at the origin, or a_fRadius) in a
// managed model, and a camera at the origin looking down +z.
class SceneObjects : public modeltest::ModelTest
{
protected:
  void SetUp() override
  {
    modeltest::ModelTest::SetUp();
    // Reports a test does not expect (its own counters take those it does).
    m_pUnexpected = std::make_unique<testsupport::TAssertCounter>();
    TModelManager::Initialise();
    g_oSeen = TSeen();
  }
  void TearDown() override
  {
    // Released in reverse order of creation: the object uses the model, and the model reference
    // needs the manager.
    m_pObject.reset();
    m_pModelRef.reset();
    TModelManager::Uninitialise();
    modeltest::ModelTest::TearDown();
    // Checked after the clean-up, so that assertions raised by the tear-down itself count too.
    EXPECT_EQ(m_pUnexpected->Count(), 0) << m_pUnexpected->Describe();
    m_pUnexpected.reset();
  }

  std::unique_ptr<testsupport::TAssertCounter> m_pUnexpected;

  // Replaces the current object and model, so a reference from an earlier call dangles afterwards.
  // All levels are alike, and only their number and the radius vary.
  TSceneObject& MakeObject(int a_iNumLODs = 5, TFLOAT a_fRadius = 1.0f)
  {
    fixtures::Model oData = modeltest::StandardModel();
    oData.oLODs.clear();
    for (int i = 0; i < a_iNumLODs; i++) oData.oLODs.push_back({1, 0, 0, {0.0f, 0.0f, 0.0f, a_fRadius}});
    const std::string oPath = "model" + std::to_string(a_iNumLODs) + ".kvz";
    WriteModel(oData, oPath);
    // The old object has to go before the model it was created from.
    m_pObject.reset();
    m_pModelRef = std::make_unique<TManagedModel>();
    EXPECT_TRUE(m_pModelRef->Create(oPath.c_str(), TNULL));
    m_pObject.reset(new TSceneObject());
    m_pObject->Create(m_pModelRef.get());
    // Camera settings must be made before MakeObject, since the camera is rendered here.
    m_oCamera.Render();
    return *m_pObject;
  }

  // Renders at distance a_fDistance along +z; the packets are dropped.
  TBOOL RenderAt(TFLOAT a_fDistance)
  {
    // The distance comes from the vector passed in, not from the object's transform, so it can
    // vary without moving the object. The result is false when nothing was drawn.
    const TBOOL bDrawn = m_pObject->Render(0x3F, TVector3(0.0f, 0.0f, a_fDistance));
    m_oOrderTable.Flush();
    return bDrawn;
  }

  std::unique_ptr<TManagedModel> m_pModelRef;
  struct Deleter
  {
    // The smart pointer must not use a delete expression, since the object is released through its
    // own Delete.
    void operator()(TSceneObject* a_pObject) const { a_pObject->Delete(); }
  };
  std::unique_ptr<TSceneObject, Deleter> m_pObject;
};

}  // namespace

TEST_F(SceneObjects, ConstructionAndCreation)
{
  TSceneObject oObject;
  EXPECT_EQ(oObject.GetModelRef(), nullptr);
  EXPECT_EQ(oObject.GetInstance(), nullptr);
  EXPECT_EQ(oObject.GetFlags(), 3);
  EXPECT_EQ(oObject.GetShadeCoeff(), 0.0f);
  EXPECT_EQ(oObject.GetFadeParams().y, 1.0f);

  TSceneObject& rObject = MakeObject();
  // Creating the instance adds one flag to the initial 3, and destroying it below takes that flag
  // away again.
  EXPECT_EQ(rObject.GetFlags(), 3 | TSceneObject::Flags_HasInstance);
  EXPECT_EQ(rObject.GetModelRef(), m_pModelRef.get());
  ASSERT_NE(rObject.GetInstance(), nullptr);
  EXPECT_NE(rObject.GetSkeletonInstance(), nullptr);
  const TUINT8 aBytes[8] = {0, 255, 255, 255, 128, 0, 0, 0};
  for (int i = 0; i < 8; i++) EXPECT_EQ(rObject.GetBytes()[i], aBytes[i]);
  EXPECT_EQ(rObject.GetFadeDistances().x, 0.0f);
  EXPECT_EQ(rObject.GetFadeDistances().y, 0.0f);
  EXPECT_EQ(rObject.GetFadeParams().x, 1.0f);

  rObject.GetSkeletonInstance()->AddAnimation(animtest::SEQ_Walk, 1.0f, 0.0f);
  // The object passes the time on to its skeleton instance, so the walk advances by the same 0.25.
  rObject.Update(0.25f);
  EXPECT_FLOAT_EQ(rObject.GetSkeletonInstance()->GetAnimation(animtest::SEQ_Walk)->GetSeqTime(), 0.25f);

  rObject.DestroyModelInstance();
  EXPECT_EQ(rObject.GetInstance(), nullptr);
  EXPECT_EQ(rObject.GetFlags(), 3);
  EXPECT_FALSE(RenderAt(1.0f));
}

TEST_F(SceneObjects, LevelsOfDetailFollowTheDistanceAndFieldOfView)
{
  struct Case
  {
    int iNumLODs;
    TFLOAT fFOV;
    TFLOAT fDistance;
    TINT32 iLOD;
  };
  // A distance of exactly 5 still gives level 0. The level is capped at the model's last one: at
  // 90, five levels give 4 but two levels give 1. A narrow field of view makes objects count as
  // nearer, so 12 is treated as 4.
  const Case aCases[] = {
      {5, 1.5f, 5.0f, 0},  {5, 1.5f, 5.1f, 1}, {5, 1.5f, 20.5f, 2}, {5, 1.5f, 40.5f, 3},
      {5, 1.5f, 90.0f, 4}, {2, 1.5f, 90.0f, 1}, {3, 1.0f, 45.0f, 2},
      {5, 0.5f, 12.0f, 0},  // e = 12 - 0.5 x 16 = 4
      {5, 0.5f, 14.0f, 1},  // e = 6
  };
  for (const Case& c : aCases)
  {
    SCOPED_TRACE(testing::Message() << c.iNumLODs << " levels, fov " << c.fFOV << ", d " << c.fDistance);
    m_oCamera.SetFOV(c.fFOV);
    m_oCamera.SetFar(1000.0f);
    TSceneObject& rObject = MakeObject(c.iNumLODs);
    // No fading in the way.
    rObject.GetFadeDistances().Set(500.0f, 600.0f);
    EXPECT_TRUE(RenderAt(c.fDistance));
    EXPECT_EQ(rObject.GetInstance()->GetLOD(), c.iLOD);
  }
}

TEST_F(SceneObjects, FadeDistancesCullFarObjects)
{
  TSceneObject& rObject = MakeObject();
  // Beyond 90 the object is culled, while at 85, between the two distances, it is still drawn.
  rObject.GetFadeDistances().Set(80.0f, 90.0f);
  EXPECT_FALSE(RenderAt(95.0f));
  EXPECT_TRUE(RenderAt(85.0f));

  // This switch is static and affects every scene object, so it has to be turned on again before
  // the per-object switch is tried.
  TSceneObject::ms_bDistanceCulling = TFALSE;
  EXPECT_TRUE(RenderAt(95.0f));
  TSceneObject::ms_bDistanceCulling = TTRUE;
  rObject.DisableDistanceCulling();
  EXPECT_TRUE(RenderAt(95.0f));
}

TEST_F(SceneObjects, TheFirstRenderDerivesTheFadeDistancesFromTheCamera)
{
  m_oCamera.SetNear(1.0f);
  m_oCamera.SetFar(100.0f);
  TSceneObject& rObject = MakeObject();
  // Too far for the derived distances, but they only take effect later.
  EXPECT_TRUE(RenderAt(50.0f));
  // Near 1 and far 100 fit these values: a fifth of the range gives 1 + 0.2 x 99 = 20.8, and a
  // quarter gives 1 + 0.25 x 99 = 25.75. The fade factor is one over their difference, 4.95.
  EXPECT_FLOAT_EQ(rObject.GetFadeDistances().x, 20.8f);
  EXPECT_FLOAT_EQ(rObject.GetFadeDistances().y, 25.75f);
  EXPECT_FLOAT_EQ(rObject.GetFadeParams().x, 1.0f / 4.95f);
  // The same distance as before, now beyond 25.75.
  EXPECT_FALSE(RenderAt(50.0f));
}

TEST_F(SceneObjects, OpacityIsTheAlphaWhileTheInstanceDraws)
{
  TSceneObject& rObject = MakeObject();
  rObject.GetInstance()->SetCustomRenderMethod(RecordContext, TNULL);
  rObject.EnableOpacity();
  // Holds the opacity. At 0 there is nothing to see, so the instance is not drawn at all.
  rObject.GetFadeParams().y = 0.0f;
  EXPECT_FALSE(RenderAt(2.0f));
  EXPECT_EQ(g_oSeen.iCalls, 0);

  rObject.GetFadeParams().y = 0.5f;
  rObject.SetShadeCoeff(0.75f);
  rObject.GetTransform().SetTranslate(TVector3(1.0f, 2.0f, 3.0f));
  // These differ from what the object sets, so the checks can tell values set during drawing from
  // values restored afterwards.
  m_oContext.SetAlphaBlend(1.0f);
  m_oContext.SetShadeCoeff(0.25f);
  m_oContext.SetClipFlags(0x3F);
  EXPECT_TRUE(rObject.Render(0x11, TVector3(0.0f, 0.0f, 2.0f)));
  EXPECT_EQ(g_oSeen.iCalls, 1);
  EXPECT_EQ(g_oSeen.fAlphaBlend, 0.5f);
  EXPECT_EQ(g_oSeen.fShadeCoeff, 0.75f);
  EXPECT_EQ(g_oSeen.uiClipFlags, 0x11u);
  // The camera is at the origin, so the depth is the object's own z of 3. The 2 passed to Render
  // serves only as the distance.
  EXPECT_EQ(g_oSeen.oModelView.GetTranslation3().z, 3.0f);
  EXPECT_EQ(m_oContext.GetAlphaBlend(), 1.0f);
  EXPECT_EQ(m_oContext.GetShadeCoeff(), 0.25f);
  EXPECT_EQ(m_oContext.GetClipFlags(), 0x3Fu);
  EXPECT_EQ(m_oRenderer.GetTransforms().Count(), 1);

  // Without opacity the alpha is left alone.
  rObject.DisableOpacity();
  EXPECT_TRUE(rObject.Render(0x11, TVector3(0.0f, 0.0f, 2.0f)));
  EXPECT_EQ(g_oSeen.fAlphaBlend, 1.0f);
}

TEST_F(SceneObjects, DistanceBandsNearTheCamera)
{
  TSceneObject& rObject = MakeObject();
  rObject.GetFadeDistances().Set(500.0f, 600.0f);
  const TUINT32 uiBands = TRenderContext::FLAG_DISTANCEBAND_1 | TRenderContext::FLAG_DISTANCEBAND_2;

  // At 20 both bands are partly faded, with 0.5 in one value and 1 - 0.5 / 3.5, about 0.857, in
  // the other. At 10 both are 1.
  EXPECT_TRUE(RenderAt(20.0f));
  EXPECT_EQ(m_oContext.GetFlags() & uiBands, uiBands);
  EXPECT_FLOAT_EQ(m_oContext.GetUnk16C().w, 0.5f);
  EXPECT_FLOAT_EQ(m_oContext.GetUnk3AC(), 1.0f - 0.5f / 3.5f);

  EXPECT_TRUE(RenderAt(10.0f));
  EXPECT_EQ(m_oContext.GetUnk16C().w, 1.0f);
  EXPECT_EQ(m_oContext.GetUnk3AC(), 1.0f);

  // Follows renders that turned the bands on, so this also shows that the flags and values are
  // cleared again.
  EXPECT_TRUE(RenderAt(23.0f));
  EXPECT_EQ(m_oContext.GetFlags() & uiBands, 0u);
  EXPECT_EQ(m_oContext.GetUnk16C().w, 0.0f);
  EXPECT_EQ(m_oContext.GetUnk3AC(), 0.0f);
}

TEST_F(SceneObjects, VisibilityFollowsTheFrustum)
{
  TSceneObject& rObject = MakeObject();
  rObject.GetFadeDistances().Set(500.0f, 600.0f);
  rObject.GetTransform().SetTranslate(TVector3(0.0f, 0.0f, 10.0f));
  // Here the distance comes from the object's transform. At 10 it gets level 1.
  EXPECT_TRUE(rObject.RenderIfVisible());
  EXPECT_EQ(rObject.GetInstance()->GetLOD(), 1);
  m_oOrderTable.Flush();
  EXPECT_TRUE(rObject.ShouldAnimateThisFrame());

  // Behind the camera, which looks down +z, and a radius of 1 is far too small to reach the
  // frustum.
  rObject.GetTransform().SetTranslate(TVector3(0.0f, 0.0f, -10.0f));
  EXPECT_FALSE(rObject.RenderIfVisible());
  EXPECT_FALSE(rObject.ShouldAnimateThisFrame());

  // Without flag 1 nothing is culled or drawn.
  rObject.GetTransform().SetTranslate(TVector3(0.0f, 0.0f, 10.0f));
  rObject.DisableSkeletonUpdate();
  EXPECT_FALSE(rObject.RenderIfVisible());
  EXPECT_FALSE(rObject.ShouldAnimateThisFrame());
  EXPECT_FALSE(rObject.IsSkeletonUpdateEnabled());
}

TEST_F(SceneObjects, ASphereOfNoSizeIsAlwaysAnimated)
{
  // The only level has radius 0, and the object is placed where the sphere of radius 1 above was
  // rejected.
  TSceneObject& rObject = MakeObject(1, 0.0f);
  rObject.GetTransform().SetTranslate(TVector3(0.0f, 0.0f, -10.0f));
  EXPECT_TRUE(rObject.ShouldAnimateThisFrame());
  // Nor is it culled against the frustum.
  rObject.GetFadeDistances().Set(500.0f, 600.0f);
  EXPECT_TRUE(rObject.RenderIfVisible());
  m_oOrderTable.Flush();
}

TEST_F(SceneObjects, AssignmentKeepsTheObjectsOwnInstance)
{
  TSceneObject& rObject = MakeObject();
  rObject.SetShadeCoeff(0.3f);
  rObject.GetTransform().SetTranslate(TVector3(4.0f, 0.0f, 0.0f));
  TSceneObject oOther;
  oOther = rObject;
  EXPECT_EQ(oOther.GetInstance(), nullptr);
  EXPECT_EQ(oOther.GetModelRef(), m_pModelRef.get());
  EXPECT_EQ(oOther.GetShadeCoeff(), 0.3f);
  EXPECT_EQ(oOther.GetTransform().GetTranslation().x, 4.0f);
  // The instance flag is not copied with the other state, since it describes an instance that the
  // target does not have.
  EXPECT_EQ(oOther.GetFlags(), 3);
  // Still one instance, so the assignment did not create another behind the scenes.
  EXPECT_EQ(m_pModelRef->GetModel()->GetInstanceCount(), 1);
}
