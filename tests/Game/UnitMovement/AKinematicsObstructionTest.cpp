// Kinematics obstructions: the three shapes' intersection tests, the unit
// and interaction obstructions, and the manager's set and pool with their
// limits.
#include <vector>

#include "Game/Units/UnitsTestSupport.h"
#include "UnitMovement/Steering/AKinematicsObstructionInteraction.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"

using namespace Vorlen;
using namespace unitstest;

// A shape set by the test.
class ATestObstruction : public AKinematicsObstruction
{
  TDECLARE_CLASS(ATestObstruction, AKinematicsObstruction)

public:
  const TVector4& GetPosition() override { return m_vPosition; }
  TVector4& GetForward(TVector4& a_rOut) override { return a_rOut = m_vForward; }
  TFLOAT GetRadius() override { return m_fRadius; }
  const TVector2& GetHalfExtents() override { return m_vHalf; }
  TVector4& GetPredictedPosition(TFLOAT a_fTime, TVector4& a_rOut) override
  {
    a_rOut = m_vPosition;
    a_rOut.x += m_vForward.x * a_fTime;
    a_rOut.z += m_vForward.z * a_fTime;
    return a_rOut;
  }
  TINT32 GetShape() override { return m_iShape; }
  TINT32 GetKind() override { return KIND_UNIT; }

  TVector4 m_vPosition = TVector4(0, 0, 0, 1);
  TVector4 m_vForward = TVector4(1, 0, 0, 1);
  TFLOAT m_fRadius = 1.0f;
  TVector2 m_vHalf = TVector2(1.0f, 2.0f);
  TINT32 m_iShape = SHAPE_CIRCLE;
};

TDEFINE_CLASS(ATestObstruction, AKinematicsObstruction, 0, 1)

namespace {

TEST(AKinematicsObstruction, CirclesBoxesAndCapsules)
{
  ATestObstruction oShape;
  TFLOAT fDepth = -1.0f;
  // R = 1.5, d^2 = R^2: touching counts, with no depth.
  EXPECT_TRUE(oShape.Intersects(0.0f, TVector2(1.5f, 0.0f), 0.5f, &fDepth));
  EXPECT_EQ(fDepth, 0.0f);
  EXPECT_TRUE(oShape.Intersects(0.0f, TVector2(0.0f, 1.0f), 0.5f, &fDepth));
  EXPECT_FLOAT_EQ(fDepth, 0.5f);
  EXPECT_FALSE(oShape.Intersects(0.0f, TVector2(1.6f, 0.0f), 0.5f, &fDepth));
  // The circle stands at its predicted place (x moves with time here).
  EXPECT_TRUE(oShape.Intersects(3.0f, TVector2(3.0f, 0.0f), 0.1f, nullptr));

  // Box: facing +x, 1 across (z) and 2 along (x); the widened edge is in.
  oShape.m_iShape = AKinematicsObstruction::SHAPE_BOX;
  fDepth = -1.0f;
  EXPECT_TRUE(oShape.Intersects(0.0f, TVector2(0.0f, 1.5f), 0.5f, &fDepth));
  EXPECT_EQ(fDepth, 0.0f);
  EXPECT_FALSE(oShape.Intersects(0.0f, TVector2(0.0f, 1.6f), 0.5f, nullptr));
  EXPECT_TRUE(oShape.Intersects(0.0f, TVector2(-2.5f, 0.0f), 0.5f, nullptr));
  EXPECT_FALSE(oShape.Intersects(0.0f, TVector2(2.6f, 0.0f), 0.5f, nullptr));
  // Turned to face +z: the sizes turn with it.
  oShape.m_vForward = TVector4(0, 0, 1, 1);
  EXPECT_TRUE(oShape.Intersects(0.0f, TVector2(0.0f, 2.4f), 0.5f, nullptr));
  EXPECT_FALSE(oShape.Intersects(0.0f, TVector2(1.6f, 0.0f), 0.5f, nullptr));

  // Capsule along +x of half length 1 and radius 2 (the half extents).
  oShape.m_iShape = AKinematicsObstruction::SHAPE_CAPSULE;
  oShape.m_vForward = TVector4(1, 0, 0, 1);
  EXPECT_TRUE(oShape.Intersects(0.0f, TVector2(3.0f, 0.0f), 0.5f, &fDepth));
  EXPECT_FLOAT_EQ(fDepth, 0.5f);
  EXPECT_TRUE(oShape.Intersects(0.0f, TVector2(0.5f, 2.25f), 0.5f, &fDepth));
  EXPECT_FLOAT_EQ(fDepth, 0.25f);
  EXPECT_FALSE(oShape.Intersects(0.0f, TVector2(3.6f, 0.0f), 0.5f, nullptr));

  oShape.m_iShape = 8;
  EXPECT_FALSE(oShape.Intersects(0.0f, TVector2(0.0f, 0.0f), 5.0f, nullptr));
}

TEST(AKinematicsObstruction, AnInteractionObstructionIsAFixedCircle)
{
  AKinematicsObstructionInteraction oSpot;
  EXPECT_EQ(oSpot.GetShape(), AKinematicsObstruction::SHAPE_CIRCLE);
  EXPECT_EQ(oSpot.GetKind(), AKinematicsObstruction::KIND_INTERACTION);
  oSpot.SetPosition(TVector4(1, 0, 0, 1));
  oSpot.SetRadius(1.0f);
  TVector4 vOut;
  EXPECT_TRUE(oSpot.GetForward(vOut).IsEqual(TVector4::VEC_POSX));
  EXPECT_TRUE(oSpot.GetVelocity(vOut).IsEqual(TVector4::VEC_POSX));
  // The base's predicted position: the origin, whatever the spot.
  EXPECT_TRUE(oSpot.Intersects(0.0f, TVector2(1.5f, 0.0f), 0.5f, nullptr));
  EXPECT_FALSE(oSpot.Intersects(0.0f, TVector2(2.5f, 0.0f), 0.5f, nullptr));
}

class AKinematicsObstructionManagerTest : public UnitsTest
{
};

TEST_F(AKinematicsObstructionManagerTest, TheSetHoldsEachObstructionOnceAndAFullSetRefuses)
{
  AKinematicsObstructionManager& rManager = *m_pObstructions;
  std::vector<ATestObstruction> aShapes(AKinematicsObstructionManager::MAX_NUM_OBSTRUCTIONS + 1);
  EXPECT_FALSE(rManager.AddObstruction(nullptr));
  EXPECT_TRUE(rManager.AddObstruction(&aShapes[0]));
  EXPECT_TRUE(rManager.AddObstruction(&aShapes[0]));
  EXPECT_EQ(rManager.GetObstructionList().Size(), 1);
  rManager.RemoveObstruction(&aShapes[1]);
  rManager.RemoveObstruction(nullptr);
  EXPECT_EQ(rManager.GetObstructionList().Size(), 1);

  for (int i = 1; i < AKinematicsObstructionManager::MAX_NUM_OBSTRUCTIONS; i++) EXPECT_TRUE(rManager.AddObstruction(&aShapes[i]));
  EXPECT_FALSE(rManager.AddObstruction(&aShapes.back()));
  EXPECT_EQ(rManager.GetObstructionList().Size(), AKinematicsObstructionManager::MAX_NUM_OBSTRUCTIONS);
  EXPECT_TRUE(m_oAsserts.Saw("m_iNumElements < CAPACITY"));
  m_oAsserts.Clear();
  // In the order of adding, kept when one goes.
  rManager.RemoveObstruction(&aShapes[3]);
  EXPECT_EQ(rManager.GetObstructionList()[3], &aShapes[4]);
  EXPECT_TRUE(rManager.AddObstruction(&aShapes.back()));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AKinematicsObstructionManagerTest, ThePoolMakesTwentyObstructionsOfAnyKindThenRefuses)
{
  AKinematicsObstructionManager& rManager = *m_pObstructions;
  std::vector<AKinematicsObstruction*> aMade;
  for (int i = 0; i < AKinematicsObstructionManager::MAX_NUM_POOLED; i++)
  {
    AKinematicsObstruction* pMade = rManager.CreateObstruction(i % 2 ? &TGetClass(AKinematicsObstructionInteraction) : &TGetClass(ATestObstruction));
    ASSERT_NE(pMade, nullptr);
    aMade.push_back(pMade);
  }
  EXPECT_TRUE(aMade[1]->IsExactly(&TGetClass(AKinematicsObstructionInteraction)));
  EXPECT_EQ(rManager.CreateObstruction(&TGetClass(AKinematicsObstructionInteraction)), nullptr);
  EXPECT_TRUE(m_oAsserts.Saw("CanAllocate"));
  m_oAsserts.Clear();

  // Not an obstruction class, or one that cannot be made: nothing.
  EXPECT_EQ(rManager.CreateObstruction(&TGetClass(ATestUnit)), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 1);
  m_oAsserts.Clear();

  // A destroyed obstruction leaves the set and frees its slot.
  EXPECT_TRUE(rManager.AddObstruction(aMade[4]));
  rManager.DestroyObstruction(aMade[4]);
  EXPECT_EQ(rManager.GetObstructionList().Size(), 0);
  AKinematicsObstruction* pAgain = rManager.CreateObstruction(&TGetClass(AKinematicsObstructionInteraction));
  EXPECT_EQ(pAgain, aMade[4]);
  // One from elsewhere is reported and left alone.
  ATestObstruction oOutside;
  rManager.DestroyObstruction(&oOutside);
  EXPECT_TRUE(m_oAsserts.Saw("IsAddressInPool"));
  m_oAsserts.Clear();
  for (int i = 0; i < AKinematicsObstructionManager::MAX_NUM_POOLED; i++) rManager.DestroyObstruction(i == 4 ? pAgain : aMade[size_t(i)]);
  EXPECT_EQ(rManager.GetPool().GetUsedSize(), 0u);
}

TEST_F(AKinematicsObstructionManagerTest, AUnitObstructionFollowsItsUnitsSteer)
{
  WriteUnitTypes({{"cow", RoundTypeNode("cow", 0.75f)}});
  MakeManager();
  AUnit* pCow = Spawn("cow", Point(3, 1, -2));
  TRef<AUnitProxy> oProxy;
  AKinematicsObstructionUnit* pObstruction = new AKinematicsObstructionUnit(pCow->GetProxyRef(oProxy));
  pCow->SetKinematicsObstruction(pObstruction);
  EXPECT_EQ(pObstruction->GetUnit(), pCow);
  EXPECT_TRUE(pObstruction->GetPosition().IsEqual(Point(3, 1, -2)));
  EXPECT_FLOAT_EQ(pObstruction->GetRadius(), 0.75f);
  EXPECT_EQ(pObstruction->GetHalfExtents().x, 1.0f);
  EXPECT_EQ(pObstruction->GetHalfExtents().y, 0.75f);
  EXPECT_EQ(pObstruction->GetShape(), AKinematicsObstruction::SHAPE_CIRCLE);
  EXPECT_EQ(pObstruction->GetKind(), AKinematicsObstruction::KIND_UNIT);
  EXPECT_EQ(pObstruction->GetSpeed(), 0.0f);
  TVector4 vOut;
  EXPECT_TRUE(pObstruction->GetPredictedPosition(1.0f, vOut).IsEqual(Point(3, 1, -2)));
  EXPECT_TRUE(pObstruction->Intersects(0.0f, TVector2(3.0f, -1.0f), 0.25f, nullptr));

  // The pelvis flag: without a model there is no bone, and the steer stays
  // the source; clearing it forgets the bone.
  pCow->SetObstructionFlags(AKinematicsObstructionUnit::FLAG_FOLLOW_PELVIS);
  EXPECT_EQ(pObstruction->GetFlags(), 1);
  EXPECT_EQ(pObstruction->GetBoneIndex(), -1);
  EXPECT_TRUE(pObstruction->GetPosition().IsEqual(Point(3, 1, -2)));
  pObstruction->SetFlags(AKinematicsObstructionUnit::FLAG_FOLLOW_PELVIS, TFALSE);
  EXPECT_EQ(pObstruction->GetFlags(), 0);

  // In the set while the unit lives; the unit's end deletes it and takes it
  // out of the set.
  EXPECT_TRUE(m_pObstructions->AddObstruction(pObstruction));
  m_pUnits->DestroyUnit(pCow);
  EXPECT_EQ(pCow->GetKinematicsObstruction(), nullptr);
  EXPECT_EQ(m_pObstructions->GetObstructionList().Size(), 0);
}

}  // namespace
