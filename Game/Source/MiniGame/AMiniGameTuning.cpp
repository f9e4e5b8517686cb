/*
 * Copies values from a property block into a plain struct by walking the caller's table of fields.
 * A key the block lacks is passed over in silence, one of the wrong type is logged, and either way
 * the member keeps what it held. The result counts the members written.
 */
#include "MiniGame/AMiniGameTuning.h"

#include <string.h>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TINT32 AMiniGameTuning::Apply(const PBProperties* a_pBlock, const Field* a_pFields, TINT32 a_iNumFields, void* a_pStruct, const char* a_szOwner)
{
  if (!a_pBlock || !a_pFields || !a_pStruct) return 0;
  TUINT8* pStruct = static_cast<TUINT8*>(a_pStruct);
  TINT32 iSet = 0;
  for (TINT32 i = 0; i < a_iNumFields; i++)
  {
    const Field& rField = a_pFields[i];
    const PBPropertyValue* pValue = a_pBlock->GetProperty(rField.m_szKey);
    if (!pValue) continue;
    const PBPropertyValue::Type eType = pValue->GetType();
    const TBOOL bInt = eType == PBPropertyValue::Type::Int;
    TBOOL bTaken = TTRUE;
    if (rField.m_eType == FLOAT && (bInt || eType == PBPropertyValue::Type::Float))
    {
      const TFLOAT fValue = pValue->GetFloat();
      // Copied as raw bytes, so the offset must belong to the same struct type as a_pStruct;
      // nothing here checks it.
      memcpy(pStruct + rField.m_uiOffset, &fValue, sizeof(fValue));
    }
    else if (rField.m_eType == INT && bInt)
    {
      const TINT32 iValue = pValue->GetInteger();
      memcpy(pStruct + rField.m_uiOffset, &iValue, sizeof(iValue));
    }
    else if (rField.m_eType == BOOL && (bInt || eType == PBPropertyValue::Type::Bool))
    {
      const TBOOL bValue = bInt ? pValue->GetInteger() != 0 : pValue->GetBool();
      memcpy(pStruct + rField.m_uiOffset, &bValue, sizeof(bValue));
    }
    else
      bTaken = TFALSE;
    if (!bTaken)
    {
      TUtil::Log(TUtil::LogType_Error, "%s: the tuning key \"%s\" has the wrong type\n", a_szOwner ? a_szOwner : "AMiniGameTuning", rField.m_szKey);
      continue;
    }
    iSet++;
  }
  return iSet;
}
