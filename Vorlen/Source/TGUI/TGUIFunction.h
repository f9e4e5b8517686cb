// An animation function: a time mapped to a number, as
// EvaluateShape(t * frequency + phase) * scale + offset. The concrete
// classes give the shape.
#pragma once

#include "Plugins/PPropertyParser/PProperties.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUIFunction : public TObject
{
  TDECLARE_CLASS(TGUIFunction, TObject)

public:
  TGUIFunction() : m_fFrequency(1.0f), m_fPhase(0.0f), m_fScale(1.0f), m_fOffset(0.0f) {}
  TGUIFunction(TFLOAT a_fFrequency, TFLOAT a_fPhase, TFLOAT a_fScale, TFLOAT a_fOffset)
      : m_fFrequency(a_fFrequency), m_fPhase(a_fPhase), m_fScale(a_fScale), m_fOffset(a_fOffset)
  {
  }
  TGUIFunction(const TGUIFunction& a_rOther) = default;

  virtual TGUIFunction* Clone() const = 0;
  // Each parameter from a float value of its name, else its default.
  virtual TBOOL Load(const PProperties* a_pProperties);
  // Puts the four parameters as floats.
  virtual TBOOL Serialise(PProperties* a_pProperties) const;
  virtual TFLOAT EvaluateShape(TFLOAT a_fX) const = 0;

  TFLOAT Evaluate(TFLOAT a_fTime) const { return EvaluateShape(a_fTime * m_fFrequency + m_fPhase) * m_fScale + m_fOffset; }

  TFLOAT GetFrequency() const { return m_fFrequency; }
  TFLOAT GetPhase() const { return m_fPhase; }
  TFLOAT GetScale() const { return m_fScale; }
  TFLOAT GetOffset() const { return m_fOffset; }

private:
  static TPString8 ms_oFrequency;
  static TPString8 ms_oPhase;
  static TPString8 ms_oScale;
  static TPString8 ms_oOffset;

  TFLOAT m_fFrequency;
  TFLOAT m_fPhase;
  TFLOAT m_fScale;
  TFLOAT m_fOffset;
};

}  // namespace Vorlen
