/*
 * Changes, steps, reads and prints console variables through the record's m_pValue, which leads to
 * its own block, creator storage or a heap text. A numeric setter checks type and read-only flag,
 * applies any range rule, hands out the old value, then stores and runs the callback only on a
 * change. The steppers pass the value plus or minus the block's step to the matching setter, so
 * the same rules hold for them. Text differs: setting it may swap block and heap storage and runs
 * no callback. The printing functions fill the caller's buffer with a display form or a plainer
 * saved one.
 */
#include "Plugins/PDebug/crCVar.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Core/TMemory.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;

namespace crCVarValues {

// A setter of the variable's type, on a registered record.
TBOOL IsSettable(const crCVar* a_pVar, crCVarType a_eType)
{
  // A destroyed record may still have a value pointer, but its type is CR_CVAR_NONE, so the type
  // test turns it away.
  return a_pVar && a_pVar->m_pValue && a_pVar->m_uiType == a_eType && !a_pVar->HasFlag(CR_CVAR_READ_ONLY);
}

TFLOAT* Floats(crCVar* a_pVar)
{
  return static_cast<TFLOAT*>(a_pVar->m_pValue);
}

// Vectors and matrices have no range rule, and one callback covers the whole group. a_pOld needs
// room for a_iCount floats and is filled even when nothing changes.
TBOOL SetFloats(crCVar* a_pVar, crCVarType a_eType, const TFLOAT* a_pValues, TINT32 a_iCount, TFLOAT* a_pOld)
{
  if (!IsSettable(a_pVar, a_eType) || !a_pValues) return TFALSE;
  TFLOAT* pStored = Floats(a_pVar);
  if (a_pOld) memcpy(a_pOld, pStored, sizeof(TFLOAT) * size_t(a_iCount));
  TBOOL bEqual = TTRUE;
  // Compared as floats, not bytes: a NaN equals nothing, so setting one stores and calls back each
  // time, while -0 over 0 counts as no change.
  for (TINT32 i = 0; i < a_iCount; i++) bEqual = bEqual && pStored[i] == a_pValues[i];
  if (bEqual) return TTRUE;
  memcpy(pStored, a_pValues, sizeof(TFLOAT) * size_t(a_iCount));
  if (a_pVar->m_pfnCallback) a_pVar->m_pfnCallback(a_pVar);
  return TTRUE;
}

// Float and uniform values: range rules, then stored into a_iCount floats.
TBOOL SetRangedFloat(crCVar* a_pVar, crCVarType a_eType, TFLOAT a_fValue, TINT32 a_iCount, TFLOAT* a_pOld)
{
  if (!IsSettable(a_pVar, a_eType)) return TFALSE;
  // a_fValue is a local copy, so a snapped value goes on to the comparison and the store. A
  // refusal leaves a_pOld unwritten.
  if (!crCVar_ClampFloat(a_pVar, a_fValue)) return TFALSE;
  TFLOAT* pStored = Floats(a_pVar);
  if (a_pOld) *a_pOld = pStored[0];
  // Only the first float is compared, which relies on a uniform's four floats being kept equal.
  if (a_fValue == pStored[0]) return TTRUE;
  for (TINT32 i = 0; i < a_iCount; i++) pStored[i] = a_fValue;
  if (a_pVar->m_pfnCallback) a_pVar->m_pfnCallback(a_pVar);
  return TTRUE;
}

// The step is word 3 of the block for floats and uniforms alike; a uniform's values lie in creator
// storage, which leaves the block free for it.
TFLOAT StepOf(const crCVar* a_pVar, TBOOL a_bUp)
{
  const TFLOAT fStep = a_pVar->m_oBlock.m_afWords[3];
  return a_bUp ? fStep : -fStep;
}

}  // namespace crCVarValues

// Setters

TBOOL crCVar_SetInt(crCVar* a_pVar, TINT32 a_iValue, TINT32* a_pOld)
{
  if (!crCVarValues::IsSettable(a_pVar, CR_CVAR_INT)) return TFALSE;
  // Integers are refused, not snapped: with a range of 0 to 1, setting 2 fails and the value
  // stays. Both ends are allowed.
  if (a_pVar->HasFlag(CR_CVAR_VALIDATE_RANGE) && (a_iValue < a_pVar->m_oBlock.m_aiWords[1] || a_iValue > a_pVar->m_oBlock.m_aiWords[2]))
    return TFALSE;
  TINT32* pStored = static_cast<TINT32*>(a_pVar->m_pValue);
  if (a_pOld) *a_pOld = *pStored;
  if (a_iValue == *pStored) return TTRUE;
  *pStored = a_iValue;
  // The value is stored first, so the callback reads the new one from the record. Its result is
  // ignored.
  if (a_pVar->m_pfnCallback) a_pVar->m_pfnCallback(a_pVar);
  return TTRUE;
}

// Snaps a_rValue to the nearer bound when it lies less than one step outside, and refuses it from
// a full step on. With range 0 to 1 and step 0.25, 1.2 becomes 1 but 1.25 is refused, so stepping
// up from the maximum fails. With a step of 0, anything outside is refused.
TBOOL crCVar_ClampFloat(const crCVar* a_pVar, TFLOAT& a_rValue)
{
  if (!a_pVar || !a_pVar->HasFlag(CR_CVAR_VALIDATE_RANGE)) return TTRUE;
  // No number is within a range.
  if (std::isnan(a_rValue)) return TFALSE;
  const TFLOAT fMin = a_pVar->m_oBlock.m_afWords[1];
  const TFLOAT fMax = a_pVar->m_oBlock.m_afWords[2];
  const TFLOAT fStep = a_pVar->m_oBlock.m_afWords[3];
  if (a_rValue < fMin)
  {
    if (a_rValue <= fMin - fStep) return TFALSE;
    a_rValue = fMin;
  }
  else if (a_rValue > fMax)
  {
    if (a_rValue >= fMax + fStep) return TFALSE;
    a_rValue = fMax;
  }
  return TTRUE;
}

TBOOL crCVar_SetFloat(crCVar* a_pVar, TFLOAT a_fValue, TFLOAT* a_pOld)
{
  return crCVarValues::SetRangedFloat(a_pVar, CR_CVAR_FLOAT, a_fValue, 1, a_pOld);
}

// The storage must hold four floats, but a_pOld receives just one. crCVar_Create refuses range
// validation for this type, so the clamp has nothing to enforce.
TBOOL crCVar_SetUniform4(crCVar* a_pVar, TFLOAT a_fValue, TFLOAT* a_pOld)
{
  return crCVarValues::SetRangedFloat(a_pVar, CR_CVAR_UNIFORM4, a_fValue, 4, a_pOld);
}

TBOOL crCVar_SetVector4(crCVar* a_pVar, const TFLOAT* a_pValues, TFLOAT* a_pOld)
{
  return crCVarValues::SetFloats(a_pVar, CR_CVAR_VECTOR4, a_pValues, 4, a_pOld);
}

// Both a_pValues and a_pOld, when given, must span sixteen floats.
TBOOL crCVar_SetMatrix44(crCVar* a_pVar, const TFLOAT* a_pValues, TFLOAT* a_pOld)
{
  return crCVarValues::SetFloats(a_pVar, CR_CVAR_MATRIX44, a_pValues, 16, a_pOld);
}

// Null counts as the empty text. The new text is in place before the old buffer is freed, so
// a_szText may point at the variable's current value.
TBOOL crCVar_SetString(crCVar* a_pVar, const char* a_szText)
{
  if (!crCVarValues::IsSettable(a_pVar, CR_CVAR_STRING)) return TFALSE;
  if (!a_szText) a_szText = "";
  void* pOld = a_pVar->m_pValue;
  const size_t uiSize = strlen(a_szText) + 1;
  // The size includes the terminator: 15 characters need 16 bytes and fit the block, 16 characters
  // need 17 and go to the heap.
  if (uiSize <= sizeof(a_pVar->m_oBlock.m_acText))
  {
    // The text may be the block's own.
    char acCopy[sizeof(a_pVar->m_oBlock.m_acText)];
    memcpy(acCopy, a_szText, uiSize);
    memset(&a_pVar->m_oBlock, 0, sizeof(a_pVar->m_oBlock));
    memcpy(a_pVar->m_oBlock.m_acText, acCopy, uiSize);
    a_pVar->m_pValue = &a_pVar->m_oBlock;
  }
  else
  {
    if (uiSize > 0x7FFFFFFFu) return TFALSE;
    char* pHeap = static_cast<char*>(TMalloc(TUINT32(uiSize)));
    // Nothing has changed yet, so a failed allocation keeps the old text.
    if (!pHeap) return TFALSE;
    memcpy(pHeap, a_szText, uiSize);
    a_pVar->m_pValue = pHeap;
  }
  // An old value outside the block is taken to be a heap text. Creator storage can't get here,
  // since crCVar_Create insists that such texts are read-only.
  if (pOld != &a_pVar->m_oBlock) TFree(pOld);
  return TTRUE;
}

TBOOL crCVar_StepInt(crCVar* a_pVar, TBOOL a_bUp, TINT32* a_pOld)
{
  // Checked before the setter does so, because the current value is read through m_pValue first.
  if (!a_pVar || a_pVar->m_uiType != CR_CVAR_INT || !a_pVar->m_pValue) return TFALSE;
  // Unsigned arithmetic makes overflow wrap: 2147483647 stepped up by 1 becomes -2147483648, which
  // the setter's range test then judges.
  const TUINT32 uiStep = TUINT32(a_pVar->m_oBlock.m_aiWords[3]);
  const TUINT32 uiValue = TUINT32(a_pVar->GetInt());
  return crCVar_SetInt(a_pVar, TINT32(a_bUp ? uiValue + uiStep : uiValue - uiStep), a_pOld);
}

TBOOL crCVar_StepFloat(crCVar* a_pVar, TBOOL a_bUp, TFLOAT* a_pOld)
{
  if (!a_pVar || a_pVar->m_uiType != CR_CVAR_FLOAT || !a_pVar->m_pValue) return TFALSE;
  return crCVar_SetFloat(a_pVar, a_pVar->GetFloat() + crCVarValues::StepOf(a_pVar, a_bUp), a_pOld);
}

TBOOL crCVar_StepUniform4(crCVar* a_pVar, TBOOL a_bUp, TFLOAT* a_pOld)
{
  if (!a_pVar || a_pVar->m_uiType != CR_CVAR_UNIFORM4 || !a_pVar->m_pValue) return TFALSE;
  return crCVar_SetUniform4(a_pVar, a_pVar->GetFloat() + crCVarValues::StepOf(a_pVar, a_bUp), a_pOld);
}

// Reads

TBOOL crCVar_GetIntMin(const crCVar* a_pVar, TINT32* a_pOut)
{
  // The type is not checked: the words are read as integers, so the caller must know that this is
  // an integer variable.
  if (!a_pVar || !a_pVar->HasFlag(CR_CVAR_VALIDATE_RANGE) || !a_pOut) return TFALSE;
  *a_pOut = a_pVar->m_oBlock.m_aiWords[1];
  return TTRUE;
}

TBOOL crCVar_GetIntMax(const crCVar* a_pVar, TINT32* a_pOut)
{
  if (!a_pVar || !a_pVar->HasFlag(CR_CVAR_VALIDATE_RANGE) || !a_pOut) return TFALSE;
  *a_pOut = a_pVar->m_oBlock.m_aiWords[2];
  return TTRUE;
}

TBOOL crCVar_GetFloatMin(const crCVar* a_pVar, TFLOAT* a_pOut)
{
  if (!a_pVar || !a_pVar->HasFlag(CR_CVAR_VALIDATE_RANGE) || !a_pOut) return TFALSE;
  *a_pOut = a_pVar->m_oBlock.m_afWords[1];
  return TTRUE;
}

TBOOL crCVar_GetFloatMax(const crCVar* a_pVar, TFLOAT* a_pOut)
{
  if (!a_pVar || !a_pVar->HasFlag(CR_CVAR_VALIDATE_RANGE) || !a_pOut) return TFALSE;
  *a_pOut = a_pVar->m_oBlock.m_afWords[2];
  return TTRUE;
}

void crCVar_GetVector4(const crCVar* a_pVar, TFLOAT* a_pOut)
{
  // On a null argument a_pOut stays as it was. The type is not checked, so the value must span at
  // least 16 bytes.
  if (!a_pVar || !a_pVar->m_pValue || !a_pOut) return;
  memcpy(a_pOut, a_pVar->m_pValue, sizeof(TFLOAT) * 4);
}

// Text forms

namespace crCVarValues {

const char* IntToString(const crCVar* a_pVar, char* a_pBuffer, TINT32 a_iCapacity)
{
  const TINT32 iValue = a_pVar->GetInt();
  if (a_pVar->HasFlag(CR_CVAR_BOOLEAN))
    crExecutor_Format(a_pBuffer, a_iCapacity, "%d (%s)", iValue, iValue ? "true" : "false");
  else if (a_pVar->HasFlag(CR_CVAR_HEX))
    crExecutor_Format(a_pBuffer, a_iCapacity, "0x%x", TUINT32(iValue));
  else if (a_pVar->HasFlag(CR_CVAR_HASH))
    crExecutor_Format(a_pBuffer, a_iCapacity, "0x%x (%s)", TUINT32(iValue), "???");
  else
  {
    char acWork[512];
    const char* apNames[32];
    // The names point into acWork, so they are valid only inside this branch.
    const TINT32 iNames = a_pVar->HasFlag(CR_CVAR_ENUM) ? crCVar_GetEnumNames(a_pVar, acWork, sizeof(acWork), apNames, 32) : 0;
    // With "Mode (0=Off,1=On)", value 1 prints "1 (On)", while 2 has no name and prints "2".
    if (iValue >= 0 && iValue < iNames)
      crExecutor_Format(a_pBuffer, a_iCapacity, "%d (%s)", iValue, apNames[iValue]);
    else
      crExecutor_Format(a_pBuffer, a_iCapacity, "%d", iValue);
  }
  return a_pBuffer;
}

// The sixteen floats in storage order, four to a group.
void MatrixToString(const TFLOAT* a_pValues, char* a_pBuffer, TINT32 a_iCapacity, const char* a_szOpen, const char* a_szComma,
                    const char* a_szBar, const char* a_szClose)
{
  crExecutor_Format(a_pBuffer, a_iCapacity, "%s", a_szOpen);
  for (TINT32 i = 0; i < 16; i++)
  {
    // The longest "%f" of a finite float takes 47 characters (sign, 39 digits, point, 6 decimals),
    // so a one-character separator and the terminator fit.
    char acValue[64];
    // The bar stands before floats 4, 8 and 12, the comma before the others except the first.
    crExecutor_Format(acValue, sizeof(acValue), "%s%f", i == 0 ? "" : (i % 4 == 0 ? a_szBar : a_szComma), double(a_pValues[i]));
    crExecutor_StrCat(a_pBuffer, a_iCapacity, acValue);
  }
  crExecutor_StrCat(a_pBuffer, a_iCapacity, a_szClose);
}

}  // namespace crCVarValues

const char* crCVar_ToString(const crCVar* a_pVar, char* a_pBuffer, TINT32 a_iCapacity)
{
  if (!a_pBuffer || a_iCapacity <= 0) return a_pBuffer;
  // Ended here so that a null record or an unknown type yields an empty text.
  a_pBuffer[0] = '\0';
  if (!a_pVar || !a_pVar->m_pValue) return a_pBuffer;
  const TFLOAT* pFloats = static_cast<const TFLOAT*>(a_pVar->m_pValue);
  switch (a_pVar->m_uiType)
  {
    case CR_CVAR_INT: return crCVarValues::IntToString(a_pVar, a_pBuffer, a_iCapacity);
    case CR_CVAR_FLOAT:
    case CR_CVAR_UNIFORM4: crExecutor_Format(a_pBuffer, a_iCapacity, "%f", double(pFloats[0])); break;
    case CR_CVAR_VECTOR4:
      crExecutor_Format(a_pBuffer, a_iCapacity, "(%f,%f,%f,%f)", double(pFloats[0]), double(pFloats[1]), double(pFloats[2]), double(pFloats[3]));
      break;
    case CR_CVAR_MATRIX44: crCVarValues::MatrixToString(pFloats, a_pBuffer, a_iCapacity, "[", ",", "|", "]"); break;
    case CR_CVAR_STRING: crExecutor_Format(a_pBuffer, a_iCapacity, "\"%s\"", a_pVar->GetString()); break;
    default: break;
  }
  return a_pBuffer;
}

// Drops what is there for the reader's eye: a hex variable holding 255 shows as "0xff" but is
// written as "255", and vectors and matrices lose their brackets. "%f" keeps six decimals, so
// smaller fractions are lost.
const char* crCVar_Serialize(const crCVar* a_pVar, char* a_pBuffer, TINT32 a_iCapacity)
{
  if (!a_pBuffer || a_iCapacity <= 0) return a_pBuffer;
  a_pBuffer[0] = '\0';
  if (!a_pVar || !a_pVar->m_pValue) return a_pBuffer;
  const TFLOAT* pFloats = static_cast<const TFLOAT*>(a_pVar->m_pValue);
  switch (a_pVar->m_uiType)
  {
    case CR_CVAR_INT: crExecutor_Format(a_pBuffer, a_iCapacity, "%d", a_pVar->GetInt()); break;
    case CR_CVAR_FLOAT:
    case CR_CVAR_UNIFORM4: crExecutor_Format(a_pBuffer, a_iCapacity, "%f", double(pFloats[0])); break;
    case CR_CVAR_VECTOR4:
      crExecutor_Format(a_pBuffer, a_iCapacity, "%f %f %f %f", double(pFloats[0]), double(pFloats[1]), double(pFloats[2]), double(pFloats[3]));
      break;
    case CR_CVAR_MATRIX44: crCVarValues::MatrixToString(pFloats, a_pBuffer, a_iCapacity, "", " ", " ", ""); break;
    case CR_CVAR_STRING: crExecutor_Format(a_pBuffer, a_iCapacity, "\"%s\"", a_pVar->GetString()); break;
    default: break;
  }
  return a_pBuffer;
}

TINT32 crCVar_GetEnumNames(const crCVar* a_pVar, char* a_pWork, TINT32 a_iWorkCapacity, const char** a_ppNames, TINT32 a_iMaxNames)
{
  if (!a_pVar || !a_pVar->m_szDescription || !a_pWork || a_iWorkCapacity <= 0 || !a_ppNames || a_iMaxNames <= 0) return 0;
  // The last parentheses count, so earlier ones in the description do no harm.
  const char* szOpen = strrchr(a_pVar->m_szDescription, '(');
  const char* szClose = strrchr(a_pVar->m_szDescription, ')');
  if (!szOpen || !szClose || szOpen > szClose) return 0;

  size_t uiLength = size_t(szClose - (szOpen + 1));
  if (uiLength > size_t(a_iWorkCapacity - 1)) uiLength = size_t(a_iWorkCapacity - 1);
  // Parsed in a copy because the loop writes terminators into it. "0=Off,1=On" ends up as separate
  // pieces "0", "Off", "1" and "On", and the returned names point at the second and fourth.
  memcpy(a_pWork, szOpen + 1, uiLength);
  a_pWork[uiLength] = '\0';

  TINT32 iCount = 0;
  char* p = a_pWork;
  while (iCount < a_iMaxNames)
  {
    while (*p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') p++;
    char* szEquals = strchr(p, '=');
    if (!szEquals) break;
    *szEquals = '\0';
    // The numbers must run 0, 1, 2 and so on, since callers use the value as an index into the
    // names. "0=Off,2=On" therefore yields one name.
    if (crExecutor_StrToInt(p, TNULL, 10) != iCount) break;
    char* szName = szEquals + 1;
    char* szComma = strchr(szName, ',');
    char* szEnd = szComma ? szComma : szName + strlen(szName);
    while (szEnd > szName && (szEnd[-1] == ' ' || szEnd[-1] == '\t')) szEnd--;
    *szEnd = '\0';
    a_ppNames[iCount++] = szName;
    if (!szComma) break;
    p = szComma + 1;
  }
  return iCount;
}
