/*
 * Reads the name of a unit type's default script and gives a unit its behaviour component, with
 * that script already started when FindFSM knows the name.
 */
#include "Units/Drives/AUnitBehaviourData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitBehaviourData, AUnitStaticData, 0, 1)

TBOOL AUnitBehaviourData::Parse(const PBProperties* a_pProperties)
{
  if (a_pProperties) a_pProperties->GetOptionalPString("defaultfsm", m_strDefaultFSM);
  return AUnitStaticData::Parse(a_pProperties);
}

void AUnitBehaviourData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AUnitBehaviour* pBehaviour = new AUnitBehaviour;
  // The behaviour keeps this bare pointer, so the data has to outlive the component.
  pBehaviour->SetData(this);
  if (!m_strDefaultFSM.IsEmpty())
    if (AFSM* pFSM = AUnitBehaviour::FindFSM(m_strDefaultFSM))
    {
      TUtil::Log(TUtil::LogType_Info, "AUnitBehaviour: %s starts its default FSM %s (FSM found: yes)\n", a_pUnit->GetUnitType() ? a_pUnit->GetUnitType()->GetName().GetCString() : "",
                 m_strDefaultFSM.GetCString());
      // Started before the component joins the unit; an unknown name leaves the behaviour idle but
      // still added.
      pBehaviour->GetFSMInstance().Start(pFSM, TNULL);
    }
  a_pUnit->AddComponent(pBehaviour);
}
