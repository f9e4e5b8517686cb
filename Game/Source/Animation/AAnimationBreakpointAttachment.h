// Creates, destroys, detaches, hides, shows or moves objects attached to the
// object, or moves the object on its parent.
#pragma once

#include "Animation/AAnimationBreakpoint.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"

class AAnimationBreakpointAttachment : public AAnimationBreakpoint
{
  TDECLARE_CLASS(AAnimationBreakpointAttachment, AAnimationBreakpoint)

public:
  enum Mode : Vorlen::TINT32
  {
    MODE_CREATE_CHILD,
    MODE_DESTROY_CHILD,
    MODE_DETACH_CHILD,
    MODE_HIDE_CHILD,
    MODE_SHOW_CHILD,
    MODE_SET_CHILD_TRANSFORM,
    MODE_SET_PARENT_TRANSFORM,
    MODE_NONE,
  };

  AAnimationBreakpointAttachment();

  Vorlen::TBOOL Create(const PBProperties* a_pProperties) override;
  void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) override;

  Mode GetMode() const { return m_eMode; }
  const Vorlen::TVector4& GetTranslate() const { return m_vTranslate; }
  const Vorlen::TQuaternion& GetRotation() const { return m_qRotation; }
  const Vorlen::TPString8& GetModelName() const { return m_strModelName; }
  const Vorlen::TPString8& GetBoneName() const { return m_strBoneName; }
  const Vorlen::TPString8& GetChildBoneName() const { return m_strChildBoneName; }
  const Vorlen::TPString8& GetParentBoneName() const { return m_strParentBoneName; }
  // A disabled attachment does nothing when fired (a game switches it for
  // one use of a shared animation set).
  void SetEnabled(Vorlen::TBOOL a_bEnabled) { m_bEnabled = a_bEnabled; }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }

private:
  // The child named by "ModelName" (type), else by "BoneName"; null when
  // neither is given or none is attached.
  AAnimatableObject* FindChild(AAnimatableObject* a_pObject) const;

  Vorlen::TVector4 m_vTranslate;
  Vorlen::TQuaternion m_qRotation;
  Vorlen::TPString8 m_strModelName;
  Vorlen::TPString8 m_strBoneName;
  Vorlen::TPString8 m_strChildBoneName;
  Vorlen::TPString8 m_strParentBoneName;
  Mode m_eMode;
  Vorlen::TBOOL m_bEnabled;
};
