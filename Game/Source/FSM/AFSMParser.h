// Reads the pre-tokenised unit scripts into machines, states and
// instruction trees by recursive descent: every instruction is type-tested
// when it is built, native calls are bound through the script binding, and
// transitions are resolved to states by name once a machine is read. The
// file is a sequence of machines, each "name { machine-body }"; the first
// machine that fails stops the load (the machines before it stay).
//
//   AFSMParser oParser;
//   oParser.Parse(pManager, "Data/Units/allfsms.kvz", "Data/Units/allfsmsD.kvz", 0);
#pragma once

#include "FSM/AFSMInstruction.h"
#include "Plugins/PLexerKVZ/PLexerKVZ.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"

class AFSM;
class AFSMManager;
class AFSMState;
class AFSMInstructionAction;
class AFSMInstructionTransition;

// A name and the object it belongs to: a declared state, or a transition
// waiting for the state its name targets.
struct AFSMParserEntry : public Vorlen::TNodeList<AFSMParserEntry>::TNode
{
  AFSMParserEntry(const Vorlen::TPString8& a_rName, void* a_pObject) : m_strName(a_rName), m_pObject(a_pObject) {}
  Vorlen::TPString8 m_strName;
  void* m_pObject;
};

class AFSMParser
{
public:
  // Keyword kinds: keyword k is entry k - 25 of the file's keyword texts.
  enum Keyword : Vorlen::TUINT32
  {
    KEYWORD_STATE = 25,
    KEYWORD_MACHINE = 26,
    KEYWORD_IF = 27,
    KEYWORD_TRANSITION = 28,
    KEYWORD_NATIVE = 29,
    KEYWORD_LOCAL = 30,
    KEYWORD_STATIC = 31,
    KEYWORD_INITIAL = 32,
    KEYWORD_START_EXIT = 33,
    KEYWORD_END_EXIT = 34,
    KEYWORD_EVERY_FRAME = 35,
    KEYWORD_GOTO = 36,
    KEYWORD_CALL = 37,
    KEYWORD_CALL_BY_VALUE = 38,
    KEYWORD_IMMEDIATE = 39,
    KEYWORD_STAY = 40,
    KEYWORD_MYUNIT = 41,
    KEYWORD_T_MACHINE = 42,
    KEYWORD_T_STATE = 43,
    KEYWORD_TRUE = 49,
    KEYWORD_FALSE = 50,
    KEYWORD_NULL = 51,
    KEYWORD_ASSERT = 52,
    KEYWORD_EMPTY = 53,
    KEYWORD_SET_EXCEPTION = 54,
    KEYWORD_CHECK_EXCEPTION = 55,
    KEYWORD_CLEAR_EXCEPTION = 56,
  };

  // What a statement or value may be where it is parsed.
  enum ExpressionFlags : Vorlen::TUINT32
  {
    EXPR_VALUES = 1,
    EXPR_TRANSITIONS = 2,
    EXPR_ARROW_CALLS = 4,
    EXPR_ALL = EXPR_VALUES | EXPR_TRANSITIONS | EXPR_ARROW_CALLS,
  };

  static constexpr Vorlen::TINT32 MAX_CALL_ARGUMENTS = 10;

  AFSMParser();
  virtual ~AFSMParser();

  AFSMParser(const AFSMParser&) = delete;
  AFSMParser& operator=(const AFSMParser&) = delete;

  // Reads the machines of the token file into the manager's list; the line
  // file (optional, may be missing) gives the lines of the messages. False
  // when a machine failed; true also when the token file does not load.
  Vorlen::TBOOL Parse(AFSMManager* a_pManager, const char* a_pFSMFilePath, const char* a_szLineFilePath, Vorlen::TINT32 a_iListIndex);

private:
  // Machines and states
  void ParseFSM(AFSM* a_pFSM);
  void ParseMachine();
  void ParseStateOrStatic();
  void ParseStateBody(AFSMState* a_pState, Vorlen::TUINT32 a_uiFlags);
  void ResolveTransitions();

  // Statements and values
  AFSMInstruction* ParseExpression(Vorlen::TUINT32 a_uiFlags);
  AFSMInstruction* ParseKeywordOrName(Vorlen::TUINT32 a_uiFlags);
  AFSMInstruction* ParseName(Vorlen::TUINT32 a_uiFlags);
  // A value that must be there: the message is reported when none comes.
  AFSMInstruction* ParseRequiredValue(Vorlen::TUINT32 a_uiFlags, const char* a_szMessage);
  AFSMInstruction* ParseComparison(AFSMInstruction* a_pLeft);
  AFSMInstructionAction* ParseCall();
  AFSMInstruction* ParseArrowCall();
  AFSMInstruction* ParseIfBlock();
  AFSMInstruction* ParseTransition();
  Vorlen::TBOOL ParseTransitionBody(AFSMInstructionTransition* a_pTransition, Vorlen::TBOOL& a_rbCall);
  Vorlen::TBOOL ParseTransitionCall(AFSMInstructionTransition* a_pTransition);
  AFSMInstruction* ParseSetException();
  AFSMInstruction* ParseCheckException();
  AFSMInstruction* ParseClearException();
  // The slot of a check or clear: "(literal)" of 0-3; -1 on error.
  Vorlen::TINT32 ParseExceptionSlot();
  void ParseAssert();
  AFSMInstruction* ParseConstant();
  Vorlen::TBOOL ReadLiteral(PPropertyValue& a_rOut);
  void ParseGlobalDeclaration();
  AFSMInstruction* ParseGlobalAssignment(Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iIndex);
  AFSMInstruction* ParseLocalDeclaration(Vorlen::TUINT32 a_uiFlags);
  AFSMInstruction* ParseLocalAssignment(Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iIndex);
  // At EQUAL: the assignment of the value that follows to a local or a global.
  AFSMInstruction* ParseAssignment(Vorlen::TINT32 a_iLocalIndex, Vorlen::TINT32 a_iGlobalIndex);
  // EQUAL that starts no comparison.
  Vorlen::TBOOL IsAssignment();
  // After the first identifier: its type and the variable's name.
  Vorlen::TClass* ParseType(const Vorlen::TPString8& a_rFirst, Vorlen::TPString8& a_rName);
  // A block's statements up to and with its closing brace.
  template <typename Block>
  Vorlen::TBOOL ParseBlockStatements(Block* a_pBlock, Vorlen::TUINT32 a_uiFlags);

  // Tokens
  Vorlen::TUINT32 Peek(Vorlen::TINT32 a_iOffset = 0) const { return m_pLexer->PeekTokenType(a_iOffset); }
  void Consume();
  Vorlen::TPString8 ReadIdentifier();
  Vorlen::TBOOL IsIdentifierOrKeyword(Vorlen::TINT32 a_iOffset = 0) const;
  Vorlen::TBOOL IsKeyword(Vorlen::TUINT32 a_uiKeyword) const { return Peek() == a_uiKeyword; }
  Vorlen::TBOOL AcceptKeyword(Vorlen::TUINT32 a_uiKeyword);
  Vorlen::TBOOL Expect(Vorlen::TUINT32 a_uiKind);
  Vorlen::TBOOL ExpectKeyword(Vorlen::TUINT32 a_uiKeyword) { return Expect(a_uiKeyword); }
  Vorlen::TBOOL IsScopedCall() const;
  Vorlen::TBOOL IsArrowCall() const;
  // The operator at the position (6: none), its tokens consumed when asked.
  Vorlen::TINT32 MatchComparison(Vorlen::TBOOL a_bConsume);
  // A kind's name or a keyword's text.
  const char* GetKindName(Vorlen::TUINT32 a_uiKind) const;
  void Error(const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
  void Warning(const char* a_szMessage);
  void ClearFailure() { m_bFailed = TFALSE; }
  void ResetLocalTypes();
  void ClearEntries();

  Vorlen::TClass* m_apLocalTypes[AFSMInstruction::NUM_LOCAL_TYPES];
  AFSM* m_pFSM;
  AFSMState* m_pState;
  AFSMManager* m_pManager;
  Vorlen::TINT32 m_iListIndex;
  Vorlen::TNodeList<AFSMParserEntry> m_oStateEntries;
  Vorlen::TNodeList<AFSMParserEntry> m_oPendingTransitions;
  PLexerKVZ* m_pLexer;
  Vorlen::TBOOL m_bFailed;
};
