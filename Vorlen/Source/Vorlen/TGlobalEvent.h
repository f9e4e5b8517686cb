// Events of one type thrown program-wide: every connected listener of the
// type is called, in connection order, on the thread that throws. A listener
// may disconnect itself or others during a throw; the throw goes on with the
// listeners still connected.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TDebug.h"

namespace Vorlen {

template <class T>
class TGlobalListener;

template <class T>
class TGlobalEvent
{
public:
  static void Throw(T* a_pEvent)
  {
    ThrowFrame oFrame{ms_pFirst, ms_pThrowing};
    ms_pThrowing = &oFrame;
    while (TGlobalListener<T>* pListener = oFrame.pNext)
    {
      oFrame.pNext = pListener->m_pNext;
      pListener->m_pCallback(pListener->m_pReceiver, a_pEvent);
    }
    ms_pThrowing = oFrame.pOuter;
  }

  static TBOOL HasListeners() { return ms_pFirst != TNULL; }

private:
  friend class TGlobalListener<T>;

  struct ThrowFrame
  {
    TGlobalListener<T>* pNext;
    ThrowFrame* pOuter;
  };

  static inline TGlobalListener<T>* ms_pFirst = TNULL;
  static inline TGlobalListener<T>* ms_pLast = TNULL;
  static inline ThrowFrame* ms_pThrowing = TNULL;
};

template <class T>
class TGlobalListener
{
public:
  typedef TBOOL (*t_Callback)(void* a_pReceiver, T* a_pEvent);

  TGlobalListener() : m_pReceiver(TNULL), m_pCallback(TNULL), m_pNext(TNULL), m_pPrev(TNULL) {}
  ~TGlobalListener() { Disconnect(); }
  TGlobalListener(const TGlobalListener&) = delete;
  TGlobalListener& operator=(const TGlobalListener&) = delete;

  // A listener that is connected already is refused.
  void Connect(void* a_pReceiver, t_Callback a_pCallback)
  {
    TASSERT(TNULL == m_pReceiver);
    if (m_pReceiver || !a_pReceiver || !a_pCallback) return;
    m_pReceiver = a_pReceiver;
    m_pCallback = a_pCallback;
    m_pPrev = TGlobalEvent<T>::ms_pLast;
    m_pNext = TNULL;
    if (m_pPrev)
      m_pPrev->m_pNext = this;
    else
      TGlobalEvent<T>::ms_pFirst = this;
    TGlobalEvent<T>::ms_pLast = this;
  }

  void Disconnect()
  {
    if (!m_pReceiver) return;
    for (typename TGlobalEvent<T>::ThrowFrame* pFrame = TGlobalEvent<T>::ms_pThrowing; pFrame; pFrame = pFrame->pOuter)
      if (pFrame->pNext == this) pFrame->pNext = m_pNext;
    if (m_pPrev)
      m_pPrev->m_pNext = m_pNext;
    else
      TGlobalEvent<T>::ms_pFirst = m_pNext;
    if (m_pNext)
      m_pNext->m_pPrev = m_pPrev;
    else
      TGlobalEvent<T>::ms_pLast = m_pPrev;
    m_pReceiver = TNULL;
    m_pCallback = TNULL;
    m_pNext = TNULL;
    m_pPrev = TNULL;
  }

  TBOOL IsConnected() const { return m_pReceiver != TNULL; }
  void* GetReceiver() const { return m_pReceiver; }

private:
  friend class TGlobalEvent<T>;

  void* m_pReceiver;
  t_Callback m_pCallback;
  TGlobalListener* m_pNext;
  TGlobalListener* m_pPrev;
};

}  // namespace Vorlen
