// The dynamic libraries that classes may come from, in load order.
#pragma once

#include "Vorlen/TNodeList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TSystemDLLWin.h"

namespace Vorlen {

class TKernelInterfaceDLL : public TSystemDLLWin, public TNodeList<TKernelInterfaceDLL>::TNode
{
public:
  ~TKernelInterfaceDLL() override = default;
};

class TKernelInterface : public TSingleton<TKernelInterface>
{
public:
  TKernelInterface() = default;
  // Deletes (unloads) every library.
  ~TKernelInterface() = default;

  // The loaded library of exactly this file name (letter case counts), or null.
  TKernelInterfaceDLL* FindDLL(const TString8& a_rFileName);
  // The loaded library, loading it when needed; null when it cannot be loaded.
  TKernelInterfaceDLL* LoadDLL(const TString8& a_rFileName);

  TNodeList<TKernelInterfaceDLL>& GetDLLs() { return m_oDLLs; }

private:
  TNodeList<TKernelInterfaceDLL> m_oDLLs;
};

}  // namespace Vorlen
