// The glow viewport's frame update on a model with a skeleton: each glow
// follows its bone (the model's matrix times the bone's), turned onto the
// glow's axis, and adds its light id to the current context.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Game/Animation/AnimationTestSupport.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Render/AGlowViewport.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// Exact orthonormal rows (turns of a quarter or a half), so that every
// product below is exact.
TMatrix44 Rows(const TVector4& a_r0, const TVector4& a_r1, const TVector4& a_r2, const TVector4& a_rTranslation)
{
  TMatrix44 oMatrix;
  oMatrix.AsBasisVector4(0) = a_r0;
  oMatrix.AsBasisVector4(1) = a_r1;
  oMatrix.AsBasisVector4(2) = a_r2;
  oMatrix.AsBasisVector4(3) = a_rTranslation;
  return oMatrix;
}

// Which rows of the bone's matrix (after the row swap and the offset) make
// the glow's rows 0, 1 and 2 for each axis: 1-based, negative for a negated
// row.
struct GlowAxisCase
{
  TINT32 iAxis;
  int aiRows[3];
};

const GlowAxisCase s_aGlowAxisCases[] = {
    {2, {1, 2, 3}},    {1, {3, 1, 2}},    {0, {2, 3, 1}},   {-1, {-2, -3, -1}},
    {-2, {-3, -1, -2}}, {-3, {-1, -2, -3}}, {5, {1, 2, 3}}, {-4, {1, 2, 3}},
};

class GlowFollowsABone : public AssetTest
{
};

}  // namespace

TEST_F(GlowFollowsABone, TheGlowTakesTheBonesMatrixTurnedOntoItsAxis)
{
  WriteModel("data/models/cow.kvz", animtest::TestModel());
  AModelInstance* pInstance = m_pRepos->InstantiateNewModel(TPString8("data\\models\\cow"), TNULL);
  ASSERT_TRUE(pInstance && pInstance->GetSkeletonInstance());
  TSceneObject* pSceneObject = pInstance->GetSceneObject();
  TSkeletonInstance* pSkeleton = pInstance->GetSkeletonInstance();
  const TINT32 iHand = pSkeleton->GetBoneID("Hand");
  ASSERT_GE(iHand, 0);

  // The model turned and moved; the hand turned otherwise and moved.
  const TMatrix44 oLocal = Rows({0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {5, -1, 2, 1});
  pSceneObject->GetTransform().SetMatrix(oLocal);
  pSkeleton->GetBones()[iHand].m_Transform = Rows({0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.25f, -2, 1});
  const TMatrix44 oOffset = Rows({1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0.25f, 0, 0.5f, 1});

  // The matrix every axis starts from: local times bone, its second row
  // replaced by the third and the third by the old second negated, times
  // the offset.
  TMatrix44 oBone;
  pSkeleton->GetBoneTransformCurrent(iHand, oBone);
  TMatrix44 oFollowed;
  oFollowed.Multiply(oLocal, oBone);
  const TVector4 vSecond = oFollowed.AsBasisVector4(1);
  oFollowed.AsBasisVector4(1) = oFollowed.AsBasisVector4(2);
  oFollowed.AsBasisVector4(2) = TVector4(-vSecond.x, -vSecond.y, -vSecond.z, -vSecond.w);
  TMatrix44 oStart;
  oStart.Multiply(oFollowed, oOffset);

  AGlowViewport oGlow(4);
  AGlowViewport::GlowObject* pLamp = oGlow.CreateGlowObject();
  pLamp->SetSceneObject(pSceneObject);
  pLamp->SetBoneIndex(iHand);
  pLamp->SetOffsetMatrix(oOffset);
  for (const GlowAxisCase& rCase : s_aGlowAxisCases)
  {
    SCOPED_TRACE(rCase.iAxis);
    pLamp->SetAxis(rCase.iAxis);
    m_pContext->ClearLightIDs();
    m_pContext->AddLight(9);
    oGlow.Update();

    TMatrix44 oLightToWorld = oStart;
    for (int r = 0; r < 3; r++)
    {
      const int iRow = rCase.aiRows[r];
      TVector4 vRow = oStart.AsBasisVector4(std::abs(iRow) - 1);
      if (iRow < 0) vRow = TVector4(-vRow.x, -vRow.y, -vRow.z, -vRow.w);
      oLightToWorld.AsBasisVector4(r) = vRow;
    }
    TMatrix44 oWorldToLight;
    oWorldToLight.InvertOrthogonal(oLightToWorld);
    AGlowViewport::GlowObject oExpected;
    oExpected.Setup(oWorldToLight, pLamp->GetViewportParams(), pLamp->GetProjectionParams(), pLamp->GetProjectionType());
    const TMatrix44& rActual = pLamp->GetProjectionViewMatrix();
    const TMatrix44& rWanted = oExpected.GetProjectionViewMatrix();
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ((&rActual.m_f11)[i], (&rWanted.m_f11)[i]) << "element " << i;
    // The context's ids: cleared, then the lamp's own.
    EXPECT_EQ(TUINT8(m_pContext->GetLightIDs()[0]), pLamp->GetLightID());
    EXPECT_EQ(m_pContext->GetLightIDs()[1], -1);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
  m_pRepos->DestroyModelInstance(pInstance);
}
