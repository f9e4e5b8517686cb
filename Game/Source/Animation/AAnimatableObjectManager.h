// The animatable objects of the world and their types: a game-system task.
// Objects are kept with every parent ahead of the objects attached to it.
// Least version: only what its callers need so far.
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
struct AAnimSoundBreakpointTable;

class AAnimatableObjectManager : public Vorlen::TTask, public Vorlen::TSingleton<AAnimatableObjectManager>
{
  TDECLARE_CLASS(AAnimatableObjectManager, Vorlen::TTask)

public:
  AAnimatableObjectManager() = default;
  // Deletes the types, then the objects.
  ~AAnimatableObjectManager() override;

  // Updates every due object: one with a model instance and without
  // FLAG_NO_AUTO_UPDATE that is visible or has a request queued.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Once a rendered frame while the game is not paused: skeletons, attached
  // objects and locators.
  void PreRenderUpdate(Vorlen::TFLOAT a_fDeltaTime) {}
  // The animation sound breakpoints; a missing file is logged.
  Vorlen::TBOOL LoadSoundBreakpointsInfo(const char* a_szFileName);
  // The animatable-object types of a library ("data\modeltypes\libs\<name>.kvz").
  Vorlen::TBOOL LoadTypeLibrary(const char* a_szLibraryName);
  // One type: from the description given ("AnimatableObjectTypeBunch" or
  // "AnimatableObjectType"), appended to the type list; without properties
  // only counted. a_bNoSoundBreakpoints leaves out its sound breakpoints.
  Vorlen::TBOOL LoadAnimatableObjectType(const char* a_szTypeName, const PBProperties* a_pProperties, Vorlen::TBOOL a_bNoSoundBreakpoints);
  void UnloadAnimatableObjectType(const char* a_szTypeName);
  AAnimatableObjectType* FindAnimatableObjectType(const Vorlen::TPString8& a_rName) const;
  // Whether a loaded type uses the model.
  Vorlen::TBOOL IsModelUsedByType(const AModel* a_pModel) const;

  // Objects. A created object stays in the list even when its Create failed.
  AAnimatableObject* CreateAnimatableObject(AAnimatableObjectType* a_pType, AUnit* a_pUnit, Vorlen::TUINT8 a_uiCreateFlags);
  // Its attached objects first; nothing for an object the manager does not
  // hold.
  void DestroyAnimatableObject(AAnimatableObject* a_pObject);
  void DestroyAttachedObjects(AAnimatableObject* a_pObject);
  void AttachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, Vorlen::TINT8 a_iChildBone, Vorlen::TINT8 a_iParentBone,
                    const Vorlen::TVector4& a_rOffset, const Vorlen::TQuaternion& a_rRotation, Vorlen::TFLOAT a_fScale);
  // An empty child bone name is no bone; the parent bone is looked up by name.
  void AttachObjectToBone(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rChildBone,
                          const Vorlen::TPString8& a_rParentBone, const Vorlen::TVector4& a_rOffset, const Vorlen::TQuaternion& a_rRotation,
                          Vorlen::TFLOAT a_fScale);
  void DetachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent);
  // The parent's direct children at a bone (newest attachment first); n counts
  // from 0 among the matches. A negative bone finds nothing.
  AAnimatableObject* GetAttachedObjectAtBoneIndex(AAnimatableObject* a_pParent, Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iN);
  // The same at the parent's bone of that name.
  AAnimatableObject* FindAttachedObjectAtBone(AAnimatableObject* a_pParent, const Vorlen::TPString8& a_rBone, Vorlen::TINT32 a_iN);
  Vorlen::T2DList<AAnimatableObject>& GetObjects() { return m_llObjects; }
  Vorlen::T2DList<AAnimatableObjectType>& GetTypes() { return m_llTypes; }

  // The sound-breakpoint entries of the model file and the animation's
  // sequence; 0 while no table is loaded.
  Vorlen::TINT32 CountSoundBreakpoints(const Vorlen::TPString8& a_rModelName, const ANamedAnimation* a_pNamedAnimation) const;

  Vorlen::TINT32 GetNumTypeLibrariesLoaded() const { return m_iNumTypeLibrariesLoaded; }
  Vorlen::TINT32 GetNumTypesLoaded() const { return m_iNumTypesLoaded; }
  Vorlen::TINT32 GetNumTypesUnloaded() const { return m_iNumTypesUnloaded; }

private:
  // Moves the object, then everything attached to it, to the end of the
  // object list.
  void MoveToEndOfList(AAnimatableObject* a_pObject);

  Vorlen::T2DList<AAnimatableObject> m_llObjects;
  Vorlen::T2DList<AAnimatableObjectType> m_llTypes;
  const AAnimSoundBreakpointTable* m_pSoundBreakpoints = TNULL;
  Vorlen::TINT32 m_iNumTypeLibrariesLoaded = 0;
  Vorlen::TINT32 m_iNumTypesLoaded = 0;
  Vorlen::TINT32 m_iNumTypesUnloaded = 0;
};
