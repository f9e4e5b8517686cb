// The bike race's spectators: animals standing by the track at the
// terrain's locators "spectator_cow", "spectator_goat" and "spectator_pig"
// (a name may go on, "spectator_cow_02"), where the locator stands and
// facing its way. Near the player they show and idle or now and then cheer;
// they react to his falls and cheer at the end of the race.
#include <string.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"

using namespace Vorlen;

namespace {

struct BikeRaceSpectatorKind
{
  const char* szPrefix;
  const char* szType;
};
constexpr BikeRaceSpectatorKind kBikeRaceSpectatorKinds[] = {
    {"spectator_cow", "br_gen_cow_anims"}, {"spectator_goat", "br_gen_goat_anims"}, {"spectator_pig", "br_gen_pig_anims"}};

const char* BikeRaceSpectatorType(const char* a_szLocator)
{
  for (const BikeRaceSpectatorKind& rKind : kBikeRaceSpectatorKinds)
    if (strncmp(a_szLocator, rKind.szPrefix, strlen(rKind.szPrefix)) == 0) return rKind.szType;
  return TNULL;
}

AModelInstance* BikeRaceSpectatorModel(AAnimatableObject* a_pObject)
{
  return a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
}

}  // namespace

TBOOL ABikeRaceMicroGame::ReadSpectator(const ATerrainLocatorList& a_rList, TINT32 a_iLocator, const char*& a_rszType, TVector4& a_rPosition,
                                        TVector4& a_rDirection)
{
  const char* szName = a_rList.GetLocatorName(a_iLocator);
  const ATerrainLocator* pLocator = a_rList.GetLocator(a_iLocator);
  a_rszType = szName && pLocator ? BikeRaceSpectatorType(szName) : TNULL;
  if (!a_rszType) return TFALSE;
  // The locator's facing is its -Y axis.
  TMatrix44 oWorld;
  a_rList.GetWorldMatrix(*pLocator, oWorld);
  const TVector4& rY = oWorld.AsBasisVector4(1);
  a_rPosition = oWorld.GetTranslation();
  a_rDirection.Set(-rY.x, -rY.y, -rY.z, 1.0f);
  return TTRUE;
}

// Hidden until UpdateSpectators finds them near the player; no more than
// the table holds.
void ABikeRaceMicroGame::PlaceSpectators()
{
  m_iNumSpectators = 0;
  m_bSpectatorsReacted = TFALSE;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  if (!pList) return;
  for (TINT32 i = 0; i < pList->GetNumLocators() && m_iNumSpectators < MAX_SPECTATORS; i++)
  {
    const char* szType;
    TVector4 vPosition, vDirection;
    if (!ReadSpectator(*pList, i, szType, vPosition, vDirection)) continue;
    AAnimatableObject* pObject = AMiniGameSceneObjects::Create(GetScene(), szType);
    AModelInstance* pInstance = BikeRaceSpectatorModel(pObject);
    if (!pInstance) continue;
    pInstance->SetPositionAndDirection(vPosition, vDirection);
    pObject->SetVisible(TFALSE, TTRUE);
    m_apSpectators[m_iNumSpectators++] = pObject;
  }
}

TBOOL ABikeRaceMicroGame::IsSpectatorShown(TINT32 a_iSpectator) const
{
  const AModelInstance* pInstance = BikeRaceSpectatorModel(GetSpectator(a_iSpectator));
  return pInstance && pInstance->IsVisible();
}

// Within range of the player a spectator shows and, with nothing playing
// or waiting, plays "idle" or, on a low roll, "win"; out of range it stops
// and hides.
void ABikeRaceMicroGame::UpdateSpectators()
{
  const TVector4 vPlayer = GetPosition(0);
  for (TINT32 i = 0; i < m_iNumSpectators; i++)
  {
    AAnimatableObject* pObject = m_apSpectators[i];
    AModelInstance* pInstance = BikeRaceSpectatorModel(pObject);
    if (!pInstance) continue;
    TVector4 vPosition;
    pInstance->GetPosition(vPosition);
    vPosition.w = vPlayer.w;
    if (TVector4::DistanceSq(vPosition, vPlayer) > SPECTATOR_RANGE * SPECTATOR_RANGE)
    {
      if (!pInstance->IsVisible()) continue;
      pObject->KillAllAnimations();
      pObject->SetVisible(TFALSE, TTRUE);
      continue;
    }
    if (!pInstance->IsVisible()) pObject->SetVisible(TTRUE, TTRUE);
    if (pObject->GetQueuedAnims().Size() == 0 && pObject->GetAnimationInterface().GetBaseAnimations().IsEmpty())
      pObject->QueueAnimation(TPString8(RandomFloat() < SPECTATOR_CHEER_CHANCE ? "win" : "idle"));
  }
}

// Every shown spectator asks for the animation.
void ABikeRaceMicroGame::SpectatorsPlay(const char* a_szAnimation)
{
  const TPString8 oName(a_szAnimation);
  for (TINT32 i = 0; i < m_iNumSpectators; i++)
    if (IsSpectatorShown(i)) m_apSpectators[i]->QueueAnimation(oName);
}

TINT32 ABikeRaceMicroGame::CountSpectatorsPlaying(const char* a_szAnimation) const
{
  const TPString8 oName(a_szAnimation);
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_iNumSpectators; i++)
  {
    const AAnimatableObject* pObject = m_apSpectators[i];
    if (IsSpectatorShown(i) && (pObject->IsAnimationQueued(oName) || pObject->IsAnimationPlaying(oName, 0.0f))) iCount++;
  }
  return iCount;
}

// The objects go with the scene; the table forgets them.
void ABikeRaceMicroGame::ReleaseSpectators()
{
  for (AAnimatableObject*& rpSpectator : m_apSpectators) rpSpectator = TNULL;
  m_iNumSpectators = 0;
  m_bSpectatorsReacted = TFALSE;
}

TFLOAT ABikeRaceMicroGame::RandomFloat()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloat() : 1.0f;
}
