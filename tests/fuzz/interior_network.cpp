// Reads interior networks: "Data/Networks/fuzz.kvz" bound by a network from
// its own file (symbol "INetwork"), then the same file opened as the asset
// file, whose "fuzz_INetwork" a second network binds; each network is then
// searched, queried, and walked on by an agent.
#include <algorithm>

#include "ARandom.h"
#include "Assets/AAssetLoader.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "Vorlen/TPString8.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kPath = "Data/Networks/fuzz.kvz";

// Every answer goes into one sum that is handed to Keep at the end, so the calls have a result
// that is used. An empty network passes through too: the area loop does not run and the path
// search starts at 0.
void Exercise(AInteriorNetwork& a_rNetwork)
{
  const TINT32 n = a_rNetwork.GetNumAreas();
  // The loop below runs a path search and several lookups for each area, so the cap of 24 bounds
  // the work on a large network.
  const TINT32 iAreas = std::min<TINT32>(n, 24);
  double dSum = TFLOAT(n + a_rNetwork.GetNumGoals());
  AInteriorNetworkPath oPath;
  for (TINT32 i = 0; i < iAreas; i++)
  {
    const AInteriorArea* pArea = a_rNetwork.GetNode(i);
    TVector4 vCentre;
    pArea->GetCentre(vCentre);
    TVector2 vPoint;
    pArea->GetRandomPoint(vPoint);
    dSum += pArea->ContainsPoint(vCentre) + pArea->ContainsCircle(vPoint, 0.5f, TFALSE) + pArea->GetSpecialHeight();
    AInteriorFunnel oFunnel(vPoint);
    pArea->AvoidCorners(vPoint, pArea->GetCentre2D(), 0.4f, vPoint, &oFunnel);
    dSum += a_rNetwork.FindPath(0, i, oPath) + oPath.GetNumAreas();
    dSum += a_rNetwork.GetAreaIndexAt(vCentre, i) + a_rNetwork.FindNearestFloorArea(vCentre) + a_rNetwork.GetNearestAreaByCentre(vCentre);
  }
  // With 10 areas the goals are 9, 5 and 7, the first being the start itself. With 4 they are 3, 2
  // and 7, the last beyond the network's areas; with none they are -1, 0 and 7.
  const TINT32 aiGoals[] = {n - 1, n / 2, 7};
  TINT32 iReached = -1;
  dSum += a_rNetwork.FindPathToAny(n > 0 ? n - 1 : 0, aiGoals, 3, oPath, iReached);

  for (TINT32 i = 0; i < std::min<TINT32>(a_rNetwork.GetNumGoals(), 24); i++)
  {
    TVector4 vPosition;
    dSum += a_rNetwork.GetGoalRecord(i)->GetPosition(vPosition) + vPosition.x;
    dSum += a_rNetwork.FindGoal(a_rNetwork.GetGoalName(i).GetCString()) != TNULL;
    dSum += a_rNetwork.CountGoalsMatching("o") + a_rNetwork.GetGoalCount(a_rNetwork.GetGoalName(i));
  }
  for (TINT32 i = 0; i < AInteriorNetwork::MAX_NUM_GROUPS; i += 7) a_rNetwork.NotifyGroup(TNULL, i);

  // Only the first element gets MAX_SHUFFLED_AREAS, the others start at zero. The array is one
  // longer than that number, which leaves MAX_SHUFFLED_AREAS elements after the first.
  TINT32 aiOrder[AInteriorNetwork::MAX_SHUFFLED_AREAS + 1] = {AInteriorNetwork::MAX_SHUFFLED_AREAS};
  dSum += a_rNetwork.ShuffleAreas(aiOrder) + a_rNetwork.PickRandomArea(TTRUE);
  TVector4 vOut;
  dSum += a_rNetwork.FindVisibleArea(TVector4(1, 0, 1, 1), 3.0f, TVector4::VEC_POSX, 0.0f, vOut, TTRUE, 6);

  // An agent walks about.
  AInteriorNetworkAgent oAgent;
  oAgent.m_fRadius = 0.4f;
  // This start stands when the network has no area 0; otherwise the centre of that area replaces
  // it.
  TVector4 vStart(1, 0, 1, 1);
  if (const AInteriorArea* pFirst = a_rNetwork.GetNode(0)) pFirst->GetCentre(vStart);
  dSum += a_rNetwork.AttachAgent(oAgent, TNULL, vStart);
  for (int iStep = 0; iStep < 6; iStep++)
  {
    // Steps 0 and 3 ask for a wander and step 4 for a fixed point, so the wander of step 3 gets
    // one update before the new request. Steps 1, 2 and 5 carry on with what was asked before.
    if (iStep % 3 == 0) dSum += a_rNetwork.Wander(oAgent);
    if (iStep == 4) dSum += a_rNetwork.SeekPoint(oAgent, TVector4(4, 0, 4, 1));
    dSum += a_rNetwork.UpdateAgent(oAgent);
    // A copy, taken after the update, so that whatever MoveAgent does with it leaves the waypoint
    // in the agent's path as it was.
    TVector4 vTarget = oAgent.m_oPath.m_vWaypoint;
    TVector2 vPush;
    a_rNetwork.MoveAgent(oAgent, vTarget, &vPush, TFALSE);
    dSum += vPush.x + oAgent.m_iArea;
  }
  // Goal 0 exists only when the count is above zero.
  if (a_rNetwork.GetNumGoals() > 0)
  {
    TVector4 vFacing;
    dSum += a_rNetwork.WarpToGoal(oAgent, a_rNetwork.GetGoalRecord(0), vOut, vFacing) + a_rNetwork.SeekGoalAlternatePoint(oAgent, 0);
  }
  fuzz::Keep(dSum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    ARandom oRandom;
    // Seeded alike for each input and before a network is loaded, so random picks drawn from this
    // generator repeat when an input is run again.
    oRandom.m_oRandom.SetSeed(5);
    fuzz::Serve(kPath, a_pData, a_uiSize);
    {
      // The inner scope destroys this network before the same file is opened as the asset file.
      AInteriorNetwork oOwn;
      oOwn.Load(TPString8("fuzz"), kPath);
      Exercise(oOwn);
    }
    if (AAssetLoader::Load(kPath, AAssetType_Library, TFALSE))
    {
      AInteriorNetwork oResident;
      // Only kPath is served, so this path names no served file and the network has to come from
      // the asset file opened above.
      oResident.Load(TPString8("fuzz"), "Data/Networks/none.kvz");
      Exercise(oResident);
    }
    // Runs whether or not the load succeeded, and after oResident has left its scope, so no
    // network is still bound to the asset file when it closes.
    AAssetLoader::Close(AAssetType_Library);
  });
}
