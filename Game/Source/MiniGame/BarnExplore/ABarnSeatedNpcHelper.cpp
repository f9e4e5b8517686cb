/*
 * Splits the seated characters into two lists by height and steps just the list that the floor
 * level picks, so the other list keeps its states and timers until its turn comes. A record goes
 * from a start step that queues the idle, through a timed idle, to a drink or a talk, and back to
 * the start once that has stopped. The helper holds plain unit pointers and does not delete them.
 */
#include "MiniGame/BarnExplore/ABarnSeatedNpcHelper.h"

#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

ABarnSeatedNpcHelper::ABarnSeatedNpcHelper(AUnit* a_pPlayer)
    : m_strDrink("drink"), m_strIdle("idle"), m_strTalk("talk"), m_pPlayer(a_pPlayer)
{
}

void ABarnSeatedNpcHelper::AddSeatedNpc(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  Seat oSeat;
  oSeat.m_pUnit = a_pUnit;
  t_Seats& rList = BarnNpc::GetPosition(a_pUnit).y <= LOW_HEIGHT ? m_oLow : m_oHigh;
  if (rList.IsFull())
  {
    TUtil::Log(TUtil::LogType_Info, "ABarnSeatedNpcHelper: %d seated characters on a floor; \"%s\" is left out\n", MAX_SEATED,
               BarnNpc::GetTypeName(a_pUnit));
    return;
  }
  rList.PushBack(oSeat);
}

void ABarnSeatedNpcHelper::Update(TFLOAT a_fDeltaTime, TINT32 a_iFloorLevel, TRandom& a_rRandom)
{
  t_Seats& rList = a_iFloorLevel == 0 ? m_oHigh : m_oLow;
  for (TINT32 i = 0; i < rList.Size(); i++)
  {
    Seat& rSeat = rList[i];
    UpdateSeatedNpc(rSeat, a_fDeltaTime, BarnNpc::IsNear(rSeat.m_pUnit, m_pPlayer), a_rRandom);
  }
}

void ABarnSeatedNpcHelper::UpdateSeatedNpc(Seat& a_rSeat, TFLOAT a_fDeltaTime, TBOOL a_bNear, TRandom& a_rRandom)
{
  switch (a_rSeat.m_iState)
  {
    case STATE_START_IDLE:
      BarnNpc::Queue(a_rSeat.m_pUnit, m_strIdle);
      a_rSeat.m_iState = STATE_IDLE;
      a_rSeat.m_fTimer = a_rRandom.GetFloatMinMax(2.0f, 5.0f);
      break;
    case STATE_IDLE:
      a_rSeat.m_fTimer -= a_fDeltaTime;
      if (a_rSeat.m_fTimer >= 0.0f)
      {
        if (a_bNear && !BarnNpc::IsLooking(a_rSeat.m_pUnit) && !(a_rSeat.m_uiFlags & FLAG_LOOK_TRIED))
        {
          // Set before the roll: a roll of 0.3 or less gives no look, and the character then waits
          // for its next idle period instead of rolling again on the next update.
          a_rSeat.m_uiFlags |= FLAG_LOOK_TRIED;
          if (a_rRandom.GetFloat() > 0.3f)
          {
            BarnNpc::LookAt(a_rSeat.m_pUnit, m_pPlayer);
            // Restarts the idle at 5 s, so a look begun with 0.2 s left is not cut short at once.
            a_rSeat.m_fTimer = 5.0f;
          }
        }
        break;
      }
      {
        const TBOOL bTalk = a_rRandom.GetInt(2) == 1;
        a_rSeat.m_iState = bTalk ? STATE_TALK : STATE_DRINK;
        BarnNpc::Queue(a_rSeat.m_pUnit, bTalk ? m_strTalk : m_strDrink);
        BarnNpc::StopLook(a_rSeat.m_pUnit);
        a_rSeat.m_uiFlags &= TUINT8(~FLAG_LOOK_TRIED);
      }
      break;
    case STATE_DRINK:
      if (BarnNpc::IsStopped(a_rSeat.m_pUnit, m_strDrink)) a_rSeat.m_iState = STATE_START_IDLE;
      break;
    case STATE_TALK:
      if (BarnNpc::IsStopped(a_rSeat.m_pUnit, m_strTalk)) a_rSeat.m_iState = STATE_START_IDLE;
      break;
    default:
      a_rSeat.m_iState = STATE_START_IDLE;
      break;
  }
}

void ABarnSeatedNpcHelper::Clear()
{
  m_oHigh.Clear();
  m_oLow.Clear();
}
