/*
 * Keeps the console's commands and variables in two linked lists, each sorted by name without
 * regard to case, and registers, finds, walks and removes their records. The links are inside the
 * records, so nothing is allocated for them and a record must stay alive while listed.
 * Registration checks everything before it writes, then links the record; both lists share one set
 * of names. Commands need crExecutor_Initialise first, and so does removing either kind. Shutdown
 * releases the texts and drops both lists. A string hash and a log function complete it.
 */
#include "Plugins/PDebug/crExecutor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Plugins/PDebug/crRegistry.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Crt.h"

using namespace Vorlen;

namespace crRegistry {

// Gates command registration and the removal of both kinds. crCVar_Create does not test it, so
// variables can be registered earlier.
TBOOL s_bInitialised = TFALSE;
crCFunc* s_pFirstCommand = TNULL;
crCVar* s_pFirstVariable = TNULL;

TUINT32 s_auiCRCTable[256];
TBOOL s_bCRCTableBuilt = TFALSE;

crCFunc* FirstCommand()
{
  return s_pFirstCommand;
}

crCVar* FirstVariable()
{
  return s_pFirstVariable;
}

// Sorting and look-up both depend on this order; a change to one without the other would make
// FindByName miss records.
TINT32 CompareNames(const char* a_szA, const char* a_szB)
{
  return _stricmp(a_szA, a_szB);
}

// Compares a prefix. A length of 0 matches any name.
TINT32 CompareNames(const char* a_szA, const char* a_szB, TINT32 a_iLength)
{
  return a_iLength > 0 ? _strnicmp(a_szA, a_szB, size_t(a_iLength)) : 0;
}

// Blanks, tabs and newlines separate a line's tokens: a name holding one
// could never be called.
TBOOL HasBlank(const char* a_szName)
{
  return strpbrk(a_szName, " \t\n") != TNULL;
}

// Compares addresses and reads nothing from a_pRecord, so it works on a record that was never
// registered.
template <class T>
TBOOL IsListed(const T* a_pFirst, const T* a_pRecord)
{
  for (const T* p = a_pFirst; p; p = p->m_pNext)
    if (p == a_pRecord) return TTRUE;
  return TFALSE;
}

template <class T>
T* FindByName(T* a_pFirst, const char* a_szName)
{
  if (!a_szName) return TNULL;
  for (T* p = a_pFirst; p; p = p->m_pNext)
  {
    const TINT32 iOrder = CompareNames(p->m_szName, a_szName);
    if (iOrder == 0) return p;
    // The list is sorted, so the first name above the wanted one ends the search: looking for
    // "fog" in "camera", "game", "sound" stops at "game".
    if (iOrder > 0) break;
  }
  return TNULL;
}

// Before the first record that does not compare below the new one, or at
// the tail.
template <class T>
void InsertSorted(T*& a_rpFirst, T* a_pRecord)
{
  a_pRecord->m_pNext = TNULL;
  a_pRecord->m_pPrev = TNULL;
  T* pBefore = TNULL;
  T* pAt = a_rpFirst;
  // Ends with pBefore as the last lower name and pAt as its successor; null in either means the
  // new record becomes head or tail.
  while (pAt && CompareNames(pAt->m_szName, a_pRecord->m_szName) < 0)
  {
    pBefore = pAt;
    pAt = pAt->m_pNext;
  }
  a_pRecord->m_pPrev = pBefore;
  a_pRecord->m_pNext = pAt;
  if (pAt) pAt->m_pPrev = a_pRecord;
  if (pBefore)
    pBefore->m_pNext = a_pRecord;
  else
    a_rpFirst = a_pRecord;
}

// The record must be in this list. One without a predecessor is taken for the head, so an unlisted
// record with null links would empty the list; callers check IsListed first.
template <class T>
void Unlink(T*& a_rpFirst, T* a_pRecord)
{
  if (a_pRecord->m_pPrev)
    a_pRecord->m_pPrev->m_pNext = a_pRecord->m_pNext;
  else
    a_rpFirst = a_pRecord->m_pNext;
  if (a_pRecord->m_pNext) a_pRecord->m_pNext->m_pPrev = a_pRecord->m_pPrev;
  a_pRecord->m_pNext = TNULL;
  a_pRecord->m_pPrev = TNULL;
}

}  // namespace crRegistry


TBOOL crExecutor_Initialise()
{
  if (crRegistry::s_bInitialised) return TTRUE;
  // Set before the builtins register, because crCFunc_Create refuses commands while it is false.
  crRegistry::s_bInitialised = TTRUE;
  crRegistry::RegisterBuiltins();
  return TTRUE;
}

void crExecutor_Shutdown()
{
  if (!crRegistry::s_bInitialised) return;
  // Runs while the flag is still set, since the destroy functions do nothing once it is cleared.
  crRegistry::DestroyBuiltins();
  // Setting the empty text frees a heap buffer and moves the value back into the block. A
  // read-only text refuses this, but for the same reason the setter never gave it a heap buffer.
  for (crCVar* pVar = crRegistry::s_pFirstVariable; pVar; pVar = pVar->m_pNext)
    if (pVar->m_uiType == CR_CVAR_STRING) crCVar_SetString(pVar, "");
  // Only the heads are dropped. Remaining records keep their type, value and old links;
  // InsertSorted resets the links if they are registered again.
  crRegistry::s_pFirstCommand = TNULL;
  crRegistry::s_pFirstVariable = TNULL;
  crRegistry::s_bInitialised = TFALSE;
}

TBOOL crExecutor_IsInitialised()
{
  return crRegistry::s_bInitialised;
}

// Registration

TBOOL crCFunc_Create(crCFunc* a_pFunc, const char* a_szName, const char* a_szDescription, const char* a_szUsage,
                     crCFuncCallback a_pfnCallback, TINT32 a_iNumArgs, TUINT32 a_uiUserData)
{
  // Every refusal comes before the first write to the record, so a failed call leaves it as it
  // was.
  if (!TVERIFY(a_pFunc && a_szName)) return TFALSE;
  if (!a_szDescription) a_szDescription = "";
  if (!crRegistry::s_bInitialised)
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Command executor not initialised.\n");
    return TFALSE;
  }
  if (crRegistry::HasBlank(a_szName))
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Callback names cannot contain spaces.\n");
    return TFALSE;
  }
  if (strchr(a_szDescription, ';'))
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Descriptions cannot contain ';' symbols.\n");
    return TFALSE;
  }
  if (!a_pfnCallback)
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Passed CR_NULL for callback.\n");
    return TFALSE;
  }
  if (a_iNumArgs < -1)
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Invalid number of callback parameters.\n");
    return TFALSE;
  }
  // Linking a record twice would reset its links in the middle of the list and cut off what
  // follows.
  if (crRegistry::IsListed(crRegistry::s_pFirstCommand, a_pFunc))
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Command callback already added.\n");
    return TFALSE;
  }
  // Case is ignored here too: "Fog" clashes with "fog", whether that is a command or, in the next
  // test, a variable.
  if (crRegistry::FindByName(crRegistry::s_pFirstCommand, a_szName))
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Command callback for with name '%s' already added.\n", a_szName);
    return TFALSE;
  }
  if (crRegistry::FindByName(crRegistry::s_pFirstVariable, a_szName))
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Command variable for with name '%s' already added.\n", a_szName);
    return TFALSE;
  }

  a_pFunc->m_pfnCallback = a_pfnCallback;
  a_pFunc->m_iNumArgs = a_iNumArgs;
  a_pFunc->m_szName = a_szName;
  a_pFunc->m_szDescription = a_szDescription;
  // Null texts become empty ones, so readers of a registered record need no null test.
  a_pFunc->m_szUsage = a_szUsage ? a_szUsage : "";
  a_pFunc->m_uiUserData = a_uiUserData;
  crRegistry::InsertSorted(crRegistry::s_pFirstCommand, a_pFunc);
  return TTRUE;
}

// Only the links are cleared; the record's other fields stay, and it may be registered again.
TBOOL crCFunc_Destroy(crCFunc* a_pFunc)
{
  // A record that was never linked (or is gone already) leaves the list alone.
  if (!crRegistry::s_bInitialised || !a_pFunc || !crRegistry::IsListed(crRegistry::s_pFirstCommand, a_pFunc)) return TFALSE;
  crRegistry::Unlink(crRegistry::s_pFirstCommand, a_pFunc);
  return TTRUE;
}

// For anything but a text, a_pInitialBlock must point at 16 readable bytes. With a_pStorage the
// value is whatever the storage holds: word 0 of the block is not copied there, though words 1 to
// 3 still serve as minimum, maximum and step. The callback is stored but not called.
TBOOL crCVar_Create(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TUINT16 a_uiType,
                    const void* a_pInitialBlock, void* a_pStorage, crCVarCallback a_pfnCallback, TUINT32 a_uiUserData)
{
  if (!TVERIFY(a_pVar && a_szName)) return TFALSE;
  if (!TVERIFY(a_uiType >= CR_CVAR_INT && a_uiType <= CR_CVAR_STRING)) return TFALSE;
  // Sixteen floats, or four kept equal, need storage of their own.
  if (!TVERIFY(a_pStorage || (a_uiType != CR_CVAR_MATRIX44 && a_uiType != CR_CVAR_UNIFORM4))) return TFALSE;
  if (!a_szDescription) a_szDescription = "";

  if (crRegistry::HasBlank(a_szName))
  {
    crExecutor_Report("[crCVar_Create] ERROR: Variable names cannot contain spaces.\n");
    return TFALSE;
  }
  // This also bars uniforms, although they are created with a minimum and maximum.
  if ((a_uiFlags & CR_CVAR_VALIDATE_RANGE) && a_uiType != CR_CVAR_INT && a_uiType != CR_CVAR_FLOAT)
  {
    crExecutor_Report("[crCVar_Create] ERROR: ValidateRange only valid for int and float types.\n");
    return TFALSE;
  }
  if ((a_uiFlags & CR_CVAR_BOOLEAN) && !(a_uiFlags & CR_CVAR_VALIDATE_RANGE))
  {
    crExecutor_Report("[crCVar_Create] ERROR: Boolean type must have ValidateRange specified.\n");
    return TFALSE;
  }
  if ((a_uiFlags & CR_CVAR_BOOLEAN) && a_uiType != CR_CVAR_INT)
  {
    crExecutor_Report("[crCVar_Create] ERROR: Boolean type must have have int type.\n");
    return TFALSE;
  }
  // The text setter frees a text that is not in the block: the creator's
  // storage may only be read.
  if (a_uiType == CR_CVAR_STRING && a_pStorage && !(a_uiFlags & CR_CVAR_READ_ONLY))
  {
    crExecutor_Report("[crCVar_Create] ERROR: Text variables over the creator's storage must be read only.\n");
    return TFALSE;
  }
  // Has to come before the fields are written: clearing the block and resetting m_pValue on a
  // listed text would lose its heap buffer.
  if (crRegistry::IsListed(crRegistry::s_pFirstVariable, a_pVar))
  {
    crExecutor_Report("[crCVar_Create] ERROR: Command variable already added.\n");
    return TFALSE;
  }
  if (strchr(a_szDescription, ';'))
  {
    crExecutor_Report("[crCVar_Create] ERROR: Descriptions cannot contain ';' symbols.\n");
    return TFALSE;
  }
  if (crRegistry::FindByName(crRegistry::s_pFirstVariable, a_szName))
  {
    crExecutor_Report("[crCVar_Create] ERROR: Command variable for with name '%s' already added.\n", a_szName);
    return TFALSE;
  }
  if (crRegistry::FindByName(crRegistry::s_pFirstCommand, a_szName))
  {
    crExecutor_Report("[crCFunc_Create] ERROR: Command callback for with name '%s' already added.\n", a_szName);
    return TFALSE;
  }

  a_pVar->m_szDescription = a_szDescription;
  a_pVar->m_szName = a_szName;
  a_pVar->m_uiType = a_uiType;
  a_pVar->m_uiFlags = a_uiFlags;
  // Without an initial block the value, bounds and step are all zero. For a text, the cleared
  // sixteenth byte guarantees the terminator.
  memset(&a_pVar->m_oBlock, 0, sizeof(a_pVar->m_oBlock));
  // A text's block is read up to its terminator (at most 15 characters),
  // so that a shorter literal may serve as the initial text.
  if (a_pInitialBlock && a_uiType == CR_CVAR_STRING)
    memcpy(a_pVar->m_oBlock.m_acText, a_pInitialBlock, strnlen(static_cast<const char*>(a_pInitialBlock), sizeof(a_pVar->m_oBlock) - 1));
  else if (a_pInitialBlock)
    memcpy(&a_pVar->m_oBlock, a_pInitialBlock, sizeof(a_pVar->m_oBlock));
  // The pointer may lead into the record itself, so a registered record must not be moved or
  // copied: the copy would still point at the first one's block.
  a_pVar->m_pValue = a_pStorage ? a_pStorage : static_cast<void*>(&a_pVar->m_oBlock);
  a_pVar->m_pfnCallback = a_pfnCallback;
  a_pVar->m_uiUserData = a_uiUserData;
  // Last, because sorting needs m_szName to be set.
  crRegistry::InsertSorted(crRegistry::s_pFirstVariable, a_pVar);
  return TTRUE;
}

TBOOL crCVar_Destroy(crCVar* a_pVar)
{
  if (!crRegistry::s_bInitialised || !a_pVar || !crRegistry::IsListed(crRegistry::s_pFirstVariable, a_pVar)) return TFALSE;
  // Must come before the type changes, as the text setter refuses a record of another type and the
  // heap buffer would stay allocated.
  if (a_pVar->m_uiType == CR_CVAR_STRING) crCVar_SetString(a_pVar, "");
  // m_pValue is left set, so it is the type that makes setters refuse the record from now on.
  a_pVar->m_uiType = CR_CVAR_NONE;
  crRegistry::Unlink(crRegistry::s_pFirstVariable, a_pVar);
  return TTRUE;
}

namespace crRegistry {

template <class T>
TBOOL CreateRanged(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TUINT16 a_uiType, T a_Value,
                   T* a_pStorage, crCVarCallback a_pfnCallback, TUINT32 a_uiUserData, T a_Min, T a_Max, T a_Step)
{
  // Four values of 4 bytes make up exactly the 16 bytes that crCVar_Create copies.
  static_assert(sizeof(T) == 4);
  // The order is the one the setters read: word 1 minimum, 2 maximum, 3 step.
  T aBlock[4] = {a_Value, a_Min, a_Max, a_Step};
  return crCVar_Create(a_pVar, a_szName, a_szDescription, a_uiFlags, a_uiType, aBlock, a_pStorage, a_pfnCallback, a_uiUserData);
}

}  // namespace crRegistry

TBOOL crCVar_CreateInt(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TINT32 a_iValue,
                       crCVarCallback a_pfnCallback, TUINT32 a_uiUserData, TINT32 a_iMin, TINT32 a_iMax, TINT32 a_iStep)
{
  // a_iValue is not tested against the bounds; those apply to later sets, and only with
  // CR_CVAR_VALIDATE_RANGE.
  return crRegistry::CreateRanged<TINT32>(a_pVar, a_szName, a_szDescription, a_uiFlags, CR_CVAR_INT, a_iValue, TNULL, a_pfnCallback, a_uiUserData,
                              a_iMin, a_iMax, a_iStep);
}

// The default range of 0 to 1 with step 1 suits booleans, which crCVar_Create accepts only with
// range validation.
TBOOL crCVar_CreateInt(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TINT32 a_iValue,
                       crCVarCallback a_pfnCallback, TUINT32 a_uiUserData)
{
  return crCVar_CreateInt(a_pVar, a_szName, a_szDescription, a_uiFlags, a_iValue, a_pfnCallback, a_uiUserData, 0, 1, 1);
}

// The variable reads and writes *a_pValue directly, so the creator's current value is the initial
// one and the storage must outlive the registration.
TBOOL crCVar_CreateIntPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TINT32* a_pValue,
                          crCVarCallback a_pfnCallback, TUINT32 a_uiUserData, TINT32 a_iMin, TINT32 a_iMax, TINT32 a_iStep)
{
  if (!TVERIFY(a_pValue)) return TFALSE;
  // The 0 only fills word 0 of the block, which is not read while the value lives in a_pValue.
  return crRegistry::CreateRanged<TINT32>(a_pVar, a_szName, a_szDescription, a_uiFlags, CR_CVAR_INT, 0, a_pValue, a_pfnCallback, a_uiUserData, a_iMin,
                              a_iMax, a_iStep);
}

TBOOL crCVar_CreateIntPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TINT32* a_pValue,
                          crCVarCallback a_pfnCallback, TUINT32 a_uiUserData)
{
  return crCVar_CreateIntPtr(a_pVar, a_szName, a_szDescription, a_uiFlags, a_pValue, a_pfnCallback, a_uiUserData, 0, 1, 1);
}

TBOOL crCVar_CreateFloat(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TFLOAT a_fValue,
                         crCVarCallback a_pfnCallback, TUINT32 a_uiUserData, TFLOAT a_fMin, TFLOAT a_fMax, TFLOAT a_fStep)
{
  return crRegistry::CreateRanged<TFLOAT>(a_pVar, a_szName, a_szDescription, a_uiFlags, CR_CVAR_FLOAT, a_fValue, TNULL, a_pfnCallback, a_uiUserData,
                              a_fMin, a_fMax, a_fStep);
}

// By default the range is 0 to 1 and the step 0.1; the bounds count only with
// CR_CVAR_VALIDATE_RANGE, the step in any case.
TBOOL crCVar_CreateFloat(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TFLOAT a_fValue,
                         crCVarCallback a_pfnCallback, TUINT32 a_uiUserData)
{
  return crCVar_CreateFloat(a_pVar, a_szName, a_szDescription, a_uiFlags, a_fValue, a_pfnCallback, a_uiUserData, 0.0f, 1.0f, 0.1f);
}

TBOOL crCVar_CreateFloatPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TFLOAT* a_pValue,
                            crCVarCallback a_pfnCallback, TUINT32 a_uiUserData, TFLOAT a_fMin, TFLOAT a_fMax, TFLOAT a_fStep)
{
  if (!TVERIFY(a_pValue)) return TFALSE;
  return crRegistry::CreateRanged<TFLOAT>(a_pVar, a_szName, a_szDescription, a_uiFlags, CR_CVAR_FLOAT, 0.0f, a_pValue, a_pfnCallback, a_uiUserData,
                              a_fMin, a_fMax, a_fStep);
}

TBOOL crCVar_CreateFloatPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TFLOAT* a_pValue,
                            crCVarCallback a_pfnCallback, TUINT32 a_uiUserData)
{
  return crCVar_CreateFloatPtr(a_pVar, a_szName, a_szDescription, a_uiFlags, a_pValue, a_pfnCallback, a_uiUserData, 0.0f, 1.0f, 0.1f);
}

// a_pValues must hold four floats, which should start out equal, as reads and comparisons look at
// the first alone. Of the three range values only the step has an effect, because range validation
// is refused for this type.
TBOOL crCVar_CreateUniform4Ptr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TFLOAT* a_pValues,
                               crCVarCallback a_pfnCallback, TUINT32 a_uiUserData, TFLOAT a_fMin, TFLOAT a_fMax, TFLOAT a_fStep)
{
  if (!TVERIFY(a_pValues)) return TFALSE;
  return crRegistry::CreateRanged<TFLOAT>(a_pVar, a_szName, a_szDescription, a_uiFlags, CR_CVAR_UNIFORM4, 0.0f, a_pValues, a_pfnCallback, a_uiUserData,
                              a_fMin, a_fMax, a_fStep);
}

TBOOL crCVar_CreateUniform4Ptr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, TUINT16 a_uiFlags, TFLOAT* a_pValues,
                               crCVarCallback a_pfnCallback, TUINT32 a_uiUserData)
{
  return crCVar_CreateUniform4Ptr(a_pVar, a_szName, a_szDescription, a_uiFlags, a_pValues, a_pfnCallback, a_uiUserData, 0.0f, 1.0f, 0.1f);
}

// Look-up

crCFunc* crExecutor_FindCommand(const char* a_szName)
{
  // Case is ignored; null means no match or a null name.
  return crRegistry::FindByName(crRegistry::s_pFirstCommand, a_szName);
}

crCVar* crExecutor_FindVariable(const char* a_szName)
{
  return crRegistry::FindByName(crRegistry::s_pFirstVariable, a_szName);
}

void crExecutor_ForEachCommand(void (*a_pfnFunc)(void* a_pUser, crCFunc* a_pFunc), void* a_pUser)
{
  for (crCFunc* pFunc = crRegistry::s_pFirstCommand; pFunc && a_pfnFunc;)
  {
    // Fetched before the call so that the callback may destroy the record it is given. It must not
    // destroy the following one, which the walk would still visit.
    crCFunc* pNext = pFunc->m_pNext;
    a_pfnFunc(a_pUser, pFunc);
    pFunc = pNext;
  }
}

void crExecutor_ForEachVariable(void (*a_pfnFunc)(void* a_pUser, crCVar* a_pVar), void* a_pUser)
{
  for (crCVar* pVar = crRegistry::s_pFirstVariable; pVar && a_pfnFunc;)
  {
    crCVar* pNext = pVar->m_pNext;
    a_pfnFunc(a_pUser, pVar);
    pVar = pNext;
  }
}

// Helpers

TUINT32 crExecutor_HashString(const char* a_szText)
{
  // A CRC-32 that takes in the terminator too, so it differs from the usual CRC-32 of the
  // characters alone, and "" hashes one zero byte while null gives 0. Unlike name look-up, it
  // tells upper from lower case.
  if (!a_szText) return 0;
  if (!crRegistry::s_bCRCTableBuilt)
  {
    // Each entry is the CRC of one byte value, worked out bit by bit from the low end. Entry 128
    // is shifted seven times down to 1, and the eighth step turns it into 0xEDB88320.
    for (TUINT32 i = 0; i < 256; i++)
    {
      TUINT32 uiValue = i;
      for (TINT32 iBit = 0; iBit < 8; iBit++) uiValue = (uiValue & 1) ? (uiValue >> 1) ^ 0xEDB88320u : uiValue >> 1;
      crRegistry::s_auiCRCTable[i] = uiValue;
    }
    crRegistry::s_bCRCTableBuilt = TTRUE;
  }
  TUINT32 uiCRC = 0xFFFFFFFFu;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a_szText);
  // The test follows the update, which is what brings the terminator into the hash.
  do
  {
    uiCRC = crRegistry::s_auiCRCTable[(uiCRC ^ *p) & 0xFF] ^ (uiCRC >> 8);
  } while (*p++);
  return ~uiCRC;
}

void crExecutor_Report(const char* a_szFormat, ...)
{
  char acBuffer[1024];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  // Cuts the message to 1023 characters and always terminates it.
  vsnprintf(acBuffer, sizeof(acBuffer), a_szFormat, vArgs);
  va_end(vArgs);
  // Passed through "%s" so that a percent sign in the finished text is not taken for a format
  // again.
  TUtil::Log(TUtil::LogType_Warning, "%s", acBuffer);
}
