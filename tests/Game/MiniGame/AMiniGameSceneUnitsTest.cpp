// A mini-game's scene in a world with units and models: what a game's
// set-up puts in it (its players' units, its own animatable objects) is
// gone from the world once the scene is released and the marked units are
// deleted, as on a game's removal.
#include "Animation/AAnimatableObjectManager.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/AMiniGameScene.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"

using namespace unitmodels;

namespace {

class AMiniGameSceneUnitsTest : public UnitModelTest
{
protected:
  // An object of the type, released by the scene as the games release theirs.
  AAnimatableObject* AddObject(AMiniGameScene& a_rScene, AAnimatableObjectType* a_pType)
  {
    AAnimatableObject* pObject = m_pObjects->CreateAnimatableObject(a_pType, TNULL, 0);
    if (pObject)
      a_rScene.Add(pObject, [](void* a_pAny) {
        AAnimatableObjectManager::GetSingleton()->DestroyAnimatableObject(static_cast<AAnimatableObject*>(a_pAny));
      });
    return pObject;
  }
};

}  // namespace

TEST_F(AMiniGameSceneUnitsTest, ReleasingTheSceneLeavesNoUnitNorObjectOfTheGame)
{
  AUnitType* pJumper = MakeUnitType("jumper", "AMovableUnit", {"cowtype"});
  ASSERT_NE(pJumper, nullptr);
  const TINT32 iObjectsBefore = m_pObjects->GetObjects().Size();
  {
    AMiniGameScene oScene;
    for (int i = 0; i < 4; i++)
    {
      AUnit* pUnit = Spawn(pJumper, TVector4(float(i), 0.0f, 0.0f, 1.0f), 0);
      ASSERT_NE(pUnit, nullptr);
      ASSERT_NE(static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject(), nullptr) << "a body of its own";
      EXPECT_TRUE(oScene.AddUnit(pUnit));
    }
    // The gate and three spectators.
    for (int i = 0; i < 4; i++) ASSERT_NE(AddObject(oScene, m_pCowType), nullptr);
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("jumper"), 4);
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore + 8);
    oScene.Release();
    m_pUnits->DeleteMarkedUnits();
    EXPECT_EQ(oScene.GetNumEntries(), 0);
  }
  EXPECT_EQ(m_pUnits->GetUnitCountOfType("jumper"), 0);
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore) << "neither the units' bodies nor the game's own objects remain";
}
