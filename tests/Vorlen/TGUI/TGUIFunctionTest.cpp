/*
 * Checks the time functions that drive GUI values: first their results at chosen times, then how
 * they load, clone, serialise and get created through their class.
 */
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIConstantFunction.h"
#include "TGUI/TGUISawtoothFunction.h"
#include "TGUI/TGUISineFunction.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

TEST_F(TGUITest, FunctionsEvaluateTheirShapes)
{
  const TGUISineFunction oSine;
  const struct
  {
    // These references bind to temporaries in the table below. Brace-initialising an aggregate
    // keeps such temporaries alive as long as aCases; a constructor on this struct would end that
    // and leave them dangling.
    const TGUIFunction& rFunction;
    float fTime, fValue;
  } aCases[] = {
      {oSine, 0.0f, 0.0f},
      {oSine, 0.5f, 1.0f},
      {oSine, 1.5f, -1.0f},
      {TGUISawtoothFunction(), 0.0f, -1.0f},
      {TGUISawtoothFunction(), 0.999f, 0.998f},
      {TGUISawtoothFunction(1.0f, -0.5f, 1.0f, 0.0f), 0.0f, -2.0f},
      {TGUISawtoothFunction(2.0f, 0.0f, 0.5f, 1.0f), 0.25f, 1.0f},
      {TGUIConstantFunction(7.0f, 3.0f, 2.0f, 0.5f), 123.0f, 0.5f},
  };
  // With its defaults the sine has a period of 2, and the sawtooth is 2 * fraction - 1. A fraction
  // keeps its sign, so -0.5 gives -2; frequency 2 at 0.25 gives 0, then 0 * 0.5 + 1 = 1.
  for (const auto& rCase : aCases) EXPECT_NEAR(rCase.rFunction.Evaluate(rCase.fTime), rCase.fValue, 1e-5f) << rCase.fTime;
}

TEST_F(TGUITest, FunctionsLoadFloatsOnlyAndCloneWhole)
{
  PProperties oBlock;
  oBlock.AddProperty(TPString8("frequency"), PPropertyValue(4));
  oBlock.AddProperty(TPString8("phase"), PPropertyValue(0.25f));
  oBlock.AddProperty(TPString8("scale"), PPropertyValue(3.0f));
  TGUISineFunction oSine(9.0f, 9.0f, 9.0f, 9.0f);
  EXPECT_TRUE(oSine.Load(&oBlock));
  // The integer 4 is not converted, so frequency gets its default and not the earlier 9. The
  // absent offset is reset likewise.
  EXPECT_FLOAT_EQ(oSine.GetFrequency(), 1.0f);
  EXPECT_FLOAT_EQ(oSine.GetPhase(), 0.25f);
  EXPECT_FLOAT_EQ(oSine.GetScale(), 3.0f);
  EXPECT_FLOAT_EQ(oSine.GetOffset(), 0.0f);

  TGUIFunction* pClone = oSine.Clone();
  EXPECT_TRUE(pClone->IsExactly(&TGetClass(TGUISineFunction)));
  PProperties oOut;
  EXPECT_TRUE(pClone->Serialise(&oOut));
  EXPECT_FLOAT_EQ(oOut.FindProperty(TPString8("phase"))->GetFloat(), 0.25f);
  EXPECT_TRUE(oOut.FindProperty(TPString8("offset"))->IsType(&PPropertyValue::TYPE_FLOAT));
  pClone->Delete();

  TObject* pMade = TGetClass(TGUISawtoothFunction).CreateObject();
  ASSERT_NE(pMade, nullptr);
  EXPECT_FLOAT_EQ(static_cast<TGUIFunction*>(pMade)->GetScale(), 1.0f);
  pMade->Delete();
  EXPECT_EQ(TGetClass(TGUIFunction).CreateObject(), nullptr);
}
