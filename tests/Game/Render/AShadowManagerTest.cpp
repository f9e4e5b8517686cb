// Blob shadows: one per owner, present only near the camera and while the
// owner is shown, placed on the ground, frozen, resized, limited to 250,
// and drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Assets/AModelInstance.h"
#include "FX/AParticleEffect.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "Game/Physics/CollisionTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Render/AShadowManager.h"
#include "Render/TSceneObject.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "support/TDrawingCapture.h"
#include "support/TGameServices.h"

using namespace effectstest;

namespace {

// The floor mesh and the expected heights share this value. With the offset of -0.1 used by the
// ground test, a placed shadow is expected at 2.0 - 0.1 = 1.9.
constexpr float kShadowManagerGround = 2.0f;

// An animated unit with a shown model instance that stands where its steer
// does.
class TestAnimatedUnit : public AAnimatedUnit
{
  TDECLARE_CLASS(TestAnimatedUnit, AAnimatedUnit)

public:
  AModelInstance* GetModelInstance() override { return &m_oInstance; }
  void SetVisible(TBOOL a_bVisible) override { m_oInstance.SetVisible(a_bVisible); }
  TBOOL IsVisible() override { return m_oInstance.IsVisible(); }
  // Writes the position to both the steer and the model instance, since nothing in this class
  // copies one to the other; moving just one would leave the unit in two places.
  void MoveTo(const TVector4& a_rPosition)
  {
    GetSteer()->SetPosition(a_rPosition);
    m_oInstance.SetPosition(a_rPosition);
  }
  // Declared before the instance because members are initialised in declaration order and the
  // instance's initialiser takes this object's address.
  TSceneObject& m_oSceneObject = *new TSceneObject;
  AModelInstance m_oInstance{TNULL, &m_oSceneObject, TTRUE};
};

}  // namespace

TDEFINE_CLASS(TestAnimatedUnit, AAnimatedUnit, 0, 1)

namespace {

class ShadowManager : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, kShadowManagerGround, 200.0f);
    m_pTerrain->AddMesh(oFloor);
    m_pEffects = new AParticleEffectManager;
    m_pEffects->LoadParticleLibrary("farmfx");
    // The types are added once the library is loaded, because the global library pointer is used
    // here. The tests compare these indices with an effect's type to tell a plain shadow from a
    // car shadow.
    m_iShadow = g_pParticleLibrary->AddEffectType("shadow", TNULL);
    m_iCarShadow = g_pParticleLibrary->AddEffectType("shadow_car", TNULL);
    m_pShadows = new AShadowManager;
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    // The block names the unit class by its string. MakeUnit casts whatever spawns from this type
    // to TestAnimatedUnit, so the string and that cast have to stay in step.
    m_pType = m_pUnits->MakeType(unittest::TypeBlock("hen", "AStationarySteer", "TestAnimatedUnit"));
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    // The shadows end their effects through the effect service.
    delete m_pShadows;
    testsupport::TGameServices::Clear();
    // The unit world despawns and frees its units.
    m_pUnits.reset();
    // Shadow entries hold pointers to this manager's effects, so it is deleted after the shadow
    // manager.
    delete m_pEffects;
    m_pTerrain.reset();
    EffectsTest::TearDown();
  }

  TestAnimatedUnit* MakeUnit(const TVector4& a_rPosition)
  {
    auto* pUnit = static_cast<TestAnimatedUnit*>(m_pUnits->Spawn(m_pType, a_rPosition));
    EXPECT_NE(pUnit, nullptr);
    if (!pUnit) return nullptr;
    pUnit->MoveTo(a_rPosition);
    pUnit->m_oInstance.SetInView(TTRUE);
    m_apUnits.push_back(pUnit);
    return pUnit;
  }

  // The entry must have an effect when this is called: m_pEffect is null while the owner is hidden
  // or too far from the camera. The reference belongs to that effect, so it has to be fetched
  // again after the effect is remade.
  static const TMatrix44& Matrix(AShadowManager::Entry* a_pEntry) { return a_pEntry->m_pEffect->GetModelInstance()->GetMatrix(); }

  std::unique_ptr<collisiontest::TestTerrain> m_pTerrain;
  AParticleEffectManager* m_pEffects = nullptr;
  AShadowManager* m_pShadows = nullptr;
  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  AUnitType* m_pType = nullptr;
  std::vector<TestAnimatedUnit*> m_apUnits;
  TINT32 m_iShadow = -1, m_iCarShadow = -1;
};

}  // namespace

TEST_F(ShadowManager, AnOwnerHasOneShadowSizedWhenMade)
{
  TestAnimatedUnit* pUnit = MakeUnit(TVector4(3, 1, 4, 1));
  AShadowManager::Entry* pEntry = m_pShadows->AddShadow(pUnit, TVector2(2.0f, 1.0f), -1, -0.1f, 0, 0);
  ASSERT_NE(pEntry, nullptr);
  // No flags were asked for, so 0x03 is what a new entry starts with. Bit 0x01 is the one that
  // SetShadowVisible clears in the car test.
  EXPECT_EQ(pEntry->m_uiFlags, 0x03);
  EXPECT_EQ(pEntry->m_pEffect->GetType(), m_iShadow);
  const TMatrix44& rMatrix = Matrix(pEntry);
  // 1.0 - 0.1 = 0.9. The ground would give 1.9, so a new shadow takes the owner's height first and
  // is laid on the ground by a later update.
  EXPECT_FLOAT_EQ(rMatrix.GetTranslation().y, 0.9f) << "the steering position with the offset";
  EXPECT_FLOAT_EQ(rMatrix.AsBasisVector3(0).x, 2.0f);
  EXPECT_FLOAT_EQ(rMatrix.AsBasisVector3(2).z, 1.0f);
  // A second call gives the first entry and changes nothing.
  EXPECT_EQ(m_pShadows->AddShadow(pUnit, 5.0f, 2, 0.0f, 0x40, 1), pEntry);
  // The second call asked for another size, flags and kind, yet the count stays at one, so no
  // effect was made and thrown away on the side.
  EXPECT_EQ(m_pEffects->GetNumEffects(), 1);
  EXPECT_EQ(pEntry->m_vSize.x, 2.0f);
  EXPECT_EQ(m_pShadows->GetNumShadows(), 1);

  // Uniform at creation with 0x20, and still uniform when placed.
  TestAnimatedUnit* pOther = MakeUnit(TVector4(-3, 1, 4, 1));
  AShadowManager::Entry* pUniform = m_pShadows->AddShadow(pOther, TVector2(2.0f, 1.0f), -1, 0.0f, 0x20, 0);
  // The size asked for is 2 by 1; with 0x20 the depth takes the width, so the z axis is 2 long
  // instead of 1.
  EXPECT_FLOAT_EQ(Matrix(pUniform).AsBasisVector3(2).z, 2.0f);
  m_pShadows->Update();
  // Lengths are compared instead of single components, so the check holds whichever way the placed
  // shadow is turned.
  EXPECT_NEAR(Matrix(pUniform).AsBasisVector3(0).Magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(Matrix(pUniform).AsBasisVector3(2).Magnitude(), 2.0f, 1e-5f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShadowManager, ShadowsLieOnTheGroundNearTheCameraAndComeBackAtOnce)
{
  // Standing on the ground: made there, and placed when asked.
  TestAnimatedUnit* pUnit = MakeUnit(TVector4(10, kShadowManagerGround, 0, 1));
  AShadowManager::Entry* pEntry = m_pShadows->AddShadow(pUnit, TVector2(1.25f, 1.25f), -1, -0.1f, 0, 0);
  // Sets 0x80 on the entry, which asks for a new placement even though the owner has not moved.
  // The bit is cleared once the shadow has been placed.
  m_pShadows->InvalidatePositions();
  EXPECT_NE(pEntry->m_uiFlags & 0x80, 0);
  // The shadow manager is not updated by hand here: the effect manager's own update has to lead to
  // the placement that clears 0x80.
  m_pEffects->OnUpdate(0.1f);
  EXPECT_EQ(pEntry->m_uiFlags & 0x80, 0);
  ASSERT_NE(pEntry->m_pEffect, nullptr);
  const TMatrix44& rMatrix = Matrix(pEntry);
  EXPECT_NEAR(rMatrix.GetTranslation().x, 10.0f, 1e-4f);
  EXPECT_NEAR(rMatrix.GetTranslation().y, kShadowManagerGround - 0.1f, 1e-3f) << "on the ground, raised by the offset";
  // The up axis carries the size as its length. Its sign is left open, since a flat shadow may
  // point up or down.
  EXPECT_NEAR(std::fabs(rMatrix.AsBasisVector3(1).y), 1.25f, 1e-4f) << "lying flat";

  // Farther than 30 from the camera: no effect.
  PlaceCamera(TVector4(100, 0, 0, 1), TVector4(0, 0, 1, 1));
  m_pShadows->Update();
  EXPECT_EQ(pEntry->m_pEffect, nullptr);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
  // Back near: a new effect placed at once although the unit stood still.
  PlaceCamera(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1));
  // InvalidatePositions is not called before this update, so making the effect must by itself
  // bring about the placement. Otherwise a still unit's shadow would stay at its starting height.
  m_pShadows->Update();
  ASSERT_NE(pEntry->m_pEffect, nullptr);
  EXPECT_NEAR(Matrix(pEntry).GetTranslation().x, 10.0f, 1e-4f);
  EXPECT_NEAR(Matrix(pEntry).GetTranslation().y, kShadowManagerGround - 0.1f, 1e-3f);

  // Frozen: it stays while the owner moves, but still goes with distance.
  m_pShadows->SetShadowFrozen(pUnit, TTRUE);
  pUnit->MoveTo(TVector4(12, kShadowManagerGround, 0, 1));
  m_pShadows->Update();
  EXPECT_NEAR(Matrix(pEntry).GetTranslation().x, 10.0f, 1e-4f);
  // The owner is now 40 from the camera while the frozen shadow lies at 10. The effect goes, so
  // the distance is measured to the owner and not to the shadow.
  pUnit->MoveTo(TVector4(40, kShadowManagerGround, 0, 1));
  m_pShadows->Update();
  EXPECT_EQ(pEntry->m_pEffect, nullptr);
  m_pShadows->SetShadowFrozen(pUnit, TFALSE);
  pUnit->MoveTo(TVector4(12, kShadowManagerGround, 0, 1));
  m_pShadows->Update();
  EXPECT_NEAR(Matrix(pEntry).GetTranslation().x, 12.0f, 1e-4f);

  // Hidden model: no effect.
  pUnit->m_oInstance.SetVisible(TFALSE);
  m_pShadows->Update();
  EXPECT_EQ(pEntry->m_pEffect, nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShadowManager, ACarShadowShownAgainIsAPlainShadowUntilItIsRemade)
{
  TestAnimatedUnit* pCar = MakeUnit(TVector4(5, 1, 5, 1));
  AShadowManager::Entry* pEntry = m_pShadows->AddShadow(pCar, TVector2(2.0f, 4.0f), -1, 0.0f, 0x40, AShadowManager::KIND_CAR);
  ASSERT_NE(pEntry, nullptr);
  EXPECT_EQ(pEntry->m_pEffect->GetType(), m_iCarShadow);
  m_pShadows->SetShadowVisible(pCar, TFALSE);
  EXPECT_EQ(pEntry->m_pEffect, nullptr);
  EXPECT_EQ(pEntry->m_uiFlags & 0x01, 0);
  // Showing makes the effect at once and with the plain type, whatever the entry's kind. The kind
  // is kept, as the remade effect further down has the car type again.
  m_pShadows->SetShadowVisible(pCar, TTRUE);
  ASSERT_NE(pEntry->m_pEffect, nullptr);
  EXPECT_EQ(pEntry->m_pEffect->GetType(), m_iShadow);
  // Width and depth apart when placed (0x40); a new size at the next place.
  m_pShadows->SetShadowSize(pCar, TVector2(3.0f, 6.0f));
  // The car stands still, so the new size would wait for a placement; invalidating the positions
  // brings that about in the next update.
  m_pShadows->InvalidatePositions();
  m_pShadows->Update();
  EXPECT_NEAR(Matrix(pEntry).AsBasisVector3(0).Magnitude(), 3.0f, 1e-4f);
  EXPECT_NEAR(Matrix(pEntry).AsBasisVector3(2).Magnitude(), 6.0f, 1e-4f);
  // Remade by the update after a distance change: the car's own effect.
  PlaceCamera(TVector4(200, 0, 0, 1), TVector4(0, 0, 1, 1));
  m_pShadows->Update();
  PlaceCamera(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1));
  m_pShadows->Update();
  ASSERT_NE(pEntry->m_pEffect, nullptr);
  EXPECT_EQ(pEntry->m_pEffect->GetType(), m_iCarShadow);
  // An effect ended by the particle system is forgotten, and made again.
  m_pEffects->DestroyEffect(pEntry->m_pEffect);
  EXPECT_EQ(pEntry->m_pEffect, nullptr);
  m_pShadows->Update();
  EXPECT_NE(pEntry->m_pEffect, nullptr);
  // Null and unknown owners are ignored.
  m_pShadows->RemoveShadow(nullptr);
  // The shadow was added for the unit, so the address of its model instance is an owner the
  // manager does not know.
  m_pShadows->SetShadowVisible(&pCar->m_oInstance, TFALSE);
  EXPECT_NE(pEntry->m_pEffect, nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShadowManager, TheTwoHundredAndFiftyFirstShadowIsRefused)
{
  // Held by pointer so that an owner's address stays the same while the vector grows; the manager
  // finds entries by that address.
  std::vector<std::unique_ptr<AModelInstance>> apInstances;
  for (int i = 0; i < AShadowManager::MAX_SHADOWS; i++)
  {
    apInstances.push_back(std::make_unique<AModelInstance>());
    m_pShadows->AddModelShadow(apInstances.back().get(), 1.0f, -1, 0.0f, 0, 0);
  }
  EXPECT_EQ(m_pShadows->GetNumShadows(), 250);
  EXPECT_EQ(m_pShadows->GetNumFree(), 0);
  TestAnimatedUnit* pUnit = MakeUnit(TVector4(0, 1, 5, 1));
  EXPECT_EQ(m_pShadows->AddShadow(pUnit, 1.0f, -1, 0.0f, 0, 0), nullptr);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 250) << "no effect made for it";
  auto oExtra = std::make_unique<AModelInstance>();
  m_pShadows->AddModelShadow(oExtra.get(), 1.0f, -1, 0.0f, 0, 0);
  // The call's result is not looked at here, so the refusal is proved by finding no entry for the
  // owner.
  EXPECT_EQ(m_pShadows->FindEntry(oExtra.get()), nullptr);

  // Removing one owner frees one place, and the unit refused above now gets it.
  m_pShadows->RemoveShadow(apInstances[7].get());
  EXPECT_NE(m_pShadows->AddShadow(pUnit, 1.0f, -1, 0.0f, 0, 0), nullptr);
  // Gives back the entries and ends their effects while the instances are still alive.
  m_pShadows->Reset();
  EXPECT_EQ(m_pShadows->GetNumShadows(), 0);
  EXPECT_EQ(m_pShadows->GetNumFree(), 250);
  EXPECT_EQ(m_pEffects->GetNumEffects(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ShadowManager, WithoutTheEffectTypeNoShadowIsMade)
{
  // Loading again replaces the library that SetUp added the types to, so the "shadow" type is gone
  // by the time AddShadow needs it. No entry may be left behind by the failed call.
  m_pEffects->LoadParticleLibrary("empty");
  TestAnimatedUnit* pUnit = MakeUnit(TVector4(0, 1, 5, 1));
  EXPECT_EQ(m_pShadows->AddShadow(pUnit, 1.0f, -1, 0.0f, 0, 0), nullptr);
  EXPECT_EQ(m_pShadows->GetNumShadows(), 0);
}
