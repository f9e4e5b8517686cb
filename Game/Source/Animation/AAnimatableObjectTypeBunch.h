// A type whose objects come in clusters: every object made from it gets
// further copies of itself attached, each turned by a random angle about
// its Z axis and tilted by at most the range about its X and Y axes.
#pragma once

#include "Animation/AAnimatableObjectType.h"

class AAnimatableObjectTypeBunch : public AAnimatableObjectType
{
public:
  AAnimatableObjectTypeBunch();
  ~AAnimatableObjectTypeBunch() override;

  Vorlen::TBOOL Create(const PBProperties* a_pProperties, const Vorlen::TPString8& a_rName) override;
  using AAnimatableObjectType::Create;
  void OnObjectCreated(AAnimatableObject* a_pObject) override;

  Vorlen::TINT32 GetBunchCount() const { return m_iBunchCount; }
  Vorlen::TFLOAT GetRange() const { return m_fRange; }
  const Vorlen::TPString8& GetChildBone() const { return m_strChildBone; }
  const Vorlen::TPString8& GetParentBone() const { return m_strParentBone; }

private:
  Vorlen::TINT32 m_iBunchCount;
  Vorlen::TFLOAT m_fRange;
  Vorlen::TPString8 m_strChildBone;
  Vorlen::TPString8 m_strParentBone;
  Vorlen::TUINT32 m_bNoCopies;
};
