// The script binding: tables ordered by pooled names in one list, resolved
// handles, the conversions of arguments and results, stubs, and the
// instance getters of derived classes' tables.
#include <gtest/gtest.h>

#include "FSM/AFunctionPointer.h"
#include "FSM/AFunctionRef.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Game/FSM/FSMTestSupport.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/ACharacterUnit.h"

using namespace Vorlen;

// Owners of test tables.
class AScriptTestBase : public TObject
{
  TDECLARE_CLASS(AScriptTestBase, TObject)

public:
  int Value() { return m_iValue; }
  // Public and zero at first, so Value() gives 0 on a fresh object.
  int m_iValue = 0;
};

// Adds nothing to its base. It gives the tests a second class name for a table that has a parent.
class AScriptTestChild : public AScriptTestBase
{
  TDECLARE_CLASS(AScriptTestChild, AScriptTestBase)
};

TDEFINE_CLASS(AScriptTestBase, TObject, 0, 1)
TDEFINE_CLASS(AScriptTestChild, AScriptTestBase, 0, 1)

namespace functiontabletest {

// One and Two differ only in their result, so the number returned tells which of two functions a
// look-up reached.
int One()
{
  return 1;
}
int Two()
{
  return 2;
}
// This and the next four functions return their argument unchanged, so any difference between what
// goes in and what comes out is made by the conversions around the call.
int IntOf(int a_iValue)
{
  return a_iValue;
}
bool BoolOf(bool a_bValue)
{
  return a_bValue;
}
float FloatOf(float a_fValue)
{
  return a_fValue;
}
TPString8 StringOf(TPString8 a_strValue)
{
  return a_strValue;
}
AUnit* UnitOf(AUnit* a_pUnit)
{
  return a_pUnit;
}
// An instance getter that ignores the table and the context and always gives the same object, so
// that a test can compare its result by address.
void* Instance(AFunctionTable*, void*)
{
  static AScriptTestBase s_oObject;
  return &s_oObject;
}

// Calls the function directly, without a table or a handle. The instance may stay null for free
// functions. The vector is taken by value and lives until the return, so its data is valid during
// the whole call.
PPropertyValue Call(AFunction& a_rFunction, std::vector<PPropertyValue> a_aArgs, void* a_pInstance = nullptr)
{
  PProperties::PPropertyValueArray oArgs(a_aArgs.data(), TINT32(a_aArgs.size()));
  PPropertyValue oResult;
  a_rFunction.Call(a_pInstance, &oResult, oArgs);
  return oResult;
}

using fsmtest::FSMTest;

TEST_F(FSMTest, NamesAreFoundLowerCasedInTheFirstTableOfTheirName)
{
  AFunctionRef oRef;
  EXPECT_TRUE(oRef.Find(TPString8("amiscfunctions"), TPString8("debugprint")));
  EXPECT_STREQ(oRef.GetFullName().GetString(), "amiscfunctions::debugprint");
  // The look-up takes names as they are given: tables and functions are stored in lower case, so a
  // capital in either name finds nothing.
  AFunctionRef oUnbound;
  EXPECT_FALSE(oUnbound.Find(TPString8("AMiscFunctions"), TPString8("DebugPrint")));
  EXPECT_FALSE(oUnbound.Find(TPString8("amiscfunctions"), TPString8("DebugPrint")));
  EXPECT_STREQ(oUnbound.GetFullName().GetString(), "UnknownTable::UnknownFunction");
  // A failed look-up leaves a bound handle as it was.
  EXPECT_FALSE(oRef.Find(TPString8("amiscfunctions"), TPString8("nosuch")));
  EXPECT_STREQ(oRef.GetFullName().GetString(), "amiscfunctions::debugprint");

  // Two tables of one name: the first decides, even when only a later one
  // has the function.
  AFunctionTable oFirst(&TGetClass(AScriptTestBase), nullptr);
  // Both tables belong to one class and so share its name. oFirst comes first in construction and
  // in initialisation, which makes it the one that is searched.
  AFunctionTable oSecond(&TGetClass(AScriptTestBase), nullptr);
  oFirst.Initialise(nullptr);
  oFirst.AddFunction(new AFunctionPointer0ArgsRT<int>("One", &One));
  oSecond.Initialise(nullptr);
  oSecond.AddFunction(new AFunctionPointer0ArgsRT<int>("Two", &Two));
  EXPECT_STREQ(oFirst.GetName().GetCString(), "ascripttestbase");
  // Only oSecond has "two", but the search ends at oFirst, the first table of that name, and fails
  // there.
  EXPECT_FALSE(oRef.Find(TPString8("ascripttestbase"), TPString8("two")));
  EXPECT_TRUE(oRef.Find(TPString8("ascripttestbase"), TPString8("one")));
  // Deinitialising empties the table and takes it out of the search, so the same look-up now
  // reaches oSecond.
  oFirst.Deinitialise();
  EXPECT_TRUE(oFirst.GetName().IsEmpty());
  EXPECT_EQ(oFirst.GetNumFunctions(), 0);
  EXPECT_TRUE(oRef.Find(TPString8("ascripttestbase"), TPString8("two")));
  EXPECT_EQ(oRef.GetTable(), &oSecond);
}

TEST_F(FSMTest, AChildTableResolvesItsParentsNamesToTheParentsCopies)
{
  AFunctionTable oParent(&TGetClass(AScriptTestBase), nullptr);
  oParent.Initialise(&Instance);
  // The names are added out of alphabetical order, so finding each of them below also tests the
  // table's ordering.
  for (const char* szName : {"Shared", "ParentOnly", "Zeta", "Alpha"}) oParent.AddFunction(new AFunctionPointer0ArgsRT<int>(szName, &One));
  // The parent is already filled at this point, so its functions are there to be copied into the
  // child.
  AFunctionTable oChild(&TGetClass(AScriptTestChild), &oParent);
  oChild.Initialise(nullptr);
  // In lower case this is the parent's "shared". The child's version returns 2 and the parent's 1,
  // so the result tells which one is found.
  oChild.AddFunction(new AFunctionPointer0ArgsRT<int>("SHARED", &Two));
  oChild.AddFunction(new AFunctionPointer0ArgsRT<int>("Own", &Two));
  // Four copies from the parent and two of its own. The child's "shared" is counted although the
  // look-up below gives the parent's copy.
  EXPECT_EQ(oChild.GetNumFunctions(), 6);

  for (const char* szName : {"shared", "parentonly", "zeta", "alpha"})
  {
    AFunction* pFunction = oChild.FindFunction(TPString8(szName));
    ASSERT_NE(pFunction, nullptr) << szName;
    EXPECT_NE(pFunction, oParent.FindFunction(TPString8(szName))) << "a clone of its own";
    EXPECT_EQ(Call(*pFunction, {}).GetInteger(), 1) << szName;
  }
  EXPECT_EQ(Call(*oChild.FindFunction(TPString8("own")), {}).GetInteger(), 2);
  EXPECT_EQ(oChild.FindFunction(TPString8("Own")), nullptr);
  // The parent's getter is taken.
  EXPECT_EQ(oChild.GetInstance(nullptr), Instance(nullptr, nullptr));

  // The child gives up only its clones. The parent must keep its four functions and still be able
  // to call them.
  oChild.Deinitialise();
  EXPECT_EQ(oParent.GetNumFunctions(), 4);
  EXPECT_EQ(Call(*oParent.FindFunction(TPString8("shared")), {}).GetInteger(), 1);
}

TEST_F(FSMTest, AMemberFunctionNeedsAnInstanceAFreeFunctionDoesNot)
{
  AFunctionTable oTable(&TGetClass(AScriptTestBase), nullptr);
  // Without a getter and without a parent to take one from, this table has no way to find an
  // instance.
  oTable.Initialise(nullptr);
  oTable.AddFunction(AMakeMethodPointer("Value", &AScriptTestBase::Value));
  oTable.AddFunction(new AFunctionPointer0ArgsRT<int>("One", &One));
  ATaggedObjectRef oContext;
  AFunctionRef oMethod, oFree;
  ASSERT_TRUE(oMethod.Find(TPString8("ascripttestbase"), TPString8("value")));
  ASSERT_TRUE(oFree.Find(TPString8("ascripttestbase"), TPString8("one")));
  PProperties::PPropertyValueArray oArgs;
  // A float that neither function returns, so a write to the result by the failed call would be
  // noticed.
  PPropertyValue oResult(5.0f);
  // Invoke reports the missing instance by returning false, and the method is not run. The free
  // function below succeeds with the same context.
  EXPECT_FALSE(oMethod.Invoke(&oContext, &oResult, oArgs));
  EXPECT_TRUE(oResult == 5.0f) << "untouched";
  EXPECT_TRUE(oFree.Invoke(&oContext, &oResult, oArgs));
  EXPECT_TRUE(oResult == 1);

  TClass* pReturn = nullptr;
  TArray<TClass*> aArgs;
  AMakeMethodPointer("Sum", &AFSMTestProbe::Sum)->GetSignature(pReturn, aArgs);
  EXPECT_EQ(pReturn, &PPropertyValue::TYPE_INT);
  EXPECT_EQ(aArgs.Size(), 5);
}

TEST_F(FSMTest, ArgumentsAndResultsAreConvertedByType)
{
  AFunctionPointer1ArgsRT<int, int> oInt("IntOf", &IntOf);
  AFunctionPointer1ArgsRT<bool, bool> oBool("BoolOf", &BoolOf);
  AFunctionPointer1ArgsRT<float, float> oFloat("FloatOf", &FloatOf);
  AFunctionPointer1ArgsRT<TPString8, TPString8> oString("StringOf", &StringOf);
  AFunctionPointer1ArgsRT<AUnit*, AUnit*> oUnit("UnitOf", &UnitOf);
  // A valid object of a class that is not a unit, for the refused conversion at the end.
  AFSMTestProbe oNotAUnit;
  struct Case
  {
    const char* m_szWhat;
    AFunction* m_pFunction;
    // An empty list stands for a call with the argument missing.
    std::vector<PPropertyValue> m_aArgs;
    PPropertyValue m_oExpected;
  };
  // Floats are cut toward zero, so 2.75 gives 2 and -2.75 gives -2. A bool does not become a
  // number: true gives 0. 3000000000 lies above the largest signed 32-bit value, 2147483647, and
  // must be read as unsigned, or it would turn negative.
  const Case aCases[] = {
      {"int of 2.75", &oInt, {PPropertyValue(2.75f)}, PPropertyValue(2)},
      {"int of -2.75", &oInt, {PPropertyValue(-2.75f)}, PPropertyValue(-2)},
      {"int of a bool", &oInt, {PPropertyValue(true)}, PPropertyValue(0)},
      {"int of nothing", &oInt, {}, PPropertyValue(0)},
      {"bool of 0.5", &oBool, {PPropertyValue(0.5f)}, PPropertyValue(true)},
      {"bool of a string", &oBool, {PPropertyValue("yes")}, PPropertyValue(false)},
      {"float of true", &oFloat, {PPropertyValue(true)}, PPropertyValue(0.0f)},
      {"float of -3", &oFloat, {PPropertyValue(-3)}, PPropertyValue(-3.0f)},
      {"float of 3000000000u", &oFloat, {PPropertyValue(3000000000u)}, PPropertyValue(3.0e9f)},
      {"string of an int", &oString, {PPropertyValue(5)}, PPropertyValue(TPString8())},
      {"string of a string", &oString, {PPropertyValue("hay")}, PPropertyValue("hay")},
      {"string of nothing", &oString, {}, PPropertyValue(TPString8())},
      {"a unit", &oUnit, {PPropertyValue(static_cast<TObject*>(m_pUnit))}, PPropertyValue(static_cast<TObject*>(m_pUnit))},
  };
  for (const Case& rCase : aCases)
  {
    const PPropertyValue oResult = Call(*rCase.m_pFunction, rCase.m_aArgs);
    // The type is compared on its own, so the test does not depend on which types the equality
    // operator treats as equal.
    EXPECT_EQ(oResult.GetType(), rCase.m_oExpected.GetType()) << rCase.m_szWhat;
    EXPECT_TRUE(oResult == rCase.m_oExpected) << rCase.m_szWhat;
  }
  // An object of another class, or none, gives a null unit (tagged TObject).
  for (const PPropertyValue& rArg : {PPropertyValue(static_cast<TObject*>(&oNotAUnit)), PPropertyValue()})
  {
    const PPropertyValue oResult = Call(oUnit, {rArg});
    // The null result carries TObject as its type, not AUnit, although the function is declared to
    // return a unit.
    EXPECT_EQ(oResult.GetType(), &TGetClass(TObject));
    EXPECT_EQ(oResult.GetPointer(), nullptr);
  }
}

TEST_F(FSMTest, AWrittenReferenceToIntStaysInItsValue)
{
  AMethodPointerNArgsRT<void, AFSMTestProbe, int&> oIncrement("Increment", &AFSMTestProbe::Increment);
  AFSMTestProbe oProbe;
  PProperties::PPropertyValueArray oArgs(1);
  oArgs.PushBack(PPropertyValue(4));
  // The function returns nothing, so no result is passed. It adds one to its reference, and the 4
  // in the argument array itself becomes 5.
  oIncrement.Call(&oProbe, nullptr, oArgs);
  EXPECT_EQ(oArgs.GetValue(0)->GetType(), &PPropertyValue::TYPE_INT);
  EXPECT_EQ(oArgs.GetValue(0)->GetInteger(), 5);
  // A string's payload is a counted handle: the native gets a copy.
  *oArgs.GetValue(0) = PPropertyValue("hay");
  oIncrement.Call(&oProbe, nullptr, oArgs);
  EXPECT_TRUE(*oArgs.GetValue(0) == "hay");
}

TEST_F(FSMTest, AStubWarnsOnceAndGivesTheEmptyValueOfItsType)
{
  // The warning gives the function's name in lower case and the owner's name as written here.
  AFunctionStub oSpeed("GetSpeed", "AScriptTestBase", &PPropertyValue::TYPE_FLOAT, {&PPropertyValue::TYPE_INT});
  for (int i = 0; i < 2; i++)
  {
    const PPropertyValue oResult = Call(oSpeed, {});
    EXPECT_EQ(oResult.GetType(), &PPropertyValue::TYPE_FLOAT);
    EXPECT_EQ(oResult.GetFloat(), 0.0f);
  }
  // Two calls, one warning: the stub remembers that it has warned.
  EXPECT_EQ(m_pLog->Count("FSM native AScriptTestBase::getspeed isn't implemented\n"), 1);
  std::unique_ptr<AFunction> pCopy(oSpeed.Clone());
  Call(*pCopy, {});
  // The original warned once and the copy once, which makes 2. A clone does not take over the
  // memory of a warning already given.
  EXPECT_EQ(m_pLog->Count("isn't implemented"), 2) << "a copy warns for itself";

  AFunctionStub oName("GetName", "AScriptTestBase", &PPropertyValue::TYPE_TPSTRING8, {});
  EXPECT_TRUE(Call(oName, {}) == TPString8());
  PProperties::PPropertyValueArray oArgs;
  // A caller may pass no place for the result, and the stub must then write nothing.
  oName.Call(nullptr, nullptr, oArgs);

  TClass* const pInt = &PPropertyValue::TYPE_INT;
  // Seven argument types are more than a stub can hold. The constructor asserts and keeps the
  // first MAX_NUM_ARGS, as the size of the signature shows.
  AFunctionStub oMany("Many", "AScriptTestBase", nullptr, {pInt, pInt, pInt, pInt, pInt, pInt, pInt});
  EXPECT_TRUE(m_pAsserts->Saw("a_lstArgTypes.size() <= MAX_NUM_ARGS"));
  // Tells the fixture that the one assertion raised here belongs to the test.
  m_iExpectedAsserts = 1;
  // Set to a type beforehand, so that the null below proves that GetSignature wrote it.
  TClass* pReturn = pInt;
  TArray<TClass*> aArgs;
  oMany.GetSignature(pReturn, aArgs);
  EXPECT_EQ(pReturn, nullptr);
  EXPECT_EQ(aArgs.Size(), AFunctionStub::MAX_NUM_ARGS);
}

TEST_F(FSMTest, ADerivedTableFindsNoInstanceOfTheBaseClass)
{
  // The context holds only the unit. The steer's table has to reach its instance through it.
  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, m_pUnit);
  EXPECT_EQ(AUnit::ms_oFunctionTable.GetInstance(&oContext), static_cast<void*>(m_pUnit));
  EXPECT_EQ(ASteer::ms_oFunctionTable.GetInstance(&oContext), static_cast<void*>(m_pUnit->GetSteer()));
  // The fixture's unit is a plain unit with a still steer.
  AFunctionTable oCharacter(&TGetClass(ACharacterUnit), &AUnit::ms_oFunctionTable);
  // Like the table above, it gets no getter of its own and takes its parent's.
  AFunctionTable oInterior(&TGetClass(AInteriorSteer), &ASteer::ms_oFunctionTable);
  oCharacter.Initialise(nullptr);
  oInterior.Initialise(nullptr);
  // The parent's getter does find the unit, but the unit is no ACharacterUnit. Null keeps a native
  // of the derived class from being called on a base object, and the same holds for the steer
  // below.
  EXPECT_EQ(oCharacter.GetInstance(&oContext), nullptr);
  EXPECT_EQ(oInterior.GetInstance(&oContext), nullptr);
}

}  // namespace functiontabletest
