// The executor's registry: registration and its messages, the sorted lists,
// the typed values with their range rules, texts in the block and on the
// heap, the display and saved forms, the hash.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "PDebugTestSupport.h"

using namespace Vorlen;
using pdebugtest::ExecutorTest;

namespace {

// Exercises the executor's registry through its public calls: commands and variables are created
// into caller-supplied records, then looked up, changed, printed and destroyed. The registry hands
// back the address of the record it was given, so the records live in the fixture or its base
// where lambdas and later checks can reach them. Refusals are judged by the return value together
// with the warnings captured in the log. Value tests watch the stored value, the old value passed
// out and a shared callback counter. The callback here does no work; it serves where a creation
// needs one that is not null.
TBOOL Nothing(TINT32, char**, crCFunc*)
{
  return TTRUE;
}

// Carries over from one test to the next, so a test that checks it sets it to 0 just before the
// calls it counts.
int s_iCallbacks = 0;
// Returns TTRUE so that the change it is told of stands, and counts the call in a global because
// the signature has no user pointer.
TBOOL CountCall(crCVar*)
{
  s_iCallbacks++;
  return TTRUE;
}

// The table lambdas capture no fixture; they receive it as an argument, which is why the members
// they use are public.
class crRegistryTest : public ExecutorTest
{
public:
  // The registration cases reach these from their lambdas.
  crCFunc m_oFunc = {};
  // The second records let a case register two things and provoke a name clash without reusing a
  // record, which would be refused for another reason.
  crCFunc m_oFunc2 = {};
  crCVar m_oVar = {};
  crCVar m_oVar2 = {};
  // Sixteen floats hold a whole 4x4 matrix. Other tests use the first element as a single float or
  // the first four as a uniform, and one row merely passes the address as text storage.
  TFLOAT m_afStorage[16] = {};
  TINT32 m_iStorage = 0;
};

TEST_F(crRegistryTest, RegistrationFailuresReportTheFirstFaultInOrder)
{
  // A row's fnCreate returns the result of its last creation. Rows with two creations chain them
  // with &&, so the first has to succeed before the second can produce the expected message.
  struct Case
  {
    const char* szWhat;
    std::function<bool(crRegistryTest&)> fnCreate;
    const char* szMessage;
  };
  // One row's lambda captures this by reference, so it has to stay alive until the loop over the
  // table is done.
  const TFLOAT afBlock[4] = {};
  // Several rows carry two faults, and the message shows which check comes first. For commands, a
  // blank in the name beats ';' in the description, ';' beats a null callback, and a null callback
  // beats a count of -2. For variables, a blank in the name beats the lone boolean flag, and a
  // record already in use beats ';' in the description.
  const Case aCases[] = {
    {"command name with a blank (and a ';')", [](crRegistryTest& t) { return crCFunc_Create(&t.m_oFunc, "a b", "x;y", "", Nothing, 0, 0); },
     "[crCFunc_Create] ERROR: Callback names cannot contain spaces.\n"},
    {"command description with ';' (and no callback)",
     [](crRegistryTest& t) { return crCFunc_Create(&t.m_oFunc, "ab", "x;y", "", nullptr, 0, 0); },
     "[crCFunc_Create] ERROR: Descriptions cannot contain ';' symbols.\n"},
    {"no callback", [](crRegistryTest& t) { return crCFunc_Create(&t.m_oFunc, "ab", "", "", nullptr, -2, 0); },
     "[crCFunc_Create] ERROR: Passed CR_NULL for callback.\n"},
    {"argument count -2", [](crRegistryTest& t) { return crCFunc_Create(&t.m_oFunc, "ab", "", "", Nothing, -2, 0); },
     "[crCFunc_Create] ERROR: Invalid number of callback parameters.\n"},
    {"the same command record twice",
     [](crRegistryTest& t) { return crCFunc_Create(&t.m_oFunc, "ab", "", "", Nothing, 0, 0) && crCFunc_Create(&t.m_oFunc, "cd", "", "", Nothing, 0, 0); },
     "[crCFunc_Create] ERROR: Command callback already added.\n"},
    {"a command named like one in another case", [](crRegistryTest& t) { return crCFunc_Create(&t.m_oFunc, "HELP", "", "", Nothing, 0, 0); },
     "[crCFunc_Create] ERROR: Command callback for with name 'HELP' already added.\n"},
    {"command Foo after variable foo",
     [](crRegistryTest& t) { return crCVar_CreateInt(&t.m_oVar, "foo", "", 0, 0, nullptr, 0) && crCFunc_Create(&t.m_oFunc, "Foo", "", "", Nothing, 0, 0); },
     "[crCFunc_Create] ERROR: Command variable for with name 'Foo' already added.\n"},
    {"variable name with a blank (and a lone boolean flag)",
     [](crRegistryTest& t) { return crCVar_CreateInt(&t.m_oVar, "a b", "", CR_CVAR_BOOLEAN, 0, nullptr, 0); },
     "[crCVar_Create] ERROR: Variable names cannot contain spaces.\n"},
    {"range on a vector",
     [&afBlock](crRegistryTest& t) { return crCVar_Create(&t.m_oVar, "v", "", CR_CVAR_VALIDATE_RANGE, CR_CVAR_VECTOR4, afBlock, nullptr, nullptr, 0); },
     "[crCVar_Create] ERROR: ValidateRange only valid for int and float types.\n"},
    {"boolean without range", [](crRegistryTest& t) { return crCVar_CreateInt(&t.m_oVar, "b", "", CR_CVAR_BOOLEAN, 0, nullptr, 0); },
     "[crCVar_Create] ERROR: Boolean type must have ValidateRange specified.\n"},
    {"boolean float",
     [](crRegistryTest& t) { return crCVar_CreateFloat(&t.m_oVar, "b", "", CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, 0.0f, nullptr, 0); },
     "[crCVar_Create] ERROR: Boolean type must have have int type.\n"},
    {"writable text over the creator's storage",
     [](crRegistryTest& t) { return crCVar_Create(&t.m_oVar, "t", "", 0, CR_CVAR_STRING, nullptr, t.m_afStorage, nullptr, 0); },
     "[crCVar_Create] ERROR: Text variables over the creator's storage must be read only.\n"},
    {"the same variable record twice (with a ';')",
     [](crRegistryTest& t) { return crCVar_CreateInt(&t.m_oVar, "x", "", 0, 0, nullptr, 0) && crCVar_CreateInt(&t.m_oVar, "y", "a;b", 0, 0, nullptr, 0); },
     "[crCVar_Create] ERROR: Command variable already added.\n"},
    {"variable description with ';'", [](crRegistryTest& t) { return crCVar_CreateInt(&t.m_oVar, "x", "a;b", 0, 0, nullptr, 0); },
     "[crCVar_Create] ERROR: Descriptions cannot contain ';' symbols.\n"},
    {"variable Foo after variable foo",
     [](crRegistryTest& t) { return crCVar_CreateInt(&t.m_oVar2, "foo", "", 0, 0, nullptr, 0) && crCVar_CreateInt(&t.m_oVar, "Foo", "", 0, 0, nullptr, 0); },
     "[crCVar_Create] ERROR: Command variable for with name 'Foo' already added.\n"},
    {"variable named like a command", [](crRegistryTest& t) { return crCVar_CreateInt(&t.m_oVar, "Calc", "", 0, 0, nullptr, 0); },
     "[crCFunc_Create] ERROR: Command callback for with name 'Calc' already added.\n"},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    // The registry is shut down while the records of the previous row are still intact. Clearing
    // them first would wipe records the lists still refer to, and skipping the restart would make
    // later rows fail on leftover names such as "foo".
    crExecutor_Shutdown();
    m_oFunc = m_oFunc2 = {};
    m_oVar = m_oVar2 = {};
    crExecutor_Initialise();
    // Drops whatever the restart logged, so the comparison below sees the warnings of this row
    // alone.
    m_oLog.Clear();
    EXPECT_FALSE(rCase.fnCreate(*this));
    // Comparing the whole list also fails when a second warning follows the first, which proves
    // that checking stops at the first fault.
    EXPECT_EQ(Take(TUtil::LogType_Warning), std::vector<std::string>{rCase.szMessage});
  }
  // A read-only text may be kept by its creator.
  char acText[] = "kept";
  // Counterpart of the refused row with writable text: the same kind of storage is accepted once
  // CR_CVAR_READ_ONLY is set. The last row left m_oVar2 cleared, so the record is free to use.
  EXPECT_TRUE(crCVar_Create(&m_oVar2, "kept", "", CR_CVAR_READ_ONLY, CR_CVAR_STRING, nullptr, acText, nullptr, 0));
  EXPECT_STREQ(m_oVar2.GetString(), "kept");
}

TEST_F(crRegistryTest, BeforeTheExecutorStartsVariablesRegisterAndCommandsDoNot)
{
  // The fixture arrives with a running executor, so the state before the start has to be made by
  // shutting it down.
  crExecutor_Shutdown();
  EXPECT_FALSE(crCFunc_Create(&m_oFunc, "cmd", "", "", Nothing, 0, 0));
  EXPECT_EQ(Take(TUtil::LogType_Warning), std::vector<std::string>{"[crCFunc_Create] ERROR: Command executor not initialised.\n"});
  EXPECT_TRUE(crCVar_CreateInt(&m_oVar, "early", "", 0, 7, nullptr, 0));
  // Starting must keep the variables registered earlier and add the built-in ones beside them. The
  // two lookups below check one of each kind.
  crExecutor_Initialise();
  EXPECT_EQ(crExecutor_FindVariable("EARLY"), &m_oVar);
  EXPECT_NE(crExecutor_FindVariable("exitCode"), nullptr);
}

TEST_F(crRegistryTest, ListsKeepNamesInOrderRegardlessOfCase)
{
  crCVar* aVars = m_aSpareVars;
  // The names are registered out of order and in mixed case, so the expected sequence can only
  // come from sorting. Index 3, "a.z", has to come out first.
  const char* aszNames[] = {"b.x", "A_", "c", "a.z"};
  for (int i = 0; i < 4; i++) ASSERT_TRUE(crCVar_CreateInt(&aVars[i], aszNames[i], "", 0, i, nullptr, 0));
  std::vector<std::string> aOrder;
  // The lambda captures nothing and gets the vector back through the user pointer, hence the cast
  // from void*.
  crExecutor_ForEachVariable([](void* a_pUser, crCVar* a_pVar) { static_cast<std::vector<std::string>*>(a_pUser)->push_back(a_pVar->m_szName); },
                             &aOrder);
  // '.' sorts before '_' and letters.
  EXPECT_EQ(aOrder, (std::vector<std::string>{"a.z", "A_", "b.x", "c", "exitCode"}));
  EXPECT_EQ(crExecutor_FindVariable("B.X"), &aVars[0]);
  // "b" is a mere prefix of "b.x"; a lookup has to match the whole name.
  EXPECT_EQ(crExecutor_FindVariable("b"), nullptr);

  // Destroying a record that never registered leaves the lists whole;
  // destroying a registered one unlinks it.
  crCVar oNever = {};
  // The zeroed record was not registered, so there is nothing to unlink and the call reports
  // failure instead of touching the list.
  EXPECT_FALSE(crCVar_Destroy(&oNever));
  EXPECT_FALSE(crCFunc_Destroy(&m_oFunc));
  // Removes "A_", which sits between "a.z" and "b.x" in the list. The lookups afterwards check
  // that it is gone and that its neighbour "a.z" can still be found.
  EXPECT_TRUE(crCVar_Destroy(&aVars[1]));
  EXPECT_EQ(aVars[1].m_uiType, CR_CVAR_NONE);
  EXPECT_EQ(crExecutor_FindVariable("a_"), nullptr);
  EXPECT_EQ(crExecutor_FindVariable("a.z"), &aVars[3]);
  EXPECT_NE(crExecutor_FindCommand("help"), nullptr);
}

TEST_F(crRegistryTest, IntegersAreRefusedOutsideTheirRangeAndFloatsSnapWithinAStep)
{
  // The last three arguments are minimum 0, maximum 4 and step 1. Both refused values lie just one
  // step outside, where a float closer than a step would be snapped to the limit.
  ASSERT_TRUE(crCVar_CreateInt(&m_oVar, "i", "", CR_CVAR_VALIDATE_RANGE, 2, CountCall, 0, 0, 4, 1));
  for (TINT32 iRefused : {5, -1}) EXPECT_FALSE(crCVar_SetInt(&m_oVar, iRefused)) << iRefused;
  EXPECT_EQ(m_oVar.GetInt(), 2);

  // The value lives in m_afStorage[0], so the test can read what was stored without going through
  // a getter.
  ASSERT_TRUE(crCVar_CreateFloatPtr(&m_oVar2, "f", "", CR_CVAR_VALIDATE_RANGE, &m_afStorage[0], CountCall, 0, 0.0f, 1.0f, 0.1f));
  struct Case
  {
    TFLOAT fSet;
    bool bAccepted;
    TFLOAT fStored;
  };
  const TFLOAT fNaN = std::numeric_limits<TFLOAT>::quiet_NaN();
  // The rows run in order on one variable, so a refused row expects the value left by the row
  // before. With range 0 to 1 and step 0.1, 1.05 is half a step over and becomes exactly 1.0,
  // while 1.1 is a full step over and is refused. NaN is refused too.
  const Case aCases[] = {{0.5f, true, 0.5f}, {1.05f, true, 1.0f}, {1.1f, false, 1.0f}, {1.5f, false, 1.0f},
                         {-0.05f, true, 0.0f}, {-0.1f, false, 0.0f}, {fNaN, false, 0.0f}};
  for (const Case& rCase : aCases)
  {
    EXPECT_EQ(crCVar_SetFloat(&m_oVar2, rCase.fSet), rCase.bAccepted) << rCase.fSet;
    EXPECT_EQ(m_afStorage[0], rCase.fStored) << rCase.fSet;
  }

  // An unchanged value calls no callback; the old value comes out.
  s_iCallbacks = 0;
  // The loop left 0.0 in storage, so setting 0.0 changes nothing. Starting from -1 proves that the
  // old value is written out even then.
  TFLOAT fOld = -1.0f;
  EXPECT_TRUE(crCVar_SetFloat(&m_oVar2, 0.0f, &fOld));
  EXPECT_EQ(fOld, 0.0f);
  EXPECT_EQ(s_iCallbacks, 0);
  EXPECT_TRUE(crCVar_StepFloat(&m_oVar2, TTRUE));
  EXPECT_FLOAT_EQ(m_afStorage[0], 0.1f);
  TINT32 iOld = 0;
  // Steps 2 up to 3. With the float step above this makes two changes, which is what the callback
  // count below expects.
  EXPECT_TRUE(crCVar_StepInt(&m_oVar, TTRUE, &iOld));
  EXPECT_EQ(iOld, 2);
  EXPECT_EQ(m_oVar.GetInt(), 3);
  EXPECT_EQ(s_iCallbacks, 2);

  TINT32 iMin = 0, iMax = 0;
  TFLOAT fMax = 0.0f;
  EXPECT_TRUE(crCVar_GetIntMin(&m_oVar, &iMin) && crCVar_GetIntMax(&m_oVar, &iMax) && crCVar_GetFloatMax(&m_oVar2, &fMax));
  EXPECT_EQ(iMin + iMax, 4);
  EXPECT_EQ(fMax, 1.0f);
  crCVar& oPlain = m_aSpareVars[0];
  // Limits are passed but CR_CVAR_VALIDATE_RANGE is not set, so the variable has no range to
  // report.
  ASSERT_TRUE(crCVar_CreateInt(&oPlain, "plain", "", 0, 0, nullptr, 0, 0, 4, 1));
  // The marker value shows that a failing getter leaves the output untouched.
  iMin = 99;
  EXPECT_FALSE(crCVar_GetIntMin(&oPlain, &iMin));
  EXPECT_EQ(iMin, 99);
  // A setter of another type, and any setter of a read-only variable, refuse.
  EXPECT_FALSE(crCVar_SetFloat(&oPlain, 1.0f));
  crCVar& oReadOnly = m_aSpareVars[1];
  ASSERT_TRUE(crCVar_CreateIntPtr(&oReadOnly, "ro", "", CR_CVAR_READ_ONLY, &m_iStorage, nullptr, 0));
  EXPECT_FALSE(crCVar_SetInt(&oReadOnly, 1));
}

TEST_F(crRegistryTest, UniformsVectorsAndMatricesStoreAllTheirFloats)
{
  // Range validation is for integers and floats only.
  ASSERT_TRUE(crCVar_CreateUniform4Ptr(&m_oVar, "u", "", 0, m_afStorage, CountCall, 0, 0.0f, 2.0f, 0.5f));
  // 2.25 lies above the maximum of 2.0 given at creation and is stored all the same, in each of
  // the four floats.
  EXPECT_TRUE(crCVar_SetUniform4(&m_oVar, 2.25f));
  for (int i = 0; i < 4; i++) EXPECT_EQ(m_afStorage[i], 2.25f);
  // TFALSE steps down, and the step of 0.5 applies although there is no range check: 2.25 - 0.5 =
  // 1.75. These values are exact in binary, so plain equality is enough.
  EXPECT_TRUE(crCVar_StepUniform4(&m_oVar, TFALSE));
  EXPECT_EQ(m_afStorage[3], 1.75f);

  const TFLOAT afBlock[4] = {1, 2, 3, 4};
  ASSERT_TRUE(crCVar_Create(&m_oVar2, "v", "", 0, CR_CVAR_VECTOR4, afBlock, nullptr, CountCall, 0));
  s_iCallbacks = 0;
  // Differs from the current block in the fourth float alone, so a comparison that stopped early
  // would miss the change. Setting the identical block first succeeds without a callback, which
  // leaves a count of one.
  const TFLOAT afNew[4] = {1, 2, 3, 5};
  TFLOAT afOld[4] = {};
  EXPECT_TRUE(crCVar_SetVector4(&m_oVar2, afBlock));
  EXPECT_TRUE(crCVar_SetVector4(&m_oVar2, afNew, afOld));
  EXPECT_EQ(s_iCallbacks, 1);
  EXPECT_EQ(afOld[3], 4.0f);
  TFLOAT afRead[4] = {};
  crCVar_GetVector4(&m_oVar2, afRead);
  EXPECT_EQ(afRead[3], 5.0f);

  // A matrix or a uniform needs the creator's storage.
  crCVar oMatrix = {};
  // Has to exist before the creation it watches; the missing storage is expected to raise exactly
  // one assert as well as a failure result.
  testsupport::TAssertCounter oAsserts;
  EXPECT_FALSE(crCVar_Create(&oMatrix, "m", "", 0, CR_CVAR_MATRIX44, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(oAsserts.Count(), 1);
}

TEST_F(crRegistryTest, LongTextsMoveToTheHeapAndBack)
{
  ASSERT_TRUE(crCVar_Create(&m_oVar, "t", "", 0, CR_CVAR_STRING, "start", nullptr, CountCall, 0));
  EXPECT_STREQ(m_oVar.GetString(), "start");
  s_iCallbacks = 0;
  // These two lengths straddle the limit: the block holds 15 characters and the terminator, so the
  // sixteenth character sends the text to the heap.
  const char* szFifteen = "123456789012345";
  const char* szSixteen = "1234567890123456";
  EXPECT_TRUE(crCVar_SetString(&m_oVar, szFifteen));
  EXPECT_TRUE(m_oVar.IsValueInBlock());
  EXPECT_TRUE(crCVar_SetString(&m_oVar, szSixteen));
  EXPECT_FALSE(m_oVar.IsValueInBlock());
  EXPECT_STREQ(m_oVar.GetString(), szSixteen);
  // Its own text, on the heap and in the block.
  EXPECT_TRUE(crCVar_SetString(&m_oVar, m_oVar.GetString()));
  EXPECT_STREQ(m_oVar.GetString(), szSixteen);
  EXPECT_TRUE(crCVar_SetString(&m_oVar, "short"));
  EXPECT_TRUE(m_oVar.IsValueInBlock());
  // Source and destination overlap by all but one character inside the block; "short" has to
  // become "hort" undamaged.
  EXPECT_TRUE(crCVar_SetString(&m_oVar, m_oVar.GetString() + 1));
  EXPECT_STREQ(m_oVar.GetString(), "hort");
  // CountCall was registered with this variable, yet setting texts does not call it.
  EXPECT_EQ(s_iCallbacks, 0);

  // Destroying (or the executor's shutdown) empties a heap text.
  EXPECT_TRUE(crCVar_SetString(&m_oVar, szSixteen));
  // Destroys while the text is on the heap. The record must afterwards be back in block form with
  // an empty text, not left pointing at released memory.
  EXPECT_TRUE(crCVar_Destroy(&m_oVar));
  EXPECT_TRUE(m_oVar.IsValueInBlock());
  EXPECT_STREQ(m_oVar.GetString(), "");
  // An initial text longer than the block keeps its first 15 characters.
  ASSERT_TRUE(crCVar_Create(&m_oVar2, "t2", "", 0, CR_CVAR_STRING, "an initial text of 29 letters", nullptr, nullptr, 0));
  EXPECT_STREQ(m_oVar2.GetString(), "an initial text");
}

TEST_F(crRegistryTest, DisplayAndSavedForms)
{
  struct Case
  {
    TUINT16 uiFlags;
    TINT32 iValue;
    const char* szDescription;
    const char* szShown;
  };
  const char* szPhases = "The phase of the day (0=Dawn,1=Morning,2=Afternoon,3=Dusk,4=Night)";
  const Case aCases[] = {
    {0, -3, "", "-3"},
    {CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, 1, "", "1 (true)"},
    {CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, 0, "", "0 (false)"},
    {CR_CVAR_HEX, 255, "", "0xff"},
    {CR_CVAR_HASH, 16, "", "0x10 (?\?\?)"},
    {CR_CVAR_ENUM | CR_CVAR_VALIDATE_RANGE, 2, szPhases, "2 (Afternoon)"},
    {CR_CVAR_ENUM, 5, szPhases, "5"},
    {CR_CVAR_ENUM, 0, "No list (0=Dawn,1=Day", "0"},
    {CR_CVAR_ENUM, 1, "Gap (0=Dawn, 2=Day)", "1"},
    {CR_CVAR_ENUM, 0, "Gap (0=Dawn , 2=Day)", "0 (Dawn)"},
  };
  for (const Case& rCase : aCases)
  {
    crCVar& oVar = m_aSpareVars[1];
    oVar = {};
    // The limits of -100 and 100 bind only the rows that set CR_CVAR_VALIDATE_RANGE, so 255 is
    // accepted in the hexadecimal row.
    ASSERT_TRUE(crCVar_CreateInt(&oVar, "e", rCase.szDescription, rCase.uiFlags, rCase.iValue, nullptr, 0, -100, 100, 1));
    char acText[64];
    EXPECT_STREQ(crCVar_ToString(&oVar, acText, sizeof(acText)), rCase.szShown);
    // The saved form ignores the display flags: the value shown as 0xff is saved as 255.
    EXPECT_EQ(crCVar_Serialize(&oVar, acText, sizeof(acText)), std::to_string(rCase.iValue));
    // Each row registers the same record under the same name, so it has to be unregistered before
    // the next row.
    crCVar_Destroy(&oVar);
  }

  const TFLOAT afVector[4] = {1, -2, 0.5f, 4};
  ASSERT_TRUE(crCVar_Create(&m_oVar, "v", "", 0, CR_CVAR_VECTOR4, afVector, nullptr, nullptr, 0));
  // Each element equals its index, so a transposed or skipped element would show in the printed
  // text.
  for (int i = 0; i < 16; i++) m_afStorage[i] = TFLOAT(i);
  ASSERT_TRUE(crCVar_Create(&m_oVar2, "m", "", 0, CR_CVAR_MATRIX44, nullptr, m_afStorage, nullptr, 0));
  crCVar& oText = m_aSpareVars[0];
  ASSERT_TRUE(crCVar_Create(&oText, "t", "", 0, CR_CVAR_STRING, "a b", nullptr, nullptr, 0));
  char acText[256];
  EXPECT_STREQ(crCVar_ToString(&m_oVar, acText, sizeof(acText)), "(1.000000,-2.000000,0.500000,4.000000)");
  EXPECT_STREQ(crCVar_Serialize(&m_oVar, acText, sizeof(acText)), "1.000000 -2.000000 0.500000 4.000000");
  EXPECT_STREQ(crCVar_ToString(&m_oVar2, acText, sizeof(acText)),
               "[0.000000,1.000000,2.000000,3.000000|4.000000,5.000000,6.000000,7.000000|8.000000,9.000000,10.000000,11.000000|"
               "12.000000,13.000000,14.000000,15.000000]");
  EXPECT_STREQ(crCVar_Serialize(&m_oVar2, acText, sizeof(acText)),
               "0.000000 1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000 8.000000 9.000000 10.000000 11.000000 "
               "12.000000 13.000000 14.000000 15.000000");
  EXPECT_STREQ(crCVar_ToString(&oText, acText, sizeof(acText)), "\"a b\"");
  // Cut to the capacity.
  EXPECT_STREQ(crCVar_ToString(&m_oVar, acText, 6), "(1.00");
}

TEST_F(crRegistryTest, TheHashIsTheCRCOfTheTextWithItsTerminator)
{
  EXPECT_EQ(crExecutor_HashString(""), 0xD202EF8Du);
  // The CRC runs over four bytes here, the three letters and the closing zero, so it differs from
  // the usual CRC-32 of "abc".
  EXPECT_EQ(crExecutor_HashString("abc"), 0xA75D6850u);
  EXPECT_EQ(crExecutor_HashString(nullptr), 0u);
}

}  // namespace
