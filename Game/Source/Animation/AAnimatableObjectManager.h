// Every animatable-object type and every animatable object of the game: a
// game-system task. It reads types from type files and type libraries,
// creates, attaches and destroys objects, updates the due objects once a
// frame (animation time, controllers, breakpoints) and places them once a
// rendered frame (skeletons, attachments, locators). It also holds the table
// of sound breakpoints added to the named animations of the types it loads.
//
// Objects are kept with every parent ahead of the objects attached to it,
// so a child is always placed from its parent's transform and bones of the
// same frame.
#pragma once

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AModel;
class ANamedAnimation;
class AUnit;
class PBProperties;
class PBPropertyValue;
struct AAnimSoundBreakpointTable;
namespace Vorlen {
class TKVZ;
}

class AAnimatableObjectManager : public Vorlen::TTask, public Vorlen::TSingleton<AAnimatableObjectManager>
{
  TDECLARE_CLASS(AAnimatableObjectManager, Vorlen::TTask)

public:
  // "%s%s.kvz" of this and a type's name; "%slibs\%s.kvz" of this and a
  // library's name.
  static constexpr const char* TYPE_FOLDER = "data\\modeltypes\\";
  // Types read between two updates of the load screen.
  static constexpr Vorlen::TINT32 TYPES_PER_LOAD_SCREEN_UPDATE = 6;

  AAnimatableObjectManager() = default;
  // The sound-breakpoint file, then the types, then the objects.
  ~AAnimatableObjectManager() override;

  // Updates every due object: one with a model instance and without
  // FLAG_NO_AUTO_UPDATE that is visible or has a request queued.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Once a rendered frame while the game is not paused, after the models'
  // frustum tests: skeletons, attached objects and locators, then the
  // particle effects. Only while the task is active.
  void PreRenderUpdate(Vorlen::TFLOAT a_fDeltaTime);

  // Types
  // The sound-breakpoint table of the file; a missing or damaged file is
  // reported and leaves no table. A null path loads nothing. Always true.
  Vorlen::TBOOL LoadSoundBreakpointsInfo(const char* a_szFileName);
  // Every type of the library "data\modeltypes\libs\<name>.kvz", unless the
  // name of its first entry begins with '_'; the load screen is updated
  // every TYPES_PER_LOAD_SCREEN_UPDATE types and once at the end.
  void LoadTypeLibrary(const char* a_szLibraryName);
  // One type, appended to the list before it is read: from the properties
  // given, else from its type file; a bunch when they hold
  // "AnimatableObjectTypeBunch", else from "AnimatableObjectType", else from
  // the name alone. a_bNoSoundBreakpoints leaves out its sound breakpoints.
  Vorlen::TBOOL LoadAnimatableObjectType(const Vorlen::TPString8& a_rName, const PBProperties* a_pProperties, Vorlen::TBOOL a_bNoSoundBreakpoints);
  Vorlen::TBOOL LoadAnimatableObjectType(const char* a_szName, const PBProperties* a_pProperties, Vorlen::TBOOL a_bNoSoundBreakpoints);
  // Each String of the array, in order.
  void UnloadAnimatableObjectTypes(const PBPropertyValue* a_pValue);
  // The first type of the name goes, then the models no longer used; its
  // objects are not touched.
  void UnloadAnimatableObjectType(const Vorlen::TPString8& a_rName);
  void UnloadAnimatableObjectType(const char* a_szName);
  // The first type of the name, or null: a name not loaded is reported
  // missing.
  AAnimatableObjectType* FindAnimatableObjectType(const Vorlen::TPString8& a_rName) const;
  // As FindAnimatableObjectType, for a probe that loads the type when it is
  // not there: no report.
  AAnimatableObjectType* FindAnimatableObjectTypeIfAny(const Vorlen::TPString8& a_rName) const;
  // Whether a loaded type uses the model.
  Vorlen::TBOOL IsModelUsedByType(const AModel* a_pModel) const;

  // Objects. A created object stays in the list even when its Create failed.
  AAnimatableObject* CreateAnimatableObject(AAnimatableObjectType* a_pType, AUnit* a_pUnit, Vorlen::TUINT8 a_uiCreateFlags);
  // Its attached objects first (deepest first), then it leaves its parent;
  // nothing for an object the manager does not hold.
  void DestroyAnimatableObject(AAnimatableObject* a_pObject);
  void DestroyAttachedObjects(AAnimatableObject* a_pObject);
  // Every object of the type, with what is attached to them.
  void DestroyAnimatableObjectsOfType(AAnimatableObjectType* a_pType);

  // Attachments. A child attached elsewhere leaves its old parent first; an
  // object is never attached under itself or its own subtree.
  void AttachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, Vorlen::TINT8 a_iChildBone, Vorlen::TINT8 a_iParentBone,
                    const Vorlen::TVector4& a_rOffset, const Vorlen::TQuaternion& a_rRotation, Vorlen::TFLOAT a_fScale);
  // An empty child bone name is no bone; the parent bone is looked up by name.
  void AttachObjectToBone(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rChildBone,
                          const Vorlen::TPString8& a_rParentBone, const Vorlen::TVector4& a_rOffset, const Vorlen::TQuaternion& a_rRotation,
                          Vorlen::TFLOAT a_fScale);
  void DetachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent);
  Vorlen::TINT8 GetChildBone(AAnimatableObject* a_pObject) const { return a_pObject->GetAttachmentInfo().iChildBone; }

  // The parent's direct children at a bone (newest attachment first); n
  // counts from 0 among the matches. A negative bone finds nothing.
  AAnimatableObject* GetAttachedObjectAtBoneIndex(AAnimatableObject* a_pParent, Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iN);
  AAnimatableObject* GetAttachedObjectAtBone(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone, Vorlen::TINT32 a_iN);
  AAnimatableObject* FindAttachedObjectAtBone(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone, Vorlen::TINT32 a_iN);
  AAnimatableObject* GetAttachedObjectOfTypeAtBoneIndex(AAnimatableObject* a_pParent, Vorlen::TINT32 a_iBone, const Vorlen::TPString8& a_rTypeName,
                                                        Vorlen::TINT32 a_iN);
  AAnimatableObject* GetAttachedObjectOfTypeAtBone(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone, const Vorlen::TPString8& a_rTypeName,
                                                   Vorlen::TINT32 a_iN);
  Vorlen::TINT32 CountAttachedObjectsAtBoneIndex(AAnimatableObject* a_pParent, Vorlen::TINT32 a_iBone);
  Vorlen::TINT32 CountAttachedObjectsAtBone(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone);
  // Each child at the bone counts 1 plus the objects stacked at its bone 0.
  Vorlen::TINT32 CountAttachedObjectsAtBoneIndexRecursive(AAnimatableObject* a_pParent, Vorlen::TINT32 a_iBone);
  Vorlen::TINT32 CountAttachedObjectsAtBoneRecursive(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone);

  Vorlen::T2DList<AAnimatableObject>& GetObjects() { return m_llObjects; }
  Vorlen::T2DList<AAnimatableObjectType>& GetTypes() { return m_llTypes; }

  // Sound breakpoints
  // The table's entries of the model file and the animation's exported name
  // (case ignored); 0 while no table is loaded.
  Vorlen::TINT32 CountSoundBreakpoints(const Vorlen::TPString8& a_rModelName, const ANamedAnimation* a_pNamedAnimation) const;
  // The table's entries of the type's model file (its name without folder)
  // go to the named animations of every set of the type.
  void SetupSoundBreakpoints(AAnimatableObjectType* a_pType);
  const AAnimSoundBreakpointTable* GetSoundBreakpoints() const { return m_pSoundBreakpoints; }

private:
  // The object, then everything attached to it, to the end of the list.
  void MoveToEndOfList(AAnimatableObject* a_pObject);
  // The n-th child at the bone (of the type name, when given).
  static AAnimatableObject* NthChildAtBone(AAnimatableObject* a_pParent, Vorlen::TINT32 a_iBone, const Vorlen::TPString8* a_pTypeName, Vorlen::TINT32 a_iN);
  // The parent's bone of that name: exact lookup, or the forgiving one.
  static Vorlen::TINT32 GetBone(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone);
  static Vorlen::TINT32 FindBone(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone);
  // Whether every record and text the table leads to lies in the file.
  static Vorlen::TBOOL IsTableInside(const AAnimSoundBreakpointTable* a_pTable, const Vorlen::TKVZ& a_rFile);

  Vorlen::T2DList<AAnimatableObject> m_llObjects;
  Vorlen::T2DList<AAnimatableObjectType> m_llTypes;
  Vorlen::TKVZ* m_pAnimSoundBPsKVZ = TNULL;
  const AAnimSoundBreakpointTable* m_pSoundBreakpoints = TNULL;
};
