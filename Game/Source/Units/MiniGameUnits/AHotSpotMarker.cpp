/*
 * Keeps each marker's state and works out the colours, angles and scales its drawing reads. Init
 * ties a marker to an area of the owner's network, settles its kind there and queues it in that
 * kind's pool; SetInPool then moves it between the owner's pool and in-play lists. A marker is a
 * single list node, so it leaves one list before it joins another. The flash value set on return
 * to the pool drives the ring's alpha, its turning speed and the glow's size until AdvanceFlash
 * runs it out.
 */
#include "Units/MiniGameUnits/AHotSpotMarker.h"

#include <string.h>

#include "Math/TMath.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

using namespace Vorlen;

namespace {

// The kinds' ground and model colours (RGB) and mini-map colours (ARGB).
constexpr TUINT32 kHotSpotKindColours[AHotSpotMarkerOwner::NUM_KINDS] = {0x8C287C, 0xFFAF19, 0x46BE1E, 0x3C96E0};
// These carry their own full alpha, while the ground colours leave the top byte clear for
// GetRingColour. Kind 0 has a different tone here than on the ground; the other kinds match.
constexpr TUINT32 kHotSpotIconColours[AHotSpotMarkerOwner::NUM_KINDS] = {0xFFDF40C5, 0xFFFFAF19, 0xFF46BE1E, 0xFF3C96E0};

}  // namespace

void AHotSpotMarkerOwner::UnlinkHotSpots()
{
  for (TINT32 i = 0; i < NUM_KINDS; i++)
  {
    while (!aHotSpotPool[i].IsEmpty()) aHotSpotPool[i].PopFront();
    while (!aHotSpotsInPlay[i].IsEmpty()) aHotSpotsInPlay[i].PopFront();
  }
}

AHotSpotMarker::AHotSpotMarker()
{
  ms_iLiveCount++;
}

AHotSpotMarker::AHotSpotMarker(const TVector4& a_rPosition, TINT32 a_iPoints, TFLOAT a_fLaunchAngle)
    : m_bInPool(TFALSE), m_iPoints(a_iPoints), m_vPosition(a_rPosition), m_fLaunchAngle(a_fLaunchAngle)
{
  ms_iLiveCount++;
}

AHotSpotMarker::~AHotSpotMarker()
{
  // The quads go before the count drops, since they are bound to the shared materials that the
  // last marker destroys.
  DestroyDrawing();
  if (--ms_iLiveCount == 0) DestroySharedMaterials();
  if (IsLinked()) Remove();
}

void AHotSpotMarker::Init(AHotSpotMarkerOwner* a_pOwner, TINT32 a_iAreaIndex)
{
  m_pOwner = a_pOwner;
  m_iAreaIndex = a_iAreaIndex;
  AInteriorNetwork* pNetwork = a_pOwner ? a_pOwner->pHotSpotNetwork : TNULL;
  AInteriorArea* pArea = pNetwork ? pNetwork->GetNode(a_iAreaIndex) : TNULL;
  // With no owner, network or area the marker stays unlisted and undrawn, and its kind is left as
  // it was.
  if (!pArea) return;
  pArea->GetCentre(m_vPosition);
  // Up is -y.
  m_vPosition.y -= RAISE;
  const TPString8& rName = pNetwork->GetAreaName(a_iAreaIndex);
  m_iKind = 0;
  for (TINT32 iKind = 1; iKind < AHotSpotMarkerOwner::NUM_KINDS; iKind++)
  {
    const char* szKindName = a_pOwner->aszHotSpotKindNames[iKind];
    // The match is exact and case-sensitive, and the lowest matching kind wins. Kinds without a
    // name are passed over.
    if (szKindName && rName.GetString() && strcmp(rName.GetString(), szKindName) == 0)
    {
      m_iKind = iKind;
      break;
    }
  }
  if (a_pOwner->pHotSpotRows)
  {
    m_fSize = a_pOwner->pHotSpotRows[m_iKind].fSize;
    m_iPoints = a_pOwner->pHotSpotRows[m_iKind].iPoints;
  }
  if (m_iKind == 0) AimAtGoal(pNetwork);
  m_bInPool = TTRUE;
  if (IsLinked()) Remove();
  a_pOwner->aHotSpotPool[m_iKind].PushBack(this);
  CreateDrawing();
}

// Sets the angle from the spot up to a point above the goal in its area; with no goal the angle is
// unchanged. Up is -y, so taking AIM_ABOVE_GOAL off raises the target, and Abs drops the sign. For
// a spot at y -0.25 and a goal at y -3, fDy is -10.75; at a flat distance of 10.75 that gives 45
// degrees, about 0.785. Straight overhead there is nothing to divide by, so a right angle is used.
void AHotSpotMarker::AimAtGoal(AInteriorNetwork* a_pNetwork)
{
  AInteriorGoal* pGoal = a_pNetwork->GetGoalInArea(a_pNetwork->GetAreaName(m_iAreaIndex), -1);
  if (!pGoal) return;
  TVector4 vGoal;
  pGoal->GetPosition(vGoal);
  const TFLOAT fDx = vGoal.x - m_vPosition.x, fDz = vGoal.z - m_vPosition.z;
  const TFLOAT fDy = vGoal.y - m_vPosition.y - AIM_ABOVE_GOAL;
  const TFLOAT fFlat = TMath::Sqrt(fDx * fDx + fDz * fDz);
  m_fLaunchAngle = fFlat > 0.0f ? TMath::Abs(TMath::ATan(fDy / fFlat)) : TMath::HALF_PI;
}

TBOOL AHotSpotMarker::SetInPool(TBOOL a_bInPool)
{
  if (a_bInPool == m_bInPool) return TFALSE;
  if (IsLinked()) Remove();
  // A marker placed by hand still has kind -1, which must not index the lists, so it counts as
  // kind 0.
  const TINT32 iKind = m_iKind >= 0 && m_iKind < AHotSpotMarkerOwner::NUM_KINDS ? m_iKind : 0;
  if (a_bInPool)
  {
    m_fFlash = 1.0f;
    m_iRingMode = RING_FLASHING;
    if (m_pOwner) m_pOwner->aHotSpotPool[iKind].PushBack(this);
  }
  else if (m_pOwner)
    m_pOwner->aHotSpotsInPlay[iKind].PushBack(this);
  m_bInPool = a_bInPool;
  return TTRUE;
}

void AHotSpotMarker::SetRingMode(TINT32 a_iMode)
{
  m_iRingMode = a_iMode;
  if (a_iMode == RING_FLASHING) m_fFlash = 1.0f;
}

void AHotSpotMarker::AdvanceFlash(TFLOAT a_fDeltaTime)
{
  if (m_iRingMode != RING_FLASHING) return;
  m_fFlash -= a_fDeltaTime;
  if (m_fFlash >= 0.0f) return;
  m_fFlash = 0.0f;
  m_iRingMode = RING_NORMAL;
}

void AHotSpotMarker::AdvanceRing(TFLOAT a_fDeltaTime)
{
  if (m_iRingMode == RING_FLASHING)
    m_fRingAngle += (2.0f - m_fFlash) * TMath::TWO_PI * a_fDeltaTime;
  else
    m_fRingAngle += TMath::TWO_PI * a_fDeltaTime * 0.25f;
}

void AHotSpotMarker::UpdateMapIcon(TFLOAT, TINT32 a_iIcon) const
{
  if (a_iIcon < 0 || !m_pOwner) return;
  m_pOwner->PlaceHotSpotIcon(a_iIcon, m_vPosition, TVector4(1.0f, 0.0f, 0.0f, 1.0f), GetKindIconColour(m_iKind), m_pOwner->AreHotSpotIconsShown());
}

TUINT32 AHotSpotMarker::GetRingColour() const
{
  // The flash gives the alpha: at 0.5 it is 127, so kind 1 yields 0x7FFFAF19.
  const TUINT32 uiAlpha = m_iRingMode == RING_FLASHING ? TUINT32(TINT32(m_fFlash * 255.0f)) & 0xFF : 0xFF;
  return (uiAlpha << 24) | GetKindColour(m_iKind);
}

TFLOAT AHotSpotMarker::GetGlowScale() const
{
  // Grows from 0.5 to 1.5 as the flash runs from 1 to 0. Otherwise the sine swings between 0.25
  // and 0.75, and without a clock it rests at 0.5.
  if (m_iRingMode == RING_FLASHING) return 1.5f - m_fFlash;
  const TFLOAT fClock = m_pOwner && m_pOwner->pHotSpotClock ? *m_pOwner->pHotSpotClock : 0.0f;
  return TMath::Sin(TMath::TWO_PI * fClock) * 0.25f + 0.5f;
}

TUINT32 AHotSpotMarker::GetKindColour(TINT32 a_iKind)
{
  return a_iKind >= 0 && a_iKind < AHotSpotMarkerOwner::NUM_KINDS ? kHotSpotKindColours[a_iKind] : kHotSpotKindColours[0];
}

TUINT32 AHotSpotMarker::GetKindIconColour(TINT32 a_iKind)
{
  return a_iKind >= 0 && a_iKind < AHotSpotMarkerOwner::NUM_KINDS ? kHotSpotIconColours[a_iKind] : kHotSpotIconColours[0];
}
