/*
 * Carries one vegetable through a cycle of states, moved on partly by calls from outside and
 * partly by the frame update. Plant puts it in a plot, TryTake empties that plot and Toss throws
 * it; from there UpdateComponents notices the landing, fades the model and calls Regrow until a
 * plot is free, which makes it planted again. Plot and vegetable point at each other, so both
 * sides change together. TryTake, Land and Regrow also move it between the patch's lists as they
 * change the state.
 */
#include "Units/MiniGameUnits/AVeggiePatchVeggie.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/ABasicAnimController.h"
#include "Assets/AModelInstance.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AUnitType.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"
#include "Units/MiniGameUnits/AVeggiePatchRules.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(AVeggiePatchVeggie, ACarryableUnit, 0, 1)

TBOOL AVeggiePatchVeggie::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!ACarryableUnit::OnSpawn(a_rParams)) return TFALSE;
  if (const AUnitType* pType = GetUnitType())
  {
    const TINT32 iKind = AVeggiePatchRules::KindFromTypeName(pType->GetName().GetString());
    // A result of 0 leaves m_eKind as it was, which is 0 by default.
    if (iKind != 0) m_eKind = iKind;
  }
  return TTRUE;
}

void AVeggiePatchVeggie::PlaceAt(const AVeggiePatchPlot& a_rPlot)
{
  // Steer and model are placed separately, since Plant leaves the placing of the model to the
  // owner.
  if (GetSteer()) GetSteer()->SetPosition(a_rPlot.vPosition);
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetTransform(a_rPlot.mTransform);
}

void AVeggiePatchVeggie::Plant(AVeggiePatchPlot* a_pPlot, AVeggiePatchData* a_pPatch)
{
  // The plot's matrix places the model, not the controller.
  if (AAnimatableObject* pObject = GetAnimatableObject())
    if (AAnimController* pController = pObject->FindAnimController(&TGetClass(ABasicAnimController)))
      static_cast<ABasicAnimController*>(pController)->SetFlags(ABasicAnimController::FLAG_OWNER_PLACES_MODEL);
  m_pPatch = a_pPatch;
  if (a_pPlot)
  {
    a_pPlot->pVeggie = this;
    PlaceAt(*a_pPlot);
  }
  m_pPlot = a_pPlot;
  m_eVeggieState = STATE_PLANTED;
}

TBOOL AVeggiePatchVeggie::TryTake()
{
  if (m_eVeggieState != STATE_PLANTED) return TFALSE;
  // Emptying the plot's side lets Regrow give the plot to another vegetable meanwhile, so this one
  // may come back in a different plot.
  if (m_pPlot) m_pPlot->pVeggie = TNULL;
  m_pPlot = TNULL;
  m_eVeggieState = STATE_TAKEN;
  if (m_pPatch) m_pPatch->MoveVeggie(this, AVeggiePatchData::LIST_PLANTED, AVeggiePatchData::LIST_TAKEN);
  return TTRUE;
}

void AVeggiePatchVeggie::Toss(const TVector4& a_rPosition)
{
  m_eVeggieState = STATE_TOSSED;
  // An existing throw steer is kept; otherwise SetSteerType replaces the steer, which is why it is
  // fetched again below.
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AThrowItemSteer))) SetSteerType(&TGetClass(AThrowItemSteer));
  ASteer* pSteer = GetSteer();
  if (!pSteer) return;
  pSteer->SetPosition(a_rPosition);
  const TFLOAT fRandomZ = AYardUnitSteps::Random();
  const TFLOAT fRandomX = AYardUnitSteps::Random();
  pSteer->SetVelocity(AVeggiePatchRules::TossVelocity(a_rPosition, fRandomX, fRandomZ));
  if (pSteer->IsA(&TGetClass(AThrowItemSteer))) static_cast<AThrowItemSteer*>(pSteer)->SetTurnModel(TTRUE);
}

void AVeggiePatchVeggie::OnStolen()
{
  m_eVeggieState = STATE_STOLEN;
  if (!m_pPatch) return;
  // Each call counts one loss whatever the state was, so call it once per vegetable. With a total
  // of 12, the third loss makes the text "9".
  m_pPatch->iLost++;
  T2String16::Format(m_pPatch->awszRemaining, AVeggiePatchData::REMAINING_TEXT_SIZE, u"%d", m_pPatch->iTotal - m_pPatch->iLost);
}

// Out of the world's searches and lookups, and out of sight.
void AVeggiePatchVeggie::Hide()
{
  AYardUnitSteps::SetSearchable(this, TFALSE);
  SetVisible(TFALSE);
}

void AVeggiePatchVeggie::UpdateComponents(TFLOAT a_fDeltaTime)
{
  if (m_eVeggieState == STATE_TOSSED)
  {
    ASteer* pSteer = GetSteer();
    if (pSteer && pSteer->IsA(&TGetClass(AThrowItemSteer)) && static_cast<AThrowItemSteer*>(pSteer)->IsAtRest()) Land();
    return;
  }
  if (m_eVeggieState != STATE_REGROWING) return;
  // The timer is the faded share of the model. With steps of 0.25 the opacity goes 1, 0.75, 0.5,
  // 0.25, 0; the timer is then 1.25 and the next update tries to regrow.
  if (1.0f - m_fTimer >= 0.0f)
  {
    SetOpacity(1.0f - m_fTimer);
    m_fTimer += a_fDeltaTime;
    return;
  }
  // Without a free plot the timer stays above 1, so the next update skips the fade and tries
  // again.
  if (Regrow()) m_fTimer += a_fDeltaTime;
}

void AVeggiePatchVeggie::Land()
{
  m_fTimer = 0.0f;
  m_eVeggieState = STATE_REGROWING;
  if (AModelInstance* pModel = GetModelInstance()) pModel->ClearFlag0x04();
  // Toss changed only the state, so the vegetable is still in the patch's taken list here.
  if (m_pPatch) m_pPatch->MoveVeggie(this, AVeggiePatchData::LIST_TAKEN, AVeggiePatchData::LIST_REGROWING);
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AStationarySteer))) SetSteerType(&TGetClass(AStationarySteer));
  AYardUnitSteps::SetSearchable(this, TTRUE);
}

TBOOL AVeggiePatchVeggie::Regrow()
{
  // The kind indexes the patch's arrays below, so it must be in range first.
  if (!m_pPatch || m_eKind < 0 || m_eKind >= AVeggiePatchData::NUM_KINDS) return TFALSE;
  AVeggiePatchPlot* pPlots = m_pPatch->apPlots[m_eKind];
  const TINT32 iCount = m_pPatch->aiPlotCount[m_eKind];
  TINT32 iFree = -1;
  // The loop runs to the end, so the last free plot wins: with plots 1 and 2 of four free, plot 2
  // is used.
  for (TINT32 i = 0; pPlots && i < iCount; i++)
    if (!pPlots[i].pVeggie) iFree = i;
  if (iFree < 0) return TFALSE;
  m_pPlot = &pPlots[iFree];
  m_pPlot->pVeggie = this;
  PlaceAt(*m_pPlot);
  if (AModelInstance* pModel = GetModelInstance())
  {
    pModel->ClearFlag0x04();
    // Ends the opacity that the fade set on the model.
    pModel->DisableOpacity();
  }
  m_eVeggieState = STATE_PLANTED;
  m_pPatch->MoveVeggie(this, AVeggiePatchData::LIST_REGROWING, AVeggiePatchData::LIST_PLANTED);
  return TTRUE;
}
