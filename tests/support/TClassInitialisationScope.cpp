/*
 * Records the classes not yet initialised at construction by a recursive walk of the tree, and
 * deinitialises those that have become so at destruction.
 */
#include "support/TClassInitialisationScope.h"

using namespace Vorlen;

namespace testsupport {

namespace {

void CollectUninitialised(TClass* a_pClass, std::vector<TClass*>& a_rOut)
{
  if (!a_pClass->IsInitialized()) a_rOut.push_back(a_pClass);
  for (TClass* pChild = a_pClass->GetFirstChild(); pChild; pChild = pChild->GetNextSibling()) CollectUninitialised(pChild, a_rOut);
}

}  // namespace

TClassInitialisationScope::TClassInitialisationScope(TClass* a_pRoot)
{
  if (a_pRoot) CollectUninitialised(a_pRoot, m_aUninitialised);
}

TClassInitialisationScope::~TClassInitialisationScope()
{
  // The walk lists a parent before its children, so parents are deinitialised first.
  for (TClass* pClass : m_aUninitialised)
    if (pClass->IsInitialized()) pClass->Deinitialize();
}

}  // namespace testsupport
