// A native mod for the tests, built in several variants (see the tests'
// CMakeLists.txt). It writes every call it gets to the game's log, with the
// prefix "[testmod] <tag>", so that a test (or a look at the log of a game
// run) sees what the loader did with it and in which order.
//
// TESTMOD_TAG          the tag of the variant's lines
// TESTMOD_NAME         exported GetModName's result (none: not exported)
// TESTMOD_VERSION      exported GetModVersion's result (none: not exported)
// TESTMOD_ONLOAD       OnLoad's result
// TESTMOD_CREATE       0: CreateModInstance gives null
// TESTMOD_NO_CREATE    CreateModInstance is not exported
// TESTMOD_HOOKS        hooks the program's "GameShellHookTarget" when it has one
#include <dlfcn.h>

#include "Mod/AModEvents.h"
#include "Mod/AModHooks.h"
#include "Mod/AModInstance.h"
#include "Vorlen/TUtil.h"
#include "VorlenTools/T2CommandLine.h"

using namespace Vorlen;

#ifndef TESTMOD_ONLOAD
#define TESTMOD_ONLOAD 1
#endif
#ifndef TESTMOD_CREATE
#define TESTMOD_CREATE 1
#endif

namespace {

const char* const kTag = TESTMOD_TAG;

#ifdef TESTMOD_HOOKS
typedef int (*t_HookTarget)(int);
t_HookTarget s_fnOriginal = nullptr;

int HookReplacement(int a_iValue)
{
  return s_fnOriginal(a_iValue) + 1000;
}

// A function of the mod itself: hooking it is refused.
__attribute__((noinline)) int OwnFunction(int a_iValue)
{
  return a_iValue * 2;
}
#endif

void OnEvent(void* a_pPayload, void* a_pUserData)
{
  TUtil::Log("[testmod] %s event %d\n", kTag, int(reinterpret_cast<intptr_t>(a_pUserData)));
}

class TestMod : public AModInstance
{
public:
  TestMod() { TUtil::Log("[testmod] %s created\n", kTag); }
  ~TestMod() override { TUtil::Log("[testmod] %s deleted\n", kTag); }

  TBOOL OnLoad() override
  {
    TUtil::Log("[testmod] %s OnLoad as '%s' version %u\n", kTag, GetName(), GetVersion());
    if (TESTMOD_ONLOAD)
      for (intptr_t i = 0; i < AModEventId_NUMOF; i++)
        AModEvents::Subscribe(AModEventId(i), &OnEvent, reinterpret_cast<void*>(i));
#ifdef TESTMOD_HOOKS
    if (void* pTarget = dlsym(RTLD_DEFAULT, "GameShellHookTarget"))
    {
      s_fnOriginal = reinterpret_cast<t_HookTarget>(AModHooks::Install(pTarget, reinterpret_cast<void*>(&HookReplacement)));
      TUtil::Log("[testmod] %s hooked: %d\n", kTag, s_fnOriginal ? reinterpret_cast<t_HookTarget>(pTarget)(1) : -1);
      void* pOwn = AModHooks::Install(reinterpret_cast<void*>(&OwnFunction), reinterpret_cast<void*>(&HookReplacement));
      TUtil::Log("[testmod] %s own function hooked: %d\n", kTag, pOwn != nullptr);
    }
#endif
    return TESTMOD_ONLOAD;
  }

  void OnUnload() override
  {
    TUtil::Log("[testmod] %s OnUnload\n", kTag);
    for (intptr_t i = 0; i < AModEventId_NUMOF; i++) AModEvents::Unsubscribe(AModEventId(i), &OnEvent, reinterpret_cast<void*>(i));
#ifdef TESTMOD_HOOKS
    if (s_fnOriginal)
    {
      void* pTarget = dlsym(RTLD_DEFAULT, "GameShellHookTarget");
      TUtil::Log("[testmod] %s unhooked: %d\n", kTag, AModHooks::Remove(pTarget));
    }
#endif
  }

  void OnAllModsLoaded() override { TUtil::Log("[testmod] %s OnAllModsLoaded\n", kTag); }

  TBOOL OnUpdate(TFLOAT) override
  {
    if (++m_iUpdates <= 3) TUtil::Log("[testmod] %s OnUpdate %d\n", kTag, m_iUpdates);
    return TTRUE;
  }

private:
  int m_iUpdates = 0;
};

}  // namespace

extern "C" {

#ifndef TESTMOD_NO_CREATE
__attribute__((visibility("default"))) AModInstance* CreateModInstance(const T2CommandLine& a_rCommandLine)
{
  TUtil::Log("[testmod] %s CreateModInstance (-modsdir given: %d)\n", kTag, a_rCommandLine.HasParameter("-modsdir"));
  if (!TESTMOD_CREATE) return nullptr;
  return new TestMod;
}
#endif

#ifdef TESTMOD_NAME
__attribute__((visibility("default"))) const char* GetModName()
{
  return TESTMOD_NAME;
}
#endif

#ifdef TESTMOD_VERSION
__attribute__((visibility("default"))) TUINT32 GetModVersion()
{
  return TESTMOD_VERSION;
}
#endif
}
