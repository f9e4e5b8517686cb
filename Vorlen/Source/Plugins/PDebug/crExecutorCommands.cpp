// The commands every program with the executor has, and "exitCode".
#include <climits>
#include <initializer_list>
#include <cstring>

#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Plugins/PDebug/crRegistry.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32File.h"

using namespace Vorlen;

namespace crBuiltins {

// The registry links these records themselves into its lists, so they have static storage and stay
// at fixed addresses for as long as they are registered.
crCFunc s_oHelp;
crCFunc s_oListCommands;
crCFunc s_oListVars;
crCFunc s_oList;
crCFunc s_oExit;
crCFunc s_oCalc;
crCFunc s_oKeysList;
crCFunc s_oSave;
crCFunc s_oLoad;
crCFunc s_oSet;
crCVar s_oExitCode;

// The fixed "%s" keeps a percent sign in the text from being read as a format.
void Info(const char* a_szText)
{
  TUtil::Log(TUtil::LogType_Info, "%s", a_szText);
}

TBOOL Help(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  // Registered with -1 arguments, so the executor checks no count: a bare "help", or one with
  // several names, gets the general hint instead of failing.
  if (a_iArgc != 2)
  {
    Info("Type 'list {prefix}' for the commands and variables, 'help <name>' for one of them\n");
    return TTRUE;
  }
  // Commands and variables share one namespace, so at most one of the two look-ups finds the name.
  // An unknown name prints nothing and still counts as done.
  if (const crCFunc* pFunc = crExecutor_FindCommand(a_ppArgv[1]))
    TUtil::Log(TUtil::LogType_Info, "%s: %s\nUsage: %s\n", pFunc->m_szName, pFunc->m_szDescription, pFunc->m_szUsage);
  else if (const crCVar* pVar = crExecutor_FindVariable(a_ppArgv[1]))
  {
    TUtil::Log(TUtil::LogType_Info, "%s: %s\n", pVar->m_szName, pVar->m_szDescription);
    crExecutor_PrintVariable(pVar);
  }
  return TTRUE;
}

TBOOL ListCommands(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  // The prefix is optional, which a fixed argument count cannot express. The command is therefore
  // registered with -1 and checks its count here, as the other two listings do; the empty prefix
  // lists everything.
  if (a_iArgc != 1 && a_iArgc != 2) return TFALSE;
  crExecutor_PrintCommands(a_iArgc == 2 ? a_ppArgv[1] : "");
  return TTRUE;
}

TBOOL ListVars(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 1 && a_iArgc != 2) return TFALSE;
  crExecutor_PrintVariables(a_iArgc == 2 ? a_ppArgv[1] : "");
  return TTRUE;
}

TBOOL List(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 1 && a_iArgc != 2) return TFALSE;
  const char* szPrefix = a_iArgc == 2 ? a_ppArgv[1] : "";
  crExecutor_PrintCommands(szPrefix);
  crExecutor_PrintVariables(szPrefix);
  return TTRUE;
}

// The program goes on: only the application's own ways end it.
TBOOL Exit(TINT32, char**, crCFunc*)
{
  return TTRUE;
}

TBOOL IsOperator(char a_cChar)
{
  return a_cChar == '+' || a_cChar == '-' || a_cChar == '*' || a_cChar == '/';
}

// 32-bit wrapping arithmetic; a quotient by 0 is 0, and the one quotient
// that does not fit (the least integer by -1) keeps the dividend.
TUINT32 Apply(char a_cOperator, TUINT32 a_uiResult, TUINT32 a_uiNumber)
{
  // The sums and the product stay unsigned because signed overflow is undefined in C++. Only the
  // quotient needs the sign: -7 / 2 gives -3, while the same bits divided unsigned would give
  // 2147483644.
  switch (a_cOperator)
  {
    case '+': return a_uiResult + a_uiNumber;
    case '-': return a_uiResult - a_uiNumber;
    case '*': return a_uiResult * a_uiNumber;
    case '/':
    {
      const TINT32 iDividend = TINT32(a_uiResult);
      const TINT32 iDivisor = TINT32(a_uiNumber);
      if (iDivisor == 0) return 0;
      // Dividing INT_MIN by -1 overflows a signed integer, which is undefined and traps on some
      // processors, so it must be caught before the division below.
      if (iDividend == INT_MIN && iDivisor == -1) return a_uiResult;
      return TUINT32(iDividend / iDivisor);
    }
    // Calc passes operator 0 until it has met one, so the first number simply becomes the result.
    default: return a_uiNumber;
  }
}

// Left to right, no precedence; a number after a number repeats the last
// operator.
TBOOL Calc(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  // Result and operator live outside the token loop, so "calc 2 + 3*4" and "calc 2+3*4" agree: 2,
  // then 2+3 = 5, then 5*4 = 20. Starting from 0 makes a leading minus work, as "-5" is computed
  // as 0 - 5.
  TUINT32 uiResult = 0;
  char cOperator = 0;
  for (TINT32 iToken = 1; iToken < a_iArgc; iToken++)
  {
    const char* p = a_ppArgv[iToken];
    for (;;)
    {
      while (*p == ' ') p++;
      if (!*p) break;
      // This is also where a stray character after a number ends up: nothing below consumes it, so
      // the next round of the loop rejects it. No result is printed then, but the command still
      // counts as done.
      if (!(*p >= '0' && *p <= '9') && !IsOperator(*p))
      {
        TUtil::Log(TUtil::LogType_Info, "Invalid character in expression: '%c'\n", *p);
        return TTRUE;
      }
      if (*p >= '0' && *p <= '9')
      {
        // Digits accumulate modulo 2^32, so 4294967296 reads as 0.
        TUINT32 uiNumber = 0;
        while (*p >= '0' && *p <= '9') uiNumber = uiNumber * 10 + TUINT32(*p++ - '0');
        uiResult = Apply(cOperator, uiResult, uiNumber);
      }
      while (*p == ' ') p++;
      if (!*p) break;
      // One pass can take several operators if they stand in this order, and the outer loop takes
      // the rest, so the last operator of a run wins: "5+-3" gives 2 and "5-+3" gives 8.
      for (char cCandidate : {'+', '-', '*', '/'})
      {
        if (*p != cCandidate) continue;
        cOperator = cCandidate;
        p++;
      }
    }
  }
  TUtil::Log(TUtil::LogType_Info, "Result: %d\n", TINT32(uiResult));
  return TTRUE;
}

TBOOL KeysList(TINT32, char**, crCFunc*)
{
  TUtil::Log(TUtil::LogType_Info, "Available keys (%d):\n", PDEBUGKEYS_NUM_KEYS);
  char acLine[256];
  acLine[0] = '\0';
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++)
  {
    crExecutor_StrCat(acLine, sizeof(acLine), PDebugKeys_GetName(i));
    crExecutor_StrCat(acLine, sizeof(acLine), " ");
    // The line is flushed after index 9, 18 and so on, so the first line holds ten names and the
    // later full ones nine. Whatever remains is printed after the loop.
    if (i > 0 && i % 9 == 0)
    {
      TUtil::Log(TUtil::LogType_Info, "%s\n", acLine);
      acLine[0] = '\0';
    }
  }
  if (acLine[0]) TUtil::Log(TUtil::LogType_Info, "%s\n", acLine);
  return TTRUE;
}

// A saved line reads back as it was written: no quote, line end or comment
// sign inside a text, and no more than a line holds.
TBOOL SavedLineReadsBack(const crCVar* a_pVar, const char* a_szLine)
{
  if (strlen(a_szLine) > size_t(CR_MAX_LINE_LENGTH)) return TFALSE;
  // Each of these characters breaks a text on its way back: ExecuteLine cuts at '#' even between
  // quotes, ExecuteFile splits at CR and LF, and Tokenize ends a quoted token at the next quote.
  return a_pVar->m_uiType != CR_CVAR_STRING || !strpbrk(a_pVar->GetString(), "\"\r\n#");
}

// One line per writable variable: its name and its saved form. A variable
// whose line could not be read back is left out with a message, and the
// save then fails.
TBOOL Save(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc < 2) return TFALSE;
  // CREATE_ALWAYS empties an existing file at once, so a save that fails later does not keep the
  // old contents.
  HANDLE hFile = CreateFileA(a_ppArgv[1], GENERIC_WRITE, 0, TNULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, TNULL);
  if (hFile == INVALID_HANDLE_VALUE) return TFALSE;
  TBOOL bWritten = TTRUE;
  for (const crCVar* pVar = crRegistry::FirstVariable(); pVar; pVar = pVar->m_pNext)
  {
    if (pVar->HasFlag(CR_CVAR_READ_ONLY)) continue;
    // Room past a line's length tells a line that is too long.
    char acValue[CR_MAX_LINE_LENGTH + 2];
    // The buffer leaves space for the line end: an accepted line has at most 511 characters, and
    // with "\n" and the terminator it takes 513 of the 514 bytes.
    char acLine[CR_MAX_LINE_LENGTH + 3];
    crCVar_Serialize(pVar, acValue, sizeof(acValue));
    crExecutor_Format(acLine, sizeof(acLine), "%s %s", pVar->m_szName, acValue);
    // A value that fills its buffer (512 characters) may have been cut, so it is refused without
    // trusting what was formatted.
    if (strlen(acValue) + 1 >= sizeof(acValue) || !SavedLineReadsBack(pVar, acLine))
    {
      TUtil::Log(TUtil::LogType_Warning, "save: %s is not saved: its value would not read back\n", pVar->m_szName);
      bWritten = TFALSE;
      continue;
    }
    crExecutor_StrCat(acLine, sizeof(acLine), "\n");
    const size_t uiLength = strlen(acLine);
    DWORD uiDone = 0;
    // bWritten comes last in the chain so that the write still happens after an earlier variable
    // failed; put first, it would skip all the remaining lines.
    bWritten = WriteFile(hFile, acLine, DWORD(uiLength), &uiDone, TNULL) && uiDone == uiLength && bWritten;
  }
  CloseHandle(hFile);
  return bWritten;
}

TBOOL Load(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc != 2) return TFALSE;
  // Lines of the file may hold further "load" commands, which come back here through ExecuteLine.
  // The depth limit in ExecuteFile ends a file that loads itself.
  return crExecutor_ExecuteFile(a_ppArgv[1]);
}

// The value tokens go to the variable; a refused value (or a count that does
// not fit its type) is not the command's failure.
TBOOL Set(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  // At least one value token is required, because AccessVariable given only a name would print the
  // variable instead of setting it.
  if (a_iArgc < 3 || !crExecutor_FindVariable(a_ppArgv[1])) return TFALSE;
  // Skipping the first token puts the variable's name at index 0, where AccessVariable expects it:
  // "set exitCode 1" is passed on as "exitCode 1" with a count of 2.
  crExecutor_AccessVariable(a_ppArgv + 1, a_iArgc - 1);
  return TTRUE;
}

}  // namespace crBuiltins

void crRegistry::RegisterBuiltins()
{
  using namespace crBuiltins;
  crCFunc_Create(&s_oHelp, "help", "General help or help on specific command.", "help [command/variable]", Help, -1, 0);
  crCFunc_Create(&s_oListCommands, "list_commands", "Lists all available commands. A prefix can be given to limit the list.",
                 "list_commands {prefix}", ListCommands, -1, 0);
  crCFunc_Create(&s_oListVars, "list_vars", "Lists all available variables. A prefix can be given to limit the list.", "list_vars {prefix}",
                 ListVars, -1, 0);
  crCFunc_Create(&s_oList, "list", "Lists all available commands and variables. A prefix can be given to limit the list.", "list {prefix}",
                 List, -1, 0);
  // With a count of 0, ExecuteCommand refuses "exit" with any argument before the callback runs.
  crCFunc_Create(&s_oExit, "exit", "Closes an application.", "exit", Exit, 0, 0);
  crCFunc_Create(&s_oCalc, "calc",
                 "Calculates the value of given integer arithmetic expression. No brackets accepted, no priority of * and / operators over + "
                 "and - ones.",
                 "calc<expression>", Calc, -1, 0);
  crCFunc_Create(&s_oKeysList, "keys.list", "Lists all available key names that can be used to bind to any command.", "keys.list", KeysList,
                 -1, 0);
  crCFunc_Create(&s_oSave, "save", "Saves all modified variables to the specified file.", "save <file>", Save, -1, 0);
  crCFunc_Create(&s_oLoad, "load", "Loads batch file containing console commands.", "load <file>", Load, -1, 0);
  crCFunc_Create(&s_oSet, "set", "Sets a cvar, conditionally may include over how long to lerp to it", "set <cvar> <value> [time]", Set, -1,
                 0);
  // After the description come flags 0 and value 0, then no callback, user data 0, minimum 0,
  // maximum 1 and step 1. Without the read-only flag the variable can be set from the console and
  // is written by "save".
  crCVar_CreateInt(&s_oExitCode, "exitCode", "The error code that is returned when the app exits.", 0, 0, TNULL, 0, 0, 1, 1);
}

void crRegistry::DestroyBuiltins()
{
  using namespace crBuiltins;
  // A command added to RegisterBuiltins must be added here too, or its record stays linked. The
  // variable exitCode is not part of this list.
  for (crCFunc* pFunc : {&s_oHelp, &s_oListCommands, &s_oListVars, &s_oList, &s_oExit, &s_oCalc, &s_oKeysList, &s_oSave, &s_oLoad, &s_oSet})
    crCFunc_Destroy(pFunc);
}
