/*
 * Runs a group's small talk as a two-state machine per actor: state 0 waits out a timer, state 1
 * lasts until the talk ends. The flag m_bTalking is shared by the group, so an actor leaves state
 * 0 only while nobody else talks. AddActor fills the group, then Update advances every actor once
 * per call.
 */
#include "MiniGame/BarnExplore/ABarnChatHelper.h"

#include <cstring>

#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

ABarnChatHelper::ABarnChatHelper(AUnit* a_pPlayer)
    : m_strLookAt("lookat"), m_strTalk("talk"), m_strIdle("idle_lp"), m_vListeningPoint(1.0e9f, 1.0e9f, 1.0e9f, 1.0f), m_pPlayer(a_pPlayer)
{
}

void ABarnChatHelper::AddActor(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  if (m_oActors.IsFull())
  {
    TUtil::Log(TUtil::LogType_Info, "ABarnChatHelper: the group has %d actors; \"%s\" is left out\n", MAX_ACTORS, BarnNpc::GetTypeName(a_pUnit));
    return;
  }
  Actor oActor;
  oActor.m_pUnit = a_pUnit;
  BarnNpc::ShortName(a_pUnit, oActor.m_szName, NAME_SIZE);
  m_oActors.PushBack(oActor);
  BarnNpc::Queue(a_pUnit, m_strIdle);
  // Until the last slot is filled the listening point stays at 1e9 on each axis, so the player
  // does not count as near and no line is voiced.
  if (!m_oActors.IsFull()) return;
  for (TINT32 i = 0; i < m_oActors.Size(); i++)
    if (std::strcmp(m_oActors[i].m_szName, "tobin") == 0) m_vListeningPoint = BarnNpc::GetPosition(m_oActors[i].m_pUnit);
}

void ABarnChatHelper::Update(TFLOAT a_fDeltaTime, TINT32 a_iFloorLevel, TRandom& a_rRandom)
{
  if (a_iFloorLevel == 0) return;
  const TBOOL bNear = BarnNpc::IsNearPoint(m_vListeningPoint, m_pPlayer);
  for (TINT32 i = 0; i < m_oActors.Size(); i++) UpdateActor(m_oActors[i], a_fDeltaTime, bNear, a_rRandom);
}

void ABarnChatHelper::UpdateActor(Actor& a_rActor, TFLOAT a_fDeltaTime, TBOOL a_bNear, TRandom& a_rRandom)
{
  if (a_rActor.m_iState == 0)
  {
    a_rActor.m_fTimer -= a_fDeltaTime;
    if (a_rActor.m_fTimer >= 0.0f || (a_rActor.m_pUnit && a_rActor.m_pUnit->IsInteracting())) return;
    if (m_bTalking)
    {
      // Somebody else is talking: a fresh pause is drawn, so the waiting actors do not all start
      // the moment the talk ends.
      a_rActor.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      return;
    }
    BarnNpc::Queue(a_rActor.m_pUnit, m_strLookAt);
    BarnNpc::Queue(a_rActor.m_pUnit, m_strTalk);
    if (a_bNear && BarnNpc::IsVoiceFree()) BarnNpc::PlayChat(a_rActor.m_pUnit, a_rActor.m_szName);
    a_rActor.m_iState = 1;
    m_bTalking = TTRUE;
    return;
  }
  if (BarnNpc::IsVoicePending()) return;
  // a_bNear is fresh on every update, so a player who walks off in mid-talk switches the end test
  // from the voice to the animation.
  const TBOOL bDone = a_bNear ? !BarnNpc::IsVoicePlaying() : BarnNpc::IsStopped(a_rActor.m_pUnit, m_strTalk);
  if (!bDone) return;
  m_bTalking = TFALSE;
  a_rActor.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
  BarnNpc::Stop(a_rActor.m_pUnit, m_strTalk);
  BarnNpc::Queue(a_rActor.m_pUnit, m_strIdle);
  a_rActor.m_iState = 0;
}

void ABarnChatHelper::Clear()
{
  for (TINT32 i = 0; i < m_oActors.Size(); i++) m_oActors[i] = Actor();
  m_oActors.Clear();
}
