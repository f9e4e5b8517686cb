// A subscription to an emitter: a node of the emitter's priority list with
// the subscriber and its callback. Listeners are plain members of their
// subscriber; connecting and disconnecting allocate nothing.
#pragma once

#include "Vorlen/TGenericPriList.h"

namespace Vorlen {

class TGenericEmitter;

class TGenericListener : public TPriList<TGenericListener>::TNode
{
public:
  // The callback's result is not used by the emitter.
  typedef TBOOL (*t_Callback)(void* a_pCaller, void* a_pOwner, void* a_pData);

  TGenericListener() : m_pCaller(TNULL), m_pCallback(TNULL) {}
  ~TGenericListener() { Disconnect(); }
  TGenericListener(const TGenericListener&) = delete;
  TGenericListener& operator=(const TGenericListener&) = delete;

  // Lower priorities are called first; equal ones in connection order.
  void Connect(TGenericEmitter& a_rEmitter, void* a_pCaller, t_Callback a_pCallback, TINT32 a_iPriority);
  void Disconnect();

  void* GetCaller() const { return m_pCaller; }
  t_Callback GetCallback() const { return m_pCallback; }

private:
  friend class TGenericEmitter;

  void Execute(void* a_pOwner, void* a_pData) { m_pCallback(m_pCaller, a_pOwner, a_pData); }

  void* m_pCaller;
  t_Callback m_pCallback;
};

}  // namespace Vorlen
