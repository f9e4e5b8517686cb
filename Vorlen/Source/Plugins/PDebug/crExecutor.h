// The command executor: the console's registry of named commands and typed
// variables, console lines and batch files, name listings and completion.
//
// One set of module state on the main thread. Commands and variables share
// one namespace; names compare without regard to ASCII letter case and are
// kept in two sorted, doubly linked lists through the records' own links.
// Registration errors go to the log as warnings; console output goes to the
// log at level Info.
#pragma once

#include "Core/Types.h"
#include "Plugins/PDebug/crCVar.h"

// Console lines are cut to this many characters (the buffer holds one more).
constexpr Vorlen::TINT32 CR_MAX_LINE_LENGTH = 511;
// Tokens of one line.
constexpr Vorlen::TINT32 CR_MAX_TOKENS = 50;
// Batch files that load batch files: deeper loads are refused.
constexpr Vorlen::TINT32 CR_MAX_FILE_DEPTH = 8;

// Result codes of crExecutor_ExecuteCommand and crExecutor_AccessVariable.
enum crResult : Vorlen::TINT32
{
  CR_RESULT_DONE = 0,
  CR_RESULT_FAILED = 1,
  CR_RESULT_UNKNOWN_NAME = 2,
};

// Start-up registers the built-in commands and "exitCode"; a second call does
// nothing. Shutdown destroys the built-in commands, empties every text
// variable still listed and forgets both lists (the records of other owners,
// destroyed by them before, must be zeroed or created again before reuse).
Vorlen::TBOOL crExecutor_Initialise();
void crExecutor_Shutdown();
Vorlen::TBOOL crExecutor_IsInitialised();

// Registration: true when the record was linked.
Vorlen::TBOOL crCFunc_Create(crCFunc* a_pFunc, const char* a_szName, const char* a_szDescription, const char* a_szUsage,
                             crCFuncCallback a_pfnCallback, Vorlen::TINT32 a_iNumArgs, Vorlen::TUINT32 a_uiUserData);
Vorlen::TBOOL crCFunc_Destroy(crCFunc* a_pFunc);
// A variable may be registered before the executor's start-up. A null block
// is all zeros (a text's block is its initial text, read up to 15
// characters); a null storage keeps the value in the block.
Vorlen::TBOOL crCVar_Create(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                            Vorlen::TUINT16 a_uiType, const void* a_pInitialBlock, void* a_pStorage, crCVarCallback a_pfnCallback,
                            Vorlen::TUINT32 a_uiUserData);
Vorlen::TBOOL crCVar_Destroy(crCVar* a_pVar);

// Typed creators; the short forms take minimum 0, maximum 1 and step 1
// (integers) or 0.1 (floats).
Vorlen::TBOOL crCVar_CreateInt(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                               Vorlen::TINT32 a_iValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData, Vorlen::TINT32 a_iMin,
                               Vorlen::TINT32 a_iMax, Vorlen::TINT32 a_iStep);
Vorlen::TBOOL crCVar_CreateInt(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                               Vorlen::TINT32 a_iValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData);
Vorlen::TBOOL crCVar_CreateIntPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                  Vorlen::TINT32* a_pValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData, Vorlen::TINT32 a_iMin,
                                  Vorlen::TINT32 a_iMax, Vorlen::TINT32 a_iStep);
Vorlen::TBOOL crCVar_CreateIntPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                  Vorlen::TINT32* a_pValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData);
Vorlen::TBOOL crCVar_CreateFloat(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                 Vorlen::TFLOAT a_fValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData, Vorlen::TFLOAT a_fMin,
                                 Vorlen::TFLOAT a_fMax, Vorlen::TFLOAT a_fStep);
Vorlen::TBOOL crCVar_CreateFloat(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                 Vorlen::TFLOAT a_fValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData);
Vorlen::TBOOL crCVar_CreateFloatPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                    Vorlen::TFLOAT* a_pValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData, Vorlen::TFLOAT a_fMin,
                                    Vorlen::TFLOAT a_fMax, Vorlen::TFLOAT a_fStep);
Vorlen::TBOOL crCVar_CreateFloatPtr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                    Vorlen::TFLOAT* a_pValue, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData);
Vorlen::TBOOL crCVar_CreateUniform4Ptr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                       Vorlen::TFLOAT* a_pValues, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData,
                                       Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax, Vorlen::TFLOAT a_fStep);
Vorlen::TBOOL crCVar_CreateUniform4Ptr(crCVar* a_pVar, const char* a_szName, const char* a_szDescription, Vorlen::TUINT16 a_uiFlags,
                                       Vorlen::TFLOAT* a_pValues, crCVarCallback a_pfnCallback, Vorlen::TUINT32 a_uiUserData);

// Look-up by name (any letter case); null when not registered.
crCFunc* crExecutor_FindCommand(const char* a_szName);
crCVar* crExecutor_FindVariable(const char* a_szName);
// Every record in list order. A record may destroy itself from the call.
void crExecutor_ForEachCommand(void (*a_pfnFunc)(void* a_pUser, crCFunc* a_pFunc), void* a_pUser);
void crExecutor_ForEachVariable(void (*a_pfnFunc)(void* a_pUser, crCVar* a_pVar), void* a_pUser);

// The CRC-32 of a text with its terminating zero (0 for null).
Vorlen::TUINT32 crExecutor_HashString(const char* a_szText);
// An error to the log, as a warning.
void crExecutor_Report(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));

// One console line: a command with its arguments, or a variable's name
// (which prints it) followed by its value tokens. Everything from '#' on is
// a comment. True for an empty or comment-only line and a line that did its
// work; nothing is printed on failure.
Vorlen::TBOOL crExecutor_ExecuteLine(const char* a_szLine);
// Splits a line in place into at most a_iMaxTokens tokens: blanks, tabs and
// newlines separate, a double-quoted token keeps its blanks. False for an
// unterminated quote or too many tokens.
Vorlen::TBOOL crExecutor_Tokenize(char* a_pLine, char** a_ppTokens, Vorlen::TINT32 a_iMaxTokens, Vorlen::TINT32* a_pCount);
crResult crExecutor_ExecuteCommand(char** a_ppTokens, Vorlen::TINT32 a_iCount);
crResult crExecutor_AccessVariable(char** a_ppTokens, Vorlen::TINT32 a_iCount);
// Runs every line of a batch file (lines end in CR or LF; leading blanks and
// "//" comment lines are skipped), through the filter when one is given.
// False only when the file cannot be read; the lines' results are ignored.
typedef Vorlen::TBOOL (*crLineFilter)(const char* a_szLine);
Vorlen::TBOOL crExecutor_ExecuteFile(const char* a_szPath, crLineFilter a_pfnFilter = TNULL);
// "name = value".
void crExecutor_PrintVariable(const crCVar* a_pVar);

// Calls the function for the commands', then the variables' names that begin
// with the prefix, at most a_iMaxCalls times (-1: no limit). Grouped, a name
// is cut after the segment that follows the prefix's segments (ending in '.'
// when more follow), and a repeat of the name passed just before is skipped.
// A prefix with a blank gives no call. The number of calls.
Vorlen::TINT32 crExecutor_EnumerateNames(const char* a_szPrefix, Vorlen::TINT32 a_iMaxCalls, Vorlen::TBOOL a_bWholeNames,
                                         void (*a_pfnFunc)(const char* a_szName, void* a_pUser), void* a_pUser);
// Completes a partial name to the next name of its level; repeated calls
// cycle through the level. False, with the output untouched, when nothing
// matches.
Vorlen::TBOOL crExecutor_Complete(const char* a_szPartial, char* a_pOut, Vorlen::TINT32 a_iCapacity);
// Aligned listings of the names that begin with the prefix: commands with
// their descriptions, variables with their values.
void crExecutor_PrintCommands(const char* a_szPrefix);
void crExecutor_PrintVariables(const char* a_szPrefix);

// Text helpers of the console. Integers are read as the C library's strtol
// reads them, clamped to 32 bits; floats as strtod, narrowed.
Vorlen::TINT32 crExecutor_StrToInt(const char* a_szText, char** a_ppEnd, Vorlen::TINT32 a_iBase);
Vorlen::TFLOAT crExecutor_StrToFloat(const char* a_szText, char** a_ppEnd);
// The first token of the text, terminated in place (null for a null text or
// one holding only separators).
char* crExecutor_NextToken(char* a_szText, const char* a_szSeparators);
// Appends only while the buffer's length + 1 is below the capacity; bounded.
void crExecutor_StrCat(char* a_pBuffer, Vorlen::TINT32 a_iCapacity, const char* a_szText);
// Copies with the terminator and returns the buffer when the text fits;
// else copies a_iCapacity - 1 characters, terminates and returns null.
char* crExecutor_StrCopy(char* a_pBuffer, Vorlen::TINT32 a_iCapacity, const char* a_szText);
// printf into the buffer, cut to the capacity and always terminated.
void crExecutor_Format(char* a_pBuffer, Vorlen::TINT32 a_iCapacity, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
