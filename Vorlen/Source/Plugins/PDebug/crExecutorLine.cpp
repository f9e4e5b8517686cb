/*
 * Turns console text into command calls and variable changes. A line is copied, cut at '#', split
 * in place into tokens and offered to the commands first; only a name that no command has goes on
 * to the variables. Batch files are read whole, cut at their line ends and sent down the same
 * path, so a command in a file may run another file, and a shared depth counter bounds that
 * nesting. Lines are refused until the executor is initialised. The text helpers at the end accept
 * null texts and keep their writes within the given capacity.
 */
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Core/TMemory.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32File.h"

using namespace Vorlen;

namespace crExecutorLine {

// Batch files being run, the outermost first.
TINT32 s_iFileDepth = 0;

TBOOL IsSeparator(char a_cChar)
{
  // A carriage return does not separate tokens; ExecuteFile removes those of a batch file as line
  // ends.
  return a_cChar == ' ' || a_cChar == '\t' || a_cChar == '\n';
}

// The number of value tokens a line gives a variable of the type.
TINT32 ValueTokens(TUINT16 a_uiType)
{
  switch (a_uiType)
  {
    case CR_CVAR_VECTOR4: return 4;
    case CR_CVAR_MATRIX44: return 16;
    // CR_CVAR_UNIFORM4 belongs here as well: its setter is given a single number.
    default: return 1;
  }
}

// The whole file in an engine heap buffer, terminated after its bytes.
char* ReadWholeFile(const char* a_szPath, TUINT32& a_ruiSize)
{
  HANDLE hFile = CreateFileA(a_szPath, GENERIC_READ, FILE_SHARE_READ, TNULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, TNULL);
  if (hFile == INVALID_HANDLE_VALUE) return TNULL;
  DWORD uiHigh = 0;
  const DWORD uiSize = GetFileSize(hFile, &uiHigh);
  char* pBuffer = TNULL;
  // The extra byte is for the terminator, and the bound keeps size + 1 within a signed 32-bit
  // integer. An empty file still gets a buffer, so it is not mistaken for a failure. The caller
  // releases the buffer with TFree.
  if (uiSize != INVALID_FILE_SIZE && uiHigh == 0 && uiSize < 0x7FFFFFFFu) pBuffer = static_cast<char*>(TTryMemalign(uiSize + 1, 16));
  if (!pBuffer) TUtil::Log(TUtil::LogType_Error, "%s: more than the memory can hold, not read\n", a_szPath);
  DWORD uiRead = 0;
  if (pBuffer && uiSize > 0 && !::ReadFile(hFile, pBuffer, uiSize, &uiRead, TNULL)) uiRead = 0;
  CloseHandle(hFile);
  if (pBuffer) pBuffer[uiRead] = '\0';
  a_ruiSize = uiRead;
  return pBuffer;
}

}  // namespace crExecutorLine

TBOOL crExecutor_ExecuteLine(const char* a_szLine)
{
  if (!crExecutor_IsInitialised()) return TFALSE;
  if (!a_szLine || !a_szLine[0]) return TTRUE;

  // Each line has a buffer of its own: a command may run further lines.
  char acLine[CR_MAX_LINE_LENGTH + 1];
  crExecutor_StrCopy(acLine, sizeof(acLine), a_szLine);
  // The cut comes before the tokens are split, so quotes do not protect a '#': the line name "a#b"
  // becomes name "a and fails for its open quote.
  if (char* szComment = strchr(acLine, '#')) *szComment = '\0';

  char* apTokens[CR_MAX_TOKENS];
  TINT32 iCount = 0;
  if (!crExecutor_Tokenize(acLine, apTokens, CR_MAX_TOKENS, &iCount)) return TFALSE;
  if (iCount == 0) return TTRUE;

  switch (crExecutor_ExecuteCommand(apTokens, iCount))
  {
    case CR_RESULT_DONE: return TTRUE;
    case CR_RESULT_FAILED: return TFALSE;
    // Only an unknown command name gets here. A command that exists but fails has already returned
    // above, so its line is never tried as a variable.
    default: return crExecutor_AccessVariable(apTokens, iCount) == CR_RESULT_DONE;
  }
}

TBOOL crExecutor_Tokenize(char* a_pLine, char** a_ppTokens, TINT32 a_iMaxTokens, TINT32* a_pCount)
{
  TINT32 iCount = 0;
  if (a_pCount) *a_pCount = 0;
  if (!a_pLine || !a_ppTokens) return TFALSE;
  char* p = a_pLine;
  TBOOL bResult = TTRUE;
  // The tokens point into the line, which must outlive them. The line set x "a b"c gives four
  // tokens: set, x, a b and c.
  while (*p)
  {
    while (crExecutorLine::IsSeparator(*p)) p++;
    if (!*p) break;
    // Checked only when another token really begins, so a line with exactly the maximum and
    // trailing blanks is still accepted.
    if (iCount >= a_iMaxTokens)
    {
      bResult = TFALSE;
      break;
    }
    if (*p == '"')
    {
      char* szClose = strchr(p + 1, '"');
      if (!szClose)
      {
        bResult = TFALSE;
        break;
      }
      // An empty pair of quotes gives an empty token, which is how a text variable can be set to
      // nothing.
      a_ppTokens[iCount++] = p + 1;
      *szClose = '\0';
      // A character right after the closing quote starts the next token.
      p = szClose + 1;
      continue;
    }
    // Quotes count only at the start of a token: ab"c d" splits into ab"c and d".
    a_ppTokens[iCount++] = p;
    while (*p && !crExecutorLine::IsSeparator(*p)) p++;
    if (!*p) break;
    *p++ = '\0';
  }
  if (a_pCount) *a_pCount = iCount;
  return bResult;
}

crResult crExecutor_ExecuteCommand(char** a_ppTokens, TINT32 a_iCount)
{
  if (!a_ppTokens || a_iCount < 1) return CR_RESULT_UNKNOWN_NAME;
  crCFunc* pFunc = crExecutor_FindCommand(a_ppTokens[0]);
  if (!pFunc) return CR_RESULT_UNKNOWN_NAME;
  // The name itself is among the tokens, hence the - 1. A command registered with -1 accepts any
  // count and has to check it in its callback.
  if (pFunc->m_iNumArgs != -1 && pFunc->m_iNumArgs != a_iCount - 1) return CR_RESULT_FAILED;
  return pFunc->m_pfnCallback(a_iCount, a_ppTokens, pFunc) ? CR_RESULT_DONE : CR_RESULT_FAILED;
}

crResult crExecutor_AccessVariable(char** a_ppTokens, TINT32 a_iCount)
{
  if (!a_ppTokens || a_iCount < 1) return CR_RESULT_UNKNOWN_NAME;
  crCVar* pVar = crExecutor_FindVariable(a_ppTokens[0]);
  if (!pVar) return CR_RESULT_UNKNOWN_NAME;
  if (a_iCount == 1)
  {
    crExecutor_PrintVariable(pVar);
    return CR_RESULT_DONE;
  }
  // Placed after the printing branch, so a read-only variable can still be shown by its name.
  if (pVar->HasFlag(CR_CVAR_READ_ONLY)) return CR_RESULT_FAILED;
  // The exact count guarantees that the vector and matrix cases below fill every element they pass
  // on: 5 tokens for a vector, 17 for a matrix.
  if (a_iCount != crExecutorLine::ValueTokens(pVar->m_uiType) + 1) return CR_RESULT_FAILED;

  TBOOL bSet = TFALSE;
  TFLOAT afValues[16];
  switch (pVar->m_uiType)
  {
    case CR_CVAR_INT:
    {
      const TINT32 iValue =
        pVar->HasFlag(CR_CVAR_HASH) ? TINT32(crExecutor_HashString(a_ppTokens[1])) : crExecutor_StrToInt(a_ppTokens[1], TNULL, 10);
      bSet = crCVar_SetInt(pVar, iValue);
      break;
    }
    case CR_CVAR_FLOAT: bSet = crCVar_SetFloat(pVar, crExecutor_StrToFloat(a_ppTokens[1], TNULL)); break;
    case CR_CVAR_UNIFORM4: bSet = crCVar_SetUniform4(pVar, crExecutor_StrToFloat(a_ppTokens[1], TNULL)); break;
    case CR_CVAR_VECTOR4:
    case CR_CVAR_MATRIX44:
      for (TINT32 i = 1; i < a_iCount; i++) afValues[i - 1] = crExecutor_StrToFloat(a_ppTokens[i], TNULL);
      bSet = pVar->m_uiType == CR_CVAR_VECTOR4 ? crCVar_SetVector4(pVar, afValues) : crCVar_SetMatrix44(pVar, afValues);
      break;
    case CR_CVAR_STRING: bSet = crCVar_SetString(pVar, a_ppTokens[1]); break;
    default: break;
  }
  return bSet ? CR_RESULT_DONE : CR_RESULT_FAILED;
}

TBOOL crExecutor_ExecuteFile(const char* a_szPath, crLineFilter a_pfnFilter)
{
  // The depth is tested before the file is opened, and it is raised only once the buffer exists,
  // so the early returns need not lower it.
  if (!a_szPath || crExecutorLine::s_iFileDepth >= CR_MAX_FILE_DEPTH) return TFALSE;
  TUINT32 uiSize = 0;
  char* pBuffer = crExecutorLine::ReadWholeFile(a_szPath, uiSize);
  if (!pBuffer) return TFALSE;

  crExecutorLine::s_iFileDepth++;
  const char* pEnd = pBuffer + uiSize;
  char* szLine = crExecutor_NextToken(pBuffer, "\r\n");
  while (szLine)
  {
    // The next line starts after the run of line ends that ended this one.
    char* pNext = szLine + strlen(szLine);
    // For "a\r\nb" the tokenizer has put a zero over the CR. This step passes that zero, and the
    // loop below passes the LF and lands on b. The bound keeps both within the file's bytes.
    if (pNext < pEnd) pNext++;
    while (pNext < pEnd && (*pNext == '\r' || *pNext == '\n')) pNext++;

    while (*szLine == ' ' || *szLine == '\t') szLine++;
    // The filter sees the line without its leading blanks and is not asked about comment lines; a
    // false from it skips the line.
    if (!(szLine[0] == '/' && szLine[1] == '/') && (!a_pfnFilter || a_pfnFilter(szLine))) crExecutor_ExecuteLine(szLine);

    if (pNext >= pEnd) break;
    szLine = crExecutor_NextToken(pNext, "\r\n");
  }
  crExecutorLine::s_iFileDepth--;
  TFree(pBuffer);
  return TTRUE;
}

void crExecutor_PrintVariable(const crCVar* a_pVar)
{
  if (!a_pVar) return;
  char acValue[256];
  crCVar_ToString(a_pVar, acValue, sizeof(acValue));
  TUtil::Log(TUtil::LogType_Info, "%s = %s\n", a_pVar->m_szName, acValue);
}

// Text helpers

TINT32 crExecutor_StrToInt(const char* a_szText, char** a_ppEnd, TINT32 a_iBase)
{
  if (!a_szText)
  {
    if (a_ppEnd) *a_ppEnd = TNULL;
    return 0;
  }
  const long iValue = strtol(a_szText, a_ppEnd, a_iBase);
  // Where long has 32 bits, strtol has already clamped the value and these tests never hold. With
  // a 64-bit long they do the clamping: 3000000000 becomes 2147483647.
  if (iValue > INT_MAX) return INT_MAX;
  if (iValue < INT_MIN) return INT_MIN;
  return TINT32(iValue);
}

TFLOAT crExecutor_StrToFloat(const char* a_szText, char** a_ppEnd)
{
  if (!a_szText)
  {
    if (a_ppEnd) *a_ppEnd = TNULL;
    return 0.0f;
  }
  return TFLOAT(strtod(a_szText, a_ppEnd));
}

char* crExecutor_NextToken(char* a_szText, const char* a_szSeparators)
{
  if (!a_szText || !a_szSeparators) return TNULL;
  // The context is dropped on return, so a nested batch file cannot disturb an outer one. In
  // exchange, the caller must work out for itself where to continue.
  char* pContext = TNULL;
  return strtok_r(a_szText, a_szSeparators, &pContext);
}

void crExecutor_StrCat(char* a_pBuffer, TINT32 a_iCapacity, const char* a_szText)
{
  if (!a_pBuffer || !a_szText || a_iCapacity <= 0) return;
  const size_t uiLength = strnlen(a_pBuffer, size_t(a_iCapacity));
  // Also catches a buffer with no terminator within its capacity, which is left as it is.
  if (uiLength + 1 >= size_t(a_iCapacity)) return;
  // With capacity 8 and "abcde" in the buffer the room is 2, so appending "xyz" gives "abcdexy".
  const size_t uiRoom = size_t(a_iCapacity) - uiLength - 1;
  const size_t uiText = strnlen(a_szText, uiRoom);
  memcpy(a_pBuffer + uiLength, a_szText, uiText);
  a_pBuffer[uiLength + uiText] = '\0';
}

char* crExecutor_StrCopy(char* a_pBuffer, TINT32 a_iCapacity, const char* a_szText)
{
  if (!a_pBuffer || a_iCapacity <= 0) return TNULL;
  if (!a_szText) a_szText = "";
  // The scan stops at the capacity, so a long text is not read to its end. With capacity 4, "abc"
  // fits with its terminator, while "abcd" is stored as "abc" and null is returned.
  const size_t uiLength = strnlen(a_szText, size_t(a_iCapacity));
  if (uiLength < size_t(a_iCapacity))
  {
    memcpy(a_pBuffer, a_szText, uiLength + 1);
    return a_pBuffer;
  }
  memcpy(a_pBuffer, a_szText, size_t(a_iCapacity) - 1);
  a_pBuffer[a_iCapacity - 1] = '\0';
  return TNULL;
}

void crExecutor_Format(char* a_pBuffer, TINT32 a_iCapacity, const char* a_szFormat, ...)
{
  if (!a_pBuffer || a_iCapacity <= 0) return;
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  vsnprintf(a_pBuffer, size_t(a_iCapacity), a_szFormat, vArgs);
  va_end(vArgs);
}
