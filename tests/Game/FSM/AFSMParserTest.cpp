// The script parser and the manager's loading: machines named before they
// are defined, the messages of failing machines (the earlier ones still
// run, the later ones are not loaded), the limits, warnings, and damaged
// token and line files.
#include <gtest/gtest.h>

#include "FSM/AFSM.h"
#include "Game/FSM/FSMTestSupport.h"

using namespace Vorlen;

namespace fsmparsertest {

using fsmtest::FSMTest;
typedef std::vector<std::string> Texts;

const char* const kGood = "ok { machine ok { initial state s { afsmtestprobe::mark(\"ok\") } } }\n";
const char* const kLater = "\nlater { machine later { state s { } } }\n";

// Joins a_iCount items, each made from its index: the format "%d" with count 3 and separator ", "
// gives "0, 1, 2", and a count of 0 gives an empty string. The format must take exactly one int,
// and an item longer than 63 characters is cut.
std::string Numbered(const char* a_szFormat, int a_iCount, const char* a_szSeparator)
{
  std::string oOut;
  char szItem[64];
  for (int i = 0; i < a_iCount; i++)
  {
    snprintf(szItem, sizeof(szItem), a_szFormat, i);
    // The separator goes before each item except the first, so none is left at the end.
    oOut += (i ? a_szSeparator : "") + std::string(szItem);
  }
  return oOut;
}

TEST_F(FSMTest, AMachineCalledBeforeItIsDefinedIsOneMachine)
{
  Load(R"(caller { machine caller { initial state s { transition { call callee back } } state back { } } }
  callee { machine callee { initial state run { afsmtestprobe::mark("callee") } } })");
  // The call creates callee under its name and the later definition fills that same machine. A
  // second entry would make the count 3.
  EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 2);
  AFSMInstance oInstance;
  Start(oInstance, "caller");
  // The first update takes the call, the second runs callee's initial state, hence one mark.
  Update(oInstance, 0.1f, 2);
  EXPECT_EQ(oInstance.GetCurrentFSM(), FSM("callee"));
  EXPECT_EQ(Marks(), (Texts{"callee"}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FSMTest, AFailingMachineIsReportedAtItsLineAndStopsTheLoad)
{
  struct Case
  {
    std::string m_oBody;
    // The line in the whole composed file, not in the body.
    int m_iLine;
    std::string m_oMessage;
  };
  const Case aCases[] = {
      {"", 4, "Machine Contains No States"},
      {"startexit state a { }", 4, "Invalid Exit States - Missing Start or End Exit State"},
      {"static int x; state a { }", 3, "Unknown symbol ';' found - do not end static declarations with a semicolon!"},
      {"state a { afsmtestprobe::count(); }", 3, "Unknown symbol ';' found - do not end statements with a semicolon!"},
      {"state a { transition { goto nowhere } }", 4, "Unresolved Transition: nowhere"},
      {"state a { (afsmtestprobe::count()) }", 3, "Found start of bracketd expression, but values not allowed here"},
      {"state a { myunit }", 3, "Cannot have 'myunit' keyword by itself, expected instruction"},
      {"state a { t_state }", 3, "Cannot have 't_state' keyword by itself, expected instruction"},
      {"state a { static int x }", 3, "Static declaration not allowed in states"},
      {"state a { true }", 3, "Value not allowed here (got 'true')"},
      {"state a { null }", 3, "Value not allowed here (got 'null')"},
      {"state a { x = 3 }", 3, "Have form of 'local = ', but token 'x' is not a valid local"},
      {"state a { frobnicate }", 3, "Unknown instruction 'frobnicate' found"},
      {"state a { 3 }", 3, "Unknown symbol found, expecting instruction"},
      {"static float f state a { f = 3 }", 3, "Instruction was not valid"},
      {"state a { if afsmtestprobe::flag(0) == { } }", 3, "Transition RHS of comparison must be a valid expression"},
      {"state a { afsmtestprobe::nosuch() }", 3, "Unresolved function afsmtestprobe::nosuch"},
      {"state a { AFSMTestProbe::mark(\"x\") }", 3, "Unresolved function AFSMTestProbe::mark"},
      {"state a { afsmtestprobe::mark(\"x\" \"y\") }", 3, "Invalid arguments in function"},
      {"state a { nobody->afsmtestprobe::count() }", 3, "Invalid target for function call"},
      {"state a { if ; { } }", 3, "If-block comparison must have a valid expression"},
      {"state a { transition ; { goto a } }", 3, "Transition comparison must have a valid expression"},
      {"state a { transition { immediate afsmtestprobe::count() } }", 3, "Expected 'goto' or 'call' keywords"},
      {"state a { assert ( ( ", 6, "Error parsing assert statement"},
      {"state a { setexception(x, afsmtestprobe::flag(0)) }", 3, "Expected value, got 'x'"},
      {"static int x == 3 state a { }", 3, "Cannot have global declaration in comparison expression"},
      {"static int x = 3 state a { }", 3, "Assignment not allowed in this context"},
      {"static int x state a { x == 3 }", 3, "Global without assignment found"},
      {"state a { local int n < 3 }", 3, "Cannot have local declaration in comparison expression"},
      {"state a { local int n n }", 3, "Local without assignment found"},
      {"state 3 { }", 3, "Expected a string indentifier"},
      {"state a afsmtestprobe::count() }", 3, "Expected OPENBRACE"},
      {"initial a { }", 3, "Expected state"},
      {"state a { setexception(4, afsmtestprobe::flag(0)) }", 3, "Instruction was not valid"},
      // Beyond the tables of the runtime.
      {"state a { checkexception(4) }", 3, "Exception slot 4 is outside 0-3"},
      {"state a { clearexception(-1) }", 3, "Exception slot -1 is outside 0-3"},
      {Numbered("static int g%d", 17, " ") + " state a { }", 3, "Too many globals (at most 16)"},
      {"state a { " + Numbered("local int l%d", 9, " ") + " }", 3, "Too many locals (at most 8)"},
      {"state a { afsmtestprobe::sum(" + Numbered("%d", 11, ", ") + ") }", 3, "Too many arguments in function (at most 10)"},
      {"state a { transition { call a (" + Numbered("%d", 17, ", ") + ") a } }", 3, "Too many arguments in call (at most 16)"},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_oBody);
    // A new manager for each case, because the machines "ok" and "bad" are defined again every
    // time.
    RenewManager();
    m_pLog->Clear();
    // The marks must be empty, or the check for a single "ok" at the end would also count the
    // earlier cases.
    AFSMTestProbe::Clear();
    Load(std::string(kGood) + "bad { machine bad {\n" + rCase.m_oBody + "\n} }\n" + kLater);
    EXPECT_TRUE(m_pLog->Saw("Data/Units/allfsms.kvz(" + std::to_string(rCase.m_iLine) + ") : error : " + rCase.m_oMessage + "\n"))
        << m_pLog->Lines(TUtil::LogType_Error).front();
    // The summary that names the machine comes after the detailed message, so it is the last
    // error.
    EXPECT_EQ(Errors().back(), "AFSMParser: failed to parse FSM 'bad', the remaining FSMs aren't loaded\n");
    EXPECT_EQ(FSM("later"), nullptr);
    ASSERT_NE(FSM("bad"), nullptr) << "it stays, without states";
    EXPECT_FALSE(FSM("bad")->HasStates());
    AFSMInstance oInstance;
    Start(oInstance, "ok");
    Update(oInstance);
    EXPECT_EQ(Marks(), (Texts{"ok"}));
  }
}

TEST_F(FSMTest, ARedefinedMachineAndAMissingFileAreReported)
{
  // Nothing has been loaded in this test yet and the list cannot be read. That gives an error and
  // an empty manager.
  m_pFSMs->LoadFSMs(0, AFSMManager::LIST_NAME);
  EXPECT_TRUE(m_pLog->Saw("AFSMParser: cannot load 'Data/Units/allfsms.kvz', no FSMs are loaded\n"));
  EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 0);

  // The second "ok" ends the load, so "later" is not reached and one machine remains. The first
  // definition keeps its states.
  Load(std::string(kGood) + kGood + kLater);
  EXPECT_EQ(Errors().back(), "AFSMParser: FSM 'ok' is defined twice, the remaining FSMs aren't loaded\n");
  EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 1);
  EXPECT_TRUE(FSM("ok")->HasStates());
}

TEST_F(FSMTest, ACallToAMachineThatFailedReachesAnEmptyMachine)
{
  // State x of second is well formed and the fault comes only in state y, yet the machine must end
  // without any state: what was read before the fault is dropped too.
  Load(R"(first { machine first { initial state s { transition { call second back } } state back { afsmtestprobe::mark("back") } } }
  second { machine second { initial state x { afsmtestprobe::mark("second") } state y { nosuch } } })");
  // The call in first refers to this machine, so it has to exist even though its definition
  // failed.
  ASSERT_NE(FSM("second"), nullptr);
  EXPECT_FALSE(FSM("second")->HasStates());
  AFSMInstance oInstance;
  Start(oInstance, "first");
  // The call is taken and second is entered, but it has no state to run and never returns. Further
  // updates therefore change nothing, and the state "back" is not reached.
  Update(oInstance, 0.1f, 3);
  EXPECT_EQ(oInstance.GetStackDepth(), 2) << "the caller waits";
  EXPECT_EQ(oInstance.GetCurrentState(), nullptr);
  EXPECT_TRUE(Marks().empty());
  // A machine named by a call and never defined is the same.
  Load(R"(third { machine third { initial state s { transition { call fourth s } } } })");
  // Only the call in third names this machine, which is enough to create it.
  ASSERT_NE(FSM("fourth"), nullptr);
  EXPECT_FALSE(FSM("fourth")->HasStates());
}

TEST_F(FSMTest, TheLanguageReadsItsForms)
{
  // Every-frame transitions warn; state names match in any case; assert
  // statements are skipped; a state may be initial and start-exit at once.
  Load(R"(m {
  machine m {
    everyframe { transition afsmtestprobe::flag(7) { goto B } }
    initial state a { assert (x (y) z) nop native afsmtestprobe::mark("a") local unit me = myunit
      me->afsmtestprobe::takeunit(me) transition afsmtestprobe::flag(0) == true { goto b } }
    state b { afsmtestprobe::mark("b") }
  }
}
n { machine n { initial startexit state a { } endexit state b { } } })");
  // The everyframe block is on the script's third line. This warning has the parser's name before
  // the line where the errors have the file's path.
  EXPECT_TRUE(m_pLog->Saw("AFSMParser: (3) : warning : 'transition' may not be handled correctly in this context\n"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  ASSERT_NE(FSM("n"), nullptr);
  // State a carries both keywords, so the two getters must give the same state.
  EXPECT_EQ(FSM("n")->GetFirstState(), FSM("n")->GetStartExitState());
  AFSMInstance oInstance;
  Start(oInstance, "m");
  Update(oInstance);
  EXPECT_EQ(AFSMTestProbe::ms_pUnit, m_pUnit) << "a call on a local's unit";
  // One update has already marked "a" with the flag down. Of the next two, the first marks "a"
  // again and takes the transition, the second marks "b".
  AFSMTestProbe::ms_abFlags[0] = true;
  Update(oInstance, 0.1f, 2);
  EXPECT_EQ(Marks(), (Texts{"a", "a", "b"}));
  // Flag 7 opens the everyframe transition, so a single update after the restart is enough to
  // leave state a.
  AFSMTestProbe::ms_abFlags[7] = true;
  Start(oInstance, "m");
  Update(oInstance);
  EXPECT_STREQ(StateName(oInstance), "b") << "written B";
}

TEST_F(FSMTest, DamagedTokenAndLineFilesFailTheLoad)
{
  // The sound stream of two machines from which the damaged files below are made.
  const fixtures::ScriptStream oStream = fixtures::TokeniseScript(std::string(kGood) + kLater);
  const std::vector<uint8_t> oTokens = fixtures::ScriptTokenFile(oStream);
  const std::vector<uint8_t> oLines = fixtures::ScriptLineFile(oStream);

  // Cut short anywhere: nothing is loaded and it is said.
  for (size_t uiSize : {size_t(0), size_t(16), oTokens.size() / 2, oTokens.size() * 3 / 4})
  {
    SCOPED_TRACE(uiSize);
    RenewManager();
    m_pLog->Clear();
    // Only the token file is cut. The line file stays whole, so the failure comes from the tokens
    // alone.
    LoadFiles(std::vector<uint8_t>(oTokens.begin(), oTokens.begin() + uiSize), &oLines);
    EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 0);
    EXPECT_TRUE(m_pLog->Saw("AFSMParser: cannot load 'Data/Units/allfsms.kvz', no FSMs are loaded"));
  }

  // Kinds past the keyword texts, and a keyword table that lacks a used keyword.
  struct Damage
  {
    const char* m_szWhat;
    // Changes the stream before it is written to a file. The lambdas capture nothing and so
    // convert to a plain function pointer.
    void (*m_fnDamage)(fixtures::ScriptStream&);
  };
  const Damage aDamages[] = {
      {"an unknown kind", [](fixtures::ScriptStream& a_rStream) { a_rStream.oTokens[3].uiType = 200; }},
      {"keywords cut", [](fixtures::ScriptStream& a_rStream) { a_rStream.oCustomNames.resize(3); }},
  };
  for (const Damage& rDamage : aDamages)
  {
    SCOPED_TRACE(rDamage.m_szWhat);
    // Each damage works on its own copy, so that it does not add to the one before.
    fixtures::ScriptStream oDamaged = oStream;
    rDamage.m_fnDamage(oDamaged);
    RenewManager();
    LoadFiles(fixtures::ScriptTokenFile(oDamaged), &oLines);
    // A parse error would leave at least the failing machine behind. A count of 0 means that the
    // file was refused as a whole.
    EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 0);
  }

  // Lines that do not cover every token are not used: the machines load,
  // the messages say line 0.
  m_pLog->Clear();
  const fixtures::ScriptStream oBad = fixtures::TokeniseScript("x { machine x {\n} }");
  fixtures::ScriptStream oFew = oBad;
  // The line file is made from the first two tokens only, while the token file keeps them all.
  oFew.oTokens.resize(2);
  const std::vector<uint8_t> oFewLines = fixtures::ScriptLineFile(oFew);
  RenewManager();
  LoadFiles(fixtures::ScriptTokenFile(oBad), &oFewLines);
  EXPECT_TRUE(m_pLog->Saw("Data/Units/allfsms.kvz(0) : error : Machine Contains No States"));
  RenewManager();
  // The same short line file beside sound tokens: missing lines affect only the messages, so both
  // machines load.
  LoadFiles(oTokens, &oFewLines);
  EXPECT_EQ(m_pFSMs->GetNumFSMs(0), 2);
}

}  // namespace fsmparsertest
