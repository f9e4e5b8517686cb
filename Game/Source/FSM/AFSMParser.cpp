/*
 * Turns the tokens of a script into machines by recursive descent. Parse loops over the
 * definitions, ParseFSM prepares the working state for one of them, and ParseMachine reads its
 * parameters, statics and states. Transitions can name states that come later, so their targets
 * are filled in once the whole machine has been read. Errors do not unwind: Error sets m_bFailed,
 * and callers must test it before they use what a read returned. The first failure ends the load,
 * and machines completed before it remain.
 */
#include "FSM/AFSMParser.h"

#include <cstdarg>
#include <cstring>

#include "File/TFile.h"
#include "FSM/AFSM.h"
#include "FSM/AFSMInstructionTransition.h"
#include "FSM/AFSMManager.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace AFSMParserDetail {

// A line file that is missing only leaves the lines 0: it is not handed on.
TBOOL FileExists(const char* a_szPath)
{
  TFile* pFile = TFile::Create(TString8(a_szPath), TFILEMODE_READ);
  if (!pFile) return TFALSE;
  pFile->Destroy();
  return TTRUE;
}

}  // namespace AFSMParserDetail

AFSMParser::AFSMParser()
    : m_apLocalTypes(), m_pFSM(TNULL), m_pState(TNULL), m_pManager(TNULL), m_iListIndex(0), m_pLexer(new PLexerKVZ), m_bFailed(TFALSE)
{
}

AFSMParser::~AFSMParser()
{
  ClearEntries();
  delete m_pLexer;
}

// The file

TBOOL AFSMParser::Parse(AFSMManager* a_pManager, const char* a_pFSMFilePath, const char* a_szLineFilePath, TINT32 a_iListIndex)
{
  TASSERT(TDebug_IsValidAddress( a_pFSMFilePath ));
  if (!a_pFSMFilePath || !a_pManager) return TTRUE;
  if (a_szLineFilePath && !AFSMParserDetail::FileExists(a_szLineFilePath)) a_szLineFilePath = TNULL;
  if (!m_pLexer->Open(a_pFSMFilePath, a_szLineFilePath))
  {
    TUtil::Log(TUtil::LogType_Error, "AFSMParser: cannot load '%s', no FSMs are loaded\n", a_pFSMFilePath);
    return TTRUE;
  }
  m_pManager = a_pManager;
  m_iListIndex = a_iListIndex;
  m_bFailed = TFALSE;

  while (Peek() != TFileLexer::TOKEN_EOF)
  {
    ClearFailure();
    const TPString8 strName = ReadIdentifier();
    Expect(TFileLexer::TOKEN_OPENBRACE);
    // One test covers both reads, since Expect never clears the flag. It has to precede CreateFSM,
    // or a failed read would create a machine with an empty name.
    if (m_bFailed)
    {
      TUtil::Log(TUtil::LogType_Error, "AFSMParser: failed to parse FSM '%s', the remaining FSMs aren't loaded\n", strName.GetCString());
      break;
    }
    AFSM* pFSM = m_pManager->CreateFSM(m_iListIndex, strName);
    if (!pFSM)
    {
      m_bFailed = TTRUE;
      TUtil::Log(TUtil::LogType_Error, "AFSMParser: FSM '%s' is defined twice, the remaining FSMs aren't loaded\n", strName.GetCString());
      break;
    }
    ParseFSM(pFSM);
    Expect(TFileLexer::TOKEN_CLOSEBRACE);
    if (m_bFailed)
    {
      TUtil::Log(TUtil::LogType_Error, "AFSMParser: failed to parse FSM '%s', the remaining FSMs aren't loaded\n", strName.GetCString());
      // Machines read before may call it: it stays, without states.
      pFSM->Clear();
      break;
    }
  }
  // Reached after a failure too, so the lexer is closed either way.
  m_pLexer->Close();
  m_pFSM = TNULL;
  m_pState = TNULL;
  return !m_bFailed;
}

void AFSMParser::ParseFSM(AFSM* a_pFSM)
{
  m_pFSM = a_pFSM;
  m_pState = TNULL;
  ClearEntries();
  ResetLocalTypes();
  a_pFSM->ResetGlobalTypes();
  ParseMachine();
  // After a syntax error the state list may be incomplete, and resolving would only add misleading
  // errors.
  if (!m_bFailed) ResolveTransitions();
  // State names are scoped to one machine: two machines may each have a state "Idle" without
  // clashing.
  ClearEntries();
}

void AFSMParser::ParseMachine()
{
  ExpectKeyword(KEYWORD_MACHINE);
  // This name is read and dropped; the machine is known by the name in front of the outer brace.
  ReadIdentifier();
  if (m_bFailed) return;

  if (Peek() == TFileLexer::TOKEN_OPENPAREN)
  {
    Consume();
    while (!m_bFailed && Peek() != TFileLexer::TOKEN_CLOSEPAREN)
    {
      ParseGlobalDeclaration();
      if (m_bFailed) break;
      // A parameter is an ordinary global that is also counted: "(int a, unit b)" adds two globals
      // and calls AddParameter twice.
      m_pFSM->AddParameter();
      if (Peek() != TFileLexer::TOKEN_CLOSEPAREN) Expect(TFileLexer::TOKEN_COMMA);
    }
    Expect(TFileLexer::TOKEN_CLOSEPAREN);
  }

  Expect(TFileLexer::TOKEN_OPENBRACE);
  while (!m_bFailed)
  {
    if (Peek() == TFileLexer::TOKEN_CLOSEBRACE)
    {
      Consume();
      // The two null tests differ when just one exit state was given; none or both is accepted.
      if (!m_pFSM->GetFirstState())
        Error("Machine Contains No States");
      else if ((m_pFSM->GetStartExitState() == TNULL) != (m_pFSM->GetEndExitState() == TNULL))
        Error("Invalid Exit States - Missing Start or End Exit State");
      return;
    }
    ParseStateOrStatic();
  }
}

void AFSMParser::ParseStateOrStatic()
{
  // Local indices start anew in each state, so types recorded for the previous one must not carry
  // over.
  ResetLocalTypes();
  if (AcceptKeyword(KEYWORD_STATIC))
  {
    ParseGlobalDeclaration();
    if (!m_bFailed && Peek() == TFileLexer::TOKEN_SEMI) Error("Unknown symbol ';' found - do not end static declarations with a semicolon!");
    return;
  }

  AFSMState* pState = new AFSMState;
  m_pState = pState;
  // The entry starts with an empty name. An every-frame state keeps it that way, and
  // ResolveTransitions skips empty names, so such a state cannot be a target.
  AFSMParserEntry* pEntry = new AFSMParserEntry(TPString8(), pState);
  m_oStateEntries.InsertTail(pEntry);

  TUINT32 uiFlags = EXPR_TRANSITIONS | EXPR_ARROW_CALLS;
  if (AcceptKeyword(KEYWORD_EVERY_FRAME))
  {
    m_pFSM->SetEveryFrameState(pState);
    uiFlags = EXPR_ARROW_CALLS;
  }
  else
  {
    TBOOL bInitial = TFALSE, bStartExit = TFALSE, bEndExit = TFALSE;
    // The markers may come in any order and be combined on one state.
    for (;;)
    {
      if (AcceptKeyword(KEYWORD_INITIAL))
        bInitial = TTRUE;
      else if (AcceptKeyword(KEYWORD_START_EXIT))
        bStartExit = TTRUE;
      else if (AcceptKeyword(KEYWORD_END_EXIT))
        bEndExit = TTRUE;
      else
        break;
    }
    // The state joins the machine before its name is read, so a failure on the next lines does not
    // leave it unattached.
    m_pFSM->AddState(pState, bInitial, bStartExit, bEndExit);
    ExpectKeyword(KEYWORD_STATE);
    if (m_bFailed) return;
    pEntry->m_strName = ReadIdentifier();
    pState->SetName(pEntry->m_strName);
  }
  if (!m_bFailed) ParseStateBody(pState, uiFlags);
}

void AFSMParser::ResolveTransitions()
{
  for (AFSMParserEntry* pPending = m_oPendingTransitions.Begin(); pPending != m_oPendingTransitions.End(); pPending = pPending->Next())
  {
    AFSMState* pTarget = TNULL;
    // Names match regardless of case and the first match wins: "idle" finds a state "Idle".
    for (AFSMParserEntry* pState = m_oStateEntries.Begin(); pState != m_oStateEntries.End() && !pTarget; pState = pState->Next())
      if (!pState->m_strName.IsEmpty() && T2String8::CompareNoCase(pState->m_strName.GetCString(), pPending->m_strName.GetCString(), -1) == 0)
        pTarget = static_cast<AFSMState*>(pState->m_pObject);
    // The loop goes on after an error, so each unresolved name is reported.
    if (pTarget)
      static_cast<AFSMInstructionTransition*>(pPending->m_pObject)->SetTargetState(pTarget);
    else
      Error("Unresolved Transition: %s", pPending->m_strName.GetCString());
  }
}

// Declarations

TClass* AFSMParser::ParseType(const TPString8& a_rFirst, TPString8& a_rName)
{
  struct TypeWord
  {
    const char* m_szWord;
    TClass* m_pType;
  };
  const TypeWord aTypeWords[] = {
      {"bool", &PPropertyValue::TYPE_BOOL},     {"int", &PPropertyValue::TYPE_INT},  {"float", &PPropertyValue::TYPE_FLOAT},
      {"string", &PPropertyValue::TYPE_TPSTRING8}, {"unit", &TGetClass(AUnit)},
  };
  TClass* pType = TNULL;
  // The type words are case-sensitive: "Unit" does not match here and is tried as a class name
  // below.
  for (const TypeWord& rWord : aTypeWords)
    if (strcmp(a_rFirst.GetCString(), rWord.m_szWord) == 0) pType = rWord.m_pType;
  if (!pType && !a_rFirst.IsEmpty()) pType = TClass::Find(a_rFirst.GetCString(), &TGetClass(TObject));
  if (!pType)
  {
    // No type was given, so the word is the variable's own name: "count" yields null and "count",
    // while "int count" yields TYPE_INT and reads on for the name. Null is therefore no error.
    a_rName = a_rFirst;
    return TNULL;
  }
  a_rName = ReadIdentifier();
  return pType;
}

void AFSMParser::ParseGlobalDeclaration()
{
  const TPString8 strFirst = ReadIdentifier();
  if (m_bFailed) return;
  TPString8 strName;
  TClass* pType = ParseType(strFirst, strName);
  if (m_bFailed) return;
  // Declaring a known name again reuses its index instead of taking another slot.
  TINT32 iIndex = m_pFSM->FindGlobal(strName);
  if (iIndex < 0) iIndex = m_pFSM->AddGlobal(strName);
  if (iIndex < 0)
  {
    Error("Too many globals (at most %d)", AFSM::MAX_GLOBALS);
    return;
  }
  m_pFSM->SetGlobalType(iIndex, pType);
  // 6 means that no comparison follows, and TFALSE leaves the tokens unread. This test must come
  // before the one for a single '=', because "==" starts with the same token.
  if (MatchComparison(TFALSE) != 6)
    Error("Cannot have global declaration in comparison expression");
  else if (Peek() == TFileLexer::TOKEN_EQUAL)
    Error("Assignment not allowed in this context");
}

AFSMInstruction* AFSMParser::ParseLocalDeclaration(TUINT32 a_uiFlags)
{
  Consume();
  const TPString8 strFirst = ReadIdentifier();
  if (m_bFailed) return TNULL;
  TPString8 strName;
  TClass* pType = ParseType(strFirst, strName);
  if (m_bFailed) return TNULL;
  TINT32 iIndex = m_pState->FindLocal(strName);
  if (iIndex < 0) iIndex = m_pState->AddLocal(strName);
  if (iIndex < 0)
  {
    Error("Too many locals (at most %d)", AFSMState::MAX_LOCALS);
    return TNULL;
  }
  // Recorded before the assignment is parsed, so the declared type is already in the table by
  // then.
  AFSMInstruction::UpdateLocalType(m_apLocalTypes, iIndex, pType);
  if (MatchComparison(TFALSE) != 6)
  {
    Error("Cannot have local declaration in comparison expression");
    return TNULL;
  }
  // A declaration without a value needs no instruction. Null is also what a failure returns, so
  // the caller has to tell them apart by m_bFailed.
  if (Peek() == TFileLexer::TOKEN_EQUAL) return ParseLocalAssignment(a_uiFlags, iIndex);
  return TNULL;
}

// Tokens

void AFSMParser::Consume()
{
  PLexerKVZ::Token oToken;
  m_pLexer->GetNextToken(oToken);
}

TBOOL AFSMParser::IsIdentifierOrKeyword(TINT32 a_iOffset) const
{
  // Keywords have kinds from TOKEN_NUMOF upwards. Accepting them lets a state or variable share
  // its spelling with a keyword.
  const TUINT32 uiKind = Peek(a_iOffset);
  return uiKind == TFileLexer::TOKEN_IDENT || uiKind >= TFileLexer::TOKEN_NUMOF;
}

TPString8 AFSMParser::ReadIdentifier()
{
  if (!IsIdentifierOrKeyword())
  {
    Error("Expected a string indentifier");
    return TPString8();
  }
  PLexerKVZ::Token oToken;
  m_pLexer->GetNextToken(oToken);
  // The custom names are passed along so that a keyword token can give its text too.
  const char* szText = oToken.GetString(m_pLexer->GetCustomTokenNames());
  return TPString8(szText ? szText : "");
}

TBOOL AFSMParser::AcceptKeyword(TUINT32 a_uiKeyword)
{
  if (!IsKeyword(a_uiKeyword)) return TFALSE;
  Consume();
  return TTRUE;
}

TBOOL AFSMParser::Expect(TUINT32 a_uiKind)
{
  // On a mismatch the token stays unread.
  if (Peek() == a_uiKind)
  {
    Consume();
    return TTRUE;
  }
  Error("Expected %s", GetKindName(a_uiKind));
  return TFALSE;
}

TBOOL AFSMParser::IsScopedCall() const
{
  // "::" arrives as two colon tokens, so "A::B" takes four tokens of look-ahead; none are
  // consumed.
  return Peek(0) == TFileLexer::TOKEN_IDENT && Peek(1) == TFileLexer::TOKEN_COLON && Peek(2) == TFileLexer::TOKEN_COLON &&
         Peek(3) == TFileLexer::TOKEN_IDENT;
}

TBOOL AFSMParser::IsArrowCall() const
{
  // "->" likewise arrives as a hyphen and a greater-than token.
  return Peek(0) == TFileLexer::TOKEN_IDENT && Peek(1) == TFileLexer::TOKEN_HYPHEN && Peek(2) == TFileLexer::TOKEN_GREATERTHAN &&
         Peek(3) == TFileLexer::TOKEN_IDENT;
}

TINT32 AFSMParser::MatchComparison(TBOOL a_bConsume)
{
  const TUINT32 uiFirst = Peek(0);
  const TBOOL bEqualFollows = Peek(1) == TFileLexer::TOKEN_EQUAL;
  // The codes equal the values of AFSMInstructionComparison::Operator. "<=" gives 2 with two
  // tokens, "<" gives 3 with one, and a lone "=" stays at 6 with none, which leaves assignments to
  // the caller.
  TINT32 iOperator = 6, iTokens = 0;
  if (uiFirst == TFileLexer::TOKEN_EQUAL && bEqualFollows)
    iOperator = 0, iTokens = 2;
  else if (uiFirst == TFileLexer::TOKEN_EXCLAMATION && bEqualFollows)
    iOperator = 1, iTokens = 2;
  else if (uiFirst == TFileLexer::TOKEN_LESSTHAN)
    iOperator = bEqualFollows ? 2 : 3, iTokens = bEqualFollows ? 2 : 1;
  else if (uiFirst == TFileLexer::TOKEN_GREATERTHAN)
    iOperator = bEqualFollows ? 4 : 5, iTokens = bEqualFollows ? 2 : 1;
  if (a_bConsume)
    for (TINT32 i = 0; i < iTokens; i++) Consume();
  return iOperator;
}

// Subtracting TOKEN_NUMOF turns a keyword kind into its index among the file's custom tokens; the
// first test keeps the unsigned subtraction from wrapping.
const char* AFSMParser::GetKindName(TUINT32 a_uiKind) const
{
  // A keyword the file has no text for.
  if (a_uiKind >= TFileLexer::TOKEN_NUMOF && a_uiKind - TFileLexer::TOKEN_NUMOF >= m_pLexer->GetNumCustomTokens()) return "keyword";
  return m_pLexer->GetTokenName(a_uiKind);
}

void AFSMParser::Error(const char* a_szFormat, ...)
{
  char szMessage[512];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  T2String8::FormatV(szMessage, sizeof(szMessage), a_szFormat, vArgs);
  va_end(vArgs);
  PLexerKVZ::Token oToken;
  m_pLexer->GetLastToken(oToken);
  m_pLexer->Error(&oToken, szMessage);
  // Control returns to the caller, which has to stop by itself.
  m_bFailed = TTRUE;
}

// Unlike Error this leaves m_bFailed alone, so parsing continues.
void AFSMParser::Warning(const char* a_szMessage)
{
  PLexerKVZ::Token oToken;
  m_pLexer->GetLastToken(oToken);
  TUtil::Log(TUtil::LogType_Warning, "AFSMParser: (%d) : warning : %s\n", oToken.m_iLine, a_szMessage);
}

void AFSMParser::ResetLocalTypes()
{
  // Null marks a local whose type is not known yet.
  for (TClass*& rType : m_apLocalTypes) rType = TNULL;
}

void AFSMParser::ClearEntries()
{
  m_oStateEntries.DeleteAll();
  m_oPendingTransitions.DeleteAll();
}
