// One animated thing of the world, made from an animatable-object type: its
// model instance, the animation interface playing the type's named
// animations on the instance's skeleton, one controller per controller type,
// a short queue of requested animations, and its place on a bone of another
// object or at a terrain locator. Made, attached and destroyed by the
// animatable-object manager; unit scripts reach it through its script
// functions.
//
// Queries by name look the running entry up in the base list, then in the
// overlay list; a name that is not running gives the neutral value (0,
// false, or -1 for the speed).
#pragma once

#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "FSM/AFunctionTable.h"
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
struct ATerrainLocator;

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
    const ATerrainLocator* pLocator = TNULL;
    Vorlen::TINT8 iParentBone = -1;
    Vorlen::TINT8 iChildBone = -1;
  };

  typedef Vorlen::T2SList<AAnimatableObject, 0> t_AttachedObjects;
  typedef Vorlen::T2Vector<Vorlen::TPString8, 2> t_QueuedAnims;

  // The colour of the debug lines: alpha 255, red 255, green 96, blue 0.
  static constexpr Vorlen::TUINT32 DEBUG_TEXT_COLOUR = 0xFFFF6000u;
  static constexpr Vorlen::TINT32 DEBUG_TEXT_CATEGORY = 2;

  AAnimatableObject();
  // Deletes the controllers, gives the model instance back and unlinks the
  // attached objects (they are not destroyed).
  ~AAnimatableObject() override;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  // False (and never updated) when the type's model gives no instance.
  Vorlen::TBOOL Create(AAnimatableObjectType* a_pType, AUnit* a_pUnit, Vorlen::TUINT8 a_uiCreateFlags);
  // Queued requests, the animation interface, the enabled controllers,
  // then the breakpoints passed. Always true.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateAnimControllers(Vorlen::TFLOAT a_fDeltaTime);
  void SetFlags(Vorlen::TUINT8 a_uiFlags) { m_eFlags |= a_uiFlags; }
  Vorlen::TUINT8 GetFlags() const { return m_eFlags; }

  // Requests. QueueAnimation is true when granted at once (or dropped: the
  // current set lacks the name), false when queued; at most two requests
  // wait, a third is refused (false, not queued).
  Vorlen::TBOOL QueueAnimation(const Vorlen::TPString8& a_rName);
  Vorlen::TBOOL TryPlayAnimation(const Vorlen::TPString8& a_rName);
  void UpdateQueuedAnimations();
  void KillAllAnimations();
  const t_QueuedAnims& GetQueuedAnims() const { return m_vecQueuedAnims; }

  // Queries and changes of running animations.
  Vorlen::TBOOL IsAnimationQueued(const Vorlen::TPString8& a_rName) const;
  // With a minimum above 0: a base entry that is not blending out and whose
  // current weight reaches the minimum. Otherwise: running in either list.
  Vorlen::TBOOL IsAnimationPlaying(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fMinWeight) const;
  // Neither queued nor playing.
  Vorlen::TBOOL IsAnimationStopped(const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL FinishAnimation(const Vorlen::TPString8& a_rName);
  // Whether the animation still runs after the seconds given.
  Vorlen::TBOOL WillAnimationContinue(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fSeconds) const;
  Vorlen::TFLOAT GetAnimationTime(const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL SetAnimationTime(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fTime);
  Vorlen::TFLOAT GetAnimationDuration(const Vorlen::TPString8& a_rName) const;
  Vorlen::TFLOAT GetAnimationProgress(const Vorlen::TPString8& a_rName) const;
  Vorlen::TFLOAT GetAnimationSpeed(const Vorlen::TPString8& a_rName) const;
  Vorlen::TBOOL SetAnimationSpeed(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fSpeed);
  // At once, without a blend.
  Vorlen::TBOOL SetAnimationWeight(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fWeight);
  // The interface's current set has the name.
  Vorlen::TBOOL HasNamedAnimation(const Vorlen::TPString8& a_rName) const;
  // The type's set of that name (its first set when it has none) becomes
  // current; all animations stop when that changes the set. Always true.
  Vorlen::TBOOL SwitchToNamedAnimationSet(const Vorlen::TPString8& a_rSetName);
  // The first callback breakpoint of that name in the type's sets.
  AAnimationBreakpointCallback* FindBreakpoint(const Vorlen::TPString8& a_rName) const;
  // One line per running entry into the debug overlay, while it shows.
  void DebugPrintAnimations() const;

  // Model instance, visibility and looks.
  Vorlen::TObjectRef<AModelInstance>& GetModelInstance() { return m_pModelInstance; }
  AVorlenAnimationInterface& GetAnimationInterface() { return m_oAnimationInterface; }
  const AVorlenAnimationInterface& GetAnimationInterface() const { return m_oAnimationInterface; }
  AAnimatableObjectType* GetType() const { return m_pType; }
  AUnit* GetUnit() const { return m_pUnit; }
  AAnimatableObject* GetAttachedParent() const { return m_oAttachmentInfo.pParentObject; }
  AttachmentInfo& GetAttachmentInfo() { return m_oAttachmentInfo; }
  t_AttachedObjects& GetAttachedObjects() { return m_llAttachedObjects; }

  // Recursive: the whole attachment tree follows.
  void SetVisible(Vorlen::TBOOL a_bVisible, Vorlen::TBOOL a_bRecursive);
  void SetOpacity(Vorlen::TFLOAT a_fOpacity, Vorlen::TBOOL a_bRecursive);
  // The instance's in-view flag.
  void SetModelInstanceFlag1(Vorlen::TBOOL a_bOn);
  Vorlen::TBOOL IsInCameraFrustum();
  // Flag 8 on the materials of every mesh of the model (shared by all its
  // instances); the instance is drawn in the second pass.
  void SetModelMaterialsFlag(Vorlen::TBOOL a_bOn);
  // The type's texture swap at the index (with its skin light when asked);
  // false without a swap there.
  Vorlen::TBOOL ApplyTextureSwap(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bWithLight);

  // Attachments (attaching and detaching are the manager's).
  void SetAttachmentOffset(const Vorlen::TVector4& a_rOffset, const Vorlen::TQuaternion& a_rRotation);
  // The instance's transform from the parent bone of this frame, the offset
  // and rotation, and (when set) the own child bone laid on the parent bone.
  void UpdateAttachmentTransform();
  // UpdateAttachmentTransform of each attached object (one level).
  void UpdateAttachments();
  // The first attached object at a bone of that name on this object's
  // skeleton (case ignored), at that bone index, or of that type name.
  AAnimatableObject* FindAttachedObjectByBoneName(const Vorlen::TPString8& a_rBoneName);
  AAnimatableObject* FindAttachedObjectByBoneIndex(Vorlen::TINT32 a_iBone);
  AAnimatableObject* FindAttachedObjectByTypeName(const Vorlen::TPString8& a_rTypeName);
  // Every match, not only the first.
  void SetAttachedVisibleByTypeName(const Vorlen::TPString8& a_rTypeName, Vorlen::TBOOL a_bVisible, Vorlen::TBOOL a_bRecursive);
  void SetAttachedVisibleByBoneName(const Vorlen::TPString8& a_rBoneName, Vorlen::TBOOL a_bVisible, Vorlen::TBOOL a_bRecursive);
  // The terrain's locator of that name, or none.
  void SetLocator(const char* a_szLocatorName);
  // The instance at the locator, in the terrain's locator space; left alone
  // while a speech dialog holds the unit on its interior steer.
  void UpdateLocatorTransform();

  // Controllers.
  Vorlen::T2DList<AAnimController>& GetAnimControllers() { return m_llAnimControllers; }
  void SetAnimControllersDisabled(Vorlen::TBOOL a_bDisabled);
  // The first controller of exactly that class.
  AAnimController* FindAnimController(const Vorlen::TClass* a_pClass) const;
  void DeleteAnimControllers();

  // The object of a unit script's context: the animatable object of an
  // animated unit, else null.
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  static AFunctionTable ms_oFunctionTable;

private:
  // The running entry of the name: base list, then overlay list.
  AVorlenAnimationRef* FindRunning(const Vorlen::TPString8& a_rName) const;
  // A set or animation the object's type lacks, reported as "<type>/<name>".
  void ReportMissing(const char* a_szKind, const Vorlen::TPString8& a_rName) const;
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
