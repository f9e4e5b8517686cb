// The console's records: a command (crCFunc) and a typed variable (crCVar).
//
// Records are static objects of their owners, all zero until the owner
// registers them (crExecutor.h); the registry links them in by name and
// never copies their texts, which must outlive the record (literals).
//
// A variable keeps its value in its own 16-byte block, in storage of its
// creator, or (texts of 16 characters and more) in a heap buffer it owns.
#pragma once

#include "Core/Types.h"

struct crCFunc;
struct crCVar;

// Argument count includes the command's name; the tokens are the line's.
typedef Vorlen::TBOOL (*crCFuncCallback)(Vorlen::TINT32 a_iArgc, char** a_ppArgv, crCFunc* a_pFunc);
// Called when a setter changed the value (texts never call it).
typedef Vorlen::TBOOL (*crCVarCallback)(crCVar* a_pVar);

enum crCVarType : Vorlen::TUINT16
{
  CR_CVAR_NONE = 0,  // not registered
  CR_CVAR_INT = 1,
  CR_CVAR_FLOAT = 2,
  CR_CVAR_VECTOR4 = 3,
  CR_CVAR_UNIFORM4 = 4,
  CR_CVAR_MATRIX44 = 5,
  CR_CVAR_STRING = 6,
};

enum crCVarFlags : Vorlen::TUINT16
{
  CR_CVAR_READ_ONLY = 0x01,
  CR_CVAR_VALIDATE_RANGE = 0x02,
  CR_CVAR_BOOLEAN = 0x08,
  CR_CVAR_ENUM = 0x10,
  CR_CVAR_HEX = 0x20,
  CR_CVAR_HASH = 0x80,
};

struct crCFunc
{
  crCFuncCallback m_pfnCallback;
  Vorlen::TINT32 m_iNumArgs;  // after the name; -1: any number
  const char* m_szName;
  const char* m_szDescription;
  const char* m_szUsage;
  Vorlen::TUINT32 m_uiUserData;
  crCFunc* m_pNext;
  crCFunc* m_pPrev;
};

struct crCVar
{
  // The 16-byte value block. Integers and floats: value (unless in creator
  // storage), minimum, maximum, step; vectors: the four floats; texts: up to
  // 15 characters and the terminator.
  union Block
  {
    Vorlen::TINT32 m_aiWords[4];
    Vorlen::TFLOAT m_afWords[4];
    char m_acText[16];
  };

  Block m_oBlock;
  crCVarCallback m_pfnCallback;
  const char* m_szName;
  const char* m_szDescription;
  Vorlen::TUINT16 m_uiFlags;
  Vorlen::TUINT16 m_uiType;
  Vorlen::TUINT32 m_uiUserData;
  void* m_pValue;
  crCVar* m_pNext;
  crCVar* m_pPrev;

  crCVarType GetType() const { return crCVarType(m_uiType); }
  Vorlen::TBOOL HasFlag(Vorlen::TUINT16 a_uiFlag) const { return (m_uiFlags & a_uiFlag) != 0; }
  Vorlen::TINT32 GetInt() const { return *static_cast<const Vorlen::TINT32*>(m_pValue); }
  Vorlen::TBOOL GetBool() const { return GetInt() != 0; }
  Vorlen::TFLOAT GetFloat() const { return *static_cast<const Vorlen::TFLOAT*>(m_pValue); }
  const char* GetString() const { return static_cast<const char*>(m_pValue); }
  Vorlen::TUINT32 GetUserData() const { return m_uiUserData; }
  const Block& GetBlock() const { return m_oBlock; }
  // The value lives in the block (not in creator storage or a heap text).
  Vorlen::TBOOL IsValueInBlock() const { return m_pValue == &m_oBlock; }
};

// Setters: false when refused (read-only, out of range, a setter of another
// type, a record that is not registered); true when stored or already
// equal. The change callback runs only when the value changed. The
// out-pointers, when given, receive the value held before the call.
Vorlen::TBOOL crCVar_SetInt(crCVar* a_pVar, Vorlen::TINT32 a_iValue, Vorlen::TINT32* a_pOld = TNULL);
Vorlen::TBOOL crCVar_SetFloat(crCVar* a_pVar, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT* a_pOld = TNULL);
// Stores the value into all four floats.
Vorlen::TBOOL crCVar_SetUniform4(crCVar* a_pVar, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT* a_pOld = TNULL);
Vorlen::TBOOL crCVar_SetVector4(crCVar* a_pVar, const Vorlen::TFLOAT* a_pValues, Vorlen::TFLOAT* a_pOld = TNULL);
Vorlen::TBOOL crCVar_SetMatrix44(crCVar* a_pVar, const Vorlen::TFLOAT* a_pValues, Vorlen::TFLOAT* a_pOld = TNULL);
// Up to 15 characters in the block, longer texts in a heap buffer.
Vorlen::TBOOL crCVar_SetString(crCVar* a_pVar, const char* a_szText);

// The value plus or minus the step, through the matching setter.
Vorlen::TBOOL crCVar_StepInt(crCVar* a_pVar, Vorlen::TBOOL a_bUp, Vorlen::TINT32* a_pOld = TNULL);
Vorlen::TBOOL crCVar_StepFloat(crCVar* a_pVar, Vorlen::TBOOL a_bUp, Vorlen::TFLOAT* a_pOld = TNULL);
Vorlen::TBOOL crCVar_StepUniform4(crCVar* a_pVar, Vorlen::TBOOL a_bUp, Vorlen::TFLOAT* a_pOld = TNULL);

// A snapped value stays within the range; one more than a step outside it is
// refused. Always true without range validation.
Vorlen::TBOOL crCVar_ClampFloat(const crCVar* a_pVar, Vorlen::TFLOAT& a_rValue);

// The bounds: false, with nothing written, without range validation.
Vorlen::TBOOL crCVar_GetIntMin(const crCVar* a_pVar, Vorlen::TINT32* a_pOut);
Vorlen::TBOOL crCVar_GetIntMax(const crCVar* a_pVar, Vorlen::TINT32* a_pOut);
Vorlen::TBOOL crCVar_GetFloatMin(const crCVar* a_pVar, Vorlen::TFLOAT* a_pOut);
Vorlen::TBOOL crCVar_GetFloatMax(const crCVar* a_pVar, Vorlen::TFLOAT* a_pOut);
void crCVar_GetVector4(const crCVar* a_pVar, Vorlen::TFLOAT* a_pOut);

// The display form ("%d (true)", "(%f,%f,%f,%f)", "\"text\"" ...) and the
// form "save" writes, cut to the capacity. Both return the buffer.
const char* crCVar_ToString(const crCVar* a_pVar, char* a_pBuffer, Vorlen::TINT32 a_iCapacity);
const char* crCVar_Serialize(const crCVar* a_pVar, char* a_pBuffer, Vorlen::TINT32 a_iCapacity);

// The value names of an enumerated variable's description, which ends in
// "(0=First,1=Second,...)": at most a_iMaxNames pointers into the work
// buffer. The count.
Vorlen::TINT32 crCVar_GetEnumNames(const crCVar* a_pVar, char* a_pWork, Vorlen::TINT32 a_iWorkCapacity, const char** a_ppNames,
                                   Vorlen::TINT32 a_iMaxNames);
