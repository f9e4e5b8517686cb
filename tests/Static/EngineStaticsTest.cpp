// The engine's static objects as main finds them.
#include <gtest/gtest.h>

#include <thread>

#include "File/TFileManager.h"
#include "Math/TQuaternion.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Render/TModelManager.h"
#include "Render/TOrderTable.h"
#include "Render/TShader.h"
#include "Thread/TThreadManager.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Checks the state the engine's static objects have before a test sets anything up: allocators,
// free lists, class records, managers, mutexes and default parameters. Most tests only read that
// state, through static members or accessors. The two mutex tests borrow a second thread, and the
// pooled string test takes an item from a free list, which leaves the list grown for the rest of
// the process. Code that uses these objects earlier in the same process can therefore change the
// results.
TEST(EngineStatics, StringAllocatorsAreTheGlobalOne)
{
  EXPECT_EQ(T2String8::sm_pDefaultAllocatorCB, GetGlobalAllocator());
  EXPECT_EQ(T2String16::sm_pDefaultAllocatorCB, GetGlobalAllocator());
  EXPECT_EQ(TString8::GetDefaultAllocatorCB(), GetGlobalAllocator());
}

TEST(EngineStatics, AnEmptyPooledStringReadsEmptyWithoutAPool)
{
  // No string pool scope is opened here, so the default constructor and the three reads below have
  // to work without one.
  const TPString8 oEmpty;
  EXPECT_EQ(oEmpty.GetString8().Length(), 0);
  EXPECT_STREQ(oEmpty.GetString(), "");
  EXPECT_TRUE(oEmpty.IsEmpty());
}

TEST(EngineStatics, PooledStringFreeListGrowsBy64)
{
  TFreeList& rList = TPooledString8::ms_oFreeList;
  EXPECT_STREQ(rList.GetName(), "TPooledString8");
  EXPECT_EQ(rList.GetItemSize(), TINT32(sizeof(TPooledString8)));
  EXPECT_EQ(rList.GetGrowSize(), 64);
  // Nothing in this program makes an entry outside a pool but this test:
  // empty, or grown by a run of it before.
  const TINT32 iBefore = rList.GetItemCount();
  ASSERT_TRUE(iBefore == 0 || iBefore == 64) << iBefore;
  void* pItem = rList.Allocate(sizeof(TPooledString8));
  ASSERT_NE(pItem, nullptr);
  // The count covers the items the list owns, not those handed out: one Allocate on an empty list
  // takes it from 0 to 64. On a repeated run it is 64 already and must stay there, because a free
  // item is still available.
  EXPECT_EQ(rList.GetItemCount(), 64);
  // Giving the item back keeps the test repeatable. If each run kept its item, 64 runs would use
  // up the first block and the next would have to grow the list.
  rList.Free(pItem);
}

TEST(EngineStatics, PropertyFreeListsStartEmptyAndGrowByEight)
{
  struct Case
  {
    TFreeList* pList;
    const char* szName;
    size_t uiItemSize;
  };
  for (const Case& rCase : {Case{&PProperties::ms_oFreeList, "PProperties", sizeof(PProperties)},
                            Case{&PProperties::PProperty::ms_oFreeList, "PProperty", sizeof(PProperties::PProperty)}})
  {
    EXPECT_STREQ(rCase.pList->GetName(), rCase.szName);
    EXPECT_EQ(rCase.pList->GetItemSize(), TINT32(rCase.uiItemSize)) << rCase.szName;
    EXPECT_EQ(rCase.pList->GetGrowSize(), 8) << rCase.szName;
    // Unlike the pooled string list, only 0 is accepted here, so creating properties from these
    // lists earlier in the process would break this check.
    EXPECT_EQ(rCase.pList->GetItemCount(), 0) << rCase.szName;
  }
}

TEST(EngineStatics, PropertyTypeTagsAreConstantRecordsOutsideTheClassTree)
{
  struct Case
  {
    const TClass* pTag;
    const char* szName;
    TUINT16 uiMajor;
    TUINT16 uiMinor;
  };
  const Case aCases[] = {
      {&PPropertyValue::TYPE_UINT32, "PProperties::UINT32", 0, 1},
      {&PPropertyValue::TYPE_INT, "PProperties::INT", 0, 1},
      {&PPropertyValue::TYPE_FLOAT, "PProperties::FLOAT", 0, 1},
      {&PPropertyValue::TYPE_BOOL, "PProperties::BOOL", 0, 1},
      {&PPropertyValue::TYPE_TPSTRING8, "PProperties::TPString8", 0, 1},
      {&PPropertyValue::TYPE_STRING16, "PProperties::String16", 0, 1},
      {&PPropertyValue::TYPE_STRING16A, "PProperties::String16A", 0, 1},
      {&PPropertyValue::TYPE_LOCALEID, "PProperties::LocaleID", 0, 1},
      {&PPropertyValue::TYPE_PROPNAME, "PProperties::PPropertyName", 0, 1},
      {&PPropertyValue::TYPE_PROPARRAY, "PProperties::PPropertyValueArray", 0, 1},
      {&PPropertyValue::TYPE_MANAGEDPTR, "PProperties::TManagedPtr", 1, 0},
  };
  for (const Case& rCase : aCases)
  {
    const TClass& rTag = *rCase.pTag;
    EXPECT_STREQ(rTag.GetName(), rCase.szName);
    EXPECT_EQ(rTag.GetVersionMajor(), rCase.uiMajor) << rCase.szName;
    EXPECT_EQ(rTag.GetVersionMinor(), rCase.uiMinor) << rCase.szName;
    // Size and alignment are 1 for every tag, whatever the value type: the UINT32 tag says 1, not
    // 4. They must not be used to size storage for a value.
    EXPECT_EQ(rTag.GetClassSize(), 1u) << rCase.szName;
    EXPECT_EQ(rTag.GetClassAlignment(), 1u) << rCase.szName;
    EXPECT_EQ(rTag.GetParent(), nullptr) << rCase.szName;
    EXPECT_EQ(rTag.GetFirstChild(), nullptr) << rCase.szName;
    EXPECT_EQ(rTag.GetNextSibling(), nullptr) << rCase.szName;
    // Not reachable by name: the tags are not part of the class tree.
    EXPECT_EQ(TClass::Find(rCase.szName), nullptr) << rCase.szName;
  }
}

TEST(EngineStatics, TheRootClassRecord)
{
  const TClass& rRoot = TGetClass(TObject);
  EXPECT_STREQ(rRoot.GetName(), "TObject");
  EXPECT_EQ(rRoot.GetParent(), nullptr);
  EXPECT_EQ(rRoot.GetNextSibling(), nullptr);
  EXPECT_EQ(rRoot.GetVersionMajor(), 0);
  EXPECT_EQ(rRoot.GetVersionMinor(), 2);
  EXPECT_EQ(rRoot.GetClassSize(), sizeof(TObject));
  EXPECT_EQ(rRoot.GetClassAlignment(), alignof(TObject));
  // The root has no parent or sibling, but it must have a child by now, which shows that derived
  // classes were linked under it before this test ran.
  EXPECT_NE(rRoot.GetFirstChild(), nullptr);
}

TEST(EngineStatics, NoClassIsInitialisedAtMain)
{
  // The root is counted by hand and the walk adds 1 for each initialised class it visits. As the
  // total is only compared with 0, counting a class twice would do no harm.
  int iInitialised = TGetClass(TObject).IsInitialized() ? 1 : 0;
  TGetClass(TObject).RecurseTree2(nullptr, nullptr,
                                  [](TClass* a_pClass, void* a_pCount) {
                                    *static_cast<int*>(a_pCount) += a_pClass->IsInitialized();
                                    return TTRUE;
                                  },
                                  &iInitialised);
  EXPECT_EQ(iInitialised, 0);
}

TEST(EngineStatics, QuaternionIdentity)
{
  EXPECT_EQ(TQuaternion::IDENTITY.x, 0.0f);
  EXPECT_EQ(TQuaternion::IDENTITY.y, 0.0f);
  EXPECT_EQ(TQuaternion::IDENTITY.z, 0.0f);
  EXPECT_EQ(TQuaternion::IDENTITY.w, 1.0f);
}

TEST(EngineStatics, SystemManagerWithoutSchedulerOrTimer)
{
  EXPECT_EQ(g_oSystemManager.m_pSystemTimer, nullptr);
  EXPECT_EQ(g_oSystemManager.GetScheduler(), nullptr);
}

TEST(EngineStatics, DebugMutexIsFreeForAnotherThread)
{
  bool bTaken = false;
  // Another thread has to try the lock, since a recursive mutex would let its own holder in again
  // and hide that it is held. If the mutex is taken, the join below waits with it, so the test
  // hangs instead of failing. The join also makes the plain bool safe to read afterwards.
  std::thread oThread([&bTaken] {
    TDebug_AcquireMutex();
    bTaken = true;
    TDebug_ReleaseMutex();
  });
  oThread.join();
  EXPECT_TRUE(bTaken);
}

TEST(EngineStatics, ThreadRegistryIsEmpty)
{
  TThreadManager* pManager = TThreadManager::GetSingleton();
  ASSERT_NE(pManager, nullptr);
  // Zero means that the main thread, which runs this test, is not counted as a registered thread.
  EXPECT_EQ(pManager->GetThreadCount(), 0);
}

TEST(EngineStatics, KernelParameterRecordHoldsItsDefaults)
{
  const TUtil::VORLENParams& rParams = TUtil::GetVorlenParameters();
  EXPECT_STREQ(rParams.szCommandLine, "");
  // The comparison is by content and case matters: the name is in lower case, the first log label
  // is not.
  EXPECT_STREQ(rParams.szName, "vorlen");
  EXPECT_STREQ(rParams.szLogLabel1, "Vorlen");
  EXPECT_STREQ(rParams.szLogLabel2, "Kernel");
  EXPECT_TRUE(rParams.bFlag);
  EXPECT_EQ(rParams.iReserved1, 0);
  EXPECT_EQ(rParams.iReserved2, 0);
}

TEST(EngineStatics, FileManagerMutexIsFree)
{
  bool bTaken = false;
  // As with the debug mutex, a second thread does the locking, and it is joined before bTaken is
  // read.
  std::thread([&bTaken] {
    TFileManager::FileSystemWait();
    bTaken = true;
    TFileManager::FileSystemRelease();
  }).join();
  EXPECT_TRUE(bTaken);
}

TEST(EngineStatics, RenderListsAreEmpty)
{
  EXPECT_TRUE(TOrderTable::GetFreeList().IsEmpty());
  EXPECT_TRUE(TOrderTable::GetRegisteredList().IsEmpty());
  EXPECT_TRUE(TModelManager::ms_oFreeList.IsEmpty());
  EXPECT_TRUE(TModelManager::ms_oUsedList.IsEmpty());
  // Beyond both lists being empty, the entry pointer itself must still be null.
  EXPECT_EQ(TModelManager::ms_pEntries, nullptr);
  EXPECT_EQ(TShader::sm_oShaderList.GetRoot(), nullptr);
}
