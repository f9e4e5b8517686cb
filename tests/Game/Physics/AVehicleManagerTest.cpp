// The vehicle manager: its clock, registration lists, pools and contact
// pool, and the step's body-body contacts, integration and events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Game/Physics/VehicleTestSupport.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace vehicletest;

namespace {

// Exercises the vehicle manager through its static calls and real simulation steps. Tests either
// call it directly or hand bodies to the fixture, run Steps, and then read positions, velocities
// and contacts from the bodies or from an event handler. The body and vehicle lists, the object
// pools and the contact pool are shared by the whole process, so what a test registers has to be
// taken out again before the next one. Bodies are paired in the order they were added, which
// decides who is "first" in a contact. World y grows downwards, so a smaller y is higher up.
const TVector4 kVehicleManagerZero(0.0f, 0.0f, 0.0f, 0.0f);

// Every contact it is told about.
class RecordingHandler : public ARigidBodyEventHandler
{
public:
  // Contacts are copied by value because the records belong to whoever made them; the copies can
  // still be read after the step.
  void OnWorldContact(ARigidBodyContact* a_pContact) override { m_aWorld.push_back(*a_pContact); }
  void OnBodyContact(ARigidBodyContact* a_pContact) override { m_aBody.push_back(*a_pContact); }

  std::vector<ARigidBodyContact> m_aWorld;
  std::vector<ARigidBodyContact> m_aBody;
};

class VehicleManager : public VehicleWorld
{
protected:
  // The bodies leave the manager's static list while they are still alive; their owning pointers
  // are destroyed only later, with the fixture. Otherwise the list would keep dangling pointers
  // into the next test.
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    for (auto& rpBody : m_apBodies) AVehicleManager::RemoveBody(rpBody.get());
    VehicleWorld::TearDown();
  }
  // Takes ownership and returns a raw pointer, which stays valid when the vector grows because
  // only the unique_ptr moves, not the body.
  ARigidBody* Add(std::unique_ptr<ARigidBody> a_pBody)
  {
    AVehicleManager::AddBody(a_pBody.get());
    m_apBodies.push_back(std::move(a_pBody));
    return m_apBodies.back().get();
  }

  std::vector<std::unique_ptr<ARigidBody>> m_apBodies;
};

}  // namespace

TEST_F(VehicleManager, AFrameOfFourHundredthsRunsTwoStepsAndCarriesTheRest)
{
  m_pManager->SetAccumulator(0.0f);
  // The step counter is static and keeps counting across tests, so only the difference means
  // anything.
  const TUINT32 uiSteps = AVehicleManager::GetNumSteps();
  m_pManager->OnUpdate(0.04f);
  EXPECT_EQ(AVehicleManager::GetNumSteps() - uiSteps, 2u);
  // 0.04 s holds two whole steps of 1/60 s (0.0333 s); the remaining 0.0067 s waits for the next
  // frame.
  EXPECT_NEAR(m_pManager->GetAccumulator(), 0.04f - 2.0f * 0.016666668f, 1e-6f);
  EXPECT_NEAR(m_pManager->GetAccumulator(), 0.0067f, 1e-4f);
}

TEST_F(VehicleManager, RegistrationKeepsOrderAndEightEntries)
{
  std::vector<std::unique_ptr<ARigidBody>> apBodies;
  for (int i = 0; i < 9; i++) apBodies.push_back(std::make_unique<ARigidBody>());
  for (int i = 0; i < 9; i++) AVehicleManager::AddBody(apBodies[i].get());
  // The ninth body trips the capacity assertion once and is left out; the eight before it stay.
  EXPECT_EQ(AVehicleManager::ms_oBodies.Size(), 8);
  EXPECT_EQ(Asserts().Count(), 1);
  EXPECT_TRUE(Asserts().Saw("m_iNumElements < CAPACITY"));
  Asserts().Clear();

  AVehicleManager::RemoveBody(apBodies[2].get());
  AVehicleManager::RemoveBody(apBodies[8].get());  // never listed
  ASSERT_EQ(AVehicleManager::ms_oBodies.Size(), 7);
  // Removal closes the gap without reordering: body 3 moves down to index 2 and body 7 to index 6.
  // Removing body 8, which was never listed, changes nothing.
  EXPECT_EQ(AVehicleManager::ms_oBodies[1], apBodies[1].get());
  EXPECT_EQ(AVehicleManager::ms_oBodies[2], apBodies[3].get());
  EXPECT_EQ(AVehicleManager::ms_oBodies[6], apBodies[7].get());
  for (auto& rpBody : apBodies) AVehicleManager::RemoveBody(rpBody.get());
  EXPECT_EQ(AVehicleManager::ms_oBodies.Size(), 0);
}

TEST_F(VehicleManager, ThePoolsHoldEightOfEach)
{
  std::vector<APhysicsBike*> apBikes;
  while (APhysicsBike* pBike = AVehicleManager::CreateBike()) apBikes.push_back(pBike);
  EXPECT_EQ(apBikes.size(), 8u);
  // The loop above ends on the ninth request, which both asserts and returns null.
  EXPECT_TRUE(Asserts().Saw("TTRUE == T2GenericObjectPool::CanAllocate( ObjectSize )"));
  EXPECT_EQ(AVehicleManager::GetNumFreeBikes(), 0);
  for (APhysicsBike* pBike : apBikes) AVehicleManager::DestroyBike(pBike);
  EXPECT_EQ(AVehicleManager::GetNumFreeBikes(), 8);

  std::vector<APhysicsCar*> apCars;
  while (APhysicsCar* pCar = AVehicleManager::CreateCar()) apCars.push_back(pCar);
  EXPECT_EQ(apCars.size(), 8u);
  for (APhysicsCar* pCar : apCars) AVehicleManager::DestroyCar(pCar);
  EXPECT_EQ(AVehicleManager::GetNumFreeCars(), 8);

  // Something not of the pool is refused.
  Asserts().Clear();
  // Allocated on the heap, so its address lies outside the pool. DestroyBike asserts and does not
  // free it, which leaves the delete to the test.
  APhysicsBike* pStray = new APhysicsBike;
  AVehicleManager::DestroyBike(pStray);
  EXPECT_TRUE(Asserts().Saw("TTRUE == IsAddressInPool( a_pObject )"));
  delete pStray;
  Asserts().Clear();
}

TEST_F(VehicleManager, ADestroyedVehicleLeavesTheLists)
{
  APhysicsBike* pBike = Bike(TVector4(0.0f, 1.95f, 0.0f, 1.0f));
  ASSERT_EQ(AVehicleManager::ms_oVehicles.Size(), 1);
  ASSERT_EQ(AVehicleManager::ms_oBodies.Size(), 1);
  EXPECT_EQ(AVehicleManager::ms_oBodies[0], &pBike->GetRigidBody());
  // Initialised again: listed once.
  pBike->Init(BikeSetup(), BikeChassis(), BikeWheel(true), BikeWheel(false));
  EXPECT_EQ(AVehicleManager::ms_oBodies.Size(), 1);
  AVehicleManager::DestroyBike(pBike);
  // The bike has already gone back to the pool, so the fixture must not hold on to its pointer.
  m_apBikes.clear();
  EXPECT_EQ(AVehicleManager::ms_oVehicles.Size(), 0);
  EXPECT_EQ(AVehicleManager::ms_oBodies.Size(), 0);
  // A step over the emptied lists must not reach the destroyed bike.
  Steps(1);
}

TEST_F(VehicleManager, TheContactPoolGivesThirtyTwoRecordsAStep)
{
  std::vector<ARigidBodyContact*> apContacts;
  for (int i = 0; i < 32; i++)
  {
    ARigidBodyContact* pContact = AVehicleManager::AllocContact();
    ASSERT_NE(pContact, nullptr);
    EXPECT_EQ(pContact->m_vNormal.y, -1.0f);
    EXPECT_EQ(pContact->m_iSurfaceKind, -1);
    // A different value in each record shows up any record handed out twice: the first must still
    // read 1 and the last 32 at the end.
    pContact->m_fMagnitude = float(i + 1);
    apContacts.push_back(pContact);
  }
  EXPECT_EQ(AVehicleManager::AllocContact(), nullptr);
  for (int i = 0; i < 32; i++) EXPECT_EQ(apContacts[i]->m_fMagnitude, float(i + 1));

  // With the pool used up a world hit still answers, unrecorded.
  ARigidBody* pBody = Add(BoxBody(TVector4(0.0f, -20.0f, 0.0f, 1.0f)));
  // Positive y is downwards, so the body is moving into the ground. The 0.1 depth lifts it from
  // -20 to -20.1.
  pBody->SetLinearVelocity(TVector4(0.0f, 3.0f, 0.0f, 0.0f));
  AVehicleRayCast oHit;
  oHit.m_vPoint = pBody->GetCentreOfMass();
  oHit.m_fDepth = 0.1f;
  oHit.m_fTimeOfImpact = 1.0f;
  AVehicleManager::AddWorldContact(pBody, &oHit, 0.0f);
  EXPECT_EQ(pBody->GetNumContacts(), 0);
  EXPECT_GT(oHit.m_fImpulse, 0.0f);
  EXPECT_FLOAT_EQ(pBody->GetPosition().y, -20.1f) << "pushed out all the same";
}

TEST_F(VehicleManager, OverlappingEqualBoxesAreEachMovedHalfTheWay)
{
  const float d = 0.2f;
  RecordingHandler oHandler;
  ARigidBody* pA = Add(BoxBody(TVector4(0.0f, -20.0f, 0.0f, 1.0f)));
  ARigidBody* pB = Add(BoxBody(TVector4(1.0f - d, -20.0f, 0.0f, 1.0f)));
  pB->SetEventHandler(&oHandler);
  Steps(1);
  // The correction is the overlap plus a 0.01 gap, shared equally: (0.2 + 0.01) / 2 = 0.105. The
  // boxes end at -0.105 and 0.905, which is 1.01 apart.
  const float fShare = (d + 0.01f) / 2.0f;
  EXPECT_NEAR(pA->GetPosition().x, -fShare, 1e-5f);
  EXPECT_NEAR(pB->GetPosition().x, 1.0f - d + fShare, 1e-5f);
  EXPECT_NEAR(pA->GetPosition().y, -20.0f, 1e-6f);
  ASSERT_EQ(oHandler.m_aBody.size(), 1u);
  EXPECT_EQ(oHandler.m_aBody[0].m_pOtherBody, pA);
  EXPECT_EQ(oHandler.m_aBody[0].m_pOtherMaterial, &pA->GetMaterial());
  // The handler sits on the second body, so the contact is told from its side: it is pushed
  // towards +x while the normal points to -x.
  EXPECT_NEAR(oHandler.m_aBody[0].m_vCorrection.x, fShare, 1e-5f);
  EXPECT_NEAR(oHandler.m_aBody[0].m_vNormal.x, -1.0f, 1e-6f) << "towards the first body";

  // Closing in: the impulse parts them.
  pA->SetLinearVelocity(TVector4(2.0f, 0.0f, 0.0f, 0.0f));
  // The first step parted the boxes, so the second is put back to overlap by 0.2 again, this time
  // with the first moving towards it.
  pB->SetPosition(TVector4(pA->GetPosition().x + 1.0f - d, -20.0f, 0.0f, 1.0f), TTRUE);
  Steps(1);
  EXPECT_LT(pA->GetVelocity().x, 1.9f);
  EXPECT_GT(pB->GetVelocity().x, 0.1f);
  EXPECT_NEAR(pA->GetVelocity().x * 10.0f + pB->GetVelocity().x * 10.0f, 20.0f, 1e-3f) << "momentum kept";
}

TEST_F(VehicleManager, EachTouchingPairMakesOnePairOfContacts)
{
  // Four boxes on the corners of a square, each touching all the others.
  ARigidBody* apBoxes[4];
  // Spacing of 0.9 makes the unit boxes overlap by 0.1 along each axis, so the diagonal neighbours
  // touch too. That gives six pairs and twelve contacts, well within the pool of 32.
  for (int i = 0; i < 4; i++) apBoxes[i] = Add(BoxBody(TVector4(0.9f * float(i % 2), -20.0f, 0.9f * float(i / 2), 1.0f)));
  Steps(1);
  for (int i = 0; i < 4; i++)
  {
    ASSERT_EQ(apBoxes[i]->GetNumContacts(), 3) << i;
    std::vector<ARigidBody*> apOthers;
    for (int c = 0; c < 3; c++) apOthers.push_back(apBoxes[i]->GetContact(c)->m_pOtherBody);
    for (int j = 0; j < 4; j++)
    {
      if (j == i) continue;
      // Exactly one contact per neighbour: a pair tested in both orders would count 2.
      EXPECT_EQ(std::count(apOthers.begin(), apOthers.end(), apBoxes[j]), 1) << i << " with " << j;
    }
  }
}

TEST_F(VehicleManager, OnlyAPairWhoseFirstBodyIsABoxIsTested)
{
  auto pSphere = std::make_unique<ARigidBody>();
  pSphere->GetShape().SetSphere(TVector4(0.0f, 0.0f, 0.0f, 0.5f));
  pSphere->SetPosition(TVector4(0.0f, -20.0f, 0.0f, 1.0f), TTRUE);
  // The sphere reaches x = 0.5 and the box starts at 0, so they do overlap. The sphere is added
  // first and thus leads the pair, which is why nothing is found.
  ARigidBody* pFirst = Add(std::move(pSphere));
  ARigidBody* pBox = Add(BoxBody(TVector4(0.5f, -20.0f, 0.0f, 1.0f)));
  Steps(1);
  EXPECT_EQ(pFirst->GetNumContacts(), 0);
  EXPECT_EQ(pBox->GetNumContacts(), 0);
}

TEST_F(VehicleManager, AnInactiveBodyIsNotSteppedButStillReports)
{
  RecordingHandler oHandler;
  ARigidBody* pActive = Add(BoxBody(TVector4(0.0f, -20.0f, 0.0f, 1.0f)));
  ARigidBody* pInactive = Add(BoxBody(TVector4(0.5f, -20.0f, 0.0f, 1.0f)));
  pInactive->SetActive(TFALSE);
  pInactive->SetEventHandler(&oHandler);
  // If it were integrated, this velocity would shift z by about 0.083 in the one step.
  pInactive->SetLinearVelocity(TVector4(0.0f, 0.0f, 5.0f, 0.0f));
  ARigidBodyContact oLeftOver;
  oLeftOver.Reset();
  oLeftOver.m_fMagnitude = 7.0f;
  // The body keeps a pointer to this local record, so the record has to live until the step has
  // reported it.
  pInactive->AddContact(&oLeftOver);
  Steps(1);
  EXPECT_EQ(pActive->GetNumContacts(), 0) << "no body contact with an inactive body";
  EXPECT_EQ(pInactive->GetPosition().z, 0.0f) << "not integrated";
  ASSERT_EQ(oHandler.m_aWorld.size(), 1u);
  EXPECT_EQ(oHandler.m_aWorld[0].m_fMagnitude, 7.0f);
}
