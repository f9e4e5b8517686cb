// The model names of a unit type ("Models" array or one "Model" string),
// read from its "Animations" block or from a block of this class's name.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AUnitType;

class AUnitModelStaticData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitModelStaticData, AUnitStaticData)

public:
  // A growable array of pooled names: a count and a capacity; storage only
  // while the capacity is above 0.
  class ModelNameArray
  {
  public:
    ModelNameArray() : m_iCount(0), m_iCapacity(0), m_pNames(TNULL) {}
    ~ModelNameArray() { SetCapacity(0); }

    ModelNameArray(const ModelNameArray&) = delete;
    ModelNameArray& operator=(const ModelNameArray&) = delete;

    // New storage for n names holding the first min(count, n); a count
    // above n becomes n. 0 frees everything.
    void SetCapacity(Vorlen::TINT32 a_iCapacity);
    // Kept within the capacity.
    void SetCount(Vorlen::TINT32 a_iCount);
    Vorlen::TINT32 GetCount() const { return m_iCount; }
    Vorlen::TINT32 GetCapacity() const { return m_iCapacity; }
    // An index outside the capacity is reported and gives an empty name.
    Vorlen::TPString8& operator[](Vorlen::TINT32 a_iIndex);
    const Vorlen::TPString8& operator[](Vorlen::TINT32 a_iIndex) const;

  private:
    Vorlen::TINT32 m_iCount;
    Vorlen::TINT32 m_iCapacity;
    Vorlen::TPString8* m_pNames;
  };

  AUnitModelStaticData() = default;
  ~AUnitModelStaticData() override = default;

  // "Models" (an array of at least one string; an empty one drops the
  // record) or else "Model" (one string); neither: no names.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  const Vorlen::TPString8& GetModelName(Vorlen::TINT32 a_iIndex) const { return m_oModelNames[a_iIndex]; }
  Vorlen::TINT32 GetNumModelNames() const { return m_oModelNames.GetCount(); }
  const ModelNameArray& GetModelNames() const { return m_oModelNames; }

  // A new animatable object of the unit type's first model (shown on
  // screens, not in the world), or null when the type has no model or no
  // object of that name can be made.
  static AAnimatableObject* CreateFirstModel(const AUnitType* a_pType);

private:
  ModelNameArray m_oModelNames;
};
