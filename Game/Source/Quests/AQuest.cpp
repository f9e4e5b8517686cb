/*
 * Turns a parsed quest block into a quest object and builds the step objects it owns.
 * ReadProperties walks the top-level keys and hands the "elements" block to ReadElements, which
 * creates the steps by class name. The steps share one running size, m_iInstanceDataSize: each
 * reserves its part there while it is read, so the final value is the buffer size one run of the
 * quest needs. Once the keys are read, the population manager supplies the flags and unit names.
 */
#include "Quests/AQuest.h"

#include <cstdio>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Quests/AQuestElement.h"
#include "T2Locale/T2Locale.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AQuest, TObject, 0, 1)

AQuest::AQuest()
    : m_iOfferTextId(-1), m_aElements(10, 0), m_fTime(0.0f), m_iInstanceDataSize(0), m_bEndSequenceBlocks(TTRUE), m_uiFlags(0),
      m_iRequirementTextId(-1)
{
  m_oUnitNames.SetCapacity(MAX_UNIT_NAMES);
}

AQuest::~AQuest()
{
  // The steps come from CreateObject, so they are released through Delete and not with a plain
  // delete expression.
  for (TINT32 i = 0; i < m_aElements.Size(); i++) m_aElements[i]->Delete();
}

TBOOL AQuest::ReadProperties(const PBProperties* a_pProperties)
{
  for (TUINT32 i = 0; a_pProperties && i < a_pProperties->GetPropertyCount(); i++)
  {
    const PBProperties::PBProperty& rProperty = (*a_pProperties)[i];
    const char* szName = rProperty.GetName() ? rProperty.GetName()->GetString() : TNULL;
    const PBPropertyValue* pValue = rProperty.GetValue();
    if (!szName || !szName[0] || !pValue) continue;
    // Full names are compared first, then single characters. For a 't' key the third character
    // decides: "time" has 'm' and sets the time, "title" has 't' and sets the offer text.
    if (T2String8::Compare(szName, "elements") == 0)
      ReadElements(pValue->GetProperties());
    else if (T2String8::Compare(szName, "endseq") == 0)
      m_strEndSequence = pValue->GetPString();
    else if (T2String8::Compare(szName, "endseqblocks") == 0)
      m_bEndSequenceBlocks = pValue->GetPayload() != 0;
    else if (szName[0] == 'n')
      m_strName = pValue->GetPString();
    else if (szName[0] == 'q')
      m_strGiver = pValue->GetPString();
    else if (szName[0] == 's')
      m_strStartSequence = pValue->GetPString();
    else if (szName[0] == 't' && szName[1] && szName[2] == 't')
      m_iOfferTextId = pValue->GetLocaleString();
    else if (szName[0] == 't' && szName[1] && szName[2] == 'm')
      m_fTime = pValue->GetFloat();
    else if (szName[0] == 'x')
      m_iRequirementTextId = pValue->GetLocaleString();
  }

  if (AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton())
  {
    // The lookup needs giver and name, which may stand anywhere in the block, so it waits until
    // the loop has ended.
    if (const AAnimalPopulationManager::QuestTierSpawn* pSpawn = pPopulation->FindQuestTierSpawn(TNULL, m_strGiver.GetCString(), m_strName.GetCString()))
    {
      // Bit 1 wins over bit 2, and bit 4 over bit 8. The values do not carry over unchanged: bit 4
      // sets FLAG_8 and bit 8 sets FLAG_BARN, so 5 becomes FLAG_DAY | FLAG_8, which is 0x9.
      const TUINT8 uiBits = pSpawn->m_oSpawnData.m_uiConditionFlags;
      if (uiBits & 1)
        m_uiFlags |= FLAG_DAY;
      else if (uiBits & 2)
        m_uiFlags |= FLAG_NIGHT;
      // This is an assignment, so it replaces the day or night choice above; it must stay ahead of
      // the next tests, which add their flag to it.
      if (m_strName == TPString8("Leofric Welcome")) m_uiFlags = FLAG_DAY | FLAG_NIGHT;
      if (uiBits & 4)
        m_uiFlags |= FLAG_8;
      else if (uiBits & 8)
        m_uiFlags |= FLAG_BARN;
    }
    pPopulation->GetQuestUnitNames(m_strName, m_oUnitNames);
  }
  return TTRUE;
}

void AQuest::ReadElements(const PBProperties* a_pElements)
{
  TClass* pBase = &TGetClass(AQuestElement);
  for (TUINT32 i = 0; a_pElements && i < a_pElements->GetPropertyCount(); i++)
  {
    const PBProperties::PBProperty& rProperty = (*a_pElements)[i];
    const char* szName = rProperty.GetName() ? rProperty.GetName()->GetString() : TNULL;
    char szClass[96];
    // The key "gift" gives "agiftquestelement". An empty key gives the name of the abstract base,
    // which the test below turns away.
    snprintf(szClass, sizeof(szClass), "a%squestelement", szName ? szName : "");
    TClass* pClass = TClass::Find(szClass, pBase);
    if (!pClass || pClass == pBase) return;
    if (m_aElements.Size() >= MAX_ELEMENTS)
    {
      TUtil::Log(TUtil::LogType_Warning, "Quest \"%s\": more than %d elements, the rest is ignored\n", m_strName.GetCString(), MAX_ELEMENTS);
      return;
    }
    AQuestElement* pElement = static_cast<AQuestElement*>(pClass->CreateObject());
    if (!pElement) return;
    const PBPropertyValue* pValue = rProperty.GetValue();
    // An entry whose value is not a block is read with null, so the step keeps its defaults and
    // still reserves its slice.
    const PBProperties* pBlock = pValue && pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
    if (pElement->ReadProperties(pBlock, &m_iInstanceDataSize))
      m_aElements.Push(pElement);
    else
      pElement->Delete();
  }
}

const TWCHAR* AQuest::GetOfferText() const
{
  if (m_iOfferTextId == -1) return TNULL;
  T2Locale* pLocale = T2Locale::GetSingleton();
  // An id from the file outside the locale's table gives no text.
  return pLocale && m_iOfferTextId >= 0 && m_iOfferTextId < pLocale->GetNumStrings() ? pLocale->GetString(m_iOfferTextId) : TNULL;
}

TBOOL AQuest::IsUnitInvolved(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_oUnitNames.GetCount(); i++)
    if (m_oUnitNames[i] == a_rName) return TTRUE;
  return TFALSE;
}
