#include "Sound/AAmbientSoundManager.h"

#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

void AAmbientSoundManager::LoadBanks(const PBPropertyValue* a_pValue)
{
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::Array || !a_pValue->GetArray()) return;
  m_iNumBanks += TINT32(a_pValue->GetArray()->GetSize());
}
