// The network editor's operations on networks written by the fixture
// writer: a corner shared by three areas, the undo history of 64 moves,
// deleting corners, the cost, the goal facings, the drag after 0.2 s and the
// text dump.
#include "Game/UnitMovement/NavTestSupport.h"

#include <cmath>

#include "Cameras/ACamera.h"
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"
#include "Input/TInputDeviceMouse.h"
#include "Plugins/PDebug/crExecutor.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"

using namespace Vorlen;

namespace {

using Item = AInteriorNetworkPlacementState::Item;

// Three areas meeting at (4, 4): two squares below and a five-corner roof.
fixtures::Network ThreeAreas()
{
  // The roof's fifth corner (4, 4) lies on the straight line from (8, 4) to (0, 4). It splits that
  // side in two, so that each half has the same end points as the top edge of one square and can
  // be linked to it.
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, "west"));
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{4, 0}, {4, 4}, {8, 4}, {8, 0}}, "east"));
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 4}, {0, 8}, {8, 8}, {8, 4}, {4, 4}}, "roof"));
  // Linking comes after the last area, since a shared edge can be matched only when both of its
  // areas are in the list.
  fixtures::LinkSharedEdges(oNetwork);
  // Goal 0 stands in the middle of the west square. Several tests below rely on it starting at x =
  // 2.
  oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(2, 2, 0, "bed"));
  return oNetwork;
}

// Makes an editor for each test on top of the navigation fixture, and destroys it before that
// fixture is torn down.
class AInteriorNetworkPlacementStateTest : public navtest::NavTest
{
protected:
  void SetUp() override
  {
    NavTest::SetUp();
    m_pEditor = std::make_unique<AInteriorNetworkPlacementState>();
  }
  void TearDown() override
  {
    m_pEditor.reset();
    NavTest::TearDown();
  }
  // The corners of every area at (x, z).
  int CountCornersAt(AInteriorNetwork* a_pNetwork, float a_fX, float a_fZ) const
  {
    // A corner shared by several areas is stored once in each, so it counts once per area: (4, 4)
    // gives 3 in the three-area network.
    int iCount = 0;
    for (int a = 0; a < a_pNetwork->GetNumAreas(); a++)
      for (int c = 0; c < a_pNetwork->GetNode(a)->GetNumCorners(); c++)
      {
        const AInteriorAreaEdge& rCorner = a_pNetwork->GetNode(a)->GetEdge(c);
        // The exact comparison works because the tests use small whole coordinates, which a float
        // holds without rounding.
        if (rCorner.m_fX == a_fX && rCorner.m_fZ == a_fZ) iCount++;
      }
    return iCount;
  }

  std::unique_ptr<AInteriorNetworkPlacementState> m_pEditor;
};

}  // namespace

TEST_F(AInteriorNetworkPlacementStateTest, ACornerSharedByThreeAreasMovesInAllThree)
{
  AInteriorNetwork* pNetwork = Load("three", ThreeAreas());
  m_pEditor->EditNetwork(pNetwork);
  EXPECT_EQ(CountCornersAt(pNetwork, 4, 4), 3);
  // Corner 2 of area 0 is (4, 4). Naming it through the west square alone must also carry the
  // copies in the other two areas along, or the shared edges would come apart.
  m_pEditor->MoveItem(Item::Corner(0, 2), 5.0f, 5.0f, TTRUE);
  EXPECT_EQ(CountCornersAt(pNetwork, 4, 4), 0);
  EXPECT_EQ(CountCornersAt(pNetwork, 5, 5), 3);
  const AInteriorArea* pWest = pNetwork->GetNode(0);
  EXPECT_FLOAT_EQ(pWest->m_fMaxX, 5.0f) << "the bounds follow";
  EXPECT_FLOAT_EQ(pWest->m_fMaxZ, 5.0f);
  // The west square's edge from (0, 4) to (5, 5) has a new inward normal.
  const AInteriorAreaEdge& rEdge = pWest->GetEdge(1);
  // The edge runs along (5, 1), so a normal at right angles to it has a dot product of 0 with that
  // direction. The next check is that its length is still 1.
  EXPECT_NEAR(rEdge.m_fNormalX * 5.0f + rEdge.m_fNormalZ * 1.0f, 0.0f, 1e-5f);
  EXPECT_NEAR(rEdge.m_fNormalX * rEdge.m_fNormalX + rEdge.m_fNormalZ * rEdge.m_fNormalZ, 1.0f, 1e-5f);
  // Three corners moved but there is one record, so a single Undo brings back all three.
  ASSERT_EQ(m_pEditor->GetNumUndo(), 1);
  m_pEditor->Undo();
  EXPECT_EQ(CountCornersAt(pNetwork, 4, 4), 3);
  m_pEditor->Redo();
  EXPECT_EQ(CountCornersAt(pNetwork, 5, 5), 3);
}

TEST_F(AInteriorNetworkPlacementStateTest, TheHistoryKeepsTheLast64Moves)
{
  AInteriorNetwork* pNetwork = Load("three", ThreeAreas());
  m_pEditor->EditNetwork(pNetwork);
  // The goal goes from 2.00 to 2.01, then on in steps of 0.01 to 2.65. That is 65 moves for 64
  // places, so the record that starts at 2.00 is pushed out.
  for (int i = 0; i < 65; i++) m_pEditor->MoveItem(Item::Goal(0), 2.0f + 0.01f * float(i + 1), 2.0f, TTRUE);
  ASSERT_EQ(m_pEditor->GetNumUndo(), 64);
  EXPECT_FLOAT_EQ(m_pEditor->GetUndo(0).m_vFrom.x, 2.01f) << "the first move went";
  // Six calls more than there are records: the surplus ones do nothing. The goal stops at 2.01,
  // because the move that would lead back to 2.00 is no longer kept.
  for (int i = 0; i < 70; i++) m_pEditor->Undo();
  EXPECT_FLOAT_EQ(pNetwork->GetGoalRecord(0)->m_fX, 2.01f);
  // One redone move leaves 1 applied and 63 undone. The new move drops those 63 and adds itself,
  // which gives 2.
  m_pEditor->Redo();
  m_pEditor->MoveItem(Item::Goal(0), 3.0f, 3.0f, TTRUE);
  EXPECT_EQ(m_pEditor->GetNumUndo(), 2) << "a new move drops the undone ones";
  EXPECT_EQ(m_pEditor->GetRedoDepth(), 0);
}

TEST_F(AInteriorNetworkPlacementStateTest, DeletingSparesThreeCornerAreasAndWallsTheMergedEdge)
{
  // The square and the wedge share the edge from (4, 0) to (4, 4). The square has one corner to
  // spare and the wedge has none.
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, "square"));
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{4, 0}, {4, 4}, {8, 0}}, "wedge"));
  fixtures::LinkSharedEdges(oNetwork);
  AInteriorNetwork* pNetwork = Load("pair", oNetwork);
  m_pEditor->EditNetwork(pNetwork);
  // This move is here to put something into the history, so that the deletion can be seen to empty
  // it.
  m_pEditor->MoveItem(Item::Corner(0, 0), -1.0f, 0.0f, TTRUE);
  ASSERT_EQ(m_pEditor->GetNumUndo(), 1);
  // Selecting takes two steps: the hover names the item, and pressing button 0 makes it the
  // selection.
  m_pEditor->SetHover(Item::Corner(0, 2));
  m_pEditor->OnButtonDown(0);
  ASSERT_EQ(m_pEditor->GetSelection(), Item::Corner(0, 2));
  // The corner (4, 4) belongs to both areas, but each area is judged for itself: the square goes
  // from 4 corners to 3, and the wedge stays at 3.
  m_pEditor->DeleteSelectedCorner();
  EXPECT_EQ(pNetwork->GetNode(0)->GetNumCorners(), 3);
  EXPECT_EQ(pNetwork->GetNode(1)->GetNumCorners(), 3) << "a triangle keeps its corner";
  // The edge (0, 4) to (4, 4) was a wall, (4, 4) to (4, 0) a portal: the merged edge is a wall.
  EXPECT_EQ(pNetwork->GetNode(0)->GetEdge(1).m_iNeighbour, -1);
  EXPECT_EQ(m_pEditor->GetSelection(), Item());
  EXPECT_EQ(m_pEditor->GetNumUndo(), 0) << "the history is emptied";
  // Only triangles now: nothing more is deleted and the selection stays.
  m_pEditor->SetHover(Item::Corner(1, 0));
  // The wedge's corner 0 is (4, 0), which the square has too. Both areas are at three corners by
  // now, so neither can give it up.
  m_pEditor->OnButtonDown(0);
  m_pEditor->OnButtonUp(0);
  m_pEditor->DeleteSelectedCorner();
  EXPECT_EQ(m_pEditor->GetSelection(), Item::Corner(1, 0));
}

TEST_F(AInteriorNetworkPlacementStateTest, CostStopsAtZeroAndFacingsCycle)
{
  AInteriorNetwork* pNetwork = Load("three", ThreeAreas());
  m_pEditor->EditNetwork(pNetwork);
  // An empty item with an area number means that the pointer is over the area itself, so the press
  // selects area 1.
  m_pEditor->SetHover(Item(), 1);
  m_pEditor->OnButtonDown(0);
  ASSERT_EQ(m_pEditor->GetSelectedArea(), 1);
  // The step comes as text and the first argument gives its sign: 1.0 + 2.5 = 3.5.
  m_pEditor->ChangeCost(+1, "2.5");
  EXPECT_FLOAT_EQ(pNetwork->GetNode(1)->GetCostFactor(), 3.5f);
  m_pEditor->ChangeCost(+1, "0");
  EXPECT_FLOAT_EQ(pNetwork->GetNode(1)->GetCostFactor(), 3.5f) << "a step of 0";
  // The steps of 2 go from 3.5 to 1.5, then to 0 instead of -0.5, and the third one stays at 0.
  for (int i = 0; i < 3; i++) m_pEditor->ChangeCost(-1, "2");
  EXPECT_FLOAT_EQ(pNetwork->GetNode(1)->GetCostFactor(), 0.0f);

  // The rows are +x, +z, -x and -z, numbered from 0. A tie such as (0.7, 0.7) goes to the lower
  // row, and (-0.5, 0.6) goes to +z because 0.6 is the larger part.
  const std::tuple<float, float, int> aCases[] = {{0.7f, 0.7f, 0}, {1, 0, 0}, {0, 1, 1}, {-1, 0, 2}, {0, -1, 3}, {-0.5f, 0.6f, 1}};
  for (const auto& [fX, fZ, iRow] : aCases) EXPECT_EQ(AInteriorNetworkPlacementState::GetNearestFacing(fX, fZ), iRow) << fX << " " << fZ;
  AInteriorGoal* pGoal = pNetwork->GetGoalRecord(0);
  // This diagonal facing counts as row 0, so one cycle leads to row 1, which is (0, 1) in x and z.
  // The odd y value shows whether the cycle touches the height.
  pGoal->m_vFacing = TVector4(0.7f, 0.25f, 0.7f, 0.0f);
  m_pEditor->SetHover(Item::Goal(0));
  m_pEditor->OnButtonDown(0);
  m_pEditor->CycleGoalFacing();
  EXPECT_EQ(pGoal->m_vFacing.x, 0.0f);
  EXPECT_EQ(pGoal->m_vFacing.z, 1.0f);
  EXPECT_EQ(pGoal->m_vFacing.y, 0.25f) << "y is kept";
}

TEST_F(AInteriorNetworkPlacementStateTest, ADragStartsOnTheFirstHeldEventAfterTwoTenthsOfASecond)
{
  AInteriorNetwork* pNetwork = Load("three", ThreeAreas());
  m_pEditor->EditNetwork(pNetwork);
  m_pEditor->SetHover(Item::Goal(0));
  m_pEditor->OnButtonDown(0);
  const TVector4 vGround(3.0f, 0.0f, 1.0f, 1.0f);
  // Four updates of 0.05 s reach the limit of 0.2 s without passing it. The time has to be greater
  // than the limit, so a drag must not have started yet.
  for (int i = 0; i < 4; i++)
  {
    m_pEditor->OnUpdate(0.05f);
    m_pEditor->OnButtonHeld(0, &vGround);
  }
  EXPECT_EQ(m_pEditor->GetMode(), AInteriorNetworkPlacementState::MODE_SELECT) << "held exactly 0.2 s";
  // At 0.21 s the next held event switches to dragging. The held event after that is sent so that
  // the goal has been carried to the ground point when it is checked.
  m_pEditor->OnUpdate(0.01f);
  m_pEditor->OnButtonHeld(0, &vGround);
  EXPECT_EQ(m_pEditor->GetMode(), AInteriorNetworkPlacementState::MODE_DRAG);
  m_pEditor->OnButtonHeld(0, &vGround);
  EXPECT_FLOAT_EQ(pNetwork->GetGoalRecord(0)->m_fX, 3.0f);
  EXPECT_EQ(m_pEditor->GetNumUndo(), 0) << "moves while dragging are not recorded";
  // Letting go turns the whole drag into one record, from the place where the goal was picked up
  // (2) to where it was dropped (3), so one Undo takes it all back.
  m_pEditor->OnButtonUp(0);
  EXPECT_EQ(m_pEditor->GetMode(), AInteriorNetworkPlacementState::MODE_SELECT);
  ASSERT_EQ(m_pEditor->GetNumUndo(), 1);
  EXPECT_FLOAT_EQ(m_pEditor->GetUndo(0).m_vFrom.x, 2.0f);
  EXPECT_FLOAT_EQ(m_pEditor->GetUndo(0).m_vTo.x, 3.0f);
}

TEST_F(AInteriorNetworkPlacementStateTest, TheDumpOfASmallNetwork)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}}, "hall"));
  // The cost and the flags are set so that the dump has something to show in those fields.
  oNetwork.oAreas.back().fCostFactor = 2.0f;
  oNetwork.oAreas.back().uiFlags = 0x21;
  oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(1, 2, 0, "bed"));
  AInteriorNetwork* pNetwork = Load("small", oNetwork);
  m_pEditor->EditNetwork(pNetwork);
  // The save path is static and so outlives this editor. It is emptied here to start from a known
  // value, and again after saving so that later tests do not inherit it.
  AInteriorNetworkPlacementState::SetSavePath("");
  EXPECT_FALSE(m_pEditor->Save());
  AInteriorNetworkPlacementState::SetSavePath("dump.txt");
  ASSERT_TRUE(m_pEditor->Save());
  AInteriorNetworkPlacementState::SetSavePath("");
  // The whole text is compared, so a change of order, spacing or the three decimals fails the
  // test. A neighbour of -1 marks an edge that leads to no other area.
  EXPECT_EQ(testsupport::TTempFolder::ReadFile("dump.txt"),
            "; Quelbrook interior network editor dump\n"
            "network \"small\" areas 1 goals 1 special 0\n"
            "area 0 \"hall\" flags 0x21 height 0.000 cost 2.000 corners 3\n"
            "  corner 0.000 0.000 neighbour -1\n"
            "  corner 0.000 4.000 neighbour -1\n"
            "  corner 4.000 4.000 neighbour -1\n"
            "goal 0 \"bed\" position 1.000 2.000 facing 1.000 0.000 area 0\n");
}

// The console variable's text is read at Save: a text set in the console
// calls no change callback.
TEST_F(AInteriorNetworkPlacementStateTest, SaveWritesToTheConsoleVariablesPath)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}}, "hall"));
  m_pEditor->EditNetwork(Load("small", oNetwork));
  // The executor may already be running. The test remembers whether it was the one to start it,
  // and shuts it down at the end only in that case.
  const bool bStarted = !crExecutor_IsInitialised();
  crExecutor_Initialise();
  crCVar oPath{};
  ASSERT_TRUE(crCVar_Create(&oPath, "editor.network_save_path", "", 0, CR_CVAR_STRING, "", nullptr, nullptr, 0));
  EXPECT_FALSE(m_pEditor->Save()) << "an empty path writes nothing";
  ASSERT_TRUE(crExecutor_ExecuteLine("set editor.network_save_path console_dump.txt"));
  EXPECT_TRUE(m_pEditor->Save());
  // The variable is a local, so it is taken out of the console before it goes out of scope, and
  // before the executor may be shut down.
  crCVar_Destroy(&oPath);
  if (bStarted) crExecutor_Shutdown();
  // The header line is 40 characters long, and compare returns 0 when those characters match.
  EXPECT_EQ(testsupport::TTempFolder::ReadFile("console_dump.txt").compare(0, 40, "; Quelbrook interior network editor dump"), 0);
}

TEST_F(AInteriorNetworkPlacementStateTest, TurningClampsThePitchAndTheWheelMovesOneUnit)
{
  ACamera oCamera;
  m_pEditor->SetCamera(&oCamera);
  // A turn of 3.0 goes far past the limit and -10.0 past the opposite one. The forward vector has
  // length 1, so the arcsine of its y is the pitch.
  m_pEditor->TurnCamera(0.3f, 3.0f);
  EXPECT_NEAR(std::asin(m_pEditor->GetForward().y), AInteriorNetworkPlacementState::MAX_PITCH, 1e-4f);
  m_pEditor->TurnCamera(0.0f, -10.0f);
  EXPECT_NEAR(std::asin(m_pEditor->GetForward().y), -AInteriorNetworkPlacementState::MAX_PITCH, 1e-4f);
  EXPECT_NEAR(m_pEditor->GetForward().Magnitude(), 1.0f, 1e-5f);

  TBOOL bStop = TFALSE;
  const TVector4 vStart = oCamera.GetPosition();
  const TInputInterface::InputEvent oWheelUp(TNULL, TInputDeviceMouse::BUTTON_WHEEL_FORWARD, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oWheelDown(TNULL, TInputDeviceMouse::BUTTON_WHEEL_BACKWARD, TInputInterface::EVENT_TYPE_DOWN);
  // Each wheel step moves the camera by one world up vector: two steps up and one down leave it
  // one above the start. Comparing against sm_vWorldUp.y keeps the test independent of which way y
  // points.
  m_pEditor->ProcessCommand(AInputCommand_Up, &oWheelUp, bStop);
  m_pEditor->ProcessCommand(AInputCommand_Up, &oWheelUp, bStop);
  EXPECT_FLOAT_EQ(oCamera.GetPosition().y, vStart.y + 2.0f * ACamera::sm_vWorldUp.y);
  m_pEditor->ProcessCommand(AInputCommand_Down, &oWheelDown, bStop);
  EXPECT_FLOAT_EQ(oCamera.GetPosition().y, vStart.y + ACamera::sm_vWorldUp.y);
  EXPECT_EQ(m_pEditor->GetMoveFlags(), 0u) << "a wheel step sets no bit";

  // A key sets its bit and its release clears it; a bit whose device does
  // not hold the key any more is dropped by the flight.
  const TInputInterface::InputEvent oPress(TNULL, 0x20011, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRelease(TNULL, 0x20011, TInputInterface::EVENT_TYPE_UP);
  // Both presses use the same event, so the command decides which bit is set. The release sent
  // with Forward clears that bit alone.
  m_pEditor->ProcessCommand(AInputCommand_Forward, &oPress, bStop);
  m_pEditor->ProcessCommand(AInputCommand_LookLeft, &oPress, bStop);
  EXPECT_EQ(m_pEditor->GetMoveFlags(), AInteriorNetworkPlacementState::MOVE_FORWARD | AInteriorNetworkPlacementState::MOVE_LOOK_LEFT);
  m_pEditor->ProcessCommand(AInputCommand_Forward, &oRelease, bStop);
  EXPECT_EQ(m_pEditor->GetMoveFlags(), AInteriorNetworkPlacementState::MOVE_LOOK_LEFT);
  // The events were made without a device, so nothing holds the key down and the flight clears the
  // bit that is left.
  m_pEditor->FlyCamera(0.1f);
  EXPECT_EQ(m_pEditor->GetMoveFlags(), 0u);

  EXPECT_TRUE(m_pEditor->ProcessCommand(AInputCommand_Quit, &oPress, bStop));
  EXPECT_TRUE(m_pEditor->IsQuitting());
}

TEST_F(AInteriorNetworkPlacementStateTest, TheRayPicksTheNearestCubeElseTheGroundPicksWithin03)
{
  AInteriorNetwork* pNetwork = Load("three", ThreeAreas());
  m_pEditor->EditNetwork(pNetwork);
  ACamera oCamera;
  m_pEditor->SetCamera(&oCamera);
  // The height at which a corner is drawn and picked is asked of the editor, so the ray can start
  // 10 units before it whatever that height is.
  const float fCornerY = m_pEditor->GetItemPosition(Item::Corner(0, 2)).y;
  // Down is +y here, which is why the rays start at a smaller y than the cube they are meant to
  // hit.
  const TVector4 vDown(0.0f, 1.0f, 0.0f, 0.0f);
  // Straight down onto (4, 4): the first area's corner wins the shared place.
  m_pEditor->UpdateHover(TVector4(4.05f, fCornerY - 10.0f, 3.95f, 1.0f), vDown, TNULL);
  EXPECT_EQ(m_pEditor->GetHover(), Item::Corner(0, 2));
  const TVector4 vGoal = m_pEditor->GetItemPosition(Item::Goal(0));
  m_pEditor->UpdateHover(TVector4(vGoal.x + 0.2f, vGoal.y - 10.0f, vGoal.z, 1.0f), vDown, TNULL);
  EXPECT_EQ(m_pEditor->GetHover(), Item::Goal(0)) << "a goal's cube is 0.24 wide each way";

  // A ray that misses: the ground point picks a corner within 0.3, else
  // the area under it.
  const TVector4 vMiss(0.0f, -1.0f, 0.0f, 0.0f);
  // At (4.2, 4.2) the corner is about 0.28 away and is picked. At (4.25, 4.25) it is about 0.35
  // away and the roof is taken instead, although each axis differs by only 0.25: the limit is on
  // the distance, not on each axis.
  const struct
  {
    float fX, fZ;
    Item oHover;
    // An area of -1 stands both for a hit on an item, which leaves the area unset, and for a point
    // outside the network.
    int iArea;
  } aCases[] = {{4.2f, 4.2f, Item::Corner(0, 2), -1}, {4.25f, 4.25f, Item(), 2}, {6.0f, 2.0f, Item(), 1}, {20.0f, 20.0f, Item(), -1}};
  for (const auto& rCase : aCases)
  {
    const TVector4 vGround(rCase.fX, 0.0f, rCase.fZ, 1.0f);
    m_pEditor->UpdateHover(TVector4(rCase.fX, 0.0f, rCase.fZ, 1.0f), vMiss, &vGround);
    EXPECT_EQ(m_pEditor->GetHover(), rCase.oHover) << rCase.fX << ", " << rCase.fZ;
    EXPECT_EQ(m_pEditor->GetHoverArea(), rCase.iArea) << rCase.fX << ", " << rCase.fZ;
  }

  // Areas whose centre lies outside the square of 40 round the camera are
  // not picked by the ray.
  oCamera.SetPosition(TVector4(100.0f, 0.0f, 0.0f, 1.0f));
  // The same ray picked the corner a moment ago. The areas' centres are now more than 90 units
  // from the camera in x, far outside the 20 allowed to each side.
  m_pEditor->UpdateHover(TVector4(4.05f, fCornerY - 10.0f, 3.95f, 1.0f), vDown, TNULL);
  EXPECT_EQ(m_pEditor->GetHover(), Item());
}

TEST_F(AInteriorNetworkPlacementStateTest, TheSlabTestOfTheRayAgainstACube)
{
  // With a half size of 0.5 the cube covers z from 4.5 to 5.5, so a ray from the origin along z
  // enters it at 4.5.
  const TVector4 vCentre(0.0f, 0.0f, 5.0f, 1.0f);
  float fBest = 100.0f;
  EXPECT_TRUE(AInteriorNetworkPlacementState::RayHitsCube(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0), vCentre, 0.5f, fBest));
  EXPECT_FLOAT_EQ(fBest, 4.5f);
  // The last argument is read as well as written: a hit counts only if it is nearer than the best
  // so far, and 4.5 is not below 4.0.
  fBest = 4.0f;
  EXPECT_FALSE(AInteriorNetworkPlacementState::RayHitsCube(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0), vCentre, 0.5f, fBest)) << "not nearer than best";
  fBest = 100.0f;
  // The ray has no x direction, so x stays at 0.6, outside the cube's range of -0.5 to 0.5,
  // however far it goes.
  EXPECT_FALSE(AInteriorNetworkPlacementState::RayHitsCube(TVector4(0.6f, 0, 0, 1), TVector4(0, 0, 1, 0), vCentre, 0.5f, fBest)) << "parallel, outside";
  // From z = 10 the cube lies between -5.5 and -4.5 along the ray. Its exit is behind the origin
  // too, which makes it a miss.
  EXPECT_FALSE(AInteriorNetworkPlacementState::RayHitsCube(TVector4(0, 0, 10, 1), TVector4(0, 0, 1, 0), vCentre, 0.5f, fBest)) << "behind the origin";
  // Starting inside reports the entry behind the origin.
  EXPECT_TRUE(AInteriorNetworkPlacementState::RayHitsCube(TVector4(0, 0, 5, 1), TVector4(0, 0, 1, 0), vCentre, 0.5f, fBest));
  // From the centre the ray enters at -0.5 and leaves at 0.5. The exit lies ahead, so it is a hit,
  // and the negative entry is what gets stored.
  EXPECT_FLOAT_EQ(fBest, -0.5f);
}

TEST_F(AInteriorNetworkPlacementStateTest, TheGridSnapKeepsTheHeightWithoutGroundNearby)
{
  // With a grid of 4, x = 5.1 is 1.275 steps and rounds to 4, while z = 6.7 is 1.675 steps and
  // rounds to 8. No network is being edited, so there is no ground to take a height from.
  m_pEditor->SetGridSnap(TTRUE, 4.0f);
  TVector4 vPoint(5.1f, -3.0f, 6.7f, 1.0f);
  m_pEditor->SnapToGrid(vPoint);
  EXPECT_FLOAT_EQ(vPoint.x, 4.0f);
  EXPECT_FLOAT_EQ(vPoint.z, 8.0f);
  EXPECT_FLOAT_EQ(vPoint.y, -3.0f);
}
