// One animated thing of the world, made from an animatable-object type: its
// model instance, the animation interface playing the type's named
// animations on the instance's skeleton, one controller per controller type,
// a short queue of requested animations, and its place on a bone of another
// object. Made, attached and destroyed by the animatable-object manager.
// Least version: only what its callers need so far.
#pragma once

#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class AAnimController;
class AAnimatableObjectType;
class AAnimationBreakpointCallback;
class AUnit;

class AAnimatableObject : public Vorlen::TObject,
                          public Vorlen::T2GenericDList::Node,
                          public Vorlen::T2SList<AAnimatableObject, 0>::Node
{
  TDECLARE_CLASS(AAnimatableObject, Vorlen::TObject)

public:
  enum Flags : Vorlen::TUINT8
  {
    FLAG_CREATED = 0x01,
    FLAG_NO_AUTO_UPDATE = 0x02,
  };

  // Creation flag bit 0: no controllers.
  enum CreateFlags : Vorlen::TUINT8
  {
    CREATEFLAG_NO_CONTROLLERS = 0x01,
  };

  struct AttachmentInfo
  {
    Vorlen::TVector4 oOffset = Vorlen::TVector4::VEC_ZERO;
    Vorlen::TQuaternion oRotation = Vorlen::TQuaternion::IDENTITY;
    AAnimatableObject* pParentObject = TNULL;
    void* pLocator = TNULL;
    Vorlen::TINT8 iParentBone = -1;
    Vorlen::TINT8 iChildBone = -1;
  };

  typedef Vorlen::T2SList<AAnimatableObject, 0> t_AttachedObjects;
  typedef Vorlen::T2Vector<Vorlen::TPString8, 2> t_QueuedAnims;

  AAnimatableObject();
  // Deletes the controllers, gives the model instance back and unlinks the
  // attached objects (they are not destroyed).
  ~AAnimatableObject() override;

  // False (and never updated) when the type's model gives no instance.
  Vorlen::TBOOL Create(AAnimatableObjectType* a_pType, AUnit* a_pUnit, Vorlen::TUINT8 a_uiCreateFlags);
  // Queued requests, the animation interface, the enabled controllers,
  // then the breakpoints passed.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAnimControllers(Vorlen::TFLOAT a_fDeltaTime);
  void SetFlags(Vorlen::TUINT8 a_uiFlags) { m_eFlags |= a_uiFlags; }
  Vorlen::TUINT8 GetFlags() const { return m_eFlags; }

  // True when granted at once (or dropped: the current set lacks the
  // name), false when queued.
  Vorlen::TBOOL QueueAnimation(const Vorlen::TPString8& a_rName);
  Vorlen::TBOOL TryPlayAnimation(const Vorlen::TPString8& a_rName);
  void UpdateQueuedAnimations();
  // The queue emptied and every running animation stopped.
  void KillAllAnimations();
  const t_QueuedAnims& GetQueuedAnims() const { return m_vecQueuedAnims; }
  // Running in either list (the minimum weight is not looked at yet).
  Vorlen::TBOOL IsAnimationPlaying(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fMinWeight) const;
  // The first callback breakpoint of that name in the type's sets.
  AAnimationBreakpointCallback* FindBreakpoint(const Vorlen::TPString8& a_rName) const;

  Vorlen::TObjectRef<AModelInstance>& GetModelInstance() { return m_pModelInstance; }
  AVorlenAnimationInterface& GetAnimationInterface() { return m_oAnimationInterface; }
  AAnimatableObjectType* GetType() const { return m_pType; }
  AUnit* GetUnit() const { return m_pUnit; }
  AAnimatableObject* GetAttachedParent() const { return m_oAttachmentInfo.pParentObject; }
  AttachmentInfo& GetAttachmentInfo() { return m_oAttachmentInfo; }
  t_AttachedObjects& GetAttachedObjects() { return m_llAttachedObjects; }

  void SetVisible(Vorlen::TBOOL a_bVisible, Vorlen::TBOOL a_bRecursive);
  void SetOpacity(Vorlen::TFLOAT a_fOpacity, Vorlen::TBOOL a_bRecursive);
  // The type's texture swap at the index (with its skin light when asked);
  // false without a swap there.
  Vorlen::TBOOL ApplyTextureSwap(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bWithLight);
  void SetModelInstanceFlag1(Vorlen::TBOOL a_bOn);

  void SetAttachmentOffset(const Vorlen::TVector4& a_rOffset, const Vorlen::TQuaternion& a_rRotation);
  // The instance's transform from the parent's bone of this frame, the
  // offset and the rotation (the child bone is not laid on it yet).
  void UpdateAttachmentTransform();
  AAnimatableObject* FindAttachedObjectByBoneName(const Vorlen::TPString8& a_rBoneName);
  AAnimatableObject* FindAttachedObjectByTypeName(const Vorlen::TPString8& a_rTypeName);
  void SetAttachedVisibleByTypeName(const Vorlen::TPString8& a_rTypeName, Vorlen::TBOOL a_bVisible, Vorlen::TBOOL a_bRecursive);
  void SetAttachedVisibleByBoneName(const Vorlen::TPString8& a_rBoneName, Vorlen::TBOOL a_bVisible, Vorlen::TBOOL a_bRecursive);

  Vorlen::T2DList<AAnimController>& GetAnimControllers() { return m_llAnimControllers; }
  void SetAnimControllersDisabled(Vorlen::TBOOL a_bDisabled);
  AAnimController* FindAnimController(const Vorlen::TClass* a_pClass) const;
  void DeleteAnimControllers();

private:
  // Whether the attached object sits at a bone of that name on this
  // object's skeleton (case ignored).
  Vorlen::TBOOL IsAttachedAtBone(AAnimatableObject* a_pChild, const Vorlen::TPString8& a_rBoneName);
  static Vorlen::TBOOL HasTypeName(const AAnimatableObject* a_pObject, const Vorlen::TPString8& a_rTypeName);

  AttachmentInfo m_oAttachmentInfo;
  AUnit* m_pUnit;
  AAnimatableObjectType* m_pType;
  AVorlenAnimationInterface m_oAnimationInterface;
  Vorlen::TObjectRef<AModelInstance> m_pModelInstance;
  Vorlen::T2DList<AAnimController> m_llAnimControllers;
  t_QueuedAnims m_vecQueuedAnims;
  t_AttachedObjects m_llAttachedObjects;
  Vorlen::TUINT8 m_eFlags;
};
