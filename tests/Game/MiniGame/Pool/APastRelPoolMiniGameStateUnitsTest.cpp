// Pool in a world with units and models: every ball wears the ball type's
// look of its kind and has a follower of the type's fifth look that stands
// still and is kept beside its ball, and the balls, followers, cue and
// marker are drawn in one plain pass.
#include "Animation/AAnimatableObject.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelInstance.h"
#include "Fixtures/AssetWriter.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/Pool/APastRelPoolMiniGameState.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/MiniGameUnits/AUnitPoolBall.h"
#include "Units/MiniGameUnits/AUnitPoolCue.h"
#include "support/TAssertCounter.h"

using namespace unitmodels;

namespace {

// Every material of every level of the unit's model, with flag 8 set or
// cleared; false when it has none.
bool ForEachPoolMaterial(AUnit* a_pUnit, bool a_bSet, bool* a_pAnyOn = nullptr)
{
  AAnimatableObject* pObject = a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : nullptr;
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : nullptr;
  TModel* pModel = pInstance ? pInstance->GetLoadedModel() : nullptr;
  if (!pModel) return false;
  bool bAny = false;
  for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
  {
    const TModelLOD& rLOD = pModel->GetLOD(TUINT32(l));
    for (TINT32 m = 0; rLOD.m_ppMeshes && m < rLOD.m_iNumMeshes; m++)
    {
      TMaterial* pMaterial = rLOD.m_ppMeshes[m] ? rLOD.m_ppMeshes[m]->GetMaterial() : nullptr;
      if (!pMaterial) continue;
      bAny = true;
      if (a_bSet) pMaterial->SetFlags(8, TTRUE);
      if (a_pAnyOn && (pMaterial->GetFlags() & 8)) *a_pAnyOn = true;
    }
  }
  return bAny;
}

class APastRelPoolUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // The balls roll on their own steer.
    PropertyBlock oUnit;
    oUnit.Add("Name", PropertyValue::String("poolball"))
        .Add("TClass", PropertyValue::String("AUnitPoolBall"))
        .Add("Steer", PropertyValue::String("APoolBallSteer"));
    PropertyBlock oType;
    oType.Add("Unit", PropertyValue::Block(oUnit))
        .Add("Animations", PropertyValue::Block(PropertyBlock().Add("Models", PropertyValue::Strings({"hat", "cowtype", "hat", "cowtype", "cowtype"}))))
        .Add("ASteerTraits", PropertyValue::Block(PropertyBlock().Add("Radius", PropertyValue::Float(0.045f))));
    ASSERT_NE(m_pUnits->GetUnitFactory()->AddUnitType("poolball", Load(oType)), nullptr);
    ASSERT_NE(m_pCueType = MakeUnitType("poolcue", "AUnitPoolCue", {"cowtype"}), nullptr);
    ASSERT_NE(MakeUnitType("poolbfa", "AUnitPoolBfa", {"cowtype"}), nullptr);
  }

  AUnitType* m_pCueType = nullptr;
  // The barn's table (variant 5): no boat props.
  AMiniGameManager m_oMiniGames;
};

}  // namespace

TEST_F(APastRelPoolUnitsTest, FollowersStandBesideTheirBallsInOnePlainPass)
{
  // This world has no HUD sections nor sequences: their asserts are its own.
  testsupport::TAssertCounter oAsserts;
  m_oMiniGames.SetLevelIndex(5);
  APastRelPoolMiniGameState oGame;
  oGame.OnInsertion();
  for (TINT32 i = 0; i < APastRelPoolMiniGameState::NUM_BALLS; i++)
  {
    SCOPED_TRACE(i);
    AAnimatedUnit* pFollower = oGame.GetFollower(i);
    ASSERT_NE(pFollower, nullptr);
    EXPECT_NE(static_cast<AUnit*>(pFollower), static_cast<AUnit*>(oGame.GetBall(i)));
    ASSERT_NE(pFollower->GetSteer(), nullptr);
    EXPECT_TRUE(pFollower->GetSteer()->IsA(&TGetClass(AStationarySteer)));
    AAnimatableObject* pObject = pFollower->GetAnimatableObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetType(), m_pCowType) << "the fifth look";
    // A ball wears the look of its kind: cue, black, red, yellow.
    AAnimatableObject* pBall = oGame.GetBall(i) ? oGame.GetBall(i)->GetAnimatableObject() : nullptr;
    ASSERT_NE(pBall, nullptr);
    const bool bOddKind = i == 8 || i > 8;
    EXPECT_EQ(pBall->GetType(), bOddKind ? m_pCowType : m_pHatType);
  }
  // The cue ball moves; the frame puts its follower beside it.
  oGame.GetBall(0)->SetPosition(TVector4(1.0f, 0.5f, 2.0f, 1.0f));
  oGame.UpdateGame(1.0f / 30.0f);
  TVector4 vFollower;
  oGame.GetFollower(0)->GetSteer()->GetPosition(vFollower);
  EXPECT_NEAR(vFollower.x, 0.98f, 1e-5f);
  EXPECT_NEAR(vFollower.y, 0.5f, 1e-5f);
  EXPECT_NEAR(vFollower.z, 1.98f, 1e-5f);
  oGame.OnRemoval();
}

// Flag 8 set on the shared models before the game: the game's units clear it.
TEST_F(APastRelPoolUnitsTest, TheUnitsDrawInOnePass)
{
  testsupport::TAssertCounter oAsserts;
  m_oMiniGames.SetLevelIndex(5);
  // The models are shared by their units: flag 8 set through one of them.
  ASSERT_TRUE(ForEachPoolMaterial(Spawn(m_pCueType), true));
  APastRelPoolMiniGameState oGame;
  oGame.OnInsertion();
  for (AUnit* pUnit : {static_cast<AUnit*>(oGame.GetBall(0)), static_cast<AUnit*>(oGame.GetFollower(0)), static_cast<AUnit*>(oGame.GetCue())})
  {
    bool bOn = false;
    ASSERT_TRUE(ForEachPoolMaterial(pUnit, false, &bOn));
    EXPECT_FALSE(bOn);
  }
  oGame.OnRemoval();
}

// The balls' skin materials take the shiny environment texture at the rack.
TEST_F(APastRelPoolUnitsTest, TheBallsAreShiny)
{
  testsupport::TAssertCounter oAsserts;
  assettest::WriteLibrary("data/matlibs/poolfx.mlq", {{"FX\\env_shiny.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)}});
  m_pMatLibs->LoadLibrary(TPString8("poolfx"), TNULL, TFALSE);
  TTexture* pShiny = m_pMatLibs->FindTexture("FX\\env_shiny.tga");
  ASSERT_NE(pShiny, nullptr);
  m_oMiniGames.SetLevelIndex(5);
  APastRelPoolMiniGameState oGame;
  oGame.OnInsertion();
  for (TINT32 i = 0; i < APastRelPoolMiniGameState::NUM_BALLS; i++)
  {
    SCOPED_TRACE(i);
    AModelInstance* pInstance = oGame.GetBall(i)->GetAnimatableObject()->GetModelInstance().Get();
    TModel* pModel = pInstance ? pInstance->GetLoadedModel() : nullptr;
    ASSERT_NE(pModel, nullptr);
    int iSkins = 0;
    for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
    {
      const TModelLOD& rLOD = pModel->GetLOD(TUINT32(l));
      for (TINT32 m = 0; m < rLOD.m_iNumMeshes; m++)
      {
        TMaterial* pMaterial = rLOD.m_ppMeshes[m]->GetMaterial();
        if (!pMaterial || !pMaterial->IsA(&TGetClass(ASkinMaterialHAL))) continue;
        iSkins++;
        const TTexture* pSome = static_cast<ASkinMaterialHAL*>(pMaterial)->GetSomeTexture();
        EXPECT_EQ(pSome, pShiny);
      }
    }
    EXPECT_GT(iSkins, 0);
  }
  oGame.OnRemoval();
}
