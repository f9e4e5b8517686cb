// The statements and values of the script language.
#include "FSM/AFSM.h"
#include "FSM/AFSMInstance.h"
#include "FSM/AFSMInstructionAction.h"
#include "FSM/AFSMInstructionAssignment.h"
#include "FSM/AFSMInstructionComparison.h"
#include "FSM/AFSMInstructionSetException.h"
#include "FSM/AFSMInstructionTransition.h"
#include "FSM/AFSMInstructionValue.h"
#include "FSM/AFSMManager.h"
#include "FSM/AFSMParser.h"

using namespace Vorlen;

// Collects statements until the closing brace, which it consumes too. A null from ParseExpression
// without a failure, as an assert gives, adds nothing and the loop goes on. A file that ends early
// also stops the loop: its end token starts no statement, so ParseExpression reports an error.
template <typename Block>
TBOOL AFSMParser::ParseBlockStatements(Block* a_pBlock, TUINT32 a_uiFlags)
{
  while (!m_bFailed && Peek() != TFileLexer::TOKEN_CLOSEBRACE)
  {
    AFSMInstruction* pInstruction = ParseExpression(a_uiFlags);
    if (pInstruction) a_pBlock->AddInstruction(pInstruction);
  }
  if (!m_bFailed) Consume();
  return !m_bFailed;
}

void AFSMParser::ParseStateBody(AFSMState* a_pState, TUINT32 a_uiFlags)
{
  if (Expect(TFileLexer::TOKEN_OPENBRACE)) ParseBlockStatements(a_pState, a_uiFlags);
}

// Statements and values

AFSMInstruction* AFSMParser::ParseExpression(TUINT32 a_uiFlags)
{
  // Reads one statement or value with the brackets around it and, where values are allowed, the
  // comparison that follows. Null means either a failure or a statement that leaves nothing to
  // run; m_bFailed tells the two apart.
  const TBOOL bValues = (a_uiFlags & EXPR_VALUES) != 0;
  TBOOL bBracketed = TFALSE;
  if (Peek() == TFileLexer::TOKEN_OPENPAREN)
  {
    Consume();
    if (!bValues)
    {
      Error("Found start of bracketd expression, but values not allowed here");
      return TNULL;
    }
    bBracketed = TTRUE;
  }

  AFSMInstruction* pResult = ParseKeywordOrName(a_uiFlags);
  if (pResult && !m_bFailed)
  {
    // The operator is looked for before the closing bracket only: "(a == b)" is read whole, while
    // "(a) == b" returns a and leaves "== b" to the caller.
    if (bValues) pResult = ParseComparison(pResult);
    // For a comparison this validates the whole of it. The right operand has been validated by its
    // own ParseExpression, the left one has not.
    if (pResult && !pResult->Validate(m_pFSM, m_apLocalTypes))
    {
      Error("Instruction was not valid");
      AFSMInstruction::Delete(pResult);
    }
  }
  if (bBracketed && !m_bFailed) Expect(TFileLexer::TOKEN_CLOSEPAREN);
  // Expect above can fail after the instruction was built, so it is freed here as well.
  if (m_bFailed) AFSMInstruction::Delete(pResult);
  return pResult;
}

// Picks the parser by the next tokens, and the order matters: arrow and scoped calls are tested
// before plain names and values, because both begin with one. Otherwise the target or the class
// name would be read as a variable.
AFSMInstruction* AFSMParser::ParseKeywordOrName(TUINT32 a_uiFlags)
{
  const TBOOL bValues = (a_uiFlags & EXPR_VALUES) != 0;
  const TUINT32 uiKind = Peek();
  switch (uiKind)
  {
    case KEYWORD_SET_EXCEPTION: return ParseSetException();
    case KEYWORD_CHECK_EXCEPTION: return ParseCheckException();
    case KEYWORD_CLEAR_EXCEPTION: return ParseClearException();
    // Asserts and KEYWORD_EMPTY give null without an error, so a caller can't take null alone as a
    // failure.
    case KEYWORD_ASSERT: ParseAssert(); return TNULL;
    case KEYWORD_EMPTY: Consume(); return TNULL;
    default: break;
  }
  if ((a_uiFlags & EXPR_ARROW_CALLS) && IsArrowCall()) return ParseArrowCall();
  // The position is at the class name either way, with the native keyword already consumed or
  // never there.
  if (AcceptKeyword(KEYWORD_NATIVE) || IsScopedCall()) return ParseCall();
  switch (uiKind)
  {
    case KEYWORD_TRANSITION:
      // This only warns: the transition is still parsed and returned.
      if (!(a_uiFlags & EXPR_TRANSITIONS)) Warning("'transition' may not be handled correctly in this context");
      return ParseTransition();
    case KEYWORD_IF: return ParseIfBlock();
    case KEYWORD_MYUNIT:
    case KEYWORD_T_MACHINE:
    case KEYWORD_T_STATE:
      Consume();
      if (!bValues)
      {
        Error("Cannot have '%s' keyword by itself, expected instruction", GetKindName(uiKind));
        return TNULL;
      }
      if (uiKind == KEYWORD_MYUNIT) return new AFSMInstructionValueCurrentUnit;
      if (uiKind == KEYWORD_T_MACHINE) return new AFSMInstructionValueMachineTime;
      return new AFSMInstructionValueStateTime;
    case KEYWORD_LOCAL: return ParseLocalDeclaration(a_uiFlags);
    case KEYWORD_STATIC:
      Consume();
      Error("Static declaration not allowed in states");
      return TNULL;
    case KEYWORD_STAY: Consume(); return new AFSMInstructionStay;
    default: break;
  }
  // The true, false and null keywords are handled in ParseName, not in ParseConstant.
  if (IsIdentifierOrKeyword()) return ParseName(a_uiFlags);
  if (bValues) return ParseConstant();
  if (uiKind == TFileLexer::TOKEN_SEMI)
    Error("Unknown symbol ';' found - do not end statements with a semicolon!");
  else
    Error("Unknown symbol found, expecting instruction");
  return TNULL;
}

// Turns a word into a constant, or into the use or assignment of a variable. Locals are searched
// first, so a local hides a global of the same name; without a current state only globals are
// searched.
AFSMInstruction* AFSMParser::ParseName(TUINT32 a_uiFlags)
{
  // The kind must be taken before ReadIdentifier moves past the token.
  const TUINT32 uiKind = Peek();
  const TPString8 strName = ReadIdentifier();
  if (uiKind == KEYWORD_TRUE || uiKind == KEYWORD_FALSE || uiKind == KEYWORD_NULL)
  {
    if (!(a_uiFlags & EXPR_VALUES))
    {
      Error("Value not allowed here (got '%s')", strName.GetCString());
      return TNULL;
    }
    PPropertyValue oValue;
    if (uiKind == KEYWORD_NULL)
      oValue.SetObject(TNULL);
    else
      oValue.SetBoolean(uiKind == KEYWORD_TRUE);
    return new AFSMInstructionValueConstant(oValue);
  }

  const TINT32 iLocal = m_pState ? m_pState->FindLocal(strName) : -1;
  if (iLocal >= 0) return ParseLocalAssignment(a_uiFlags, iLocal);
  const TINT32 iGlobal = m_pFSM->FindGlobal(strName);
  if (iGlobal >= 0) return ParseGlobalAssignment(a_uiFlags, iGlobal);
  if (Peek() == TFileLexer::TOKEN_EQUAL)
    Error("Have form of 'local = ', but token '%s' is not a valid local", strName.GetCString());
  else
    Error("Unknown instruction '%s' found", strName.GetCString());
  return TNULL;
}

// KEYWORD_EMPTY or an assert in the place of a value gives null without a failure. That case
// becomes an error here, so callers can stop on null alone.
AFSMInstruction* AFSMParser::ParseRequiredValue(TUINT32 a_uiFlags, const char* a_szMessage)
{
  AFSMInstruction* pValue = ParseExpression(a_uiFlags);
  if (!pValue && !m_bFailed) Error("%s", a_szMessage);
  return pValue;
}

// Takes over a_pLeft: it comes back unchanged when no operator follows, goes into the new
// comparison, or is deleted when the right side fails. The right side is a full expression with
// its own comparison, so "a == b == c" groups as a == (b == c).
AFSMInstruction* AFSMParser::ParseComparison(AFSMInstruction* a_pLeft)
{
  const TINT32 iOperator = MatchComparison(TTRUE);
  if (iOperator == AFSMInstructionComparison::OPERATOR_NONE) return a_pLeft;
  AFSMInstruction* pRight = ParseExpression(EXPR_ALL);
  if (!pRight || m_bFailed)
  {
    Error("Transition RHS of comparison must be a valid expression");
    AFSMInstruction::Delete(a_pLeft);
    AFSMInstruction::Delete(pRight);
    return TNULL;
  }
  AFSMInstructionComparison* pComparison = new AFSMInstructionComparison;
  pComparison->SetLeft(a_pLeft);
  pComparison->SetRight(pRight);
  pComparison->SetOperator(AFSMInstructionComparison::Operator(iOperator));
  return pComparison;
}

// Native calls

AFSMInstructionAction* AFSMParser::ParseCall()
{
  // The scope sign arrives as two separate colon tokens. The failure flag is tested once after all
  // four reads.
  const TPString8 strClass = ReadIdentifier();
  Expect(TFileLexer::TOKEN_COLON);
  Expect(TFileLexer::TOKEN_COLON);
  const TPString8 strFunction = ReadIdentifier();
  if (m_bFailed) return TNULL;
  AFSMInstructionAction* pAction = new AFSMInstructionAction;
  // The function is looked up now, so an unknown name stops the load instead of showing up when
  // the script runs.
  if (!pAction->GetFunction().Find(strClass, strFunction))
  {
    Error("Unresolved function %s::%s", strClass.GetCString(), strFunction.GetCString());
    delete pAction;
    return TNULL;
  }
  if (!Expect(TFileLexer::TOKEN_OPENPAREN))
  {
    delete pAction;
    return TNULL;
  }

  // The arguments stay in this array until the list has been closed properly; up to then the
  // action doesn't have them and the error path must delete them one by one.
  AFSMInstruction* apArguments[MAX_CALL_ARGUMENTS] = {};
  TINT32 iNumArguments = 0;
  TBOOL bValid = TTRUE;
  if (Peek() != TFileLexer::TOKEN_CLOSEPAREN)
  {
    for (;;)
    {
      // Tested before an argument is parsed: after the tenth a closing bracket leaves the loop
      // normally, while a comma leads back here and is refused.
      if (iNumArguments == MAX_CALL_ARGUMENTS)
      {
        Error("Too many arguments in function (at most %d)", MAX_CALL_ARGUMENTS);
        bValid = TFALSE;
        break;
      }
      // A comma must be followed by a value, since a closing bracket is no literal: "(a, )" fails
      // here.
      AFSMInstruction* pArgument = ParseExpression(EXPR_ALL);
      if (!pArgument)
      {
        bValid = TFALSE;
        break;
      }
      apArguments[iNumArguments++] = pArgument;
      if (Peek() == TFileLexer::TOKEN_CLOSEPAREN) break;
      if (!Expect(TFileLexer::TOKEN_COMMA))
      {
        bValid = TFALSE;
        break;
      }
    }
  }
  if (bValid) bValid = Expect(TFileLexer::TOKEN_CLOSEPAREN);
  if (!bValid)
  {
    Error("Invalid arguments in function");
    for (TINT32 i = 0; i < iNumArguments; i++) AFSMInstruction::Delete(apArguments[i]);
    delete pAction;
    return TNULL;
  }
  pAction->SetArguments(apArguments, iNumArguments);
  return pAction;
}

AFSMInstruction* AFSMParser::ParseArrowCall()
{
  // The target is parsed without EXPR_ARROW_CALLS. With it, ParseKeywordOrName would see the same
  // arrow call again and recurse without end.
  AFSMInstruction* pTarget = ParseExpression(EXPR_VALUES);
  if (!pTarget)
  {
    Error("Invalid target for function call");
    return TNULL;
  }
  AFSMInstructionAction* pCall = TNULL;
  // The arrow is two tokens, a hyphen and a greater-than sign.
  if (Expect(TFileLexer::TOKEN_HYPHEN) && Expect(TFileLexer::TOKEN_GREATERTHAN)) pCall = ParseCall();
  if (!pCall)
  {
    // The call gets its target only after it has parsed, so until then the target is deleted
    // separately.
    AFSMInstruction::Delete(pTarget);
    return TNULL;
  }
  pCall->SetTarget(pTarget);
  return pCall;
}

// Blocks and transitions

AFSMInstruction* AFSMParser::ParseIfBlock()
{
  // The condition is optional: a brace right after the keyword leaves the block without one.
  Consume();
  AFSMInstructionIfBlock* pBlock = new AFSMInstructionIfBlock;
  if (Peek() == TFileLexer::TOKEN_OPENBRACE)
    Consume();
  else
  {
    AFSMInstruction* pCondition = ParseExpression(EXPR_ALL);
    if (!pCondition) Error("If-block comparison must have a valid expression");
    // The condition is handed over before the failure test, so the exit below has only the block
    // to delete.
    pBlock->SetCondition(pCondition);
    Expect(TFileLexer::TOKEN_OPENBRACE);
  }
  // The body is parsed without EXPR_VALUES, so a bare constant or an unassigned variable is an
  // error in it. ParseBlockStatements also takes the closing brace.
  if (m_bFailed || !ParseBlockStatements(pBlock, EXPR_TRANSITIONS | EXPR_ARROW_CALLS))
  {
    delete pBlock;
    return TNULL;
  }
  return pBlock;
}

AFSMInstruction* AFSMParser::ParseTransition()
{
  // Reads an optional condition, a body, then a goto or a call, and last the name of the target
  // state. In "{ call Other(1) Next }" the machine is Other, its argument is 1 and the target
  // state is Next.
  Consume();
  AFSMInstructionTransition* pTransition = new AFSMInstructionTransition;
  if (Peek() != TFileLexer::TOKEN_OPENBRACE)
  {
    AFSMInstruction* pCondition = ParseExpression(EXPR_ALL);
    if (!pCondition) Error("Transition comparison must have a valid expression");
    pTransition->SetCondition(pCondition);
  }
  Expect(TFileLexer::TOKEN_OPENBRACE);

  TBOOL bCall = TFALSE;
  TPString8 strTarget;
  if (!m_bFailed && ParseTransitionBody(pTransition, bCall) && (!bCall || ParseTransitionCall(pTransition)))
  {
    strTarget = ReadIdentifier();
    Expect(TFileLexer::TOKEN_CLOSEBRACE);
  }
  if (m_bFailed)
  {
    delete pTransition;
    return TNULL;
  }
  // The target may be a state declared further down, so only its name is kept until
  // ResolveTransitions. The entry is added after the failure test, so a transition deleted above
  // leaves none behind.
  m_oPendingTransitions.InsertTail(new AFSMParserEntry(strTarget, pTransition));
  return pTransition;
}

// Adds statements until the goto or call that must end the body. The goto is consumed, while the
// call is left for ParseTransitionCall to consume. A closing brace before either is an error, as
// it starts no statement.
TBOOL AFSMParser::ParseTransitionBody(AFSMInstructionTransition* a_pTransition, TBOOL& a_rbCall)
{
  while (!m_bFailed)
  {
    const TBOOL bImmediate = AcceptKeyword(KEYWORD_IMMEDIATE);
    if (bImmediate) a_pTransition->SetImmediate(TTRUE);
    if (IsKeyword(KEYWORD_CALL))
    {
      a_rbCall = TTRUE;
      return TTRUE;
    }
    if (AcceptKeyword(KEYWORD_GOTO)) return TTRUE;
    // The immediate keyword must stand directly before goto or call; no statement may come
    // between.
    if (bImmediate)
    {
      Error("Expected 'goto' or 'call' keywords");
      return TFALSE;
    }
    AFSMInstruction* pInstruction = ParseExpression(EXPR_TRANSITIONS | EXPR_ARROW_CALLS);
    if (pInstruction) a_pTransition->AddInstruction(pInstruction);
  }
  return TFALSE;
}

TBOOL AFSMParser::ParseTransitionCall(AFSMInstructionTransition* a_pTransition)
{
  // Skips the call keyword that ParseTransitionBody left in place.
  Consume();
  if (AcceptKeyword(KEYWORD_CALL_BY_VALUE))
  {
    AFSMInstruction* pName = ParseRequiredValue(EXPR_ALL, "Expected the name of the called machine");
    if (!pName) return TFALSE;
    // Here the name is an expression, so it is stored with the list index and not looked up while
    // parsing.
    a_pTransition->SetCallFSMName(pName, m_iListIndex);
  }
  else
  {
    const TPString8 strName = ReadIdentifier();
    if (m_bFailed) return TFALSE;
    // A machine called by its plain name must already be in the manager's list at this point, so
    // the order of the machines in the file matters.
    AFSM* pFSM = m_pManager->GetFSM(m_iListIndex, strName);
    if (!pFSM)
    {
      Error("Unresolved machine %s called", strName.GetCString());
      return TFALSE;
    }
    a_pTransition->SetCallFSM(pFSM);
  }

  // The argument list is optional; without a bracket the next token is the target state.
  if (Peek() != TFileLexer::TOKEN_OPENPAREN) return TTRUE;
  Consume();
  while (!m_bFailed && Peek() != TFileLexer::TOKEN_CLOSEPAREN)
  {
    if (a_pTransition->GetNumArguments() == AFSMInstructionTransition::MAX_ARGUMENTS)
    {
      Error("Too many arguments in call (at most %d)", AFSMInstructionTransition::MAX_ARGUMENTS);
      return TFALSE;
    }
    AFSMInstruction* pArgument = ParseRequiredValue(EXPR_VALUES | EXPR_ARROW_CALLS, "Invalid arguments in function");
    if (!pArgument) return TFALSE;
    a_pTransition->AddArgument(pArgument);
    // After a comma the loop tests for the closing bracket again, so "(1, )" passes as one
    // argument, unlike in ParseCall.
    if (Peek() != TFileLexer::TOKEN_CLOSEPAREN && !Expect(TFileLexer::TOKEN_COMMA)) return TFALSE;
  }
  return !m_bFailed && Expect(TFileLexer::TOKEN_CLOSEPAREN);
}

// Exceptions and asserts

AFSMInstruction* AFSMParser::ParseSetException()
{
  Consume();
  PPropertyValue oSlot;
  if (!Expect(TFileLexer::TOKEN_OPENPAREN) || !ReadLiteral(oSlot) || !Expect(TFileLexer::TOKEN_COMMA)) return TNULL;
  // Without EXPR_VALUES the condition can be a native or arrow call, but a literal is refused and
  // no comparison is read. KEYWORD_EMPTY gives a null condition, which is passed on.
  AFSMInstruction* pCondition = ParseExpression(EXPR_ARROW_CALLS);
  if (m_bFailed || !Expect(TFileLexer::TOKEN_CLOSEPAREN))
  {
    AFSMInstruction::Delete(pCondition);
    return TNULL;
  }
  return new AFSMInstructionSetException(oSlot.GetInteger(), pCondition);
}

TINT32 AFSMParser::ParseExceptionSlot()
{
  // Skips the check or clear keyword itself, so both callers come here with the position still on
  // it.
  Consume();
  PPropertyValue oSlot;
  if (!Expect(TFileLexer::TOKEN_OPENPAREN) || !ReadLiteral(oSlot) || !Expect(TFileLexer::TOKEN_CLOSEPAREN)) return -1;
  const TINT32 iSlot = oSlot.GetInteger();
  if (iSlot < 0 || iSlot >= AFSMInstance::NUM_EXCEPTION_SLOTS)
  {
    Error("Exception slot %d is outside 0-3", iSlot);
    return -1;
  }
  return iSlot;
}

AFSMInstruction* AFSMParser::ParseCheckException()
{
  const TINT32 iSlot = ParseExceptionSlot();
  return iSlot < 0 ? TNULL : new AFSMInstructionCheckException(iSlot);
}

AFSMInstruction* AFSMParser::ParseClearException()
{
  const TINT32 iSlot = ParseExceptionSlot();
  return iSlot < 0 ? TNULL : new AFSMInstructionClearException(iSlot);
}

void AFSMParser::ParseAssert()
{
  // Skips the assert's content without parsing it, so names in it are not looked up. For "(f(a))"
  // the depth goes 1, 2, 1, 0 and the loop ends after the outer bracket.
  Consume();
  if (!Expect(TFileLexer::TOKEN_OPENPAREN)) return;
  for (TINT32 iDepth = 1; iDepth > 0;)
  {
    const TUINT32 uiKind = Peek();
    // Tested before consuming, so an unclosed assert ends with an error at the end of the file.
    if (uiKind == TFileLexer::TOKEN_EOF)
    {
      Error("Error parsing assert statement");
      return;
    }
    Consume();
    if (uiKind == TFileLexer::TOKEN_OPENPAREN) iDepth++;
    if (uiKind == TFileLexer::TOKEN_CLOSEPAREN) iDepth--;
  }
}

// Literals and variables

TBOOL AFSMParser::ReadLiteral(PPropertyValue& a_rOut)
{
  PLexerKVZ::Token oToken;
  // The token is consumed even when it turns out to be no literal.
  m_pLexer->GetNextToken(oToken);
  switch (oToken.m_uiType)
  {
    // The lexer checked that the text lies in the file.
    case TFileLexer::TOKEN_STRING: a_rOut.SetTPString8(TPString8(reinterpret_cast<const char*>(uintptr_t(oToken.m_uiValue)))); return TTRUE;
    case TFileLexer::TOKEN_INTEGER: a_rOut.SetInteger(oToken.GetInteger()); return TTRUE;
    case TFileLexer::TOKEN_UINTEGER: a_rOut.SetUINT32(oToken.GetUInteger()); return TTRUE;
    case TFileLexer::TOKEN_FLOAT: a_rOut.SetFloat(oToken.GetFloat()); return TTRUE;
    default: break;
  }
  // Identifiers and keywords are shown by their own text, other tokens by the name of their kind.
  const TBOOL bName = oToken.m_uiType == TFileLexer::TOKEN_IDENT || oToken.m_uiType >= TFileLexer::TOKEN_NUMOF;
  const char* szText = bName ? oToken.GetString(m_pLexer->GetCustomTokenNames()) : GetKindName(oToken.m_uiType);
  Error("Expected value, got '%s'", szText ? szText : "");
  return TFALSE;
}

AFSMInstruction* AFSMParser::ParseConstant()
{
  PPropertyValue oValue;
  if (!ReadLiteral(oValue)) return TNULL;
  return new AFSMInstructionValueConstant(oValue);
}

AFSMInstruction* AFSMParser::ParseAssignment(TINT32 a_iLocalIndex, TINT32 a_iGlobalIndex)
{
  // Skips the equal sign. One of the two indices is -1 and the other names the variable. The value
  // is a full expression, so "x = a == b" assigns the result of the comparison.
  Consume();
  AFSMInstruction* pValue = ParseRequiredValue(EXPR_ALL, "Instruction was not valid");
  if (!pValue) return TNULL;
  AFSMInstructionAssignment* pAssignment = new AFSMInstructionAssignment;
  pAssignment->SetLocalIndex(a_iLocalIndex);
  pAssignment->SetGlobalIndex(a_iGlobalIndex);
  pAssignment->SetValue(pValue);
  return pAssignment;
}

TBOOL AFSMParser::IsAssignment()
{
  // MatchComparison looks without consuming, so when it does find an operator, ParseComparison
  // still has its tokens to read.
  return Peek() == TFileLexer::TOKEN_EQUAL && MatchComparison(TFALSE) == AFSMInstructionComparison::OPERATOR_NONE;
}

AFSMInstruction* AFSMParser::ParseLocalAssignment(TUINT32 a_uiFlags, TINT32 a_iIndex)
{
  // A negative index means that the name is still to be read; ParseName passes a valid index with
  // the name already consumed.
  if (a_iIndex < 0)
  {
    const TPString8 strName = ReadIdentifier();
    if (m_bFailed) return TNULL;
    a_iIndex = m_pState ? m_pState->FindLocal(strName) : -1;
    if (a_iIndex < 0)
    {
      Error("Expression in form of 'local = ', but local name '%s' unknown", strName.GetCString());
      return TNULL;
    }
  }
  if (IsAssignment()) return ParseAssignment(a_iIndex, -1);
  // Only the variable is returned; an operator after it is picked up by ParseExpression.
  if (a_uiFlags & EXPR_VALUES) return new AFSMInstructionValueLocal(a_iIndex);
  Error("Local without assignment found");
  return TNULL;
}

AFSMInstruction* AFSMParser::ParseGlobalAssignment(TUINT32 a_uiFlags, TINT32 a_iIndex)
{
  // Works as for locals, except that reading a global also needs its machine, as the index counts
  // within m_pFSM.
  if (IsAssignment()) return ParseAssignment(-1, a_iIndex);
  if (a_uiFlags & EXPR_VALUES) return new AFSMInstructionValueGlobal(m_pFSM, a_iIndex);
  Error("Global without assignment found");
  return TNULL;
}
