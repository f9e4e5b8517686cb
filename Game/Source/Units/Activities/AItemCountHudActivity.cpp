/*
 * Carries settings for the HUD's item count from the data block to the HUD element. Parse turns
 * each recognised property into a flag bit, with its value kept in a member where there is one,
 * and Update applies only what is flagged, then finishes. The mode table serves both sides: Parse
 * matches its names and Update sends its numbers.
 */
#include "Units/Activities/AItemCountHudActivity.h"

#include <cstring>

#include "Services/AHudService.h"
#include "Services/AItemCountHud.h"
#include "Units/Interaction/AInteractionData.h"

using namespace Vorlen;

TDEFINE_CLASS(AItemCountHudActivity, AInteractionActivity, 0, 1)

namespace {

// The mode names, their flag bits and the mode numbers the element takes.
const struct
{
  const char* szName;
  TUINT32 uiFlag;
  // This number is independent of the flag bit: "inventory" has flag 0x100 but mode 2. A new mode
  // needs both, and a flag bit that is still free in the Flags enum.
  TINT32 iMode;
} s_aItemCountHudModes[] = {{"manual", AItemCountHudActivity::FLAG_MANUAL, 1},
                            {"inventory", AItemCountHudActivity::FLAG_INVENTORY, 2},
                            {"squirt", AItemCountHudActivity::FLAG_SQUIRT, 4},
                            {"numjunk", AItemCountHudActivity::FLAG_NUMJUNK, 8},
                            {"numtlparts", AItemCountHudActivity::FLAG_NUMTLPARTS, 16},
                            {"numrocks", AItemCountHudActivity::FLAG_NUMROCKS, 64},
                            {"numleaks", AItemCountHudActivity::FLAG_NUMLEAKS, 32},
                            {"numulricveg", AItemCountHudActivity::FLAG_NUMULRICVEG, 128},
                            {"numulricfruit", AItemCountHudActivity::FLAG_NUMULRICFRUIT, 256}};

}  // namespace

TBOOL AItemCountHudActivity::Parse(const PBProperties* a_pBlock)
{
  const PBProperties::PBProperty* pEnd = a_pBlock ? a_pBlock->End() : TNULL;
  TBOOL bSetCount = TFALSE;
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = AInteractionData::AsString(pValue);
    if (strcmp(szName, "texture") == 0 && szText)
    {
      m_Texture = TPString8(szText);
      m_uiFlags |= FLAG_TEXTURE;
    }
    else if (strcmp(szName, "mode") == 0 && szText)
    {
      // Flags add up, so two "mode" properties set two bits; an unknown name sets none.
      for (const auto& rMode : s_aItemCountHudModes)
        if (strcmp(szText, rMode.szName) == 0) m_uiFlags |= rMode.uiFlag;
    }
    else if (strcmp(szName, "required") == 0 && szText)
    {
      m_RequiredItem = TPString8(szText);
      m_uiFlags |= FLAG_REQUIREDITEM;
    }
    else if (strcmp(szName, "setrequired") == 0 && AInteractionData::IsInt(pValue))
    {
      m_iRequired = TINT32(pValue->GetPayload());
      m_uiFlags |= FLAG_SETREQUIRED;
    }
    else if (strcmp(szName, "setcount") == 0 && AInteractionData::IsInt(pValue))
    {
      m_iCount = TINT32(pValue->GetPayload());
      m_uiFlags |= FLAG_SETCOUNT;
      bSetCount = TTRUE;
    }
    else if (strcmp(szName, "setvisible") == 0 && pValue && pValue->GetType() == PBPropertyValue::Type::Bool)
      m_uiFlags |= pValue->GetPayload() ? FLAG_SHOW : FLAG_HIDE;
  }
  // A count without "setcount" is an addition, even when "addcount" is missing: m_iCount then
  // keeps the constructor's 0 and Update adds 0. With both given, "setcount" wins wherever it
  // stands in the data, because "addcount" is read only here.
  if (!bSetCount)
  {
    m_uiFlags |= FLAG_ADDCOUNT;
    for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; pProperty && pProperty != pEnd; pProperty++)
      if (strcmp(AInteractionData::GetName(*pProperty), "addcount") == 0 && AInteractionData::IsInt(pProperty->GetValue()))
        m_iCount = TINT32(pProperty->GetValue()->GetPayload());
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AItemCountHudActivity::Update(AInteractionSequence*)
{
  AItemCountHud* pCount = AHudService::Get().GetItemCountHud();
  // Finishing rather than failing lets the interaction go on when the HUD has no count.
  if (!pCount) return RESULT_FINISHED;
  if (m_uiFlags & FLAG_TEXTURE) pCount->SetTexture(m_Texture);
  if (m_uiFlags & FLAG_SETREQUIRED) pCount->SetRequired(m_iRequired);
  if (m_uiFlags & FLAG_SETCOUNT)
    pCount->SetCount(m_iCount, TTRUE);
  else if (m_uiFlags & FLAG_ADDCOUNT)
    pCount->AddCount(m_iCount);
  // Modes go out one call at a time in table order, so "numrocks" (64) is sent before "numleaks"
  // (32).
  for (const auto& rMode : s_aItemCountHudModes)
    if (m_uiFlags & rMode.uiFlag) pCount->SetMode(rMode.iMode);
  if (m_uiFlags & FLAG_REQUIREDITEM) pCount->SetRequiredItem(m_RequiredItem);
  // Showing wins when the data holds "setvisible" both as true and as false.
  if (m_uiFlags & FLAG_SHOW)
    pCount->SetShownFlag(TTRUE);
  else if (m_uiFlags & FLAG_HIDE)
    pCount->SetShown(TFALSE);
  return RESULT_FINISHED;
}
