// The small placed things of the world that are taken and grow back: fruit
// in trees, crops, crates, milk cans. Every one is a GrowthObject of a fixed
// pool, of one type of the type table read from the regrowth data file and
// of one group (the objects made together from one locator list or one
// tree's skeleton). An object is empty or growing; a growing object passes
// through its type's stages as the game's total time advances and is ripe
// in the last one. Ripe objects are drawn, found, taken and collide.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "File/TKVZ.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionObjectModel.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class ACollisionModelSet;
// The static member ms_oFunctionTable is only declared inside the class, which C++ allows for a
// type that is still incomplete. The source that defines the member needs the full type.
class AFunctionTable;
class AInteriorArea;
class ATerrainLocatorList;

namespace Vorlen {
class TManagedModel;
class TSceneObject;
class TSkeleton;
}  // namespace Vorlen

// Storage is mostly fixed arrays inside the manager, and much of the state is kept as list
// membership. An object is linked in m_oFreeObjects or in the empty or growing list of one entry
// of m_aTypeLists, and it has no field that tells its type. Collision nodes have a free, a waiting
// and a per-group list in the same way. A GrowthObject pointer points into m_aObjects, so it must
// not outlive the manager.
class ARegrowthManager : public Vorlen::TObject, public Vorlen::TSingleton<ARegrowthManager>
{
  TDECLARE_CLASS(ARegrowthManager, Vorlen::TObject)

public:
  // Sizes m_aTypeLists, so 0 to 60 are the indices that array can take. The number of types in use
  // comes from Types::GetCount, not from this limit.
  static constexpr Vorlen::TINT32 MAX_NUM_TYPES = 61;
  static constexpr Vorlen::TINT32 MAX_NUM_OBJECTS = 1727;
  // There is a single collision record for up to 256 group ids, so collision data can be filed
  // under one group id at a time.
  static constexpr Vorlen::TINT32 MAX_NUM_GROUPS = 1;
  static constexpr Vorlen::TINT32 MAX_NUM_COLLISION_SETS = 300;
  static constexpr Vorlen::TINT32 MAX_NUM_COLLISION_NODES = 1000;
  static constexpr Vorlen::TINT32 MAX_NUM_MODEL_INSTANCES = 28;
  static constexpr Vorlen::TINT32 MAX_NUM_RENDERED_OBJECTS = 240;
  static constexpr Vorlen::TINT32 MAX_NUM_COLLISION_ENTRIES = 1000;
  static constexpr Vorlen::TINT32 NUM_LIGHT_SLOTS = 22;
  // A sentinel far below a normal game time and the default of m_fGrowTime. The value is exactly
  // representable as a float, so storing and copying it does not change it.
  static constexpr Vorlen::TFLOAT TIME_EMPTY = -100000000.0f;
  // The grow time of a group's type placeholder: never ripe, never taken.
  static constexpr Vorlen::TFLOAT TIME_PLACEHOLDER = 3.0e38f;

  // State flags.
  enum : Vorlen::TUINT8
  {
    // These values are masks, to be or-ed into and tested against m_uiFlags directly. The bit 0x40
    // has no name here.
    FLAG_ACTIVE = 0x01,
    FLAG_COLLISION = 0x02,
    FLAG_COLLISION_NODES = 0x04,
    FLAG_COLLISION_ENTRIES = 0x08,
    FLAG_MODELS_LOADED = 0x10,
    FLAG_IN_USE = 0x20,
    FLAG_INTERIOR = 0x80,
  };

  // Type flag bits.
  enum
  {
    // These values are bit positions and not masks, unlike the state flags above: TYPEBIT_MILK is
    // 2, so its mask is 1 << 2 = 4. The same positions serve m_uiTypeFlags of a type and the low
    // eight bits of a TypeMask.
    TYPEBIT_FRUIT = 0,
    TYPEBIT_CRATE = 1,
    TYPEBIT_MILK = 2,
    TYPEBIT_HEAVY = 3,
    TYPEBIT_LIGHT = 4,
    TYPEBIT_DAYRESPAWN = 5,
    TYPEBIT_SPHERE = 6,
    TYPEBIT_RESPAWN = 7,
  };

  // One type's row of the data file (in place; strings relocated).
  struct GrowthMapping
  {
    // The order and width of the fields are the file format, since rows are used where they lie in
    // the loaded data. Adding, moving or widening a field shifts the later ones and breaks every
    // row after the first.
    Vorlen::TFLOAT m_fGrowRate;
    Vorlen::TINT32 m_iNumStages;
    Vorlen::TINT32 m_iScreenNameId;
    // TPtr32 keeps a pointer at four bytes on a 64-bit build too. A plain pointer would take eight
    // there and no longer match the file.
    Vorlen::TPtr32<const char> m_pszUnitType;
    Vorlen::TPtr32<const char> m_pszInteraction;
    Vorlen::TPtr32<const char> m_pszKnockEffect1;
    Vorlen::TPtr32<const char> m_pszKnockEffect2;
    Vorlen::TINT32 m_iKnockSoundCue;
    Vorlen::TUINT8 m_uiFirstModel;
    Vorlen::TUINT8 m_uiGrowMode;
    Vorlen::TUINT8 m_uiTypeFlags;
    Vorlen::TUINT8 m_uiNumFruits;
    Vorlen::TUINT8 m_uiNumRegrow;
    // Fills the five single bytes before it up to a multiple of four, giving a row of 40 bytes.
    Vorlen::TUINT8 m_aPadding[3];
  };

  struct CrateItem
  {
    Vorlen::TPtr32<const char> m_pszName;
    Vorlen::TINT32 m_iCount;
    // A weight relative to the other items of the schema, used by the draw in GetCrateContents. It
    // is separate from m_iCount.
    Vorlen::TFLOAT m_fWeight;
  };

  struct CrateSchema
  {
    Vorlen::TPtr32<const char> m_pszPattern;
    // Points to the first of the schema's items. The schema carries no item count.
    Vorlen::TPtr32<const CrateItem> m_pItems;
  };

  // The type names and the bone-name prefixes of the data file.
  class Types
  {
  public:
    // Keeps the two array pointers without copying the names, so the arrays must stay loaded as
    // long as the names are used. Both are indexed by type and share the one count.
    void Set(const Vorlen::TPtr32<const char>* a_ppEnumNames, const Vorlen::TPtr32<const char>* a_ppBoneNames, Vorlen::TINT32 a_iCount);
    // Needed before the name arrays go away: afterwards the count is 0 and neither pointer refers
    // to the old data.
    void Clear() { Set(TNULL, TNULL, 0); }
    // The first type whose name begins with the name (ignoring case); -1.
    Vorlen::TINT32 FindName(const char* a_szName) const;
    const char* GetName(Vorlen::TINT32 a_iType) const;
    const char* GetBoneName(Vorlen::TINT32 a_iType) const;
    Vorlen::TINT32 GetCount() const { return m_iCount; }

  private:
    const Vorlen::TPtr32<const char>* m_ppEnumNames = TNULL;
    const Vorlen::TPtr32<const char>* m_ppBoneNames = TNULL;
    Vorlen::TINT32 m_iCount = 0;
  };

  // The list node is a base class, so linking an object allocates nothing. It also means that an
  // object can be in one list at a time and must leave its old list before it joins another.
  class GrowthObject : public Vorlen::T2SList<GrowthObject>::Node
  {
  public:
    // Outside [0.8, 1.2] gives 1.0.
    void SetScale(Vorlen::TFLOAT a_fScale);
    // Maps the byte linearly to 0.8 to 1.2: 0 gives 0.8 and 255 gives 1.2. The default 127 gives
    // 127 / 255 * 0.4 + 0.8, about 0.9992, so an untouched object is very slightly below full
    // size.
    Vorlen::TFLOAT GetScale() const { return m_uiScale / 255.0f * 0.4f + 0.8f; }
    // Identifies an object by its place, as in x = 12.5 and z = 3, which give 3012.5. The height
    // is not part of the key, so objects at the same x and z share one. Moving an object, or
    // changing this formula, breaks the match with keys already saved.
    Vorlen::TFLOAT GetSaveKey() const { return m_oPosition.z * 1000.0f + m_oPosition.x; }
    void GetMatrix(Vorlen::TMatrix44& a_rOut) const;
    // A weighted draw from the object's crate schema; null for no item.
    const CrateItem* GetCrateContents() const;

    Vorlen::TQuaternion m_oRotation;
    Vorlen::TVector4 m_oPosition;
    // The point in game time at which growth starts, not an age. TIME_EMPTY and TIME_PLACEHOLDER
    // are special values of it, so it must be compared with them before it is used as a time.
    Vorlen::TFLOAT m_fGrowTime = TIME_EMPTY;
    // A byte, so group ids run from 0 to 255, although many methods take the id as a 32-bit
    // number.
    Vorlen::TUINT8 m_uiGroup = 0;
    Vorlen::TUINT8 m_uiTag = 0;
    Vorlen::TUINT8 m_uiScale = 127;
  };
  typedef Vorlen::T2SList<GrowthObject> ObjectList;

  // The two lists split the objects of one type by state. Both methods must be called on the lists
  // of the object's own type, and on an object that is in the list they move it out of.
  struct TypeLists
  {
    // An empty object starts growing at the time and moves to the growing list.
    void StartGrowing(GrowthObject* a_pObject, Vorlen::TFLOAT a_fTime);
    // A growing object becomes empty.
    void Take(GrowthObject* a_pObject);

    ObjectList m_oEmpty;
    ObjectList m_oGrowing;
  };

  // 64 bits: bits 0-7 type flags, bit 8 + t type t (t below 56).
  struct TypeMask
  {
    void Clear() { m_auiBits[0] = m_auiBits[1] = 0; }
    // After And, a true result means that the two masks have no flag and no type in common.
    Vorlen::TBOOL IsEmpty() const { return m_auiBits[0] == 0 && m_auiBits[1] == 0; }
    void Set(const TypeMask& a_rOther) { *this = a_rOther; }
    void Or(const TypeMask& a_rOther)
    {
      m_auiBits[0] |= a_rOther.m_auiBits[0];
      m_auiBits[1] |= a_rOther.m_auiBits[1];
    }
    // Each output word depends only on the same word of the inputs, so a_rOut may be the same mask
    // as a_rA or a_rB.
    static void And(const TypeMask& a_rA, const TypeMask& a_rB, TypeMask& a_rOut)
    {
      a_rOut.m_auiBits[0] = a_rA.m_auiBits[0] & a_rB.m_auiBits[0];
      a_rOut.m_auiBits[1] = a_rA.m_auiBits[1] & a_rB.m_auiBits[1];
    }
    void FromType(Vorlen::TINT32 a_iType);
    void FromTypeWithFlags(Vorlen::TINT32 a_iType);
    void Crates()
    {
      // Gives the value 2: the crate flag alone, with no single type selected.
      m_auiBits[0] = 1u << TYPEBIT_CRATE;
      m_auiBits[1] = 0;
    }
    void AllBut(Vorlen::TUINT32 a_uiBits)
    {
      // Works on the low word only. The result has the remaining type flags and the bits of types
      // 0 to 23 set, while the bits of types 24 and up are clear.
      m_auiBits[0] = ~a_uiBits;
      m_auiBits[1] = 0;
    }
    // The argument is a mask, not a bit position: 1 is the fruit flag, so the low word becomes
    // 0xFFFFFFFE.
    void NonTrees() { AllBut(1); }
    void FromName(const Vorlen::TPString8& a_rName);

    // The first word holds bits 0 to 31 and the second bits 32 to 63. Type 5 is bit 13 of the
    // first word; type 30 is bit 38, which is bit 6 of the second.
    Vorlen::TUINT32 m_auiBits[2] = {0, 0};
  };

  // A collision object standing for one regrowth object.
  class ACollisionObjectModelNode : public ACollisionObjectModel, public Vorlen::T2SList<ACollisionObjectModelNode>::Node
  {
    TDECLARE_CLASS(ACollisionObjectModelNode, ACollisionObjectModel)

  public:
    ACollisionObjectModelNode() = default;
    ~ACollisionObjectModelNode() override;

    // Refers to an object of the manager's pool without owning it. Null means that the node stands
    // for no object.
    GrowthObject* m_pObject = TNULL;
  };
  typedef Vorlen::T2SList<ACollisionObjectModelNode> NodeList;

  struct CollisionInstance : public Vorlen::T2SList<CollisionInstance>::Node
  {
    ACollisionData m_oData;
  };
  typedef Vorlen::T2SList<CollisionInstance> InstanceList;

  struct CollisionEntry
  {
    // None of the fields has a default, so an entry has to be filled completely before it is read.
    GrowthObject* m_pObject;
    Vorlen::TUINT8 m_eKind;
    Vorlen::TUINT8 m_uiType;
  };

  struct Group
  {
    NodeList m_oCollisionNodes;
    InstanceList m_oCollisionInstances;
    // 255 is the starting value, yet it also lies within the range of ids that IsGroupIdUsed
    // accepts.
    Vorlen::TUINT8 m_uiId = 255;
  };

  struct ModelSlot
  {
    ModelSlot() = default;
    ~ModelSlot();
    // Copying is deleted so that two slots cannot end up with the same model and scene object,
    // each with a destructor that runs on them.
    ModelSlot(const ModelSlot&) = delete;
    ModelSlot& operator=(const ModelSlot&) = delete;

    Vorlen::TManagedModel* m_pModel = TNULL;
    Vorlen::TSceneObject* m_pSceneObject = TNULL;
  };

  struct RenderEntry
  {
    Vorlen::TMatrix44 m_oMatrix;
    // The link has no default and must be set when the entry is added to a list. An entry does not
    // say which model it draws; that follows from the index of the list it hangs in.
    RenderEntry* m_pNext;
  };

  ARegrowthManager();
  ~ARegrowthManager() override;
  ARegrowthManager(const ARegrowthManager&) = delete;
  ARegrowthManager& operator=(const ARegrowthManager&) = delete;

  virtual AFunctionTable* GetFunctionTable();
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  // Always true.
  Vorlen::TBOOL ResetGrowthObject(Vorlen::TBOOL a_bCollision);

  // Models, drawing and collision.
  void Activate(Vorlen::TBOOL a_bCollision);
  void Deactivate();
  void LoadModels();
  void UnloadModels();
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL Render();
  void SetCollisionEnabled(Vorlen::TBOOL a_bEnabled);
  void DestroyCollisionModelSets();
  void DeactivateObjectCollision(GrowthObject* a_pObject);
  static ACollisionObjectModelNode* FindCollisionNode(GrowthObject* a_pObject, const NodeList& a_rList);
  Group* FindGroup(Vorlen::TUINT32 a_uiId);
  Group* FindOrCreateGroup(Vorlen::TUINT32 a_uiId);
  void ClearGroup(Group* a_pGroup);
  void ReleaseGroupCollisionNodes(Vorlen::TUINT32 a_uiId);
  void ClearAllObjects();

  // The quick-save record; always true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);
  // One byte has at most 256 codes for all float times, so a grow time that goes through a save
  // does not in general come back exactly. Code that compares times after a load must allow for
  // that. EncodeGrowTime and DecodeGrowTime have to be changed together.
  static Vorlen::TUINT8 EncodeGrowTime(Vorlen::TFLOAT a_fTime);
  static Vorlen::TFLOAT DecodeGrowTime(Vorlen::TUINT8 a_uiCode);
  // Takes a key as made by GetSaveKey and searches only the list given, so the caller has to pick
  // the type and the state first.
  static GrowthObject* FindObjectBySaveKey(Vorlen::TFLOAT a_fKey, const ObjectList& a_rList);

  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL IsActive() const { return (m_uiFlags & FLAG_ACTIVE) != 0; }
  // Changes this one bit and leaves the other state flags alone.
  void SetInUse(Vorlen::TBOOL a_bInUse) { SetFlag(FLAG_IN_USE, a_bInUse); }
  void SetInteriorMode(Vorlen::TBOOL a_bInterior) { SetFlag(FLAG_INTERIOR, a_bInterior); }
  Vorlen::TBOOL HasRespawned() const { return m_iRespawned != 0; }
  // Returns the count after the decrement and does not stop at 0. From 0 it goes to -1, and
  // HasRespawned is then true again, so call it only while HasRespawned is true.
  Vorlen::TINT32 DecrementRespawned() { return --m_iRespawned; }

  // Can be null, a case GetNumTypes turns into a count of 0. Callers that use the pointer itself
  // have to test it.
  static Types* GetTypes() { return ms_pTypes; }
  static Vorlen::TINT32 GetNumTypes() { return ms_pTypes ? ms_pTypes->GetCount() : 0; }
  // Null for a type out of range.
  const GrowthMapping* GetGrowthMapping(Vorlen::TINT32 a_iType) const;
  TypeLists* GetTypeLists(Vorlen::TINT32 a_iType);
  Vorlen::TINT32 GetTypeIndex(const Vorlen::TPString8& a_rName) const;
  Vorlen::TPString8 GetUnitType(Vorlen::TINT32 a_iType) const;
  Vorlen::TPString8 GetUnitTypeIfInteraction(Vorlen::TINT32 a_iType) const;
  Vorlen::TPString8 GetInteraction(Vorlen::TINT32 a_iType) const;
  Vorlen::TINT32 GetScreenNameId(Vorlen::TINT32 a_iType) const;
  Vorlen::TINT32 GetNumFruits(Vorlen::TINT32 a_iType) const;
  Vorlen::TINT32 GetNumRegrow(Vorlen::TINT32 a_iType) const;
  static Vorlen::TBOOL HasTypeFlag(Vorlen::TUINT32 a_uiType, Vorlen::TINT32 a_iBit);
  static Vorlen::TBOOL TypeMatches(Vorlen::TUINT32 a_uiType, const TypeMask& a_rMask);
  Vorlen::TINT32 FindTypeOfObject(const GrowthObject* a_pObject) const;
  Vorlen::TINT32 FindTypeOfGroup(Vorlen::TUINT32 a_uiGroup) const;
  // The stage of a growing object (negative before its start).
  Vorlen::TINT32 GetStage(const GrowthObject* a_pObject, Vorlen::TINT32 a_iType) const;
  Vorlen::TBOOL IsRipe(const GrowthObject* a_pObject, Vorlen::TINT32 a_iType) const;

  // Creation and groups.
  Vorlen::TUINT8 AllocateGroupId();
  Vorlen::TUINT8 CreateFromLocators(ATerrainLocatorList* a_pList);
  void CreateFromLocatorList(ATerrainLocatorList* a_pList, const Vorlen::TMatrix44& a_rPlacement, Vorlen::TUINT8 a_uiGroup, Vorlen::TINT32 a_iType,
                             Vorlen::TBOOL a_bStartGrown);
  void CreateFromSkeleton(Vorlen::TSkeleton* a_pSkeleton, const Vorlen::TMatrix44& a_rPlacement, Vorlen::TUINT8 a_uiGroup, Vorlen::TUINT32 a_uiType,
                          Vorlen::TBOOL a_bStartGrown);
  void DestroyGroup(Vorlen::TUINT32 a_uiGroup);

  // Growth.
  void NewDay(Vorlen::TBOOL a_bKeepPersistFlags, Vorlen::TBOOL a_bInstant);
  // Runs NewDay without keeping the persist flags and with instant growth.
  void NewDayAll() { NewDay(TFALSE, TTRUE); }
  void NewDayFruits(Vorlen::TBOOL a_bNight);
  // Despite its name the argument is used: it is handed on as the night argument of NewDayFruits.
  void NewDayFruits2(Vorlen::TBOOL a_bUnused) { NewDayFruits(a_bUnused); }
  void RespawnInstant();
  void RespawnDayRespawn();
  // Takes an age, whereas TypeLists::StartGrowing takes a point in time. The two numbers are not
  // interchangeable.
  Vorlen::TBOOL StartGrowing(Vorlen::TINT32 a_iType, GrowthObject* a_pObject, Vorlen::TFLOAT a_fAge);
  Vorlen::TBOOL TakeObject(Vorlen::TINT32 a_iType, GrowthObject* a_pObject);
  Vorlen::TBOOL TakeRandomObject(Vorlen::TUINT32 a_uiGroup, Vorlen::TVector4& a_rOutPosition);
  Vorlen::TINT32 EmptyGroup(Vorlen::TUINT32 a_uiGroup);
  Vorlen::TINT32 GrowFruits(Vorlen::TINT32 a_iGroup, Vorlen::TINT32 a_iCount, Vorlen::TFLOAT a_fAge);
  Vorlen::TINT32 CountEmpty(Vorlen::TINT32 a_iGroup) const;
  Vorlen::TINT32 GrowGroup(Vorlen::TUINT32 a_uiGroup);

  // Queries.
  Vorlen::TINT32 CountObjectsAtStage(Vorlen::TUINT32 a_uiGroup, Vorlen::TINT32 a_iStage) const;
  Vorlen::TINT32 CountTypeObjectsAtStage(Vorlen::TINT32 a_iStage, Vorlen::TINT32 a_iType) const;
  GrowthObject* FindRandomObjectAtStage(Vorlen::TUINT32 a_uiGroup, Vorlen::TINT32 a_iStage, Vorlen::TINT32& a_riType);
  Vorlen::TINT32 CountInArea(AInteriorArea* a_pArea, Vorlen::TINT32 a_iType) const;
  GrowthObject* FindObjectInFront(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector2& a_rFacing, const TypeMask& a_rMask,
                                  Vorlen::TINT32& a_riType, Vorlen::TFLOAT a_fMaxDistance, Vorlen::TFLOAT a_fMinDot);
  GrowthObject* FindClosestVisible(const Vorlen::TVector4& a_rPosition, const TypeMask& a_rMask, Vorlen::TFLOAT a_fMaxDistance);

  Vorlen::TINT32 GetNumModels() const { return m_iNumModels; }
  const ModelSlot* GetModelSlot(Vorlen::TINT32 a_iModel) const;
  const char* GetModelName(Vorlen::TINT32 a_iModel) const;
  // A render list as the last Render left it: 2 × model, plus 1 far.
  const RenderEntry* GetRenderList(Vorlen::TINT32 a_iList) const { return (m_ppRenderLists && a_iList >= 0 && a_iList < 2 * m_iNumModels) ? m_ppRenderLists[a_iList] : TNULL; }
  // Returns the live list and not a copy, so it changes as nodes are moved.
  const NodeList& GetWaitingCollisionNodes() const { return m_oWaitingCollisionNodes; }
  const Group& GetGroupRecord() const { return m_aGroups[0]; }
  // The id is split into word and bit: 70 is bit 6 of word 2. The range test must come first,
  // since an id of 256 would read past the eight words.
  Vorlen::TBOOL IsGroupIdUsed(Vorlen::TUINT32 a_uiGroup) const { return a_uiGroup < 256 && (m_aUsedGroupIds[a_uiGroup / 32] & (1u << (a_uiGroup % 32))); }
  Vorlen::TINT32 GetNumFreeObjects() const { return m_oFreeObjects.Size(); }
  const CrateSchema* GetCrateSchemas() const { return m_pCrateSchemas; }
  Vorlen::TINT32 GetNumCrateSchemas() const { return m_iNumCrateSchemas; }

  static AFunctionTable ms_oFunctionTable;

private:
  struct CollisionMarks;

  // Setting ors the mask in and clearing ands with its complement, so the other bits survive. The
  // argument must be a FLAG_ mask, not a bit position.
  void SetFlag(Vorlen::TUINT8 a_uiFlag, Vorlen::TBOOL a_bSet) { m_uiFlags = a_bSet ? (m_uiFlags | a_uiFlag) : (m_uiFlags & ~a_uiFlag); }
  void LoadKVZ();
  Vorlen::TBOOL CheckDataFile(const Vorlen::TPtr32<const char>* a_ppEnumNames, const Vorlen::TPtr32<const char>* a_ppBoneNames, Vorlen::TINT32& a_riCount);
  Vorlen::TFLOAT Now() const;
  Vorlen::TINT32 AddObject(const Vorlen::TMatrix44& a_rPlacement, const Vorlen::TMatrix44& a_rLocal, const char* a_szName, Vorlen::TUINT8 a_uiGroup,
                           Vorlen::TINT32 a_iType, Vorlen::TBOOL a_bStartGrown, Vorlen::TINT32& a_riOutType, GrowthObject*& a_rpOutObject,
                           Vorlen::TINT32 a_iPercentage);
  void AddPlaceholder(const Vorlen::TMatrix44& a_rPlacement, Vorlen::TUINT8 a_uiGroup, Vorlen::TINT32 a_iType, Vorlen::TBOOL a_bRotation);
  Vorlen::TINT32 FindTypeByPrefix(const char* a_szName) const;
  Vorlen::TUINT8 FindCrateSchema(const char* a_szName) const;
  Vorlen::TINT32 GrowObjects(Vorlen::TUINT32 a_uiGroup, Vorlen::TINT32 a_iWanted, Vorlen::TFLOAT a_fAge, Vorlen::TINT32 a_iType);
  void GrowAllInType(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iCount);
  Vorlen::TBOOL MatchesStage(const GrowthObject* a_pObject, Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iStage) const;
  Vorlen::TBOOL IsBlockedFromEye(const GrowthObject* a_pObject, const Vorlen::TVector4& a_rEye, const Vorlen::TVector2& a_rFacing, Vorlen::TFLOAT a_fMaxDistance,
                                 Vorlen::TFLOAT a_fRadius) const;
  Vorlen::TFLOAT GetModelRadius(Vorlen::TINT32 a_iModel) const;

  // Collision creation (one creation call).
  void GetModelCollisionSets(Vorlen::TBOOL* a_pbUsedMarks, ACollisionModelSet** a_ppSetsByModel);
  // The counts are passed by pointer so that they add up over the calls for single objects. The
  // finished totals and the same arrays are then what CreateCollisions takes.
  void AddCollisionEntry(GrowthObject* a_pObject, Vorlen::TINT32* a_piNumEntries, Vorlen::TINT32* a_piNumMarkedModels, Vorlen::TINT32* a_piNumNodesWanted,
                         const char* a_szName, Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iModel, ACollisionModelSet** a_ppSetsByModel,
                         CollisionEntry* a_pEntries, Vorlen::TBOOL* a_pbUsedMarks);
  void CreateCollisions(Vorlen::TINT32 a_iNumEntries, Vorlen::TINT32 a_iNumMarkedModels, Vorlen::TUINT8 a_uiGroup, Vorlen::TBOOL* a_pbUsedMarks,
                        ACollisionModelSet** a_ppSetsByModel, CollisionEntry* a_pEntries, const Vorlen::TMatrix44& a_rPlacement);
  void CreateCollisionNode(Group* a_pGroup, const CollisionEntry& a_rEntry, CollisionInstance** a_ppInstances);
  void BuildRenderList(Vorlen::TBOOL a_bInterior);
  void RenderLists();
  void DeleteNodeArray();

  // This count and the pointers after it have no default here, so the constructor must set them.
  // GetRenderList relies on a null m_ppRenderLists to tell that there are no lists yet.
  Vorlen::TINT32 m_iNumModels;
  ModelSlot* m_pModelSlots;
  // Points to the rows inside the loaded data file, so it is valid only while that data stays in
  // memory.
  const GrowthMapping* m_pGrowthMappings;
  const Vorlen::TPtr32<const char>* m_ppModelNames;
  RenderEntry** m_ppRenderLists;
  ACollisionObjectModelNode* m_pCollisionNodes;
  CollisionInstance* m_pCollisionInstances;
  TypeLists m_aTypeLists[MAX_NUM_TYPES];
  // The objects lie inside the manager itself, so creating one takes an entry from m_oFreeObjects
  // and not from the heap. When that list is empty, no further object can be made.
  GrowthObject m_aObjects[MAX_NUM_OBJECTS];
  ObjectList m_oFreeObjects;
  // One bit per group id, 8 * 32 = 256 in all, laid out as IsGroupIdUsed reads it.
  Vorlen::TUINT32 m_aUsedGroupIds[8];
  Vorlen::TKVZ m_oDataFile;
  Vorlen::TINT32 m_iNumCollisionSets;
  ACollisionModelSet* m_apCollisionSets[MAX_NUM_COLLISION_SETS];
  // A node has a single link, so it must be taken out of this list before it goes into the waiting
  // list or a group's list.
  NodeList m_oFreeCollisionNodes;
  InstanceList m_oFreeCollisionInstances;
  NodeList m_oWaitingCollisionNodes;
  Group m_aGroups[MAX_NUM_GROUPS];
  Vorlen::TFLOAT m_fCollisionCheckTimer;
  // The light slot arrays run in parallel: the same index in each belongs to one slot, so a slot
  // has to be set, moved or cleared in all of them together.
  Vorlen::TINT32 m_aLightSlotIds[NUM_LIGHT_SLOTS];
  Vorlen::TUINT32 m_aLightSlotWords1[NUM_LIGHT_SLOTS];
  Vorlen::TUINT32 m_aLightSlotWords2[NUM_LIGHT_SLOTS];
  // The first index picks one of five counters and the second the slot, the reverse of an array of
  // slots.
  Vorlen::TINT32 m_aLightSlotCounters[5][NUM_LIGHT_SLOTS];
  const CrateSchema* m_pCrateSchemas;
  Vorlen::TINT32 m_iNumCrateSchemas;
  Vorlen::TFLOAT m_fLODDistance;
  Vorlen::TFLOAT m_fRenderDistance;
  Vorlen::TFLOAT m_fFadeStartDistance;
  RenderEntry* m_pRenderEntries;
  Vorlen::TMatrix44 m_oViewMatrix;
  Vorlen::TFLOAT m_fInvFadeRange;
  // Holds the FLAG_ masks. Change it through SetFlag so that unrelated bits are kept.
  Vorlen::TUINT8 m_uiFlags;
  Vorlen::TINT32 m_iRespawned;
  CollisionEntry* m_pCollisionEntries;

  static Types* ms_pTypes;
};

// The offsets 12 and 28 leave 16 bytes for the four string pointers, which proves that each takes
// four. The sound cue ends at 32, five single bytes reach 37 and the padding brings the row to 40.
// A failure here means that the struct no longer fits the data file.
static_assert(sizeof(ARegrowthManager::GrowthMapping) == 40 && offsetof(ARegrowthManager::GrowthMapping, m_pszUnitType) == 12 &&
              offsetof(ARegrowthManager::GrowthMapping, m_iKnockSoundCue) == 28 && offsetof(ARegrowthManager::GrowthMapping, m_uiFirstModel) == 32 &&
              offsetof(ARegrowthManager::GrowthMapping, m_uiNumRegrow) == 36);
// Name, count and weight take four bytes each, so the items of a schema follow each other every 12
// bytes.
static_assert(sizeof(ARegrowthManager::CrateItem) == 12 && offsetof(ARegrowthManager::CrateItem, m_fWeight) == 8);
// Two four-byte pointers without padding, so the next schema starts 8 bytes on.
static_assert(sizeof(ARegrowthManager::CrateSchema) == 8 && offsetof(ARegrowthManager::CrateSchema, m_pItems) == 4);
