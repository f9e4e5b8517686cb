/*
 * Loads and saves the four parameters common to the animation functions and defines the constant,
 * sine and sawtooth shapes. Evaluate applies frequency and phase before calling a shape and scale
 * and offset after it, so the shapes hold no parameters. The property names are static and are set
 * by InitialiseClass, which must run before Load or Serialise.
 */
#include "TGUI/TGUIFunction.h"

#include <cmath>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIConstantFunction.h"
#include "TGUI/TGUISawtoothFunction.h"
#include "TGUI/TGUISineFunction.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIFunction)
TDEFINE_CLASS_RECORD(TGUIFunction, TObject, 0, 1)
TDEFINE_CLASS(TGUIConstantFunction, TGUIFunction, 0, 1)
TDEFINE_CLASS(TGUISineFunction, TGUIFunction, 0, 1)
TDEFINE_CLASS(TGUISawtoothFunction, TGUIFunction, 0, 1)

TPString8 TGUIFunction::ms_oFrequency;
TPString8 TGUIFunction::ms_oPhase;
TPString8 TGUIFunction::ms_oScale;
TPString8 TGUIFunction::ms_oOffset;

void TGUIFunction::InitialiseClass()
{
  ms_oFrequency = TPString8("frequency");
  ms_oPhase = TPString8("phase");
  ms_oScale = TPString8("scale");
  ms_oOffset = TPString8("offset");
}

void TGUIFunction::DeinitialiseClass()
{
  ms_oFrequency = TPString8();
  ms_oPhase = TPString8();
  ms_oScale = TPString8();
  ms_oOffset = TPString8();
}

TBOOL TGUIFunction::Load(const PProperties* a_pProperties)
{
  // Each row refers to a member directly, so the loop fills the fields in place. A missing
  // property, one that is not a float, or a null list resets its field to the default instead of
  // keeping the former value.
  const struct
  {
    const TPString8& rName;
    TFLOAT& rField;
    TFLOAT fDefault;
  } aParameters[] = {{ms_oFrequency, m_fFrequency, 1.0f}, {ms_oPhase, m_fPhase, 0.0f}, {ms_oScale, m_fScale, 1.0f}, {ms_oOffset, m_fOffset, 0.0f}};
  for (const auto& rParameter : aParameters)
  {
    const PPropertyValue* pValue = a_pProperties ? a_pProperties->FindPropertyOfType(rParameter.rName, &PPropertyValue::TYPE_FLOAT) : TNULL;
    rParameter.rField = pValue ? pValue->GetFloat() : rParameter.fDefault;
  }
  return TTRUE;
}

TBOOL TGUIFunction::Serialise(PProperties* a_pProperties) const
{
  if (!a_pProperties) return TFALSE;
  a_pProperties->SetProperty(ms_oFrequency, PPropertyValue(m_fFrequency));
  a_pProperties->SetProperty(ms_oPhase, PPropertyValue(m_fPhase));
  a_pProperties->SetProperty(ms_oScale, PPropertyValue(m_fScale));
  a_pProperties->SetProperty(ms_oOffset, PPropertyValue(m_fOffset));
  return TTRUE;
}

TFLOAT TGUIConstantFunction::EvaluateShape(TFLOAT) const
{
  // With a shape of zero, scale drops out and Evaluate gives the offset at any time.
  return 0.0f;
}

TFLOAT TGUISineFunction::EvaluateShape(TFLOAT a_fX) const
{
  // One full wave spans 2 units of x: 0.5 gives about 1 and 1.5 about -1.
  return std::sin(a_fX * 3.1415927f);
}

TFLOAT TGUISawtoothFunction::EvaluateShape(TFLOAT a_fX) const
{
  // For x from 0 up, it climbs from -1 towards 1 once per unit: 2.25 leaves 0.25, which gives
  // -0.5.
  return std::fmod(a_fX, 1.0f) * 2.0f - 1.0f;
}

}  // namespace Vorlen
